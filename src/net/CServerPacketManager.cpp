/*
 * Carries messages between the protocols and one server connection. SendNow either enciphers a
 * message and gives it to the TCP connection at once, or parks its writer on the heap or the
 * resend list, from where Update copies it into m_Batch for FlushBatch to send. ReceivePackets
 * drains the client through DispatchMessages, which deciphers each body, looks up its protocol and
 * calls the read function. All connections and both directions share one RC4 keystream, so each
 * enciphered message must pass through it exactly once and in order.
 */
#include "net/CServerPacketManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "net/CDisposer.h"
#include "net/CProtocol.h"
#include "net/CProtocolDataPool.h"
#include "net/NetMessageBoxes.h"
#include "net/vkTCPClient.h"

namespace {
float NowSeconds() {
    using namespace std::chrono;
    // Time counts from the first call, which keeps the values small enough for a float to hold
    // fractions of a second.
    static const steady_clock::time_point s_Base = steady_clock::now();
    return duration<float>(steady_clock::now() - s_Base).count();
}

void ReleaseAll(std::list<CPacketWriter*>& list) {
    if (CProtocolDataPool* pool = CProtocolDataPool::GetInstance())
        for (CPacketWriter* w : list) pool->Release(w);
    list.clear();
}
}  // namespace

// The standard heap functions keep the greatest element in front, so true means that a leaves
// after b. Priority 5 leaves before 3, and at equal priority stamp 2.0 leaves before 1.0. A writer
// without a protocol ranks as deferred with priority 0.
bool SendHeapLess(const CPacketWriter* a, const CPacketWriter* b) {
    bool ia = a->m_pProtocol && a->m_pProtocol->m_bImmediate;
    bool ib = b->m_pProtocol && b->m_pProtocol->m_bImmediate;
    if (ia != ib) return ib;
    int pa = a->m_pProtocol ? a->m_pProtocol->m_nPriority : 0;
    int pb = b->m_pProtocol ? b->m_pProtocol->m_nPriority : 0;
    if (pa != pb) return pa < pb;
    return a->m_fStamp < b->m_fStamp;
}

crypto::Rc4& CServerPacketManager::MessageCipher() {
    static crypto::Rc4 s_Cipher;
    return s_Cipher;
}

bool CServerPacketManager::SetMessageCipherKey(const void* key, size_t length) {
    return MessageCipher().SetKey(key, length);
}

// Assigning a fresh cipher drops both the key and the position in the keystream, for every
// connection at once.
void CServerPacketManager::ResetMessageCipher() {
    MessageCipher() = crypto::Rc4();
}

int& CServerPacketManager::UnknownIdCount() {
    static int s_Count = 0;
    return s_Count;
}

CServerPacketManager::CServerPacketManager() {
    // The first resend interval is measured from construction.
    m_fLastResend = NowSeconds();
}

// Waiting writers go back through the pool, so the pool has to outlive this object.
CServerPacketManager::~CServerPacketManager() {
    if (CProtocolDataPool* pool = CProtocolDataPool::GetInstance())
        for (CPacketWriter* w : m_SendHeap) pool->Release(w);
    m_SendHeap.clear();
    ReleaseAll(m_HeldList);
    ReleaseAll(m_ResendList);
    ReleaseAll(m_AckList);
    m_pClient.reset();
}

int CServerPacketManager::FilterOutgoing(WirePacket&, uint32_t*) {
    return 1;
}

int CServerPacketManager::Connect(uint16_t port, int tag) {
    // The old client goes first, so after a failed connect there is none: SendNow then returns 1
    // and ReceivePackets does nothing.
    m_pClient.reset();
    vkClientGroup group;
    group.address = m_Address.ToText();
    group.port = port;
    group.count = 1;
    group.recvExponent = 15;
    group.sendExponent = 14;
    // Starts as a failure, so the client counts as connected only if its constructor sets 0 here.
    int result = -1;
    auto client = std::make_unique<vkTCPClient>(&group, 1, 20, kBodyCapacity, &result, false);
    client->m__nOwnerTag = tag;
    if (result != 0) {
        DebugTrace("TCP connection failed!");
        return 1;
    }
    m_pClient = std::move(client);
    return 0;
}

void CServerPacketManager::ShowSendError(int result) {
    // The first set flag wins, in the order 1, 3, 2, and without a flag no box is shown. Flag 1
    // with result 1 gives 5002. Base 3000 has codes only for results 1 and -1, namely 3002 and
    // 3003, and stays silent for the rest.
    int base = m_bServerFlag1 ? 5000 : m_bServerFlag3 ? 4000 : m_bServerFlag2 ? 3000 : 0;
    if (!base) return;
    int code;
    switch (result) {
        case 0:
            code = base == 3000 ? 0 : base + 1;
            break;
        case 1:
            code = base + 2;
            break;
        case -1:
            code = base + 3;
            break;
        default:
            code = base == 3000 ? 0 : base + 4;
            break;
    }
    if (code)
        NetMessageBoxes::Instance().ShowNetworkError(HalixID2(kErrorType, static_cast<uint32_t>(code)), -1);
}

