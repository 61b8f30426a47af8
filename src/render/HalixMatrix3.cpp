#include "render/HalixMatrix3.h"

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
