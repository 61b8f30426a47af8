/*
 * Shows a scrollable list of help texts, filled once in the constructor from the game's text
 * table. Mouse presses and moves are offered to all controls in the layout, while a release goes
 * to them in order until one takes it. Closing goes through the window manager by window id.
 */
#include "windows/minigames/CUIFishingHelp.h"

#include <string>

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

namespace {

bool FishingHelpMouseOn(const CUIControlBase* c) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return c && input &&
           IsPointInRect(input->GetMouseX(), input->GetMouseY(), c->m_X, c->m_Y, c->m_Width, c->m_Height);
}

}  // namespace

CUIFishingHelp::CUIFishingHelp(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) {
        list->Clear();
        list->SetFont(1);
        // Text 1901000 is joined with 1901001 and 1901002 with 1901003, each pair as one entry;
        // 1901004 to 1901007 get an entry each. The entries holding a single space are blank lines
        // between paragraphs.
        const auto add = [list](const std::string& text) { list->AddText(text.c_str(), 13, 1, 15, 0, 0, 2); };
        add(std::string(GameText(1901000)) + GameText(1901001));
        add(" ");
        add(std::string(GameText(1901002)) + GameText(1901003));
        for (int32_t id = 1901004; id <= 1901007; ++id) {
            add(" ");
            add(GameText(id));
        }
    }
    m_Visible = 0;
}

bool CUIFishingHelp::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnLButtonDown();
    return false;
}

bool CUIFishingHelp::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        // The first control that takes the release ends the search, so one release gives one click
        // sound. Controls other than the close button still consume it.
        if (!c || !c->OnLButtonUp()) continue;
        Services().Sound().PlayInterfaceSound("click.wav");
        if (i == kClose && m_winmgr) m_winmgr->CloseWindowById(kWindowId);
        return true;
    }
    return false;
}

bool CUIFishingHelp::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

bool CUIFishingHelp::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    // The wheel scrolls the list while the cursor is over it; elsewhere false is returned, leaving
    // the wheel unhandled here.
    return FishingHelpMouseOn(list) && list->OnMouseWheel(delta);
}

void CUIFishingHelp::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

void CUIFishingHelp::SetRect(int x, int y, int width, int height) {
    // The base stores the new rectangle first, because the controls are then arranged from it.
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

void CUIFishingHelp::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIFishingHelp::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}
