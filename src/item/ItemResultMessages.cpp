/*
 * Decodes replies about item uses, skill items, equipment changes and point resets, and passes
 * them on. A handler reads a body of fixed size, picks fields at fixed offsets, and gives them to
 * the local slot manager, the player, or an optional callback in the shared ItemResultHooks. The
 * hooks link to code such as the status and skill pages, and an unset hook is skipped. Where stats
 * come along, the 50-byte stat block goes to the player as raw bytes. The order inside a handler
 * matters, because some values are read from the stat record before that block replaces them.
 */
#include "item/ItemResultMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/GR_Item.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CItemScript.h"
#include "world/CCircumstancesHandler.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr size_t kResultStatBlockSize = 50;
constexpr uint32_t kResultFireCrackerFeature = 57;
constexpr uint32_t kResultCronWindowFeature = 103;
// The upper 16 bits of an id's type give the entity kind: 0x00030007 >> 16 is 3, a player.
constexpr uint32_t kResultPlayerKind = 3;
constexpr int32_t kResultFireCrackerAttr = 59;
// Both ends of this skill id range are accepted by Unflat_1438.
constexpr uint16_t kResultFirstBuffSkill = 0xA001;
constexpr uint16_t kResultLastBuffSkill = 0xA053;
constexpr int32_t kResultCreateFailError = 42;

// The caller must leave 50 bytes from the offset on: offset 12 in a 70-byte body covers bytes 12
// to 61.
void ResultApplyStats(CPlayer* player, const std::vector<uint8_t>& body, size_t at) {
    if (player) player->ApplyStatBlock(body.data() + at, kResultStatBlockSize);
}

void ResultPlayEtc(CPlayer* player, int32_t id, int32_t subtype) {
    if (player) Services().Skills().PlayEtcEffect(player, id, subtype);
}

EntityStatRecord* ResultStats(CPlayer* player) {
    return player ? player->GetStats() : nullptr;
}

void ResultRemovePending(int id) {
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(id);
}

// The six base stats of a reply (s1..s6 in a row) in the status page's order: s1, s2, s4, s5, s3, s6.
void ResultBaseStats(ByteReader& r, size_t at, uint16_t* out) {
    r.Seek(at);
    uint16_t s[6];
    for (uint16_t& v : s) v = r.U16();
    // Each entry names the source of one output place: 10, 20, 30, 40, 50, 60 in the reply come
    // out as 10, 20, 40, 50, 30, 60.
    const int order[6] = {0, 1, 3, 4, 2, 5};
    for (int i = 0; i < 6; ++i) out[i] = s[order[i]];
}

// Place 0 holds the free points, places 2 to 7 the six base stats in status page order, and place
// 8 the level. The array reference makes the compiler reject any length but 9.
void ResultSetCharacterStats(const uint16_t (&values)[9]) {
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.setCharacterStats)
        hooks.setCharacterStats(values);
}

// Gives null when there is no scene, the entity is not in it, or it is no CPlayer, so callers must
// test the result.
CPlayer* ResultFindPlayer(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<CPlayer*>(graph->FindEntity(key)) : nullptr;
}

// A change for a player who is not in the scene is dropped without a message.
void ResultEquipChange(const HalixID2& player, const EquipChange& change) {
    if (CPlayer* entity = ResultFindPlayer(player)) entity->QueueOrApplyEquipChange(change);
}

}  // namespace

// Returns the one shared instance by reference, so that other code can fill in its callbacks. They
// start out as ItemResultHooks sets them by default, and callers here test a hook before using it.
ItemResultHooks& GetItemResultHooks() {
    static ItemResultHooks hooks;
    return hooks;
}

// ---- item uses ----

int Unflat_141C(CPacketReader* reader) {
    // Layout: result at 0, item id at 1 to 8, a byte for the slot manager at 11, stat block at 12
    // to 61, class number at 62, type word at 66.
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 70, "class change item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const HalixID2 key = ReadItemKeyAt(r, 1);
    // The slot manager hears of refusals too; the class change itself needs result 0.
    slots->UseTransJobItemResult(result, key.m_Type, key.m_ID, body[11]);
    if (result != 0) return 0;
    r.Seek(62);
    const int16_t classNumber = r.I16();
    r.Seek(66);
    const uint32_t typeWord = r.U32();
    // The skill slots are reset and the type is changed before the new stats go in.
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.resetSkillSlots) hooks.resetSkillSlots();
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (player) player->ChangeType(typeWord);
    ResultApplyStats(player, body, 12);
    // Written after the stat block, so the class number from bytes 62 and 63 is the one that stays
    // in the record.
    if (EntityStatRecord* stats = ResultStats(player)) stats->m_ClassNumber = classNumber;
    return 0;
}

