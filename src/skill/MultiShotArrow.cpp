/*
 * Steers each arrow by blending two directions, the way to the aim point and the course kept in
 * m_SpreadVector. Start seeds that course, either from a perpendicular turned about the flight
 * direction or from the direction itself. Fly then mixes it anew on each step and stores the
 * result, so the bend builds up over the flight.
 */
#include "skill/MultiShotArrow.h"

#include "render/HalixQuaternion.h"

namespace {

constexpr float kPi = 3.14159265f;
// Opposite angles stand next to each other, so the two arrows of a pair leave on opposite sides.
constexpr float kMultiAngles[MultiShotArrow::kSpreadCount] = {0.0f,    kPi,         kPi / 4,     5 * kPi / 4,
                                                              kPi / 2, 3 * kPi / 2, 3 * kPi / 4, 7 * kPi / 4};

}  // namespace

float MultiShotArrow::SpreadAngle(int index) {
    // Wraps negative indexes too: -1 gives entry 7, 10 gives entry 2.
    return kMultiAngles[((index % kSpreadCount) + kSpreadCount) % kSpreadCount];
}

void MultiShotArrow::SpreadAbout(float angle, bool unitPerpendicular) {
    HalixVector3 side;
    HalixVector3(m_Direction).Perpendicular(&side);
    if (unitPerpendicular) NormalizeInPlace(&side);
    D3DXVECTOR3 axis = m_Direction;
    NormalizeInPlace(&axis);
    HalixQuaternion turn;
    turn.SetAxisAngle(angle, axis);
    turn.RotateVector(&m_SpreadVector, &side);
}

void MultiShotArrow::Start() {
    TargetTraceFlyingObject::Start();
    if (m_bSpread) {
        // The perpendicular may keep its length here, since Fly normalises the spread vector
        // before using it.
        SpreadAbout(SpreadAngle(s_SpreadCounter), false);
        s_SpreadCounter = (s_SpreadCounter + 1) % kSpreadCount;
    } else {
        m_SpreadVector = m_Direction;
    }
}

void MultiShotArrow::Reset() {
    TargetTraceFlyingObject::Reset();
    m_SpreadVector = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

void MultiShotArrow::Fly() {
    D3DXVECTOR3 aim;
    D3DXVECTOR3 shooterPosition;
    const bool aimed = OnUFOFlying(&aim, &shooterPosition);
    // A target without an actor holds the arrow where it is, its time standing still, until the target
    // has one or the controller goes with the target.
    if (!aimed) return;
    const float dt = FrameStep();
    m_FlightTime += dt;
    D3DXVECTOR3 toAim = aim - m_Position;
    NormalizeInPlace(&toAim);
    D3DXVECTOR3 spread = m_SpreadVector;
    NormalizeInPlace(&spread);
    D3DXVECTOR3 velocity = toAim * kHoming + spread * (100.0f - kHoming);
    NormalizeInPlace(&velocity);
    // With the aim along x and the course along y, the sum (50, 50, 0) becomes about (3182, 3182,
    // 0).
    velocity *= kSpeed;
    m_SpreadVector = velocity;
    const D3DXVECTOR3 next = m_Position + velocity * dt;
    // Running out of time ends the flight without OnReachTarget, and m_Position stays at the last
    // step.
    if (m_FlightTime > kLifetime) {
        m_State = 3;
        return;
    }
    const D3DXVECTOR3 left = aim - next;
    if (D3DXVec3Length(&left) < kArrivalDistance) {
        OnReachTarget();
        return;
    }
    m_Direction = velocity;
    NormalizeInPlace(&m_Direction);
    m_Position = next;
    AdvanceTrail();
}
