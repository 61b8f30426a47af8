/*
 * Runs one window with three pages, the friend list, the block list and the player search, behind
 * a manager that passes mouse, update and draw calls to the current page. A released button goes
 * through the common page to the page's OnButton, which sends a request, opens a dialog or
 * switches the page. Each page keeps its rows in its own vector, and RebuildRows copies their
 * texts into the list box. m_Selected is an index into that vector, so rows and list box must stay
 * in the same order. The manager owns the dialogs, and the pages poll them for an answer.
 */
#include "windows/chat/CPlayerFindMgr.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int kFinderKind = 6;
constexpr int kFinderRowColour = 13;
constexpr int kFinderFont = 2;
constexpr int kNameLimit = 20;
constexpr int kMemoLimit = 40;
// The fields are one byte longer than the limits of 20 and 40, which leaves room for the
// terminating zero.
constexpr size_t kNameField = 21;
constexpr size_t kMemoField = 41;

void FinderLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kFinderKind);
}

void FinderClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// Returns 1 when there is no disposer. Callers that check the result take any value but 0 as not
// sent and keep their rows as they are. No length is passed on, so the buffer must be as large as
// the message id implies.
int FinderSend(uint16_t id, const void* payload) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload) : 1;
}

// Sends the value as four bytes, low byte first, whatever the byte order of the machine:
// 0x01020304 goes out as 04 03 02 01.
int SendFinderId(uint16_t id, uint32_t value) {
    uint8_t body[4];
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(value >> (8 * i));
    return FinderSend(id, body);
}

// Copies at most size - 1 bytes, so a 25-byte text in a 21-byte field keeps its first 20 bytes and
// ends in a zero. Callers pass uninitialised arrays, so the memset also keeps stray stack bytes
// out of the message. The size must be at least 1, or size - 1 wraps around.
void PutFinderText(uint8_t* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Text 6118 stands in both when the region table is absent and when it has no name for the place,
// so the column is not left blank by a failed lookup.
std::string PlaceText(uint32_t region, uint32_t room) {
    const CRegionTable* regions = GetRegionTable();
    std::string place = regions ? regions->GetPlaceName(region, room) : std::string();
    return place.empty() ? std::string(GameText(6118)) : place;
}

std::string ClassText(uint32_t typeWord) {
    const char* text = g_pTextTable ? g_pTextTable->GetClassText(typeWord) : nullptr;
    // A std::string must not be built from a null pointer, so a missing table or class text
    // becomes an empty string.
    return text ? text : "";
}

std::pair<int, int> FinderMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

void WhisperTo(const std::string& name) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->StartWhisper(name.c_str());
}

void OpenTalk(const std::string& name) {
    if (CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find()) talks->OpenConversation(0, name.c_str());
}

// A dialog's answer: 1 OK, 2 Cancel, 0 none yet.
int32_t DialogAnswer(CUIChildDlg* dialog) {
    // A null dialog counts as not answered yet, so callers may pass the manager's pointer without
    // testing it first.
    return dialog ? dialog->GetResult() : CUIChildDlg::kNoAnswer;
}

}  // namespace

// The common page.

CPlayerFindPage::CPlayerFindPage(CPlayerFindMgr* manager, int listControl, int firstHeader, int columns)
    : CUIBase(253),
      m_pManager(manager),
      m_ListControl(listControl),
      m_FirstHeader(firstHeader),
      m_Columns(columns) {}

// An open dialog is modal for the page: it takes the press, and the page's own controls do not see
// it.
bool CPlayerFindPage::OnLButtonDown() {
    if (m_DrawDialogs) {
        CUIChildDlg* dialog =
            m_pManager->GetNameDialog() ? m_pManager->GetNameDialog() : m_pManager->GetMemoDialog();
        if (dialog) return dialog->OnLButtonDown();
    }
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    // Control 0 is the title, the handle for dragging. The grab offset kept in m_DragX and m_DragY
    // is what OnMouseMove takes off the mouse position.
    if (GetControlIndex(taken) == 0) GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

bool CPlayerFindPage::OnMouseMove() {
    if (m_DrawDialogs) {
        CUIChildDlg* dialog =
            m_pManager->GetNameDialog() ? m_pManager->GetNameDialog() : m_pManager->GetMemoDialog();
        if (dialog) {
            dialog->OnMouseMove();
            return false;
        }
    }
    // While the title is held, the window follows the mouse less the grab offset: mouse x 300 with
    // an offset of 20 gives x 280 before snapping. The move goes through the manager so that all
    // three pages move together and a page switch does not make the window jump.
    if (const CUIControlBase* title = GetControl(0); title && title->m_Pressed) {
        auto [x, y] = FinderMouse();
        x -= m_DragX;
        y -= m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_pManager->SetPosition(x, y);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    const auto [mx, my] = FinderMouse();
    return IsPointInside(mx, my);
}

bool CPlayerFindPage::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(m_ListControl);
    return list && list->OnMouseWheel(delta);
}

void CPlayerFindPage::DrawDialogs() {
    if (CUIChildDlg* dialog = m_pManager->GetNameDialog()) dialog->Draw();
    if (CUIChildDlg* dialog = m_pManager->GetMemoDialog()) dialog->Draw();
}

// The order is the stacking order: background controls, then the page's controls, then the dialogs
// on top.
void CPlayerFindPage::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (m_DrawDialogs) DrawDialogs();
}

