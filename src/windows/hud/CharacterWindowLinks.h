#pragma once
// What the character window reads of the subsystems above it (guild names, crafting,
// collecting, the costume display, the player's load, use-item, socket, skill-level and pet speeds).
// Each empty hook is logged once by name and the window shows the neutral value instead.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Hook.h"

class HalixItem;

struct CharacterCraftState {
    int32_t type = 0;
    int32_t level = 0;
    int32_t experience = 0;
};

struct CharacterCollectState {
    int32_t type = 0;
    int32_t points = 0;
};

struct CharacterWindowLinks {
    // Guild names of the player's rank and of its guild's grade.
    Hook<std::function<std::string(int32_t rank)>> guildRankName{"CharacterWindowLinks.guildRankName"};
    Hook<std::function<std::string()>> guildGradeName{"CharacterWindowLinks.guildGradeName"};
    // The local player's craft and collecting values; the collecting grade the page works out.
    Hook<std::function<CharacterCraftState()>> craftState{"CharacterWindowLinks.craftState"};
    Hook<std::function<CharacterCollectState()>> collectState{"CharacterWindowLinks.collectState"};
    Hook<std::function<void(int32_t grade)>> setCollectGrade{"CharacterWindowLinks.setCollectGrade"};
    // The display word whose bit 0x10 shows the costume.
    Hook<std::function<uint32_t()>> costumeDisplayWord{"CharacterWindowLinks.costumeDisplayWord"};
    // The recipe list window (335) forgets its last list before a new one is asked for.
    Hook<std::function<void()>> resetRecipeList{"CharacterWindowLinks.resetRecipeList"};
    // Movement speed parts: load state (1-3), the speed percentages of the weapon's socket records,
    // of the active use item, of a skill effect's level record (byte 17), and of the ridden item pet.
    Hook<std::function<int32_t()>> loadState{"CharacterWindowLinks.loadState"};
    Hook<std::function<std::vector<int32_t>(const HalixItem* weapon)>> socketSpeedPercents{
        "CharacterWindowLinks.socketSpeedPercents"};
    Hook<std::function<int32_t()>> useItemSpeedPercent{"CharacterWindowLinks.useItemSpeedPercent"};
    Hook<std::function<int32_t(uint32_t skillId)>> effectLevelValue{"CharacterWindowLinks.effectLevelValue"};
    Hook<std::function<int32_t()>> petSpeedPercent{"CharacterWindowLinks.petSpeedPercent"};
};

CharacterWindowLinks& GetCharacterWindowLinks();
