#include "shell/AreaWarWiring.h"

#include "ui/CUIWindowMgr.h"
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
    RegisterWarWindow<CUIObserverGuildWarMgr>("CUIObserverGuildWarMgr");
    RegisterWarWindow<CUIObserverGuildWarState>("CUIObserverGuildWarState");
    RegisterWarWindow<CUIObserver_GuildWar_CurState>("CUIObserver_GuildWar_CurState");
    RegisterWarWindow<CUIObserverGuildWarBoard>("CUIObserverGuildWarBoard");
    CUINpcMenu::Hooks().occupyWarState = [] {
        const CUIAreaOccupyGuildWarNpcMgr* manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        return manager ? manager->GetWarPhase() : 0;
    };
}
