/*
 * Draws the two guild message pages and turns mouse input on them into calls on a shared message
 * manager. A common base class does nearly all the work: it finds its controls through a per-page
 * index table, so the same code serves two layouts that number their controls differently. A mouse
 * release passes a permission check first, then a shared dispatcher, and what the dispatcher does
 * not recognise goes to the page class. Board, gift log, give slots and working rate live in the
 * manager and guild facts in the guild data singleton, while the pages hold only edit text,
 * selections, drag state, an alliance flag and the cool-down. Authority is read afresh at each
 * check, so a change of rank takes effect without rebuilding a page.
 */
#include "windows/guild/CUIGuildMessagePages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/ServiceHub.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Time.h"
#include "platform/win32/WinDefs.h"
#include "tables/CItemScript.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/GuildDataManager.h"

namespace {

// These low indexes are the same in both layouts. Roles whose index differs between the pages
// start at 8 and come from the control tables instead.
constexpr int kMsgPageTitle = 0;
constexpr int kMsgPageClose = 1;
constexpr int kMsgPageName = 2;
// Runs parallel to kMsgPageTabTargets: control 3 opens page 263, 4 opens 269 and 5 opens 270. Both
// arrays and the loop bound of 3 in HandleClick must change together.
constexpr int kMsgPageTabs[] = {3, 4, 5};
constexpr int32_t kMsgPageTabTargets[] = {263, 269, 270};
constexpr int kMsgPageGive = 6;
// The guild windows' edits all write in the small interface font; font 0 is the large title font.
constexpr int kMsgPageEditFont = 2;
constexpr int kMsgPageSwitch = 7;
constexpr int32_t kMsgPageNotPermitted = 1903112;
constexpr int32_t kMsgPageCurse = 1000007;
// All bits set, so a master also passes the single-bit tests for the notice (0x02) and the rank
// message (0x80).
constexpr uint8_t kMsgPageMaster = 0xFF;
// Character limits given to the edit controls. Two digits for a rank keep the typed number at 99
// or below, which fits the uint8_t that SendRankMessage casts it to.
constexpr int kMsgPageEntryName = 20, kMsgPageEntryLevel = 2, kMsgPageLongText = 100, kMsgPageRank = 2;

// GameText can return null, and building a std::string from a null pointer is undefined, so a
// missing text becomes an empty string here.
std::string MsgPageText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void MsgPageClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

uint8_t MsgPageAuthority() {
    return GuildDataManager::Instance().GetLocalAuthority();
}

bool MsgPageMouseOver(const CUIControlBase* control) {
    return control && IsMouseOverControl(control);
}

// The longest result, "-2147483648", takes 12 bytes with its terminator, so 16 is enough for every
// int32_t.
std::string MsgPageDecimal(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

}  // namespace

// clang-format off
const GuildMsgPageControls CUIGuildMessage::kControls = {
    45, -1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 27, 28, 29, 30, 31, 32, 33, 34, 35,
    -1, -1, -1, -1, 36, 37, 38, 39, 40, 41, 44};
// The values fill GuildMsgPageControls by position, so their order must follow the struct: 42
// controls, sendRank at 8, giftLog at 9, and so on, with -1 for the notice, flag and alliance
// roles this page lacks. PermissionOf repeats these indexes as plain case labels, so moving a
// control means changing both places.
const GuildMsgPageControls CUIGuildRankMessage::kControls = {
    42, 8, 9, 10, 11, 12, -1, -1, 13, 14, 15, 16, 26, 27, 28, 29, 30, 31, 32, 33, -1,
    34, 35, 36, 37, 38, 39, 40, 41, -1, -1, -1};
// clang-format on

// ---- Shared ----

CUIGuildMsgPage::CUIGuildMsgPage(int32_t id, CUIGuildMsgManager* manager, const char* layout,
                                 const GuildMsgPageControls& controls)
    : CUIBase(id, 0, 0, 0, 0), m_pManager(manager), m_C(controls) {
    // When the layout does not load with the expected number of controls, the page gets no class
    // names and no edit controls. The later accessors test for null controls, so calls on such a
    // page pass without effect.
    if (!LoadCountedLayout(*this, layout, m_C.count)) return;
    if (CUIControlComboBox* combo = Combo()) {
        if (CUIControlListBox* list = combo->GetList()) {
            list->Clear();
            list->SetMaxRows(CUIGuildMsgManager::kClassNames);
            list->SetColumnWidth(0, list->m_Width);
        }
        // The names go in manager order because a combo index is used directly as a board entry's
        // category, and FillBoard uses that category to index the same name list. Sorting or
        // filtering here would show wrong classes.
        if (m_pManager)
            for (const std::string& name : m_pManager->GetClassNames()) combo->AddText(name.c_str(), 13);
        combo->SetSelectedIndex(0);
    }
    struct EditSpec {
        int index, limit;
        bool multiLine, digits;
    };
    // Covers the edits of both pages. A role the page lacks has index -1 and is skipped below when
    // the cast gives null.
    const EditSpec edits[] = {
        {m_C.introEdit, kMsgPageLongText, true, false},   {m_C.noticeEdit, kMsgPageLongText, true, false},
        {m_C.rankEdit, kMsgPageLongText, true, false},    {m_C.firstRank, kMsgPageRank, false, true},
        {m_C.lastRank, kMsgPageRank, false, true},        {m_C.nameEdit, kMsgPageEntryName, false, false},
        {m_C.levelEdit, kMsgPageEntryLevel, false, true}, {m_C.textEdit, kMsgPageLongText, true, false}};
    for (const EditSpec& e : edits) {
        auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(e.index));
        if (!box) continue;
        // Win32 fixes multi-line mode when an edit control is created, so the style bit has to be
        // set before CreateEditControl.
        if (e.multiLine) box->m_EditStyle |= ES_MULTILINE;
        box->CreateEditControl(kMsgPageEditFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, e.limit);
        if (EditControlClass* input = box->GetEditControl()) {
            input->SetNumeric(e.digits);
            input->ClearText();
        }
    }
}

