/*
 * Builds two pages over the shared quest manager and puts a journal window in front of them that
 * forwards mouse input, updates and drawing to the current page. Showing a page rebuilds its tree
 * and the map from tree rows to quest ids. Later actions start from the selected row, turn it into
 * an id and look the quest up again, so no quest pointer is kept between calls. Moves go the other
 * way: a drag on a page moves the journal, which then places both pages. Closing and switching
 * pages go through the window manager when there is one.
 */
#include "windows/quest/CUIQuestWindow.h"

#include <map>
#include <string>
#include <vector>

#include "core/ServiceHub.h"
#include "entity/EntityTemplateDb.h"
#include "tables/EntityScript.h"
#include "tables/QuestDataRecord.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTree.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUITreeItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"

namespace {

// These numbers are positions in the page's layout, so the order of the controls in both layout
// files must match them. A page whose layout doesn't hold exactly kControls of them is marked as
// not openable.
constexpr int kJournalTitleBar = 0;
constexpr int kJournalClose = 1;
constexpr int kJournalGiveUp = 2;
constexpr int kJournalCloseToo = 3;
constexpr int kJournalTree = 4;
constexpr int kJournalDetails = 5;
// This control stays in the layout to keep the numbering, but drawing and both click loops skip
// it.
constexpr int kJournalHidden = 6;
constexpr int kJournalOtherPage = 7;
constexpr int kJournalTimes = 8;
constexpr int kJournalTitleLength = 16;
constexpr uint32_t kJournalWhite = 0xFFFFFFFF;
constexpr uint32_t kJournalYellow = 0xFFFFFF00;
constexpr int32_t kJournalConfirmId = 131;
constexpr int32_t kJournalTextGiveUp = 1600023;
constexpr int32_t kJournalTimeColour = 14;

void PlayJournalClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// The text the journal groups a giver's quests under: the NPC's category. A giver without a script
// record has no group, and its quests stay out of the tree.
bool QuestCategory(int32_t npcType, std::string& category) {
    // A script that exists but isn't an NpcScript still counts: its category is the empty text, so
    // its quests are grouped under a root with no caption. Only a missing script returns false,
    // and then category keeps its former value.
    const EntityScript* script = EntityTemplateDb::FindScript(static_cast<uint32_t>(npcType));
    if (!script) return false;
    const auto* npc = dynamic_cast<const NpcScript*>(script);
    category = npc ? npc->m_Text180 : std::string();
    return true;
}

}  // namespace

// ---- a page ----

CUIQuestWindowTab::CUIQuestWindowTab(CUIQuestWindow* journal, int page)
    : CUIBase(kPageId, 0, 200, 0, 0), m_pJournal(journal), m_Page(page) {
    // With a wrong control count the constructor stops before it touches the details list. GetTree
    // and GetDetails then return null, which turns Rebuild, FillDetails and UpdateTimeLine into
    // no-ops.
    LoadWindowLayout(*this, page == 0 ? "Quest_1.ui" : "Quest_2.ui");
    if (GetControlCount() != kControls) {
        m_Openable = 0;
        return;
    }
    if (CUIControlListBox* details = GetDetails()) {
        details->SetFont(7);
        details->SetRowGap(5);
    }
    ArrangeControls();
}

// Defined here because the header only forward-declares CUIChildDlg, and the unique_ptr needs the
// complete type to delete it.
CUIQuestWindowTab::~CUIQuestWindowTab() = default;

CUIControlTree* CUIQuestWindowTab::GetTree() const {
    return m_Openable ? dynamic_cast<CUIControlTree*>(GetControl(kJournalTree)) : nullptr;
}

CUIControlListBox* CUIQuestWindowTab::GetDetails() const {
    return m_Openable ? dynamic_cast<CUIControlListBox*>(GetControl(kJournalDetails)) : nullptr;
}

void CUIQuestWindowTab::Show() {
    m_Visible = 1;
    // The row number goes back to its start value before the rebuild, as the details are emptied
    // and the next FillDetails begins from it. Page 2 has no time line.
    if (m_Page == 0) m_TimeRow = kInitialTimeRow;
    Rebuild();
}

