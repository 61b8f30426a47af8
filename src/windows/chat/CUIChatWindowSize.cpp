/*
 * Turns mouse input over the popup into a chosen line count. A press or release counts when the
 * cursor is inside the popup, and either one marks the mouse as taken by the interface. A release
 * that a button accepts stores that button's entry of kLineCounts in m_LineCount and returns true,
 * which is how the owner learns of the choice.
 */
#include "windows/chat/CUIChatWindowSize.h"

#include "core/ServiceHub.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

namespace {

bool SizePopupMouseInside(const CUIBase& window) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && window.IsPointInside(input->GetMouseX(), input->GetMouseY());
}

void SizePopupTakeMouse() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
}

}  // namespace

CUIChatWindowSize::CUIChatWindowSize(CUIChatBaseWindow* owner) : CUIBase(kWindowId), m_pOwner(owner) {
    LoadCountedLayout(*this, "SizeWindow.ui", kControlCount);
}

CUIChatWindowSize::~CUIChatWindowSize() = default;

bool CUIChatWindowSize::OnLButtonDown() {
    if (!SizePopupMouseInside(*this)) return false;
    SizePopupTakeMouse();
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

bool CUIChatWindowSize::OnLButtonUp() {
    if (!SizePopupMouseInside(*this)) return false;
    SizePopupTakeMouse();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        Services().Sound().PlayInterfaceSound("click.wav");
        // The button's index selects the count: the third button has i = 2 and gives 10. A control
        // past the table still clicks and returns true but leaves m_LineCount alone.
        if (i < kControlCount) m_LineCount = kLineCounts[i];
        return true;
    }
    return false;
}

bool CUIChatWindowSize::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

void CUIChatWindowSize::Draw() {
    if (!IsVisible()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}
