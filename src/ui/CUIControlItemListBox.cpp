/*
 * Shows rows of text in columns with a scroll bar, sortable headers and a selected row. Arrange
 * finds the parts among the children, then SetRect derives the row height from the columns and
 * lays out one click cell per visible row, so Arrange has to run first. Cell i stands for row
 * m_TopRow + i, both when clicking and when drawing. Scrolling passes from the bar's position
 * through ScrollToRow to m_TopRow. Rows are borrowed from a pool and go back to it in ClearRows.
 */
#include "ui/CUIControlItemListBox.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/CUIControlButton.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIScreen.h"

// Static because std::sort gives CompareRows nothing but two rows. All item list boxes share these
// values, so a header click in one list also changes the direction that the next click in another
// starts from.
int32_t CUIControlItemListBox::s_SortColumn = 0;
bool CUIControlItemListBox::s_Ascending = true;
bool CUIControlItemListBox::s_Numeric = false;

namespace {
// The text without its thousands separators, read as an integer (saturating).
long long ItemListNumber(const std::string& text) {
    // "1,234,567" reads as 1234567, and text that does not start with a number reads as 0.
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ',') digits.push_back(c);
    errno = 0;
    return std::strtoll(digits.c_str(), nullptr, 10);
}
}  // namespace

CUIControlItemListBox::CUIControlItemListBox() : CUIControlBase(kUIControlItemListBox) {}

CUIControlItemListBox::~CUIControlItemListBox() {
    m_pFrame.reset();
    for (CUIControlButton* cell : m_Cells) delete cell;
    m_Cells.clear();
    // Uses the scroll bar, which is a child owned by the base class. That works because the base
    // destructor runs only after this body.
    ClearRows();
}

CUIListBoxItem2* CUIControlItemListBox::NewRow() {
    CUIListBoxItem2* row = m_RowPool.Take();
    // A pooled row may have served before, so it is reset before it is filled.
    row->Reset();
    return row;
}

// Appends at the end without sorting. The list keeps the row, and the returned pointer must not be
// used after ClearRows has handed it back to the pool.
CUIListBoxItem2* CUIControlItemListBox::AddRow(const char* text) {
    CUIListBoxItem2* row = NewRow();
    row->AddCell(text);
    m_Rows.push_back(row);
    // The rectangle stays the same, but the scroll bar's range has to learn the new row count.
    SetRect(m_X, m_Y, m_Width, m_Height);
    return row;
}

CUIListBoxItem2* CUIControlItemListBox::AddRowEx(const char* text, uint32_t colour, int alignKey,
                                                 int fontIndex) {
    CUIListBoxItem2* row = NewRow();
    row->AddCellEx(text, colour, alignKey, fontIndex);
    m_Rows.push_back(row);
    SetRect(m_X, m_Y, m_Width, m_Height);
    return row;
}

CUIListBoxItem2* CUIControlItemListBox::GetItem(int index) const {
    return index >= 0 && index < GetRowCount() ? m_Rows[static_cast<size_t>(index)] : nullptr;
}

CUIControlButton* CUIControlItemListBox::GetCell(int index) const {
    return index >= 0 && index < GetCellCount() ? m_Cells[static_cast<size_t>(index)] : nullptr;
}

// The last row needs no gap below it, so one gap is added to the height. With height 218, header
// 20, top offset 0, row height 18 and gap 2, (218 + 2 - 20) / 20 gives 10 rows; without the added
// gap it would be 9. A row step of zero or less, as before the first layout, gives 0.
int CUIControlItemListBox::GetVisibleRowCount() const {
    const int64_t step = int64_t{m_RowGap} + m_RowHeight;
    if (step <= 0) return 0;
    const int64_t rows = (int64_t{m_Height} + m_RowGap - m_HeaderHeight - m_TopOffset) / step;
    return static_cast<int>(std::clamp<int64_t>(rows, 0, INT32_MAX));
}

// An index outside the rows clears the selection to -1.
void CUIControlItemListBox::SetSelectedIndex(int index) {
    m_SelectedIndex = index >= 0 && index < GetRowCount() ? index : -1;
}

// A row equal to the row count is accepted. With 30 rows and 10 visible, row 5 becomes the top
// row, while row 30 gives 30 - 10 = 20. The sum is made in 64 bits because the visible count can
// be as large as an int allows.
void CUIControlItemListBox::ScrollToRow(int row) {
    if (row < 0 || row > GetRowCount()) return;
    m_TopRow = row;
    if (int64_t{row} + GetVisibleRowCount() > GetRowCount())
        m_TopRow = std::max(0, row - GetVisibleRowCount());
    if (m_pScrollBar) m_pScrollBar->SetPosition(row);
}