int Unflat_1421(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "firecracker");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || !CFeatureSwitch::Instance().IsEnabled(kResultFireCrackerFeature)) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const HalixID2 key = ReadItemKeyAt(r, 1);
    // A refusal is settled here by ending the request and showing the code;
    // UseFireCrackerItemResult sees successes alone.
    if (result != 0) {
        slots->FinishRequest();
        HalixItemManager::ShowItemErrorCode(result);
        return 0;
    }
    slots->UseFireCrackerItemResult(key.m_Type, key.m_ID, body[9], body[10], body[11]);
    return 0;
}

// Shows a firecracker set off by the player named in the first id. The second id gives the item,
// whose type leads to the script holding the effect number.
int Unflat_1422(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 16, "firecracker effect");
    if (!CFeatureSwitch::Instance().IsEnabled(kResultFireCrackerFeature)) return 0;
    ByteReader r(body.data(), body.size());
    const HalixID2 target = ReadItemKeyAt(r, 0);
    const HalixID2 item = ReadItemKeyAt(r, 8);
    if ((target.m_Type >> 16) != kResultPlayerKind) return 0;
    CPlayer* player = ResultFindPlayer(target);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = catalogue ? catalogue->FindScript(item.m_Type) : nullptr;
    if (!player || !script) return 0;
    const int32_t value = script->GetAttribute(kResultFireCrackerAttr);
    // Attribute 59 picks the effect: 1 plays 84, 2 plays 85 and 3 plays 86. Other values play
    // nothing.
    if (value >= 1 && value <= 3) ResultPlayEtc(player, 10, 83 + value);
    return 0;
}

int Unflat_142C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 8, "entity effect");
    const CPlayer* local = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The effect needs a local player with an actor, although it is started on the entity named in
    // the reply.
    if (!local || !local->GetActor() || !graph) return 0;
    ByteReader r(body.data(), body.size());
    if (SceneGraphEntity* entity = graph->FindEntity(ReadItemKeyAt(r, 0)))
        Services().Skills().StartEntityEffect(entity, 0, 133);
    return 0;
}

// Layout: result at 0, item id at 1 to 8, two slot manager bytes at 9 and 10, stat block at 11 to
// 60, points at 61, done flag at 65, six stats from 66. Unflat_1417 has one more byte before the
// stat block, so its later offsets are higher by one.
int Unflat_1433(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 78, "stat reset item");
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!player) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const HalixID2 key = ReadItemKeyAt(r, 1);
    r.Seek(61);
    const int32_t points = r.I32();
    const bool resetDone = body[65] != 0;
    // The hook and the slot manager get the result whatever it is; the new stats need both result
    // 0 and the done flag.
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.pointResetResult)
        hooks.pointResetResult(result, resetDone);
    if (slots) slots->UseStatPointResetItemResult(result, key.m_Type, key.m_ID, body[9], body[10], 0, points);
    if (result != 0 || !resetDone) return 0;
    const EntityStatRecord* stats = ResultStats(player);
    uint16_t values[9] = {};
    values[0] = static_cast<uint16_t>(points);
    values[1] = stats ? static_cast<uint16_t>(stats->m_ClassNumber) : 0;
    // This form keeps the six stats as 66, 68, 72, 74, 70, 76.
    const size_t offsets[6] = {66, 68, 72, 74, 70, 76};
    // This is the order ResultBaseStats would produce from offset 66: its third output is source
    // 3, and 66 + 2 * 3 = 72.
    for (int i = 0; i < 6; ++i) {
        r.Seek(offsets[i]);
        values[2 + i] = r.U16();
    }
    values[8] = stats ? stats->m_Level : 0;
    ResultSetCharacterStats(values);
    // Comes after the values are sent to the hook, so the level in place 8 is the one from before
    // this block.
    ResultApplyStats(player, body, 11);
    ResultPlayEtc(player, 7, 74);
    return 0;
}

