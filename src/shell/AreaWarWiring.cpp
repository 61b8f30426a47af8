/*
 * Connects the area war's windows to the rest of the client. It registers the window classes by
 * name, puts a handler in front of the entity menu's openOtherMenu hook, and gives the NPC menu a
 * function that reports the war phase. Each call wraps the menu hook once more, so one call at
 * start-up is enough.
 */
#include "shell/AreaWarWiring.h"

#include "entity/CPlayer.h"
#include "shell/NpcMenuWiring.h"
#include "shell/WindowClassRegistration.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/guildwar/AreaWarPages.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/guildwar/ObserverWindows.h"
#include "windows/npc/CUINpcMenu.h"

void InstallAreaWarWiring() {
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarNpcMgr>("CUIAreaOccupyGuildWarNpcMgr");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarCurPoint>("CUIAreaOccupyGuildWarCurPoint");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarScore>("CUIAreaOccupyGuildWarScore");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWar_StateDisplayer>("CUIAreaOccupyGuildWar_StateDisplayer");
    // Entering the zone, its information, the item registration and the alliance question.
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarAllianceReqDlg>("CUIAreaOccupyGuildWarAllianceReqDlg");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarEntrance>("CUIAreaOccupyGuildWarEntrance");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarEntranceStep2>("CUIAreaOccupyGuildWarEntranceStep2");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarItemRegister>("CUIAreaOccupyGuildWarItemRegister");
    RegisterDefaultWindowClass<CUIAreaOccupyGuildWarInfo>("CUIAreaOccupyGuildWarInfo");
    // A right click on a war object opens the registration window; other menus go where they went.
    using OpenMenu = std::function<void(int32_t, const HalixID2&)>;
    EntityMenuHooks& menus = GetEntityMenuHooks();
    // Copied before the slot is overwritten, so the new handler can pass other windows on. Code
    // that later assigns this hook without doing the same would cut off the registration window.
    OpenMenu others = static_cast<const OpenMenu&>(menus.openOtherMenu);
    menus.openOtherMenu = [others](int32_t window, const HalixID2& entity) {
        if (window == CUIAreaOccupyGuildWarItemRegister::kWindowId) {
            const CPlayer* player = CPlayer::GetLocalPlayer();
            auto* reg = CUIAreaOccupyGuildWarItemRegister::Find();
            // Observers cannot open the registration window, and nothing opens while the window or
            // the local player does not exist.
            if (reg && player && !player->IsObserver()) reg->OpenForObject(entity.m_Type, entity.m_ID);
            // Returns even when nothing was opened, so the earlier handler never sees this window
            // id.
            return;
        }
        // The hook may have been empty before, and calling an empty std::function throws.
        if (others) others(window, entity);
    };
    RegisterDefaultWindowClass<CUIObserverGuildWarMgr>("CUIObserverGuildWarMgr");
    RegisterDefaultWindowClass<CUIObserverGuildWarState>("CUIObserverGuildWarState");
    RegisterDefaultWindowClass<CUIObserver_GuildWar_CurState>("CUIObserver_GuildWar_CurState");
    RegisterDefaultWindowClass<CUIObserverGuildWarBoard>("CUIObserverGuildWarBoard");
    // The manager window is looked up at each call, so no pointer to it is kept; without one the
    // phase reads as 0.
    CUINpcMenu::Hooks().occupyWarState = [] {
        const CUIAreaOccupyGuildWarNpcMgr* manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        return manager ? manager->GetWarPhase() : 0;
    };
}
