/*
 * Implements the guild window's help page and the small slot boxes used for a leader and members.
 * The help page fills its list once, at construction, and afterwards mainly routes button releases
 * to its owner, which switches pages or is closed as a whole. The slot boxes share one base that
 * loads a layout, sets two labels and draws either plainly or with a button whose image follows
 * the mouse. The member box changes the plain draw, so the two draw paths must be kept in step.
 */
#include "windows/guild/CGuildHelp_2.h"

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int kHelpTitle = 0, kHelpClose = 1, kHelpFormation = 2, kHelpGuildName = 4, kHelpMemberLists = 5,
              kHelpGuildManager = 6;

void HelpPageClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

}  // namespace

// ---- Help page ----

CGuildHelp_2::CGuildHelp_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    if (!LoadCountedLayout(*this, "Guild_Help_Z.ui", kControlCount)) return;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kHelpList));
    if (!list) return;
    // The row limit is set before filling; 80 leaves room for the 39 texts.
    list->SetMaxRows(kMaxRows);
    // Covers text ids 70000 to 70038. A missing text still adds an empty row, so the later rows
    // keep their places.
    for (int32_t id = kFirstText; id < kFirstText + kTextCount; ++id) {
        const char* text = GameText(id);
        list->AddText(text ? text : "", 13, 0);
    }
    list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
    // Makes the page open at the first text instead of wherever filling left the list.
    list->SetTopRow(0);
}

void CGuildHelp_2::Show() {
    CUIBase::Show();
    // The guild manager page is reachable only for a player in a guild. The test runs on each
    // Show, so joining or leaving while the page is open does not alter the button here.
    if (CUIControlBase* manager = GetControl(kHelpGuildManager))
        manager->m_Enabled = GuildDataManager::Instance().HasGuild() ? 1 : 0;
}

void CGuildHelp_2::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The name is refreshed on every draw and must be set before the loop that draws the front
    // controls.
    SetControlText(*this, kHelpGuildName, GuildDataManager::Instance().GetGuildName());
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

bool CGuildHelp_2::OnLButtonDown() {
    // The same two drag fields are handed to the press here and to DragGuildHelpPage on mouse
    // moves, which links the two halves of a title drag.
    return PressFirstControl(kHelpTitle, m_DragX, m_DragY) >= 0;
}

bool CGuildHelp_2::OnMouseMove() {
    return DragGuildHelpPage(*this, kHelpTitle, m_DragX, m_DragY, m_pOwner);
}

bool CGuildHelp_2::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kHelpList);
    return list && list->OnMouseWheel(delta);
}

bool CGuildHelp_2::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    // Without an owner there is nowhere to go, yet the release still counts as taken.
    if (!m_pOwner) return true;
    switch (clicked) {
        case kHelpClose:
            HelpPageClick();
            // Closes the owning guild window by its id, not just this page.
            if (CUIWindowMgr* windows = m_pOwner->GetOwner()) windows->CloseWindowById(m_pOwner->GetId());
            break;
        case kHelpFormation:
            HelpPageClick();
            m_pOwner->ShowPage(CGuildWindowMgr2::kFormationPage);
            break;
        case kHelpMemberLists:
            HelpPageClick();
            m_pOwner->ShowPage(CGuildWindowMgr2::kMemberListPage);
            break;
        case kHelpGuildManager:
            HelpPageClick();
            m_pOwner->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
            break;
        default:
            break;
    }
    return true;
}

void CGuildHelp_2::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- Slot boxes ----

int GuildSlotBoxImageState(bool mouseOver, bool leftButtonDown) {
    // The mouse position is tested first, so a button held down elsewhere gives 0 and not 2.
    if (!mouseOver) return 0;
    return leftButtonDown ? 2 : 1;
}

CGuildMasterBox::CGuildMasterBox(CUIBase* owner) : CGuildMasterBox(owner, "GuildMaster.ui", kControlCount) {}

CGuildMasterBox::CGuildMasterBox(CUIBase* owner, const char* layout, int controls)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    if (layout)
        LoadCountedLayout(*this, layout, controls);
    else
        m_Openable = 0;
}

CGuildMasterBox::CGuildMasterBox(CUIBase* owner, const WindowLayoutBytes* layout, int controls)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    if (layout)
        LoadCountedLayout(*this, *layout, controls);
    else
        m_Openable = 0;
}

// Does nothing when the control at the label index is not a text box, so a box without a layout
// can be given texts too.
void CGuildMasterBox::SetFirstText(const std::string& text, uint32_t colour) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_FirstLabel))) {
        box->m_Colour = colour;
        box->SetText(text);
    }
}

void CGuildMasterBox::SetSecondText(const std::string& text, uint32_t colour) {
    // The second label is found by position: with m_FirstLabel at 0, the texts go to controls 0
    // and 1.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_FirstLabel + 1))) {
        box->m_Colour = colour;
        box->SetText(text);
    }
}

bool CGuildMasterBox::OnLButtonUp() {
    return FirstControlTaking(&CUIControlBase::OnLButtonUp) >= 0;
}

// Without an input device the button counts as not held, so the result is 0 or 1. Both draw paths
// use this, which keeps their choice of image the same.
int CGuildMemberBox::CurrentImageState(const CUIControlBase* button) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return GuildSlotBoxImageState(button && IsMouseOverControl(button), input && input->IsLeftButtonDown());
}

void CGuildMasterBox::DrawControls(bool stateButton) {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // The state branch applies to control index 3, so it needs a layout with at least four
        // controls, as CGuildMemberBox has.
        if (!stateButton || i != kStateButton) {
            DrawControl(control);
            continue;
        }
        // The state's own image when the button has one, else the button as it is.
        CUIControlBase* image =
            control ? control->GetChild(CGuildMemberBox::CurrentImageState(control)) : nullptr;
        DrawControl(image ? image : control);
    }
}

void CGuildMasterBox::Draw() {
    DrawControls(false);
}

void CGuildMasterBox::DrawHighlighted(bool highlighted) {
    if (!highlighted) {
        // Draw is virtual, so an unhighlighted member box goes through its own version here.
        Draw();
        return;
    }
    DrawControls(true);
}

// Width and height are ignored: only the position is taken from the rectangle.
void CGuildMasterBox::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
}

void CGuildMasterBox::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

CGuildMemberBox::CGuildMemberBox(CUIBase* owner) : CGuildMasterBox(owner, "GuildUser.ui", kControlCount) {}

void CGuildMemberBox::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Starts at 1 and leaves out control 0. DrawControls(true) starts at 0, so control 0 is what a
    // highlighted member box shows in addition.
    for (int i = 1; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i != kStateButton) {
            DrawControl(control);
            continue;
        }
        CUIControlBase* image = control ? control->GetChild(CurrentImageState(control)) : nullptr;
        // Falls back to the button itself when it has no child image for the current state.
        DrawControl(image ? image : control);
    }
}
