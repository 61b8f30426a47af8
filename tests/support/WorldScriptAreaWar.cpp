// The map server's area war: the herald, the character's own guild, the war's phases and the applications.
#include "core/ByteReader.h"
#include "fixtures/AreaWarMessageBuilders.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/GuildMessageBuilders.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"
#include "support/WorldScriptNpc.h"

namespace testsupport {

// Plays the server's side of an area war in two ways: the void methods put unprompted messages on
// m_Queued, while AnswerAreaWar returns the replies to a single request. Both run under m_Lock,
// which also guards the record of requests. The character's own id doubles as its guild's id, so
// founding, scores, area owners and directory entries all name the same guild. An accepted
// application sets m_AreaWarApplied, and guild lists sent from then on contain the own guild.
void WorldScript::PlaceWarHerald() {
    // The herald takes the banker's offset from the centre, and its height comes from the ground
    // under that point.
    const float x = m_Centre[0] + kBankerOffset[0], z = m_Centre[2] + kBankerOffset[1];
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kWarHerald.typeWord,
                                                                       kWarHeraldId, x, Ground(x, z), z))});
}

void WorldScript::PlaceWarGatekeeper() {
    const float x = m_Centre[0] + kWarGatekeeperOffset[0], z = m_Centre[2] + kWarGatekeeperOffset[1];
    std::lock_guard lock(m_Lock);
    m_Queued.push_back(
        {0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kWarGatekeeper.typeWord,
                                                        kWarGatekeeperId, x, Ground(x, z), z))});
}

void WorldScript::GrantAreaWarEntry() {
    std::lock_guard lock(m_Lock);
    // The explicit length keeps the trailing zero byte; without it the string would end after the
    // first byte.
    m_Queued.push_back({0x2219, std::string("\x01\x00", 2)});
}

void WorldScript::GrantWarZoneTicket() {
    // Type and id must stay the ones AnswerAreaWar compares for 0x222D, or the ticket granted here
    // would get no answer when used.
    const std::string ticket = testsupport::GrItemBuilder(SampleItems::kWarTicket, SampleItems::kWarTicketId)
                                   .Inven(SampleItems::kBag)
                                   .Slot(SampleItems::kWarTicketBagSlot)
                                   .Stack(1)
                                   .Bytes();
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x222C, fixtures::AreaWarRewardBody(0, ticket)});
}

void WorldScript::FoundOwnGuild() {
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x2106, fixtures::GuildMemberJoinedBody(m_OwnId, m_OwnType, m_OwnName, kOwnGuildLevel,
                                                                m_OwnId, kOwnGuildName)});
}

void WorldScript::ConfirmOwnGuildFounding() {
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x2101, std::string(5, '\0')});
}

void WorldScript::SetAreaWarPhase(uint8_t phase, uint8_t side) {
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x2201, fixtures::AreaWarPhaseBody(phase, side)});
}

void WorldScript::PushAreaWarScore(int32_t ownPoints, int32_t rivalPoints) {
    std::lock_guard lock(m_Lock);
    // Guild ids travel signed here. AnswerAreaWar applies the same cast before comparing, so an id
    // above 0x7FFFFFFF still matches.
    const int32_t own = static_cast<int32_t>(m_OwnId);
    // Points pair with guilds by position: a call with (30, 20) gives the own guild 30 and the
    // rival 20.
    m_Queued.push_back({0x2220, fixtures::AreaWarStatusBody(2, kAreaWarSeconds, {own, kAreaWarRival},
                                                            {ownPoints, rivalPoints})});
    m_Queued.push_back({0x2221, std::string(1, '\0')});
    m_Queued.push_back({0x221F, std::string(1, '\0')});
}

std::vector<FakeMessage> WorldScript::AreaWarRequests() const {
    std::lock_guard lock(m_Lock);
    return m_AreaWarRequests;
}

