#pragma once
// A part that plays its template's sound once, at the part's place, when it starts.
#include <cstdint>

#include "effect/EffectPart.h"

class SoundPartTemplate;

class SoundPart : public EffectPart {
public:
    SoundPart(const SoundPartTemplate* part, EffectInstance* instance);
    ~SoundPart() override;

    void LoadResources() override {}
    void ReleaseResources() override {}
    bool Update(float dt) override;

    int32_t GetSoundKey() const { return m_SoundKey; }
    int32_t GetSoundNumber() const { return m_SoundNumber; }
    static void ResetCounterForTesting() { s_Counter = 0; }

private:
    inline static int32_t s_Counter = 0;
    int32_t m_SoundKey = 0;
    int32_t m_SoundNumber = 0;
};