int CServerPacketManager::SendNow(CProtocol* protocol, const void* payload, uint16_t id) {
    if (!m_pClient || !protocol) return 1;
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    if (!pool) return 1;
    // Deferred messages carry their id inside the bytes, taken from the protocol's m_nId; the id
    // argument serves only the immediate path below. Returning 0 here means queued, not sent.
    if (!protocol->m_bImmediate) {
        CPacketWriter* w = nullptr;
        int held = 0;
        if (protocol->SerializeWithId(w, payload, held) == 1 || !w) return 1;
        if (protocol->m_bHeapQueued) {
            m_SendHeap.push_back(w);
            std::push_heap(m_SendHeap.begin(), m_SendHeap.end(), SendHeapLess);
        } else {
            m_ResendList.push_back(w);
        }
        // The heap or list is now the holder: the count goes from 0 to 1, and the later Release
        // brings it back to 0 and frees the writer for reuse.
        ++w->m_nRefCount;
        return 0;
    }

    CPacketWriter* w = nullptr;
    int held = 0;
    uint16_t length = 0;
    if (protocol->Serialize(w, payload, held, length) == 1 || !w) return 1;
    WirePacket record;
    record.id = id;
    record.length = length;
    // The record points into the pooled buffer, so the cipher below changes the writer's own bytes
    // in place.
    record.body = w->m_pBuffer;
    int result = 0;
    vkPseudoTCP* conn = m_pClient->Connection(0);
    {
        // Encipher only what will really be queued: a refused message must not advance the keystream.
        // The lock keeps the worker from closing the connection between the check and the queueing.
        std::lock_guard lock(m_pClient->m__Lock);
        if (conn && conn->CanQueue(length)) {
            if ((id & kSendCipherBit) && !protocol->IsPlain())
                MessageCipher().Apply(record.body, record.body, length);
            uint32_t filtered = length;
            FilterOutgoing(record, &filtered);
            result = conn->SendMessageLocked(record);
        } else if (conn && conn->State() == vkPseudoTCP::kConnected) {
            // Connected but without room for this length. With no connection, or one not
            // connected, result stays 0, and the player sees another error code.
            result = 1;
        }
    }
    // From here on the buffer may be handed out again, so record.body must not be used any more.
    pool->Release(w);
    if (result == 2 || result == 3 || result == 4) return 0;
    ShowSendError(result);
    return 1;
}

void CServerPacketManager::OnDisconnectNotice(vkTCPBase& client, const ProtocolMessage& msg) {
    CDisposer* disposer = CDisposer::GetInstance();
    std::string first = disposer ? disposer->Text(1905220) : std::string();
    client.PrintConsole("%s\n", first.c_str());
    int closed = client.mf__closeSend(msg.tag);
    std::string second = disposer ? disposer->Text(1905221) : std::string();
    client.PrintConsole("%s = %d\n", second.c_str(), closed);
    // Flag 3 is tested before flag 1 here, the reverse of ShowSendError, and without any flag the
    // code is 10001, so a box is still due.
    int code = m_bServerFlag3 ? 4101 : m_bServerFlag1 ? 5101 : m_bServerFlag2 ? 3101 : 10001;
    // The box is held back only when switch 157 is on and the disposer has m_bServerNotice set;
    // without a disposer it is shown.
    bool suppressed = CFeatureSwitch::Instance().IsEnabled(157) && disposer && disposer->m_bServerNotice;
    if (!suppressed)
        NetMessageBoxes::Instance().ShowNetworkError(HalixID2(kErrorType, static_cast<uint32_t>(code)), -1);
}

// One stack buffer serves every message in turn, so a read function must copy whatever it wants to
// keep after it returns.
int CServerPacketManager::DispatchMessages(vkTCPBase& client, int mode) {
    uint8_t body[kBodyCapacity];
    CDisposer* disposer = CDisposer::GetInstance();
    // The client may be one that this object does not hold; the check for a replaced client at the
    // end of the loop then does not apply.
    const bool owned = m_pClient.get() == &client;
    for (;;) {
        ProtocolMessage msg;
        msg.body = body;
        // Set again on each pass: the field goes in as the room in body and is read afterwards as
        // the length of the message.
        msg.length = static_cast<uint16_t>(kBodyCapacity);
        if (client.mf__GetMessage(msg) < 0) break;
        // Notices are handled before the cipher step, so they use up no keystream.
        if (msg.tag & vkTCPBase::kNoticeTag) {
            if (vkTCPBase::IsDisconnectNotice(msg)) OnDisconnectNotice(client, msg);
            continue;
        }
        CProtocol* protocol = disposer ? disposer->FindProtocol(msg.id) : nullptr;
        // Decipher even what is skipped: the keystream is shared and must stay in step with the server.
        if ((msg.id & kRecvCipherBit) && !(protocol && protocol->IsPlain()))
            MessageCipher().Apply(body, body, msg.length);
        if (!protocol) {
            // The count is shared by all connections and never reset here, so only the first 19
            // unknown ids can lead to a report.
            int count = ++UnknownIdCount();
            bool hasPlayer = disposer && disposer->HasLocalPlayer();
            if (hasPlayer && count < kUnknownIdReportLimit) {
                char text[64];
                snprintf(text, sizeof(text), "Invalid Protocol %d / count(%d)", msg.id, count);
                SendBugReport(0, "Invalid Protocol Check!", text);
            }
            ClientLogOnce("net.unknown-id", "message id 0x%04X has no protocol; skipped", msg.id);
            continue;
        }
        // In gate mode an id such as 0x4012 has none of the gate bits and is dropped, while 0x4112
        // goes through. The test comes after deciphering, so dropped messages still advance the
        // keystream.
        if (mode == kGateMode && !(msg.id & kGateBits)) continue;
        CPacketReader reader(msg.length, body);
        protocol->Deserialize(&reader);
        // A read function may have let go of this connection or of its client.
        if (m_bRetired || (owned && m_pClient.get() != &client)) break;
    }
    return 0;
}

