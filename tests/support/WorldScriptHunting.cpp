// The map server's answers to the skill and automation items and to the loot of automatic hunting.
#include "core/ByteReader.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "fixtures/GrItemBuilder.h"
#include "support/SampleModels.h"
#include "support/SampleWorld.h"
#include "support/WorldScript.h"

namespace testsupport {

// Arms a single drop: the next LootLocked call uses it up, so each further drop needs another
// call.
void WorldScript::DropLootOnKill() {
    std::lock_guard lock(m_Lock);
    m_LootArmed = true;
}

// Wants exactly 12 bytes but reads just the first two words, the type and id, which are echoed in
// the answer.
std::vector<FakeMessage> WorldScript::AnswerSkillReinforce(const std::string& request) {
    if (request.size() != 12u) return {};
    ByteReader r(request);
    const uint32_t type = r.U32(), id = r.U32();
    // Granted and succeeded; the single item is used up (stack 0).
    ByteWriter w;
    w.I32(0).U8(1).U32(type).U32(id).U8(0);
    return {{0x1606, w.Str()}};
}

// Serves three ids with two layouts. The answer opens with 11 bytes: the result, the echoed type
// and item id, then bag and slot. Id 0x1418 is asked with one byte more than the others, which is
// not read.
std::vector<FakeMessage> WorldScript::AnswerPointReset(uint16_t id, const std::string& request) {
    if (request.size() != (id == 0x1418 ? 11u : 10u)) return {};
    ByteReader r(request);
    const uint32_t type = r.U32(), itemId = r.U32();
    const uint8_t inven = r.U8(), slot = r.U8();
    ByteWriter w;
    w.U8(0).U32(type).U32(itemId).U8(inven).U8(slot);
    const std::string stats = SampleStatBlock();
    if (id == 0x1433) {
        // The stat block at 11, the points at 61, done at 65, the six stats from 66.
        w.Bytes(stats.data(), stats.size()).I32(kResetStatPoints).U8(1);
        // Six two-byte stats follow the done byte, so this body ends at 66 + 12 = 78 bytes.
        for (int i = 0; i < 6; ++i) w.U16(5);
    } else {
        // The stack left at 11 (none), the stat block at 12, the points at 62, done at 66.
        w.U8(0).Bytes(stats.data(), stats.size()).I32(kResetStatPoints).U8(1);
        // The stack byte moves everything after it up by one: 0x1417 has its six stats from 67 and
        // ends at 79 bytes, while 0x1418 has one zero byte there and ends at 68.
        if (id == 0x1417)
            for (int i = 0; i < 6; ++i) w.U16(5);
        else
            w.U8(0);
    }
    return {{id, w.Str()}};
}

// Gives the loot out once. A wrong type or id, or a second request after the first success, gets
// no answer.
std::vector<FakeMessage> WorldScript::AnswerPickUp(const std::string& request) {
    if (request.size() != 8u) return {};
    ByteReader r(request);
    const uint32_t type = r.U32(), id = r.U32();
    uint32_t picker = 0;
    {
        // Held just for the ground flag and the picker's id. Testing and clearing the flag under
        // one lock keeps two requests from both getting the item.
        std::lock_guard lock(m_Lock);
        if (!m_LootOnGround || type != kLootGroundType || id != kLootGroundId) return {};
        m_LootOnGround = false;
        picker = m_OwnId;
    }
    const std::string record = GrItemBuilder(SampleItems::kPotion, SampleItems::kLootId)
                                   .Inven(SampleItems::kBag)
                                   .Slot(SampleItems::kLootBagSlot)
                                   .Stack(1)
                                   .Bytes();
    ByteWriter w;
    w.U8(0).U32(picker).Bytes(record.data(), record.size());
    std::string body = w.Str();
    // Zeros fill the answer up to its fixed 61 bytes, after the result, the picker and the item
    // record.
    body.resize(61, '\0');
    return {{0x1504, body}, {0x1204, fixtures::KeyBody(kLootGroundType, kLootGroundId)}};
}

// Reads and changes the loot flags without locking, so the caller must already hold m_Lock.
// Disarming here and setting m_LootOnGround is what lets AnswerPickUp succeed afterwards.
std::vector<FakeMessage> WorldScript::LootLocked(float x, float z) {
    if (!m_LootArmed) return {};
    m_LootArmed = false;
    m_LootOnGround = true;
    fixtures::GroundItemFields item;
    item.type = kLootGroundType;
    item.id = kLootGroundId;
    item.pos[0] = x;
    item.pos[1] = Ground(x, z);
    item.pos[2] = z;
    item.itemType = SampleItems::kPotion;
    return {{0x1201, fixtures::GroundItemBody(item)}};
}

}  // namespace testsupport
