#pragma once
// The scripted answers to the 0xD1xx map login requests, attachable to any FakeGameServer (the map
// server of the chain tests, the sample's gates). Every step has a default success reply built field by
// field; a test replaces a reply, makes it an error, holds it back (until ReleaseHeld) or keeps the step
// unanswered.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "fixtures/MapLoginBuilders.h"
#include "support/FakeGameServer.h"

namespace testsupport {

class MapLoginScript {
public:
    static constexpr uint16_t kChainIds[] = {0xD101, 0xD102, 0xD103, 0xD104, 0xD105, 0xD106,
                                             0xD107, 0xD108, 0xD109, 0xD10A, 0xD10B, 0xD10C,
                                             0xD10D, 0xD10E, 0xD10F, 0xD111, 0xD112};
    // Where the default character stands (the sample's map is written around it; the sample's other
    // objects are placed relative to it).
    static constexpr float kDefaultPosition[3] = {269788.0f, 0.0f, 269788.0f};

    MapLoginScript();

    // Answers the chain's requests on `wire` from now on; the wire must outlive no script it calls.
    void Attach(FakeGameServer& wire);

    // The reply body for an id; for 0xD102 the reply to the request for one item part.
    void SetReply(uint16_t id, std::string body);
    void SetItemReply(uint8_t part, std::string body);
    // The character reply from the requested character id; without it the fixed reply is sent.
    void SetCharacterSource(std::function<std::optional<fixtures::CharacterReplyFields>(uint32_t id)> source);
    // The step is received but never answered.
    void SetSilent(uint16_t id);
    // The reply is kept until ReleaseHeld sends it.
    void SetHeld(uint16_t id);
    bool ReleaseHeld(uint16_t id);

private:
    FakeGameServer::Reply Answer(const FakeMessage& received);

    mutable std::mutex m_Lock;
    FakeGameServer* m_pWire = nullptr;
    std::map<uint16_t, std::string> m_Replies;
    std::map<uint8_t, std::string> m_ItemReplies;
    std::function<std::optional<fixtures::CharacterReplyFields>(uint32_t)> m_CharacterSource;
    std::map<uint16_t, bool> m_Silent;
    std::map<uint16_t, bool> m_Hold;
    std::map<uint16_t, std::string> m_Held;
};

}  // namespace testsupport
