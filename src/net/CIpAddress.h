#pragma once
// An IPv4 address and port, both kept in network byte order as they lie in a socket address.
#include <netinet/in.h>

#include <cstdint>

class CIpAddress {
public:
    static constexpr size_t kMaxText = 127;

    CIpAddress() = default;
    CIpAddress(uint32_t addressNetOrder, uint16_t portNetOrder)
        : m_nAddress(addressNetOrder), m_nPort(portNetOrder) {}
    virtual ~CIpAddress() = default;

    // "host" or "host:port". A host starting with a digit is read as a dotted address (a malformed one
    // gives all bits set); any other is looked up by name. Returns the stored address, or 0 when the
    // lookup failed (nothing is stored then).
    uint32_t Parse(const char* text);
    // This host's name with the port.
    uint32_t SetLocal(int port);
    // The address as "%d.%d.%d.%d" in one static buffer that the next call overwrites.
    const char* ToText() const;
    void ToSockAddr(sockaddr_in& out) const;

    uint32_t Address() const { return m_nAddress; }
    uint16_t Port() const { return m_nPort; }
    uint16_t HostPort() const;

    uint32_t m_nAddress = 0;
    uint16_t m_nPort = 0;
};

// The address part of the dispatcher and of a server connection, under the names their callers use.
class CIpLayer : public CIpAddress {
public:
    uint32_t SetAddress(const char* text) { return Parse(text); }
    uint32_t SetLocalHost(int port) { return SetLocal(port); }
    const char* ToString() const { return ToText(); }
};