// Must run after every change to the page's rows, since the list box holds copies of the texts. It
// drops the selection, because an old index could now point at another row; a caller that knows
// the index is still good saves and restores it. m_Shown is filled even when the layout has no
// list box.
void CPlayerFindPage::RebuildRows() {
    m_Selected = -1;
    m_Shown.clear();
    for (size_t i = 0; i < RowCount(); ++i) m_Shown.push_back(RowTexts(i));
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(m_ListControl));
    if (!list) return;
    list->Clear();
    list->SetFont(kFinderFont);
    // The columns take their widths from the header buttons above them, which must be consecutive
    // controls starting at m_FirstHeader.
    for (int c = 0; c < m_Columns; ++c)
        if (const CUIControlBase* header = GetControl(m_FirstHeader + c))
            list->SetColumnWidth(c, header->m_Width);
    for (const Row& row : m_Shown) {
        // A row with fewer cells than the page has columns yields empty texts instead of an index
        // past its end.
        auto col = [&row](size_t c) { return c < row.size() ? row[c].c_str() : ""; };
        // The column count given to the constructor picks the kind of row: 5 for friends, 3 for
        // search results, 2 for blocks. Another count below 5 would show just the first two cells.
        if (m_Columns >= 5)
            list->AppendTextWithLinks(col(0), col(1), col(2), col(3), col(4), kFinderRowColour, 1);
        else if (m_Columns == 3)
            list->AppendTextWithTag(col(0), col(1), col(2), kFinderRowColour, 1);
        else
            list->AppendText(col(0), col(1), kFinderRowColour, 1);
    }
}

// Sorts in the column's current direction and then flips it, so the next click on the same header
// reverses the order. Each column remembers its own direction. A column out of range is ignored,
// and the selection is lost through RebuildRows.
void CPlayerFindPage::Sort(int column, bool numeric) {
    if (column < 0 || column >= static_cast<int>(m_Descending.size())) return;
    SortRows(column, m_Descending[column], numeric);
    m_Descending[column] = !m_Descending[column];
    RebuildRows();
}

// Not a silent test: without a valid selection it prints a notice and plays a voice. Once it
// returns true, callers index their rows with m_Selected without a further check.
bool CPlayerFindPage::RequireSelection() const {
    if (m_Selected >= 0 && static_cast<size_t>(m_Selected) < RowCount()) return true;
    FinderLine(GameText(1626));
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice09.wav");
    return false;
}

bool CPlayerFindPage::TakeListClick() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(m_ListControl));
    if (!list || !list->OnLButtonUp()) return false;
    m_Selected = list->GetSelectedIndex();
    return true;
}

// Offers the release to the open dialog, then to the list box, then to the other controls. It
// returns true just when a dialog took the release.
bool CPlayerFindPage::OnLButtonUp() {
    if (CUIChildDlg* dialog = ActiveDialog()) {
        if (!dialog->OnLButtonUp()) return false;
        // This may destroy the dialog through CloseDialogs, so the pointer must not be used after
        // it.
        CheckDialogs();
        return true;
    }
    if (TakeListClick()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (i == m_ListControl || !c || !c->OnLButtonUp()) continue;
        FinderClick();
        if (i == kClose) {
            m_pManager->Close();
            return false;
        }
        // False means that OnButton switched the page. This page is then hidden, so its remaining
        // controls must not be given the release.
        if (!OnButton(i)) return false;
    }
    return false;
}

namespace {

// Byte order, or integer order of the texts.
bool FinderLess(const std::string& a, const std::string& b, bool numeric) {
    // As bytes "10" sorts before "9"; as integers 9 comes before 10. A text that does not start
    // with a number counts as 0.
    if (numeric) return std::atoi(a.c_str()) < std::atoi(b.c_str());
    return a < b;
}

// Descending order swaps the two arguments instead of negating the result, since a negated
// comparison would call equal rows less than each other and break std::stable_sort. Stability
// keeps ties in their former order: sorting by name and then by class leaves the names in order
// within each class.
template <class Rows, class Key>
void SortFinderRows(Rows& rows, bool descending, bool numeric, Key key) {
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return descending ? FinderLess(key(b), key(a), numeric) : FinderLess(key(a), key(b), numeric);
    });
}

}  // namespace

