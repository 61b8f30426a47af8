#include "shell/AreaWarWiring.h"

#include "entity/CPlayer.h"
#include "shell/NpcMenuWiring.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/guildwar/AreaWarPages.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/guildwar/ObserverWindows.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

// The windows given a screen rectangle by the table take it after their layout.
template <typename T>
void RegisterWarWindow(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) -> CUIBase* {
            T* window = new T();
            if (r.given) window->SetRect(r.x, r.y, r.width, r.height);
            return window;
        });
}

}  // namespace

void InstallAreaWarWiring() {
    RegisterWarWindow<CUIAreaOccupyGuildWarNpcMgr>("CUIAreaOccupyGuildWarNpcMgr");
    RegisterWarWindow<CUIAreaOccupyGuildWarCurPoint>("CUIAreaOccupyGuildWarCurPoint");
    RegisterWarWindow<CUIAreaOccupyGuildWarScore>("CUIAreaOccupyGuildWarScore");
    RegisterWarWindow<CUIAreaOccupyGuildWar_StateDisplayer>("CUIAreaOccupyGuildWar_StateDisplayer");
    // Entering the zone, its information, the item registration and the alliance question.
    RegisterWarWindow<CUIAreaOccupyGuildWarAllianceReqDlg>("CUIAreaOccupyGuildWarAllianceReqDlg");
    RegisterWarWindow<CUIAreaOccupyGuildWarEntrance>("CUIAreaOccupyGuildWarEntrance");
    RegisterWarWindow<CUIAreaOccupyGuildWarEntranceStep2>("CUIAreaOccupyGuildWarEntranceStep2");
    RegisterWarWindow<CUIAreaOccupyGuildWarItemRegister>("CUIAreaOccupyGuildWarItemRegister");
    RegisterWarWindow<CUIAreaOccupyGuildWarInfo>("CUIAreaOccupyGuildWarInfo");
    // A right click on a war object opens the registration window; other menus go where they went.
    using OpenMenu = std::function<void(int32_t, const HalixID2&)>;
    EntityMenuHooks& menus = GetEntityMenuHooks();
    OpenMenu others = static_cast<const OpenMenu&>(menus.openOtherMenu);
    menus.openOtherMenu = [others](int32_t window, const HalixID2& entity) {
        if (window == CUIAreaOccupyGuildWarItemRegister::kWindowId) {
            const CPlayer* player = CPlayer::GetLocalPlayer();
            auto* reg = CUIAreaOccupyGuildWarItemRegister::Find();
            if (reg && player && !player->IsObserver()) reg->OpenForObject(entity.m_Type, entity.m_ID);
            return;
        }
        if (others) others(window, entity);
    };
    RegisterWarWindow<CUIObserverGuildWarMgr>("CUIObserverGuildWarMgr");
    RegisterWarWindow<CUIObserverGuildWarState>("CUIObserverGuildWarState");
    RegisterWarWindow<CUIObserver_GuildWar_CurState>("CUIObserver_GuildWar_CurState");
    RegisterWarWindow<CUIObserverGuildWarBoard>("CUIObserverGuildWarBoard");
    CUINpcMenu::Hooks().occupyWarState = [] {
        const CUIAreaOccupyGuildWarNpcMgr* manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        return manager ? manager->GetWarPhase() : 0;
    };
}
