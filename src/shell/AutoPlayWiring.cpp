#include "shell/AutoPlayWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIAutoSystem.h"

void InstallAutoPlayWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIAutoSystem",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIAutoSystem(&manager); });
    CUIWindowMgr::RegisterWindowClass("CUIAutoSystem2",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIAutoSystem2(&manager); });
}
