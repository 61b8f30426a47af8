/*
 * Makes the three down-enchant windows known to the window manager by class name and tells the NPC
 * menu how to prepare two of them. A factory only constructs the window; the NPC's key arrives
 * afterwards through the service callback, which checks the window's real type before touching it.
 * The item window has no such callback, because no NPC opens it.
 */
#include "shell/EnchantWiring.h"

#include "core/HalixID2.h"
#include "ui/CUIWindowMgr.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/market/CUIDownEnchant.h"
#include "windows/market/CUIDownEnchantItem.h"
#include "windows/npc/CUINpcMenu.h"

void InstallEnchantWiring() {
    CUIWindowMgr::RegisterWindowClass("CDownEnchantMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CDownEnchantMgr(&manager); });
    // The NPC menu's mode is the page: 1 the stat page, 2 the rank page.
    RegisterNpcServiceWindow(
        CDownEnchantMgr::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t mode) {
            if (auto* manager = dynamic_cast<CDownEnchantMgr*>(&window)) {
                // The key is set before the page is selected, so the page is chosen with the NPC
                // already known.
                manager->SetNpcKey(npc);
                // Any mode other than 2 ends on the stat page, so 0 or an unknown value still
                // shows a valid page.
                manager->SelectPage(mode == CDownEnchantMgr::kRankPage ? CDownEnchantMgr::kRankPage
                                                                       : CDownEnchantMgr::kStatPage);
            }
        });
    CUIWindowMgr::RegisterWindowClass("CUIDownEnchant",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIDownEnchant(&manager); });
    RegisterNpcServiceWindow(CUIDownEnchant::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t) {
        // This window has a single page, so the menu's mode is ignored.
        if (auto* levelDown = dynamic_cast<CUIDownEnchant*>(&window)) levelDown->SetNpcKey(npc);
    });
    // Opened by the use of an enchant point item (the item library's TryUseDownEnchantItem).
    CUIWindowMgr::RegisterWindowClass("CUIDownEnchantItem",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIDownEnchantItem(&manager); });
}