CUIControlComboBox* CUIGuildMsgPage::Combo() const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(m_C.combo));
}

CUIControlListBox* CUIGuildMsgPage::List(int index) const {
    return dynamic_cast<CUIControlListBox*>(GetControl(index));
}

// Returns an empty string when the control is absent or is no edit box, so callers see the same
// result as for an edit left blank. The buffer starts zeroed and its last byte is forced to zero,
// so the conversion to std::string finds a terminator inside it.
std::string CUIGuildMsgPage::GetEditText(int index) const {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(index));
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

void CUIGuildMsgPage::SetEditText(int index, const std::string& text) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(index));
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text);
}

// Gives -1 when the page has no combo box; AddEntry passes that value through ValidateClassIndex
// before using it.
int CUIGuildMsgPage::GetClassSelection() const {
    const CUIControlComboBox* combo = Combo();
    return combo ? combo->GetSelectedIndex() : -1;
}

void CUIGuildMsgPage::SelectClass(int index) {
    if (CUIControlComboBox* combo = Combo()) combo->SetSelectedIndex(index);
}

void CUIGuildMsgPage::ShowNotice(const std::string& text) {
    SetEditText(m_C.noticeEdit, text);
}

void CUIGuildMsgPage::ShowIntroduction(const std::string& text) {
    SetEditText(m_C.introEdit, text);
}

void CUIGuildMsgPage::ShowWorkingRate(int32_t rate) {
    SetControlText(*this, m_C.rateText, MsgPageDecimal(rate));
}

// Rebuilds every row from the manager's board in board order. That order matters because
// HandleClick and DeleteEntry use a list row directly as an index into the board.
void CUIGuildMsgPage::FillBoard() {
    CUIControlListBox* list = List(m_C.board);
    if (!list || !m_pManager) return;
    // The selected index counts from the first visible row, so the absolute row is the sum of
    // both: top row 3 with selection 2 is board row 5. It must be read before Clear.
    const int oldRow = list->m_TopRow + list->GetSelectedIndex();
    list->Clear();
    list->SetMaxRows(static_cast<int>(CUIGuildMsgManager::kBoardSize));
    list->SetColumnWidth(0, 120);
    list->SetColumnWidth(1, 38);
    list->SetColumnWidth(2, 120);
    const std::vector<GuildBoardEntry>& board = m_pManager->GetBoard();
    const std::vector<std::string>& classes = m_pManager->GetClassNames();
    for (const GuildBoardEntry& entry : board) {
        // A server class outside the names shows nothing rather than reading past them.
        const bool known = entry.category >= 0 && static_cast<size_t>(entry.category) < classes.size();
        list->AppendTextWithTag(entry.name.c_str(), MsgPageDecimal(entry.level).c_str(),
                                known ? classes[static_cast<size_t>(entry.category)].c_str() : "", 13, 1, 15,
                                0, 0, 1);
    }
    // Keeps the highlight near where it was after a deletion. If row 4 of 5 was removed, the size
    // is now 4, so 4 steps back to 3; removing a middle row leaves the number alone and it falls
    // on the entry that followed. On an empty board the step back gives -1, which is raised to 0.
    int selected = oldRow;
    if (selected >= static_cast<int>(board.size())) --selected;
    list->SetSelectedIndex(std::max(selected, 0));
}

