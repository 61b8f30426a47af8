/*
 * Connects the NPC menu to the window manager, the NPC shop, the portal warps and the world's
 * mouse handling. A request for an entity's menu arrives in openEntityMenu, which opens the NPC
 * menu or passes the request on to EntityMenuHooks. What the menu asks for comes back through its
 * warp and surcharge hooks, while the shop gets its NPC and mode from the service window callback.
 */
#include "shell/NpcMenuWiring.h"

#include <string>

#include "shell/GameDocFrameClass.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/PortalWarps.h"

// The static is built at the first call, so the hooks can be filled whatever order the installers
// run in, and callers share one object.
EntityMenuHooks& GetEntityMenuHooks() {
    static EntityMenuHooks hooks;
    return hooks;
}

void InstallNpcMenuWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUINpcMenu", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUINpcMenu(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    // The NPC shop: its NPC and the shop mode of the chosen entry; the surcharge flag it reads.
    RegisterNpcServiceWindow(CNpcTrade::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t mode) {
        // A window of another class under this id is left untouched.
        if (auto* shop = dynamic_cast<CNpcTrade*>(&window)) {
            shop->SetNpc(npc);
            // The mode is narrowed to 16 bits, so it has to lie within -32768 to 32767 to arrive
            // unchanged.
            shop->SetShopMode(static_cast<int16_t>(mode));
        }
    });
    CUINpcMenu::Hooks().setSurchargeShop = [](bool on) { CNpcTrade::SetSurchargeShop(on); };
    // The menu's warps are the portal warps'.
    CUINpcMenu::Hooks().warp = [](NpcWarp warp, int32_t value, const char* portal) {
        // A null portal becomes an empty string, because building a std::string from a null
        // pointer is undefined. The wedding and quest area warps read this name; the bind and
        // fixed portal warps read value instead.
        const std::string name = portal ? portal : "";
        switch (warp) {
            case NpcWarp::kFreeCombatArea:
                WarpToFreeCombatArea();
                break;
            case NpcWarp::kBindPortal:
                WarpToBindPortal(value);
                break;
            case NpcWarp::kStadium:
                WarpToStadium();
                break;
            case NpcWarp::kFishingArea:
                WarpToFishingArea();
                break;
            case NpcWarp::kDungeonEntrance:
                WarpToDungeonEntrance();
                break;
            case NpcWarp::kWeddingPortal:
                WarpToWeddingPortal(name);
                break;
            case NpcWarp::kClassStartPortal:
                WarpToClassStartPortal();
                break;
            case NpcWarp::kQuestAreaPortal:
                WarpToQuestAreaPortal(name);
                break;
            case NpcWarp::kThemePark:
                WarpToThemePark();
                break;
            case NpcWarp::kFixedPortal:
                WarpToFixedPortal(value);
                break;
            case NpcWarp::kRefineArea:
                WarpToRefineArea();
                break;
        }
    };
    GameDocFrameClass::MouseHooks().openEntityMenu = [](int32_t window, const HalixID2& entity) {
        if (window == CUINpcMenu::kWindowId) {
            OpenNpcMenuFromWorld(entity);
            return;
        }
        EntityMenuHooks& hooks = GetEntityMenuHooks();
        // Tested before the call, so a request for another menu is dropped while no handler is
        // set.
        if (hooks.openOtherMenu) hooks.openOtherMenu(window, entity);
    };
}
