#include "shell/ItemMallWiring.h"

#include "core/CFeatureSwitch.h"
#include "item/CEventItemInven.h"
#include "item/ItemStorageLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/market/CUIMallItemInven.h"

namespace {

constexpr uint32_t kItemMallFeature = 73;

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
    };
    links.mallItemTaken = [](int32_t slot) {
        CMallItemInven* storage = CMallItemInven::GetLocal();
        if (!storage) return;
        storage->DeleteItem(slot);
        if (CUIMallItemInvenExt* paged = CUIMallItemInvenExt::Find()) paged->OnItemTaken();
    };

    // The minimap's storage buttons follow the storages' waiting counts (the mall's only with the mall on).
    MiniMapSubLinks& minimap = CUIMiniMapSub::Links();
    minimap.hasEventItems = [] {
        const CEventItemInven* storage = CEventItemInven::GetLocal();
        return storage && storage->GetWaitingCount() > 0;
    };
    minimap.hasMallItems = [] {
        const CMallItemInven* storage = CMallItemInven::GetLocal();
        return CFeatureSwitch::Instance().IsEnabled(kItemMallFeature) && storage &&
               storage->GetWaitingCount() > 0;
    };
}
