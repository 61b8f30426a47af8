/*
 * Turns the rows of four-float blocks about an axis, converts between angles and directions, wraps
 * angles, adds up a time span and tests hit results. EulerToForward chains the row rotations, and
 * DirectionToYawRotation puts the result of DirectionToYaw into a rotation vector. Angles are in
 * radians.
 */
#include "entity/RotationHelpers.h"

#include <cmath>

#include "entity/CBiotic.h"

BillboardQuad BillboardQuad::Identity() {
    BillboardQuad q;
    for (int i = 0; i < 4; ++i) q.m[i][i] = 1.0f;
    return q;
}

// Works on each row in place, so y and z are copied before either is overwritten. The x and w
// columns stay as they are. A positive angle takes +z towards -y: the row (0, 0, 1) becomes (0,
// -sin, cos).
void BillboardQuad::RotateX(BillboardQuad& quad, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    for (auto& row : quad.m) {
        float y = row[1], z = row[2];
        row[1] = c * y - s * z;
        row[2] = s * y + c * z;
    }
}

void BillboardQuad::RotateZ(BillboardQuad& quad, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    for (auto& row : quad.m) {
        float x = row[0], y = row[1];
        row[0] = c * x - s * y;
        row[1] = s * x + c * y;
    }
}

D3DXVECTOR3 EulerToForward(const D3DXVECTOR3& angles) {
    BillboardQuad q = BillboardQuad::Identity();
    BillboardQuad::RotateX(q, angles.x);
    RotateMatrixY(q.Data(), angles.y);
    BillboardQuad::RotateZ(q, angles.z);
    // The third row began as the unit z axis (0, 0, 1), so after the three turns it holds the
    // forward direction.
    return D3DXVECTOR3(q.m[2][0], q.m[2][1], q.m[2][2]);
}

float DirectionToYaw(const D3DXVECTOR3& direction) {
    float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Without XZ length the division is skipped, because 0 / 0 would give NaN.
    float z = length != 0.0f ? direction.z / length : direction.z;
    // Rounding can take a normalised z just past 1.
    if (z > 1.0f) z = 1.0f;
    // Outside [-1, 1] acos would return NaN.
    if (z < -1.0f) z = -1.0f;
    float yaw = std::acos(z);
    // acos covers only 0 to pi, so the sign of x picks the side: (1, 0, 0) gives pi/2 and (-1, 0,
    // 0) gives -pi/2. Straight back, (0, 0, -1), gives +pi.
    return direction.x < 0.0f ? -yaw : yaw;
}

D3DXVECTOR3 DirectionToYawRotation(const D3DXVECTOR3& direction) {
    return D3DXVECTOR3(0.0f, DirectionToYaw(direction), 0.0f);
}

// Takes off whole turns, and for a negative angle adds one more to lift it above zero. 7 has one
// whole turn and gives about 0.717; -7 has turns = -1, so two turns are added, giving about 5.566.
float WrapAngle2Pi(float angle) {
    constexpr float kInvTwoPi = 0.15915494f;
    constexpr float kTwoPi = 6.2831855f;
    float turns = std::trunc(angle * kInvTwoPi);
    if (angle >= 0.0f) return angle - turns * kTwoPi;
    return angle + (1.0f - turns) * kTwoPi;
}

int64_t MakeTimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
    // The days are widened first, so the whole sum runs in 64 bits. 1 day, 2 hours, 3 minutes and
    // 4 seconds give 93784 seconds.
    return ((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
}

bool HitResultSet::IsKindOneFirstStateFive() const {
    // The count is tested before the first hit is read, since the list may be empty.
    return m_Kind == 1 && UsableCount() > 0 && m_Hits[0].m_State == 5;
}

bool HitResultSet::AllHitsOnSameTarget() const {
    size_t count = UsableCount();
    // One hit alone does not count as hits on the same target.
    if (count < 2) return false;
    for (size_t i = 1; i < count; ++i)
        if (!(m_Hits[i].m_Target == m_Hits[0].m_Target)) return false;
    return true;
}
