#pragma once

#include "platform/d3d9/D3DXMath.h"

// 3 x 3 rotation matrix, row-major, applied to column vectors.
class HalixMatrix3 {
public:
    float m[3][3] = {};

    HalixMatrix3& Assign(const HalixMatrix3& source);
    float* Row(int i) { return m[i]; }
    const float* Row(int i) const { return m[i]; }
    // out = M x in; out may be in.
    D3DXVECTOR3* Transform(D3DXVECTOR3* out, const D3DXVECTOR3* in) const;
};
