/*
 * Joins a display area, a drop button and a list into one choice, with m_Open deciding who gets
 * the mouse. While open, the list takes presses and releases and a click elsewhere closes it;
 * while closed, they go to the area and the button. The choice is held twice, in m_SelectedIndex
 * and in the list: SetSelectedIndex writes both, and OnLButtonUp copies a newly picked row from
 * the list. The text shown comes from the list's selection.
 */
#include "ui/CUIControlComboBox.h"

#include "core/HalixException.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlListBox.h"
#include "ui/FontClass.h"

CUIControlComboBox::CUIControlComboBox() : CUIControlBase(kUIControlComboBox) {}

// Null when child 2 is missing or is of another class, so callers test the result.
CUIControlListBox* CUIControlComboBox::GetList() const {
    return dynamic_cast<CUIControlListBox*>(GetChild(2));
}

bool CUIControlComboBox::HitTest(int x, int y) const {
    for (int i = 0; i < 2; ++i)
        if (const CUIControlBase* c = GetChild(i); c && c->HitTest(x, y)) return true;
    const CUIControlListBox* list = GetList();
    // The list's rectangle counts only while it is open, so a closed list does not claim points
    // over whatever lies below the combo box.
    return m_Open && list && list->HitTest(x, y);
}

bool CUIControlComboBox::CheckIntegrity() {
    for (CUIControlBase* child : m_Children)
        if (child && !child->CheckIntegrity()) return false;
    return true;
}

void CUIControlComboBox::Arrange() {
    if (!CheckIntegrity()) {
        HalixException(10, "list box control isn't integrity", "no function info",
                       "Interface/UIControlComboBox", 312);
        // One failing child stops the whole layout, so no child is arranged.
        return;
    }
    for (CUIControlBase* child : m_Children)
        if (child) child->Arrange();
}

// The base SetRect is not virtual, so this version runs only when called on the combo box type
// itself. The new size applies to the combo box alone: children move by their offsets, and the
// list keeps its own width and height.
void CUIControlComboBox::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    if (CUIControlBase* button = GetChild(1))
        button->MoveWithChildren(x + button->m_OffsetX, y + button->m_OffsetY);
    if (CUIControlBase* area = GetChild(0)) area->SetPosition(x + area->m_OffsetX, y + area->m_OffsetY);
    if (CUIControlListBox* list = GetList())
        list->SetRect(x + list->m_OffsetX, y + list->m_OffsetY, list->m_Width, list->m_Height);
}

int CUIControlComboBox::AddText(const char* text, int colourIndex) {
    CUIControlListBox* list = GetList();
    return list ? list->AddText(text, colourIndex, 0, 0, 0, 0, 2) : 0;
}

void CUIControlComboBox::SetRowData(int index, uint32_t value) {
    if (CUIControlListBox* list = GetList()) list->SetRowData(index, value);
}

uint32_t CUIControlComboBox::GetRowData(int index) const {
    const CUIControlListBox* list = GetList();
    return list ? list->GetRowData(index) : 0;
}

int CUIControlComboBox::GetRowCount() const {
    const CUIControlListBox* list = GetList();
    return list ? list->GetRowCount() : 0;
}

// Both copies must change together. OnLButtonUp takes any difference between them as a new choice.
// The index is stored here without a range check.
void CUIControlComboBox::SetSelectedIndex(int index) {
    m_SelectedIndex = index;
    if (CUIControlListBox* list = GetList()) list->SetSelectedIndex(index);
}

bool CUIControlComboBox::OnLButtonDown() {
    if (!m_Enabled) return false;
    CUIControlListBox* list = GetList();
    if (m_Open && list) {
        // A press inside the list is consumed even when the list does nothing with it.
        if (IsMouseInRect(list->m_X, list->m_Y, list->m_Width, list->m_Height)) {
            list->OnLButtonDown();
            return true;
        }
        // This also covers a press on the drop button while open. The button never receives that
        // press, so its release finds m_Pressed at 0 and does not open the list again.
        m_Open = 0;
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (CUIControlBase* c = GetChild(i); c && c->OnLButtonDown()) return true;
    return false;
}

bool CUIControlComboBox::OnLButtonUp() {
    if (!m_Enabled) return false;
    CUIControlListBox* list = GetList();
    if (m_Open && list) {
        if (!IsMouseInRect(list->m_X, list->m_Y, list->m_Width, list->m_Height)) {
            m_Open = 0;
            return false;
        }
        // Marks the mouse as taken, which makes CUIControlButton's hover handling treat it as
        // outside.
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
        // Only a different row closes the list. With row 2 chosen, releasing on row 4 stores 4 and
        // closes, while releasing on row 2 again leaves it open. A negative index means nothing is
        // selected.
        if (list->OnLButtonUp() && list->GetSelectedIndex() >= 0 &&
            list->GetSelectedIndex() != m_SelectedIndex) {
            m_SelectedIndex = list->GetSelectedIndex();
            m_Open = 0;
        }
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        CUIControlBase* c = GetChild(i);
        if (!c || !c->OnLButtonUp()) continue;
        // Only the drop button toggles the list; a release taken by the display area is just
        // consumed.
        if (i == 1) m_Open = !m_Open;
        return true;
    }
    return false;
}

bool CUIControlComboBox::OnMouseHover() {
    if (!m_Enabled) return false;
    for (int i = 0; i < 2; ++i)
        if (CUIControlBase* c = GetChild(i)) c->OnMouseHover();
    // The children update their hover state, but the combo box does not claim the hover.
    return false;
}

bool CUIControlComboBox::OnMouseWheel(int delta) {
    if (!m_Enabled) return false;
    for (CUIControlBase* child : m_Children)
        if (child && child->OnMouseWheel(delta)) return true;
    return false;
}

void CUIControlComboBox::Draw() {
    if (!m_Visible) return;
    if (CUIControlBase* button = GetChild(1)) button->Draw();
    CUIControlListBox* list = GetList();
    const CUIControlBase* area = GetChild(0);
    const char* text = list ? list->GetSelectedText() : nullptr;
    FontClass* font = FontClass::GetInstance();
    if (text && *text && area && font) {
        // The second size frames the text, not the control's width and height. An area at 50, 60
        // with second size 120 by 18 gives 50, 60 to 170, 78.
        RECT rect{area->m_X, area->m_Y, area->m_X + area->m_Width2, area->m_Y + area->m_Height2};
        font->DrawTextInRect(2, rect, 3, 0xFFFFFFFF, 2, FontClass::kDrawShadow, text);
    }
    // Drawn last so that the open list covers the button and the text.
    if (m_Open && list) list->Draw();
}
