/*
 * Forwards the PvP messages to the local player's PvP system, which is looked up anew on each
 * call, so no pointer is kept here that could outlive the player. Refreshing the windows goes
 * through an optional hook instead and needs no player.
 */
#include "entity/LocalPlayerPvPState.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"

namespace {

CClientPvPSystem* LocalPvP() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetPvPSystem() : nullptr;
}

}  // namespace

void LocalPlayerPvPState::ReplaceRecords(bool killedList, const std::vector<PvPRecord>& records) {
    if (CClientPvPSystem* pvp = LocalPvP()) pvp->ReplaceRecords(killedList, records);
}

void LocalPlayerPvPState::RefreshWindows() {
    if (const auto& refresh = GetPvPSystemHooks().refreshWindows)
        refresh();
    else
        ClientLogOnce("pvp.windows", "pvp: no PvP windows installed; nothing to refresh");
}

// Negative time is raised to 0 before the unsigned cast: -5 would otherwise read as 4294967291. A
// missing PvP system also gives 0.
uint32_t LocalPlayerPvPState::GetModeTimerSeconds() const {
    CClientPvPSystem* pvp = LocalPvP();
    return pvp ? static_cast<uint32_t>(std::max(pvp->GetModeTimer().GetRemainingSeconds(), 0)) : 0;
}

void LocalPlayerPvPState::SetPkState(uint32_t points, uint8_t state, uint32_t seconds) {
    if (CClientPvPSystem* pvp = LocalPvP()) pvp->SetPkState(points, state, seconds);
}

// Capped at the largest int32_t so a huge count cannot turn negative: 0xFFFFFFFF becomes
// 2147483647.
void LocalPlayerPvPState::SetPkStateTime(uint32_t seconds) {
    if (CClientPvPSystem* pvp = LocalPvP())
        pvp->StartCooldown(static_cast<int32_t>(std::min<uint32_t>(seconds, 0x7FFFFFFF)));
}