// The friend list.

CFriendList::CFriendList(CPlayerFindMgr* manager) : CPlayerFindPage(manager, kList, kFirstHeader, 5) {
    LoadCountedLayout(*this, "Msn_Seach_1.ui", kControlCount);
    // Lets the common page draw the manager's dialogs and hand them presses and mouse moves first.
    // The search page opens no dialog and does not set this.
    m_DrawDialogs = true;
}

// Each showing asks for the list again; the old rows stay on view until LoadList replaces them.
void CFriendList::Show() {
    CUIBase::Show();
    RequestList();
}

void CFriendList::RequestList() {
    // The request carries no data, but FinderSend takes a pointer, so it gets one dummy byte.
    const uint8_t unused = 0;
    FinderSend(0x1001, &unused);
}

// The row holds display texts, not numbers, so drawing and sorting work on the same strings. The
// online state too survives just as text 7814 or 7815, and IsSelectedOnline compares against the
// first of them.
CFriendList::Friend CFriendList::MakeRow(const FriendEntry& entry) const {
    Friend f;
    f.id = entry.id;
    f.level = std::to_string(entry.level);
    f.name = entry.name;
    f.className = ClassText(entry.classId);
    f.place = PlaceText(entry.region[0], entry.region[1]);
    f.online = GameText(entry.online ? 7814 : 7815);
    return f;
}

// Entries beyond kMaxFriends are dropped without a notice.
void CFriendList::LoadList(const std::vector<FriendEntry>& friends) {
    m_Friends.clear();
    for (size_t i = 0; i < friends.size() && i < kMaxFriends; ++i) m_Friends.push_back(MakeRow(friends[i]));
    RebuildRows();
}

void CFriendList::AddFriend(const FriendEntry& entry) {
    if (m_Friends.size() >= kMaxFriends) {
        CPlayerFindMgr::ShowResultError(PlayerFinderLink::kFriendListFull);
        return;
    }
    m_Friends.push_back(MakeRow(entry));
    // The new row goes to the end, so the old index still names the same friend and can be put
    // back after RebuildRows resets it.
    const int selected = m_Selected;
    RebuildRows();
    m_Selected = selected;
    FinderLine(entry.name + GameText(7818));
}

// Takes out every row with this id and prints a line for each. An unknown id prints nothing, yet
// the rebuild still clears the selection.
void CFriendList::RemoveFriend(uint32_t id) {
    // stable_partition keeps the removed rows whole behind the kept ones, so their names can still
    // be read below. std::remove_if would leave moved-from strings there.
    auto it = std::stable_partition(m_Friends.begin(), m_Friends.end(),
                                    [id](const Friend& f) { return f.id != id; });
    for (auto gone = it; gone != m_Friends.end(); ++gone) FinderLine(gone->name + GameText(7821));
    m_Friends.erase(it, m_Friends.end());
    RebuildRows();
}

void CFriendList::RequestAddFriend(const std::string& name) {
    uint8_t body[kNameField];
    PutFinderText(body, sizeof body, name);
    FinderSend(0x1002, body);
}

void CFriendList::RequestAddFriendById(uint32_t id) {
    SendFinderId(0x1003, id);
}

// Only sends the request. The row stays until RemoveFriend is called with its id.
void CFriendList::RemoveSelected() {
    if (!RequireSelection()) return;
    SendFinderId(0x1005, m_Friends[static_cast<size_t>(m_Selected)].id);
}

// False can mean offline or no selection, and the latter has already printed its notice.
bool CFriendList::IsSelectedOnline() const {
    if (!RequireSelection()) return false;
    return m_Friends[static_cast<size_t>(m_Selected)].online == GameText(7814);
}

void CFriendList::TalkToSelected() {
    // Tested before IsSelectedOnline, which also returns false without a selection; otherwise
    // error 3 would follow the selection notice. RequireSelection is called here just for that
    // notice.
    if (m_Selected < 0 || static_cast<size_t>(m_Selected) >= m_Friends.size()) {
        RequireSelection();
        return;
    }
    if (!IsSelectedOnline()) return CPlayerFindMgr::ShowResultError(3);
    OpenTalk(m_Friends[static_cast<size_t>(m_Selected)].name);
}

void CFriendList::InviteSelectedToParty() {
    if (m_Selected < 0 || static_cast<size_t>(m_Selected) >= m_Friends.size()) {
        RequireSelection();
        return;
    }
    if (!IsSelectedOnline()) return CPlayerFindMgr::ShowResultError(3);
    // The reference points into m_Friends, so it holds only as long as the vector is not changed.
    const Friend& f = m_Friends[static_cast<size_t>(m_Selected)];
    CPartyData::Instance().InviteByName(f.id, f.name.c_str());
}

