#pragma once
// A table of rows with one text cell per column, clickable column headers that sort, per-column
// fonts and alignments from template text boxes, a scroll bar, a three-piece selection frame and an
// optional nine-piece frame. Children: 0 a box of selection-frame images, 1 the scroll bar, 2 the
// header box (buttons), 3 the column box (text boxes), 4 the frame box (nine images).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ObjectPool.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIListBoxItem2.h"

class CUIControlButton;
class CUIControlScrollBar;
class CUIControlTextBox;
class CUIFlexibleSizeWindow;

class CUIControlItemListBox : public CUIControlBase {
public:
    CUIControlItemListBox();
    ~CUIControlItemListBox() override;

    CUIListBoxItem2* AddRow(const char* text);
    CUIListBoxItem2* AddRowEx(const char* text, uint32_t colour, int alignKey, int fontIndex);
    CUIListBoxItem2* GetItem(int index) const;
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    int GetVisibleRowCount() const;
    int GetSelectedIndex() const { return m_SelectedIndex; }
    // An index outside the rows gives -1.
    void SetSelectedIndex(int index);
    void ScrollToRow(int row);
    // Rows go back to the row pool (their cells to the cell pool); top row and selection stay.
    void ClearRows();
    void SetRowGap(int gap);
    void SetRect(int x, int y, int width, int height);
    void Sort();
    bool IsNumericColumn(int column) const;
    void AddColumnFlag(bool numeric) { m_ColumnFlags.push_back(numeric); }
    void BuildFrame();
    void LayoutCells();
    void DrawSelectionFrame(const CUIControlButton& cell);
    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    CUIControlButton* GetCell(int index) const;

    // Rows without a cell in the sort column sort after every row that has one.
    static bool CompareRows(const CUIListBoxItem2* a, const CUIListBoxItem2* b);
    // The shared sort state of every item list.
    static int32_t s_SortColumn;
    static bool s_Ascending;
    static bool s_Numeric;

    void Arrange() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseHover() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_Width, m_Height); }

    int32_t m_LayoutValue1 = 0;
    int32_t m_LayoutValue2 = 0;
    int32_t m_TopOffset = 0;
    int32_t m_RowGap = 0;
    int32_t m_TopRow = 0;
    int32_t m_SelectedIndex = -1;
    int32_t m_RowHeight = 0;
    int32_t m_HeaderHeight = 0;
    int32_t m_ColumnOffsetY = 0;
    int32_t m_ColumnFlagCount = 0;
    uint8_t m_Clicked = 0;
    uint8_t m_Sortable = 1;
    std::vector<CUIControlBase*> m_SelectionPieces;
    CUIControlScrollBar* m_pScrollBar = nullptr;
    std::vector<CUIControlButton*> m_Headers;
    std::vector<bool> m_ColumnFlags;
    std::vector<CUIControlTextBox*> m_Columns;
    std::vector<CUIControlBase*> m_FramePieces;
    std::vector<CUIListBoxItem2*> m_Rows;

private:
    CUIListBoxItem2* NewRow();
    bool ClickCells(bool doubleClick);

    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    ObjectPool<CUIListBoxItem2> m_RowPool;
    std::vector<CUIControlButton*> m_Cells;
};