void CUIGuildMsgPage::FillGiftLog() {
    CUIControlListBox* list = List(m_C.giftList);
    if (!list || !m_pManager) return;
    list->Clear();
    list->SetMaxRows(static_cast<int>(CUIGuildMsgManager::kGiftLogSize));
    list->SetColumnWidth(0, 138);
    list->SetColumnWidth(1, 102);
    list->SetColumnWidth(2, 130);
    const HalixItemManager* items = HalixItemManager::GetInstance();
    for (const GuildGiftRecord& record : m_pManager->GetGiftLog()) {
        // A record whose item type has no script keeps its row with a blank item name, so the
        // giver and time still show.
        const CItemScript* script =
            items ? items->FindScript(static_cast<uint32_t>(record.itemType)) : nullptr;
        list->AppendTextWithTag(record.name.c_str(), script ? script->m_Name.c_str() : "",
                                CUIGuildMsgManager::FormatGiftTime(record.time).c_str(), 13, 1, 15, 0, 0, 1);
    }
}

// Carries half-typed input and list positions over to the other page. Each side looks controls up
// in its own table: the name edit is 36 on the message page and 38 on the rank page. The notice
// and rank message are left out because only one page has each of them.
void CUIGuildMsgPage::CopySharedFrom(const CUIGuildMsgPage& other) {
    const GuildMsgPageControls& o = other.m_C;
    SetEditText(m_C.nameEdit, other.GetEditText(o.nameEdit));
    SetEditText(m_C.levelEdit, other.GetEditText(o.levelEdit));
    SetEditText(m_C.textEdit, other.GetEditText(o.textEdit));
    SelectClass(other.GetClassSelection());
    for (auto [mine, theirs] : {std::pair{m_C.board, o.board}, std::pair{m_C.giftList, o.giftList}}) {
        CUIControlListBox* to = List(mine);
        const CUIControlListBox* from = other.List(theirs);
        if (!to || !from) continue;
        // Rows are not copied, only the scroll position and the highlight, so this page's lists
        // need to be filled already. Both values are required, since the selected index is
        // relative to the top row.
        to->SetTopRow(from->m_TopRow);
        to->SetSelectedIndex(from->GetSelectedIndex());
    }
    SetEditText(m_C.introEdit, other.GetEditText(o.introEdit));
    if (m_pManager) ShowWorkingRate(m_pManager->GetWorkingRate());
}

// Tests the local player's authority against the control's permission class. Authority 0x82 passes
// the notice and rank tests but not the master ones, which need exactly 0xFF. The Say and Silent
// kinds give the same answer here; the difference lies in OnLButtonUp, which prints a refusal only
// for kMasterSay.
bool CUIGuildMsgPage::IsPermitted(int index) const {
    const uint8_t authority = MsgPageAuthority();
    switch (PermissionOf(index)) {
        case Permission::kMasterSay:
        case Permission::kMasterSilent:
            return authority == kMsgPageMaster;
        case Permission::kNoticeSilent:
            return (authority & 0x02) != 0;
        case Permission::kRankSilent:
            return (authority & 0x80) != 0;
        default:
            return true;
    }
}

bool CUIGuildMsgPage::OnLButtonDown() {
    CUIControlComboBox* combo = Combo();
    // The combo box is asked before the loop because its open list is drawn over other controls,
    // which would otherwise take the press by coming first in index order. A player who is not the
    // master gets no reaction from it.
    if (combo && MsgPageMouseOver(combo)) {
        if (MsgPageAuthority() != kMsgPageMaster) return false;
        return combo->OnLButtonDown();
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !IsPermitted(i) || !control->OnLButtonDown()) continue;
        // Pressing the title starts a drag. The stored grab point is subtracted from the mouse
        // position in OnMouseMove to get the new window position.
        if (i == kMsgPageTitle) {
            m_Dragging = true;
            GrabWindow(*this, m_DragX, m_DragY);
        }
        return true;
    }
    return false;
}