// Works in two passes: the first sorts quest ids into the index, the second turns the index into
// tree rows. Categories come out in text order and levels ascending, while quests of one level
// keep the manager's order. In one category, quest 7 (level 12), quest 9 (level 5) and quest 3
// (level 12) are listed as 9, 7, 3.
void CUIQuestWindowTab::Rebuild() {
    CUIControlTree* tree = GetTree();
    CUIControlListBox* details = GetDetails();
    if (!tree || !details) return;
    tree->Clear();
    details->Clear();
    // The map is keyed by the ids of the tree items just cleared. Left in place, an old entry
    // could tie a new row to the wrong quest.
    m_QuestOfItem.clear();
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // Category text -> quest level -> quest ids, in the order the manager holds them.
    std::map<std::string, std::map<int16_t, std::vector<int32_t>>> index;
    std::string category;
    if (m_Page == 0) {
        for (const auto& quest : manager.GetActiveQuests())
            if (const QuestDataRecord* record = quest->GetRecord())
                if (QuestCategory(record->GetStartNpcId(), category))
                    index[category][record->GetQuestLevel()].push_back(record->GetQuestId());
    } else {
        for (const QuestDataRecord* record : manager.GetCompletedQuests())
            if (record && QuestCategory(record->GetStartNpcId(), category))
                index[category][record->GetQuestLevel()].push_back(record->GetQuestId());
    }
    for (const auto& [category, levels] : index) {
        // Parent 0 puts the category at the top level. If the row can't be added, all quests of
        // that category are left out.
        CUITreeItem* root = tree->AddItem(0, category.c_str(), kJournalWhite, false);
        if (!root) continue;
        for (const auto& [level, ids] : levels)
            for (int32_t id : ids) {
                std::string title;
                uint32_t colour = kJournalWhite;
                if (m_Page == 0) {
                    // Page 1 needs the running quest, not just its record, because title and
                    // colour depend on its progress. An id that no longer resolves gets no row.
                    const QuestSystem* quest = manager.FindActiveQuest(id);
                    if (!quest) continue;
                    quest->MakeTitle(title, kJournalTitleLength);
                    // Yellow marks a quest that has an open leaf sub-quest or has all its
                    // sub-quests complete; the others, and the whole of page 2, stay white.
                    if (quest->FindOpenLeafSubQuest() || quest->AreAllSubQuestsComplete())
                        colour = kJournalYellow;
                } else {
                    const QuestDataRecord* record = manager.FindDefinition(id);
                    if (!record) continue;
                    QuestSystemManager::BuildTitle(*record, title, kJournalTitleLength);
                }
                // Only quest rows enter the map. Category rows don't, which is how
                // GetSelectedQuestId tells them apart and answers -1 for them.
                if (CUITreeItem* row = tree->AddItem(root->m_ItemId, title.c_str(), colour, false))
                    m_QuestOfItem[row->m_ItemId] = id;
            }
    }
}

int32_t CUIQuestWindowTab::GetSelectedQuestId() const {
    const CUIControlTree* tree = GetTree();
    if (!tree || !tree->m_pSelected) return -1;
    const auto it = m_QuestOfItem.find(tree->m_pSelected->m_ItemId);
    return it == m_QuestOfItem.end() ? -1 : it->second;
}

// The list is cleared only after the quest has been found. Clicking a category row, or a quest
// that has ended, therefore leaves the previous details on display.
void CUIQuestWindowTab::FillDetails() {
    CUIControlListBox* details = GetDetails();
    const int32_t id = GetSelectedQuestId();
    if (!details || id == -1) return;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    if (m_Page == 0) {
        const QuestSystem* quest = manager.FindActiveQuest(id);
        if (!quest) return;
        details->Clear();
        quest->FillJournalDetails(*details, m_TimeRow);
    } else {
        const QuestDataRecord* record = manager.FindDefinition(id);
        if (!record) return;
        details->Clear();
        manager.FillQuestDetails(*details, *record);
    }
}

// Changes one existing row instead of refilling the list. The row is found by its position alone,
// so m_TimeRow has to agree with what FillJournalDetails put into the list; if there is no such
// row, nothing happens.
void CUIQuestWindowTab::UpdateTimeLine() {
    CUIControlListBox* details = GetDetails();
    if (m_Page != 0 || !details) return;
    const QuestSystem* quest = QuestSystemManager::Instance().FindActiveQuest(GetSelectedQuestId());
    CUIListBoxItem* row = quest ? details->GetRow(m_TimeRow) : nullptr;
    if (!row) return;
    std::string time;
    quest->FormatRemainingTime(time);
    row->m_Text = time;
    row->m_ColourIndex = kJournalTimeColour;
    // The new text may need different space, so the rows are laid out again.
    details->Arrange();
}

void CUIQuestWindowTab::AskGiveUp() {
    // An open dialog blocks a second one, and without a selected quest there is nothing to ask
    // about.
    if (m_Page != 0 || m_pConfirm || GetSelectedQuestId() == -1) return;
    const std::string text = questworld::Text(kJournalTextGiveUp);
    m_pConfirm = std::make_unique<CUIChildDlg>(kJournalConfirmId, 100, 100, 100, 100, text.c_str(), 0, true,
                                               true, false);
    m_pConfirm->CenterOnScreen();
    m_pConfirm->Show();
    m_ConfirmTime = 0.0f;
}

