#pragma once
// One arrow that passes through a line of targets: it stops at the first, and the controller applies
// the hit of one more target each frame until none is left.
#include <cstdint>

#include "skill/MultiShotArrow.h"

class DrillShotArrow : public MultiShotArrow {
public:
    void Update() override;
    void Reset() override;
    // Flies straight at the aim point: no spread.
    void Start() override { TargetTraceFlyingObject::Start(); }

    void SetTarget(const HalixID2& target) { m_Target = target; }
    int8_t GetDrillIndex() const { return m_DrillIndex; }

protected:
    void OnReachTarget() override { m_State = 2; }

private:
    int8_t m_DrillIndex = 0;
};
