/*
 * Stores wrapped text rows and maps mouse clicks on them to a selection. Added text is cut to the
 * control's width, turned into pooled row records, trimmed to the row limit and reported to the
 * scroll bar. Click cells exist just for the selectable rows in view, so they are thrown away and
 * rebuilt when the view moves or changes size. While a scroll bar exists its position decides the
 * first visible row, and m_TopRow is a copy of it. Mouse clicks store the selection as a count of
 * selectable rows, not as a row number, and drawing turns it back into a cell index. SetRect works
 * out the visible row count, so it has to run before Draw can show rows.
 */
#include "ui/CUIControlListBox.h"

#include <algorithm>
#include <cstring>

#include "core/ClientLog.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"

// The position in this table is the colour index stored in each row, so inserting an entry in the
// middle recolours existing rows. The array length is fixed by kPaletteSize: an extra entry does
// not compile, and a missing one would read as zero.
const uint32_t CUIControlListBox::kPalette[kPaletteSize] = {
    0xFFFF00FF, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFF80, 0xFF0000FF, 0xFF808080, 0xFF008040, 0xFF0000FF,
    0xFFFFFFFF, 0xFFFFFF00, 0xFFFF8000, 0xFFFF0000, 0xFF800080, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
    0xFF0000FF, 0xFFFFFF00, 0xFFFF8000, 0xFFFF00FF, 0xFF7F7F7F, 0xFF000000, 0xFFFFC0A4, 0xFFFFFFFF,
    0xFFBAC9FF, 0xFF42C762, 0xFF5EDBD6, 0xFFFFA5B0, 0xFFE5DF49, 0xFFE863DA, 0xFFFD2F2A, 0xFFF9C1FF,
    0xFF008F4A, 0xFFAB64F4, 0xFF4080FF, 0xFF909090, 0xFF0F238F, 0xFFA3DCF4, 0xFFEEF87F, 0xFFEEF87F,
    0xFFFFFFFF, 0x0FFF7320, 0xFFBAC9FF, 0xFF82C0FB, 0xFFFFFF99, 0xFFC8FF0B, 0xFFEE82EE,
};

namespace {
// Does nothing while no mouse handler exists, so the event methods can call it without a check of
// their own.
void ListBoxTookMouse() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
}
bool ListBoxMouseInside(const CUIControlBase& c) {
    return IsMouseInRect(c.m_X, c.m_Y, c.m_Width, c.m_Height);
}
}  // namespace

uint32_t CUIControlListBox::GetPaletteColour(int32_t index) {
    if (index < 0 || index >= kPaletteSize) {
        // Logged before clamping so that the message shows the index the row really had. Drawing
        // then goes on: 60 becomes 46 and -1 becomes 0.
        ClientLogOnce("listbox.colour", "list row colour index %d outside 0-%d", index, kPaletteSize - 1);
        index = std::clamp(index, 0, kPaletteSize - 1);
    }
    return kPalette[index];
}

// Without a font object the height stays 0, and the row step is then just the row gap.
CUIControlListBox::CUIControlListBox() : CUIControlBase(kUIControlListBox) {
    if (FontClass* font = FontClass::GetInstance()) m_FontHeight = font->GetFontHeight(m_FontIndex);
}

// Clear still writes to the scroll bar, so the bar must be alive when this runs.
CUIControlListBox::~CUIControlListBox() {
    m_pFrame.reset();
    DeleteCells();
    Clear();
}

// A column outside 0-4 is ignored. Draw reads the widths afresh each time, so no rebuild is needed
// here.
void CUIControlListBox::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < kColumns) m_ColumnWidth[column] = width;
}

// Changes the row step but does not lay the list out again; m_VisibleRows takes up the new height
// at the next SetRect. Rows already stored keep the line breaks measured with the earlier font.
void CUIControlListBox::SetFont(int fontIndex) {
    m_FontIndex = fontIndex;
    FontClass* font = FontClass::GetInstance();
    m_FontHeight = font ? font->GetFontHeight(fontIndex) : 0;
}

// The gap is part of the row step, so going through SetRect with the same rectangle refreshes the
// visible row count, the bar's page and the cells.
void CUIControlListBox::SetRowGap(int gap) {
    m_RowGap = gap;
    SetRect(m_X, m_Y, m_Width, m_Height);
}

// The bar has to be moved too: FirstRow prefers its position, and Draw copies that position over
// m_TopRow.
void CUIControlListBox::SetTopRow(int row) {
    m_TopRow = row;
    if (m_pScrollBar) m_pScrollBar->SetPosition(row);
}

