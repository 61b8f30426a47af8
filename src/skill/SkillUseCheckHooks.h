#pragma once
// What the local player's skill use checks ask of the libraries above the skills (party, guilds,
// circle fences) and of entity data the skill library cannot reach. The shell installs them; an empty
// hook logs its name once and the check treats the answer as "no" (not a member, no points, outside
// every fence, no special state, not busy).
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

class NetEntityClass2;

struct SkillUseCheckHooks {
    // The local player's party has a member with exactly this key.
    Hook<std::function<bool(const HalixID2& key)>> isPartyMemberKey{"SkillUseCheckHooks.isPartyMemberKey"};
    // The local player's guild's skill points.
    Hook<std::function<int64_t()>> guildSkillPoints{"SkillUseCheckHooks.guildSkillPoints"};
    // The local player's guild level (the guild buff rate, the guild skills' required level).
    Hook<std::function<int()>> guildLevel{"SkillUseCheckHooks.guildLevel"};
};

SkillUseCheckHooks& GetSkillUseCheckHooks();
