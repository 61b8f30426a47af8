/*
 * Lists the player's active quests with their remaining time, and holds the dragging, closing,
 * wheel and layout code that the recommended quests window inherits too. Rebuild fills the list
 * from QuestSystemManager and notes the row and quest id of each time line; UpdateTimeLines later
 * rewrites just those rows, so it depends on the last Rebuild. A press on the title bar starts a
 * drag, mouse moves pass through SetRect, and a release ends it.
 */
#include "windows/quest/CUIQuestTimer.h"

#include <string>
#include <vector>

#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

constexpr int kTimerColourText = 13;
constexpr int kTimerColourDone = 17;

void AddTimerRow(CUIControlListBox& list, const std::string& text, int colour) {
    list.AddText(text.c_str(), colour, 0, 15, 0, 0, 2);
}

}  // namespace

CUIQuestListWindow::CUIQuestListWindow(int32_t id, CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(id, x, y, width, height), m_pWindows(windows) {}

// Null when the constructor rejected the layout or control 2 is not a list box, so callers test
// the result before use.
CUIControlListBox* CUIQuestListWindow::GetList() const {
    return m_Openable ? dynamic_cast<CUIControlListBox*>(GetControl(kList)) : nullptr;
}

bool CUIQuestListWindow::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == kTitleBar) {
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
            m_Dragging = true;
            // The grab offset keeps the same point of the title bar under the mouse: pressing at x
            // 130 on a window at x 100 stores 30, and moving the mouse to 180 then asks SetRect
            // for x 150.
            m_GrabX = input->GetMouseX() - m_X;
            m_GrabY = input->GetMouseY() - m_Y;
        }
    }
    return pressed >= 0;
}

int CUIQuestListWindow::ReleaseControls() {
    // Cleared before the controls are asked, so the drag ends even when none of them takes the
    // release.
    m_Dragging = false;
    return FirstControlTaking(&CUIControlBase::OnLButtonUp);
}

// The release handlers call this last and use no member of the window afterwards; keep it that way
// when adding steps.
void CUIQuestListWindow::CloseSelf() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(m_Id);
    else
        Hide();
}

bool CUIQuestListWindow::OnMouseMove() {
    if (m_Dragging)
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
            SetRect(input->GetMouseX() - m_GrabX, input->GetMouseY() - m_GrabY, m_Width, m_Height);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIQuestListWindow::OnMouseWheel(int delta) {
    CUIControlListBox* list = GetList();
    return list && list->OnMouseWheel(delta);
}

void CUIQuestListWindow::SetRect(int x, int y, int width, int height) {
    SnapWindowPosToScreen(x, y, width, height);
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    ArrangeControls();
    if (CUIControlListBox* list = GetList()) {
        // The font and row gap are set first, then the list is given its own rectangle again with
        // the new style in place.
        StyleList(*list);
        list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
    }
}

CUIQuestTimer::CUIQuestTimer(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIQuestListWindow(kWindowId, windows, x, y, width, height) {
    LoadWindowLayout(*this, "Quest_Time.ui");
    if (GetControlCount() != kControls) {
        // GetList now returns null, which turns Rebuild, UpdateTimeLines and the wheel into
        // no-ops.
        m_Openable = 0;
        return;
    }
    // Called here and not in the base constructor, where the controls are not loaded yet and the
    // virtual call would reach the empty base StyleList.
    SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUIQuestTimer::Rebuild() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    const int top = list->m_TopRow;
    list->Clear();
    m_TimeRows.clear();
    m_ListedQuests.clear();
    std::string text;
    std::vector<std::string> lines;
    for (const auto& quest : QuestSystemManager::Instance().GetActiveQuests()) {
        if (!quest->GetRecord()) continue;
        QuestSystemManager::BuildTitle(*quest->GetRecord(), text, 0);
        AddTimerRow(*list, text, kTimerColourText);
        // Taken after the title and before the time line, the count is the index of the time row.
        // If every text takes one row, the first quest stores 1; with two sub-quests and the blank
        // row it fills rows 0 to 4, so the next quest stores 6.
        m_TimeRows.push_back(list->GetRowCount());
        m_ListedQuests.push_back(quest->GetQuestId());
        quest->FormatRemainingTime(text);
        AddTimerRow(*list, text, kTimerColourText);
        quest->GetSubQuestTexts(lines, true);
        for (const std::string& line : lines) AddTimerRow(*list, line, kTimerColourDone);
        // Reuses the vector, so this relies on the call replacing the earlier lines rather than
        // appending to them.
        quest->GetSubQuestTexts(lines, false);
        for (const std::string& line : lines) AddTimerRow(*list, line, kTimerColourText);
        AddTimerRow(*list, " ", kTimerColourText);
    }
    list->SetTopRow(top);
}

void CUIQuestTimer::UpdateTimeLines() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    std::string text;
    for (size_t i = 0; i < m_TimeRows.size() && i < m_ListedQuests.size(); ++i) {
        const QuestSystem* quest = manager.FindActiveQuest(m_ListedQuests[i]);
        CUIListBoxItem* row = quest ? list->GetRow(m_TimeRows[i]) : nullptr;
        if (!row) continue;
        quest->FormatRemainingTime(text);
        // Only the text changes: no row is added or removed, so the stored indexes stay valid
        // until the next Rebuild.
        row->m_Text = text;
    }
}

void CUIQuestTimer::Show() {
    m_Visible = 1;
    Rebuild();
}

bool CUIQuestTimer::OnLButtonUp() {
    const int released = ReleaseControls();
    if (released < 0) return false;
    if (released == kClose) {
        Services().Sound().PlayInterfaceSound("click.wav");
        CloseSelf();
    }
    return true;
}

void CUIQuestTimer::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIQuestTimer::StyleList(CUIControlListBox& list) {
    list.SetFont(7);
    list.SetRowGap(5);
}

void RegisterQuestTimerWindow() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIQuestTimer",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            return new CUIQuestTimer(&manager, rect.x, rect.y, rect.width, rect.height);
        });
}
