#pragma once
// A line of explosions that walks from the caster towards the target: ten jittered points on the
// ground along the heading, one step effect (the skill's subtype-23 entry) started at each in turn.
#include <cstdint>

#include "effect/CSpecialEffectBaseInstance.h"
#include "platform/d3d9/D3DXMath.h"

class CStraightEffect final : public CSpecialEffectBaseInstance {
public:
    static constexpr int kMaxSteps = 10;
    static constexpr int32_t kStepSubtype = 23;
    static constexpr float kJitter = 30.0f;
    // Divided by the step count in whole seconds: the walks in use (six and seven steps) take one
    // step per update.
    static constexpr unsigned kWalkSeconds = 5;

    CStraightEffect() = default;

    void Setup(float sx, float sy, float sz, float tx, float ty, float tz, float length, int stepCount);
    bool Process() override;

    void SetSkillId(uint32_t skillId) { m_SkillId = skillId; }
    uint32_t GetSkillId() const { return m_SkillId; }
    int GetStepCount() const { return m_StepCount; }
    int GetNextStep() const { return m_NextStep; }
    double GetStepInterval() const { return m_StepInterval; }
    float GetLength() const { return m_Length; }
    const D3DXVECTOR3& GetStart() const { return m_Start; }
    const D3DXVECTOR3& GetStepPoint(int i) const { return m_Points[i]; }

private:
    void End();

    D3DXVECTOR3 m_Start{0, 0, 0};
    float m_Length = 0.0f;
    double m_StepInterval = 0.0;
    double m_LastStepTime = 0.0;
    int m_StepCount = 0;
    uint32_t m_SkillId = 0;
    D3DXVECTOR3 m_Points[kMaxSteps] = {};
    int m_NextStep = 0;
};
