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
std::string Text(int32_t id);
bool Feature(uint32_t feature);
// The local player's region id and area code; false without a local player.
bool PlayerZone(int32_t* regionId, int32_t* areaCode);
int32_t PlayerLevel();
std::string RegionName(int32_t regionId, bool* found);
std::string RoomName(int32_t roomId, bool* found);
void ChatLine(const std::string& text);
// printf into a string; the format is always the code's own.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace questworld
