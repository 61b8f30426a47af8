#pragma once
// A curve given by one formula over its whole interval: numeric length and Newton inversion.
#include "effect/EffectCurve.h"

class EffectOnePieceCurve : public EffectCurve {
public:
    using EffectCurve::EffectCurve;

    float GetLength(float t0, float t1) const override;
    float GetTimeAtLength(float length, int iterations, float tolerance) const override;
};