bool CUIGuildMsgPage::OnMouseMove() {
    CUIControlComboBox* combo = Combo();
    // While the combo list is open it alone receives hover, so the controls beneath it do not
    // light up and no drag moves the window.
    if (combo && combo->m_Open) {
        combo->OnMouseHover();
        return IsMouseOver();
    }
    const CUIControlBase* title = GetControl(kMsgPageTitle);
    // A drag lasts only while the title still reports itself pressed; otherwise the flag is
    // dropped here, which covers a release this page did not receive. The move goes through the
    // manager's owner so that the pages shift together.
    if (m_Dragging && title && title->m_Pressed) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        if (input && m_pManager && m_pManager->GetOwner())
            m_pManager->GetOwner()->MovePages(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY);
    } else {
        m_Dragging = false;
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIGuildMsgPage::OnLButtonUp() {
    m_Dragging = false;
    CUIControlComboBox* combo = Combo();
    // An open combo list gets the release first. If it takes the release, nothing underneath is
    // clicked.
    if (combo && combo->m_Open && combo->OnLButtonUp()) return true;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        // Control index to slot number: on the message page the slots start at 17, so control 19
        // is slot 2. Controls before the first slot give a negative number and fail the range
        // test.
        const int slot = i - m_C.firstSlot;
        // A drop over a slot places the held item whether or not the slot reports a click.
        if (slot >= 0 && slot < CUIGuildMsgManager::kGiveSlots && MsgPageMouseOver(control) && m_pManager)
            m_pManager->PlaceHeldItem(slot);
        const bool permitted = IsPermitted(i);
        // A refused control under the mouse reports why only when it is of the kMasterSay kind.
        // The silent kinds fall through to the next line and are skipped without a message.
        if (!permitted && PermissionOf(i) == Permission::kMasterSay && MsgPageMouseOver(control)) {
            CUIGuildMsgManager::PrintGuildMsgFeedback(MsgPageText(kMsgPageNotPermitted));
            return true;
        }
        if (!permitted || !control->OnLButtonUp()) continue;
        HandleClick(i);
        return true;
    }
    return false;
}

// A double click on a give slot takes its item back out, except while a give request is pending,
// when the slots must keep what was sent. The click still counts as handled then.
bool CUIGuildMsgPage::OnLButtonDblClk() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !IsPermitted(i) || !control->OnLButtonDblClk()) continue;
        const int slot = i - m_C.firstSlot;
        if (slot >= 0 && slot < CUIGuildMsgManager::kGiveSlots && m_pManager &&
            !m_pManager->IsPending(CUIGuildMsgManager::kGive))
            m_pManager->ReleaseGiveItem(slot);
        return true;
    }
    return false;
}

bool CUIGuildMsgPage::OnMouseWheel(int delta) {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseWheel(delta)) return true;
    return false;
}

