#pragma once
// Membership of a skill or effect id in one of the fixed id lists the skill rules name.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

inline bool IsSkillIdIn(uint32_t id, std::initializer_list<uint32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