void CUIQuestWindowTab::GiveUp() {
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // The quest is looked up when the answer arrives, so one that ended while the dialog was open
    // sends no request.
    if (QuestSystem* quest = manager.FindActiveQuest(GetSelectedQuestId())) manager.RequestGiveUp(quest);
}

// May be called with no dialog open. Besides the buttons, the time limit and Hide end here too,
// and neither of those gives the quest up.
void CUIQuestWindowTab::CloseConfirmation() {
    if (m_pConfirm) m_pConfirm->Hide();
    m_pConfirm.reset();
    m_ConfirmTime = 0.0f;
}

void CUIQuestWindowTab::CloseJournal() const {
    // The manager knows the journal by its own id, not by the page's, so the page asks for the
    // whole journal to be closed. Without a manager the journal is hidden directly.
    if (CUIWindowMgr* windows = m_pJournal->GetWindows())
        windows->CloseWindowById(CUIQuestWindow::kWindowId);
    else
        m_pJournal->Hide();
}

void CUIQuestWindowTab::Hide() {
    // SwitchPage also comes through here, so a pending question never outlives the page that asked
    // it.
    CloseConfirmation();
    m_Visible = 0;
}

bool CUIQuestWindowTab::OnLButtonDown() {
    // The dialog is offered the click before the page's controls, which it may cover. After it,
    // the first control in layout order that takes the click ends the search.
    if (m_pConfirm && m_pConfirm->OnLButtonDown()) return true;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == kJournalHidden || !control || !control->OnLButtonDown()) continue;
        if (i == kJournalTitleBar) {
            const InputDeviceClass* input = InputDeviceClass::GetInstance();
            m_Dragging = input != nullptr;
            if (input) {
                // Keeps the distance from the window's corner to the mouse so the window doesn't
                // jump when dragged. Grabbed at mouse x 350 with the window at 300, the offset is
                // 50; at mouse x 400 the window goes to 350.
                m_GrabX = input->GetMouseX() - m_X;
                m_GrabY = input->GetMouseY() - m_Y;
            }
        }
        return true;
    }
    return false;
}

bool CUIQuestWindowTab::OnLButtonUp() {
    // Cleared before anything can return, so a drag ends wherever the button is released.
    m_Dragging = false;
    if (m_pConfirm && m_pConfirm->OnLButtonUp()) {
        PlayJournalClick();
        // The answer is copied out first because CloseConfirmation destroys the dialog. Any result
        // other than OK or cancel leaves the dialog open.
        const int32_t answer = m_pConfirm->GetResult();
        if (answer == CUIChildDlg::kOk) {
            CloseConfirmation();
            GiveUp();
        } else if (answer == CUIChildDlg::kCancel) {
            CloseConfirmation();
        }
        return true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == kJournalHidden || !control || !control->OnLButtonUp()) continue;
        switch (i) {
            case kJournalClose:
            case kJournalCloseToo:
                PlayJournalClick();
                CloseJournal();
                break;
            case kJournalGiveUp:
                PlayJournalClick();
                AskGiveUp();
                break;
            case kJournalTree:
                // The last list clicked receives the mouse wheel: the tree here, the details
                // below.
                m_WheelToTree = true;
                PlayJournalClick();
                FillDetails();
                break;
            case kJournalDetails:
                m_WheelToTree = false;
                break;
            case kJournalOtherPage: {
                PlayJournalClick();
                CUIWindowMgr* windows = m_pJournal->GetWindows();
                // SwitchPage only hides the old page and selects the new one; it is the journal's
                // Show that fills and shows it. Hence the close before the switch and the open
                // after it.
                if (windows) windows->CloseWindowById(CUIQuestWindow::kWindowId);
                m_pJournal->SwitchPage(m_Page == 0 ? 1 : 0);
                if (windows) windows->OpenWindowById(CUIQuestWindow::kWindowId, 0);
                break;
            }
            case kJournalTimes:
                PlayJournalClick();
                if (CUIWindowMgr* windows = m_pJournal->GetWindows())
                    if (windows->FindWindowById(CUIQuestWindow::kTimerWindowId))
                        windows->OpenWindowById(CUIQuestWindow::kTimerWindowId, 0);
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

bool CUIQuestWindowTab::OnMouseMove() {
    if (m_pConfirm) m_pConfirm->OnMouseMove();
    if (m_Dragging) {
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
            int x = input->GetMouseX() - m_GrabX, y = input->GetMouseY() - m_GrabY;
            SnapWindowPosToScreen(x, y, m_Width, m_Height);
            // The move goes to the journal rather than to this page, since its SetRect carries
            // both pages along. Setting only this page would leave the other one behind.
            m_pJournal->SetRect(x, y, m_Width, m_Height);
        }
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIQuestWindowTab::OnMouseWheel(int delta) {
    // The two pointers have different types, so both are cast to their common base for the
    // conditional to compile.
    CUIControlBase* target =
        m_WheelToTree ? static_cast<CUIControlBase*>(GetTree()) : static_cast<CUIControlBase*>(GetDetails());
    return target && target->OnMouseWheel(delta);
}

void CUIQuestWindowTab::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    if (!m_pConfirm) return;
    m_pConfirm->Update(elapsedSeconds);
    m_ConfirmTime += elapsedSeconds;
    // The limit must be exceeded, not just reached: with steps of 0.5 seconds, 120 updates give
    // exactly 60 and the dialog stays; the next one closes it.
    if (m_ConfirmTime > kConfirmSeconds) CloseConfirmation();
}

void CUIQuestWindowTab::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kJournalHidden) DrawControl(GetControl(i));
    // Drawn last so that it lies on top of the page.
    if (m_pConfirm) m_pConfirm->Draw();
}

