/*
 * Keeps the connections and the public queue that carries received messages from the worker thread
 * to the main thread. Bytes read in mf__RecvReady are framed by mf__IOCPWork; a connection stopped
 * by a full public queue goes on in mf__ResumeWaiting, after mf__GetMessage has woken the worker.
 * Closing takes two steps: mf__closeRecv ends reading and queues a notice, then mf__closeSend
 * closes the socket. m__Lock has to be recursive, since these methods take it again inside one
 * another.
 */
#include "net/vkTCPBase.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdarg>

vkTCPBase::vkTCPBase(const vkClientGroup* groups, uint32_t groupCount, uint32_t publicExponent,
                     uint32_t transferSize, bool console)
    : vkConsole(console), m__nPublicExponent(publicExponent), m__nTransferSize(transferSize) {
    if (groups && groupCount) m__Groups.assign(groups, groups + groupCount);
    uint64_t total = 0;
    for (const vkClientGroup& g : m__Groups) total += g.count;
    // The count is checked by the client before any socket is made; keep a hostile sum from allocating.
    if (total <= 1024) {
        // Tags run on across the groups and equal the place in m__Connections, which Connection()
        // relies on: counts 2 and 3 give tags 0, 1 and 2, 3, 4.
        uint32_t tag = 0;
        for (uint32_t g = 0; g < m__Groups.size(); ++g)
            for (uint32_t i = 0; i < m__Groups[g].count; ++i)
                m__Connections.push_back(std::make_unique<vkPseudoTCP>(this, tag++, g, i));
    }
    int r = 0;
    m__lpPublicQueue = std::make_unique<vkQueue>(publicExponent, &r);
    if (r != 0) {
        Print("vkTCPBase::vkTCPBase: m__lpPublicQueue = new vkQueue(...) failed!\n");
        m__lpPublicQueue.reset();
        m__nResult = -1;
    }
}

vkTCPBase::~vkTCPBase() {
    if (m__lpPublicQueue)
        PrintTo(kStdErr, "# of max. bytes in queue = %u / %u\n", m__nMaxQueued, m__lpPublicQueue->Size());
}

int vkTCPBase::PrintConsole(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int written = VPrintTo(StdOutHandle(), fmt, args);
    va_end(args);
    return written;
}

bool vkTCPBase::IsDisconnectNotice(const ProtocolMessage& msg) {
    if (!(msg.tag & kNoticeTag) || msg.id != kDisconnectId || msg.length < 4 || !msg.body) return false;
    const uint8_t* b = msg.body;
    // The body is little-endian: bytes 01 00 00 80 give 0x80000001. The cast keeps the top byte
    // out of a signed shift.
    return (b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24) == kDisconnectBody;
}

vkPseudoTCP* vkTCPBase::Connection(uint32_t tag) {
    tag &= ~kNoticeTag;
    return tag < m__Connections.size() ? m__Connections[tag].get() : nullptr;
}

bool vkTCPBase::mf__PublicHasRoom(uint32_t bodyLength) const {
    if (!m__lpPublicQueue) return false;
    // Each connection reserves 12 bytes, an 8-byte header and a 4-byte body. With 3 connections, a
    // 100-byte body needs 108 + 36 = 144 free bytes.
    uint64_t reserve = uint64_t{vkQueue::kMessageHeader + 4} * m__Connections.size();
    uint64_t need = uint64_t{m__lpPublicQueue->Used()} + bodyLength + vkQueue::kMessageHeader + reserve;
    return need <= m__lpPublicQueue->Size();
}

void vkTCPBase::mf__NoteQueued(uint32_t used) {
    if (used > m__nMaxQueued) m__nMaxQueued = used;
}

int vkTCPBase::mf__GetMessage(ProtocolMessage& msg) {
    std::lock_guard lock(m__Lock);
    if (!m__lpPublicQueue) return -1;
    int r = m__lpPublicQueue->ReadMessage(msg);
    if (r == 0) {
        for (auto& c : m__Connections) {
            // The read has freed space; one wake is enough, since mf__ResumeWaiting goes through
            // all waiting connections.
            if (c->m__bWaitPublic) {
                mf__WakeWorker();
                break;
            }
        }
    }
    return r;
}

int vkTCPBase::mf__flushAll() {
    std::lock_guard lock(m__Lock);
    for (auto& c : m__Connections) {
        // A send in flight is left to the worker, which continues it when the socket is writable.
        if (c->m__nState != vkPseudoTCP::kConnected || c->m__bSendInFlight) continue;
        if (c->mf__IOCPSend() < 0) {
            Print(
                "vkTCPBase::mf__flushAll: mf__IOCPSend() failed!: 해당하는 상대방(#%u.%u)과의 연결을 "
                "끊는다.\n",
                c->m__nGroup, c->m__nIndex);
            mf__closeRecv(*c);
        }
    }
    return 0;
}

void vkTCPBase::mf__WriteNotice(uint32_t tag) {
    uint8_t body[4] = {static_cast<uint8_t>(kDisconnectBody), static_cast<uint8_t>(kDisconnectBody >> 8),
                       static_cast<uint8_t>(kDisconnectBody >> 16),
                       static_cast<uint8_t>(kDisconnectBody >> 24)};
    ProtocolMessage notice;
    notice.tag = tag | kNoticeTag;
    notice.id = kDisconnectId;
    notice.length = 4;
    notice.body = body;
    // Ordinary messages leave room for one notice per connection, so this always fits.
    if (m__lpPublicQueue) m__lpPublicQueue->WriteMessage(notice);
}

