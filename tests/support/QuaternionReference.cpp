/*
 * Does quaternion products, axis-angle conversion, slerp and inverse vector rotation in plain
 * double arithmetic. RefSlerp is built from two RefMultiply calls, while RefRotateInverse goes
 * through a matrix and shares no code with them. No function normalises a quaternion, so RefSlerp
 * and RefRotateInverse need unit input.
 */
#include "support/QuaternionReference.h"

#include <cmath>

namespace testsupport {

RefQuat RefMultiply(const RefQuat& a, const RefQuat& b) {
    // (s1, v1)(s2, v2) = (s1 s2 - v1.v2, s1 v2 + s2 v1 + v1 x v2)
    const double s1 = a[3], s2 = b[3];
    const RefVec v1{a[0], a[1], a[2]}, v2{b[0], b[1], b[2]};
    const RefVec cross{v1[1] * v2[2] - v1[2] * v2[1], v1[2] * v2[0] - v1[0] * v2[2],
                       v1[0] * v2[1] - v1[1] * v2[0]};
    const double dot = v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2];
    return {s1 * v2[0] + s2 * v1[0] + cross[0], s1 * v2[1] + s2 * v1[1] + cross[1],
            s1 * v2[2] + s2 * v1[2] + cross[2], s1 * s2 - dot};
}

RefQuat RefAxisAngle(const RefVec& axis, double angle) {
    // Dividing by the length lets callers pass an axis of any length except zero.
    const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double s = std::sin(angle / 2) / len;
    return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)};
}

RefQuat RefSlerp(const RefQuat& a, RefQuat const& bIn, double t) {
    RefQuat b = bIn;
    // The shorter arc: b and -b are the same rotation.
    if (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0)
        for (double& c : b) c = -c;
    // The conjugate equals the inverse only because a is a unit quaternion.
    const RefQuat aInverse{-a[0], -a[1], -a[2], a[3]};
    const RefQuat r = RefMultiply(aInverse, b);
    const double sinHalf = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double half = std::atan2(sinHalf, r[3]);
    RefQuat power{0, 0, 0, 1};
    // Below this the rotations coincide and the division would fail, so the identity stays and the
    // result is a. From the identity to 90 degrees about z at t = 0.5, half is 0.785 and power
    // becomes (0, 0, 0.383, 0.924), which is 45 degrees.
    if (sinHalf > 1e-12) {
        const double k = std::sin(t * half) / sinHalf;
        power = {r[0] * k, r[1] * k, r[2] * k, std::cos(t * half)};
    }
    return RefMultiply(a, power);
}

RefVec RefRotateInverse(const RefQuat& q, const RefVec& v) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // Rows of the matrix of the rotation q v q*; the inverse rotation applies its transpose.
    const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    // The first index runs over v, which is the transpose: 90 degrees about z takes (1, 0, 0) to
    // (0, -1, 0).
    return {m[0][0] * v[0] + m[1][0] * v[1] + m[2][0] * v[2],
            m[0][1] * v[0] + m[1][1] * v[1] + m[2][1] * v[2],
            m[0][2] * v[0] + m[1][2] * v[1] + m[2][2] * v[2]};
}

}  // namespace testsupport
