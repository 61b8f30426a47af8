#pragma once
// The connection-independent part of the TCP client library: connections, the public queue
// through which received messages reach the main thread, and the one lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/vkConsole.h"
#include "net/vkPseudoTCP.h"
#include "net/vkQueue.h"

// One server address and how many connections to open to it.
struct vkClientGroup {
    std::string address;  // dotted IPv4
    uint32_t port = 0;    // host order
    uint32_t count = 0;
    uint32_t recvExponent = 15;
    uint32_t sendExponent = 14;
};

class vkTCPBase : public vkConsole {
public:
    static constexpr uint16_t kDisconnectId = 0x1219;
    static constexpr uint32_t kDisconnectBody = 0x80000001;
    // Set in the tag of the library's own notices. Received messages are tagged with their
    // connection's index only, so a server's message 0x1219 is never taken for a notice.
    static constexpr uint32_t kNoticeTag = 0x80000000;

    // Whether a message taken from the public queue is the library's disconnect notice.
    static bool IsDisconnectNotice(const ProtocolMessage& msg);

    vkTCPBase(const vkClientGroup* groups, uint32_t groupCount, uint32_t publicExponent,
              uint32_t transferSize, bool console);
    ~vkTCPBase() override;
    vkTCPBase(const vkTCPBase&) = delete;
    vkTCPBase& operator=(const vkTCPBase&) = delete;

    virtual int mf__close() = 0;

    // Takes one message from the public queue: 0, -1 none, -2 incomplete, -3 body over msg.length.
    int mf__GetMessage(ProtocolMessage& msg);
    int GetMessage(ProtocolMessage& msg) { return mf__GetMessage(msg); }
    // The library's console line: written only when the client was made with its console on.
    int PrintConsole(const char* fmt, ...) ZERAV_PRINTF(2, 3);
    // Starts a send for every connected connection with queued bytes and no send in flight.
    int mf__flushAll();
    // Closes the send side of the connection a disconnect notice (or a message) named: 0, or -1.
    int mf__closeSend(uint32_t tag);
    // Closes the receive side and queues the disconnect notice: 0, or -1 when already closed.
    int mf__closeRecv(vkPseudoTCP& conn);

    // The connection with this tag (its index, with or without kNoticeTag), or null.
    vkPseudoTCP* Connection(uint32_t tag);
    uint32_t ConnectionCount() const { return static_cast<uint32_t>(m__Connections.size()); }
    // Locked: the worker thread changes these.
    uint32_t ConnectedCount() const {
        std::lock_guard lock(m__Lock);
        return m__nConnected;
    }
    int Result() const { return m__nResult; }
    int LastError() const {
        std::lock_guard lock(m__Lock);
        return m__nLastError;
    }
    vkQueue* PublicQueue() { return m__lpPublicQueue.get(); }
    // Whether a message (or a disconnect notice) waits in the public queue; any thread.
    bool HasQueuedMessage() const {
        std::lock_guard lock(m__Lock);
        return m__lpPublicQueue && m__lpPublicQueue->Used() > 0;
    }

    // Whether an ordinary message of this body length fits, keeping room for every disconnect notice.
    bool mf__PublicHasRoom(uint32_t bodyLength) const;
    void mf__NoteQueued(uint32_t used);
    virtual void mf__WakeWorker() {}

    int m__nOwnerTag = 0;
    std::vector<vkClientGroup> m__Groups;
    uint32_t m__nPublicExponent = 0;
    mutable std::recursive_mutex m__Lock;
    int m__nResult = 0;
    uint32_t m__nTransferSize = 0;
    int m__nLastError = 0;
    std::unique_ptr<vkQueue> m__lpPublicQueue;
    uint32_t m__nMaxQueued = 0;
    uint32_t m__nConnected = 0;
    std::vector<std::unique_ptr<vkPseudoTCP>> m__Connections;

protected:
    // The worker's side of one connection: reads what its socket holds and frames it into the public
    // queue; a completed receive of n bytes; framing resumed once the main thread made room.
    void mf__RecvReady(vkPseudoTCP& conn);
    void mf__IOCPWork(vkPseudoTCP& conn, uint32_t n);
    void mf__ResumeWaiting();
    void mf__LogAbnormalClose(const vkPseudoTCP& conn, const char* operation);
    void mf__WriteNotice(uint32_t tag);
    void mf__CloseConnection(vkPseudoTCP& conn);
};
