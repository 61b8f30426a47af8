#pragma once
// What the quest code asks of its neighbours: the local player's items and position, the item and NPC
// scripts, the game texts and the feature switches. Each answer is the neutral one when the neighbour
// is missing (no items held, no name, feature off).
#include <cstdint>
#include <string>

namespace questworld {

int32_t CountItems(int32_t itemType);
bool HoldsItem(int32_t itemType);
std::string ItemName(int32_t itemType, bool* found = nullptr);
std::string NpcName(int32_t npcType, bool* found = nullptr);
// The category text of an NPC's script record; empty without one.
std::string NpcCategory(int32_t npcType);
std::string Text(int32_t id);
bool Feature(uint32_t feature);
// The local player's region id and area code; false without a local player.
bool PlayerZone(int32_t* regionId, int32_t* areaCode);
int32_t PlayerLevel();
// The guild value that guild-value sub-quests compare (the guild data's point counter).
int32_t GuildValue();
// The local player as the quest rules see it; a neutral player (level 1, no class bits, no guild,
// no standings) without one.
struct PlayerFacts {
    bool exists = false;
    int32_t level = 1;
    int32_t effectiveLevel = 1;
    uint32_t typeWord = 0;
    uint32_t serial = 0;
    uint32_t guildId = 0;
    bool baseClass = true;
};
PlayerFacts Player();
// The local player belongs to a guild: it has a guild id and the guild data holds the guild's name.
bool PlayerInGuild();
// The player's first (kind 15) or second (kind 16) standing; false while the player has none.
bool PlayerStanding(int32_t kind, uint8_t* standingId, uint32_t* value);
std::string RegionName(int32_t regionId, bool* found);
std::string RoomName(int32_t roomId, bool* found);
void ChatLine(const std::string& text);
// printf into a string; the format is always the code's own.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace questworld
