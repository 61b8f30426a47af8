#include "shell/SmallWindowWiring.h"

#include <string>

#include "entity/CPlayer.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CBeginAdviser.h"
#include "windows/hud/CUIKeyHelp.h"
#include "windows/hud/CUILevelUp.h"
#include "windows/hud/CUIMeetPlace.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIWatch.h"
#include "world/CRegionAttrMap.h"

namespace {

template <class Window>
void RegisterSmallWindow(const char* className) {
    CUIWindowMgr::RegisterWindowClass(
        className, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallSmallWindowWiring() {
    RegisterSmallWindow<CBeginAdviser>("CBeginAdviser");
    RegisterSmallWindow<CUIWatch>("CUIWatch");
    RegisterSmallWindow<CUIKeyHelp>("CUIKeyHelp");
    RegisterSmallWindow<CUILevelUp>("CUILevelUp");
    RegisterSmallWindow<CUIMeetPlace>("CUIMeetPlace");
    RegisterSmallWindow<CUIMiniMapSub>("CUIMiniMapSub");
    CUIMiniMapSub::Links().inRestrictedArea = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        return player && regions && regions->IsInAreas191To194(player->GetScenePosition());
    };
}