// Counts whole row steps only. With height 200, top offset 2, font height 12 and gap 3 the result
// is 202 / 15 = 13. A step of zero or less gives 0 instead of a division by zero.
int CUIControlListBox::GetVisibleRowCount() const {
    return RowStep() > 0 ? (m_Height + m_TopOffset) / RowStep() : 0;
}

int CUIControlListBox::FirstRow() const {
    return m_pScrollBar ? m_pScrollBar->m_Position : m_TopRow;
}

// Resizing keeps the same row at the bottom edge. The frame, the bar and the click cells all
// follow the new rectangle, but stored rows are not wrapped again.
void CUIControlListBox::SetRect(int x, int y, int width, int height) {
    if (m_pFrame) m_pFrame->SetRect(x, y, width, height);
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    m_VisibleRows = GetVisibleRowCount();
    if (CUIControlScrollBar* bar = m_pScrollBar) {
        // Rows hidden below the view, taken before SetPageSize changes the page. With maximum 100,
        // page 10 and position 80 this is 10; if 20 rows now fit, the position becomes 100 - 20 -
        // 10 = 70, and the view still ends at row 90. A view at the end stays at the end.
        const int below = bar->m_Maximum - bar->m_Page - bar->m_Position;
        bar->SetPageSize(m_VisibleRows);
        if (bar->IsVertical())
            bar->SetRect(x + bar->m_OffsetX + 2, y + bar->m_OffsetY, bar->m_Width,
                         height - 2 * bar->m_OffsetY);
        else
            bar->SetRect(x + bar->m_OffsetX, y + bar->m_OffsetY, width - 2 * bar->m_OffsetX, bar->m_Height);
        int position = bar->m_Maximum - m_VisibleRows;
        if (below > 0) position -= below;
        bar->SetRange(bar->m_Minimum, bar->m_Maximum, m_VisibleRows, std::max(position, 0));
    }
    RebuildCells();
}

// The cells are owned here through raw pointers, so a pointer from GetCell is dead after any
// rebuild.
void CUIControlListBox::DeleteCells() {
    for (CUIControlButton* cell : m_Cells) delete cell;
    m_Cells.clear();
}

CUIControlButton* CUIControlListBox::GetCell(int index) const {
    return index >= 0 && index < GetCellCount() ? m_Cells[static_cast<size_t>(index)] : nullptr;
}

// Creates one button per selectable row in view, in row order. OnLButtonUp, OnLButtonDblClk and
// DrawSelection rely on that order to get from a cell to a row and back.
void CUIControlListBox::RebuildCells() {
    DeleteCells();
    int left = m_X;
    int width = m_Width;
    if (m_pScrollBar) {
        // With this orientation the bar takes its space on the left, so the cells start to the
        // right of it; Draw shifts the text in the same way.
        if (m_pScrollBar->m_Orientation == 0) left = m_X + m_pScrollBar->m_Width;
        width -= m_pScrollBar->GetTrackWidth();
    }
    const int count = std::min(m_MaxRows, GetVisibleRowCount());
    int row = FirstRow();
    for (int i = 0; i < count && row >= 0 && row < GetRowCount(); ++i, ++row) {
        const CUIListBoxItem* item = m_Rows[static_cast<size_t>(row)];
        // The loop still advances i, so a row that cannot be selected leaves a gap on screen but
        // no gap in m_Cells. Cell index and screen line therefore differ once such a row is in
        // view.
        if (!item->m_Selectable) continue;
        auto* cell = new CUIControlButton();
        cell->SetRect(left, m_Y + RowStep() * i, width, m_FontHeight);
        if (!item->m_Enabled) cell->SetEnable(false);
        m_Cells.push_back(cell);
    }
}

// The wrapping limit is the control's width less the bar; margins and column widths play no part
// in it.
int CUIControlListBox::AvailableWidth() const {
    return m_Width - (m_pScrollBar ? m_pScrollBar->m_Width : 0);
}

