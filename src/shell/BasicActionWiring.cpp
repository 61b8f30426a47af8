/*
 * Joins the action icons, quick slots, targeting and entity menus to the code that carries them
 * out. One installer points icon and target callbacks at the single CBasicAction object; the other
 * registers the player and NPC float menus and the hooks that open them. The callbacks hold no
 * state and find their object when called.
 */
#include "shell/BasicActionWiring.h"

#include <string>

#include "core/ClientLog.h"
#include "entity/CBioticTarget.h"
#include "entity/NetEntityPursuitHooks.h"
#include "shell/NpcMenuWiring.h"
#include "ui/CIconBase.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CPlayerFloatMenu.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/siege/CNpcFloatMenu.h"
#include "windows/skill/CBasicAction.h"
#include "windows/skill/CUIBasicActionTab.h"

void InstallBasicActionWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIBasicActionTab",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIBasicActionTab(&manager); });
    CIconBase::Hooks().doAction = [](int32_t action) { CBasicAction::Get().DoAction(action); };
    CUIQuickSlotMgr::Hooks().actionIcon = [](int32_t action) {
        return CBasicAction::Get().GetActionIcon(action);
    };
    TargetingHooks& targeting = GetTargetingHooks();
    // The entity id passed in is ignored; ActOnTarget is called without it and has to find the
    // target itself.
    targeting.actOnTarget = [](const HalixID2&) { CBasicAction::Get().ActOnTarget(); };
    targeting.resetActionTarget = [] { CBasicAction::Get().ClearActing(); };
    targeting.stopAutoRun = [] { CMainInterface::SetAutoRunSwitch(false); };
}

void InstallPlayerMenuWiring() {
    // The party, guild and friend hooks wait for their windows; declared here so the wiring report sees them.
    CPlayerFloatMenu::Hooks();
    CUIWindowMgr::RegisterWindowClass("CPlayerFloatMenu",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CPlayerFloatMenu(&manager); });
    // Unlike the other factories here, this one uses the rectangle given by the window manager for
    // position and size.
    CUIWindowMgr::RegisterWindowClass(
        "CNpcFloatMenu",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            return new CNpcFloatMenu(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    GetNetEntityPursuitHooks().openSiegeMenu = [](NetEntityClass2* building) {
        return CNpcFloatMenu::OpenForBuilding(building);
    };
    GetEntityMenuHooks().openOtherMenu = [](int32_t window, const HalixID2& entity) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        // Only a menu that already exists is used; none is created here. The cast also turns down
        // a window of another class under that id, and both cases fall through to the log.
        auto* menu = windows ? dynamic_cast<CPlayerFloatMenu*>(windows->FindWindowById(window)) : nullptr;
        if (menu) {
            menu->OpenFor(entity.m_Type, entity.m_ID);
            return;
        }
        // The window number is part of the key, so each unknown menu is logged once instead of on
        // every click.
        ClientLogOnce("entity menu " + std::to_string(window), "entity menus: no menu opens as window %d",
                      window);
    };
}
