#pragma once
// A shower of falling fireballs over a point: each drop starts high above it with its own falling
// effect (only when in view), speeds up every update and, on touching the terrain, ends its falling
// effect and starts the landing burst.
#include <cstdint>
#include <vector>

#include "effect/CSpecialEffectBaseInstance.h"
#include "platform/d3d9/D3DXMath.h"

class EffectInstance;
class EntityEffectList;

class CMeteoEffect final : public CSpecialEffectBaseInstance {
public:
    static constexpr float kAcceleration = -4.0f;
    static constexpr uint32_t kFallingEffectId = 5000;
    static constexpr const char* kFallingEffect = "0201_MA_TypeA_Fire_Hit";
    static constexpr const char* kLandingEffect = "0201_MA_TypeA_Fire_Hit_test";

    struct Drop {
        D3DXVECTOR3 position{0, 0, 0};
        float velocity = 0.0f;
        uint8_t active = 0;
        uint8_t landed = 0;
        // Owned by the local player's effect list, which may end it first: only compared, never
        // followed, until found in that list again.
        EffectInstance* falling = nullptr;
    };

    CMeteoEffect() = default;

    void Setup(float cx, float cy, float cz, int dropCount);
    bool Process() override;

    void SetSkillId(uint32_t skillId) { m_SkillId = skillId; }
    uint32_t GetSkillId() const { return m_SkillId; }
    const D3DXVECTOR3& GetCentre() const { return m_Centre; }
    const std::vector<Drop>& GetDrops() const { return m_Drops; }
    std::vector<Drop>& Drops() { return m_Drops; }

private:
    D3DXVECTOR3 m_Centre{0, 0, 0};
    float m_Acceleration = 0.0f;
    double m_LastUpdateTime = 0.0;
    uint32_t m_SkillId = 0;
    std::vector<Drop> m_Drops;
};
