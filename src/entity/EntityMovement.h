#pragma once
// Services of the layers above the entities that movement asks: the skill queue, items and the
// vehicle, the player's grade and guild-war phase, fences and the user-control manager. The effect
// queries come from NetEntityStateHooks and chat lines from PlayerHooks. The layer that owns each
// installs its entries; an unset entry answers as "none" (no effect, no item, no fence, no user
// control), so an entity without them walks at its plain state speed.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class NetEntityClass2;

struct EntityMovementHooks {
    // Skills: the movement multiplier of the entity's effects (1.0 when unset). The effect queries and
    // the restriction state are NetEntityStateHooks' (hasSkillEffect, hasEffectFromSetA,
    // sendEffectStateMessage, isUseItemCasting).
    std::function<float(NetEntityClass2&)> skillMoveBonus;
    // The skill queue of the local player: its first entry; false when empty.
    std::function<bool(NetEntityClass2&, uint16_t* skillId, HalixID2* target)> firstQueuedSkill;
    std::function<bool(NetEntityClass2&)> isSkillQueueBusy;
    // A learned skill's reach (before the 50-unit margin) and whether it takes a target; false when the
    // skill is not learned.
    std::function<bool(NetEntityClass2&, uint16_t skillId, float* reach, bool* takesTarget)> queuedSkillInfo;
    // Uses the first queued skill on its target; true when the use started.
    std::function<bool(NetEntityClass2&)> useQueuedSkill;
    // The actor's motion flag that, with a set-A effect, makes the entity face its walking direction.
    std::function<bool(NetEntityClass2&)> actorMotionFlag;

    // Items: the speed additions of equipment, vehicle and item pet for the first speed rule (v in, v out)
    // and for the second (v and the run speed F in, v out). Called for players; the item side applies its
    // own conditions (local player, state, effects).
    std::function<float(NetEntityClass2&, float v)> playerSpeedFirstRule;
    std::function<float(NetEntityClass2&, float v, float runSpeed)> playerSpeedSecondRule;
    std::function<bool(NetEntityClass2&)> ridesVehicle;
    // The local player casting its use item moved into a safe zone or onto a dungeon tile; the item side
    // checks its cast flags and pending request and sends the use.
    std::function<void(NetEntityClass2&, bool inSafeZone, bool onDungeonTile)> useItemMoved;
    std::function<bool()> isRemoteBankOpen;
    std::function<void(int32_t code)> showItemError;

    // The player: grade and guild-war phase.
    std::function<int32_t(NetEntityClass2&)> playerGrade;
    std::function<int32_t(NetEntityClass2&)> guildWarPhase;

    // Fences: a player held in place, and the local player's target clamped to its fence circle.
    std::function<bool(NetEntityClass2&)> isHeldByFence;
    std::function<D3DXVECTOR3(const D3DXVECTOR3&)> clampMoveTarget;

    // User control: whether the manager exists, its automatic, keyboard-control, follow and camera modes,
    // and its camera-hold flag (refreshed from the input devices on each ask).
    std::function<bool()> hasUserControl;
    std::function<bool()> isAutoMode;
    std::function<bool()> isKeyboardControl;
    std::function<bool()> isFollowing;
    std::function<bool()> isCameraMode;
    std::function<bool()> isCameraHeld;
};

EntityMovementHooks& GetEntityMovementHooks();
// The program-wide movement state: the local player's last good position and the time of the last
// heading report.
void ResetEntityMovementState();