// Carries out a click that OnLButtonUp has already checked for permission. Roles a page lacks are
// -1 and cannot match, because the index comes from a loop that starts at 0. The null test on the
// manager also covers AddEntry, DeleteEntry and SetIntroductionFromEdit, which use the pointer
// without testing it.
void CUIGuildMsgPage::HandleClick(int index) {
    CUIGuildMsgManager* m = m_pManager;
    if (!m) return;
    if (index == kMsgPageClose) {
        MsgPageClick();
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->CloseWindowById(CGuildWindowMgr3::kWindowId);
        return;
    }
    for (int t = 0; t < 3; ++t)
        if (index == kMsgPageTabs[t]) {
            MsgPageClick();
            if (m->GetOwner()) m->GetOwner()->ShowPage(kMsgPageTabTargets[t]);
            return;
        }
    if (index == kMsgPageGive) {
        m->GiveItems();
    } else if (index == kMsgPageSwitch) {
        MsgPageClick();
        m->SwitchPage(GetId() == CUIGuildMessage::kWindowId ? CUIGuildMsgManager::kRankMessagePage
                                                            : CUIGuildMsgManager::kMessagePage);
    } else if (index == m_C.giftLog) {
        m->RequestGiftLog();
    } else if (index == m_C.clearLog) {
        m->ClearGiftLog();
    } else if (index == m_C.board) {
        // Clicking a board row copies that entry into the edits and the combo box. A row past the
        // last entry, or the -1 of a missing list, changes nothing.
        const CUIControlListBox* list = List(m_C.board);
        const int row = list ? list->m_TopRow + list->GetSelectedIndex() : -1;
        if (row < 0 || static_cast<size_t>(row) >= m->GetBoard().size()) return;
        const GuildBoardEntry& entry = m->GetBoard()[static_cast<size_t>(row)];
        SetEditText(m_C.nameEdit, entry.name);
        SetEditText(m_C.levelEdit, MsgPageDecimal(entry.level));
        SetEditText(m_C.textEdit, entry.text);
        SelectClass(entry.category);
    } else if (index == m_C.addEntry) {
        AddEntry(GetId() == CUIGuildMessage::kWindowId ? 10 : 11);
    } else if (index == m_C.deleteEntry) {
        DeleteEntry();
    } else if (index == m_C.setIntro) {
        SetIntroductionFromEdit();
    } else if (index == m_C.deleteIntro) {
        m->DeleteIntroduction();
    } else if (index == m_C.setRate) {
        m->SetRate();
    } else if (index == m_C.plus) {
        // The upper limit comes from the table, and the strict comparison stops the rate exactly
        // on it. Without the table the limit is -1, so a rate of 0 or more cannot be raised. Plus
        // and minus only change the value the manager holds; SetRate is called from its own
        // button.
        const int32_t top = g_pReservedDefTable ? g_pReservedDefTable->GetInt(2, 5) : -1;
        if (m->GetWorkingRate() < top) {
            m->SetWorkingRate(m->GetWorkingRate() + 1);
            ShowWorkingRate(m->GetWorkingRate());
        }
    } else if (index == m_C.minus) {
        const int32_t bottom = g_pReservedDefTable ? g_pReservedDefTable->GetInt(2, 4) : -1;
        if (bottom < m->GetWorkingRate()) {
            m->SetWorkingRate(m->GetWorkingRate() - 1);
            ShowWorkingRate(m->GetWorkingRate());
        }
    } else {
        OnPageClick(index);
    }
}

// Empties the entry edits and moves the combo box to the given index. The message page passes 10
// after adding and the rank page 11, while deleting passes 11 on both.
void CUIGuildMsgPage::ClearEntryEdits(int comboIndex) {
    SetEditText(m_C.nameEdit, "");
    SetEditText(m_C.levelEdit, "");
    SetEditText(m_C.textEdit, "");
    SelectClass(comboIndex);
}

void CUIGuildMsgPage::AddEntry(int comboAfter) {
    GuildBoardEntry entry;
    entry.name = GetEditText(m_C.nameEdit);
    entry.text = GetEditText(m_C.textEdit);
    const std::string level = GetEditText(m_C.levelEdit);
    entry.category = GetClassSelection();
    // The checks stop at the first failure and leave the edits as typed. The level is checked as
    // text before atoi, because atoi returns 0 for something that is not a number and the mistake
    // would be lost.
    if (!CUIGuildMsgManager::ValidateEntryName(entry.name) ||
        !CUIGuildMsgManager::ValidateEntryLevel(level) ||
        !CUIGuildMsgManager::ValidateClassIndex(entry.category) ||
        !CUIGuildMsgManager::ValidateEntryText(entry.text))
        return;
    entry.level = std::atoi(level.c_str());
    // The edits are cleared only when the manager accepts the entry, so a refused one can be
    // corrected and tried again.
    if (m_pManager->AddBoardEntry(entry)) ClearEntryEdits(comboAfter);
}

void CUIGuildMsgPage::DeleteEntry() {
    const CUIControlListBox* list = List(m_C.board);
    // The selection has to be tested before the sum: with top row 5 and a selection of -1 the sum
    // would be 4, which looks like a valid row and would delete an entry nobody picked.
    if (!list || list->GetSelectedIndex() < 0) return;
    const int row = list->m_TopRow + list->GetSelectedIndex();
    if (row < 0 || static_cast<size_t>(row) >= m_pManager->GetBoard().size()) return;
    // The manager deletes by name, so the row serves only to look the name up.
    if (m_pManager->DeleteBoardEntry(m_pManager->GetBoard()[static_cast<size_t>(row)].name))
        ClearEntryEdits(11);
}

