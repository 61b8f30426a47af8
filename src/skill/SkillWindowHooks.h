#pragma once
// What learning, resetting and casting skills tell the windows above the skills: the skill's icons
// leave the quick slots (window 11) and the automation slots (window 310), the guild data and the
// guild skill window (262) take the guild skill points, and the skill state window (24) starts its
// cast gauge. The shell installs them; an empty hook logs its
// name once and the skill change goes on without the windows.
#include <cstdint>
#include <functional>

#include "core/Hook.h"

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
};

SkillWindowHooks& GetSkillWindowHooks();
