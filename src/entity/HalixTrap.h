#pragma once
// A trap placed in the world (kind 65): it idles, the attacker subtypes play the skill commands the
// server queues for them, and it breaks when destroyed. States a trap must never be in are reported.
#include <cstdint>

#include "entity/NetEntityClass2.h"

class HalixTrap : public NetEntityClass2 {
public:
    bool HandleStateEvent(int event, EntityMessage* message, StateID* state) override;
    void CheckState() override;
    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    // Drawn as a monster: name and life bar over it.
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;

    // Subtype 9; subtypes 10 and 15. Only attackers enter the attack states.
    bool IsAttackerA() const { return (m_ID.m_Type & 0xFFFF) == 9; }
    bool IsAttackerB() const { return (m_ID.m_Type & 0xFFFF) == 10 || (m_ID.m_Type & 0xFFFF) == 15; }
    bool IsAttacker() const { return IsAttackerA() || IsAttackerB(); }
    // The serial of the player who placed it: the trap value of its create record.
    int32_t GetOwnerSerial() const { return static_cast<int32_t>(GetTrapValue()); }
    // The animation and loop flag of a state, and the error the choice reports (null for none).
    static int32_t AnimationFor(uint32_t state, bool attacker, bool* loop, const char** error);

private:
    void EnterCommon(uint32_t state);
    void ExitCommon();
};
