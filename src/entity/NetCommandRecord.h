#pragma once
// One server command with its per-target results, owned by the command manager.
// Minimal for now: only the words the swing timing and the command states read (the command issue
// fills the rest).
#include <cstdint>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "entity/RotationHelpers.h"

struct NetCommandRecord {
    int32_t m_FirstWord = 0;
    int32_t m_ActionId = 0;
    uint8_t m_ActionKind = 0;

    // Command states
    uint32_t m_Kind = 0;     // 0 skill command, 1 combat result
    uint16_t m_SkillId = 0;  // 0 for a plain attack
    HalixID2 m_Target;      // identity of the first target entry
    uint8_t m_bCancel = 0;  // set when the client gives the skill up
    D3DXVECTOR3 m_GroundPoint{0, 0, 0};
    uint8_t m_SkillTargetCount = 0;
    HalixID2 m_SkillTargets[10];  // the skill target is the first

    // Targets and hits
    static constexpr int kMaxTargets = 10;
    // The block the skill state takes whole: skill id, phase, level, extra-target count, primary target.
    struct SkillEffectRecord {
        uint16_t m_SkillId = 0;
        uint8_t m_Phase = 0;
        uint8_t m_Level = 0;
        uint8_t m_ExtraTargetCount = 0;
        HalixID2 m_PrimaryTarget;
    };
    HalixID2 m_Attacker;
    uint8_t m_TargetCount = 0;
    HitResult m_Targets[kMaxTargets];
    uint8_t m_ItemSkillFlag = 0;
    SkillEffectRecord m_SkillEffect;
    HalixID2 m_ExtraTargets[kMaxTargets];

    // The kind word: 0 skill command, 1 action command; the action id is the skill id (0 plain attack)
    // and the action kind the action code (4: no hit to show).
    uint16_t GetSkillId() const { return static_cast<uint16_t>(m_ActionId); }
    uint8_t GetActionCode() const { return m_ActionKind; }
    // The targets really held, whatever count the server gave.
    int GetUsableTargetCount() const { return m_TargetCount < kMaxTargets ? m_TargetCount : kMaxTargets; }
    // The extra-target entries follow the primary target: one fewer than the count, none for a count of 0.
    int GetUsableExtraTargetCount() const {
        const int n = m_SkillEffect.m_ExtraTargetCount == 0 ? 0 : m_SkillEffect.m_ExtraTargetCount - 1;
        return n < kMaxTargets ? n : kMaxTargets;
    }
};