int Unflat_1435(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "teleport scroll");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const HalixID2 key = ReadItemKeyAt(r, 1);
    // The code is shown and the request finished on a refusal; the scroll result is handed over on
    // success.
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
        if (slots) slots->FinishRequest();
    } else if (slots) {
        slots->PartyTeleportScrollResult(key.m_Type, key.m_ID, body[9], body[10], true, body[11]);
    }
    // Runs for success and refusal alike; otherwise a refused scroll would leave the teleport
    // marked as pending.
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
        circumstances->SetTeleportPending(false);
    if (slots) slots->ReleaseRequest();
    return 0;
}

// Layout: code at 0 to 3, item id at 8 to 11, skill id at 14 and 15; the bytes between are
// skipped.
int Unflat_1438(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 16, "buff skill item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || !CPlayer::GetLocalPlayer()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t code = r.I32();
    r.Seek(8);
    const uint32_t id = r.U32();
    r.Seek(14);
    const uint16_t skillId = r.U16();
    if (skillId < kResultFirstBuffSkill || skillId > kResultLastBuffSkill) return 0;
    if (HalixItem* item = slots->FindItemByID(id)) {
        if (code == 0) {
            slots->UseBuffSkillItemResult(item);
        } else {
            // On success UseBuffSkillItemResult takes over the item; on a refusal the in-use mark
            // is lifted here and the code goes to the skill error hook.
            item->SetInUse(false);
            if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.reportSkillError)
                hooks.reportSkillError(code);
        }
    }
    // The answer came: the request is over even when the item has gone meanwhile.
    slots->ReleaseRequest();
    return 0;
}

// Layout: result at 0 to 3, three single bytes at 4 to 6, then two 32-bit numbers at 7 and 11,
// passed on separately as low and high.
int Unflat_1439(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 15, "luck bag sale");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = r.I32();
    r.Seek(7);
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    // Both outcomes reach the slot manager, with the first argument telling them apart; a refusal
    // shows its code first.
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
        slots->SellLuckBagItemResult(false, 0, body[4], body[5], body[6], low, high);
    } else {
        slots->SellLuckBagItemResult(true, 0, body[4], body[5], body[6], low, high);
    }
    // A refused exchange leaves the item placed in the window, for another try.
    if (result == 0 && CFeatureSwitch::Instance().IsEnabled(kResultCronWindowFeature))
        if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.cronChangeReady)
            hooks.cronChangeReady();
    return 0;
}

int Unflat_1452(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 60, "recipe item", {5});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    r.Seek(1);
    const int32_t stack = r.I32();
    // No item is read on a refusal: the code is shown, the selection cleared and the request
    // finished.
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
        slots->ClearSelectFlag();
        slots->FinishRequest();
        return 0;
    }
    slots->UseRecipeItemResult(stack);
    GR_Item record = GR_Item::Empty();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The record starts at byte 5, where the reader stands after the stack number. Another read or
    // seek in between would shift every field of the record.
    if (ReadGRItem(r, record) && catalogue)
        if (HalixItem* item = catalogue->CreateItemFromGR(record))
            slots->PlaceNewItem(item, record.inven, record.slot, "Get Break Sealed CharmItem");
    slots->UpdateWeight();
    return 0;
}

// ---- skill items ----

int Unflat_1613(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 18, "skill reinforce item");
    // Done before anything else, so the pending entry goes away on a refusal or without a slot
    // manager too.
    ResultRemovePending(0x1613);
    ByteReader r(body.data(), body.size());
    const int32_t result = r.I32();
    const HalixID2 key = ReadItemKeyAt(r, 5);
    r.Seek(14);
    // Bytes 14 to 17 exist in this form alone; Unflat_1606 has the same first 14 bytes and ends
    // there.
    const int32_t progress = r.I32();
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->SkillReinforceItemResult(result, key.m_Type, key.m_ID, body[13]);
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.skillReinforceResult)
        hooks.skillReinforceResult(result, body[4], progress);
    return 0;
}

int Unflat_1606(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 14, "skill reinforce item");
    ResultRemovePending(0x1606);
    ByteReader r(body.data(), body.size());
    const int32_t result = r.I32();
    const HalixID2 key = ReadItemKeyAt(r, 5);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->SkillReinforceItemResult(result, key.m_Type, key.m_ID, body[13]);
    // This reply has no progress number. The empty optional lets the hook tell that apart from a
    // progress of 0.
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.skillReinforceResult)
        hooks.skillReinforceResult(result, body[4], std::nullopt);
    return 0;
}

