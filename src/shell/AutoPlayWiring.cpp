/*
 * Registers the window classes for automated play, its reporting, the demerit window and the
 * assassin kill points, then fills the hooks through which other code reaches them. The registered
 * functions create a window only when the window manager calls them. The hooks look up the
 * kill-point window each time they run, so they can be installed before it exists.
 */
#include "shell/AutoPlayWiring.h"

#include "item/ItemUseLinks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CEntityInfoSpriteInWorldMgr.h"
#include "windows/hud/CUIAssassinKillPoint.h"
#include "windows/hud/CUIAutoCheckSystemMgr.h"
#include "windows/hud/CUIAutoCheckWindow.h"
#include "windows/hud/CUIAutoSystem.h"
#include "windows/hud/CUIMyDemeritManager.h"

void InstallAutoPlayWiring() {
    // The factory takes just the manager; the id, rectangle and last argument are left unnamed
    // because this window's constructor does not use them.
    CUIWindowMgr::RegisterWindowClass("CUIAutoSystem",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIAutoSystem(&manager); });
    CUIWindowMgr::RegisterWindowClass("CUIAutoSystem2",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIAutoSystem2(&manager); });
    CUIWindowMgr::RegisterWindowClass(
        "CUIAssassinKillPoint",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CUIAssassinKillPoint(&manager);
        });
    // Lists the two requests these windows send, one from the manager and one from the check
    // window. Being static, the array stays valid after this function returns.
    static const uint16_t kSent[] = {CUIAutoCheckSystemMgr::kReportRequest,
                                     CUIAutoCheckWindow::kAccuseRequest};
    MarkSentMessages("automated-play report", kSent);
    CUIWindowMgr::RegisterWindowClass(
        "CUIAutoCheckSystemMgr",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CUIAutoCheckSystemMgr(&manager);
        });
    CUIWindowMgr::RegisterWindowClass("CUIAutoCheckWindow",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIAutoCheckWindow(&manager); });
    // A plain function pointer, so item use can reach the accusation code without depending on
    // these windows.
    GetItemUseLinks().takeAccusationItem = &TakeAccusationItem;
    CUIWindowMgr::RegisterWindowClass(
        "CUIMyDemeritManager",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            // The only window here that is given its position and size from the rectangle passed
            // in.
            return new CUIMyDemeritManager(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    // The kill-point window's ranking over the players' heads, and its period for the PvP request.
    CEntityInfoSpriteInWorldMgr::Hooks().assassinRank = [](uint32_t serial) {
        const CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find();
        // Without the window, every player's rank is 0.
        return window ? window->GetRankOf(serial) : 0;
    };
    GetMsgBoxAnswerHooks().killPointReady = [] {
        const CUIAssassinKillPoint* window = CUIAssassinKillPoint::Find();
        // A missing window counts as not ready, so the answer is true only when the window exists
        // and reports its period over.
        return window && window->IsPeriodOver();
    };
}
