#pragma once
// A scripted map server on FakeGameServer: answers the 0xD1xx map login requests with bodies built
// field by field. Every step has a default success reply; a test replaces a reply, makes it an error,
// holds it back (a delay that ends with ReleaseHeld) or keeps the step unanswered.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/FakeGameServer.h"

namespace testsupport {

class FakeMapServer {
public:
    static constexpr uint16_t kChainIds[] = {0xD101, 0xD102, 0xD103, 0xD104, 0xD105, 0xD106,
                                             0xD107, 0xD108, 0xD109, 0xD10A, 0xD10B, 0xD10C,
                                             0xD10D, 0xD10E, 0xD10F, 0xD111, 0xD112};

    FakeMapServer();

    FakeGameServer& Wire() { return m_Wire; }
    uint16_t Port() const { return m_Wire.Port(); }

    // The reply body for an id; for 0xD102 the reply to the request for one item part.
    void SetReply(uint16_t id, std::string body);
    void SetItemReply(uint8_t part, std::string body);
    // The step is received but never answered.
    void SetSilent(uint16_t id);
    // The reply is kept until ReleaseHeld sends it.
    void SetHeld(uint16_t id);
    bool ReleaseHeld(uint16_t id);

    // The ids the client sent, in order.
    std::vector<uint16_t> RequestIds() const;

private:
    FakeGameServer::Reply Answer(const FakeMessage& received);

    mutable std::mutex m_Lock;
    std::map<uint16_t, std::string> m_Replies;
    std::map<uint8_t, std::string> m_ItemReplies;
    std::map<uint16_t, bool> m_Silent;
    std::map<uint16_t, bool> m_Hold;
    std::map<uint16_t, std::string> m_Held;
    FakeGameServer m_Wire;  // last: its thread calls Answer, so it stops first
};

}  // namespace testsupport
