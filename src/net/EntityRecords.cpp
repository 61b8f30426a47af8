/*
 * Compares positions axis by axis, so small differences on several axes do not add up.
 */
#include "net/EntityRecords.h"

#include <cmath>

bool AreVectorsDifferent(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    constexpr float kEpsilon = 0.0001f;
    return std::fabs(a.x - b.x) >= kEpsilon || std::fabs(a.y - b.y) >= kEpsilon ||
           std::fabs(a.z - b.z) >= kEpsilon;
}
