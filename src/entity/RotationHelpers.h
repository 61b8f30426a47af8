#pragma once
// Small stateless helpers of the game frame, the entities, the effects and the map windows: rotations
// of four-row float blocks, heading angles, angle wrapping, a time span, and tests on the attack
// result records the entities receive (the hit and action records are the network layer's).
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "net/NetCommand.h"
#include "platform/d3d9/D3DXMath.h"

// Four rows of (x, y, z, w): a row-major 4x4 matrix or four homogeneous corner points.
struct BillboardQuad {
    float m[4][4] = {};

    static BillboardQuad Identity();
    float* Data() { return &m[0][0]; }

    // Each row's (y, z) turned by angle radians about X.
    static void RotateX(BillboardQuad& quad, float angle);
    // Each row's (x, y) turned by angle radians about Z.
    static void RotateZ(BillboardQuad& quad, float angle);
};

// The unit z axis carried through rotations about X, Y and Z by the three angles, in that order.
D3DXVECTOR3 EulerToForward(const D3DXVECTOR3& angles);
// Heading in the XZ plane from +z, positive towards +x. A direction with no XZ length gives +pi/2.
float DirectionToYaw(const D3DXVECTOR3& direction);
D3DXVECTOR3 DirectionToYawRotation(const D3DXVECTOR3& direction);
// Into [0, 2 pi] with single-precision constants; exactly -2 pi gives 2 pi.
float WrapAngle2Pi(float angle);
int64_t MakeTimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);

struct HitResultSet {
    uint32_t m_Kind = 0;
    uint8_t m_Count = 0;
    std::vector<HitResult> m_Hits;

    // The hits the count names that are really there.
    size_t UsableCount() const { return m_Count < m_Hits.size() ? m_Count : m_Hits.size(); }
    bool IsKindOneFirstStateFive() const;
    bool AllHitsOnSameTarget() const;
};
