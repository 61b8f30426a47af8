// The map server's guild warehouse: its steward, the master's pages and the answers to a page asked for, an
// item stored and an item taken out again.
#include "core/ByteReader.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/GuildMessageBuilders.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"
#include "support/WorldScriptNpc.h"

namespace testsupport {

void WorldScript::PlaceGuildSteward() {
    const float x = m_Centre[0] + kBankerOffset[0], z = m_Centre[2] + kBankerOffset[1];
    std::lock_guard lock(m_Lock);
    fixtures::GuildMemberEntry own;
    own.type = m_OwnType;
    own.id = m_OwnId;
    own.name = m_OwnName;
    own.level = kOwnGuildLevel;
    own.grade = 5;
    own.authority = 0xFF;
    m_Queued.push_back({0x2104, fixtures::GuildMemberListBody(1, 1, {own})});
    m_Queued.push_back({0x2126, std::string(1, static_cast<char>(kGuildWareHousePages))});
    m_Queued.push_back(
        {0x1202, fixtures::NpcBody(WorldScriptNpcHeader(SampleCreatures::kGuildSteward.typeWord,
                                                        kGuildStewardId, x, Ground(x, z), z))});
}

std::vector<FakeMessage> WorldScript::AnswerGuildWareHouse(uint16_t id, const std::string& request) {
    ByteReader r(request);
    if (r.U32() != kGuildStewardId) return {};
    ByteWriter w;
    if (id == 0x1D20) {
        // 0 result, 1 money (low, high), 9 page code, 10 record count, thirty 55-byte item records.
        if (request.size() != 5) return {};
        const auto money = static_cast<uint64_t>(kGuildWareHouseMoney);
        w.U8(0).U32(static_cast<uint32_t>(money)).U32(static_cast<uint32_t>(money >> 32));
        w.U8(static_cast<uint8_t>(request[4])).U8(0);
        std::string body = w.Str();
        body.resize(1661, '\0');
        return {{0x1D20, body}};
    }
    if (id == 0x1D21) {
        // 0 steward, 4 item id, 8 bag, 9 bag slot, 10 page code, 11 warehouse slot; the answer 0 result,
        // 1 item id, 5 page code, 6 slot.
        if (request.size() != 12) return {};
        const uint32_t itemId = r.U32();
        const uint8_t bag = r.U8(), bagSlot = r.U8(), page = r.U8(), slot = r.U8();
        {
            std::lock_guard lock(m_Lock);
            m_GuildStored.push_back({itemId, bag, bagSlot});
        }
        w.U8(0).U32(itemId).U8(page).U8(slot);
        return {{0x1D21, w.Str()}};
    }
    // 0x1D22: 0 steward, 4 item id, 8 page code, 9 warehouse slot, 10 bag, 11 bag slot (255: any); the
    // answer 0 result, 1 item id, 5 bag, 6 bag slot. Any place goes back to where the item came from.
    if (request.size() != 12) return {};
    const uint32_t itemId = r.U32();
    r.Skip(2);
    const uint8_t bag = r.U8(), bagSlot = r.U8();
    std::lock_guard lock(m_Lock);
    for (auto it = m_GuildStored.begin(); it != m_GuildStored.end(); ++it) {
        if (it->id != itemId) continue;
        const bool named = bag != 0xFF && bagSlot != 0xFF;
        w.U8(0).U32(itemId).U8(named ? bag : it->bag).U8(named ? bagSlot : it->slot);
        m_GuildStored.erase(it);
        return {{0x1D22, w.Str()}};
    }
    w.U8(1).U32(itemId).U8(0xFF).U8(0xFF);
    return {{0x1D22, w.Str()}};
}

}  // namespace testsupport
