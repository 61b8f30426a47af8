#include "windows/npc/NpcShopWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/NpcShopLinks.h"

void InstallNpcShopWindows() {
    // Live from start-up, so that the wiring check sees the links while they wait.
    GetNpcShopLinks();
    CUIWindowMgr::RegisterWindowClass(
        "CNpcTrade", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new CNpcTrade(&manager);
        });
}
