#pragma once
// An independent quaternion reference for tests, in double precision and computed another way
// than the code under test: slerp as a * (a^-1 * b)^t through the relative rotation's angle, and
// the inverse rotation of a vector through the transposed rotation matrix.
#include <array>

namespace testsupport {

using RefQuat = std::array<double, 4>;  // x, y, z, w
using RefVec = std::array<double, 3>;

RefQuat RefSlerp(const RefQuat& a, const RefQuat& b, double t);
// The vector part of conj(q) (v, 0) q, for a unit q.
RefVec RefRotateInverse(const RefQuat& q, const RefVec& v);
// Hamilton product a x b.
RefQuat RefMultiply(const RefQuat& a, const RefQuat& b);
// Unit quaternion of a rotation by angle (radians) about an axis.
RefQuat RefAxisAngle(const RefVec& axis, double angle);

}  // namespace testsupport
