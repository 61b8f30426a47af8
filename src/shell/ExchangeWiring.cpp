#include "shell/ExchangeWiring.h"

#include "item/ItemResultMessages.h"
#include "item/ItemStorageLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUICronChangeWindow.h"
#include "windows/hud/CUIExchangeWindows.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

template <typename Window>
void RegisterExchangeWindow(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallExchangeWiring() {
    RegisterExchangeWindow<CUICronChangeWindow>("CUICronChangeWindow");
    RegisterExchangeWindow<CUIExchangeInven1>("CUIExchangeInven1");
    RegisterExchangeWindow<CUIExchangeInven2>("CUIExchangeInven2");
    RegisterExchangeWindow<CUIExchangeMsgBox>("CUIExchangeMsgBox");
    RegisterNpcServiceWindow(CUICronChangeWindow::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 if (auto* exchange = dynamic_cast<CUICronChangeWindow*>(&window))
                                     exchange->SetNpc(npc);
                             });
    GetItemResultHooks().cronChangeReady = [] {
        if (CUICronChangeWindow* exchange = CUICronChangeWindow::Find()) exchange->OnExchangeAnswered();
    };
    GetItemStorageLinks().exchangeEntryTaken = [](int32_t index, uint32_t itemType) {
        if (CUIExchangeInven2* receive = CUIExchangeInven2::Find()) receive->RemoveTakenItem(index, itemType);
    };
}