// Grows the prefix one character at a time and returns the length before the character that
// reached the limit. The result is 0 when not even the first character fits, and the full length
// when there is no font to measure with.
int CUIControlListBox::FitLength(const char* text, int length) const {
    FontClass* font = FontClass::GetInstance();
    if (!font) return length;
    const int available = AvailableWidth();
    std::string prefix;
    prefix.reserve(static_cast<size_t>(length));
    int end = 0;
    while (end < length) {
        const int start = end;
        // A byte with the high bit set starts a two-byte character, which must not be cut in half.
        // If it is the last byte it counts alone, so the prefix never runs past the text.
        end += (static_cast<unsigned char>(text[end]) & 0x80) && end + 1 < length ? 2 : 1;
        prefix.assign(text, static_cast<size_t>(end));
        if (font->GetStringWidth(m_FontIndex, prefix.c_str(), end) >= available) return start;
    }
    return length;
}

// Rows from the pool may have been used before, so Reset comes first; a null extra text leaves its
// column as Reset left it. m_Selectable is forced to 0 or 1 because CountSelectableAbove adds the
// values up.
void CUIControlListBox::AppendRow(const char* text, size_t length, int colourIndex, int selectable, int style,
                                  const ExtraColumns* extra) {
    CUIListBoxItem* row = m_RowPool.Take();
    row->Reset();
    row->m_Text.assign(text, length);
    row->m_ColourIndex = colourIndex;
    row->m_Style = style;
    row->m_Selectable = selectable ? 1 : 0;
    row->m_Enabled = 1;
    if (extra)
        for (int i = 0; i < 4; ++i)
            if (extra->text[i]) row->m_Column[i] = extra->text[i];
    m_Rows.push_back(row);
}

// Cuts text into rows until the rest fits. Text exactly as wide as the limit stays whole, since
// only a greater width counts as too wide.
void CUIControlListBox::AddRows(const char* text, size_t length, int colourIndex, int selectable, int style,
                                const ExtraColumns* extra) {
    FontClass* font = FontClass::GetInstance();
    // Only the first row of the call carries the extra column texts.
    while (true) {
        const std::string whole(text, length);
        const bool tooWide = font && font->GetStringWidth(m_FontIndex, whole.c_str(),
                                                          static_cast<int>(length)) > AvailableWidth();
        if (!tooWide) {
            AppendRow(text, length, colourIndex, selectable, style, extra);
            return;
        }
        const int n = FitLength(text, static_cast<int>(length));
        // Not even one character fits, so the rest of the text is dropped; without this return the
        // loop would never advance.
        if (n <= 0) return;
        size_t rowLength = static_cast<size_t>(n);
        size_t next = rowLength;
        if (n > 1 && (text[n - 1] == '\r' || text[n - 1] == '\n')) {
            --rowLength;
            ++next;
        }
        AppendRow(text, rowLength, colourIndex, selectable, style, extra);
        extra = nullptr;
        if (next >= length) return;
        text += next;
        length -= next;
    }
}

// Common end of all the adding methods. The result is the growth after trimming, so a full list of
// 500 rows that takes one more reports 0.
int CUIControlListBox::AddAndTrim(const char* text, size_t length, int colourIndex, int selectable, int style,
                                  const ExtraColumns* extra) {
    const int before = GetRowCount();
    AddRows(text, length, colourIndex, selectable, style, extra);
    // The oldest rows leave first, and every remaining row number drops by one for each row
    // removed. Row numbers held by callers do not follow.
    while (GetRowCount() > std::max(m_MaxRows, 0)) {
        m_RowPool.Give(m_Rows.front());
        m_Rows.erase(m_Rows.begin());
    }
    // Once the bar's maximum equals the row limit, its range and position are left alone. Until
    // then the distance to the end is kept: with 20 rows, 10 visible and position 10, one new row
    // moves the top to 11, so a view at the end follows new text.
    if (CUIControlScrollBar* bar = m_pScrollBar; bar && bar->m_Maximum != m_MaxRows) {
        const int count = GetRowCount();
        const int below = std::max(0, bar->m_Maximum - bar->m_Position - bar->m_Page);
        const int last = std::max(0, count - m_VisibleRows);
        const int top = std::min(std::max(0, count - m_VisibleRows - below), last);
        m_TopRow = top;
        bar->SetRange(bar->m_Minimum, count, m_VisibleRows, top);
    }
    if (!selectable) return 0;
    RebuildCells();
    return GetRowCount() - before;
}

// Splits at the first inner CR LF and calls itself for both halves, adding up their growth. "a",
// CR LF, CR LF, "b" gives three rows, the middle one empty.
int CUIControlListBox::AddTextSplit(const char* text, size_t length, int colourIndex, int selectable,
                                    int style) {
    // Every CR LF inside the text starts a new row; one that ends the text stays in it.
    for (size_t i = 0; i + 1 < length; ++i) {
        if (text[i] != '\r' || text[i + 1] != '\n' || i + 2 == length) continue;
        const int first = AddTextSplit(text, i, colourIndex, selectable, style);
        const int second = AddTextSplit(text + i + 2, length - i - 2, colourIndex, selectable, style);
        return selectable ? first + second : 0;
    }
    return AddAndTrim(text, length, colourIndex, selectable, style, nullptr);
}

