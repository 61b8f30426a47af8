#include "shell/AreaWarWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

template <typename T>
void RegisterWarWindow(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new T();
        });
}

}  // namespace

void InstallAreaWarWiring() {
    RegisterWarWindow<CUIAreaOccupyGuildWarNpcMgr>("CUIAreaOccupyGuildWarNpcMgr");
    RegisterWarWindow<CUIAreaOccupyGuildWarCurPoint>("CUIAreaOccupyGuildWarCurPoint");
    RegisterWarWindow<CUIAreaOccupyGuildWarScore>("CUIAreaOccupyGuildWarScore");
    RegisterWarWindow<CUIAreaOccupyGuildWar_StateDisplayer>("CUIAreaOccupyGuildWar_StateDisplayer");
    CUINpcMenu::Hooks().occupyWarState = [] {
        const CUIAreaOccupyGuildWarNpcMgr* manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        return manager ? manager->GetWarPhase() : 0;
    };
}
