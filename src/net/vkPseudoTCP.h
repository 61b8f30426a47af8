#pragma once
// One TCP connection of a vkTCPClient, with its receive and send rings.
#include <netinet/in.h>

#include <cstdint>
#include <memory>

#include "net/vkQueue.h"

class vkTCPBase;

// One direction of one connection: its ring.
class vkTrans {
public:
    explicit vkTrans(uint32_t exponent, int* result = nullptr);
    virtual ~vkTrans() = default;
    vkQueue m__Queue;
};

class vkPseudoTCP {
public:
    enum State : int { kClosed = 0, kConnected = 2, kRecvClosed = 3 };

    vkPseudoTCP(vkTCPBase* owner, uint32_t tag, uint32_t group, uint32_t index);
    virtual ~vkPseudoTCP();
    vkPseudoTCP(const vkPseudoTCP&) = delete;
    vkPseudoTCP& operator=(const vkPseudoTCP&) = delete;

    // Queues one packet and starts a send when none is outstanding:
    // 0 not connected, 1 no room, 2 queued behind a send in flight, 3 sent at once, 4 send pending,
    // -1 queued but the send failed.
    int SendMessageLocked(const WirePacket& packet);
    // Whether a packet of this body length would be queued now (connected and room in the send ring).
    bool CanQueue(uint32_t bodyLength);

    // Makes the rings and the transfer buffer for a connected socket; the state becomes connected.
    // A socket of -1 gives a connection without I/O, whose rings can still be driven directly.
    int mf__Attach(int socket, uint32_t recvExponent, uint32_t sendExponent, uint32_t transferSize);

    // Moves every complete packet of the receive ring, after n new bytes, into the public queue:
    // the count moved, -1 when the ring holds a header it cannot carry, -2 when the public queue failed.
    // When the public queue has no room, framing stops and the rest waits (m__bWaitPublic).
    int mf__UpdateAllQueues(vkQueue& publicQueue, uint32_t n);
    // 1 ready for more bytes, -2 when the receive ring is full.
    int mf__IOCPRecv();
    // Reads what the socket holds into the receive ring: bytes read, 0 when the peer closed,
    // -1 on an error (the code is stored), -2 when nothing was there.
    int mf__ReadSocket();
    // Sends from the send ring: 0 all sent, 1 the rest waits for the worker, 2 nothing to send, -1 failed.
    int mf__IOCPSend();

    uint32_t Tag() const { return m__nTag; }
    // Locked: the worker thread closes connections.
    int State() const;
    vkQueue* RecvQueue() { return m__lpRecv ? &m__lpRecv->m__Queue : nullptr; }
    vkQueue* SendQueue() { return m__lpSend ? &m__lpSend->m__Queue : nullptr; }

    std::unique_ptr<uint8_t[]> m__lpTransferBuffer;
    uint32_t m__nTransferSize = 0;
    vkTCPBase* m__lpOwner = nullptr;
    sockaddr_in m__PeerAddress{};
    uint32_t m__dwLastActivity = 0;
    bool m__bSendInFlight = false;
    bool m__bWaitPublic = false;
    uint32_t m__nTag = 0;
    uint32_t m__nGroup = 0;
    uint32_t m__nIndex = 0;
    int m__nState = kClosed;
    int m__Socket = -1;
    std::unique_ptr<vkTrans> m__lpRecv;
    std::unique_ptr<vkTrans> m__lpSend;
};

// Milliseconds of a monotonic clock, wrapping like the tick count.
uint32_t vkTickCount();
