#pragma once
// The card-game shop: the goods of mall shop 1 in up to eleven tabs of fourteen slots, bought with card
// money. The channel's exchange and web-money windows can lie over it to top up without leaving.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CMallShopPages;
class CUICardGame;
class CUIChildDlg;
class CUIControlBase;
class CUIControlButton;
class CUIControlTextBox;
class CUICardGameExchangeMoney;
class CUICardGameWebRechargeMoney;
class HalixItem;

class CUICardGameMall : public CUIBase {
public:
    static constexpr int kControlCount = 61;
    static constexpr int kSlots = 14;
    static constexpr int kTabs = 11;
    static constexpr int kFirstTab = 7;
    static constexpr int kFirstSlot = 18;
    static constexpr int kFirstName = 32;
    static constexpr int kFirstBox = 46;

    explicit CUICardGameMall(CUICardGame* root);
    ~CUICardGameMall() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    void BuildGoods();
    void ClearGoods();
    void SelectTab(int32_t tab);
    void FillGoodsNames();
    void HighlightTab(int index, uint32_t colour);
    void ClearEmptyTabCaptions();
    void KeepTabPressed();
    void SelectGoods(int32_t slot);
    void BuyGoods();
    void ShowBuyResult(int32_t kind);
    void ShowGoodsInfo(int32_t slot);
    void OpenExchangeMoney();
    void RequestWebMoney();
    void SetCardMoney(int64_t money);
    void Leave();
    // The action of a clicked control; false for a control without one.
    bool Click(int index);

    // The goods of a slot of the current tab; null when there is none.
    HalixItem* GoodsAt(int32_t slot) const;
    int32_t CategoryCount() const;
    // The goods' price: the unit price times its count.
    static int64_t GoodsPrice(const HalixItem& item);

    int32_t GetTab() const { return m_Tab; }
    int32_t GetSelectedSlot() const { return m_SelectedSlot; }
    int64_t GetCardMoney() const { return m_CardMoney; }
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }
    bool IsUsable() const { return m_Usable; }
    bool IsTabPressed(int tab) const { return tab >= 0 && tab < kTabs && m_TabPressed[tab] != 0; }

private:
    CUIControlTextBox* Caption(int tab) const;
    void CloseDialog();
    CUIBase* OpenTopUp() const;
    void DrawGoods();

    CUICardGame* m_pRoot;
    std::unique_ptr<CMallShopPages> m_pGoods;
    HalixItem* m_pHoveredGoods = nullptr;
    HalixItem* m_pBuyItem = nullptr;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    int32_t m_Tab = -1;
    uint8_t m_TooltipAllowed = 1;
    int32_t m_SelectedSlot = -1;
    int64_t m_CardMoney = 0;
    CUIControlButton* m_pSlotButtons[kSlots] = {};
    CUIControlBase* m_pSlotBoxes[kSlots] = {};
    CUIControlTextBox* m_pSlotNames[kSlots] = {};
    CUIControlTextBox* m_pPriceText = nullptr;
    CUIControlTextBox* m_pMoneyText = nullptr;
    CUICardGameExchangeMoney* m_pExchange = nullptr;
    CUICardGameWebRechargeMoney* m_pWebRecharge = nullptr;
    uint8_t m_TabPressed[kTabs] = {};
    bool m_Usable = false;
};