void CFriendList::WhisperToSelected() {
    if (m_Selected < 0 || static_cast<size_t>(m_Selected) >= m_Friends.size()) {
        RequireSelection();
        return;
    }
    if (!IsSelectedOnline()) return CPlayerFindMgr::ShowResultError(3);
    WhisperTo(m_Friends[static_cast<size_t>(m_Selected)].name);
}

CPlayerFindPage::Row CFriendList::RowTexts(size_t i) const {
    const Friend& f = m_Friends[i];
    return {f.level, f.name, f.className, f.place, f.online};
}

// The column numbers must match the cell order of RowTexts. The key function names a reference as
// its return type, so comparing does not copy strings. Levels are stored as text and need the
// numeric comparison to sort by value.
void CFriendList::SortRows(int column, bool descending, bool numeric) {
    SortFinderRows(m_Friends, descending, numeric, [column](const Friend& f) -> const std::string& {
        switch (column) {
            case 0:
                return f.level;
            case 1:
                return f.name;
            case 2:
                return f.className;
            case 3:
                return f.place;
            default:
                return f.online;
        }
    });
}

// The memo dialog belongs to the block page, so only the name dialog counts here.
CUIChildDlg* CFriendList::ActiveDialog() const {
    return m_pManager->GetNameDialog();
}

void CFriendList::CheckDialogs() {
    CUIChildDlg* dialog = m_pManager->GetNameDialog();
    const int32_t answer = DialogAnswer(dialog);
    if (answer == CUIChildDlg::kOk) {
        // The text is copied out before CloseDialogs destroys the dialog that holds it.
        std::string name = dialog->GetInputText();
        if (name.size() > static_cast<size_t>(kNameLimit)) name.resize(kNameLimit);
        RequestAddFriend(name);
        m_pManager->CloseDialogs();
    } else if (answer == CUIChildDlg::kCancel) {
        m_pManager->CloseDialogs();
    }
}

// Returns false after a page switch, which ends the control loop in OnLButtonUp, and true
// otherwise. The sort buttons follow one another from kFirstSort in column order, so kFirstSort +
// 3 sorts by place, column 3.
bool CFriendList::OnButton(int control) {
    switch (control) {
        case kToBlocks:
            m_pManager->SwitchPage(CPlayerFindMgr::kBlocks);
            return false;
        case kToSearch:
            m_pManager->SwitchPage(CPlayerFindMgr::kSearch);
            return false;
        case kAdd:
            m_pManager->OpenInputDialog(7820);
            break;
        case kRemove:
            RemoveSelected();
            break;
        case kTalk:
            TalkToSelected();
            break;
        case kInvite:
            InviteSelectedToParty();
            break;
        case kWhisper:
            WhisperToSelected();
            break;
        case kRefresh:
            RequestList();
            break;
        case kFirstSort:
            SortByLevel();
            break;
        case kFirstSort + 1:
            SortByName();
            break;
        case kFirstSort + 2:
            SortByClass();
            break;
        case kFirstSort + 3:
            SortByPlace();
            break;
        case kFirstSort + 4:
            SortByOnline();
            break;
        default:
            break;
    }
    return true;
}

void CFriendList::Update(float elapsedSeconds) {
    if (CUIChildDlg* dialog = m_pManager->GetNameDialog()) {
        dialog->Update(elapsedSeconds);
        // Polled here as well as on a mouse release, so an answer that comes about during Update
        // is acted on too. The dialog may be gone afterwards.
        CheckDialogs();
    }
}

// The block list.

CInterception::CInterception(CPlayerFindMgr* manager) : CPlayerFindPage(manager, kList, kFirstHeader, 2) {
    LoadCountedLayout(*this, "Msn_Seach_2.ui", kControlCount);
    m_DrawDialogs = true;
}

// Id 0 (an incoming whisper's sender) is never blocked.
bool CInterception::IsBlocked(uint32_t id) const {
    return id != 0 &&
           std::any_of(m_Blocks.begin(), m_Blocks.end(), [id](const BlockEntry& b) { return b.id == id; });
}

void CInterception::LoadList(const std::vector<BlockEntry>& blocks) {
    // The min keeps the end iterator inside the source: 5 entries copy 5, and more than kMaxBlocks
    // copy just the first kMaxBlocks.
    m_Blocks.assign(blocks.begin(),
                    blocks.begin() + static_cast<std::ptrdiff_t>(std::min(blocks.size(), kMaxBlocks)));
    RebuildRows();
}

void CInterception::AddBlock(const BlockEntry& entry) {
    if (m_Blocks.size() >= kMaxBlocks) {
        CPlayerFindMgr::ShowResultError(PlayerFinderLink::kBlockListFull);
        return;
    }
    m_Blocks.push_back(entry);
    // As in AddFriend, the row is appended, so the saved index stays right.
    const int selected = m_Selected;
    RebuildRows();
    m_Selected = selected;
    FinderLine(entry.name + GameText(7823));
}

