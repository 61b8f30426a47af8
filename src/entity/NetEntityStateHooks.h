#pragma once
// What the state handlers of server-driven entities ask of the layers above the entities (skill
// state, targeting, player details, windows, effects, sending). Each layer installs its entries;
// an unset entry answers "nothing held, nothing shown" and the handlers go on.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"

class NetEntityClass2;
struct NetCommandRecord;

// Side effects the handlers ask for and never wait on; `arg` is named per notice.
enum class EntityStateNotice {
    kRunEffectStart,    // arg: flag
    kRunEffectStop,     // arg: flag
    kHandItemsRefresh,  // weapon and shield moved for poses that need free hands
    kHandItemsRestore,
    kSocialMotionEffectStart,
    kSocialMotionEffectStop,
    kFishingEffectPlay,
    kFishingEffectsStop,
    kFishingSoundPlay,  // arg: state
    kFishingSoundStop,  // arg: state
    kFishingLineOffset,
    kJukeboxStop,
    kPlayerStoreClose,  // empties and closes the own store window unless it is open
    kUseEntity,         // arg: serial of the used entity
    kPickupEffect,      // arg: ETC effect id
    kEquipEffect,       // arg: effect word of the resurrection item
    kEntityEffectsClear,
    kQueuedSkillsCancel,
    kHidingEffectEnd,        // arg: hiding effect id
    kSkillUseReplay,         // arg: skill id
    kSkillCastEffectsStart,  // arg: skill id
    kSkillCastEffectsStop,   // arg: skill id
    kSkillEffectEnd,         // arg: skill id
    kSkillEnd,               // arg: skill id (the command's skill-use record)
    kSkillFireEffectsStart,  // arg: skill id
    kSkillHitEffectsStart,   // arg: skill id
    kWeaponSecondBone,
    kStateEffectRefresh,
    kAttackAgain,  // arg: serial of the attacked target
    kAmmoError,
    kSystemText,  // arg: text id, chat kind 12
};

struct NetEntityStateHooks {
    std::function<void(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg)> notice;
    // Sends one message; default: the dispatcher's SendProtocol with the empty peer.
    std::function<int(uint16_t id, const void* payload)> send;

    // Skill state of the entity.
    std::function<bool(const NetEntityClass2* entity, uint32_t skill)> hasSkillEffect;
    std::function<bool(const NetEntityClass2* entity)> hasEffectFromSetA;
    std::function<bool(const NetEntityClass2* entity)> hasRestrictingEffect;
    // Restriction kind 0-4; kinds 1-3 request their restriction state themselves.
    std::function<int(NetEntityClass2* entity)> sendEffectStateMessage;
    std::function<int(const NetEntityClass2* entity)> hidingEffect;
    std::function<bool(const NetEntityClass2* entity, uint32_t skill)> isSupportSkill;
    // The skill being cast (known to the skill state) and the serial of its target; false when none.
    std::function<bool(const NetEntityClass2* entity, uint16_t* skill, uint32_t* targetSerial)> castingSkill;
    // Caster serial of an active effect; false when the effect is not held.
    std::function<bool(const NetEntityClass2* entity, uint32_t skill, uint32_t* casterSerial)> effectCaster;
    // Skill table: kind (5 or 0x80000003 aim at the ground) and target flag.
    std::function<uint32_t(uint16_t skill)> skillKind;
    std::function<uint32_t(uint16_t skill)> skillTargetFlag;
    // Whether a melee skill hit of a player may push the monster (effects, action code, fences).
    std::function<bool(const NetEntityClass2* attacker, const NetEntityClass2* target)> mayPush;
    // The projectile controller's hold on a command's projectiles.
    std::function<bool(const NetCommandRecord* command)> hasCommandProjectile;
    std::function<void(const NetCommandRecord* command)> dropCommandProjectiles;

    // Targeting state.
    std::function<HalixID2(const NetEntityClass2* entity)> target;
    std::function<HalixID2(const NetEntityClass2* entity)> attackableTarget;
    std::function<HalixID2(const NetEntityClass2* entity)> selectedTarget;
    std::function<void(NetEntityClass2* entity, const HalixID2& id)> setTarget;
    std::function<void(NetEntityClass2* entity)> clearTargets;
    std::function<void(NetEntityClass2* entity)> clearSelectedTarget;
    std::function<void(NetEntityClass2* entity)> resetInteractionMode;

    // Player details.
    std::function<bool(const NetEntityClass2* entity)> isRiding;  // has a vehicle model
    std::function<bool(const NetEntityClass2* entity)> isWalkMode;
    std::function<bool(const NetEntityClass2* entity)> footprintsOn;
    std::function<bool(const NetEntityClass2* entity)> isUseItemCasting;
    std::function<bool(const NetEntityClass2* entity)> isUseItemIdle;
    std::function<bool(const NetEntityClass2* entity)> hasFishingManager;
    std::function<void(NetEntityClass2* entity)> resetHidingAllowance;
    // The second float of the hiding allowance is above the first.
    std::function<bool(const NetEntityClass2* entity)> hidingAllowanceOver;
    // The local player's gathering phase and object.
    std::function<int(const NetEntityClass2* entity)> gatheringPhase;
    std::function<void(NetEntityClass2* entity, int phase)> setGatheringPhase;
    std::function<HalixID2(const NetEntityClass2* entity)> gatheringObject;
    // The user-control manager's keyboard-movement flag.
    std::function<bool()> keyboardMoving;
};

NetEntityStateHooks& GetNetEntityStateHooks();
