#pragma once
// Helpers shared by the network tests.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/CDisposer.h"
#include "net/vkTCPBase.h"

namespace nettest {

// A library base without sockets: connections are attached without I/O and fed by hand.
class LocalBase : public vkTCPBase {
public:
    LocalBase(uint32_t connections, uint32_t publicExponent, uint32_t transferSize = 8192)
        : vkTCPBase(Groups(connections).data(), 1, publicExponent, transferSize, false) {
        for (auto& c : m__Connections) {
            c->mf__Attach(-1, 15, 14, transferSize);
            ++m__nConnected;
        }
    }
    int mf__close() override { return 0; }

    // Puts bytes into a connection's receive ring and frames them, as the worker does after a read.
    int Feed(uint32_t tag, const std::string& bytes) {
        vkPseudoTCP& c = *Connection(tag);
        vkSpan spans[2];
        uint32_t total = 0;
        c.RecvQueue()->GetWriteSpans(spans, total);
        size_t n = bytes.size() < total ? bytes.size() : total;
        size_t first = n < spans[0].length ? n : spans[0].length;
        std::copy(bytes.data(), bytes.data() + first, spans[0].data);
        std::copy(bytes.data() + first, bytes.data() + n, spans[1].data);
        return c.mf__UpdateAllQueues(*PublicQueue(), static_cast<uint32_t>(n));
    }

private:
    static std::vector<vkClientGroup> Groups(uint32_t n) {
        vkClientGroup g;
        g.address = "127.0.0.1";
        g.count = n;
        return {g};
    }
};

struct Taken {
    int code = -1;
    uint32_t tag = 0;
    uint16_t id = 0;
    std::string body;
};

inline Taken Take(vkTCPBase& base) {
    static uint8_t buffer[8192];
    ProtocolMessage msg;
    msg.body = buffer;
    msg.length = sizeof(buffer);
    Taken t;
    t.code = base.GetMessage(msg);
    if (t.code == 0) {
        t.tag = msg.tag;
        t.id = msg.id;
        t.body.assign(reinterpret_cast<const char*>(buffer), msg.length);
    }
    return t;
}

// Takes messages until `count` arrived or the time is up.
inline std::vector<Taken> TakeAll(vkTCPBase& base, size_t count,
                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    std::vector<Taken> out;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count && std::chrono::steady_clock::now() < end) {
        Taken t = Take(base);
        if (t.code == 0)
            out.push_back(t);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out;
}

inline std::string U32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

inline const std::string kNoticeBody = U32(0x80000001);

// Runs the dispatcher's receive pass for a frame until done() holds or 10 s have passed.
template <typename Done>
bool PumpDisposer(CDisposer& disposer, int32_t frameId, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        disposer.ReceivePackets(frameId);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace nettest