int CUIControlListBox::AddText(const char* text, int colourIndex, int selectable, int, int, int, int style) {
    if (!text) return 0;
    if (m_AllSelectable) selectable = 1;
    const size_t length = std::strlen(text);
    // Text of 2048 bytes or more is refused whole, not shortened. This also bounds how deep
    // AddTextSplit can recurse.
    if (length >= kMaxTextBytes) return 0;
    return AddTextSplit(text, length, colourIndex, selectable, style);
}

int CUIControlListBox::AppendText(const char* text, const char* column1, int colourIndex, int selectable, int,
                                  int, int, int style) {
    return AppendTextWithLinks(text, column1, nullptr, nullptr, nullptr, colourIndex, selectable, 0, 0, 0,
                               style);
}

int CUIControlListBox::AppendTextWithTag(const char* text, const char* column1, const char* column2,
                                         int colourIndex, int selectable, int, int, int, int style) {
    return AppendTextWithLinks(text, column1, column2, nullptr, nullptr, colourIndex, selectable, 0, 0, 0,
                               style);
}

// Unlike AddText, this neither splits at CR LF, nor limits the length, nor looks at
// m_AllSelectable. If the text wraps, the column texts stand beside its first row only.
int CUIControlListBox::AppendTextWithLinks(const char* text, const char* column1, const char* column2,
                                           const char* column3, const char* column4, int colourIndex,
                                           int selectable, int, int, int, int style) {
    if (!text) return 0;
    ExtraColumns extra;
    extra.text[0] = column1;
    extra.text[1] = column2;
    extra.text[2] = column3;
    extra.text[3] = column4;
    return AddAndTrim(text, std::strlen(text), colourIndex, selectable, style, &extra);
}

// Rows go back to the pool for reuse, so row pointers and texts obtained earlier must not be used
// afterwards.
void CUIControlListBox::Clear() {
    for (CUIListBoxItem* row : m_Rows) m_RowPool.Give(row);
    m_Rows.clear();
    m_Rows.shrink_to_fit();
    m_TopRow = 0;
    m_SelectedIndex = -1;
    if (m_pScrollBar) m_pScrollBar->SetRange(0, 0, 0, 0);
}

CUIListBoxItem* CUIControlListBox::GetRow(int index) const {
    return index >= 0 && index < GetRowCount() ? m_Rows[static_cast<size_t>(index)] : nullptr;
}

// The pointer refers to the row's own string. Do not keep it across calls that add or clear rows,
// because trimming can recycle the row.
const char* CUIControlListBox::GetRowText(int index) const {
    const CUIListBoxItem* row = GetRow(index);
    return row ? row->m_Text.c_str() : nullptr;
}

// A missing row gives 0, which cannot be told apart from a stored 0.
uint32_t CUIControlListBox::GetRowData(int index) const {
    const CUIListBoxItem* row = GetRow(index);
    return row ? row->m_Data : 0;
}

void CUIControlListBox::SetRowData(int index, uint32_t value) {
    if (CUIListBoxItem* row = GetRow(index)) row->m_Data = value;
}

const char* CUIControlListBox::GetSelectedText() const {
    return m_SelectedIndex < 0 ? nullptr : GetRowText(m_SelectedIndex);
}

// Translates a row number into the numbering used for clicks. If rows 0, 2 and 3 are selectable
// and row 1 is not, row 3 gives 2. A row past the end counts the whole list, and a negative one
// gives 0.
int CUIControlListBox::CountSelectableAbove(int row) const {
    int count = 0;
    for (int i = 0; i < std::min(row, GetRowCount()); ++i)
        count += m_Rows[static_cast<size_t>(i)]->m_Selectable;
    return count;
}

