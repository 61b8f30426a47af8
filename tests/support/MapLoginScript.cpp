/*
 * Plays the server side of the map login: a table of ready reply bodies by message id, filled at
 * construction, from which Answer serves each request of the chain once Attach has hooked it to a
 * wire. Tests change the tables before or during a session, and m_Lock guards them because setters
 * and Answer may run on different threads. A held step is parked by Answer and sent later through
 * ReleaseHeld.
 */
#include "support/MapLoginScript.h"

#include "core/ByteReader.h"
#include "fixtures/GrItemBuilder.h"

namespace testsupport {

MapLoginScript::MapLoginScript() {
    fixtures::CharacterReplyFields character;
    character.serialId = 4242;
    character.name = "Walker";
    character.level = 12;
    character.position = {kDefaultPosition[0], kDefaultPosition[1], kDefaultPosition[2]};
    m_Replies[0xD101] = fixtures::CharacterReplyBody(character);
    // Item parts have their own table, since 0xD102 is requested once per part. Part 3, for
    // example, is built from 0x10004 and 503.
    for (uint8_t part = 0; part < 5; ++part)
        m_ItemReplies[part] =
            fixtures::ItemPartBody(0, part, 1, {GrItemBuilder(0x10001u + part, 500u + part).Bytes()});
    m_Replies[0xD103] = fixtures::SkillListBody(0, 1, {{0x101, 0, 0, 0, 0, 0, 0}});
    m_Replies[0xD104] = fixtures::EffectListBody(0, 0, {});
    m_Replies[0xD105] = fixtures::FinishedQuestBody(0, 0, {});
    m_Replies[0xD107] = fixtures::FinishedQuestBody(0, 1, {{{7, 1}}});
    m_Replies[0xD106] = fixtures::RunningQuestBody(0, 0, 0, {}, true);
    // The sample's character has no quest running: its one quest is offered in the world.
    m_Replies[0xD108] = fixtures::RunningQuestBody(0, 0, 3, {});
    m_Replies[0xD109] = fixtures::GuildBody(1, 2, 3, 77, 78, "Order");
    m_Replies[0xD10A] = fixtures::CastleBody(0, {});
    // The count constructor is needed for a body of one zero byte; a plain "\0" literal would give
    // an empty string.
    m_Replies[0xD10B] = std::string(1, '\0');
    m_Replies[0xD10C] = std::string(1, '\0');
    m_Replies[0xD10D] = std::string(1, '\0');
    m_Replies[0xD10F] = std::string(1, '\0');
    m_Replies[0xD111] = fixtures::ServerTimeBody(0, 1000);
    m_Replies[0xD112] = fixtures::DivorceBody(0);
    m_Replies[0xD10E] = fixtures::StartGameBody(1, 0, std::string(50, '\0'), 0.0f, 0, 0);
}

// The handlers capture this, so the script must stay alive while the wire can still call them.
// After a second Attach, ReleaseHeld sends on the newer wire.
void MapLoginScript::Attach(FakeGameServer& wire) {
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_pWire = &wire;
    }
    for (uint16_t id : kChainIds)
        wire.OnReceive(id, [this](const FakeMessage& received) { return Answer(received); });
}

void MapLoginScript::SetReply(uint16_t id, std::string body) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Replies[id] = std::move(body);
}

void MapLoginScript::SetItemReply(uint8_t part, std::string body) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ItemReplies[part] = std::move(body);
}

void MapLoginScript::SetCharacterSource(
    std::function<std::optional<fixtures::CharacterReplyFields>(uint32_t id)> source) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_CharacterSource = std::move(source);
}

void MapLoginScript::SetSilent(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Silent[id] = true;
}

void MapLoginScript::SetHeld(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Hold[id] = true;
}

// Returns false while no request has been parked, and the hold then stays set. On success the hold
// is removed too, so the next request with this id is answered at once. Send runs after the lock
// is released.
bool MapLoginScript::ReleaseHeld(uint16_t id) {
    std::string body;
    FakeGameServer* wire = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_Held.find(id);
        if (it == m_Held.end() || !m_pWire) return false;
        body = std::move(it->second);
        m_Held.erase(it);
        m_Hold.erase(id);
        wire = m_pWire;
    }
    wire->Send(id, body);
    return true;
}

FakeGameServer::Reply MapLoginScript::Answer(const FakeMessage& received) {
    std::lock_guard<std::mutex> lock(m_Lock);
    FakeGameServer::Reply reply;
    if (m_Silent.count(received.id)) return reply;
    std::string body;
    // An empty request counts as part 0xFF, which has no default reply and so stays unanswered.
    if (received.id == 0xD102) {
        const uint8_t part = received.body.empty() ? 0xFF : static_cast<uint8_t>(received.body[0]);
        auto it = m_ItemReplies.find(part);
        if (it == m_ItemReplies.end()) return reply;
        body = it->second;
    } else {
        auto it = m_Replies.find(received.id);
        if (it == m_Replies.end()) return reply;
        body = it->second;
    }
    // The source runs with m_Lock held, so it must not call back into this script. An empty result
    // keeps the fixed reply.
    if (received.id == 0xD101 && m_CharacterSource && received.body.size() >= 4) {
        ByteReader r(received.body.data(), 4);
        if (std::optional<fixtures::CharacterReplyFields> c = m_CharacterSource(r.U32()))
            body = fixtures::CharacterReplyBody(*c);
    }
    // The body is fixed when the request arrives: a later SetReply does not alter it, and a
    // repeated request overwrites it.
    if (m_Hold.count(received.id)) {
        m_Held[received.id] = body;
        return reply;
    }
    reply.messages.push_back({received.id, body});
    return reply;
}

}  // namespace testsupport
