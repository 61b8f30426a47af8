/*
 * Turns an axis and angle into a quaternion, expands it to a 3x3 matrix and rotates vectors
 * through it; a separate helper takes integer logarithms.
 */
#include "render/HalixQuaternion.h"

#include <cmath>

void HalixQuaternion::SetAxisAngle(const float& angle, const D3DXVECTOR3& axis) {
    const float h = angle * 0.5f;
    const float s = std::sin(h);
    w = std::cos(h);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

void HalixQuaternion::ToMatrix(HalixMatrix3* out) const {
    float(&m)[3][3] = out->m;
    // A quarter turn about z has z = w = 0.7071, so m[0][1] is -1 and m[1][0] is 1: +x turns to
    // +y.
    m[0][0] = 1.0f - (2.0f * z * z + 2.0f * y * y);
    m[0][1] = 2.0f * y * x - 2.0f * z * w;
    m[0][2] = 2.0f * z * x + 2.0f * y * w;
    m[1][0] = 2.0f * y * x + 2.0f * z * w;
    m[1][1] = 1.0f - (2.0f * z * z + 2.0f * x * x);
    m[1][2] = 2.0f * z * y - 2.0f * x * w;
    m[2][0] = 2.0f * z * x - 2.0f * y * w;
    m[2][1] = 2.0f * z * y + 2.0f * x * w;
    m[2][2] = 1.0f - (2.0f * y * y + 2.0f * x * x);
}

D3DXVECTOR3* HalixQuaternion::RotateVector(D3DXVECTOR3* out, const D3DXVECTOR3* in) const {
    HalixMatrix3 m;
    ToMatrix(&m);
    return m.Transform(out, in);
}

std::int32_t Log2Floor(std::int32_t n) {
    std::int32_t count = 0;
    // 8 halves to 4, 2, 1: result 3.
    for (n /= 2; n > 0; n /= 2) ++count;
    return count;
}
