/*
 * Opens the connections one after another in the constructor, then runs one worker thread that
 * polls their sockets and an eventfd. Each pass of mf__EventWork builds its poll set under
 * m__Lock, waits without the lock, and checks each ready connection again before sending or
 * reading. The poll has no timeout, so other threads use mf__WakeWorker to make the worker see a
 * change. mf__close stops and joins the worker before it closes the connections; a constructor
 * that fails cleans up through mf__Fail and leaves no worker running.
 */
#include "net/vkTCPClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win32/Thread.h"

vkTCPClient::vkTCPClient(const vkClientGroup* groups, uint32_t groupCount, uint32_t publicExponent,
                         uint32_t transferSize, int* result, bool console)
    : vkTCPBase(groups, groupCount, publicExponent, transferSize, console) {
    uint64_t total = 0;
    for (const vkClientGroup& g : m__Groups) total += g.count;
    if (m__nResult == 0 && total > kMaxConnections) {
        Print("# of clients = %u > Max. # of clients(%u)\n",
              static_cast<unsigned>(total > UINT32_MAX ? UINT32_MAX : total), kMaxConnections);
        m__nResult = -1;
    }
    if (m__nResult == 0 && total == 0) m__nResult = -1;
    if (m__nResult == 0) {
        m__hEventManagerToWorker = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m__hEventManagerToWorker < 0) m__nResult = -1;
    }
    // Connects run in turn on the calling thread; the first failure ends the loop and fails the
    // whole client.
    for (size_t i = 0; m__nResult == 0 && i < m__Connections.size(); ++i) {
        vkPseudoTCP& conn = *m__Connections[i];
        if (mf__Connect(conn, m__Groups[conn.m__nGroup]) != 0) m__nResult = -1;
    }
    if (m__nResult == 0) {
        try {
            m__hThread = win32::StartThread([this] { mf__EventWork(); });
        } catch (const std::system_error& e) {
            PrintError(e.code().value(),
                       "vkTCPClient::vkTCPClient: HANDLE CreateThread(..., IOCPWorkerThread, ...) failed!");
            m__nResult = -1;
        }
    }
    if (m__nResult != 0) mf__Fail();
    if (result) *result = m__nResult;
}

int vkTCPClient::mf__Connect(vkPseudoTCP& conn, const vkClientGroup& group) {
    char name[64];
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        m__nLastError = WSAErrorFromErrno(errno);
        Print("vkTCPClient::vkTCPClient: connect() failed!: WSALastErrorCode = %d(%s)\n", m__nLastError,
              GetWSAErrorName(name, sizeof(name), m__nLastError));
        return -1;
    }
    // Stored before the later steps can fail, so that mf__Fail closes the socket after the error
    // returns below.
    conn.m__Socket = fd;
    conn.m__PeerAddress.sin_family = AF_INET;
    conn.m__PeerAddress.sin_port = htons(static_cast<uint16_t>(group.port));
    if (::inet_pton(AF_INET, group.address.c_str(), &conn.m__PeerAddress.sin_addr) != 1)
        conn.m__PeerAddress.sin_addr.s_addr = INADDR_NONE;
    // An address that was never resolved stays 0.0.0.0, which Linux would quietly take for this host.
    if (conn.m__PeerAddress.sin_addr.s_addr == htonl(INADDR_ANY)) {
        m__nLastError = 10049;  // WSAEADDRNOTAVAIL
        Print("vkTCPClient::vkTCPClient: connect() failed!: WSALastErrorCode = %d(%s)\n", m__nLastError,
              GetWSAErrorName(name, sizeof(name), m__nLastError));
        return -1;
    }

    // A blocking connect in spirit, bounded in time so a silent address cannot hang the client.
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&conn.m__PeerAddress), sizeof(conn.m__PeerAddress));
    int err = rc == 0 ? 0 : errno;
    if (rc != 0 && err == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int pr;
        do {
            pr = ::poll(&p, 1, kConnectTimeoutMs);
        } while (pr < 0 && errno == EINTR);
        if (pr == 0) {
            err = ETIMEDOUT;
        } else if (pr < 0) {
            err = errno;
        } else {
            // Writable means that the attempt has ended, not that it succeeded; SO_ERROR gives 0
            // or the cause, such as ECONNREFUSED.
            socklen_t len = sizeof(err);
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        }
    }
    if (err != 0) {
        m__nLastError = WSAErrorFromErrno(err);
        Print("vkTCPClient::vkTCPClient: connect() failed!: WSALastErrorCode = %d(%s)\n", m__nLastError,
              GetWSAErrorName(name, sizeof(name), m__nLastError));
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));

    std::lock_guard lock(m__Lock);
    if (conn.mf__Attach(fd, group.recvExponent, group.sendExponent, m__nTransferSize) != 0) return -1;
    // Counted before the next step can fail, because mf__CloseConnection lowers the count for a
    // connection that is not closed.
    ++m__nConnected;
    if (conn.mf__IOCPRecv() < 0) return -1;
    conn.m__dwLastActivity = vkTickCount();
    return 0;
}

