#pragma once
// A scrolling list of text rows in up to five columns, with an optional scroll bar, a selection
// picture or three-piece selection frame, a nine-piece frame and a row limit that drops the oldest
// rows. Rows are records drawn as text; each visible selectable row has an invisible click cell.
// Children: 0 selection picture (image) or a box of three selection-frame images, 1 scroll bar,
// then nine frame images; a missing scroll bar or picture moves the later children forward.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIListBoxItem.h"

class CUIControlButton;
class CUIControlScrollBar;
class CUIFlexibleSizeWindow;

class CUIControlListBox : public CUIControlBase {
public:
    static constexpr int kPaletteSize = 47;
    static constexpr size_t kMaxTextBytes = 2048;
    static constexpr int kColumns = 5;
    // Row colours by colour index; an index outside the table is clamped to it.
    static const uint32_t kPalette[kPaletteSize];
    static uint32_t GetPaletteColour(int32_t index);

    CUIControlListBox();
    ~CUIControlListBox() override;

    void SetMaxRows(int rows) { m_MaxRows = rows; }
    void SetColumnWidth(int column, int width);
    void SetFont(int fontIndex);
    void SetRowGap(int gap);
    void SetTopRow(int row);
    void SetRect(int x, int y, int width, int height);

    // Rows. The result is the growth of the row count when the rows are selectable, else 0.
    int AddText(const char* text, int colourIndex, int selectable, int unused1 = 0, int unused2 = 0,
                int unused3 = 0, int style = 1);
    int AppendText(const char* text, const char* column1, int colourIndex, int selectable, int unused1 = 0,
                   int unused2 = 0, int unused3 = 0, int style = 1);
    int AppendTextWithTag(const char* text, const char* column1, const char* column2, int colourIndex,
                          int selectable, int unused1 = 0, int unused2 = 0, int unused3 = 0, int style = 1);
    int AppendTextWithLinks(const char* text, const char* column1, const char* column2, const char* column3,
                            const char* column4, int colourIndex, int selectable, int unused1 = 0,
                            int unused2 = 0, int unused3 = 0, int style = 1);
    void Clear();
    CUIListBoxItem* GetRow(int index) const;
    const char* GetRowText(int index) const;
    uint32_t GetRowData(int index) const;
    void SetRowData(int index, uint32_t value);
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    int GetSelectedIndex() const { return m_SelectedIndex; }
    void SetSelectedIndex(int index) { m_SelectedIndex = index; }
    const char* GetSelectedText() const;
    int GetVisibleRowCount() const;
    // Bytes of the longest prefix of whole characters narrower than the available width.
    int FitLength(const char* text, int length) const;
    int CountSelectableAbove(int row) const;
    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    CUIControlButton* GetCell(int index) const;

    void Arrange() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseHover() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_Width, m_Height); }

    int32_t m_MaxRows = 500;
    int32_t m_VisibleRows = 0;
    int32_t m_TopRow = 0;
    int32_t m_FontIndex = 2;
    int32_t m_RowGap = 3;
    int32_t m_FontHeight = 0;
    int32_t m_LeftMargin = 2;
    int32_t m_RightMargin = 2;
    int32_t m_TopOffset = 2;
    uint8_t m_LayoutFlag = 0;
    CUIControlScrollBar* m_pScrollBar = nullptr;
    std::vector<CUIListBoxItem*> m_Rows;
    int32_t m_SelectedIndex = -1;
    uint8_t m_AllSelectable = 0;
    uint8_t m_Clicked = 0;
    int32_t m_ColumnWidth[kColumns] = {};
    uint8_t m_CentredColumns = 0;
    CUIControlBase* m_pSelectionPicture = nullptr;
    CUIControlBase* m_pSelectionBox = nullptr;

private:
    struct ExtraColumns {
        const char* text[4] = {};
    };
    int AddTextSplit(const char* text, size_t length, int colourIndex, int selectable, int style);
    int AddAndTrim(const char* text, size_t length, int colourIndex, int selectable, int style,
                   const ExtraColumns* extra);
    void AddRows(const char* text, size_t length, int colourIndex, int selectable, int style,
                 const ExtraColumns* extra);
    void AppendRow(const char* text, size_t length, int colourIndex, int selectable, int style,
                   const ExtraColumns* extra);
    void RebuildCells();
    void DeleteCells();
    int FirstRow() const;
    int RowStep() const { return m_FontHeight + m_RowGap; }
    int AvailableWidth() const;
    void FollowScrollBar(bool rebuild);
    void DrawSelection();

    ObjectPool<CUIListBoxItem> m_RowPool;
    std::vector<CUIControlButton*> m_Cells;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
};
