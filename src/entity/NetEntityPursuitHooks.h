#pragma once
// What the pursuit, the automatic actions and the command start ask of the layers above the
// entities (targeting state, items, guilds, party, PvP, skill state). Each layer installs its
// entries; an unset entry answers "nothing held, nothing allowed" and the caller goes on.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"

class NetEntityClass2;
struct NetCommandRecord;

struct NetEntityPursuitHooks {
    // The targeting state: target state (0 nothing, 1 attack wanted, 2 request sent, 3 chase,
    // 4 pick up, 5 interact, 6 use), mark target and target time.
    Hook<std::function<int32_t(const NetEntityClass2*)>> targetState{"NetEntityPursuitHooks.targetState"};
    Hook<std::function<void(NetEntityClass2*, int32_t)>> setTargetState{
        "NetEntityPursuitHooks.setTargetState"};
    Hook<std::function<void(NetEntityClass2*, const HalixID2&)>> setMarkTarget{
        "NetEntityPursuitHooks.setMarkTarget"};
    Hook<std::function<void(NetEntityClass2*, float)>> setTargetTime{"NetEntityPursuitHooks.setTargetTime"};
    Hook<std::function<bool()>> isForceAttack{"NetEntityPursuitHooks.isForceAttack"};

    // Items: the weapon in equipment slot 5 (false without one), its ammunition (0 fine, else the
    // error code), the pending use request and the pick-up request.
    Hook<std::function<bool(const NetEntityClass2*, float* range, bool* ranged)>> weapon{
        "NetEntityPursuitHooks.weapon"};
    Hook<std::function<int(const NetEntityClass2*)>> checkAmmo{"NetEntityPursuitHooks.checkAmmo"};
    Hook<std::function<bool()>> isUseRequestPending{"NetEntityPursuitHooks.isUseRequestPending"};
    Hook<std::function<void(const HalixID2&)>> sendPickUp{"NetEntityPursuitHooks.sendPickUp"};
    // The value (byte 17 of the level record) of a skill effect the entity holds; false without one.
    Hook<std::function<bool(const NetEntityClass2*, uint32_t skill, int32_t* value)>> effectValue{
        "NetEntityPursuitHooks.effectValue"};

    // Guilds, party and PvP.
    Hook<std::function<bool(const NetEntityClass2*)>> isMyGuild{"NetEntityPursuitHooks.isMyGuild"};
    Hook<std::function<bool(const NetEntityClass2*)>> isAllianceGuild{
        "NetEntityPursuitHooks.isAllianceGuild"};
    Hook<std::function<bool(const NetEntityClass2*)>> isAlliedWithMyGuild{
        "NetEntityPursuitHooks.isAlliedWithMyGuild"};
    Hook<std::function<bool(const NetEntityClass2*)>> isPartyMember{"NetEntityPursuitHooks.isPartyMember"};
    // PvP mode of the entity's timer and its PvP flag bits.
    Hook<std::function<int(const NetEntityClass2*)>> pvpMode{"NetEntityPursuitHooks.pvpMode"};
    Hook<std::function<uint32_t(const NetEntityClass2*)>> pvpFlags{"NetEntityPursuitHooks.pvpFlags"};
    // A fence field on the local player, or the entity standing in a circular fence.
    Hook<std::function<bool(const NetEntityClass2*)>> nearFence{"NetEntityPursuitHooks.nearFence"};

    // Interactions: the quest system's look at an NPC, the siege building
    // menu and the use target's serial kept by its window.
    Hook<std::function<void(uint32_t typeWord)>> questTarget{"NetEntityPursuitHooks.questTarget"};
    Hook<std::function<bool(NetEntityClass2* building)>> openSiegeMenu{"NetEntityPursuitHooks.openSiegeMenu"};
    Hook<std::function<void(uint32_t serial)>> storeUseTarget{"NetEntityPursuitHooks.storeUseTarget"};

    // The skill state: a known skill's cast time in ms (-1 unknown; a skill the entity has not learned
    // takes the level record of `level` when that is not negative), the skill-effect record handed
    // over with its phase, the cast start and the end of a skill.
    Hook<std::function<int32_t(const NetEntityClass2*, uint16_t skill, int level)>> skillCastTimeMs{
        "NetEntityPursuitHooks.skillCastTimeMs"};
    Hook<std::function<void(NetEntityClass2*, const NetCommandRecord&, uint8_t phase)>> updateSkillEffect{
        "NetEntityPursuitHooks.updateSkillEffect"};
    Hook<std::function<void(NetEntityClass2*, const NetCommandRecord&)>> startCast{
        "NetEntityPursuitHooks.startCast"};
    Hook<std::function<void(NetEntityClass2*, const NetCommandRecord&)>> handleSkillEnd{
        "NetEntityPursuitHooks.handleSkillEnd"};
    // The animation a skill's cast or fire plays; -1 without one.
    Hook<std::function<int32_t(NetEntityClass2*, uint16_t skill, bool fire)>> skillAnimation{
        "NetEntityPursuitHooks.skillAnimation"};
    // The 32-bit value at a byte of the known skill's level record; 0 when unknown.
    Hook<std::function<int32_t(const NetEntityClass2*, uint16_t skill, int offset)>> skillLevelValue{
        "NetEntityPursuitHooks.skillLevelValue"};
    // The use item's name while the player has one.
    Hook<std::function<bool(const NetEntityClass2*, std::string* name)>> useItemName{
        "NetEntityPursuitHooks.useItemName"};
};

NetEntityPursuitHooks& GetNetEntityPursuitHooks();

// The attack request (0x1307): target identity, attack kind (1 melee, 2 ranged), position and the
// force-attack byte.
struct AttackRequest {
    static constexpr size_t kSize = 25;
    HalixID2 target;
    int32_t attackKind = 1;
    float x = 0, y = 0, z = 0;
    uint8_t forceAttack = 0;
    void Write(uint8_t (&out)[kSize]) const;
};
