/*
 * Moves bytes between one TCP socket and its receive and send ring queues without blocking. On the
 * way in, mf__ReadSocket fills free space in the receive ring, then mf__UpdateAllQueues commits
 * those bytes and moves whole packets to the shared public queue. On the way out,
 * SendMessageLocked queues a packet and tries to send at once; what the socket does not take stays
 * queued for the worker. State, SendMessageLocked and CanQueue take the owner's lock, while the
 * mf__ methods take none themselves.
 */
#include "net/vkPseudoTCP.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/ClientLog.h"
#include "net/vkConsole.h"
#include "net/vkTCPBase.h"

namespace {

// One scatter/gather message over the non-empty spans of a queue.
msghdr SpanMessage(const vkSpan (&spans)[2], int count, iovec (&iov)[2]) {
    // The returned header points at the caller's iov array, which must outlive the system call.
    // Empty spans are skipped, so the iovec count can be lower than count.
    size_t used = 0;
    for (int i = 0; i < count && i < 2; ++i) {
        if (!spans[i].length) continue;
        iov[used].iov_base = spans[i].data;
        iov[used].iov_len = spans[i].length;
        ++used;
    }
    msghdr mh{};
    mh.msg_iov = iov;
    mh.msg_iovlen = used;
    return mh;
}

}  // namespace

