#pragma once
// Changes the colour channels of the particles by fixed amounts per second.
#include "effect/ParticleAffector.h"

class ColourFaderAffector : public ParticleAffector {
public:
    static constexpr const char* TYPE_NAME = "ColourFader";
    enum Channel { CHANNEL_RED, CHANNEL_GREEN, CHANNEL_BLUE, CHANNEL_ALPHA };

    ColourFaderAffector();
    void Affect(EmitterParticleSet& system, float tickTime) override;
    void SetRed(int32_t amount) override { m_Amounts[CHANNEL_RED] = amount; }
    void SetGreen(int32_t amount) override { m_Amounts[CHANNEL_GREEN] = amount; }
    void SetBlue(int32_t amount) override { m_Amounts[CHANNEL_BLUE] = amount; }
    // The fourth record word of a fader is its alpha amount.
    void SetApplication(int32_t amount) override { m_Amounts[CHANNEL_ALPHA] = amount; }
    void SetAmount(int channel, int32_t amount);
    int32_t GetAmount(int channel) const;

private:
    int32_t m_Amounts[4] = {0, 0, 0, 0};
};
