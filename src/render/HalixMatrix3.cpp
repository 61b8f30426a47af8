#include "render/HalixMatrix3.h"

HalixMatrix3& HalixMatrix3::Assign(const HalixMatrix3& source) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = source.m[i][j];
    return *this;
}

D3DXVECTOR3* HalixMatrix3::Transform(D3DXVECTOR3* out, const D3DXVECTOR3* in) const {
    // The summation order is kept so results match the stored data bit for bit.
    const float x = (m[0][2] * in->z + m[0][1] * in->y) + m[0][0] * in->x;
    const float y = (m[1][0] * in->x + m[1][2] * in->z) + m[1][1] * in->y;
    const float z = (m[2][0] * in->x + m[2][2] * in->z) + m[2][1] * in->y;
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}
