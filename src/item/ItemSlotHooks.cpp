/*
 * Holds the one hook set, built on first use and shared by reference, plus the window query.
 */
#include "item/ItemSlotHooks.h"

#include "net/CDisposer.h"
#include "ui/CUIWindowMgr.h"

ItemSlotHooks& GetItemSlotHooks() {
    static ItemSlotHooks hooks;
    return hooks;
}

bool IsItemWindowOpen(int32_t windowId) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->IsWindowOpen(windowId);
}
