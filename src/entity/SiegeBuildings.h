#pragma once
// Siege building keys (kind 50): the building type of a key's script and the castle and building
// indices packed into its id word (byte 1 castle, byte 0 building).
#include <cstdint>

#include "core/HalixID2.h"

enum SiegeBuildingType : int32_t {
    kSiegeNullBuilding = 0,
    kSiegeCastleBinder = 1,
    kSiegeAttackersCastleBinder = 2,
    kSiegeCastleCenter = 3,
    kSiegeFirstDoor = 4,
    kSiegeLastDoor = 13,
    kSiegeSubBuildingBinder = 14,
    kSiegeAddonBuilding = 15,
};

constexpr uint32_t kSiegeBuildingKind = 50;

class SiegeBuildingScript;
// The siege script of a kind-50 type word; null for another kind or without a script.
const SiegeBuildingScript* FindSiegeBuildingScript(uint32_t typeWord);
// The building type of a kind-50 type word's script; -1 without one.
int32_t GetSiegeBuildingType(uint32_t typeWord);

bool IsSiegeBuilding(const HalixID2& id);
bool IsCastleBinderBuilding(const HalixID2& id);
bool IsAttackersCastleBinder(const HalixID2& id);
bool IsCastleCenterBuilding(const HalixID2& id);
bool IsCastleDoorBuilding(const HalixID2& id);
bool IsSubBuildingBinder(const HalixID2& id);
bool IsAddonBuilding(const HalixID2& id);
bool IsCastleStructureBuilding(const HalixID2& id);
uint32_t GetCastleBinderIndex(const HalixID2& id);
uint32_t GetCastleCenterIndex(const HalixID2& id);
// The extractors leave their outputs as they were when the key is not of their type.
bool GetCastleDoorIndices(const HalixID2& id, uint32_t* castle, uint32_t* door);
bool GetAddonBuildingIndices(const HalixID2& id, uint32_t* castle, uint32_t* addon);
bool GetSubBuildingBinderIndices(const HalixID2& id, uint32_t* castle, uint32_t* binder);

// The id word of a building the client creates: serial with bits 14 and 15 in the high half,
// castle and building index in the low half.
inline uint32_t MakeSiegeBuildingIdWord(uint32_t typeWord, uint32_t castle, uint32_t index) {
    return (((typeWord & 0xFFFFu) | 0xC000u) << 16) + (((castle << 8) | index) & 0xFFFFu);
}
