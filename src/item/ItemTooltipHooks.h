#pragma once
// What the item tooltips read of the subsystems above the items: the card-game window's state, the
// local player's craft values and craft grade ranks, and the guild rank names. Empty: no card game, no
// craft values (all 0), a grade's own number as its rank, no rank name.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Hook.h"

struct ItemTooltipCraftValues {
    int32_t level = 0;
    int32_t firstType = 0;
    int32_t secondType = 0;
    int32_t gradeRank = 0;
};

struct ItemTooltipHooks {
    // The card-game root window (306) exists and the player sits in a game.
    Hook<std::function<bool()>> cardGameRunning{"ItemTooltipHooks.cardGameRunning"};
    Hook<std::function<ItemTooltipCraftValues()>> craftValues{"ItemTooltipHooks.craftValues"};
    Hook<std::function<int32_t(int32_t grade)>> craftGradeRank{"ItemTooltipHooks.craftGradeRank"};
    Hook<std::function<std::string(int32_t rank)>> guildRankName{"ItemTooltipHooks.guildRankName"};
};

ItemTooltipHooks& GetItemTooltipHooks();
