#pragma once
// The skill slot and active effect records that the map login replies and the entity appearance
// messages both carry, with their readers.
#include <cstdint>

// One skill slot of the skill list (14 bytes on the wire).
struct MapLoginSkillSlot {
    uint16_t skillId = 0;
    uint8_t kept1 = 0;
    uint8_t perSkill = 0;
    uint8_t state = 0;  // 1 arrives as 0; 4 is cooling down
    uint32_t coolDownMs = 0;
    uint8_t kept2 = 0;
    uint32_t expiry = 0;  // server clock seconds, 0 = none
};

// One active effect (32 bytes on the wire).
struct MapLoginEffect {
    uint16_t skillId = 0;
    uint8_t level = 0;
    uint32_t elapsedMs = 0;  // how long the effect has already run
    uint8_t kind = 5;
    uint32_t durationMs = 0;
    uint32_t causerSerial = 0;
};

class ByteReader;
// Both read one record from its start; the entity appearance lists carry the same records.
MapLoginSkillSlot ReadMapLoginSkillSlot(ByteReader& r);
MapLoginEffect ReadMapLoginEffect(ByteReader& r);
