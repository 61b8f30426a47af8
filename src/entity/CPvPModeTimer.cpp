/*
 * Runs a PvP mode that lapses without a periodic update: asking for the time or the mode first
 * settles the seconds passed, and an entity's mode is read through its player.
 */
#include "entity/CPvPModeTimer.h"

#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "platform/win32/Time.h"

void CPvPModeTimer::Set(int32_t mode, int32_t seconds) {
    m_Mode = mode;
    m_Remaining = seconds;
    m_Start = win32::timeGetTime();
}

void CPvPModeTimer::Reset() {
    m_Mode = kNormal;
    m_Remaining = 0;
    m_Start = 0;
}

int32_t CPvPModeTimer::GetRemainingSeconds() {
    if (m_Remaining == 0) return 0;
    const uint32_t now = win32::timeGetTime();
    // Unsigned subtraction stays right when the tick counter wraps to zero.
    const uint32_t elapsed = now - m_Start;
    if (elapsed > 1000) {
        const uint32_t whole = elapsed / 1000;
        const int64_t left = static_cast<int64_t>(m_Remaining) - whole;
        m_Remaining = left < 0 ? 0 : static_cast<int32_t>(left);
        // With 40 left and 2500 ms passed, 38 remain and the start moves 2000 ms, keeping the
        // other 500.
        m_Start += whole * 1000;
    }
    return m_Remaining;
}

uint8_t CPvPModeTimer::GetMode() {
    // Mode 3 is tested first, so it neither expires nor counts its seconds here.
    if (m_Mode != kFixed && GetRemainingSeconds() == 0) m_Mode = kNormal;
    return static_cast<uint8_t>(m_Mode);
}

int32_t GetEntityPvPMode(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    return pvp ? pvp->GetModeTimer().GetMode() : CPvPModeTimer::kNormal;
}
