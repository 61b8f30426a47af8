/*
 * Keeps one bool per check box and answers from those bools, so the flags and not the drawn marks
 * decide which lines pass. FlagOf ties a box index to its flag; SetShown writes through it and
 * then sets the mark, and a mouse release reaches the same path through Toggle. IsKindShown reads
 * the flags by chat kind, which is numbered differently from the boxes: kind 17 is box 2 and kind
 * 2 is box 10. A new filter therefore needs an entry in both switches.
 */
#include "windows/chat/CChatOption.h"

#include "core/ServiceHub.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

CChatOption::CChatOption(CUIChatBaseWindow* owner) : CUIBase(kWindowId), m_pOwner(owner) {
    LoadWindowLayout(*this, "Chatting_Filter.ui");
    ArrangeControls();
}

CChatOption::~CChatOption() = default;

void CChatOption::Check(int box, bool checked) {
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(box))) check->SetChecked(checked);
}

// Grouped kinds pass or fail together: m_Kinds7To9 answers for 7, 8 and 9 alike. Kinds that must
// show without a filter, such as 13, have to be handled by the caller before it asks.
bool CChatOption::IsKindShown(uint16_t kind) const {
    switch (kind) {
        case 0:
            return m_Kind0;
        case 1:
            return m_Kind1;
        case 2:
            return m_Kind2;
        case 3:
            return m_Kind3;
        case 4:
            return m_Kind4;
        case 5:
            return m_Whisper;
        case 7:
        case 8:
        case 9:
            return m_Kinds7To9;
        case 10:
            return m_Kind10;
        case 11:
        case 12:
            return m_Kinds11To12;
        case 17:
            return m_Kind17;
        default:
            return false;
    }
}

bool* CChatOption::FlagOf(int box) {
    switch (box) {
        case kBoxKind0:
            return &m_Kind0;
        case kBoxKind1:
            return &m_Kind1;
        case kBoxKind17:
            return &m_Kind17;
        case kBoxKind3:
            return &m_Kind3;
        case kBoxKind4:
            return &m_Kind4;
        case kBoxWhisper:
            return &m_Whisper;
        case kBoxKinds7To9:
            return &m_Kinds7To9;
        case kBoxKind10:
            return &m_Kind10;
        case kBoxKinds11To12:
            return &m_Kinds11To12;
        case kBoxLock:
            return &m_Locked;
        case kBoxKind2:
            return &m_Kind2;
        default:
            return nullptr;
    }
}

void CChatOption::SetShown(Box box, bool shown) {
    // Flag and mark change in one step; an index without a flag changes neither.
    if (bool* flag = FlagOf(box)) Check(box, *flag = shown);
}

void CChatOption::Toggle(int box) {
    if (const bool* flag = FlagOf(box)) SetShown(static_cast<Box>(box), !*flag);
}

bool CChatOption::OnLButtonDown() {
    bool taken = false;
    // The loop does not stop at the first taker, so each control gets to see the press.
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) taken = true;
    return taken;
}

bool CChatOption::OnLButtonUp() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input || !IsPointInside(input->GetMouseX(), input->GetMouseY())) return false;
    // The mouse counts as taken for a release anywhere inside the popup, even when no box is hit
    // and the result is false.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        // The check box flipped its own mark; the setter puts it back in line with the flag.
        Toggle(i);
        Services().Sound().PlayInterfaceSound("click.wav");
        return true;
    }
    return false;
}

bool CChatOption::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

void CChatOption::Draw() {
    if (!IsVisible()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CChatOption::PlaceNearOwner(int mouseX, int mouseY, int width, int height, int ownerX, int ownerY,
                                 int ownerWidth, int ownerHeight) {
    (void)ownerX;
    (void)ownerWidth;
    int x = mouseX;
    // The test uses the mouse height, the result the owner's edges. On a 768 high screen with a
    // 200 high popup, a mouse at 600 gives 800, so the popup goes above the owner; at 500 it goes
    // below.
    int y = mouseY + height > g_UIScreenHeight ? ownerY - height : ownerY + ownerHeight;
    SnapWindowPosToScreen(x, y, width, height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
