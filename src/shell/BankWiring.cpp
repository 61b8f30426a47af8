/*
 * Connects the bank and PIN windows to the window manager, the NPC menu, the item code, movement
 * and the money exchange. InstallBankWiring only registers factories and stores callbacks; the
 * work happens when those systems call them. The callbacks capture nothing and look up the current
 * window on each call, so they also cope with a window that does not exist. The PIN window's lock
 * state answers the NPC menu and also decides which way a remote bank item goes.
 */
#include "shell/BankWiring.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityMovement.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/npc/CUIBankMgr.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcBanker.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int32_t kRemoteBankOpenText = 4508;
constexpr int32_t kRemoteBankGroundText = 4509;
constexpr int kRemoteBankChatKind = 6;

// Gives an empty string when the table or the text is missing, because building a std::string from
// a null pointer is undefined.
std::string BankWiringText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

}  // namespace

void InstallBankWiring() {
    CUIWindowMgr::RegisterWindowClass("CUINpcBanker",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUINpcBanker(&manager); });
    CUIWindowMgr::RegisterWindowClass("CUIBankMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIBankMgr(&manager); });
    // Mode 1: the NPC menu sent the open request; the reply opens the window.
    for (int32_t id : {CUINpcBanker::kWindowId, CUIBankMgr::kWindowId})
        RegisterNpcServiceWindow(id, [](CUIBase& window, const HalixID2& npc, int32_t mode) {
            // Both window ids share this handler, so the cast goes to their common base; a window
            // of another type is left untouched.
            if (auto* bank = dynamic_cast<CUIBankBase*>(&window)) {
                bank->SetOwner(npc);
                // The NPC is kept twice: as the window's owner and in the exchange numbers that
                // currentBank hands to the money exchange below.
                bank->ExchangeNumbers().banker = npc;
                if (mode == 1) bank->SetOpenPending(true);
            }
        });
    // True only when the id is that of the bank window found and its request is still pending, so
    // a pending bank does not answer for another window.
    CUINpcMenu::Hooks().bankOpenRequested = [](int32_t windowId) {
        const CUIBankBase* bank = CUIBankBase::Find();
        return bank && windowId == bank->GetId() && bank->IsOpenPending();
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
    // With no PIN window this and the next two queries answer false, which the menu sees as not
    // locked and state not received.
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
    // Drops the received flag, so pinStateReceived answers false until the flag is set again; a
    // reply to an earlier request cannot pass for the new one.
    menu.pinStateRequested = [] {
        if (CUIBank_SecretNum* entry = CUIBank_SecretNum::Find()) entry->SetStateReceived(false);
    };

    ItemStorageLinks& links = GetItemStorageLinks();
    links.printBankError = [](int32_t code) {
        if (CUIBankBase::Find()) CUIBankBase::PrintBankError(code);
    };
    links.bankItem = [](int32_t slot) -> HalixItem* {
        const CUIBankBase* bank = CUIBankBase::Find();
        return bank ? bank->GetBankItem(slot) : nullptr;
    };
    // The item is fetched before removal because the slot no longer leads to it afterwards. A
    // removal result below the slot count means success: with 40 slots, 39 returns the item, while
    // 40 returns null.
    links.takeBankItem = [](int32_t slot) -> HalixItem* {
        CUIBankBase* bank = CUIBankBase::Find();
        HalixItem* item = bank ? bank->GetBankItem(slot) : nullptr;
        return item && bank->RemoveBankItem(item) < bank->GetSlotCount() ? item : nullptr;
    };
    links.storeBankItem = [](uint32_t itemId, int32_t slot) {
        if (CUIBankBase* bank = CUIBankBase::Find()) bank->AddItemToBank(itemId, slot);
    };
    links.bankRequestAnswered = [] {
        if (CUIBankBase* bank = CUIBankBase::Find()) bank->ClearBankRequest();
    };
    // Amounts of zero or less become 0 before the cast; a negative amount such as -1 would
    // otherwise turn into 18446744073709551615.
    links.bankMoney = []() -> uint64_t {
        const CUIBankBase* bank = CUIBankBase::Find();
        return bank && bank->GetMoney() > 0 ? static_cast<uint64_t>(bank->GetMoney()) : 0;
    };
    // -1 means that there is no bank window, which keeps that case apart from a bank with zero
    // slots.
    GetItemUseLinks().bankSlotCount = []() -> int32_t {
        const CUIBankBase* bank = CUIBankBase::Find();
        return bank ? bank->GetSlotCount() : -1;
    };
    // A remote bank item: refused while a bank or the PIN window is open; a locked bank asks for the PIN
    // first (no NPC, so no distance rule); otherwise the remote open request goes out.
    GetItemUseLinks().useRemoteBank = [](HalixItem* item) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        CUIBankBase* bank = CUIBankBase::Find();
        // The bank window object must already exist although it may not be open, since it is the
        // one that sends the request.
        if (!item || !windows || !bank) return false;
        for (int32_t id : {CUINpcBanker::kWindowId, CUIBankMgr::kWindowId, CUIBank_SecretNum::kWindowId})
            if (windows->IsWindowOpen(id)) {
                Services().Chat().AddSystemMessage(BankWiringText(kRemoteBankOpenText).c_str(),
                                                   kRemoteBankChatKind);
                return false;
            }
        // The bank is reached only from safe ground.
        TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
        // If terrain or player is missing, the ground test is passed over and the item is not
        // refused for it.
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (terrain && player) {
            const D3DXVECTOR3& at = player->GetPosition();
            if (!terrain->TestAttribute(1, at.x, at.y, at.z)) {
                Services().Chat().AddSystemMessage(BankWiringText(kRemoteBankGroundText).c_str(),
                                                   kRemoteBankChatKind);
                return false;
            }
        }
        CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
        // True is returned here although only the PIN window has been opened. The item's id is
        // left with that window so it knows which item started this. With feature 140 off the lock
        // is ignored and the request goes straight out.
        if (CFeatureSwitch::Instance().IsEnabled(140) && entry && entry->IsBankLocked()) {
            entry->SetRemoteItem(item->GetID());
            windows->OpenWindowById(CUIBank_SecretNum::kWindowId, 0);
            return true;
        }
        // A second use while the first request is unanswered sends nothing.
        if (bank->IsOpenPending()) return false;
        return bank->SendRemoteOpen(*item);
    };
    // Asks the local slot manager rather than a window, so the answer does not depend on which
    // bank window exists.
    GetEntityMovementHooks().isRemoteBankOpen = [] {
        const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        return slots && slots->IsRemoteBankOpen();
    };
    // Hands out the address of the bank's own record, the one whose banker field is set above, so
    // the exchange sees the same NPC. Look it up again for each use rather than keeping it.
    GetMoneyExchangeLinks().currentBank = []() -> BankExchangeNumbers* {
        CUIBankBase* bank = CUIBankBase::Find();
        return bank ? &bank->ExchangeNumbers() : nullptr;
    };
}
