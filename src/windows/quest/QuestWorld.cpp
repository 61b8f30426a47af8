/*
 * Answers quest questions from the live game singletons and tables, looking them up anew on each
 * call and caching nothing. Pointers to neighbours are tested before use and texts are returned as
 * std::string copies, so callers hold no table pointers. A lookup by id reports through its found
 * flag whether a record existed, which separates a missing record from one whose name is empty.
 * Player gathers several of these answers into one snapshot, which does not follow later changes.
 */
#include "windows/quest/QuestWorld.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/AttackRules.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "windows/guild/GuildDataManager.h"
#include "world/CRegionAttrMap.h"

namespace questworld {

int32_t CountItems(int32_t itemType) {
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->CountItemsOfType(static_cast<uint32_t>(itemType)) : 0;
}

// Guild-value steps count the members placed in the guild's rank formation, not the guild points.
int32_t GuildValue() {
    // A negative count is raised to 0, so -1 from the guild data compares as no members at all.
    return std::max(GuildDataManager::Instance().GetRankedMemberCount(), 0);
}

bool HoldsItem(int32_t itemType) {
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items && items->FindItemByType(static_cast<uint32_t>(itemType)) != nullptr;
}

std::string ItemName(int32_t itemType, bool* found) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = catalogue ? catalogue->FindScript(static_cast<uint32_t>(itemType)) : nullptr;
    // The flag is optional here and in NpcName; RegionName and RoomName write through theirs
    // without a test and need a valid pointer.
    if (found) *found = script != nullptr;
    return script ? script->m_Name : std::string();
}

std::string NpcName(int32_t npcType, bool* found) {
    const EntityScript* script = EntityTemplateDb::FindScript(static_cast<uint32_t>(npcType));
    if (found) *found = script != nullptr;
    return script ? script->m_Text2 : std::string();
}

std::string NpcCategory(int32_t npcType) {
    // The cast gives null for a missing script and also for a script that is no NpcScript, so both
    // end in the empty string.
    const auto* npc =
        dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(static_cast<uint32_t>(npcType)));
    return npc ? npc->m_Text180 : std::string();
}

std::string Text(int32_t id) {
    const char* text = GameText(id);
    // Building a std::string from a null pointer is undefined, so a missing text has to become ""
    // first.
    return text ? text : "";
}

bool Feature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

bool PlayerZone(int32_t* regionId, int32_t* areaCode) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    CRegionAttrMap* map = GetRegionAttrMap();
    // Only x and z enter the lookup; height plays no part. Without a region map both outputs are 0
    // and the result is still true, because false is kept for a missing player.
    const D3DXVECTOR3& p = player->GetScenePosition();
    *regionId = map ? map->GetRegionIdAt(p.x, p.z) : 0;
    *areaCode = map ? map->GetAreaCodeAt(p.x, p.z) : 0;
    return true;
}

int32_t PlayerLevel() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    return stats ? stats->m_Level : 1;
}

PlayerFacts Player() {
    PlayerFacts facts;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return facts;
    facts.exists = true;
    facts.level = PlayerLevel();
    // The effective level is asked for only when a stat record exists; otherwise it equals the
    // plain level, which PlayerLevel has then set to 1.
    facts.effectiveLevel = player->GetStats() ? player->GetEffectiveLevel() : facts.level;
    facts.typeWord = player->GetID().m_Type;
    facts.serial = player->GetID().m_ID;
    facts.guildId = static_cast<uint32_t>(player->GetGuildId());
    facts.baseClass = IsClassChangeType(facts.typeWord);
    return facts;
}

bool PlayerInGuild() {
    return GuildDataManager::Instance().HasGuild();
}

bool PlayerStanding(int32_t, uint8_t*, uint32_t*) {
    // No message gives the client the player's two standings, so no standing condition matches.
    return false;
}

std::string RegionName(int32_t regionId, bool* found) {
    const CRegionTable* table = GetRegionTable();
    const RegionEntry* region = table ? table->GetRegion(static_cast<uint32_t>(regionId)) : nullptr;
    *found = region != nullptr;
    return region ? region->displayName : std::string();
}

std::string RoomName(int32_t roomId, bool* found) {
    const CRegionTable* table = GetRegionTable();
    const RoomEntry* room = table ? table->GetRoom(static_cast<uint32_t>(roomId)) : nullptr;
    *found = room != nullptr;
    return room ? room->displayName : std::string();
}

void ChatLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), 12);
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up the list it is given, so it works on a copy and leaves args
    // unread for the writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // A result of 0 means empty output and a negative one a formatting error; both return an empty
    // string.
    if (n > 0) {
        // One extra char holds the terminator: "%d" with 42 gives n = 2, a buffer of 3 and a
        // string of 2.
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

}  // namespace questworld
