/*
 * Shows a scrollable list of help texts in the guild window, with the guild name and buttons to
 * three other pages. The constructor fills the list once, Update refreshes the name, and clicks
 * and drags act on the owning window.
 */
#include "windows/guild/CUIGuildHelp.h"

#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int kGuildHelpTitle = 0, kGuildHelpClose = 1, kGuildHelpRowColour = 13;

}  // namespace

CUIGuildHelp::CUIGuildHelp(CGuildWindowMgr3* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    if (!LoadCountedLayout(*this, "Guild_4.ui", kControlCount)) return;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kHelpList));
    if (!list) return;
    // The limit is set before filling. Ids 1905100 to 1905153 make 54 rows, which fit within the
    // 80 allowed.
    list->SetMaxRows(kMaxRows);
    for (int32_t id = kFirstText; id <= kLastText; ++id) {
        const char* text = GameText(id);
        // A missing text becomes an empty row, so later texts keep their places.
        list->AddText(text ? text : "", kGuildHelpRowColour, 0);
    }
    list->SetTopRow(0);
}

void CUIGuildHelp::Update(float) {
    // Written on each update, so a changed guild name appears without a separate notice.
    SetControlText(*this, kGuildName, GuildDataManager::Instance().GetGuildName());
}

void CUIGuildHelp::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

bool CUIGuildHelp::OnLButtonDown() {
    return PressFirstControl(kGuildHelpTitle, m_DragX, m_DragY) >= 0;
}

bool CUIGuildHelp::OnMouseMove() {
    // The owner is passed along because dragging the title concerns the whole guild window, not
    // just this page.
    return DragGuildHelpPage(*this, kGuildHelpTitle, m_DragX, m_DragY, m_pOwner);
}

bool CUIGuildHelp::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kHelpList);
    return list && list->OnMouseWheel(delta);
}

bool CUIGuildHelp::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    // Without an owner there is nothing to close or switch, yet the release still counts as taken.
    if (!m_pOwner) return true;
    switch (clicked) {
        case kGuildHelpClose:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (CUIWindowMgr* windows = m_pOwner->GetOwner())
                windows->CloseWindowById(CGuildWindowMgr3::kWindowId);
            break;
        case 3:
        case 4:
        case 5:
            Services().Sound().PlayInterfaceSound("click.wav");
            // Control 3 opens the member page, 4 the message page and 5 the skill page.
            m_pOwner->ShowPage(clicked == 3   ? CGuildWindowMgr3::kMemberPage
                               : clicked == 4 ? CGuildWindowMgr3::kMessagePage
                                              : CGuildWindowMgr3::kSkillPage);
            break;
        default:
            break;
    }
    return true;
}

void CUIGuildHelp::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
