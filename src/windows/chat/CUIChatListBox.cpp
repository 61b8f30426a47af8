/*
 * Lays chat scrolling and drawing over a list box control that keeps the rows. The scroll bar's
 * position is the master: Draw copies it into the list's top row, so code that scrolls must move
 * the bar too.
 */
#include "windows/chat/CUIChatListBox.h"

#include <algorithm>

#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIListBoxItem.h"
#include "ui/FontClass.h"

CUIChatListBox::CUIChatListBox(CUIControlListBox* listBox) : m_pListBox(listBox) {
    if (!m_pListBox) return;
    m_pListBox->SetMaxRows(kMaxRows);
    m_pListBox->SetRowGap(3);
    if (m_pListBox->m_pScrollBar) m_pListBox->m_pScrollBar->m_Orientation = 0;
    m_pListBox->SetRect(m_pListBox->m_X, m_pListBox->m_Y, m_pListBox->m_Width, m_pListBox->m_Height);
    // The gap is 3 while SetRect runs above; from here on kRowGap applies, and Draw builds its row
    // step from it.
    m_pListBox->SetRowGap(kRowGap);
    m_pListBox->SetFont(m_Font);
}

CUIChatListBox::~CUIChatListBox() = default;

bool CUIChatListBox::OnLButtonDown() {
    return m_Shown && m_pListBox && m_pListBox->OnLButtonDown();
}

bool CUIChatListBox::OnLButtonUp() {
    return m_Shown && m_pListBox && m_pListBox->OnLButtonUp();
}

bool CUIChatListBox::OnMouseWheel(int delta) {
    return m_pListBox && m_pListBox->OnMouseWheel(delta);
}

void CUIChatListBox::Refit() {
    if (!m_pListBox) return;
    m_pListBox->SetFont(m_Font);
    m_pListBox->SetRect(m_pListBox->m_X, m_pListBox->m_Y, m_pListBox->m_Width, m_pListBox->m_Height);
}

void CUIChatListBox::ScrollToEnd() {
    if (!m_pListBox) return;
    // With 60 rows and 12 visible, top is 48; with 5 rows the difference is negative and becomes
    // 0.
    const int top = std::max(0, m_pListBox->GetRowCount() - m_pListBox->GetVisibleRowCount());
    // The bar gets the same top as the list, otherwise the next Draw would put the old position
    // back.
    if (CUIControlScrollBar* bar = m_pListBox->m_pScrollBar)
        bar->SetRange(bar->m_Minimum, m_pListBox->GetRowCount(), m_pListBox->GetVisibleRowCount(), top);
    m_pListBox->SetTopRow(top);
}

void CUIChatListBox::Draw() {
    CUIControlListBox* list = m_pListBox;
    if (!list) return;
    const int visible = list->GetVisibleRowCount();
    if (visible <= 0) return;
    CUIControlScrollBar* bar = list->m_pScrollBar;
    const int barWidth = bar ? bar->m_Width : 0;
    int x = list->m_X + 2;
    int y = list->m_Y + 2;
    // A bar on the left pushes the text right, even while it is hidden: list x 100, offset 4 and
    // width 12 give 100+2+4+12=118.
    if (bar && !m_ScrollBarRight) x += bar->m_OffsetX + barWidth;
    if (bar && m_Shown) {
        bar->CUIControlBase::SetPosition(list->m_X + bar->m_OffsetX, list->m_Y + bar->m_OffsetY);
        bar->Draw();
    }
    // Must come before m_TopRow is read below, or the rows would lag one frame behind the bar.
    if (bar) list->SetTopRow(bar->m_Position);
    FontClass* font = FontClass::GetInstance();
    if (!font) return;
    const int step = font->GetFontHeight(m_Font) + list->m_RowGap;
    const int top = list->m_TopRow;
    for (int i = 0; i < visible; ++i) {
        const int row = top + i;
        if (row < 0 || row >= list->GetRowCount()) break;
        // A row longer than kMaxDrawnText is not drawn but still takes up its step, leaving a
        // blank line.
        if (const CUIListBoxItem* item = list->GetRow(row); item && item->m_Text.size() <= kMaxDrawnText) {
            const RECT rect{x, y, x + list->m_Width - barWidth, y + step};
            font->DrawTextInRect(m_Font, rect, 1, CUIControlListBox::GetPaletteColour(item->m_ColourIndex), 2, 2,
                                 item->m_Text.c_str());
        }
        y += step;
    }
}
