/*
 * Sends and receives the client's messages over its server connections and a datagram socket.
 * SendProtocol looks a message up in the registry, and the flags found there decide whether it
 * goes out at once, waits in the send heap or leaves as a datagram. Update moves the heap into a
 * batch and flushes it; ReceivePackets runs the handlers of the current connection. A handler may
 * replace that connection, so a shared dispatch depth delays the deletion of the old one until the
 * outermost receive has returned. Messages must be registered before they are sent.
 */
#include "net/CDisposer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "net/CProtocolDataPool.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/MapLoginChain.h"
#include "net/vkTCPClient.h"

CDisposer* CDisposer::s_pInstance = nullptr;

CDisposer::CDisposer(int udpPort, int udpBufferSize) {
    s_pInstance = this;
    // The datagram socket is never read; a failure to open it changes nothing else.
    Open(udpPort, udpBufferSize);
    m_pThird = std::make_unique<CServerPacketManager>();
    m_pCurrent = std::make_unique<CServerPacketManager>();
    m_pSecond = std::make_unique<CServerPacketManager>();
    m_pPacketBuffer = std::make_unique<CPacketWriter>(kBatchSize);
}

// Queued writers point at their CProtocol, so they go back to the pool before the registry is
// cleared. The instance pointer is cleared only if it still names this object, since a later
// constructor may have taken it over.
CDisposer::~CDisposer() {
    m_pPacketBuffer.reset();
    if (CProtocolDataPool* pool = CProtocolDataPool::GetInstance())
        for (CPacketWriter* w : m_SendHeap) pool->Release(w);
    m_SendHeap.clear();
    m_Peers.clear();
    m_pSecond.reset();
    m_pCurrent.reset();
    m_pThird.reset();
    m_Retired.clear();
    m_Registry.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
    Close();
}

// Returns 1 for an ID already present and keeps the first entry, 0 for a new one. Several
// arguments are cut to 8 bits: a heapQueued of 256 would be stored as 0.
int CDisposer::RegisterProtocol(uint32_t id, uint32_t heapQueued, uint32_t immediate, ProtocolWriteFn write,
                                ProtocolReadFn read, uint32_t flags, int32_t priority, uint32_t reserved,
                                uint32_t limit, float lifetime) {
    if (m_Registry.count(id)) return 1;
    m_Registry[id] = std::make_unique<CProtocol>(
        id, static_cast<uint8_t>(heapQueued), static_cast<uint8_t>(immediate), write, read, flags,
        static_cast<int8_t>(priority), static_cast<uint8_t>(reserved), limit, lifetime);
    return 0;
}

CProtocol* CDisposer::FindProtocol(uint32_t id) const {
    auto it = m_Registry.find(id);
    return it == m_Registry.end() ? nullptr : it->second.get();
}

int CDisposer::SendProtocol(uint16_t id, const void* payload, const HalixID2& peer) {
    DebugTrace("COM: Register protocol %d", id);
    CProtocol* protocol = FindProtocol(id);
    if (!protocol) return 1;
    if (m_bSendsHeld) {
        ClientLogOnce("net.sends-held", "message 0x%04X not sent: the client is leaving the world", id);
        return 1;
    }
    // This flag wins over the heap and datagram flags; such a message is never queued here.
    if (protocol->m_nFlags & CProtocol::kSendNow) {
        if (!m_pCurrent) return 1;
        return m_pCurrent->SendNow(protocol, payload, id);
    }
    CPacketWriter* w = nullptr;
    int held = 0;
    if (protocol->SerializeWithId(w, payload, held) == 1 || !w) return 1;
    if (protocol->m_nFlags & CProtocol::kSendHeap) {
        // The heap holds its own reference. With both flags set, SendDatagram releases the writer
        // too, and it must last until Update takes it off the heap.
        ++w->m_nRefCount;
        m_SendHeap.push_back(w);
        // Update reads the front as the next message to send, so each push must restore the heap
        // with the same SendHeapLess that pop_heap uses.
        std::push_heap(m_SendHeap.begin(), m_SendHeap.end(), SendHeapLess);
        if (protocol->m_nFlags & CProtocol::kSendDatagram) return SendDatagram(peer, w);
        return 0;
    }
    if (protocol->m_nFlags & CProtocol::kSendDatagram) return SendDatagram(peer, w);
    // Written but taken by no path: give the writer back.
    if (CProtocolDataPool* pool = CProtocolDataPool::GetInstance()) pool->Release(w);
    return 0;
}

