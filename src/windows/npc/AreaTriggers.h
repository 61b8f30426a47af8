#pragma once
// Area triggers: invisible entities of kind 30 whose volume (a sphere or an oriented box, optionally
// only while the player faces the trigger's direction) runs an action once when the local player
// enters it: a portal (a pending warp the main loop performs), an effect on the player, or the passage
// through a siege-castle door. A trigger fires again only after the player has left it.
#include <cstdint>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class EntityObjectClass;
class TriggerScript;

struct AreaTriggerIds {
    static constexpr uint32_t kTriggerKind = 30;
    static constexpr int32_t kActionPortal = 1;
    static constexpr int32_t kActionEffect = 2;
    static constexpr int32_t kActionSiegeDoor = 36;
    static constexpr int32_t kActionOwnSiegeDoor = 37;
    static constexpr uint32_t kGatedTypeA = 0x1E0034;
    static constexpr uint32_t kGatedTypeB = 0x1E0035;
    static constexpr uint32_t kDekanPortalA = 0x1E001C;
    static constexpr uint32_t kDekanPortalB = 0x1E0033;
    static constexpr float kBoxLift = 30.0f;
};

// Called once per frame for every trigger entity; tested null means the local player.
void CheckAreaTrigger(EntityObjectClass* trigger, EntityObjectClass* tested = nullptr);
void RunTriggerAction(const TriggerScript* script, EntityObjectClass* trigger, EntityObjectClass* tested);
void EnterPortalTrigger(const TriggerScript* script, EntityObjectClass* trigger, EntityObjectClass* tested);
void RunEffectTrigger(const TriggerScript* script, EntityObjectClass* trigger, EntityObjectClass* tested);
void PassSiegeCastleDoor(const TriggerScript* script, EntityObjectClass* trigger, EntityObjectClass* tested);

bool IsInsideTriggerSphere(const EntityObjectClass* trigger, const EntityObjectClass* tested);
bool IsInsideTriggerBox(const EntityObjectClass* trigger, const EntityObjectClass* tested);
bool IsFacingTriggerDirection(const EntityObjectClass* trigger, const EntityObjectClass* tested);
// Rotated about x, then y, then z by the three angles: where the unit z axis points.
D3DXVECTOR3 GetFacingDirection(const D3DXVECTOR3& angles);

// The trigger the player is inside (held by key: the trigger may leave the scene); the null key for none.
HalixID2 GetLastEnteredTrigger();
void ForgetLastEnteredTrigger();

// Puts the trigger test into the entity update of kind 30.
void InstallAreaTriggers();