std::vector<FakeMessage> WorldScript::AnswerAreaWar(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    // Recorded before any check, so requests that get no answer are kept too. Once kHeardKept are
    // stored, later ones are still answered but no longer recorded.
    if (m_AreaWarRequests.size() < kHeardKept) m_AreaWarRequests.push_back({id, request});
    if (id == 0x222D) {
        // 1, the zone, the ticket's type and id, its bag and slot.
        if (request.size() != 12u || request[0] != 1) return {};
        // The size test above covers these reads exactly: 1 + 1 + 4 + 4 + 1 + 1 = 12 bytes. Zone,
        // bag and slot are echoed in the reply, while type and id must match the scripted ticket.
        ByteReader r(request);
        r.Seek(1);
        const uint8_t zone = r.U8();
        const uint32_t type = r.U32(), ticketId = r.U32();
        const uint8_t inven = r.U8(), slot = r.U8();
        if (type != SampleItems::kWarTicket || ticketId != SampleItems::kWarTicketId) return {};
        return {
            {0x222D, fixtures::AreaWarZoneEntryBody(0, kWatcherFlags, zone, type, ticketId, inven, slot, 0)}};
    }
    if (id == 0x2209) {
        // One byte: the area entered.
        if (request.size() != 1u || request[0] < 1 || request[0] > 3) return {};
        const int32_t own = static_cast<int32_t>(m_OwnId);
        // Entering yields three messages in order: the reply itself, a status with only the own
        // guild, and the owners of the three areas.
        return {{0x2209, fixtures::AreaWarEnterReplyBody(0, kAreaWarCounter)},
                {0x2220, fixtures::AreaWarStatusBody(1, kAreaWarSeconds, {own}, {kAreaWarOwnPoints})},
                {0x2223, fixtures::AreaWarOwnersBody(3, {own, kAreaWarRival, own})}};
    }
    if (id == 0x212A) {
        // A guild's directory entry, for the two guilds of the war.
        if (request.size() != 4u) return {};
        // Little-endian id: bytes 34 12 00 00 (hex) give 0x1234. Going through uint8_t stops bytes
        // above 0x7F from sign-extending into the rest, and the top byte is widened to unsigned so
        // that its shift cannot reach the sign bit of an int.
        const int32_t guild =
            static_cast<int32_t>(static_cast<uint8_t>(request[0]) | static_cast<uint8_t>(request[1]) << 8 |
                                 static_cast<uint8_t>(request[2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(request[3])) << 24);
        if (guild == static_cast<int32_t>(m_OwnId))
            return {{0x212A, fixtures::GuildDirectoryEntryBody(guild, 1, kOwnGuildName, m_OwnName, 0)}};
        if (guild == kAreaWarRival)
            return {{0x212A, fixtures::GuildDirectoryEntryBody(guild, 12, kAreaWarRivalName, "Korr", 0)}};
        return {};
    }
    if (id == 0x2218)
        return {{0x2218, fixtures::AreaWarPointsBody(0, kAreaWarPoints[0], kAreaWarPoints[1],
                                                     kAreaWarPoints[2], m_OwnName)}};
    if (id == 0x2202) {
        // Two bytes: the mask of the areas applied for.
        if (request.size() != 2u || request[0] == 0) return {};
        // Must be set before the list is built below, so the reply to the application already
        // shows the own guild.
        m_AreaWarApplied = true;
    }
    // Ids not handled above arrive here as well and get the guild list, which is empty until an
    // application has been accepted.
    std::vector<fixtures::AreaWarGuildFields> guilds;
    if (m_AreaWarApplied) {
        fixtures::AreaWarGuildFields own;
        own.guildId = static_cast<int32_t>(m_OwnId);
        own.name = kOwnGuildName;
        own.second = m_OwnName;
        own.countA = 20;
        own.countB = 1;
        own.flags = 1;
        guilds.push_back(own);
    }
    const uint16_t count = static_cast<uint16_t>(guilds.size());
    std::vector<FakeMessage> out;
    // The acknowledgement goes out ahead of the list, and only for an application.
    if (id == 0x2202) out.push_back({0x2202, std::string(1, '\0')});
    out.push_back({0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, count, guilds)});
    return out;
}

}  // namespace testsupport
