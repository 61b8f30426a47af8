#include "shell/OptionWindowWiring.h"

#include "shell/options/CUIOptionMgr.h"
#include "ui/CUIWindowMgr.h"

void InstallOptionWindowWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIOptionMgr", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new CUIOptionMgr(&manager);
        });
}
