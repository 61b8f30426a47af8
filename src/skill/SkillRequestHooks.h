#pragma once
// What the local player's skill requests need of the windows above the skills: the window that opens
// when a beneficial skill takes the player itself as target, and the portal-warp window (165) whose item
// the portal skill consumes and whose waiting flag follows that request.
#include <cstdint>
#include <functional>

#include "core/Hook.h"

struct LearnedSkill;

// An item entry of the item-consuming request: the item's type and id, its inventory and slot.
struct SkillRequestItem {
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint8_t inventory = 0;
    uint8_t slot = 0;
};

struct SkillRequestHooks {
    // Whether the main interface exists: without it a skill use is dropped.
    Hook<std::function<bool()>> mainInterfaceExists{"SkillRequestHooks.mainInterfaceExists"};
    Hook<std::function<void(int32_t windowId)>> openWindow{"SkillRequestHooks.openWindow"};
    // False when window 165 does not exist (or holds no item).
    Hook<std::function<bool(SkillRequestItem* item)>> portalWarpItem{"SkillRequestHooks.portalWarpItem"};
    Hook<std::function<void(bool sent)>> setPortalWarpSent{"SkillRequestHooks.setPortalWarpSent"};
    // A learned skill of the local player is about to be deleted: the quick slots let go of it.
    Hook<std::function<void(const LearnedSkill& skill)>> skillRemoved{"SkillRequestHooks.skillRemoved"};
};

SkillRequestHooks& GetSkillRequestHooks();