void CInterception::RemoveBlock(uint32_t id) {
    // Partitioned for the same reason as in RemoveFriend: the names of the removed rows are still
    // needed for the notices.
    auto it = std::stable_partition(m_Blocks.begin(), m_Blocks.end(),
                                    [id](const BlockEntry& b) { return b.id != id; });
    for (auto gone = it; gone != m_Blocks.end(); ++gone) FinderLine(gone->name + GameText(7826));
    m_Blocks.erase(it, m_Blocks.end());
    RebuildRows();
}

void CInterception::RequestBlock(const std::string& name) {
    uint8_t body[kNameField];
    PutFinderText(body, sizeof body, name);
    FinderSend(0x1006, body);
}

void CInterception::RemoveSelected() {
    if (!RequireSelection()) return;
    SendFinderId(0x1008, m_Blocks[static_cast<size_t>(m_Selected)].id);
}

void CInterception::EditSelectedMemo() {
    if (!RequireSelection()) return;
    m_pManager->OpenMemoDialog();
}

// The message is 45 bytes: the id in bytes 0 to 3, low byte first, then the memo in a 41-byte
// field.
void CInterception::SetSelectedMemo(const std::string& memo) {
    // Checked again because the list may have changed while the dialog was open: RemoveBlock and
    // LoadList reset m_Selected to -1, and the text is then dropped without being sent.
    if (m_Selected < 0 || static_cast<size_t>(m_Selected) >= m_Blocks.size()) return;
    BlockEntry& row = m_Blocks[static_cast<size_t>(m_Selected)];
    uint8_t body[4 + kMemoField];
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(row.id >> (8 * i));
    PutFinderText(body + 4, kMemoField, memo);
    // The shown memo changes only once the message is sent; on failure the row keeps its old text.
    if (FinderSend(0x1009, body) != 0) return;
    // Cut to 40 bytes like the copy in the message, so the row shows what was sent.
    row.memo = memo.substr(0, kMemoLimit);
    RebuildRows();
}

CPlayerFindPage::Row CInterception::RowTexts(size_t i) const {
    return {m_Blocks[i].name, m_Blocks[i].memo};
}

void CInterception::SortRows(int column, bool descending, bool numeric) {
    SortFinderRows(m_Blocks, descending, numeric, [column](const BlockEntry& b) -> const std::string& {
        return column == 0 ? b.name : b.memo;
    });
}

// The manager keeps at most one dialog open, so one branch at most has work to do. Either answer
// closes the dialog, but only OK uses its text. The memo needs no cut here, as SetSelectedMemo
// limits it.
void CInterception::CheckDialogs() {
    if (CUIChildDlg* dialog = m_pManager->GetNameDialog()) {
        const int32_t answer = DialogAnswer(dialog);
        if (answer == CUIChildDlg::kOk) {
            std::string name = dialog->GetInputText();
            if (name.size() > static_cast<size_t>(kNameLimit)) name.resize(kNameLimit);
            RequestBlock(name);
        }
        if (answer != CUIChildDlg::kNoAnswer) m_pManager->CloseDialogs();
    } else if (CUIChildDlg* memo = m_pManager->GetMemoDialog()) {
        const int32_t answer = DialogAnswer(memo);
        if (answer == CUIChildDlg::kOk) SetSelectedMemo(memo->GetInputText());
        if (answer != CUIChildDlg::kNoAnswer) m_pManager->CloseDialogs();
    }
}

CUIChildDlg* CInterception::ActiveDialog() const {
    return m_pManager->GetNameDialog() ? m_pManager->GetNameDialog() : m_pManager->GetMemoDialog();
}

bool CInterception::OnButton(int control) {
    switch (control) {
        case kToFriends:
            m_pManager->SwitchPage(CPlayerFindMgr::kFriends);
            return false;
        case kToSearch:
            m_pManager->SwitchPage(CPlayerFindMgr::kSearch);
            return false;
        case kAdd:
            m_pManager->OpenInputDialog(7822);
            break;
        case kRemove:
            RemoveSelected();
            break;
        case kMemo:
            EditSelectedMemo();
            break;
        case kFirstSort:
            SortByName();
            break;
        case kFirstSort + 1:
            SortByMemo();
            break;
        default:
            break;
    }
    return true;
}

// Both pointers may be null, and CheckDialogs copes with that, so it can run on each update.
void CInterception::Update(float elapsedSeconds) {
    if (CUIChildDlg* dialog = m_pManager->GetNameDialog()) dialog->Update(elapsedSeconds);
    if (CUIChildDlg* memo = m_pManager->GetMemoDialog()) memo->Update(elapsedSeconds);
    CheckDialogs();
}

