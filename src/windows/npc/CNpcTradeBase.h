#pragma once
// A category tab of the NPC shop: a grid of 30 goods cells over one goods page of the NPC, the price
// of the selected goods, buy and close buttons, the merchant's other tab buttons, a discount-buy
// button and the shop-mode labels. Holds the shared behaviour of every tab: picking goods, the count
// box for stackable goods, the discount coupon, the buy requests, selling by drop and the walk-away
// close. The tabs differ only by their NpcTabTraits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CNpc;
class CNpcTrader;
class CUIControlBase;
class CUIControlScrollBar;
class CUIDisCount;
class CUIItemCountInput;
class HalixItem;

struct NpcTabTraits {
    const char* className;
    int32_t windowId;
    const char* layout;
    int controls;
    int32_t page;
    const char* source;
    // Controls from 36 on: up to two tab buttons with their codes, the discount-buy button and the
    // first of the three mode labels; -1 where the layout has none.
    int tabControlA, tabCodeA;
    int tabControlB, tabCodeB;
    int discountControl;
    int firstLabel;
    // The staff tab picks its label by shop mode whatever the switch says.
    bool labelsAlwaysByMode;
    // The time-limited and special tabs show stack x unit price.
    bool plainPrice;
    // While the count box is open: true ignores a press it did not take, false a release.
    bool countBoxBlocksPress;
    bool keepPriceOnHide;
};

class CNpcTradeBase : public CUIBase {
public:
    static constexpr int kTitle = 0;
    static constexpr int kClose1 = 1;
    static constexpr int kBuy = 2;
    static constexpr int kClose2 = 3;
    static constexpr int kFirstCell = 4;
    static constexpr int kCellCount = 30;
    static constexpr int kColumns = 6;
    static constexpr int kVisibleRows = 5;
    static constexpr int kPriceBox = 34;
    static constexpr int kScrollBar = 35;
    static constexpr float kMaxNpcDistance = 1000.0f;
    static constexpr int64_t kMaxCountSent = 255;
    static constexpr uint16_t kDiscountBuyMessage = 0x1514;
    static constexpr int32_t kCouponKind = 36;
    static constexpr size_t kDiscountBodySize = 26;

    CNpcTradeBase(CNpcTrader* merchant, const NpcTabTraits& traits);
    ~CNpcTradeBase() override;

    const NpcTabTraits& GetTraits() const { return *m_pTraits; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

    void BuySelected();
    bool ResolveGoodsSlot(int32_t index, int32_t* page, int32_t* slot) const;
    void OpenCountInput();
    void OpenDiscountWindow();
    void DrawDiscountWindow();
    bool TakeCoupon();
    bool CheckMoneyForCount();
    void CancelDiscount();
    void CloseDiscountWindow();
    void FinishDiscountSend();
    // Builds and sends 0x1514; false (nothing sent) without goods, coupon or NPC, or for a count above 255.
    bool SendDiscountBuy(int64_t count);
    static void ShowTradeMessage(int32_t reason);
    // The price the tab shows for the selected goods.
    int64_t ShownPrice() const;
    static float GetShopSurchargeRate();
    // False for the mode labels of the other shop modes.
    bool IsControlShown(int index) const;
    // The local player's money as a signed value, and count x price saturating at the largest value.
    static int64_t PlayerMoney();
    static int64_t CostOf(int64_t count, int64_t price);

    // The goods at (selected page, selected slot) of the shop's NPC; null when none.
    HalixItem* GetSelectedGoods() const;
    CUIItemCountInput* GetCountInput() const { return m_pCountInput.get(); }
    CUIDisCount* GetDiscountWindow() const { return m_pDiscount.get(); }
    CUIControlScrollBar* GetScrollBar() const { return m_pScrollBar; }
    CUIControlBase* GetCell(int index) const;
    int32_t GetFirstRow() const { return m_FirstRow; }
    int32_t GetSelectedPage() const { return m_SelectedPage; }
    int32_t GetSelectedSlot() const { return m_SelectedSlot; }
    int64_t GetCount() const { return m_Count; }
    bool HasCoupon() const { return m_CouponId.m_Type != 0 || m_CouponId.m_ID != 0; }
    const HalixID2& GetCouponId() const { return m_CouponId; }
    bool IsDiscountPurchase() const { return m_DiscountPurchase != 0; }

    // The shop's NPC entity; null when it is gone or not an NPC.
    CNpc* FindShopNpc() const;

protected:
    void SelectGoods(int32_t page, int32_t slot, HalixItem* goods);
    void ClearSelection();
    void CloseCountInput();
    void RefreshScrollRange();
    bool BuyWithoutCoupon(int64_t count);
    HalixItem* FindCoupon() const;
    void CloseShopWindow(bool deferred) const;
    const HalixID2& ShopNpcKey() const;
    int32_t ShopMode() const;

    const NpcTabTraits* m_pTraits;
    int32_t m_GrabX = 0, m_GrabY = 0;
    int32_t m_FirstRow = 0;
    CNpcTrader* m_pMerchant;
    std::vector<CUIControlBase*> m_Cells;
    HalixID2 m_HoveredId;
    HalixID2 m_SelectedId;
    int32_t m_SelectedPage = -1;
    int32_t m_SelectedSlot = -1;
    CUIControlScrollBar* m_pScrollBar = nullptr;
    uint8_t m_CountPending = 0;
    std::unique_ptr<CUIItemCountInput> m_pCountInput;
    // The coupon is held by id: a reply can delete it while the discount window is open.
    HalixID2 m_CouponId;
    std::unique_ptr<CUIDisCount> m_pDiscount;
    uint8_t m_DiscountPurchase = 0;
    int64_t m_Count = -1;
    HalixID2 m_LastGoodsId;
    int32_t m_LastGoodsSlot = -1;
    int32_t m_LastCount = 0;
};
