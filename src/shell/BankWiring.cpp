#include "shell/BankWiring.h"

#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcBanker.h"
#include "windows/npc/CUINpcMenu.h"

void InstallBankWiring() {
    CUIWindowMgr::RegisterWindowClass("CUINpcBanker",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUINpcBanker(&manager); });
    // Mode 1: the NPC menu sent the open request; the reply opens the window.
    RegisterNpcServiceWindow(CUINpcBanker::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t mode) {
        if (auto* bank = dynamic_cast<CUINpcBanker*>(&window)) {
            bank->SetOwner(npc);
            bank->ExchangeNumbers().banker = npc;
            if (mode == 1) bank->SetOpenPending(true);
        }
    });
    CUINpcMenu::Hooks().bankOpenRequested = [](int32_t windowId) {
        const CUINpcBanker* bank = CUINpcBanker::Find();
        return windowId == CUINpcBanker::kWindowId && bank && bank->IsOpenPending();
    };

    // The PIN windows: the entry window's action comes with the NPC (1 bank, 3 guild warehouse, 0 a change).
    CUIWindowMgr::RegisterWindowClass("CUIBank_SecretNum",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIBank_SecretNum(&manager); });
    CUIWindowMgr::RegisterWindowClass(
        "CUIBank_SecretNumAdjustment",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CUIBank_SecretNumAdjustment(&manager);
        });
    RegisterNpcServiceWindow(CUIBank_SecretNum::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t mode) {
                                 if (auto* entry = dynamic_cast<CUIBank_SecretNum*>(&window)) {
                                     entry->SetNpc(npc.m_Type, npc.m_ID);
                                     entry->SetAction(mode);
                                 }
                             });
    CUINpcMenuHooks& menu = CUINpcMenu::Hooks();
    menu.bankLocked = [] {
        const CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
        return entry && entry->IsBankLocked();
    };
    menu.guildWarehouseLocked = [] {
        const CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
        return entry && entry->IsGuildWarehouseLocked();
    };
    menu.pinStateReceived = [] {
        const CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
        return entry && entry->IsStateReceived();
    };
    menu.pinStateRequested = [] {
        if (CUIBank_SecretNum* entry = CUIBank_SecretNum::Find()) entry->SetStateReceived(false);
    };

    ItemStorageLinks& links = GetItemStorageLinks();
    links.printBankError = [](int32_t code) {
        if (CUINpcBanker::Find()) CUINpcBanker::PrintBankError(code);
    };
    links.bankItem = [](int32_t slot) -> HalixItem* {
        const CUINpcBanker* bank = CUINpcBanker::Find();
        return bank ? bank->GetBankItem(slot) : nullptr;
    };
    links.takeBankItem = [](int32_t slot) -> HalixItem* {
        CUINpcBanker* bank = CUINpcBanker::Find();
        return bank ? bank->ReleaseBankItem(slot) : nullptr;
    };
    links.storeBankItem = [](uint32_t itemId, int32_t slot) {
        if (CUINpcBanker* bank = CUINpcBanker::Find()) bank->AddItemToBank(itemId, slot);
    };
    links.bankMoney = []() -> uint64_t {
        const CUINpcBanker* bank = CUINpcBanker::Find();
        return bank && bank->GetMoney() > 0 ? static_cast<uint64_t>(bank->GetMoney()) : 0;
    };
    GetItemUseLinks().bankSlotCount = []() -> int32_t {
        const CUINpcBanker* bank = CUINpcBanker::Find();
        return bank ? bank->GetSlotCount() : -1;
    };
    GetMoneyExchangeLinks().currentBank = []() -> BankExchangeNumbers* {
        CUINpcBanker* bank = CUINpcBanker::Find();
        return bank ? &bank->ExchangeNumbers() : nullptr;
    };
}
