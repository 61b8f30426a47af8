#pragma once
// A state or command of an entity's state machine: family in the high 16 bits, index in the low 16 bits.
#include <cstdint>

struct StateID {
    uint32_t m_Value = 0x00010002;

    constexpr StateID() = default;
    constexpr explicit StateID(uint32_t value) : m_Value(value) {}

    constexpr StateID& Set(uint32_t value) {
        m_Value = value;
        return *this;
    }
    constexpr uint32_t Get() const { return m_Value; }
    constexpr uint16_t Family() const { return static_cast<uint16_t>(m_Value >> 16); }
    constexpr uint16_t Index() const { return static_cast<uint16_t>(m_Value & 0xFFFF); }

    friend constexpr bool operator==(const StateID& a, const StateID& b) { return a.m_Value == b.m_Value; }
};

static_assert(sizeof(StateID) == 4);
