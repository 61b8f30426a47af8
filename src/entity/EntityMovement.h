#pragma once
// Services of the layers above the entities that movement asks: the skill move bonus, the vehicle and
// the remote bank, the player's grade and guild-war phase, the automatic mode. The skill queue, the
// speed rules and fences come from the skill services of the hub, the use item from the item window
// services, the user-control manager from the targeting services; the effect queries come from
// NetEntityStateHooks and chat lines from PlayerHooks. An unset entry answers as "none", so an
// entity without them walks at its plain state speed.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class NetEntityClass2;

struct EntityMovementHooks {
    // Skills: the movement multiplier of the entity's effects (1.0 when unset). The effect queries and
    // the restriction state are NetEntityStateHooks' (hasSkillEffect, hasEffectFromSet,
    // sendEffectStateMessage).
    Hook<std::function<float(NetEntityClass2&)>> skillMoveBonus{"EntityMovementHooks.skillMoveBonus"};
    // Skills: the animation rate the entity's effects give its current state (1.0 when unset).
    Hook<std::function<float(NetEntityClass2&)>> skillAnimationRate{"EntityMovementHooks.skillAnimationRate"};

    // Items: the vehicle and the remote bank.
    Hook<std::function<bool(NetEntityClass2&)>> ridesVehicle{"EntityMovementHooks.ridesVehicle"};
    Hook<std::function<bool()>> isRemoteBankOpen{"EntityMovementHooks.isRemoteBankOpen"};

    // The player: grade and guild-war phase.
    Hook<std::function<int32_t(NetEntityClass2&)>> playerGrade{"EntityMovementHooks.playerGrade"};
    Hook<std::function<int32_t(NetEntityClass2&)>> guildWarPhase{"EntityMovementHooks.guildWarPhase"};

    // The user-control manager's automatic mode.
    Hook<std::function<bool()>> isAutoMode{"EntityMovementHooks.isAutoMode"};
};

EntityMovementHooks& GetEntityMovementHooks();
// The program-wide movement state: the local player's last good position and the time of the last
// heading report.
void ResetEntityMovementState();
