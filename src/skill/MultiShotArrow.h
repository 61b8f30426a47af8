#pragma once
// Arrows of a volley: each leaves along its own spread vector and bends towards its target, half
// homing and half keeping its course, at a fixed speed. Spread volleys fan out in a fixed order of
// angles that runs on from one volley to the next.
#include "skill/TargetTraceFlyingObject.h"

class MultiShotArrow : public TargetTraceFlyingObject {
public:
    static constexpr float kSpeed = 4500.0f;
    static constexpr float kHoming = 50.0f;
    static constexpr float kLifetime = 3.0f;
    static constexpr int kSpreadCount = 8;

    void Fly() override;
    void Reset() override;
    void Start() override;

    const D3DXVECTOR3& GetSpreadVector() const { return m_SpreadVector; }
    static float SpreadAngle(int index);
    static int GetSpreadCounter() { return s_SpreadCounter; }
    static void SetSpreadCounterForTesting(int value) { s_SpreadCounter = value; }

protected:
    // The spread vector turned about the direction by angle, from a vector perpendicular to it.
    void SpreadAbout(float angle, bool unitPerpendicular);
    // Reached the target: state 3, or 2 for a drill arrow that goes on to the next one.
    virtual void OnReachTarget() { m_State = 3; }

    D3DXVECTOR3 m_SpreadVector{0.0f, 0.0f, 0.0f};

private:
    inline static int s_SpreadCounter = 0;
};
