#pragma once
// The windows of the event-item storage (223) and of the item-mall storage (224: one page of ten, or with
// feature 156 a paged list over the server's whole list). Items leave a storage only by being dragged
// out and released over the inventory window, which asks for them (0x141B, 0x1426); the paged window asks
// for its pages (0x1447). The storages' count, list and page read functions live here.
#include <cstdint>
#include <vector>

#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIControlBase;
class CUIWindowMgr;
class CWaitingItemInven;
class HalixItem;

class CUIItemStorageWindow : public CUIBase {
public:
    static constexpr int kDragBar = 0, kClose = 1;
    static constexpr int kCells = 10;

    // The cell list (the button controls among the cells, in slot order).
    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    CUIControlBase* GetCell(int slot) const;
    // The item the storage holds at the cell's slot; null without a storage.
    HalixItem* GetCellItem(int slot) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float) override {}
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    CUIItemStorageWindow(int32_t id, CUIWindowMgr* windows, const char* layout, int controlCount,
                         int firstCell, int32_t heldKind);
    virtual CWaitingItemInven* Storage() const = 0;
    // A button of the derived window reported a click; true when it was one.
    virtual bool OnOwnButton(int /*index*/) { return false; }
    virtual void DrawOnTop() {}
    int CellSlot(const CUIControlBase* control) const;

    CUIWindowMgr* m_pWindows;

private:
    void PickUp(int slot);

    std::vector<CUIControlBase*> m_Cells;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_HeldKind;
};

class CUIEventItemInven : public CUIItemStorageWindow {
public:
    static constexpr int32_t kWindowId = 223;
    static constexpr int kControlCount = 12;

    explicit CUIEventItemInven(CUIWindowMgr* windows);

protected:
    CWaitingItemInven* Storage() const override;
};

class CUIMallItemInven : public CUIItemStorageWindow {
public:
    static constexpr int32_t kWindowId = 224;
    static constexpr int kControlCount = 12;

    explicit CUIMallItemInven(CUIWindowMgr* windows);

protected:
    CWaitingItemInven* Storage() const override;
};

class CUIMallItemInvenExt : public CUIItemStorageWindow {
public:
    static constexpr int32_t kWindowId = 224;
    static constexpr int kControlCount = 15;
    static constexpr int kPageText = 2, kFirstCell = 3, kPrevious = 13, kNext = 14;
    // The page number goes out as one byte.
    static constexpr int32_t kLastRequestablePage = 255;

    explicit CUIMallItemInvenExt(CUIWindowMgr* windows);
    ~CUIMallItemInvenExt() override;
    // The paged window when it is the one built (features 73 and 156).
    static CUIMallItemInvenExt* Find();

    // The page reply's total: the page count follows, and a page shown past the last steps back by one
    // (once per call).
    void SetTotalCount(int32_t total);
    void SetItemTotal(int32_t total) { SetTotalCount(total); }
    // A mall item was taken: one fewer, and the page shown is asked for again.
    void OnItemTaken();
    // A page request was refused: back to the page shown before it.
    void RestorePreviousPage();

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetPageCount() const { return m_PageCount; }
    int32_t GetTotal() const { return m_Total; }

    void Show() override;

protected:
    CWaitingItemInven* Storage() const override;
    bool OnOwnButton(int index) override;
    void DrawOnTop() override;

private:
    // Moves to the page and asks for it; the move is undone when nothing was sent.
    void GoToPage(int32_t page);
    void RefreshPageText();

    int32_t m_CurrentPage = 1;
    int32_t m_PreviousPage = 1;
    int32_t m_Total = 0;
    int32_t m_PageCount = 1;
};

// The minimap's event and mall buttons (or the side strip's flags) follow the storages' waiting counts.
void ShowWaitingStorageButtons();
int Unflat_1419(CPacketReader* reader);
int Unflat_141A(CPacketReader* reader);
int Unflat_1424(CPacketReader* reader);
int Unflat_1425(CPacketReader* reader);
int Unflat_1447(CPacketReader* reader);
int RegisterItemMallMessages();