// Refuses in order: no master authority, an earlier introduction request still pending (error 2),
// empty text (error 1). Text equal to the current introduction ends quietly, so no request is
// spent on a change that changes nothing.
void CUIGuildMsgPage::SetIntroductionFromEdit() {
    if (MsgPageAuthority() != kMsgPageMaster) {
        CUIGuildMsgManager::PrintGuildMsgFeedback(MsgPageText(kMsgPageNotPermitted));
        return;
    }
    if (m_pManager->IsPending(CUIGuildMsgManager::kIntroduction)) {
        CUIGuildMsgManager::ShowGuildMsgError(2);
        return;
    }
    const std::string text = GetEditText(m_C.introEdit);
    if (text.empty()) {
        CUIGuildMsgManager::ShowGuildMsgError(1);
        return;
    }
    if (text == GuildDataManager::Instance().GetIntroduction()) return;
    m_pManager->SetIntroduction(text);
}

void CUIGuildMsgPage::UpdateSharedTexts() {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    SetControlText(*this, kMsgPageName, guilds.GetGuildName());
    char counts[48];
    std::snprintf(counts, sizeof counts, " %d / %d ", static_cast<int>(guilds.GetMemberCount()),
                  static_cast<int>(guilds.GetRankedMemberCount()));
    SetControlText(*this, m_C.counts, counts);
    SetControlText(*this, m_C.guildRate, MsgPageDecimal(guilds.GetGuildRate()));
}

void CUIGuildMsgPage::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    UpdateSharedTexts();
}

// Looks each item up again by type and id on every draw, so a slot whose item can no longer be
// found simply shows no icon. While a give request is pending the icons go through the colour call
// and look different, matching the time when a double click cannot release them.
void CUIGuildMsgPage::DrawGiveSlots() {
    if (!m_pManager) return;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!catalogue || !items) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const bool pending = m_pManager->IsPending(CUIGuildMsgManager::kGive);
    for (int s = 0; s < CUIGuildMsgManager::kGiveSlots; ++s) {
        const GuildGiveSlot& slot = m_pManager->GetGiveSlot(s);
        const CUIControlBase* button = GetControl(m_C.firstSlot + s);
        if (!slot.filled || !button) continue;
        const HalixItem* item = items->FindItemByID2(HalixID2(slot.itemType, slot.itemId));
        HalixTexture* icon = item ? batcher.GetTexture(catalogue->GetItemIconHandle(item)) : nullptr;
        if (!icon) continue;
        if (pending)
            batcher.DrawTextureColorEx(icon, button->m_X, button->m_Y, 170, 100, 100, 100, 2, 0.0f, 1.0f);
        else {
            const RECT cell{0, 0, 32, 32};
            batcher.DrawTextureRect(icon, &cell, button->m_X, button->m_Y, 2);
        }
    }
}

// Order decides what covers what: the item icons go over their slot buttons, and the combo box
// comes last so that its open list lies on top of both.
void CUIGuildMsgPage::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    CUIControlComboBox* combo = Combo();
    for (CUIControlBase* control : m_Controls)
        if (control != combo) DrawControl(control);
    DrawGiveSlots();
    DrawControl(combo);
}

void CUIGuildMsgPage::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- Message page ----

CUIGuildMessage::CUIGuildMessage(CUIGuildMsgManager* manager)
    : CUIGuildMsgPage(kWindowId, manager, "Guild_2_1.ui", kControls) {}

// The literals are indexes from this page's kControls: 12, 13 and 35 are the two notice buttons
// and the notice edit, and 16, 34 and 36 to 38 are the combo box and the master's edits. An index
// not listed is open to everyone, so a new restricted control must be added here.
CUIGuildMsgPage::Permission CUIGuildMessage::PermissionOf(int index) const {
    switch (index) {
        case 9:
        case 14:
        case 15:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
            return Permission::kMasterSay;
        case 12:
        case 13:
        case 35:
            return Permission::kNoticeSilent;
        case 16:
        case 34:
        case 36:
        case 37:
        case 38:
            return Permission::kMasterSilent;
        default:
            return Permission::kEveryone;
    }
}

