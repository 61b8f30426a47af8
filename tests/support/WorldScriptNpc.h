#pragma once
// The header of a creature the sample's map server places: full life and mana, level 10.
#include <cstdint>

#include "fixtures/EntityAppearanceBuilders.h"

namespace testsupport {

inline fixtures::EntityHeaderFields WorldScriptNpcHeader(uint32_t type, uint32_t id, float x, float y,
                                                         float z) {
    fixtures::EntityHeaderFields h;
    h.type = type;
    h.id = id;
    h.pos[0] = x;
    h.pos[1] = y;
    h.pos[2] = z;
    h.hp = h.maxHp = 100;
    h.mp = h.maxMp = 50;
    h.level = 10;
    return h;
}

}  // namespace testsupport
