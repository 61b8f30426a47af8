/*
 * Holds the one shared set of links, built on first use, and passes window queries to the window
 * manager.
 */
#include "item/ItemStorageLinks.h"

#include "ui/CUIWindowMgr.h"

ItemStorageLinks& GetItemStorageLinks() {
    static ItemStorageLinks links;
    return links;
}

bool IsItemWindowOpenWithParam(int32_t windowId, int32_t parameter) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->IsWindowOpenWithParam(windowId, parameter);
}
