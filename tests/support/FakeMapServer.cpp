/*
 * Keeps a table of reply bodies by message id and answers the login requests from it. The
 * constructor fills the table and registers Answer for the ids in kChainIds; the setters may then
 * change it between requests. Setters and Answer share the tables and flags under m_Lock. A reply
 * can also be dropped, or parked until ReleaseHeld sends it.
 */
#include "support/FakeMapServer.h"

#include "fixtures/GrItemBuilder.h"
#include "fixtures/MapLoginBuilders.h"

namespace testsupport {

FakeMapServer::FakeMapServer() {
    fixtures::CharacterReplyFields character;
    character.serialId = 4242;
    character.name = "Walker";
    character.level = 12;
    m_Replies[0xD101] = fixtures::CharacterReplyBody(character);
    // 0xD102 has a table of its own because its answer depends on the part asked for. Each of the
    // five parts gets one item: part 2 is built from 0x10003 and 502.
    for (uint8_t part = 0; part < 5; ++part)
        m_ItemReplies[part] =
            fixtures::ItemPartBody(0, part, 1, {GrItemBuilder(0x10001u + part, 500u + part).Bytes()});
    m_Replies[0xD103] = fixtures::SkillListBody(0, 1, {{0x101, 0, 0, 0, 0, 0, 0}});
    m_Replies[0xD104] = fixtures::EffectListBody(0, 0, {});
    m_Replies[0xD105] = fixtures::FinishedQuestBody(0, 0, {});
    m_Replies[0xD107] = fixtures::FinishedQuestBody(0, 1, {{{7, 1}}});
    m_Replies[0xD106] = fixtures::RunningQuestBody(0, 0, 0, {}, true);
    m_Replies[0xD108] = fixtures::RunningQuestBody(0, 1, 3, {{8, 0, 0}});
    m_Replies[0xD109] = fixtures::GuildBody(1, 2, 3, 77, 78, "Order");
    m_Replies[0xD10A] = fixtures::CastleBody(0, {});
    m_Replies[0xD10B] = std::string(1, '\0');
    m_Replies[0xD10C] = std::string(1, '\0');
    m_Replies[0xD10D] = std::string(1, '\0');
    m_Replies[0xD10F] = std::string(1, '\0');
    m_Replies[0xD111] = fixtures::ServerTimeBody(0, 1000);
    m_Replies[0xD112] = fixtures::DivorceBody(0);
    m_Replies[0xD10E] = fixtures::StartGameBody(1, 0, std::string(50, '\0'), 0.0f, 0, 0);
    // Registered after the tables are filled, so no request is answered from a half-filled one.
    for (uint16_t id : kChainIds)
        m_Wire.OnReceive(id, [this](const FakeMessage& received) { return Answer(received); });
}

void FakeMapServer::SetReply(uint16_t id, std::string body) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Replies[id] = std::move(body);
}

void FakeMapServer::SetItemReply(uint8_t part, std::string body) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ItemReplies[part] = std::move(body);
}

void FakeMapServer::SetSilent(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Silent[id] = true;
}

void FakeMapServer::SetHeld(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Hold[id] = true;
}

// Returns false while no request of this id is parked, and the hold then stays on. Otherwise the
// hold ends with the release, so the next request is answered at once.
bool FakeMapServer::ReleaseHeld(uint16_t id) {
    std::string body;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_Held.find(id);
        if (it == m_Held.end()) return false;
        body = std::move(it->second);
        m_Held.erase(it);
        m_Hold.erase(id);
    }
    // Sent outside the lock, so Answer does not wait for m_Lock while the message goes out.
    m_Wire.Send(id, body);
    return true;
}

std::vector<uint16_t> FakeMapServer::RequestIds() const {
    std::vector<uint16_t> ids;
    for (const FakeMessage& m : m_Wire.Received()) ids.push_back(m.id);
    return ids;
}

FakeGameServer::Reply FakeMapServer::Answer(const FakeMessage& received) {
    std::lock_guard<std::mutex> lock(m_Lock);
    FakeGameServer::Reply reply;
    // Silence is tested first and wins over a hold: nothing is parked for a silent id.
    if (m_Silent.count(received.id)) return reply;
    std::string body;
    if (received.id == 0xD102) {
        // An empty request counts as part 0xFF, which the constructor gives no reply.
        const uint8_t part = received.body.empty() ? 0xFF : static_cast<uint8_t>(received.body[0]);
        auto it = m_ItemReplies.find(part);
        if (it == m_ItemReplies.end()) return reply;
        body = it->second;
    } else {
        auto it = m_Replies.find(received.id);
        if (it == m_Replies.end()) return reply;
        body = it->second;
    }
    if (m_Hold.count(received.id)) {
        // The body is fixed when the request arrives, so a later SetReply does not change it. A
        // second held request of the same id replaces the first.
        m_Held[received.id] = body;
        return reply;
    }
    reply.messages.push_back({received.id, body});
    return reply;
}

}  // namespace testsupport
