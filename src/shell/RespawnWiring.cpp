/*
 * Registers two window factories and fills hook slots with lambdas that look their target up again
 * on each call. Because nothing is cached here, a window manager or PvP system that is absent at
 * that moment turns the call into a no-op. Player and appearance code reach the windows and PvP
 * systems this way, and the PvP rules reach the guild data.
 */
#include "shell/RespawnWiring.h"

#include <algorithm>

#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "entity/EntityAppearance.h"
#include "entity/NetEntityPursuitHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIMurdererRevive.h"
#include "windows/hud/CUIRespawn.h"

void InstallRespawnWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIRespawn", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUIRespawn(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    CUIWindowMgr::RegisterWindowClass("CUIMurdererRevive",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIMurdererRevive(&manager); });
    // An open request goes straight through, while a close is passed on only when that window is
    // open.
    GetPlayerHooks().showWindow = [](int32_t id, bool open) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (!windows) return;
        if (open)
            windows->OpenWindowById(id, 0);
        else if (windows->IsWindowOpen(id))
            windows->CloseWindowById(id);
    };
    // A player's PK state as its appearance brings it, and its mode as the pursuit rules ask it.
    EntityAppearanceServices& appearance = GetEntityAppearanceServices();
    // The cast gives null for a null entity and for one that is not a CPlayer, so both are
    // ignored.
    appearance.setPkState = [](NetEntityClass2* entity, uint32_t points, uint8_t state, uint32_t seconds) {
        auto* player = dynamic_cast<CPlayer*>(entity);
        if (CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr)
            pvp->SetPkState(points, state, seconds);
    };
    // The cap keeps the signed cast from going negative: 0xFFFFFFFF seconds would become -1, but
    // is passed on as 2147483647.
    appearance.setPkStateTime = [](NetEntityClass2* entity, uint32_t seconds) {
        auto* player = dynamic_cast<CPlayer*>(entity);
        if (CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr)
            pvp->StartCooldown(static_cast<int32_t>(std::min<uint32_t>(seconds, 0x7FFFFFFF)));
    };
    GetNetEntityPursuitHooks().pvpMode = [](const NetEntityClass2* entity) {
        return GetEntityPvPMode(entity);
    };
    GetPvPSystemHooks().alliedGuilds = [](int32_t a, int32_t b) {
        return GuildDataManager::Instance().IsAlliedGuild(a, b);
    };
}