// Layout: result at 0, a byte for the hook at 1, item type at 2 to 5 and id at 6 to 9. The slot
// manager gets the result and the id, the hook gets the first two bytes.
int Unflat_1616(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 11, "skill return item");
    ResultRemovePending(0x1616);
    ByteReader r(body.data(), body.size());
    HalixItemSlotManager::SkillReturnItemRecord record;
    record.m_Result = body[0];
    r.Seek(2);
    record.m_Type = r.U32();
    record.m_ID = r.U32();
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SkillReturnItemResult(record);
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.skillReturnResult)
        hooks.skillReturnResult(body[0], body[1]);
    return 0;
}

int Unflat_1617(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 59, "skill item", {0});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || !CPlayer::GetLocalPlayer()) return 0;
    ByteReader r(body.data(), body.size());
    GR_Item record = GR_Item::Empty();
    if (!ReadGRItem(r, record) || record.type == 0) return 0;  // an empty record: nothing handed out
    // An item already held takes the record's stack as its new total, not as an addition: 3 held
    // and 5 in the record give 5.
    if (HalixItem* held = slots->FindItemByID(record.id)) {
        held->SetAttribute(kItemAttrStack, record.stack);
    } else {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        // An item not held yet is built from the record and placed where the record says. If it
        // can't be built, error 42 is shown and the weight is still updated.
        HalixItem* item = catalogue ? catalogue->CreateItemFromGR(record) : nullptr;
        if (item)
            slots->PlaceNewItem(item, record.inven, record.slot, "GetItem by SKill");
        else
            HalixItemManager::ShowItemErrorCode(kResultCreateFailError);
    }
    slots->UpdateWeight();
    return 0;
}

// ---- other players' equipment ----

int Unflat_150C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 17, "equip change");
    ByteReader r(body.data(), body.size());
    const HalixID2 player = ReadItemKeyAt(r, 0);
    if ((player.m_Type >> 16) != kResultPlayerKind) return 0;
    ResultEquipChange(player, EquipChange{ReadItemKeyAt(r, 9), 0, -1});
    return 0;
}

// Kind 1 change: the item id stays at its default and the slot comes from the 32-bit number at
// byte 8.
int Unflat_150E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "equip removal");
    ByteReader r(body.data(), body.size());
    const HalixID2 player = ReadItemKeyAt(r, 0);
    r.Seek(8);
    const int32_t slot = static_cast<int32_t>(r.U32());
    ResultEquipChange(player, EquipChange{HalixID2(), 1, slot});
    return 0;
}

// Kind 2 change: carries both the new item's id from byte 9 and the slot from byte 8.
int Unflat_1510(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 17, "equip replace");
    ByteReader r(body.data(), body.size());
    const HalixID2 player = ReadItemKeyAt(r, 0);
    ResultEquipChange(player, EquipChange{ReadItemKeyAt(r, 9), 2, body[8]});
    return 0;
}

// ---- deed and point-reset items ----

int Unflat_1415(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "deed item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || !CPlayer::GetLocalPlayer()) return 0;
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadItemKeyAt(r, 1);
    // The result is passed on untested, so showing a refusal and ending the request are left to
    // UseDeedItemResult.
    slots->UseDeedItemResult(body[0], key.m_Type, key.m_ID, body[9], body[10], body[11]);
    return 0;
}

// Layout: result at 0, item id at 1 to 8, three slot manager bytes at 9 to 11, stat block at 12 to
// 61, points at 62, done flag at 66, six stats at 67 to 78.
int Unflat_1417(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 79, "stat reset item");
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const HalixID2 key = ReadItemKeyAt(r, 1);
    r.Seek(62);
    const int32_t points = r.I32();
    const bool resetDone = body[66] != 0;
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.pointResetResult)
        hooks.pointResetResult(result, resetDone);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->UseStatPointResetItemResult(result, key.m_Type, key.m_ID, body[9], body[10], body[11], points);
    // Result 0 alone is not enough: without the done flag the reply carries no stats to apply.
    if (result != 0 || !resetDone) return 0;
    const EntityStatRecord* stats = ResultStats(player);
    uint16_t values[9] = {};
    // The status page takes 16-bit values, so the 32-bit points are cut to their low half.
    values[0] = static_cast<uint16_t>(points);
    values[1] = stats ? stats->m_SkillPoints : 0;
    ResultBaseStats(r, 67, values + 2);
    // Read before the stat block goes in below, so this is the level the record held until now.
    values[8] = stats ? stats->m_Level : 0;
    ResultSetCharacterStats(values);
    ResultApplyStats(player, body, 12);
    ResultPlayEtc(player, 7, 74);
    return 0;
}

