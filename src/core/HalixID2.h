#pragma once
// Identity of an entity, item or message box: a (type, id) pair ordered by type, then id.
#include <cstddef>
#include <cstdint>
#include <functional>

struct HalixID2 {
    uint32_t m_Type = 0;  // kind in the high 16 bits, sub-kind in the low 16 bits
    uint32_t m_ID = 0;

    constexpr HalixID2() = default;
    constexpr HalixID2(uint32_t type, uint32_t id) : m_Type(type), m_ID(id) {}

    constexpr void Reset() {
        m_Type = 0;
        m_ID = 0;
    }
    constexpr bool IsNull() const { return m_Type == 0 && m_ID == 0; }

    friend constexpr bool operator==(const HalixID2& a, const HalixID2& b) {
        return a.m_Type == b.m_Type && a.m_ID == b.m_ID;
    }
    friend constexpr bool operator<(const HalixID2& a, const HalixID2& b) {
        return a.m_Type != b.m_Type ? a.m_Type < b.m_Type : a.m_ID < b.m_ID;
    }
};

static_assert(sizeof(HalixID2) == 8);

template <>
struct std::hash<HalixID2> {
    size_t operator()(const HalixID2& k) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(k.m_Type) << 32) | k.m_ID);
    }
};
