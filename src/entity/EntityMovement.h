#pragma once
// Services of the layers above the entities that movement asks: the skill queue, items and the
// vehicle, the player's grade and guild-war phase, fences and the user-control manager. The effect
// queries come from NetEntityStateHooks and chat lines from PlayerHooks. The layer that owns each
// installs its entries; an unset entry answers as "none" (no effect, no item, no fence, no user
// control), so an entity without them walks at its plain state speed.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class NetEntityClass2;

struct EntityMovementHooks {
    // Skills: the movement multiplier of the entity's effects (1.0 when unset). The effect queries and
    // the restriction state are NetEntityStateHooks' (hasSkillEffect, hasEffectFromSetA,
    // sendEffectStateMessage, isUseItemCasting).
    Hook<std::function<float(NetEntityClass2&)>> skillMoveBonus{"EntityMovementHooks.skillMoveBonus"};
    // The skill queue of the local player: its first entry; false when empty.
    Hook<std::function<bool(NetEntityClass2&, uint16_t* skillId, HalixID2* target)>> firstQueuedSkill{
        "EntityMovementHooks.firstQueuedSkill"};
    Hook<std::function<bool(NetEntityClass2&)>> isSkillQueueBusy{"EntityMovementHooks.isSkillQueueBusy"};
    // A learned skill's reach (before the 50-unit margin) and whether it takes a target; false when the
    // skill is not learned.
    Hook<std::function<bool(NetEntityClass2&, uint16_t skillId, float* reach, bool* takesTarget)>>
        queuedSkillInfo{"EntityMovementHooks.queuedSkillInfo"};
    // Uses the first queued skill on its target; true when the use started.
    Hook<std::function<bool(NetEntityClass2&)>> useQueuedSkill{"EntityMovementHooks.useQueuedSkill"};
    // The actor's motion flag that, with a set-A effect, makes the entity face its walking direction.
    Hook<std::function<bool(NetEntityClass2&)>> actorMotionFlag{"EntityMovementHooks.actorMotionFlag"};

    // Items: the speed additions of equipment, vehicle and item pet for the first speed rule (v in, v out)
    // and for the second (v and the run speed F in, v out). Called for players; the item side applies its
    // own conditions (local player, state, effects).
    Hook<std::function<float(NetEntityClass2&, float v)>> playerSpeedFirstRule{
        "EntityMovementHooks.playerSpeedFirstRule"};
    Hook<std::function<float(NetEntityClass2&, float v, float runSpeed)>> playerSpeedSecondRule{
        "EntityMovementHooks.playerSpeedSecondRule"};
    Hook<std::function<bool(NetEntityClass2&)>> ridesVehicle{"EntityMovementHooks.ridesVehicle"};
    // The local player casting its use item moved into a safe zone or onto a dungeon tile; the item side
    // checks its cast flags and pending request and sends the use.
    Hook<std::function<void(NetEntityClass2&, bool inSafeZone, bool onDungeonTile)>> useItemMoved{
        "EntityMovementHooks.useItemMoved"};
    Hook<std::function<bool()>> isRemoteBankOpen{"EntityMovementHooks.isRemoteBankOpen"};
    Hook<std::function<void(int32_t code)>> showItemError{"EntityMovementHooks.showItemError"};

    // The player: grade and guild-war phase.
    Hook<std::function<int32_t(NetEntityClass2&)>> playerGrade{"EntityMovementHooks.playerGrade"};
    Hook<std::function<int32_t(NetEntityClass2&)>> guildWarPhase{"EntityMovementHooks.guildWarPhase"};

    // Fences: a player held in place, and the local player's target clamped to its fence circle.
    Hook<std::function<bool(NetEntityClass2&)>> isHeldByFence{"EntityMovementHooks.isHeldByFence"};
    Hook<std::function<D3DXVECTOR3(const D3DXVECTOR3&)>> clampMoveTarget{
        "EntityMovementHooks.clampMoveTarget"};

    // User control: whether the manager exists, its automatic, keyboard-control, follow and camera modes,
    // and its camera-hold flag (refreshed from the input devices on each ask).
    Hook<std::function<bool()>> hasUserControl{"EntityMovementHooks.hasUserControl"};
    Hook<std::function<bool()>> isAutoMode{"EntityMovementHooks.isAutoMode"};
    Hook<std::function<bool()>> isKeyboardControl{"EntityMovementHooks.isKeyboardControl"};
    Hook<std::function<bool()>> isFollowing{"EntityMovementHooks.isFollowing"};
    Hook<std::function<bool()>> isCameraMode{"EntityMovementHooks.isCameraMode"};
    Hook<std::function<bool()>> isCameraHeld{"EntityMovementHooks.isCameraHeld"};
};

EntityMovementHooks& GetEntityMovementHooks();
// The program-wide movement state: the local player's last good position and the time of the last
// heading report.
void ResetEntityMovementState();