bool CUIGuildMessage::OnPageClick(int index) {
    if (index == m_C.setNotice) {
        SetNoticeFromEdit();
    } else if (index == m_C.restoreNotice) {
        // The edit is refilled from the guild data's current notice, which discards unsent typing.
        // The emptyNotice branch below clears only the edit and makes no request.
        if (!(MsgPageAuthority() & 0x02)) {
            CUIGuildMsgManager::PrintGuildMsgFeedback(MsgPageText(kMsgPageNotPermitted));
            return true;
        }
        if (m_pManager) m_pManager->RestoreNotice();
        ShowNotice(GuildDataManager::Instance().GetNotice());
    } else if (index == m_C.emptyNotice) {
        SetEditText(m_C.noticeEdit, "");
    } else {
        return false;
    }
    return true;
}

// Checks authority bit 0x02, then a pending request, then empty text, then unchanged text.
// Validation comes last, so resubmitting the current notice returns before it.
void CUIGuildMessage::SetNoticeFromEdit() {
    if (!(MsgPageAuthority() & 0x02)) {
        CUIGuildMsgManager::PrintGuildMsgFeedback(MsgPageText(kMsgPageNotPermitted));
        return;
    }
    if (!m_pManager) return;
    if (m_pManager->IsPending(CUIGuildMsgManager::kNotice)) {
        CUIGuildMsgManager::ShowGuildMsgError(2);
        return;
    }
    const std::string text = GetEditText(m_C.noticeEdit);
    if (text.empty()) {
        CUIGuildMsgManager::ShowGuildMsgError(1);
        return;
    }
    if (text == GuildDataManager::Instance().GetNotice()) return;
    if (!CUIGuildMsgManager::ValidateEntryText(text)) return;
    m_pManager->SetNotice(text);
}

void CUIGuildMessage::ShowAllianceInfo() {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const uint16_t flags = guilds.GetGuildFlags();
    std::string flagText;
    if (flags == 0) {
        flagText = MsgPageText(90002);
    } else {
        // Each bit adds its own text: flags 5 joins texts 70275 and 70277 with a space between
        // them. Zero has a text of its own, so the field does not stay blank.
        if (flags & 1) flagText += MsgPageText(70275) + " ";
        if (flags & 2) flagText += MsgPageText(70276) + " ";
        if (flags & 4) flagText += MsgPageText(70277);
    }
    SetControlText(*this, m_C.flags, flagText);
    const int32_t alliance = guilds.GetAllianceId();
    // No alliance counts as fully shown, which stops Update from looking any further. The name,
    // member count and master name sit in consecutive controls, 41 to 43, hence the +1 and +2.
    if (alliance == 0) {
        m_AllianceShown = true;
        SetControlText(*this, m_C.allianceName, "-");
        SetControlText(*this, m_C.allianceName + 1, "0");
        SetControlText(*this, m_C.allianceName + 2, "-");
        return;
    }
    bool ask = true;
    if (const GuildDirectoryRecord* record = guilds.FindGuild(alliance)) {
        m_AllianceShown = true;
        SetControlText(*this, m_C.allianceName, record->name);
        SetControlText(*this, m_C.allianceName + 1, MsgPageDecimal(record->memberCount) + MsgPageText(6303));
        SetControlText(*this, m_C.allianceName + 2, record->masterName);
        // A record can exist before its names have arrived. It is shown as far as it goes, but the
        // guild is asked for again.
        ask = record->name.empty() || record->masterName.empty();
    }
    // Until the answer has filled the record the page keeps looking; the manager asks at most once a while.
    if (ask) {
        if (m_pManager) m_pManager->RequestGuildInfo(alliance);
        m_AllianceShown = false;
    }
}

void CUIGuildMessage::Update(float elapsedSeconds) {
    CUIGuildMsgPage::Update(elapsedSeconds);
    // With no record yet, this waits until one appears. Once a record exists but still lacks a
    // name, ShowAllianceInfo runs on every update until both names are filled.
    if (!m_AllianceShown &&
        GuildDataManager::Instance().FindGuild(GuildDataManager::Instance().GetAllianceId()))
        ShowAllianceInfo();
}

void CUIGuildMessage::Show() {
    CUIBase::Show();
    ShowAllianceInfo();
}

// ---- Rank-message page ----

