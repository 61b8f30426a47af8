#include "shell/TradeWiring.h"

#include "item/HalixItem.h"
#include "item/ItemStorageLinks.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIClientTrade.h"

void InstallTradeWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIClientTrade",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIClientTrade(&manager); });
    CUIMsgBoxMgr::Hooks().sendTradeAnswer = [](int answer) {
        if (CUIClientTrade* trade = CUIClientTrade::Find()) trade->SendTradeAnswer(answer);
    };
    ItemStorageLinks& links = GetItemStorageLinks();
    // The window exists for the whole game; an echo that arrives while it is hidden still counts.
    links.tradeWindowOpen = [] { return CUIClientTrade::Find() != nullptr; };
    // The item library has already sent the cancel.
    links.tradeRefused = [](int32_t code) {
        if (CUIClientTrade* trade = CUIClientTrade::Find()) trade->EndWithError(code, false);
    };
    links.tradeOwnOfferDone = [] {
        if (CUIClientTrade* trade = CUIClientTrade::Find()) trade->OnOwnOfferDone();
    };
    links.tradePartnerOffer = [](HalixItem* item, int32_t) {
        CUIClientTrade* trade = CUIClientTrade::Find();
        return trade && trade->AddPartnerItem(item);
    };
}
