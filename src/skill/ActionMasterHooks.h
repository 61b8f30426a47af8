#pragma once
// What the action master's sound commands ask of the entities above the skill library.
#include <functional>

#include "core/Hook.h"

class NetEntityClass2;

struct ActionMasterHooks {
    // A walking or running player's footprint before its step sound (flag 0).
    Hook<std::function<void(NetEntityClass2* player, int flag)>> layFootprint{
        "ActionMasterHooks.layFootprint"};
};
ActionMasterHooks& GetActionMasterHooks();
