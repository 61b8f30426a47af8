#pragma once
// Small stateless helpers of the game frame, the entities, the effects and the map windows: rotations
// of four-row float blocks, heading angles, angle wrapping, a time span, and tests on the attack
// result and action records the entities receive.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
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

// One target of an attack result (48 bytes on the wire).
struct HitResult {
    uint32_t m_State = 0;  // 2 hit, 3 killed, 4 always shown, 5 not shown
    HalixID2 m_Target;
    uint32_t m_ResultCode = 0;
    int32_t m_TotalDamage = 0;
    uint16_t m_Value = 0;
    uint32_t m_Sequence = 0;
    int32_t m_HitPointsLeft = 0;
    int32_t m_ManaLeft = 0;
    int32_t m_BaseDamage = 0;
    int32_t m_ExtraDamage = 0;
    uint8_t m_Flag = 0;

    bool IsKilled() const { return m_HitPointsLeft <= 0; }
};
static_assert(sizeof(HitResult) == 48);

struct HitResultSet {
    uint32_t m_Kind = 0;
    uint8_t m_Count = 0;
    std::vector<HitResult> m_Hits;

    // The hits the count names that are really there.
    size_t UsableCount() const { return m_Count < m_Hits.size() ? m_Count : m_Hits.size(); }
    bool IsKindOneFirstStateFive() const;
    bool AllHitsOnSameTarget() const;
};

struct ActionInfo {
    uint8_t m_Kind = 0;
    uint16_t m_Code = 0;

    bool IsNotKindOne() const { return m_Kind != 1; }
    bool IsListedCode() const;
    bool IsSecondListCode() const;
};
