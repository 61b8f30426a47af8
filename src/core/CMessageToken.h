#pragma once
// The per-character rolling value the server seeds and the client advances once for each message
// that carries it, so that the server can check the sequence.
#include <cstdint>

class CMessageToken {
public:
    // The rule the server checks: the value is shifted left by (value % modulus) + added. The client
    // uses the built-in values; they must match the server's.
    struct ShiftRule {
        uint32_t modulus = 7;
        uint32_t added = 1;
    };

    CMessageToken() = default;
    virtual ~CMessageToken() = default;

    void Seed(uint32_t seed, uint32_t ownerId);
    // Advances the value and returns it. A shift of 32 or more gives 0, as a shift out of the word would.
    uint32_t Next();

    uint32_t GetOwnerId() const { return m_nOwnerId; }
    uint32_t GetValue() const { return m_nValue; }

    static void SetShiftRuleForTesting(const ShiftRule& rule) { s_Rule = rule; }
    static const ShiftRule& GetShiftRule() { return s_Rule; }

private:
    uint32_t m_nOwnerId = 0;
    uint32_t m_nValue = 0;
    static ShiftRule s_Rule;
};