// Finds the parts by child position and type. With a selection picture or box and a bar, the frame
// images are children 2 to 10; without the bar they are 1 to 9.
void CUIControlListBox::Arrange() {
    CUIControlBase* first = GetChild(0);
    CUIControlBase* second = GetChild(1);
    const bool hasBar = second && second->m_Type == kUIControlScrollBar;
    m_pScrollBar = hasBar ? dynamic_cast<CUIControlScrollBar*>(second) : nullptr;
    int frameStart = hasBar ? 2 : 1;
    m_pSelectionPicture = first && first->m_Type == kUIControlImage ? first : nullptr;
    m_pSelectionBox = first && first->m_Type == kUIControlBox ? first : nullptr;
    if (!m_pSelectionPicture && !m_pSelectionBox) --frameStart;

    CUIControlBase* pieces[9] = {};
    for (int i = 0; i < 9; ++i) pieces[i] = GetChild(frameStart + i);
    m_pFrame = CreateNinePieceFrame(pieces, m_X, m_Y, m_Width, m_Height);
}

// Needs a scroll bar; callers check for one first. Cells belong to screen lines, so after
// scrolling they must be rebuilt to match the rows now shown.
void CUIControlListBox::FollowScrollBar(bool rebuild) {
    m_TopRow = m_pScrollBar->m_Position;
    if (rebuild) RebuildCells();
}

// The bar gets the press before the cells. A press on a cell does not select yet; that happens in
// OnLButtonUp.
bool CUIControlListBox::OnLButtonDown() {
    if (!m_Enabled) return false;
    if (ListBoxMouseInside(*this)) ListBoxTookMouse();
    m_Clicked = 0;
    if (m_pScrollBar && m_pScrollBar->OnLButtonDown()) {
        FollowScrollBar(true);
        return true;
    }
    for (CUIControlButton* cell : m_Cells)
        if (cell->OnLButtonDown()) return true;
    return false;
}

bool CUIControlListBox::OnLButtonUp() {
    if (!m_Enabled) return false;
    m_Clicked = 0;
    if (m_pScrollBar && m_pScrollBar->OnLButtonUp()) {
        FollowScrollBar(true);
        return true;
    }
    const int first = FirstRow();
    // Walks the visible rows and the cells side by side. With rows 0, 2 and 3 selectable and row 1
    // first in view, the count starts at 1; a release on row 3 hits the second cell and selects
    // index 2.
    int selectable = CountSelectableAbove(first);
    size_t cell = 0;
    const int last = first + std::min(m_MaxRows, GetVisibleRowCount());
    for (int row = first; row < last && cell < m_Cells.size(); ++row) {
        const CUIListBoxItem* item = GetRow(row);
        if (!item || !item->m_Selectable) continue;
        if (m_Cells[cell]->OnLButtonUp()) {
            m_SelectedIndex = selectable;
            m_Clicked = 1;
            return true;
        }
        ++selectable;
        ++cell;
    }
    return false;
}

bool CUIControlListBox::OnLButtonDblClk() {
    if (!m_Enabled) return false;
    if (ListBoxMouseInside(*this)) ListBoxTookMouse();
    m_Clicked = 0;
    // A quick second press on the bar arrives as a double click, so it is passed on as an ordinary
    // press.
    if (m_pScrollBar && m_pScrollBar->OnLButtonDown()) {
        FollowScrollBar(false);
        return true;
    }
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        if (!m_Cells[i]->OnLButtonDblClk()) continue;
        // Cell i is the i-th selectable row in view, so this gives the same index that OnLButtonUp
        // finds by walking.
        m_SelectedIndex = CountSelectableAbove(FirstRow()) + static_cast<int>(i);
        m_Clicked = 1;
        return true;
    }
    return false;
}

bool CUIControlListBox::OnMouseHover() {
    if (!m_Enabled) return false;
    // During a drag the bar alone gets the movement, even outside the list, and the cells are
    // rebuilt only if the position really changed.
    if (m_pScrollBar && m_pScrollBar->m_Dragging) {
        const int before = m_pScrollBar->m_Position;
        m_pScrollBar->OnMouseHover();
        if (m_pScrollBar->m_Position != before) FollowScrollBar(true);
        return true;
    }
    if (m_pScrollBar) m_pScrollBar->OnMouseHover();
    for (CUIControlButton* cell : m_Cells) cell->OnMouseHover();
    if (ListBoxMouseInside(*this)) ListBoxTookMouse();
    return false;
}

// The mouse is marked as taken even when there is no bar to scroll, but the result is true only if
// the bar handled the wheel.
bool CUIControlListBox::OnMouseWheel(int delta) {
    if (!m_Enabled || !ListBoxMouseInside(*this)) return false;
    ListBoxTookMouse();
    if (!m_pScrollBar || !m_pScrollBar->OnMouseWheel(delta)) return false;
    FollowScrollBar(true);
    return true;
}

