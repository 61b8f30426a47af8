/*
 * Vector helpers on top of the D3DX functions: normalising, comparing, and finding perpendicular
 * or randomly tilted vectors. RandomPerpendicular builds on the others, taking its turning axis
 * from Perpendicular when no reference is given and making both turns with a quaternion.
 */
#include "render/HalixVector3.h"

#include <cmath>

#include "platform/win32/Crt.h"
#include "render/HalixQuaternion.h"

const HalixVector3 HalixVector3::AxisX(1.0f, 0.0f, 0.0f);
const HalixVector3 HalixVector3::AxisY(0.0f, 1.0f, 0.0f);
const HalixVector3 HalixVector3::Zero(0.0f, 0.0f, 0.0f);

float HalixVector::normalize(D3DXVECTOR3* v) {
    const float len = D3DXVec3Length(v);
    if (len == 0.0f) return 0.0f;
    const float inv = 1.0f / len;
    *v *= inv;
    return inv;
}

bool HalixVector3::IsNear(const HalixVector3& other, float epsilon) const {
    return std::fabs(x - other.x) <= epsilon && std::fabs(y - other.y) <= epsilon &&
           std::fabs(z - other.z) <= epsilon;
}

float HalixVector3::NormalizeIfLonger(float threshold) {
    const float len = D3DXVec3Length(this);
    // Written as a negated test so that a NaN length also leaves the vector alone.
    if (!(len > threshold)) return 0.0f;
    *this /= len;
    return len;
}

HalixVector3* HalixVector3::Perpendicular(HalixVector3* out) const {
    D3DXVECTOR3 p;
    D3DXVec3Cross(&p, this, &AxisX);
    // The product with X vanishes for a vector along X, which cannot also lie along Y. A zero
    // vector still gives zero.
    if (D3DXVec3LengthSq(&p) < 1e-12f) D3DXVec3Cross(&p, this, &AxisY);
    *out = p;
    return out;
}

HalixVector3* HalixVector3::RandomPerpendicular(HalixVector3* out, float tilt,
                                                const HalixVector3& reference) const {
    // The angle scale assumes the Windows runtime's rand() range.
    return RandomPerpendicular(out, tilt, reference, win32::CrtRand());
}

HalixVector3* HalixVector3::RandomPerpendicular(HalixVector3* out, float tilt, const HalixVector3& reference,
                                                int randValue) const {
    HalixVector3 q = reference;
    if (reference.IsNear(Zero, 0.0001f)) Perpendicular(&q);
    // Maps the draw to a full turn: 0 gives 0, 32767 gives 6.283184, just under two pi.
    const float angle = static_cast<float>(randValue) * (1.0f / 32767.0f) * 6.283184f;
    // Turns are about unit axes, so a vector of any length keeps its length.
    D3DXVECTOR3 axis = *this;
    NormalizeInPlace(&axis);
    HalixQuaternion rot;
    rot.SetAxisAngle(angle, axis);
    D3DXVECTOR3 turned;
    rot.RotateVector(&turned, &q);
    NormalizeInPlace(&turned);
    rot.SetAxisAngle(tilt, turned);
    D3DXVECTOR3 result;
    // The first turn swung q around this vector by the random angle; this one tilts the vector
    // about the swung q.
    rot.RotateVector(&result, this);
    *out = result;
    return out;
}
