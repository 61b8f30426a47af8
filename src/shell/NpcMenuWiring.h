#pragma once
// The NPC conversation window in the running client: its window class, the right-click on an NPC in
// the world and the 0x1A1F reply. Other entity menus (player, war standard) wait behind their own hook.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

struct EntityMenuHooks {
    // The player and war-standard menus (window, entity).
    Hook<std::function<void(int32_t window, const HalixID2& entity)>> openOtherMenu{
        "EntityMenuHooks.openOtherMenu"};
};
EntityMenuHooks& GetEntityMenuHooks();

void InstallNpcMenuWiring();
