#pragma once
// The NPC bank window (30, feature 135 off): 54 cells of items the player keeps at a banker, the bank
// money and its withdraw button. The bank's state, replies and requests are CUIBankBase's.
#include <cstdint>

#include "tables/BankCostList.h"
#include "windows/npc/CUIBankBase.h"

class CUINpcBanker : public CUIBankBase {
public:
    static constexpr int32_t kWindowId = 30;
    static constexpr int kControlCount = 59;
    static constexpr int kTitle = 0, kClose = 1, kFirstCell = 2, kMoneyText = 57, kWithdrawButton = 58;
    static constexpr int kSlots = 54;

    explicit CUINpcBanker(CUIWindowMgr* windows);
    // The NPC bank window when it takes the bank's replies (feature 135 off); null otherwise.
    static CUINpcBanker* Find();

    // Always 54 cells, whatever the reply says.
    void SetSlotCount(int32_t count) override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    const BankCostList& GetBankCosts() const { return m_BankCosts; }

private:
    BankCostList m_BankCosts;
    int32_t m_Hovered = -1;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