// Has the layout of Unflat_1417 up to the done flag at 66, but then a single byte at 67 in place
// of the six stats.
int Unflat_1418(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 68, "skill reset item");
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const HalixID2 key = ReadItemKeyAt(r, 1);
    r.Seek(62);
    const uint32_t points = r.U32();
    const bool resetDone = body[66] != 0;
    const ItemResultHooks& hooks = GetItemResultHooks();
    if (hooks.pointResetResult) hooks.pointResetResult(result, resetDone);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->UseSkillPointResetItemResult(result, key.m_Type, key.m_ID, body[9], body[10], 0,
                                            static_cast<int32_t>(points));
    if (result != 0 || !resetDone) return 0;
    // The hook gets true for a byte of exactly 1 and false for any other value. The skills are
    // cleared before the new stat block is applied.
    if (hooks.clearAllSkills) hooks.clearAllSkills(body[67] == 1);
    ResultApplyStats(player, body, 12);
    ResultPlayEtc(player, 6, 73);
    return 0;
}

// No item is involved, so there is no id and no slot manager call: result at 0, stat block at 1 to
// 50, points at 51, six stats at 55 to 66.
int Unflat_1A0B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 67, "npc stat reset");
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    r.Seek(51);
    const uint32_t points = r.U32();
    EntityStatRecord* stats = ResultStats(player);
    // The points go into the record as well as to the status page, both cut to 16 bits.
    if (stats) stats->m_StatPoints = static_cast<uint16_t>(points);
    uint16_t values[9] = {};
    values[0] = static_cast<uint16_t>(points);
    values[1] = stats ? stats->m_SkillPoints : 0;
    ResultBaseStats(r, 55, values + 2);
    values[8] = stats ? stats->m_Level : 0;
    ResultSetCharacterStats(values);
    ResultApplyStats(player, body, 1);
    ResultPlayEtc(player, 7, 74);
    return 0;
}

// ---- resets at an NPC ----

int Unflat_1817(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 57, "npc skill reset");
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.npcResetResult)
        hooks.npcResetResult(0x1817, body.data(), body.size());
    return 0;
}

// Same path as Unflat_1817, with a 72-byte body under its own id.
int Unflat_181B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 72, "npc stat reset");
    if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.npcResetResult)
        hooks.npcResetResult(0x181B, body.data(), body.size());
    return 0;
}

// Ties each message id to its handler. A handler added above needs a row here too, or this
// function won't register it.
int RegisterItemResultMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x141C, nullptr, nullptr, "Unflat_141C", Unflat_141C},
        {0x1421, nullptr, nullptr, "Unflat_1421", Unflat_1421},
        {0x1422, nullptr, nullptr, "Unflat_1422", Unflat_1422},
        {0x142C, nullptr, nullptr, "Unflat_142C", Unflat_142C},
        {0x1433, nullptr, nullptr, "Unflat_1433", Unflat_1433},
        {0x1435, nullptr, nullptr, "Unflat_1435", Unflat_1435},
        {0x1438, nullptr, nullptr, "Unflat_1438", Unflat_1438},
        {0x1439, nullptr, nullptr, "Unflat_1439", Unflat_1439},
        {0x1452, nullptr, nullptr, "Unflat_1452", Unflat_1452},
        {0x1613, nullptr, nullptr, "Unflat_1613", Unflat_1613},
        {0x1616, nullptr, nullptr, "Unflat_1616", Unflat_1616},
        {0x1617, nullptr, nullptr, "Unflat_1617", Unflat_1617},
        {0x150C, nullptr, nullptr, "Unflat_150C", Unflat_150C},
        {0x150E, nullptr, nullptr, "Unflat_150E", Unflat_150E},
        {0x1510, nullptr, nullptr, "Unflat_1510", Unflat_1510},
        {0x1415, nullptr, nullptr, "Unflat_1415", Unflat_1415},
        {0x1417, nullptr, nullptr, "Unflat_1417", Unflat_1417},
        {0x1418, nullptr, nullptr, "Unflat_1418", Unflat_1418},
        {0x1606, nullptr, nullptr, "Unflat_1606", Unflat_1606},
        {0x1817, nullptr, nullptr, "Unflat_1817", Unflat_1817},
        {0x181B, nullptr, nullptr, "Unflat_181B", Unflat_181B},
        {0x1A0B, nullptr, nullptr, "Unflat_1A0B", Unflat_1A0B},
    };
    return RegisterMessageFunctions(kFunctions);
}