// Releasing m__lpRecv makes a second call return -1, so the notice is not queued twice. Packets
// still in the receive ring are dropped, but messages already in the public queue come out before
// the notice. The socket, the send ring and the connected count stay as they are until
// mf__closeSend.
int vkTCPBase::mf__closeRecv(vkPseudoTCP& conn) {
    std::lock_guard lock(m__Lock);
    if (!conn.m__lpRecv) {
        Print("vkTCPBase::mf__closeRecv: m__lpRecv = 0\n");
        return -1;
    }
    if (conn.m__Socket >= 0) ::shutdown(conn.m__Socket, SHUT_RD);
    conn.m__lpRecv.reset();
    conn.m__bWaitPublic = false;
    mf__WriteNotice(conn.m__nTag);
    conn.m__nState = vkPseudoTCP::kRecvClosed;
    // The worker may be polling an older set; the wake makes it build one without this connection.
    mf__WakeWorker();
    return 0;
}

int vkTCPBase::mf__closeSend(uint32_t tag) {
    std::lock_guard lock(m__Lock);
    vkPseudoTCP* conn = Connection(tag);
    if (!conn || !conn->m__lpSend) {
        Print("vkTCPBase::mf__closeSend: m__lpSend = 0\n");
        return -1;
    }
    if (conn->m__Socket >= 0) ::close(conn->m__Socket);
    conn->m__Socket = -1;
    conn->m__lpSend.reset();
    conn->m__bSendInFlight = false;
    // A connection in kRecvClosed is still counted, so the count drops here.
    if (conn->m__nState != vkPseudoTCP::kClosed) {
        --m__nConnected;
        conn->m__nState = vkPseudoTCP::kClosed;
    }
    mf__WakeWorker();
    return 0;
}

// Closes both directions at once and queues no notice. The state test lets it run on a closed
// connection without lowering the count again.
void vkTCPBase::mf__CloseConnection(vkPseudoTCP& conn) {
    std::lock_guard lock(m__Lock);
    if (conn.m__Socket >= 0) ::close(conn.m__Socket);
    conn.m__Socket = -1;
    conn.m__lpRecv.reset();
    conn.m__lpSend.reset();
    conn.m__bSendInFlight = false;
    conn.m__bWaitPublic = false;
    if (conn.m__nState != vkPseudoTCP::kClosed) {
        conn.m__nState = vkPseudoTCP::kClosed;
        if (m__nConnected) --m__nConnected;
    }
}

void vkTCPBase::mf__ResumeWaiting() {
    std::lock_guard lock(m__Lock);
    for (auto& c : m__Connections) {
        if (c->m__nState != vkPseudoTCP::kConnected || !c->m__bWaitPublic) continue;
        // With 0 new bytes, only what the ring already holds is framed.
        mf__IOCPWork(*c, 0);
    }
}

// The worker loop calls this with m__Lock held. A result of -2, nothing to read, matches no branch
// and leaves the connection as it is.
void vkTCPBase::mf__RecvReady(vkPseudoTCP& conn) {
    int n = conn.mf__ReadSocket();
    if (n > 0) {
        mf__IOCPWork(conn, static_cast<uint32_t>(n));
    } else if (n == 0) {
        Print("[C#%u(%08X): %s] 서버와의 연결이 \"정상적으로\" 끊어졌다.\n", conn.m__nIndex, conn.m__nTag,
              "WSARecv");
        mf__closeRecv(conn);
    } else if (n == -1) {
        mf__LogAbnormalClose(conn, "WSARecv");
        mf__closeRecv(conn);
    }
}

// m__nLastError is shared by all connections, so call this before another operation can replace
// it.
void vkTCPBase::mf__LogAbnormalClose(const vkPseudoTCP& conn, const char* operation) {
    char name[64];
    Print("WSAGetOverlappedResult() failed: %s(%u)\n", GetWSAErrorName(name, sizeof(name), m__nLastError),
          static_cast<unsigned>(m__nLastError));
    if (m__nLastError != 10054) Print("WSALastError() != WSAECONNRESET\n");
    Print("[C#%u(0x%08X): %s] 서버와의 연결이 \"비 정상적으로\" 끊어졌다.\n", conn.m__nIndex, conn.m__nTag,
          operation);
}

void vkTCPBase::mf__IOCPWork(vkPseudoTCP& conn, uint32_t n) {
    std::lock_guard lock(m__Lock);
    if (!conn.m__lpRecv) {
        Print("IOOP_RD: m__lpRecv = 0\n");
        return;
    }
    int r = conn.mf__UpdateAllQueues(*m__lpPublicQueue, n);
    // A -2 is only logged and the connection goes on to mf__IOCPRecv. A -1 has to return, because
    // mf__closeRecv has released the receive ring.
    if (r == -2) {
        Print(
            "vkTCPClient::mf__IOCPWork: vkPseudoTCP::mf__UpdateAllQueues() failed!: 공용큐에 문제가 있다!\n");
    } else if (r == -1) {
        Print(
            "vkTCPClient::mf__IOCPWork: vkPseudoTCP::mf__UpdateAllQueues() failed!: 특정 클라이언트(0x%08X: "
            "#%u)의 서버와의 연결을 \"강제로\" 끊는다.\n",
            conn.m__nTag, conn.m__nIndex);
        mf__closeRecv(conn);
        return;
    }
    if (conn.mf__IOCPRecv() < 0) {
        Print(
            "vkTCPClient::mf__IOCPWork: mf__IOCPRecv: 특정 클라이언트(0x%08X: #%u)와의 연결을 \"강제로\" "
            "끊는다.\n",
            conn.m__nTag, conn.m__nIndex);
        mf__closeRecv(conn);
    }
}
