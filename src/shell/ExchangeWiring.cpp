/*
 * Registers the exchange window classes by name and connects them to the NPC menu, item results,
 * item storage and message box answers. The callbacks keep no window pointer: each is handed the
 * window or looks it up when called, and does nothing if it is missing or of another type. The
 * bank numbers are likewise asked for at the time of the answer.
 */
#include "shell/ExchangeWiring.h"

#include "item/ItemResultMessages.h"
#include "item/ItemStorageLinks.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUICronChangeWindow.h"
#include "windows/hud/CUIExchangeWindows.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

template <typename Window>
void RegisterExchangeWindow(const char* name) {
    // Window is a template argument, so the lambda captures nothing; it ignores the id, rectangle
    // and flags it is given and passes on just the manager.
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
    RegisterExchangeWindow<CUIMoneyExchange>("CUIMoneyExchange");
    RegisterExchangeWindow<CUIMoneyExchangeWeb>("CUIMoneyExchangeWeb");
    RegisterNpcServiceWindow(CUICronChangeWindow::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 if (auto* exchange = dynamic_cast<CUICronChangeWindow*>(&window))
                                     exchange->SetNpc(npc);
                             });
    GetItemResultHooks().cronChangeReady = [] {
        if (CUICronChangeWindow* exchange = CUICronChangeWindow::Find()) exchange->OnExchangeAnswered();
    };
    // Its bank numbers wait for the bank windows; made here so that the wiring check sees the link.
    GetMoneyExchangeLinks();
    // The money exchange's boxes: out sends the set-aside amount (44), back the exchangeable one (45).
    GetMsgBoxAnswerHooks().bankPending = [](int32_t, int32_t kind, HalixID2* bankKey, uint64_t* amount) {
        const auto& current = GetMoneyExchangeLinks().currentBank;
        const BankExchangeNumbers* bank = current ? current() : nullptr;
        if (!bank || !bankKey || !amount) return false;
        // With setAside 500 and exchangeable 0, the out box yields 500, while another kind yields
        // 0 and is refused before either output is written. The sign test must precede the cast,
        // which would turn -1 into a huge unsigned amount.
        const int64_t value = kind == CUIMoneyExchange::kOutBoxKind ? bank->setAside : bank->exchangeable;
        if (value <= 0) return false;
        *bankKey = bank->banker;
        *amount = static_cast<uint64_t>(value);
        return true;
    };
    GetItemStorageLinks().exchangeEntryTaken = [](int32_t index, uint32_t itemType) {
        if (CUIExchangeInven2* receive = CUIExchangeInven2::Find()) receive->RemoveTakenItem(index, itemType);
    };
}
