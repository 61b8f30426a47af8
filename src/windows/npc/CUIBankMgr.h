#pragma once
// The bank manager (291, feature 135): up to 108 bank slots on two tabs, slots 0-53 on the first and 54 up
// to the slot count (72, 90 or 108) on the second. It has no layout of its own: it owns three page windows
// (18, 36 and 54 cells), shows the one that fits the active tab and passes the mouse and drawing to it,
// while it keeps the bank's state (CUIBankBase).
#include <array>
#include <cstdint>
#include <memory>

#include "windows/npc/CUIBankBase.h"

class CUIBankMgr;

// One page of N cells; cell c shows bank slot c - 2 on the first tab and c + 52 on the second.
class CUIBankPage : public CUIBase {
public:
    // Controls after the N cells (from control N + 2 on).
    static constexpr int kTitle = 0, kClose = 1, kFirstCell = 2;
    CUIBankPage(CUIBankMgr* manager, int32_t windowId, int cells, const char* layout, const char* tabLayout);

    int GetCellCount() const { return m_Cells; }
    int MoneyText() const { return m_Cells + 3; }
    int WithdrawButton() const { return m_Cells + 4; }
    int FirstTabButton() const { return m_Cells + 5; }
    int SecondTabButton() const { return m_Cells + 6; }
    // The tab label images for 54, 36 and 18 extra cells.
    int LabelImage(int extraCells) const;
    // The bank slot a cell control shows on the active tab; -1 for no cell.
    int32_t SlotOfControl(int control) const;
    bool CanOpen() override { return m_Openable != 0; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    bool DropOnTab(bool second);

    CUIBankMgr* m_pManager;
    int m_Cells;
    int32_t m_Hovered = -1;
};

class CUIBank_18Slot : public CUIBankPage {
public:
    static constexpr int32_t kWindowId = 292;
    explicit CUIBank_18Slot(CUIBankMgr* manager);
};
class CUIBank_36Slot : public CUIBankPage {
public:
    static constexpr int32_t kWindowId = 293;
    explicit CUIBank_36Slot(CUIBankMgr* manager);
};
class CUIBank_54Slot : public CUIBankPage {
public:
    static constexpr int32_t kWindowId = 294;
    explicit CUIBank_54Slot(CUIBankMgr* manager);
};

class CUIBankMgr : public CUIBankBase {
public:
    static constexpr int32_t kWindowId = 291;
    static constexpr int32_t kFirstTab = 300, kSecondTab = 301;
    static constexpr int kFirstTabSlots = 54;

    explicit CUIBankMgr(CUIWindowMgr* windows);
    ~CUIBankMgr() override;
    // The bank manager when it takes the bank's replies (feature 135 on); null otherwise.
    static CUIBankMgr* Find();

    // 54, 72, 90 or 108; any other count keeps the one before. The first tab becomes active.
    void SetSlotCount(int32_t count) override;
    void SetActiveTab(int32_t tab) { m_Tab = tab; }
    int32_t GetActiveTab() const { return m_Tab; }
    // Shows the page of the active tab (the second tab's page by the slot count).
    void SelectPage();
    CUIBankPage* GetCurrentPage() const { return m_pCurrent; }
    CUIBankPage* GetPage(int index) const { return m_Pages[static_cast<size_t>(index)].get(); }
    // A bank item held on the mouse dropped on a tab button: it moves to the tab's first empty slot.
    bool MoveToTab(bool second);
    void BeginDrag();
    void DragTo();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override;

private:
    // The 18-, 36- and 54-cell pages.
    std::array<std::unique_ptr<CUIBankPage>, 3> m_Pages;
    CUIBankPage* m_pCurrent = nullptr;
    int32_t m_Tab = kFirstTab;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
