#pragma once

#include "platform/d3d9/D3DXMath.h"

// The engine's 3-float vector; same layout as D3DXVECTOR3, so the D3DX functions take it directly.
class HalixVector3 : public D3DXVECTOR3 {
public:
    using D3DXVECTOR3::D3DXVECTOR3;
    HalixVector3() = default;
    HalixVector3(const D3DXVECTOR3& v) : D3DXVECTOR3(v) {}

    static const HalixVector3 AxisX;
    static const HalixVector3 AxisY;
    // Many callers pass this to mean "no vector given".
    static const HalixVector3 Zero;

    bool IsNear(const HalixVector3& other, float epsilon) const;
    // Divides by the length when that exceeds threshold and returns it; else leaves the vector, returns 0.
    float NormalizeIfLonger(float threshold);
    // this x X, or this x Y when that is (nearly) zero; not normalised.
    HalixVector3* Perpendicular(HalixVector3* out) const;
    // This vector tilted by tilt towards a random direction around it (about reference when one is given).
    HalixVector3* RandomPerpendicular(HalixVector3* out, float tilt, const HalixVector3& reference) const;
    // The same with the random draw given: randValue in 0..32767.
    HalixVector3* RandomPerpendicular(HalixVector3* out, float tilt, const HalixVector3& reference,
                                      int randValue) const;
};

struct HalixVector {
    // Scales v to unit length in place, leaving a zero vector unchanged; returns 1 / length, or 0.
    static float normalize(D3DXVECTOR3* v);
};

// The effect and skill code's name for HalixVector::normalize.
inline float NormalizeInPlace(D3DXVECTOR3* v) {
    return HalixVector::normalize(v);
}