CUIGuildRankMessage::CUIGuildRankMessage(CUIGuildMsgManager* manager)
    : CUIGuildMsgPage(kWindowId, manager, "Guild_2_2.ui", kControls) {}

CUIGuildMsgPage::Permission CUIGuildRankMessage::PermissionOf(int index) const {
    switch (index) {
        case 8:
        case 34:
        case 35:
        case 36:
            return Permission::kRankSilent;
        case 10:
        case 13:
        case 14:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
            return Permission::kMasterSay;
        case 15:
        case 33:
        case 38:
        case 39:
        case 40:
            return Permission::kMasterSilent;
        default:
            return Permission::kEveryone;
    }
}

// SendRankMessage does not start the cool-down itself; it begins when this is called. The tick
// must come from the same clock as timeGetTime, because Update subtracts the two.
void CUIGuildRankMessage::StartCoolDown(uint32_t now) {
    m_StartTick = now;
    m_RemainingMs = kCoolDownMs;
}

bool CUIGuildRankMessage::OnPageClick(int index) {
    if (index != m_C.sendRank) return false;
    SendRankMessage();
    return true;
}

void CUIGuildRankMessage::SendRankMessage() {
    if (!(MsgPageAuthority() & 0x80)) {
        CUIGuildMsgManager::PrintGuildMsgFeedback(MsgPageText(kMsgPageNotPermitted));
        return;
    }
    if (!m_pManager) return;
    if (m_pManager->IsPending(CUIGuildMsgManager::kRankMessage)) {
        CUIGuildMsgManager::ShowGuildMsgError(2);
        return;
    }
    // Any remainder blocks sending, even under a second, when the line already reads zero. For
    // example, 125000 ms is 125 seconds, shown as 00, 02 and 05 with their unit texts.
    if (m_RemainingMs != 0) {
        const uint32_t seconds = m_RemainingMs / 1000;
        char line[256];
        std::snprintf(line, sizeof line, "%02d%s %02d%s %02d%s %s", static_cast<int>(seconds / 3600 % 24),
                      MsgPageText(111003).c_str(), static_cast<int>(seconds / 60 % 60),
                      MsgPageText(111004).c_str(), static_cast<int>(seconds % 60),
                      MsgPageText(111005).c_str(), MsgPageText(7757).c_str());
        CUIGuildMsgManager::PrintGuildMsgFeedback(line);
        return;
    }
    const std::string text = GetEditText(m_C.rankEdit);
    if (text.empty()) {
        CUIGuildMsgManager::ShowGuildMsgError(1);
        return;
    }
    if (!CUIGuildMsgManager::ValidateEntryText(text)) return;
    const std::string first = GetEditText(m_C.firstRank), last = GetEditText(m_C.lastRank);
    if (!CUIGuildMsgManager::ValidateRankNumber(first) || !CUIGuildMsgManager::ValidateRankNumber(last))
        return;
    if (!m_pManager->SendRankMessage(text, static_cast<uint8_t>(std::atoi(first.c_str())),
                                     static_cast<uint8_t>(std::atoi(last.c_str()))))
        return;
    // Reached only once the manager has accepted the message; a refusal above keeps the text and
    // rank range for another try.
    for (int index : {m_C.rankEdit, m_C.firstRank, m_C.lastRank}) {
        auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(index));
        if (EditControlClass* input = box ? box->GetEditControl() : nullptr) {
            input->ClearText();
            input->KillFocus();
        }
    }
}

void CUIGuildRankMessage::Update(float elapsedSeconds) {
    if (m_RemainingMs != 0) {
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
        // 0x00000100 gives 512 ms. Comparing before subtracting keeps the remainder from going
        // below zero, and once it is 0 this block is skipped, so a later wrap cannot revive the
        // cool-down.
        const uint32_t elapsed = win32::timeGetTime() - m_StartTick;
        m_RemainingMs = elapsed >= kCoolDownMs ? 0 : kCoolDownMs - elapsed;
    }
    CUIGuildMsgPage::Update(elapsedSeconds);
}

void CUIGuildRankMessage::Draw() {
    if (!m_Visible) return;
    CUIGuildMsgPage::Draw();
    const uint32_t seconds = m_RemainingMs / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    // Drawn with the other controls on the next frame.
    SetControlText(*this, m_C.coolDown, text);
}