void CUIControlListBox::Draw() {
    if (!m_Visible) return;
    if (m_pFrame) m_pFrame->Draw();
    // An empty list shows its frame but neither scroll bar nor selection.
    if (m_Rows.empty()) return;
    FontClass* font = FontClass::GetInstance();
    int left = m_X + m_LeftMargin;
    int top = m_Y + m_TopOffset;
    int barWidth = 0;
    if (m_pScrollBar) {
        barWidth = m_pScrollBar->m_Width;
        if (m_pScrollBar->m_Orientation == 0) left += barWidth;
        // The qualified call runs the base version directly and bypasses any override in the bar's
        // class.
        m_pScrollBar->CUIControlBase::SetPosition(m_X + m_pScrollBar->m_OffsetX,
                                                  m_Y + m_pScrollBar->m_OffsetY);
        m_pScrollBar->Draw();
        m_TopRow = m_pScrollBar->m_Position;
    }
    const bool wideColumns = m_ColumnWidth[2] > 0 || m_ColumnWidth[3] > 0 || m_ColumnWidth[4] > 0;
    int widths[kColumns];
    std::copy(m_ColumnWidth, m_ColumnWidth + kColumns, widths);
    // While columns 2 to 4 have no width, the first column takes what is left: width 300, second
    // column 60, margins 2 and 2 and a bar of 16 leave 220. Otherwise its configured width is
    // used.
    if (!wideColumns) widths[0] = m_Width - m_ColumnWidth[1] - m_RightMargin - m_LeftMargin - barWidth;
    const bool hasLast = m_ColumnWidth[4] > 0;
    for (int i = 0, row = m_TopRow; font && i < m_VisibleRows && row >= 0 && row < GetRowCount();
         ++i, ++row) {
        const CUIListBoxItem& item = *m_Rows[static_cast<size_t>(row)];
        const uint32_t colour = GetPaletteColour(item.m_ColourIndex);
        int x = left;
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0 && widths[column] <= 0) {
                x += std::max(widths[column], 0);
                continue;
            }
            // Unless m_CentredColumns forces 3 everywhere, column 0 gets 1 and column 4 gets 3;
            // the columns between get 3 only when column 4 has a width.
            int key = m_CentredColumns ? 3 : column == 0 ? 1 : column == 4 ? 3 : hasLast ? 3 : 1;
            const std::string& text = column == 0 ? item.m_Text : item.m_Column[column - 1];
            RECT rect{x, top, x + widths[column], top + m_FontHeight};
            font->DrawTextInRect(m_FontIndex, rect, key, colour, 2, static_cast<uint32_t>(item.m_Style),
                                 text.c_str());
            x += widths[column];
        }
        top += RowStep();
    }
    DrawSelection();
}

// Takes the selectable rows above the view off the selection to get a cell index. A selection
// scrolled out of view falls outside the cells, GetCell returns null and nothing is drawn. A
// picture takes precedence over the three-piece box, which is drawn only if all its pieces exist.
void CUIControlListBox::DrawSelection() {
    if (m_SelectedIndex < 0) return;
    const int index = m_SelectedIndex - CountSelectableAbove(FirstRow());
    const CUIControlButton* cell = GetCell(index);
    if (!cell) return;
    if (m_pSelectionPicture) {
        UIDrawTexture(UIGetTexture(m_pSelectionPicture->GetImageTextureId()), cell->m_X, cell->m_Y);
        return;
    }
    if (!m_pSelectionBox) return;
    const CUIControlBase* l = m_pSelectionBox->GetChild(0);
    const CUIControlBase* m = m_pSelectionBox->GetChild(1);
    const CUIControlBase* r = m_pSelectionBox->GetChild(2);
    if (!l || !m || !r) return;
    UIDrawTexturePart(UIGetTexture(l->GetImageTextureId()), l->m_Width2, l->m_Height2, cell->m_X, cell->m_Y);
    UIDrawTexturePart(UIGetTexture(r->GetImageTextureId()), r->m_Width2, r->m_Height2,
                      cell->m_X + m_pSelectionBox->m_Width - r->m_Width2, cell->m_Y);
    UIDrawRepeatedMiddle(UIGetTexture(m->GetImageTextureId()), cell->m_X + l->m_Width2, cell->m_Y,
                         m_pSelectionBox->m_Width2 - r->m_Width2 - l->m_Width2, m->m_Width, m->m_Height2);
}