// The player search.

CPlayerFind::CPlayerFind(CPlayerFindMgr* manager) : CPlayerFindPage(manager, kList, kFirstHeader, 3) {
    // Without its layout the page has no controls to put edit fields on, so setup stops here.
    if (!LoadCountedLayout(*this, "Msn_Seach_3.ui", kControlCount)) return;
    // These limits match the ones Search passes to TakeEditText: 20, 20 and 30.
    const struct { int control, limit; } edits[] = {{kNameEdit, 20}, {kClassEdit, 20}, {kThirdEdit, 30}};
    for (const auto& e : edits)
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(e.control)))
            box->CreateEditControl(kFinderFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, e.limit);
}

void CPlayerFind::Show() {
    CUIBase::Show();
    const uint8_t unused = 0;
    FinderSend(0x100A, &unused);
}

// The count text is rebuilt at each draw, so it follows m_Results without being told of changes:
// 12 results put "12" between texts 6305 and 6303.
void CPlayerFind::Draw() {
    SetControlText(*this, kCountText,
                   std::string(GameText(6305)) + std::to_string(m_Results.size()) + GameText(6303));
    CPlayerFindPage::Draw();
}

// Sets the flag and the check box without sending anything, unlike ToggleOptionFlag, so it suits a
// value that comes from outside the page.
void CPlayerFind::SetOptionFlag(bool flag) {
    m_OptionFlag = flag;
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kOption))) box->SetChecked(flag);
}

void CPlayerFind::ToggleOptionFlag() {
    m_OptionFlag = !m_OptionFlag;
    const uint8_t flag = m_OptionFlag ? 1 : 0;
    FinderSend(0x100B, &flag);
}

void CPlayerFind::OnOptionFlagChanged(bool flag) {
    SetOptionFlag(flag);
    FinderLine(GameText(7827));
}

// Matches the typed text, ignoring ASCII case, against the class names in the game's text table
// and returns the paired code: the name in text 6108 gives 5. Empty and unknown texts both give
// -1. The loop does not stop at a match, so if two texts were equal the later entry would win.
int32_t CPlayerFind::ClassCodeOf(const std::string& text) {
    static constexpr std::pair<int32_t, int32_t> kClasses[] = {
        {6102, 1},  {6103, 2},  {6104, 3},  {6108, 5},  {6109, 6},  {6110, 7},  {6114, 9},
        {6115, 10}, {6116, 11}, {6119, 13}, {6122, 14}, {6123, 15}, {6127, 29}, {6128, 30},
        {6129, 31}, {6130, 21}, {6131, 22}, {6132, 23}, {6133, 17}, {6134, 18}, {6135, 19}};
    int32_t code = -1;
    if (text.empty()) return code;
    for (const auto& [textId, value] : kClasses)
        if (strcasecmp(text.c_str(), GameText(textId)) == 0) code = value;
    return code;
}

// Reads the field and empties it in one go, so a second call returns an empty string. A missing
// control or edit field also gives an empty string.
std::string CPlayerFind::TakeEditText(int control, size_t limit) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    EditControlClass* input = box ? box->GetEditControl() : nullptr;
    if (!input) return "";
    char text[EditControlClass::kTextBytes] = {};
    input->GetText(text);
    input->ClearText();
    std::string out = text;
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Lays out the request as the name in bytes 0 to 20, the class code in bytes 21 to 24, low byte
// first, and the third text in the 31 bytes from 25 to 55. kRequestSize must therefore be at least
// 56. With no known class the code is -1, sent as four FF bytes.
void CPlayerFind::Search() {
    uint8_t body[kRequestSize] = {};
    PutFinderText(body, kNameField, TakeEditText(kNameEdit, kNameLimit));
    const int32_t code = ClassCodeOf(TakeEditText(kClassEdit, kNameLimit));
    for (int i = 0; i < 4; ++i)
        body[kNameField + i] = static_cast<uint8_t>(static_cast<uint32_t>(code) >> (8 * i));
    PutFinderText(body + kNameField + 4, 31, TakeEditText(kThirdEdit, 30));
    // The old results are cleared only after a successful send, so a failed one leaves them
    // listed.
    if (FinderSend(0x100C, body) != 0) return;
    m_Results.clear();
    RebuildRows();
}

