/*
 * Rolls a seeded value forward by shifting it left by an amount taken from the value itself.
 */
#include "core/CMessageToken.h"

CMessageToken::ShiftRule CMessageToken::s_Rule;

void CMessageToken::Seed(uint32_t seed, uint32_t ownerId) {
    m_nValue = seed;
    m_nOwnerId = ownerId;
}

uint32_t CMessageToken::Next() {
    const uint32_t modulus = s_Rule.modulus ? s_Rule.modulus : 1;
    const uint32_t shift = m_nValue % modulus + s_Rule.added;
    // With the built-in rule 10 shifts by 10 % 7 + 1 = 4 and becomes 160; 0 stays 0.
    m_nValue = shift >= 32 ? 0 : m_nValue << shift;
    return m_nValue;
}
