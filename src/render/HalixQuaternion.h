#pragma once

#include <cstdint>

#include "platform/d3d9/D3DXMath.h"
#include "render/HalixMatrix3.h"

// Rotation quaternion (x, y, z, w). Nothing normalises it: callers give unit axes.
class HalixQuaternion {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    void SetAxisAngle(const float& angle, const D3DXVECTOR3& axis);
    // Rotation matrix for column vectors.
    void ToMatrix(HalixMatrix3* out) const;
    D3DXVECTOR3* RotateVector(D3DXVECTOR3* out, const D3DXVECTOR3* in) const;
};

// floor(log2 n) for n >= 1; 0 for n <= 1.
std::int32_t Log2Floor(std::int32_t n);