// Rows are handed back, not deleted, so pointers from AddRow and GetItem must be dropped before
// this call.
void CUIControlItemListBox::ClearRows() {
    for (CUIListBoxItem2* row : m_Rows) {
        row->Reset();
        m_RowPool.Give(row);
    }
    m_Rows.clear();
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
}

void CUIControlItemListBox::SetRowGap(int gap) {
    m_RowGap = gap;
    // The gap is part of the row step, so the cells and the scroll range are worked out again.
    SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUIControlItemListBox::SetRect(int x, int y, int width, int height) {
    // Starts from zero so that the height can shrink as well as grow; the tallest column decides.
    m_RowHeight = 0;
    for (const CUIControlTextBox* column : m_Columns) m_RowHeight = std::max(m_RowHeight, column->m_Height);
    if (m_pFrame) m_pFrame->SetRect(x, y, width, height);
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    // Needs the new row height and rectangle, since the visible row count is computed from them.
    LayoutCells();
    if (m_pScrollBar) m_pScrollBar->SetRange(0, GetRowCount(), GetVisibleRowCount(), m_TopRow);
}

void CUIControlItemListBox::LayoutCells() {
    // A click cell below the screen's bottom can never be clicked: a box taller than the screen gets
    // no more cells than the screen has rows.
    const int64_t step = std::max<int64_t>(int64_t{m_RowGap} + m_RowHeight, 1);
    // The step is at least 1, so the division is always defined. With a screen height of 768 and a
    // step of 20 this gives 768 / 20 + 1 = 39 cells, the extra one for a partly visible row.
    const int64_t screenRows = std::max({g_UIScreenHeight, g_UIReferenceScreenHeight, 0}) / step + 1;
    const size_t visible = static_cast<size_t>(std::min<int64_t>(GetVisibleRowCount(), screenRows));
    // Cells are rebuilt only when their number changes. Otherwise they keep their pressed state
    // across the layout that AddRow triggers. A rebuild makes pointers from GetCell invalid.
    if (m_Cells.size() != visible) {
        for (CUIControlButton* cell : m_Cells) delete cell;
        m_Cells.clear();
        for (size_t i = 0; i < visible; ++i) m_Cells.push_back(new CUIControlButton());
    }
    int x = m_X;
    int width = m_Width;
    if (m_pScrollBar) {
        // Orientation 0 puts the bar on the left, so the cells start to its right. For a box at x
        // 100 and width 300 with bar and track 16 wide, the cells start at 116 and are 284 wide;
        // with another orientation they start at 100.
        if (m_pScrollBar->m_Orientation == 0) x = UIFarEdge(x, m_pScrollBar->m_Width);
        width = UIFarEdge(width, -int64_t{m_pScrollBar->GetTrackWidth()});
    }
    // Summed in 64 bits and clamped per cell, since layout values may be very large.
    int64_t y = int64_t{m_Y} + m_HeaderHeight + m_ColumnOffsetY + m_TopOffset;
    for (CUIControlButton* cell : m_Cells) {
        cell->SetRect(x, UIFarEdge(y, 0), width, m_RowHeight);
        y += int64_t{m_RowGap} + m_RowHeight;
    }
}

// Children have fixed places: 0 selection pieces, 1 scroll bar, 2 headers, 3 columns and 4 frame
// pieces. The lists filled here only point at them; the base class still owns them. Cells are not
// laid out here but in SetRect.
void CUIControlItemListBox::Arrange() {
    // Tests both the type code and the class, because a layout can give a control a type code that
    // differs from its class.
    auto childrenOf = [](CUIControlBase* box, uint16_t type, auto& out) {
        out.clear();
        if (!box) return;
        for (CUIControlBase* c : box->m_Children)
            if (c && c->m_Type == type)
                if (auto* typed = dynamic_cast<typename std::decay_t<decltype(out)>::value_type>(c))
                    out.push_back(typed);
    };
    childrenOf(GetChild(0), kUIControlImage, m_SelectionPieces);
    m_pScrollBar = dynamic_cast<CUIControlScrollBar*>(GetChild(1));
    if (CUIControlBase* header = GetChild(2)) {
        m_HeaderHeight = header->m_Height;
        childrenOf(header, kUIControlButton, m_Headers);
    }
    if (CUIControlBase* columns = GetChild(3)) {
        childrenOf(columns, kUIControlTextBox, m_Columns);
        // The last column's vertical offset applies to all rows.
        if (!m_Columns.empty()) m_ColumnOffsetY = m_Columns.back()->m_OffsetY;
    }
    if (CUIControlBase* frame = GetChild(4)) {
        childrenOf(frame, kUIControlImage, m_FramePieces);
        BuildFrame();
    }
}

void CUIControlItemListBox::BuildFrame() {
    // The frame needs exactly nine pieces, stored row by row from the top left. Piece widths come
    // from the top row (0, 1, 2) and heights from the left column (0, 3, 6).
    if (m_FramePieces.size() != 9) return;
    const auto& p = m_FramePieces;
    m_pFrame = std::make_unique<CUIFlexibleSizeWindow>();
    m_pFrame->Init(m_X, m_Y, m_Width, m_Height, p[0]->m_Width, p[1]->m_Width, p[2]->m_Width, p[0]->m_Height,
                   p[3]->m_Height, p[6]->m_Height);
    ResHandle images[9];
    if (CUITextureMgr* textures = CUITextureMgr::GetInstance())
        for (int i = 0; i < 9; ++i)
            images[i] = textures->GetTexture(p[static_cast<size_t>(i)]->GetImageTextureId());
    m_pFrame->SetFrameImages(images);
}

// A column without a flag is sorted as text.
bool CUIControlItemListBox::IsNumericColumn(int column) const {
    return column >= 0 && static_cast<size_t>(column) < m_ColumnFlags.size() &&
           m_ColumnFlags[static_cast<size_t>(column)];
}

// Equal rows must answer false both ways round, as std::sort requires, so the comparisons here are
// strict. Missing cells are handled before the direction is looked at and therefore stay last in
// either direction.
bool CUIControlItemListBox::CompareRows(const CUIListBoxItem2* a, const CUIListBoxItem2* b) {
    const CUIListBoxCell* ca = a->GetCell(s_SortColumn);
    const CUIListBoxCell* cb = b->GetCell(s_SortColumn);
    if (!ca || !cb) return ca != nullptr;  // missing cells last, equal among themselves
    if (s_Numeric) {
        const long long na = ItemListNumber(ca->m_Text), nb = ItemListNumber(cb->m_Text);
        return s_Ascending ? na < nb : na > nb;
    }
    const size_t n = std::min(ca->m_Text.size(), cb->m_Text.size());
    // Compares bytes, so in a text column "10" comes before "9"; a numeric column puts 9 first.
    // When one text begins with the other, the shorter counts as smaller.
    int order = std::memcmp(ca->m_Text.data(), cb->m_Text.data(), n);
    if (order == 0)
        order = ca->m_Text.size() < cb->m_Text.size() ? -1 : ca->m_Text.size() > cb->m_Text.size();
    return s_Ascending ? order < 0 : order > 0;
}

// Reorders the row pointers in place: pointers to rows stay valid, but an index may name a
// different row afterwards. Rows that compare equal can end up in any order.
void CUIControlItemListBox::Sort() {
    if (s_SortColumn < 0 || static_cast<size_t>(s_SortColumn) >= m_Headers.size()) return;
    s_Numeric = IsNumericColumn(s_SortColumn);
    std::sort(m_Rows.begin(), m_Rows.end(), CompareRows);
}

bool CUIControlItemListBox::OnLButtonDown() {
    if (!m_Enabled || !IsMouseInRect(m_X, m_Y, m_Width, m_Height)) return false;
    if (m_pScrollBar && m_pScrollBar->OnLButtonDown()) {
        ScrollToRow(m_pScrollBar->m_Position);
        return true;
    }
    for (size_t i = 0; i < m_Headers.size(); ++i) {
        if (!m_Headers[i]->OnLButtonDown()) continue;
        if (m_Sortable) {
            s_SortColumn = static_cast<int32_t>(i);
            // Each sortable header click flips the direction, whichever column it hits. It starts
            // as ascending, so the very first click sorts descending.
            s_Ascending = !s_Ascending;
            Sort();
        }
        return true;
    }
    // A press only arms the cell; the row is selected on release, in ClickCells.
    for (CUIControlButton* cell : m_Cells)
        if (cell->OnLButtonDown()) return true;
    return false;
}

bool CUIControlItemListBox::ClickCells(bool doubleClick) {
    const int last =
        static_cast<int>(std::min<int64_t>(int64_t{m_TopRow} + GetVisibleRowCount(), GetRowCount()));
    // Cells past the last row do not react. With 25 rows, top row 20 and 10 visible, last is 25,
    // so cells 0 to 4 stand for rows 20 to 24 and the other five are passed over.
    for (int row = m_TopRow, i = 0; row < last && i < GetCellCount(); ++row, ++i) {
        CUIControlButton* cell = m_Cells[static_cast<size_t>(i)];
        if (!(doubleClick ? cell->OnLButtonDblClk() : cell->OnLButtonUp())) continue;
        m_SelectedIndex = row;
        // Only a single click raises this flag; a double click just selects the row.
        if (!doubleClick) m_Clicked = 1;
        return true;
    }
    return false;
}

// The mouse is not tested against the box, so the scroll bar and the cells also hear of releases
// outside it and can end a drag or a press.
bool CUIControlItemListBox::OnLButtonUp() {
    if (!m_Enabled) return false;
    if (m_pScrollBar && m_pScrollBar->OnLButtonUp()) {
        ScrollToRow(m_pScrollBar->m_Position);
        return true;
    }
    return ClickCells(false);
}

bool CUIControlItemListBox::OnLButtonDblClk() {
    if (!m_Enabled) return false;
    // The bar gets a double click as an ordinary release.
    if (m_pScrollBar && m_pScrollBar->OnLButtonUp()) {
        ScrollToRow(m_pScrollBar->m_Position);
        return true;
    }
    return ClickCells(true);
}

bool CUIControlItemListBox::OnMouseHover() {
    if (!m_Enabled) return false;
    // During a drag the bar has the mouse to itself: the cells get no hover update, and the rows
    // scroll only when the position has changed.
    if (m_pScrollBar && m_pScrollBar->m_Dragging) {
        const int before = m_pScrollBar->m_Position;
        m_pScrollBar->OnMouseHover();
        if (m_pScrollBar->m_Position != before) ScrollToRow(m_pScrollBar->m_Position);
        return true;
    }
    if (m_pScrollBar) m_pScrollBar->OnMouseHover();
    // No early exit, so a cell the mouse has just left can clear its hover and press.
    for (CUIControlButton* cell : m_Cells) cell->OnMouseHover();
    return false;
}

bool CUIControlItemListBox::OnMouseWheel(int delta) {
    if (!m_Enabled || !IsMouseInRect(m_X, m_Y, m_Width, m_Height)) return false;
    if (!m_pScrollBar || !m_pScrollBar->OnMouseWheel(delta)) return false;
    ScrollToRow(m_pScrollBar->m_Position);
    return true;
}

// Needs exactly three pieces. For a cell at x 100 and width 200 with side pieces 6 wide, the right
// piece sits at 294 and the middle is repeated from 106 over 188 pixels.
void CUIControlItemListBox::DrawSelectionFrame(const CUIControlButton& cell) {
    if (m_SelectionPieces.size() != 3) return;
    CUIControlBase* left = m_SelectionPieces[0];
    const CUIControlBase* middle = m_SelectionPieces[1];
    CUIControlBase* right = m_SelectionPieces[2];
    left->SetPosition(cell.m_X, cell.m_Y);
    left->Draw();
    right->SetPosition(cell.m_X + cell.m_Width - right->m_Width, cell.m_Y);
    right->Draw();
    UIDrawRepeatedMiddle(UIGetTexture(middle->GetImageTextureId()), cell.m_X + left->m_Width, cell.m_Y,
                         cell.m_Width - left->m_Width - right->m_Width, middle->m_Width, middle->m_Height);
}

void CUIControlItemListBox::Draw() {
    if (!m_Visible) return;
    if (m_pFrame) m_pFrame->Draw();
    for (CUIControlButton* header : m_Headers) header->Draw();
    FontClass* font = FontClass::GetInstance();
    const int last =
        static_cast<int>(std::min<int64_t>(int64_t{m_TopRow} + GetVisibleRowCount(), GetRowCount()));
    // Without a font the text is skipped, but the frame, headers, selection and scroll bar still
    // draw.
    for (int row = m_TopRow, i = 0; font && row >= 0 && row < last && i < GetCellCount(); ++row, ++i) {
        const CUIListBoxItem2& item = *m_Rows[static_cast<size_t>(row)];
        const CUIControlButton& cell = *m_Cells[static_cast<size_t>(i)];
        // Stops at the shorter of columns and cells, so a row may have fewer cells than there are
        // columns.
        for (size_t c = 0; c < m_Columns.size() && c < item.m_Cells.size(); ++c) {
            const CUIControlTextBox& column = *m_Columns[c];
            const CUIListBoxCell& text = *item.m_Cells[c];
            // The column gives the horizontal place and the click cell the vertical one, which
            // keeps the text on the area that reacts to the mouse.
            RECT rect{column.m_X, cell.m_Y, column.m_X + column.m_Width, cell.m_Y + column.m_Height};
            // A cell may override the column's font and alignment; the colour comes from the cell
            // and the style from the column.
            font->DrawTextInRect(text.m_OwnFont ? text.m_FontIndex : column.m_FontIndex, rect,
                                 text.m_OwnAlign ? text.m_AlignKey : column.m_AlignKey, text.m_Colour, 2,
                                 static_cast<uint32_t>(column.m_Style), text.m_Text.c_str());
        }
    }
    // The selection is framed only while its row is in view, on top of the text: with top row 20,
    // selected row 23 is framed at cell 3.
    if (m_SelectedIndex >= m_TopRow && m_SelectedIndex < last)
        if (const CUIControlButton* cell = GetCell(m_SelectedIndex - m_TopRow)) DrawSelectionFrame(*cell);
    if (m_pScrollBar) m_pScrollBar->Draw();
}