// Replaces the former results, even with an empty list, which adds a notice and a voice. The
// fields must be read in record order: id, class word, 21-byte name, region, room, 37 bytes in
// all.
void CPlayerFind::OnSearchResult(const std::vector<SearchResultEntry>& results) {
    m_Results.clear();
    if (results.empty()) {
        FinderLine(GameText(2323));
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice06.wav");
    }
    for (size_t i = 0; i < results.size() && i < kMaxResults; ++i) {
        ByteReader r(results[i].data(), results[i].size());
        Result row;
        row.id = r.U32();
        const uint32_t classWord = r.U32();
        // One byte longer than the field and zeroed, so a name that fills all 21 bytes still ends
        // in a zero.
        char name[kNameField + 1] = {};
        r.ReadBytes(name, kNameField);
        row.name = name;
        // Region and room are read in separate statements because C++ does not fix the order in
        // which function arguments are evaluated; reading both inside the PlaceText call could
        // swap them.
        const uint32_t region = r.U32();
        const uint32_t room = r.U32();
        row.className = ClassText(classWord);
        row.place = PlaceText(region, room);
        m_Results.push_back(row);
    }
    RebuildRows();
}

// Guards the actions on a found player: it needs a selection and refuses the local player's own
// entry with a notice. After true, m_Selected is a valid index into m_Results.
bool CPlayerFind::SelectedIsOther() const {
    if (!RequireSelection()) return false;
    if (m_Results[static_cast<size_t>(m_Selected)].id != CPlayer::GetLocalPlayerId()) return true;
    FinderLine(GameText(7830));
    return false;
}

void CPlayerFind::AddSelectedAsFriend() {
    if (SelectedIsOther()) SendFinderId(0x1003, m_Results[static_cast<size_t>(m_Selected)].id);
}

// Blocks by id with message 0x1007, whereas the block page sends a typed name with 0x1006.
void CPlayerFind::BlockSelected() {
    if (SelectedIsOther()) SendFinderId(0x1007, m_Results[static_cast<size_t>(m_Selected)].id);
}

void CPlayerFind::WhisperSelected() {
    if (SelectedIsOther()) WhisperTo(m_Results[static_cast<size_t>(m_Selected)].name);
}

void CPlayerFind::TalkSelected() {
    if (SelectedIsOther()) OpenTalk(m_Results[static_cast<size_t>(m_Selected)].name);
}

CPlayerFindPage::Row CPlayerFind::RowTexts(size_t i) const {
    const Result& r = m_Results[i];
    return {r.name, r.className, r.place};
}

void CPlayerFind::SortRows(int column, bool descending, bool numeric) {
    SortFinderRows(m_Results, descending, numeric, [column](const Result& r) -> const std::string& {
        return column == 0 ? r.name : column == 1 ? r.className : r.place;
    });
}

bool CPlayerFind::OnButton(int control) {
    switch (control) {
        case kToBlocks:
            m_pManager->SwitchPage(CPlayerFindMgr::kBlocks);
            return false;
        case kToFriends:
            m_pManager->SwitchPage(CPlayerFindMgr::kFriends);
            return false;
        case kAddFriend:
            AddSelectedAsFriend();
            break;
        case kBlock:
            BlockSelected();
            break;
        case kWhisper:
            WhisperSelected();
            break;
        case kTalk:
            TalkSelected();
            break;
        case kSearch:
            Search();
            break;
        case kOption:
            ToggleOptionFlag();
            break;
        case kFirstSort:
            SortByName();
            break;
        case kFirstSort + 1:
            SortByClass();
            break;
        case kFirstSort + 2:
            SortByPlace();
            break;
        default:
            break;
    }
    return true;
}

// The manager.

CPlayerFindMgr::CPlayerFindMgr(CUIWindowMgr* windows)
    : CUIBase(kWindowId),
      m_pWindows(windows),
      m_pFriends(std::make_unique<CFriendList>(this)),
      m_pBlocks(std::make_unique<CInterception>(this)),
      m_pSearch(std::make_unique<CPlayerFind>(this)) {
    // The window opens on the friend page and takes its place and size from it. m_pCurrent is a
    // plain pointer into pages the manager owns, so it must not be used to delete one.
    m_pCurrent = m_pFriends.get();
    m_X = m_pFriends->m_X;
    m_Y = m_pFriends->m_Y;
    m_Width = m_pFriends->m_Width;
    m_Height = m_pFriends->m_Height;
}

CPlayerFindMgr::~CPlayerFindMgr() = default;

// Gives null when there is no window manager, or when the window is not found or has another type,
// so callers must test the result.
CPlayerFindMgr* CPlayerFindMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CPlayerFindMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Hides the old page but does not show the new one; that is left to the caller. An unknown page
// number selects the friend list.
void CPlayerFindMgr::SelectPage(int page) {
    if (m_pCurrent) m_pCurrent->Hide();
    switch (page) {
        case kBlocks:
            m_pCurrent = m_pBlocks.get();
            break;
        case kSearch:
            m_pCurrent = m_pSearch.get();
            break;
        default:
            m_pCurrent = m_pFriends.get();
            break;
    }
}

