/*
 * Connects the shop, trade search and consignment windows to the rest of the client. It registers
 * factories that build the windows by class name, and fills hook objects through which the item,
 * entity and message box code reaches those windows. The callbacks keep no window pointer: they
 * look the window up at the moment they run, so a missing window is skipped or answered with a
 * default. Assigning a hook replaces whatever it held before.
 */
#include "shell/PlayerStoreWiring.h"

#include <cstdint>

#include "entity/CPlayer.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "ui/CUIWindowMgr.h"
#include "windows/market/CItemInventory.h"
#include "windows/market/CUIConsignmentSellMgr.h"
#include "windows/npc/CUIMyClientStore.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/CUIOtherClientStore.h"
#include "windows/npc/CUITradeSearch.h"

void InstallPlayerStoreWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIMyClientStore",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIMyClientStore(&manager); });
    CUIWindowMgr::RegisterWindowClass("CUIOtherClientStore",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIOtherClientStore(&manager); });
    // The target action sent 0x1D0C for this player: the list reply is that player's shop.
    GetNetEntityPursuitHooks().storeUseTarget = [](uint32_t playerId) {
        if (CUIOtherClientStore* store = CUIOtherClientStore::Find()) store->SetOwnerId(playerId);
    };
    CItemInventoryHooks& inventory = CItemInventory::Hooks();
    // Without the shop window the answer is false, the same as for goods the player cannot pay
    // for.
    inventory.otherShopCanAfford = [] {
        CUIOtherClientStore* store = CUIOtherClientStore::Find();
        return store && store->CanAffordSelected();
    };
    inventory.otherShopBuy = [](int32_t sourceSlot, HalixItem* item) {
        if (CUIOtherClientStore* store = CUIOtherClientStore::Find()) store->BuyItem(sourceSlot, item);
    };
    CUIWindowMgr::RegisterWindowClass("CUITradeSearch",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUITradeSearch(&manager); });
    GetMsgBoxAnswerHooks().confirmTradeSearch = [] {
        if (CUITradeSearch* search = CUITradeSearch::Find()) search->UseTicket();
    };
    // The consignment market: NPC function 20 names its NPC; the storage page's item replies come through
    // the item slot manager.
    CUIWindowMgr::RegisterWindowClass(
        "CUIConsignmentSellMgr",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CUIConsignmentSellMgr(&manager);
        });
    RegisterNpcServiceWindow(CUIConsignmentSellMgr::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 // The NPC service hands over a plain CUIBase, so the cast
                                 // confirms the class before the NPC is set; a window of another
                                 // class is left alone.
                                 if (auto* market = dynamic_cast<CUIConsignmentSellMgr*>(&window))
                                     market->SetNpc(npc);
                             });
    ItemStorageLinks& storage = GetItemStorageLinks();
    storage.consignRefresh = [] {
        CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
        // Either step may give null, the market window or its storage page, and then the reply
        // changes nothing here.
        if (CUIConsignmentStorage* page = market ? market->GetStoragePage() : nullptr)
            page->OnWithdrawItemOk();
    };
    storage.consignShowError = [](int32_t code) {
        CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
        if (CUIConsignmentStorage* page = market ? market->GetStoragePage() : nullptr)
            page->OnWithdrawItemFailed(code);
    };
    // Leaving the selling state while the window is closed empties the shop; an open window keeps its goods.
    GetNetEntityStateHooks().ownStoreLeftSelling = [] {
        CUIMyClientStore* store = CUIMyClientStore::Find();
        // A missing window and a visible one both end here. For a hidden one the goods are cleared
        // before the close is requested, so the clearing does not depend on what closing does to
        // the window.
        if (!store || store->IsVisible()) return;
        store->ClearStore();
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->RequestCloseWindow(CUIMyClientStore::kWindowId);
    };
    // With no local player the state reads 0, so the caller cannot tell that case from a player
    // whose state word is 0.
    GetItemSlotHooks().localPlayerState = []() -> uint32_t {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        return player ? player->GetState().Get() : 0;
    };
}
