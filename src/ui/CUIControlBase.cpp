/*
 * Holds the behaviour shared by controls that form a tree. A parent owns its children and passes
 * visibility, enabling, movement and edit box lookups down to them. The free functions at the end
 * test the input device's cursor against a rectangle or a control.
 */
#include "ui/CUIControlBase.h"

#include "ui/InputDeviceClass.h"

CUIControlBase::CUIControlBase(uint16_t type) : m_Type(type), m_ClassType(type) {}

// Children are deleted here, so a child must belong to one parent only and must not be freed
// elsewhere.
CUIControlBase::~CUIControlBase() {
    for (CUIControlBase* child : m_Children) delete child;
    m_Children.clear();
}

bool CUIControlBase::HitTest(int x, int y) const {
    return IsPointInRect(x, y, m_X, m_Y, m_Width, m_Height);
}

bool CUIControlBase::OnMouseWheel(int) {
    return false;
}

void CUIControlBase::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
}

CUIControlBase* CUIControlBase::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

void CUIControlBase::SetVisible(bool visible) {
    m_Visible = visible ? 1 : 0;
    for (CUIControlBase* child : m_Children)
        if (child) child->SetVisible(visible);
}

void CUIControlBase::SetEnable(bool enabled) {
    m_Enabled = enabled ? 1 : 0;
    for (CUIControlBase* child : m_Children)
        if (child) child->SetEnable(enabled);
}

// Searches depth first and returns the first match. Negative means not found, so an edit box with
// a negative id is passed over by its parent.
int32_t CUIControlBase::FindEditControlId(HWND window) const {
    if (m_Type == kUIControlEditBox && GetEditWindowHandle() == window) return m_Id;
    for (const CUIControlBase* child : m_Children) {
        if (!child) continue;
        int32_t id = child->FindEditControlId(window);
        if (id >= 0) return id;
    }
    return -1;
}

bool CUIControlBase::ResetMouseStates() {
    m_Pressed = 0;
    m_RightPressed = 0;
    m_Hover = 0;
    return false;
}

void CUIControlBase::DrawSecondChild() {
    if (CUIControlBase* child = GetChild(1)) child->Draw();
}

// Returns 0 when the index is out of range or the child is not a plain image.
int32_t CUIControlBase::GetChildImageId(int index) const {
    const CUIControlBase* child = GetChild(index);
    if (!child || child->m_Type != kUIControlImage || child->GetClassType() != kUIControlImage) return 0;
    return child->GetImageTextureId();
}

void CUIControlBase::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    MoveWithChildren(x, y);
}

// Children keep their stored offsets: moving the parent to x 100 puts a child with offset 12 at
// 112. Deeper levels follow only if the child's own SetPosition moves them.
void CUIControlBase::MoveWithChildren(int x, int y) {
    m_X = x;
    m_Y = y;
    for (CUIControlBase* child : m_Children)
        if (child) child->SetPosition(x + child->m_OffsetX, y + child->m_OffsetY);
}

// Children are not copied, which keeps their ownership with the source. The copy starts visible
// and enabled whatever the source's state.
void CUIControlBase::CopyFrom(const CUIControlBase& other) {
    m_Id = other.m_Id;
    m_Type = other.m_Type;
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_OffsetX = other.m_OffsetX;
    m_OffsetY = other.m_OffsetY;
    m_Width2 = other.m_Width2;
    m_Height2 = other.m_Height2;
    m_Visible = 1;
    m_Enabled = 1;
}

bool IsMouseInRect(int x, int y, int width, int height) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInRect(input->m_CursorX, input->m_CursorY, x, y, width, height);
}

// A disabled control never counts as hovered, but m_Visible is not checked here.
bool IsMouseOverControl(const CUIControlBase* control) {
    return control && control->m_Enabled &&
           IsMouseInRect(control->m_X, control->m_Y, control->m_Width, control->m_Height);
}
