#pragma once
// What learning, resetting and casting skills tell the windows above the skills: the skill's icons
// leave the quick slots (window 11) and the automation slots (window 310), the guild data and the
// guild skill window (262) take the guild skill points, and the skill state window (24) starts its
// cast gauge. The shell installs them; an empty hook logs its
// name once and the skill change goes on without the windows.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"

class NetEntityClass2;

struct SkillWindowHooks {
    Hook<std::function<void(uint16_t skillId)>> removeSkillIcons{"SkillWindowHooks.removeSkillIcons"};
    Hook<std::function<void(int32_t points)>> setGuildSkillPoints{"SkillWindowHooks.setGuildSkillPoints"};
    // Window 262's point text and skill states.
    Hook<std::function<void()>> refreshGuildSkills{"SkillWindowHooks.refreshGuildSkills"};
    Hook<std::function<void()>> refreshGuildSkillIcons{"SkillWindowHooks.refreshGuildSkillIcons"};
    // Whether the guild lets a member who is not the master use a guild skill (the guild data's value).
    Hook<std::function<bool(uint16_t skillId)>> guildSkillUsable{"SkillWindowHooks.guildSkillUsable"};
    // The local player begins casting a skill.
    Hook<std::function<void(uint16_t skillId)>> castStarted{"SkillWindowHooks.castStarted"};
    // A window of the window manager by id; a gauge of the skill state window (24) goes.
    Hook<std::function<void(int32_t windowId)>> toggleWindow{"SkillWindowHooks.toggleWindow"};
    // The answer to an ability erase request (0x160B of skill 4133 or 4152): window 166 takes its item out.
    Hook<std::function<void()>> eraseAbilityAnswered{"SkillWindowHooks.eraseAbilityAnswered"};
    Hook<std::function<void(int32_t windowId)>> closeWindow{"SkillWindowHooks.closeWindow"};
    Hook<std::function<void(int32_t gauge)>> removeGauge{"SkillWindowHooks.removeGauge"};
    // The guild-skill message window (274) shows or hides a guild skill's popup; the guild-war map
    // (window 75) is drawn again.
    Hook<std::function<void(uint16_t skillId, bool show)>> guildSkillPopup{
        "SkillWindowHooks.guildSkillPopup"};
    Hook<std::function<void()>> refreshGuildWarMap{"SkillWindowHooks.refreshGuildWarMap"};
    // The fishing manager's rate: raised by a percentage of itself, or back to its base.
    Hook<std::function<void(int32_t percent)>> raiseFishingRate{"SkillWindowHooks.raiseFishingRate"};
    Hook<std::function<void()>> resetFishingRate{"SkillWindowHooks.resetFishingRate"};
    // A fishing state's sound of a player's fishing manager starts or stops; the line follows the
    // player's race.
    Hook<std::function<void(NetEntityClass2* player, uint32_t state, bool play)>> fishingStateSound{
        "SkillWindowHooks.fishingStateSound"};
    Hook<std::function<void(NetEntityClass2* player)>> fishingLineOffset{
        "SkillWindowHooks.fishingLineOffset"};
    // The jukebox window (230) stops its track.
    Hook<std::function<void()>> stopJukebox{"SkillWindowHooks.stopJukebox"};
    // Window 316 and an entity's transformation: 0 opens and starts it, 1 ends it, 2 resets the window.
    Hook<std::function<void(int event, const HalixID2& entity)>> transformWindow{
        "SkillWindowHooks.transformWindow"};
    // A member of the local player's party by serial: false when none; its name otherwise.
    Hook<std::function<bool(uint32_t serial, std::string* name)>> partyMemberName{
        "SkillWindowHooks.partyMemberName"};
};

SkillWindowHooks& GetSkillWindowHooks();
