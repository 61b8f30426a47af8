#pragma once
// The 33-byte skill use record: the body of a skill use message and what a network command carries.
#include <cstddef>
#include <cstdint>

#include "core/HalixID2.h"

struct SkillUseRecord {
    static constexpr size_t kSize = 33;
    enum Phase : uint8_t {
        kEnd = 1,
        kRepeat = 2,
        kCast = 3,
        kTakeEffect = 4,
        kEffectStarted = 6,
        kEffectEnded = 7,
        kValue = 8
    };

    HalixID2 owner;
    uint16_t skillId = 0;
    uint8_t phase = 0;
    uint8_t carried[12] = {};
    uint8_t level = 0;
    uint8_t targetCount = 0;
    HalixID2 target;

    // False (and nothing read) when fewer than 33 bytes are given.
    static bool Read(const uint8_t* data, size_t size, SkillUseRecord* out);
    void Write(uint8_t* out33) const;
    // What state changes store into the learned skill: the first target's id.
    int32_t UseValue() const { return static_cast<int32_t>(target.m_ID); }
};
