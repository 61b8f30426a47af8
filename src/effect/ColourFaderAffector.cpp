/*
 * Shifts particle colours by a per-second amount for each channel. The amounts arrive through
 * SetAmount, directly or as text through the setting table that the constructor fills, and Affect
 * turns them into whole steps for the tick.
 */
#include "effect/ColourFaderAffector.h"

#include <algorithm>
#include <cmath>

#include "effect/AffectorSettingTable.h"
#include "effect/EmitterParticle.h"
#include "effect/EmitterParticleSet.h"

ColourFaderAffector::ColourFaderAffector() : ParticleAffector(TYPE_NAME) {
    // The table is shared by the class, so only the affector that creates it goes on to fill it;
    // filling it again would list each setting twice.
    if (!CreateSettingTable("ColourFaderAffector")) return;
    AffectorSettingTable* table = MutableSettingTable();
    const char* const names[4] = {"red", "green", "blue", "alpha"};
    const AffectorSettingAccessor* const accessors[4] = {&RedAmountAccessor(), &GreenAmountAccessor(),
                                                         &BlueAmountAccessor(), &AlphaAmountAccessor()};
    for (int i = 0; i < 4; ++i) {
        const std::string description = std::string("The amount by which to adjust the ") + names[i] +
                                        " component of particles per second.";
        table->AddSetting({EffectTypeName(names[i]), EffectTypeName(description), 1}, accessors[i]);
    }
}

void ColourFaderAffector::SetAmount(int channel, int32_t amount) {
    // The channel doubles as the array index, so one out of range is ignored here and reads as 0
    // in GetAmount.
    if (channel >= CHANNEL_RED && channel <= CHANNEL_ALPHA) m_Amounts[channel] = amount;
}

int32_t ColourFaderAffector::GetAmount(int channel) const {
    return channel >= CHANNEL_RED && channel <= CHANNEL_ALPHA ? m_Amounts[channel] : 0;
}

namespace {

// Whole steps per tick, toward zero. A negative amount fades the channel; a step never exceeds the
// channel range.
int32_t TickStep(int32_t amount, float tickTime) {
    const float step = static_cast<float>(amount) * tickTime;
    // Converting NaN to an integer is undefined, and clamp would let it through, so the test comes
    // before the cast.
    if (!std::isfinite(step)) return 0;
    // An amount of 50 over a tick of 0.25 gives 12.5 and so a step of 12; an amount of 3 gives
    // 0.75 and so no change in that tick.
    return static_cast<int32_t>(std::clamp(std::trunc(step), -255.0f, 255.0f));
}

int32_t Faded(int32_t channel, int32_t step) {
    // Stops at the ends instead of wrapping: 250 with a step of 12 becomes 255.
    return std::clamp(channel + step, 0, 255);
}

}  // namespace

void ColourFaderAffector::Affect(EmitterParticleSet& system, float tickTime) {
    // The steps depend only on the amounts and the tick, so they are worked out once and shared by
    // all particles.
    const int32_t dr = TickStep(m_Amounts[CHANNEL_RED], tickTime);
    const int32_t dg = TickStep(m_Amounts[CHANNEL_GREEN], tickTime);
    const int32_t db = TickStep(m_Amounts[CHANNEL_BLUE], tickTime);
    const int32_t da = TickStep(m_Amounts[CHANNEL_ALPHA], tickTime);
    for (size_t n = 0; n < system.GetParticleCount(); ++n) {
        EmitterParticle* particle = system.GetParticle(n);
        if (!particle) continue;
        EffectColour& c = particle->colour;
        c.red = Faded(c.red, dr);
        c.green = Faded(c.green, dg);
        c.blue = Faded(c.blue, db);
        c.alpha = Faded(c.alpha, da);
    }
}