int CDisposer::ReceivePackets(int mode) {
    if (m_pCurrent) {
        // Calls can nest through a handler. Only the return to depth 0 deletes retired
        // connections, because an outer call may still be running inside one of them.
        ++m_nDispatchDepth;
        m_pCurrent->ReceivePackets(mode);
        if (--m_nDispatchDepth == 0) m_Retired.clear();
    }
    // After the replies of this frame, so an answer that just arrived is not timed out.
    MapLoginPollTimeout();
    return 0;
}

bool CDisposer::HasWaitingMessage() {
    vkTCPClient* client = m_pCurrent ? m_pCurrent->Client() : nullptr;
    return client && client->HasQueuedMessage();
}

// Each length starts behind the room kept for a header: 16 bytes for a connection with a nonzero
// mode, 4 for other connections and for the datagram batch.
void CDisposer::ResetBatches() {
    for (CServerPacketManager* c : {m_pThird.get(), m_pCurrent.get(), m_pSecond.get()}) {
        if (!c) continue;
        c->m_nBatchLength = c->m_nMode != 0 ? 16 : 4;
        c->m_bReliableInBatch = 0;
    }
    m_nBatchLength = 4;
}

void CDisposer::ResetConnectionState() {
    ResetBatches();
}

void CDisposer::FlushBatches() {
    for (CServerPacketManager* c : {m_pThird.get(), m_pCurrent.get(), m_pSecond.get()})
        if (c) c->FlushBatch();
    // A length of 4 is the bare header, so an empty batch is not sent. The header bytes are FE FF
    // FF FF, and the batch goes to each enabled peer.
    if (m_nBatchLength > 4) {
        std::memset(m_Batch, 0xFF, 4);
        m_Batch[0] = 0xFE;
        for (auto& [key, peer] : m_Peers) {
            (void)key;
            if (!peer.enabled) continue;
            CIpAddress to(peer.address.m_Type, static_cast<uint16_t>(peer.address.m_ID));
            SendTo(m_Batch, static_cast<size_t>(m_nBatchLength), &to);
        }
    }
}

// The reset must come first and the flush last: what is added in between goes out in this same
// call.
int CDisposer::Update() {
    ResetBatches();
    for (CServerPacketManager* c : {m_pThird.get(), m_pCurrent.get(), m_pSecond.get()})
        if (c) c->Update();
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    while (!m_SendHeap.empty()) {
        CPacketWriter* w = m_SendHeap.front();
        // An entry without a protocol or without the heap flag is not copied; it is just taken off
        // and released.
        if (w->m_pProtocol && (w->m_pProtocol->m_nFlags & CProtocol::kSendHeap)) {
            // Stops at the first message that would bring the batch to kBatchSize. It stays at the
            // front with those behind it for the next Update.
            if (m_nBatchLength + w->m_nLength >= kBatchSize) break;
            std::memcpy(m_Batch + m_nBatchLength, w->m_pBuffer, static_cast<size_t>(w->m_nLength));
            m_nBatchLength += w->m_nLength;
        }
        std::pop_heap(m_SendHeap.begin(), m_SendHeap.end(), SendHeapLess);
        m_SendHeap.pop_back();
        if (pool) pool->Release(w);
    }
    FlushBatches();
    return 0;
}

void CDisposer::AddPeer(const HalixID2& address, bool enabled) {
    Peer p;
    p.address = address;
    p.enabled = enabled;
    // The peer count serves as the next key: the first peer gets 0, the second 1. This holds as
    // long as no single peer is removed.
    m_Peers[static_cast<uint32_t>(m_Peers.size())] = p;
}

