#pragma once
// What the state handlers of server-driven entities ask of the layers above the entities (skill
// state, targeting, player details, windows, effects, sending). Each layer installs its entries;
// an unset entry answers "nothing held, nothing shown" and the handlers go on.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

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
    Hook<std::function<void(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg)>> notice{
        "NetEntityStateHooks.notice"};
    // Sends one message; default: the dispatcher's SendProtocol with the empty peer.
    Hook<std::function<int(uint16_t id, const void* payload)>> send{"NetEntityStateHooks.send", HookSeam{}};

    // Skill state of the entity.
    Hook<std::function<bool(const NetEntityClass2* entity, uint32_t skill)>> hasSkillEffect{
        "NetEntityStateHooks.hasSkillEffect"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> hasEffectFromSetA{
        "NetEntityStateHooks.hasEffectFromSetA"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> hasRestrictingEffect{
        "NetEntityStateHooks.hasRestrictingEffect"};
    // Restriction kind 0-4; kinds 1-3 request their restriction state themselves.
    Hook<std::function<int(NetEntityClass2* entity)>> sendEffectStateMessage{
        "NetEntityStateHooks.sendEffectStateMessage"};
    Hook<std::function<int(const NetEntityClass2* entity)>> hidingEffect{"NetEntityStateHooks.hidingEffect"};
    Hook<std::function<bool(const NetEntityClass2* entity, uint32_t skill)>> isSupportSkill{
        "NetEntityStateHooks.isSupportSkill"};
    // The skill being cast (known to the skill state) and the serial of its target; false when none.
    Hook<std::function<bool(const NetEntityClass2* entity, uint16_t* skill, uint32_t* targetSerial)>>
        castingSkill{"NetEntityStateHooks.castingSkill"};
    // Caster serial of an active effect; false when the effect is not held.
    Hook<std::function<bool(const NetEntityClass2* entity, uint32_t skill, uint32_t* casterSerial)>>
        effectCaster{"NetEntityStateHooks.effectCaster"};
    // Skill table: kind (5 or 0x80000003 aim at the ground) and target flag.
    Hook<std::function<uint32_t(uint16_t skill)>> skillKind{"NetEntityStateHooks.skillKind"};
    Hook<std::function<uint32_t(uint16_t skill)>> skillTargetFlag{"NetEntityStateHooks.skillTargetFlag"};
    // Whether a melee skill hit of a player may push the monster (effects, action code, fences).
    Hook<std::function<bool(const NetEntityClass2* attacker, const NetEntityClass2* target)>> mayPush{
        "NetEntityStateHooks.mayPush"};
    // The projectile controller's hold on a command's projectiles.
    Hook<std::function<bool(const NetCommandRecord* command)>> hasCommandProjectile{
        "NetEntityStateHooks.hasCommandProjectile"};
    Hook<std::function<void(const NetCommandRecord* command)>> dropCommandProjectiles{
        "NetEntityStateHooks.dropCommandProjectiles"};

    // Targeting state.
    Hook<std::function<HalixID2(const NetEntityClass2* entity)>> target{"NetEntityStateHooks.target"};
    Hook<std::function<HalixID2(const NetEntityClass2* entity)>> attackableTarget{
        "NetEntityStateHooks.attackableTarget"};
    Hook<std::function<HalixID2(const NetEntityClass2* entity)>> selectedTarget{
        "NetEntityStateHooks.selectedTarget"};
    Hook<std::function<void(NetEntityClass2* entity, const HalixID2& id)>> setTarget{
        "NetEntityStateHooks.setTarget"};
    Hook<std::function<void(NetEntityClass2* entity)>> clearTargets{"NetEntityStateHooks.clearTargets"};
    Hook<std::function<void(NetEntityClass2* entity)>> clearSelectedTarget{
        "NetEntityStateHooks.clearSelectedTarget"};
    Hook<std::function<void(NetEntityClass2* entity)>> resetInteractionMode{
        "NetEntityStateHooks.resetInteractionMode"};

    // Player details.
    Hook<std::function<bool(const NetEntityClass2* entity)>> isRiding{
        "NetEntityStateHooks.isRiding"};  // has a vehicle model
    Hook<std::function<bool(const NetEntityClass2* entity)>> isWalkMode{"NetEntityStateHooks.isWalkMode"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> footprintsOn{"NetEntityStateHooks.footprintsOn"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> isUseItemCasting{
        "NetEntityStateHooks.isUseItemCasting"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> isUseItemIdle{
        "NetEntityStateHooks.isUseItemIdle"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> hasFishingManager{
        "NetEntityStateHooks.hasFishingManager"};
    Hook<std::function<void(NetEntityClass2* entity)>> resetHidingAllowance{
        "NetEntityStateHooks.resetHidingAllowance"};
    // The second float of the hiding allowance is above the first.
    Hook<std::function<bool(const NetEntityClass2* entity)>> hidingAllowanceOver{
        "NetEntityStateHooks.hidingAllowanceOver"};
    // The local player's gathering phase and object.
    Hook<std::function<int(const NetEntityClass2* entity)>> gatheringPhase{
        "NetEntityStateHooks.gatheringPhase"};
    Hook<std::function<void(NetEntityClass2* entity, int phase)>> setGatheringPhase{
        "NetEntityStateHooks.setGatheringPhase"};
    Hook<std::function<HalixID2(const NetEntityClass2* entity)>> gatheringObject{
        "NetEntityStateHooks.gatheringObject"};
    // The user-control manager's keyboard-movement flag.
    Hook<std::function<bool()>> keyboardMoving{"NetEntityStateHooks.keyboardMoving"};
};

NetEntityStateHooks& GetNetEntityStateHooks();
