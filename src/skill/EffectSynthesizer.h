#pragma once
// Minimal stand-in for the effect engine's synthesizer: only the per-frame list of arrows that the
// frame manager empties after each display. Drawing arrows comes with the skills issue.
#include <cstddef>

class EffectSynthesizer {
public:
    EffectSynthesizer() { s_pInstance = this; }
    ~EffectSynthesizer() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    EffectSynthesizer(const EffectSynthesizer&) = delete;
    EffectSynthesizer& operator=(const EffectSynthesizer&) = delete;

    static EffectSynthesizer* GetInstance() { return s_pInstance; }

    void ClearArrows() { m_ArrowCount = 0; }
    size_t m_ArrowCount = 0;

private:
    inline static EffectSynthesizer* s_pInstance = nullptr;
};