// Takes over one reference to the writer, so the caller must not use it afterwards on that
// reference. Returns 0 once the datagram has been handed to the first enabled peer with this
// address, 1 if it is too long, empty or has no such peer.
int CDisposer::SendDatagram(const HalixID2& peer, CPacketWriter* writer) {
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    // The message goes behind a 4-byte header: 20 bytes of message make a datagram of 24.
    m_nDatagramLength = 4;
    bool fits = m_nDatagramLength + writer->m_nLength < kBatchSize;
    if (fits) {
        std::memcpy(m_Datagram + m_nDatagramLength, writer->m_pBuffer,
                    static_cast<size_t>(writer->m_nLength));
        m_nDatagramLength += writer->m_nLength;
    }
    // The writer goes back in either case; a message too long for a datagram is not kept.
    if (pool) pool->Release(writer);
    if (!fits) return 1;
    if (m_nDatagramLength <= 4) return 1;
    std::memset(m_Datagram, 0xFF, 4);
    m_Datagram[0] = 0xFE;
    for (auto& [key, p] : m_Peers) {
        (void)key;
        if (!p.enabled || !(p.address == peer)) continue;
        // The 8-byte peer holds an IPv4 address and a port, both in network order.
        CIpAddress to(p.address.m_Type, static_cast<uint16_t>(p.address.m_ID));
        SendTo(m_Datagram, static_cast<size_t>(m_nDatagramLength), &to);
        return 0;
    }
    return 1;
}

bool CDisposer::ConnectServer(const char* address, bool connectNow, int port) {
    if (!m_pCurrent) return false;
    m_pCurrent->m_Address.SetAddress(address);
    // Without connectNow only the address and the flag are stored, and true does not mean that a
    // connection exists.
    m_pCurrent->m_bServerFlag1 = connectNow ? 1 : 0;
    if (connectNow && m_pCurrent->Connect(static_cast<uint16_t>(port), kConnectTag) == 1) return false;
    return true;
}

std::string CDisposer::Text(int id) const {
    return m_TextLookup ? m_TextLookup(id) : std::string();
}

void CDisposer::ShowServerNotice(int32_t detail, uint32_t reason) {
    int first, second;
    // 0x1111 and 0x1112 also lie in the range tested below, so their own texts must be chosen
    // first.
    if (reason == 0x1111) {
        first = 70414;
        second = 70415;
    } else if (reason == 0x1112) {
        first = 70416;
        second = 70415;
    } else if (reason >= 0x1101 && reason <= 0x1113) {
        first = 70413;
        second = 1700025;
    } else {
        first = 20005;
        second = 1700025;
    }
    std::string text1 = Text(first);
    std::string text2 = Text(second);
    char suffix[48];
    // Reason 0x1112 with detail 5 gives "[4370 - 5]". The suffix keeps the first text from being
    // empty when no text lookup is set; an empty second text is left out.
    snprintf(suffix, sizeof(suffix), "[%d - %d]", static_cast<int>(reason), static_cast<int>(detail));
    text1 += suffix;
    std::vector<std::string> texts{text1};
    if (!text2.empty()) texts.push_back(text2);
    NetMessageBoxes::Instance().ShowCriticalBox(HalixID2(), texts);
}

// Outside a dispatch the connection is destroyed when this parameter goes out of scope. During one
// it is marked and kept, since the handler now running was called from it.
void CDisposer::Retire(std::unique_ptr<CServerPacketManager> connection) {
    if (!connection) return;
    if (m_nDispatchDepth > 0) {
        connection->MarkRetired();
        m_Retired.push_back(std::move(connection));
    }
}

void CDisposer::SetCurrent(std::unique_ptr<CServerPacketManager> connection) {
    // The move empties m_pCurrent before the old connection is retired, so code run by its
    // destruction finds no current connection.
    Retire(std::move(m_pCurrent));
    m_pCurrent = std::move(connection);
}

// m_pThird is left in place; only the current and the second connection go.
void CDisposer::DeleteConnections() {
    Retire(std::move(m_pCurrent));
    Retire(std::move(m_pSecond));
}
