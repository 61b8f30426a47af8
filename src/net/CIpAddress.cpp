/*
 * Turns text into an IPv4 address and port and back, keeping both in network byte order so that
 * ToSockAddr can copy them unconverted. Host names are resolved with getaddrinfo, which blocks the
 * calling thread until it answers.
 */
#include "net/CIpAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint32_t CIpAddress::Parse(const char* text) {
    if (!text) return 0;
    char copy[kMaxText + 1];
    size_t n = strnlen(text, kMaxText);
    std::memcpy(copy, text, n);
    copy[n] = 0;
    uint16_t port = 0;
    if (char* colon = std::strchr(copy, ':')) {
        *colon = 0;
        port = htons(static_cast<uint16_t>(std::strtoul(colon + 1, nullptr, 10)));
    }
    if (copy[0] >= '0' && copy[0] <= '9') {
        in_addr a{};
        m_nAddress = inet_aton(copy, &a) ? a.s_addr : INADDR_NONE;
        m_nPort = port;
        return m_nAddress;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(copy, nullptr, &hints, &found) != 0 || !found) return 0;
    m_nAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    m_nPort = port;
    freeaddrinfo(found);
    return m_nAddress;
}

uint32_t CIpAddress::SetLocal(int port) {
    char host[kMaxText + 1] = {};
    if (gethostname(host, kMaxText) != 0) return 0;
    // gethostname may leave a truncated name unterminated.
    host[kMaxText] = 0;
    char text[kMaxText + 16];
    snprintf(text, sizeof(text), "%s:%d", host, port);
    return Parse(text);
}

const char* CIpAddress::ToText() const {
    static char s_Text[16];
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&m_nAddress);
    snprintf(s_Text, sizeof(s_Text), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return s_Text;
}

void CIpAddress::ToSockAddr(sockaddr_in& out) const {
    std::memset(&out, 0, sizeof(out));
    out.sin_family = AF_INET;
    out.sin_port = m_nPort;
    out.sin_addr.s_addr = m_nAddress;
}

uint16_t CIpAddress::HostPort() const {
    return ntohs(m_nPort);
}
