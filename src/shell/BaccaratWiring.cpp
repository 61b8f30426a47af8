#include "shell/BaccaratWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CUIBaccaratMgr.h"

void InstallBaccaratWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIBaccaratMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIBaccaratMgr(&manager); });
}
