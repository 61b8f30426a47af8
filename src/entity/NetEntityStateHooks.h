#pragma once
// What the state handlers of server-driven entities ask of the layers above the entities (skill
// state, player details, sending). Each layer installs its entries; an unset entry answers "nothing
// held, nothing shown" and the handlers go on. The notices, the skill table, projectiles and hiding go
// to the skill services of the hub, the targeting state to the targeting services and the use item to
// the item window services.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

class NetEntityClass2;
struct NetCommandRecord;

// Side effects the handlers ask for (SkillServices::Notice) and never wait on; `arg` is named per
// notice.
enum class EntityStateNotice {
    kRunEffectStart,    // arg: flag
    kRunEffectStop,     // arg: flag
    kHandItemsRefresh,  // weapon and shield moved for poses that need free hands
    kHandItemsRestore,
    kSocialMotionEffectStart,
    kSocialMotionEffectStop,
    kClassMarkEffectStart,
    kFishingEffectPlay,
    kFishingEffectsStop,
    kFishingSoundPlay,  // arg: state
    kFishingSoundStop,  // arg: state
    kFishingLineOffset,
    kJukeboxStop,
    kUseEntity,     // arg: serial of the used entity
    kPickupEffect,  // arg: ETC effect id
    kEquipEffect,   // arg: effect word of the resurrection item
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
    kSystemText,            // arg: text id, chat kind 12
    kPetEffectStart,        // arg: PET effect id of the entity's type
    kPetEffectStop,         // arg: PET effect id of the entity's type
    kEtcEffectStart,        // arg: ETC effect (type << 16 | id)
    kEtcEffectStop,         // arg: ETC effect (type << 16 | id); every effect of the entry stops
    kRidingRunEffectStart,  // the riding run's dust at the mount's four points
    kRidingRunEffectStop,
};

struct NetEntityStateHooks {
    // Sends one message; default: the dispatcher's SendProtocol with the empty peer.
    Hook<std::function<int(uint16_t id, const void* payload)>> send{"NetEntityStateHooks.send", HookSeam{}};

    // Skill state of the entity.
    Hook<std::function<bool(const NetEntityClass2* entity, uint32_t skill)>> hasSkillEffect{
        "NetEntityStateHooks.hasSkillEffect"};
    // Whether the entity holds an effect of one of the skill state's effect sets ('A' to 'D').
    Hook<std::function<bool(const NetEntityClass2* entity, char set)>> hasEffectFromSet{
        "NetEntityStateHooks.hasEffectFromSet"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> hasRestrictingEffect{
        "NetEntityStateHooks.hasRestrictingEffect"};
    // Restriction kind 0-4; kinds 1-3 request their restriction state themselves.
    Hook<std::function<int(NetEntityClass2* entity)>> sendEffectStateMessage{
        "NetEntityStateHooks.sendEffectStateMessage"};
    // Caster serial of an active effect; false when the effect is not held.
    Hook<std::function<bool(const NetEntityClass2* entity, uint32_t skill, uint32_t* casterSerial)>>
        effectCaster{"NetEntityStateHooks.effectCaster"};

    // Player details.
    Hook<std::function<bool(const NetEntityClass2* entity)>> isRiding{
        "NetEntityStateHooks.isRiding"};  // has a vehicle model
    Hook<std::function<bool(const NetEntityClass2* entity)>> footprintsOn{"NetEntityStateHooks.footprintsOn"};
    Hook<std::function<bool(const NetEntityClass2* entity)>> hasFishingManager{
        "NetEntityStateHooks.hasFishingManager"};
    // The key of the rod the player fishes with; the null key when it has none.
    Hook<std::function<HalixID2(const NetEntityClass2* entity)>> fishingRod{"NetEntityStateHooks.fishingRod"};
    // The local player's gathering phase and object.
    Hook<std::function<int(const NetEntityClass2* entity)>> gatheringPhase{
        "NetEntityStateHooks.gatheringPhase"};
    Hook<std::function<void(NetEntityClass2* entity, int phase)>> setGatheringPhase{
        "NetEntityStateHooks.setGatheringPhase"};
    Hook<std::function<HalixID2(const NetEntityClass2* entity)>> gatheringObject{
        "NetEntityStateHooks.gatheringObject"};
    // The local player's gathering: an attribute of the item in an equipment slot (-1 without an item),
    // the skill-state window's gauges (index 1: the gathering time), the target window's one-time notice
    // (true once, then false until the window arms it again), and the fishing tool on the player's hands.
    Hook<std::function<int32_t(int slot, int32_t attribute)>> equippedAttribute{
        "NetEntityStateHooks.equippedAttribute"};
    Hook<std::function<bool(int index)>> hasGauge{"NetEntityStateHooks.hasGauge"};
    Hook<std::function<void(int index, float seconds)>> createGauge{"NetEntityStateHooks.createGauge"};
    Hook<std::function<void(int index)>> removeGauge{"NetEntityStateHooks.removeGauge"};
    Hook<std::function<bool()>> takeTargetNotice{"NetEntityStateHooks.takeTargetNotice"};
    Hook<std::function<void(NetEntityClass2* entity, bool attach)>> fishingTool{
        "NetEntityStateHooks.fishingTool"};
    // The product effect window (346) shown in a mode (0 gathering, 2 crafting).
    Hook<std::function<void(int32_t mode)>> showProductEffect{"NetEntityStateHooks.showProductEffect"};
    // The local player took another class (old key, new key): the race skill window, the party's key and
    // the class notice.
    Hook<std::function<void(const HalixID2& oldKey, const HalixID2& newKey)>> localClassChanged{
        "NetEntityStateHooks.localClassChanged"};
    // The local player left the selling state: the own shop empties and closes unless it is open.
    Hook<std::function<void()>> ownStoreLeftSelling{"NetEntityStateHooks.ownStoreLeftSelling"};
};

NetEntityStateHooks& GetNetEntityStateHooks();
// Sends one game message through the send hook, else the dispatcher; 0 when handed over.
int EntitySend(uint16_t id, const void* payload);
// The skill state's effect-set test; false while no skill state answers.
bool EntityHasEffectFromSet(const NetEntityClass2* entity, char set);
