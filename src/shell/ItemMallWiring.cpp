/*
 * Registers three storage window classes with the window manager by name, and fills the two
 * item-taken callbacks that remove a taken slot from the local storage and then refresh the
 * waiting marks.
 */
#include "shell/ItemMallWiring.h"

#include "item/CEventItemInven.h"
#include "item/ItemStorageLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/market/CUIMallItemInven.h"

namespace {

template <typename Window>
void RegisterStorageWindow(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallItemMallWiring() {
    RegisterStorageWindow<CUIEventItemInven>("CUIEventItemInven");
    RegisterStorageWindow<CUIMallItemInven>("CUIMallItemInven");
    RegisterStorageWindow<CUIMallItemInvenExt>("CUIMallItemInvenExt");

    ItemStorageLinks& links = GetItemStorageLinks();
    links.eventItemTaken = [](int32_t slot) {
        if (CEventItemInven* storage = CEventItemInven::GetLocal()) storage->DeleteItem(slot);
        ShowWaitingStorageButtons();
    };
    // With no local storage this one returns early, so the waiting marks are refreshed only after
    // a deletion. The slot goes first, so the paged window hears of the taking once DeleteItem has
    // run.
    links.mallItemTaken = [](int32_t slot) {
        CMallItemInven* storage = CMallItemInven::GetLocal();
        if (!storage) return;
        storage->DeleteItem(slot);
        if (CUIMallItemInvenExt* paged = CUIMallItemInvenExt::Find()) paged->OnItemTaken();
        ShowWaitingStorageButtons();
    };
}
