#include "shell/RespawnWiring.h"

#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIRespawn.h"

void InstallRespawnWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIRespawn", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUIRespawn(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    GetPlayerHooks().showWindow = [](int32_t id, bool open) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (!windows) return;
        if (open)
            windows->OpenWindowById(id, 0);
        else if (windows->IsWindowOpen(id))
            windows->CloseWindowById(id);
    };
    GetPvPSystemHooks().alliedGuilds = [](int32_t a, int32_t b) {
        if (a <= 0 || b <= 0) return false;
        const GuildDataManager& guilds = GuildDataManager::Instance();
        return a == b || (guilds.IsMyGuild(a) && guilds.IsAllianceGuild(b)) ||
               (guilds.IsMyGuild(b) && guilds.IsAllianceGuild(a));
    };
}