// Sets the fields directly and never calls the journal, so the journal's SetRect can call it
// without going round in a circle.
void CUIQuestWindowTab::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CUIQuestWindowTab::IsMouseOver() {
    // The dialog may reach beyond the page, and the mouse over that part must still count as over
    // the journal.
    return (m_pConfirm && m_pConfirm->IsMouseOver()) || CUIBase::IsMouseOver();
}

// ---- the journal ----

CUIQuestWindow::CUIQuestWindow(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    // The pages come first because the journal takes its layout, place and size from page 1. These
    // replace the rectangle passed to the constructor.
    m_Page1 = std::make_unique<CUIQuestWindowTab>(this, 0);
    m_Page2 = std::make_unique<CUIQuestWindowTab>(this, 1);
    m_pCurrent = m_Page1.get();
    CopyLayout(m_Page1.get());
    m_X = m_Page1->m_X;
    m_Y = m_Page1->m_Y;
    m_Width = m_Page1->m_Width;
    m_Height = m_Page1->m_Height;
}

CUIQuestWindow::~CUIQuestWindow() = default;

bool CUIQuestWindow::CanOpen() {
    // Page 1 alone decides. A page 2 without a usable layout doesn't keep the journal from
    // opening.
    return m_Page1->HasLayout();
}

void CUIQuestWindow::SwitchPage(int index) {
    if (m_pCurrent) m_pCurrent->Hide();
    // Any index other than 1 selects the first page, so GetPage receives only 0 or 1.
    m_PageIndex = index == 1 ? 1 : 0;
    m_pCurrent = GetPage(m_PageIndex);
}

void CUIQuestWindow::RefreshDetails() {
    // A hidden journal can skip this, as Show rebuilds the page anyway.
    if (m_pCurrent && IsVisible()) m_pCurrent->FillDetails();
}

void CUIQuestWindow::UpdateTimeLine() {
    if (m_pCurrent && IsVisible() && m_PageIndex == 0) m_pCurrent->UpdateTimeLine();
}

void CUIQuestWindow::Show() {
    m_Visible = 1;
    if (!m_pCurrent) m_pCurrent = m_Page1.get();
    m_pCurrent->Show();
}

void CUIQuestWindow::Hide() {
    m_Visible = 0;
    if (m_pCurrent) m_pCurrent->Hide();
}

bool CUIQuestWindow::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIQuestWindow::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIQuestWindow::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIQuestWindow::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CUIQuestWindow::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIQuestWindow::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

bool CUIQuestWindow::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

void CUIQuestWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // The hidden page is moved as well, so a switch shows it in the same spot. Only the position
    // is passed on; pages keep the size from their own layouts.
    m_Page1->SetPosition(x, y);
    m_Page2->SetPosition(x, y);
}

void CUIQuestWindow::SetPosition(int x, int y) {
    // Goes through SetRect so that the pages follow.
    SetRect(x, y, m_Width, m_Height);
}

void CUIQuestWindow::KeepPositionOnResize() {
    KeepRelativePlace();
}

void CUIQuestWindow::ResetToLayoutPosition() {
    RestoreLayoutPlace();
}

void RegisterQuestJournalWindow() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIQuestWindow",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            // The id and the last argument are ignored: the journal always uses its own kWindowId.
            return new CUIQuestWindow(&manager, rect.x, rect.y, rect.width, rect.height);
        });
}