// The window is closed while the old page is still current and opened again once the new one is
// selected. This relies on CloseWindowById leaving this object alive, as its members are used
// right after. Without a window manager the page is shown directly.
void CPlayerFindMgr::SwitchPage(int page) {
    if (!m_pWindows) {
        SelectPage(page);
        m_pCurrent->Show();
        return;
    }
    m_pWindows->CloseWindowById(kWindowId);
    SelectPage(page);
    m_pWindows->OpenWindowById(kWindowId, 0);
}

void CPlayerFindMgr::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

void CPlayerFindMgr::OpenInputDialog(int32_t promptText) {
    // Closing first keeps at most one dialog open, which the pages' dialog handling counts on.
    CloseDialogs();
    m_pNameDialog = std::make_unique<CUIChildDlg>(kDialogWindow, 0, 0, 0, 0, GameText(promptText), 0, true,
                                                  true, true, false, static_cast<int16_t>(kNameLimit));
    m_pNameDialog->CenterOnScreen();
    m_pNameDialog->Show();
}

void CPlayerFindMgr::OpenMemoDialog() {
    CloseDialogs();
    m_pMemoDialog = std::make_unique<CUIChildDlg>(kDialogWindow, 0, 0, 0, 0, GameText(7825), 0, true, true,
                                                  true, false, static_cast<int16_t>(kMemoLimit));
    m_pMemoDialog->CenterOnScreen();
    m_pMemoDialog->Show();
}

void CPlayerFindMgr::CloseDialogs() {
    // Loops over pointers to the unique_ptr members so that reset clears the members themselves.
    // Any plain dialog pointer fetched earlier dangles after this.
    for (auto* dialog : {&m_pNameDialog, &m_pMemoDialog}) {
        if (*dialog) (*dialog)->Hide();
        dialog->reset();
    }
}

// Turns a result code into a text number. Codes 2 to 14 map in sequence to texts 7801 to 7813, so
// code 3 shows text 7802. Codes without a text, such as 0 and 18, print an empty line.
void CPlayerFindMgr::ShowResultError(uint8_t code) {
    int32_t text = 0;
    if (code == 1)
        text = 61000;
    else if (code >= 2 && code <= 14)
        text = code + 7799;
    else if (code == 15)
        text = 7828;
    else if (code == 16)
        text = 7829;
    else if (code == 17)
        text = 1058;
    else if (code == 19)
        text = 7832;
    FinderLine(text ? GameText(text) : "");
}

void CPlayerFindMgr::CloseFriendInviteBox() {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(216, 30, false);
}

void CPlayerFindMgr::ShowFriendInvite(uint32_t id, const std::string& name) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
        boxes->ShowFriendInvite(HalixID2(0, id), name.c_str());
}

// Any flag other than 0 counts as set. With announce the change also prints a notice in the chat.
void CPlayerFindMgr::SetSearchOption(uint8_t flag, bool announce) {
    if (announce)
        m_pSearch->OnOptionFlagChanged(flag != 0);
    else
        m_pSearch->SetOptionFlag(flag != 0);
}

void CPlayerFindMgr::SetSearchResults(uint32_t, const std::vector<SearchResultEntry>& results) {
    m_pSearch->OnSearchResult(results);
}

bool CPlayerFindMgr::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CPlayerFindMgr::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

// The page's own answer is dropped: the manager reports false for mouse moves.
bool CPlayerFindMgr::OnMouseMove() {
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

bool CPlayerFindMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CPlayerFindMgr::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CPlayerFindMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

void CPlayerFindMgr::Show() {
    CUIBase::Show();
    // The page's Show does more than make it visible: the friend and search pages also send their
    // requests from it.
    if (m_pCurrent) m_pCurrent->Show();
}

void CPlayerFindMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
}

// Each page has its own coordinates and control positions, so the hidden ones are moved as well;
// otherwise a switch would show a page at its old place.
void CPlayerFindMgr::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    for (CUIBase* page : {static_cast<CUIBase*>(m_pFriends.get()), static_cast<CUIBase*>(m_pBlocks.get()),
                          static_cast<CUIBase*>(m_pSearch.get())}) {
        page->m_X = x;
        page->m_Y = y;
        page->ArrangeControls();
    }
}

// The size is ignored, as it comes from the page layout.
void CPlayerFindMgr::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
}

// The dialogs are tested as well as the page, because they are centred on the screen and may lie
// outside the page's rectangle.
bool CPlayerFindMgr::IsMouseOver() {
    const auto [mx, my] = FinderMouse();
    if (m_pCurrent && m_pCurrent->IsPointInside(mx, my)) return true;
    for (CUIChildDlg* dialog : {m_pNameDialog.get(), m_pMemoDialog.get()})
        if (dialog && dialog->IsMouseOver()) return true;
    return false;
}