// Runs only when no worker was started. Setting the descriptors to -1 keeps the destructor from
// closing them twice; the rings stay until mf__CloseConnection.
void vkTCPClient::mf__Fail() {
    for (auto& c : m__Connections) {
        if (c->m__Socket >= 0) ::close(c->m__Socket);
        c->m__Socket = -1;
    }
    if (m__hEventManagerToWorker >= 0) ::close(m__hEventManagerToWorker);
    m__hEventManagerToWorker = -1;
}

// mf__close() is called in the argument of Print, so that statement is the shutdown itself. It has
// to come before the eventfd is closed, as the worker polls it until joined.
vkTCPClient::~vkTCPClient() {
    if (!m__Connections.empty())
        Print("vkTCPClient::mf__close(): 0x%08X\n", static_cast<unsigned>(mf__close()));
    if (m__hEventManagerToWorker >= 0) ::close(m__hEventManagerToWorker);
}

// The eventfd adds up its writes, so several wakes before the worker looks become one.
void vkTCPClient::mf__WakeWorker() {
    if (m__hEventManagerToWorker < 0) return;
    uint64_t one = 1;
    ssize_t n;
    do {
        n = ::write(m__hEventManagerToWorker, &one, sizeof(one));
    } while (n < 0 && errno == EINTR);
}

// Do not call this with m__Lock held: the worker may need the lock to reach its stop test, and the
// join would not return. Without a worker to join, the result is the stored exit code if it is not
// 0, else -1.
int vkTCPClient::mf__close() {
    int result = -1;
    if (m__hThread.joinable()) {
        // The flag is set before the wake, because the worker tests it only after one.
        m__bStop.store(true);
        mf__WakeWorker();
        m__hThread.join();
        result = m__nExitCode;
    } else if (m__nExitCode != 0) {
        result = m__nExitCode;
    }
    for (auto& c : m__Connections) mf__CloseConnection(*c);
    return result;
}

void vkTCPClient::mf__EventWork() {
    std::vector<pollfd> fds;
    std::vector<uint32_t> tags;
    for (;;) {
        fds.clear();
        tags.clear();
        fds.push_back({m__hEventManagerToWorker, POLLIN, 0});
        {
            std::lock_guard lock(m__Lock);
            for (auto& c : m__Connections) {
                if (c->m__nState != vkPseudoTCP::kConnected || c->m__Socket < 0) continue;
                short events = 0;
                // poll reports unread bytes on every call, so asking for POLLIN while framing
                // waits for room would make the loop spin.
                if (!c->m__bWaitPublic) events |= POLLIN;
                if (c->m__bSendInFlight) events |= POLLOUT;
                // A connection waiting on a full public queue is left alone until there is room.
                if (!events) continue;
                fds.push_back({c->m__Socket, events, 0});
                tags.push_back(c->m__nTag);
            }
        }
        int r = ::poll(fds.data(), fds.size(), -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            Print(
                "vkTCPClient::mf__EventWork: WaitForMultipleObjects(): !(WAIT_OBJECT_0 <= ... < "
                "WAIT_OBJECT_0 + "
                "dwEvents): Ignored!\n");
            continue;
        }
        if (fds[0].revents) {
            uint64_t count;
            // The first read resets the counter to 0; the next fails at once, as the eventfd is
            // non-blocking, and ends the loop.
            while (::read(m__hEventManagerToWorker, &count, sizeof(count)) > 0) {
            }
            if (m__bStop.load()) {
                Print("vkTCPClient::mf__EventWork: m__hEventManagerToWorker가 발생!: 쓰레드를 종료한다.\n");
                m__nExitCode = static_cast<int>(kWorkerExitCode);
                return;
            }
            mf__ResumeWaiting();
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            short ev = fds[i].revents;
            if (!ev) continue;
            std::lock_guard lock(m__Lock);
            // fds[0] is the eventfd, so fds[3] belongs to tags[2]. The lock was free during the
            // poll and the connection may have closed since, hence the new test of state and
            // socket.
            vkPseudoTCP* conn = Connection(tags[i - 1]);
            if (!conn || conn->m__nState != vkPseudoTCP::kConnected || conn->m__Socket != fds[i].fd) continue;
            if (!conn->m__lpRecv || !conn->m__lpSend) {
                Print("!vkhTCP->m__lpRecv || !vkhTCP->m__lpSend\n");
                mf__closeRecv(*conn);
                continue;
            }
            // Sending can close the connection, so the state is tested again before reading. A
            // hang-up or error leads to a read too, whose result decides on the close.
            if (ev & (POLLOUT | POLLERR)) mf__SendReady(*conn);
            if (conn->m__nState == vkPseudoTCP::kConnected && !conn->m__bWaitPublic &&
                (ev & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                mf__RecvReady(*conn);
        }
    }
}

void vkTCPClient::mf__SendReady(vkPseudoTCP& conn) {
    // poll reports POLLERR unasked, so this can be reached with no send in flight.
    if (!conn.m__bSendInFlight) return;
    int r = conn.mf__IOCPSend();
    if (r < 0) {
        mf__LogAbnormalClose(conn, "WSASend(?)");
        mf__closeRecv(conn);
    }
}
