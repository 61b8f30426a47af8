#pragma once
// The voiced skill sounds built into the client, used while feature 81 is off: by phase (3 cast,
// 4 fire, 6 aura), by the first race bit the caster holds and by skill id.
#include <cstdint>

// The file ("spell\...") for the caster's sex, or null when the row is missing or has no file for it.
const char* FindBuiltInSkillSound(int32_t phase, int32_t skillId, uint32_t typeWord);
// The special fire-phase sound: skill 281 of a race-0x200 player.
const char* FindSpecialSkillSound(int32_t skillId, uint32_t typeWord);
