/*
 * Owns one IPv4 UDP socket, with m_Socket at -1 meaning none. Open has to succeed before SendTo
 * can deliver anything, and the destructor closes whatever is left.
 */
#include "net/CUdpLayer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

CUdpLayer::~CUdpLayer() {
    Close();
}

int CUdpLayer::Open(int port, int bufferSize) {
    // Reopening would otherwise lose the old descriptor without closing it.
    Close();
    m_Socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (m_Socket < 0) return 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(m_Socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) return 1;
    SetLocal(port);
    if (::setsockopt(m_Socket, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize)) != 0) return 1;
    if (::setsockopt(m_Socket, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof(bufferSize)) != 0) return 1;
    return 0;
}

void CUdpLayer::Close() {
    if (m_Socket >= 0) ::close(m_Socket);
    m_Socket = -1;
}

int CUdpLayer::SendTo(const void* data, size_t length, const CIpAddress* address) {
    if (m_Socket < 0) return -1;
    sockaddr_in to;
    (address ? *address : m_DefaultPeer).ToSockAddr(to);
    ssize_t n;
    // A signal can interrupt the call before anything is sent, so EINTR repeats the same datagram.
    do {
        n = ::sendto(m_Socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                     sizeof(to));
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return static_cast<int>(n);
    // A full send buffer is reported as 0, and the datagram is not kept for a later try.
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
}
