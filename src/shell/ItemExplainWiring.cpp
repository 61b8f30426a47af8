#include "shell/ItemExplainWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/market/CItemExplain.h"

void InstallItemExplainWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CItemExplain", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new CItemExplain(&manager);
        });
}
