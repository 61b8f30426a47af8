#pragma once
// One server command with its per-target results, owned by the command manager.
// Minimal for now: only the words the swing timing and the command states read (the command issue
// fills the rest).
#include <cstdint>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

struct NetCommandRecord {
    int32_t m_FirstWord = 0;
    int32_t m_ActionId = 0;
    uint8_t m_ActionKind = 0;

    // Command states
    uint32_t m_Kind = 0;     // 0 skill command, 1 combat result
    uint16_t m_SkillId = 0;  // 0 for a plain attack
    uint8_t m_TargetCount = 0;
    HalixID2 m_Target;      // identity of the first target entry
    uint8_t m_bCancel = 0;  // set when the client gives the skill up
    D3DXVECTOR3 m_GroundPoint{0, 0, 0};
    uint8_t m_SkillTargetCount = 0;
    HalixID2 m_SkillTargets[10];  // the skill target is the first
};
