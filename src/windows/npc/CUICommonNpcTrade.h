#pragma once
// The merchant window of merchant kind 0x501: no category tabs, one goods grid over goods page 0 of
// the NPC with a buy button, close buttons, a price box and a scroll bar. Buys and sells like a tab but
// without coupon, mode labels, surcharge or tax, and reports refused counts as item errors.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "windows/npc/CNpcTrader.h"

class CNpc;
class CUIControlBase;
class CUIControlScrollBar;
class CUIItemCountInput;
class HalixItem;

class CUICommonNpcTrade : public CNpcTrader {
public:
    static constexpr int32_t kWindowId = 96;
    static constexpr const char* kLayout = "Siege_2.ui";
    static constexpr int kControlCount = 48;
    static constexpr int kTitle = 0;
    static constexpr int kClose1 = 1;
    static constexpr int kBuy = 3;
    static constexpr int kClose2 = 4;
    static constexpr int kFirstCell = 5;
    static constexpr int kCellCount = 30;
    static constexpr int kColumns = 6;
    static constexpr int kPriceBox = 35;
    static constexpr int kScrollBar = 37;
    static constexpr int kFirstHidden = 38;
    static constexpr int64_t kMaxCountSent = 255;

    explicit CUICommonNpcTrade(CNpcTrade* shop);
    ~CUICommonNpcTrade() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    void SelectTab(int32_t) override {}

    void BuySelected();
    void OpenCountInput();
    HalixItem* GetSelectedGoods() const;
    CUIItemCountInput* GetCountInput() const { return m_pCountInput.get(); }
    int32_t GetSelectedSlot() const { return m_SelectedSlot; }
    CUIControlBase* GetCell(int index) const;

private:
    CNpc* FindShopNpc() const;
    void CloseCountInput();
    int32_t FirstRow() const;

    int32_t m_GrabX = 0, m_GrabY = 0;
    HalixID2 m_HoveredId;
    HalixID2 m_SelectedId;
    int32_t m_SelectedPage = -1;
    int32_t m_SelectedSlot = -1;
    std::unique_ptr<CUIItemCountInput> m_pCountInput;
    std::vector<CUIControlBase*> m_Cells;
};
