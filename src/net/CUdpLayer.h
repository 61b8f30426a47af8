#pragma once
// The dispatcher's one non-blocking datagram socket. The CIpLayer part is this host's address.
#include <cstddef>
#include <cstdint>

#include "net/CIpAddress.h"

class CUdpLayer : public CIpLayer {
public:
    CUdpLayer() = default;
    ~CUdpLayer() override;
    CUdpLayer(const CUdpLayer&) = delete;
    CUdpLayer& operator=(const CUdpLayer&) = delete;

    // 0, or 1 at the first step that fails; a socket already made stays until Close.
    int Open(int port, int bufferSize);
    void Close();
    // Bytes sent, 0 when the socket would block, -1 on any other error. A null address means the default
    // peer.
    int SendTo(const void* data, size_t length, const CIpAddress* address);

    bool IsOpen() const { return m_Socket >= 0; }
    int Socket() const { return m_Socket; }

    int m_Socket = -1;
    CIpAddress m_DefaultPeer;
};