uint32_t vkTickCount() {
    using namespace std::chrono;
    // The value wraps after about 49.7 days, so compare ticks by unsigned subtraction, not by
    // size.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

vkTrans::vkTrans(uint32_t exponent, int* result) : m__Queue(exponent, result) {}

// The owner is a plain pointer used for its lock, log and last error; it must outlive this object.
vkPseudoTCP::vkPseudoTCP(vkTCPBase* owner, uint32_t tag, uint32_t group, uint32_t index)
    : m__lpOwner(owner), m__nTag(tag), m__nGroup(group), m__nIndex(index) {}

vkPseudoTCP::~vkPseudoTCP() {
    if (m__Socket >= 0) ::close(m__Socket);
}

int vkPseudoTCP::State() const {
    std::lock_guard lock(m__lpOwner->m__Lock);
    return m__nState;
}

// Takes over the socket, which the destructor closes, including after a failed attach. Returns 0,
// or -1 if a queue or the transfer buffer could not be made.
int vkPseudoTCP::mf__Attach(int socket, uint32_t recvExponent, uint32_t sendExponent, uint32_t transferSize) {
    m__Socket = socket;
    m__nState = kConnected;
    m__lpTransferBuffer.reset(new (std::nothrow) uint8_t[transferSize ? transferSize : 1]);
    m__nTransferSize = transferSize;
    int r = 0;
    m__lpRecv = std::make_unique<vkTrans>(recvExponent, &r);
    if (r != 0) {
        m__lpOwner->Print(".m__lpRecv = new vkTrans(...): 실패!\n");
        // Failed queues are reset because the other methods use a null pointer as the sign that
        // there is no queue.
        m__lpRecv.reset();
        return -1;
    }
    m__lpSend = std::make_unique<vkTrans>(sendExponent, &r);
    if (r != 0) {
        m__lpOwner->Print(".m__lpSend = new vkTrans(...): 실패!\n");
        m__lpRecv.reset();
        m__lpSend.reset();
        return -1;
    }
    if (!m__lpTransferBuffer) return -1;
    m__bSendInFlight = false;
    m__bWaitPublic = false;
    m__dwLastActivity = vkTickCount();
    return 0;
}

// Returns 0 if not connected, 1 if the queue refused the packet, 2 if it waits behind earlier
// data, 3 if everything was sent, 4 if some remains, and -1 if sending failed.
int vkPseudoTCP::SendMessageLocked(const WirePacket& packet) {
    std::lock_guard lock(m__lpOwner->m__Lock);
    if (m__nState != kConnected || !m__lpSend) return 0;
    if (m__lpSend->m__Queue.WritePacket(packet) != 0) return 1;
    if (m__bSendInFlight) return 2;
    switch (mf__IOCPSend()) {
        case 0:
            return 3;
        case 1:
            return 4;
        default:
            return -1;
    }
}

bool vkPseudoTCP::CanQueue(uint32_t bodyLength) {
    std::lock_guard lock(m__lpOwner->m__Lock);
    // The body limit is tested before the header size is added, so a huge bodyLength cannot wrap
    // the sum. The answer holds for the moment of the call; SendMessageLocked still checks its own
    // write.
    return m__nState == kConnected && m__lpSend && bodyLength <= vkQueue::kMaxPacketBody &&
           m__lpSend->m__Queue.Free() >= bodyLength + vkQueue::kPacketHeader;
}

// n must be the byte count mf__ReadSocket just placed in the ring. Returns the number of packets
// moved, -1 for an oversized body or missing queue, -2 if a move failed.
int vkPseudoTCP::mf__UpdateAllQueues(vkQueue& publicQueue, uint32_t n) {
    if (!m__lpRecv) return -1;
    vkQueue& recv = m__lpRecv->m__Queue;
    recv.CommitWrite(n);
    int moved = 0;
    m__bWaitPublic = false;
    for (;;) {
        uint16_t id = 0, length = 0;
        int peek = recv.PeekPacket(id, length);
        // A result of -2 stops the loop just if the announced length fits. With a transfer size of
        // 4096, a length of 5000 goes on to the check below and fails at once, without waiting for
        // a body that cannot be accepted.
        if (peek == -1 || (peek == -2 && length <= m__nTransferSize)) break;
        if (length > m__nTransferSize) {
            ClientLogOnce("net.oversized-body",
                          "server announced a %u-byte body (at most %u); connection closed", length,
                          m__nTransferSize);
            m__lpOwner->Print(
                "vkPseudoTCP::mf__UpdateAllQueues: 클라이언트(0x%08X: #%u)의 받는 큐가 엉켰다.\n", m__nTag,
                m__nIndex);
            return -1;
        }
        // Leave the packet where it is until the main thread makes room: nothing is dropped.
        if (!m__lpOwner->mf__PublicHasRoom(length)) {
            if (!m__bWaitPublic) m__lpOwner->Print("vkPseudoTCP::mf__UpdateAllQueues: 공용큐가 가득찼다.\n");
            m__bWaitPublic = true;
            break;
        }
        // Straight from ring to ring: the body is copied once.
        if (recv.MovePacketToMessage(publicQueue, m__nTag) != 0) return -2;
        ++moved;
    }
    // Bytes that do not yet complete a packet do not count as activity.
    if (moved > 0) m__dwLastActivity = vkTickCount();
    m__lpOwner->mf__NoteQueued(publicQueue.Used());
    return moved;
}

int vkPseudoTCP::mf__IOCPRecv() {
    if (!m__lpRecv) return -1;
    // A full ring is expected while packets wait for public queue room; without that wait, nothing
    // is due to free space.
    if (m__lpRecv->m__Queue.Free() == 0 && !m__bWaitPublic) {
        m__lpOwner->Print("\"받는\" 큐가 차서 더 이상 메세지를 받을 수 없다.\n");
        return -2;
    }
    return 1;
}

int vkPseudoTCP::mf__ReadSocket() {
    if (!m__lpRecv || m__Socket < 0) return -1;
    vkSpan spans[2];
    uint32_t total = 0;
    int count = m__lpRecv->m__Queue.GetWriteSpans(spans, total);
    // Without this check a read into no space could return 0, which is also how recvmsg reports
    // that the peer closed the stream.
    if (count == 0) return -2;
    iovec iov[2];
    msghdr mh = SpanMessage(spans, count, iov);
    for (;;) {
        ssize_t n = ::recvmsg(m__Socket, &mh, MSG_DONTWAIT);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return -2;
        m__lpOwner->m__nLastError = WSAErrorFromErrno(errno);
        return -1;
    }
}

// Returns 0 when the queue is drained, 1 when data remains, 2 when there was nothing to send and
// -1 on failure.
int vkPseudoTCP::mf__IOCPSend() {
    if (!m__lpSend) return -1;
    vkSpan spans[2];
    uint32_t total = 0;
    int count = m__lpSend->m__Queue.GetReadSpans(spans, total);
    if (count == 0) {
        m__bSendInFlight = false;
        return 2;
    }
    iovec iov[2];
    msghdr mh = SpanMessage(spans, count, iov);
    ssize_t n;
    do {
        // A missing socket sets ENOTSOCK and takes the normal failure path. MSG_NOSIGNAL turns a
        // closed peer into an EPIPE error instead of a SIGPIPE that could end the process.
        n = m__Socket >= 0 ? ::sendmsg(m__Socket, &mh, MSG_DONTWAIT | MSG_NOSIGNAL) : (errno = ENOTSOCK, -1);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        int code = WSAErrorFromErrno(errno);
        m__lpOwner->m__nLastError = code;
        char name[64];
        m__lpOwner->Print("[%u] mf__IOCPSend(): WSASend() failed!: WSAGetLastError() = %d(%s)\n", m__nIndex,
                          code, GetWSAErrorName(name, sizeof(name), code));
        return -1;
    }
    // Just the accepted bytes leave the queue: if 300 of 1000 were taken, 700 stay and the result
    // is 1. A full socket gives n = -1 and removes nothing.
    if (n > 0) m__lpSend->m__Queue.CommitRead(static_cast<uint32_t>(n));
    if (m__lpSend->m__Queue.Used() == 0) {
        m__bSendInFlight = false;
        return 0;
    }
    // The socket buffer is full: the worker sends the rest when the socket can take it.
    m__bSendInFlight = true;
    m__lpOwner->mf__WakeWorker();
    return 1;
}
