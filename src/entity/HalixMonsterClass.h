#pragma once
// The monster (kind 4) and base of the pet: its own animation per state, speed from its template
// and the info sprite over it.
#include <cstdint>

#include "entity/NetEntityClass2.h"

class HalixMonsterClass : public NetEntityClass2 {
public:
    HalixMonsterClass() = default;
    ~HalixMonsterClass() override = default;

    void CheckState() override {}
    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    void OnAnimationChanged() override {}
    float GetMoveSpeed() override;

    // The animation id and looping flag of a state; -1 when nothing is to play.
    int32_t MonsterAnimationForState(uint32_t state, bool* loop);
    int32_t GetTargetTextLength() const { return m_nTargetTextLength; }
    void SetTargetTextLength(int32_t length) { m_nTargetTextLength = length; }
    // Template speed x 5 in 0x60001, x 10 in 0x60008, x the catch-up factor.
    static float TemplateSpeedRule(const NetEntityClass2& entity, float catchUp);
    // The monster's draw, which traps and statues share: nothing until the actor has loaded, the info
    // sprite with the flag when every monster's info is shown or the entity is under the cursor, then
    // the body.
    static void RenderAsMonster(NetEntityClass2& entity, uint32_t first, uint32_t collisionFlag,
                                uint32_t renderType, uint32_t mountFlag);

protected:
    int32_t m_nTargetTextLength = -1;
};