int CServerPacketManager::ReceivePackets(int mode) {
    if (!m_pClient) return 0;
    vkTCPClient* client = m_pClient.get();
    DispatchMessages(*client, mode);
    // A read function may have replaced or released the client, so the old pointer is only
    // compared, never followed, before the flush.
    if (m_bRetired || m_pClient.get() != client || !m_pClient) return 0;
    auto start = std::chrono::steady_clock::now();
    m_pClient->mf__flushAll();
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
        SendBugReport(0, "tcpflushlong", "w");
    return 0;
}

int CServerPacketManager::AppendToBatch(CPacketWriter* writer) {
    // The batch stays below 1024 bytes: at length 1000 a message of 23 bytes still fits, and one
    // of 24 is refused with nothing copied.
    if (writer->m_nLength + m_nBatchLength >= kBatchSize) return 1;
    std::memcpy(m_Batch + m_nBatchLength, writer->m_pBuffer, static_cast<size_t>(writer->m_nLength));
    m_nBatchLength += writer->m_nLength;
    return 0;
}

int CServerPacketManager::Update() {
    if (m_nMode == 0) {
        float now = NowSeconds();
        // The timer restarts only when something is waiting, so a message parked after a long
        // quiet spell is taken at the next Update.
        if (now - m_fLastResend >= m_fResendInterval && !m_ResendList.empty()) {
            m_fLastResend = now;
            for (CPacketWriter* w : m_ResendList)
                if (AppendToBatch(w)) return 1;
        }
        return 0;
    }
    // Batch modes: deferred messages leave the heap in rank order; immediate ones wait for acknowledgement.
    while (!m_SendHeap.empty()) {
        CPacketWriter* w = m_SendHeap.front();
        // Copied before it is popped: when the batch is full, the message keeps its place at the
        // front of the heap for a later Update.
        if (AppendToBatch(w)) return 1;
        std::pop_heap(m_SendHeap.begin(), m_SendHeap.end(), SendHeapLess);
        m_SendHeap.pop_back();
        DebugTrace("write protocol id %d", w->m_pProtocol ? static_cast<int>(w->m_pProtocol->m_nId) : 0);
        if (w->m_pProtocol && w->m_pProtocol->m_bImmediate) {
            m_bReliableInBatch = 1;
            m_HeldList.push_back(w);
        } else if (CProtocolDataPool* pool = CProtocolDataPool::GetInstance()) {
            pool->Release(w);
        }
    }
    return 0;
}

int CServerPacketManager::WriteBatchHeader() {
    if (m_bReliableInBatch) {
        if (m_nBatchState != 2) m_bToggle = !m_bToggle;
        m_nBatchState = 1;
        m_nReliableSequence = m_nSequence;
    }
    // The top bit of the third and fourth words is a flag, which leaves 31 bits for the number.
    // Sequence 5 in a reliable batch becomes 0x80000005, stored low byte first as 05 00 00 80 at
    // offsets 8 to 11.
    uint32_t words[4] = {m_LocalId.m_Type, m_LocalId.m_ID,
                         m_nSequence | (m_bReliableInBatch ? 0x80000000u : 0u),
                         m_nAckWord | (m_bAckFlag ? 0x80000000u : 0u)};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) m_Batch[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    ++m_nSequence;
    return 0;
}

int CServerPacketManager::FlushBatch() {
    CDisposer* disposer = CDisposer::GetInstance();
    // The first 4 bytes in mode 0, or 16 in mode 1, are overwritten by the header, so a batch no
    // longer than that is not sent.
    if (m_nMode == 0 && m_nBatchLength > 4) {
        for (int i = 0; i < 4; ++i) m_Batch[i] = 0xFF;
        if (disposer) disposer->SendTo(m_Batch, static_cast<size_t>(m_nBatchLength), &m_Address);
    } else if (m_nMode == 1 && m_nBatchLength > 16) {
        WriteBatchHeader();
        if (disposer) disposer->SendTo(m_Batch, static_cast<size_t>(m_nBatchLength), &m_Address);
    }
    return 0;
}
