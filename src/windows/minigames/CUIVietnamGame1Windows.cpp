/*
 * Shows one page window for each group of document states and turns clicks into room requests. The
 * frame closes the page it opened before and opens the one that VietnamGame1PageOfState picks. The
 * dialogs and the seat view share one click path: a press goes through PressFirstControl, a
 * release through FirstControlTaking, and the index of the control that took it selects the
 * action. Requests read the document and the edit boxes at the moment of the click, check them,
 * and pack the values into a byte array; they never write to the document themselves.
 */
#include "windows/minigames/CUIVietnamGame1Windows.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CVietnamGame1Doc.h"

namespace {

constexpr int kEditFont = 2;
constexpr uint16_t kCreateRequest = 0x0316;
constexpr uint16_t kEnterRequest = 0x0318;
constexpr uint16_t kStartRequest = 0x031D;
constexpr uint16_t kBetRequest = 0x0322;
constexpr uint16_t kGiveUpRequest = 0x0324;
constexpr uint16_t kReserveLeaveRequest = 0x0326;

// True only when a disposer exists and SendProtocol returns 0, so a caller sees one kind of
// failure for both cases. No length is passed along, so the body must have the full size that
// belongs to the id; requests without data pass null.
bool SendRoomRequest(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

// Writes the lowest byte first, whatever the byte order of the machine: 0x01020304 with 4 bytes
// becomes 04 03 02 01. Callers cast signed amounts to unsigned, which keeps their bit pattern.
void PutLe(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Null both when the index holds no edit box and when the box has no edit control yet, so callers
// need one test for either case.
EditControlClass* EditAt(const CUIBase& window, int index) {
    auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(index));
    return box ? box->GetEditControl() : nullptr;
}

// The text control is built from the box's own position, size and style, so the layout must be
// loaded first.
void MakeEdit(CUIBase& window, int index, int limit) {
    auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(index));
    if (!box) return;
    box->CreateEditControl(kEditFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, limit,
                           static_cast<int>(box->m_EditStyle));
    if (EditControlClass* edit = box->GetEditControl()) edit->SetText("");
}

// A missing edit control reads as empty text, which the senders refuse just like an empty box.
std::string EditString(const CUIBase& window, int index) {
    const EditControlClass* edit = EditAt(window, index);
    if (!edit) return {};
    char text[EditControlClass::kTextBytes] = {};
    edit->GetText(text);
    // The last byte is zeroed after the call, so building the string stops inside the buffer even
    // when the text fills it.
    text[sizeof text - 1] = '\0';
    return text;
}

// A whole signed 64-bit decimal number, blanks around it allowed.
bool ParseInt64(const std::string& text, int64_t* out) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    // Empty or all-blank text ends here, before any conversion.
    if (!*begin) return false;
    char* end = nullptr;
    // strtoll reports a number out of range through errno and does not clear an older error, so it
    // is reset first. 9223372036854775808 then fails instead of passing as the largest value.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (errno != 0 || end == begin) return false;
    while (*end == ' ') ++end;
    // Anything left over refuses the whole text: "12 " gives 12, while "12a" and "1 2" give false
    // and leave *out as it was.
    if (*end) return false;
    *out = value;
    return true;
}

CVietnamGame1Doc* RoomDoc() {
    return CVietnamGame1Doc::GetInstance();
}

// The id takes the signed type that the document uses for its players. The checks on start, bet
// and turn treat 0 as no local player.
int32_t LocalPlayerId() {
    return static_cast<int32_t>(CPlayer::GetLocalPlayerId());
}

void DrawAllControls(CUIBase& window, const std::vector<CUIControlBase*>& back,
                     const std::vector<CUIControlBase*>& controls) {
    // Nothing is drawn while the device is lost. Otherwise the back controls go first, so that the
    // others lie on top of them.
    if (CUIIMECommon::IsDeviceLost()) return;
    for (CUIControlBase* control : back) window.DrawControl(control);
    for (CUIControlBase* control : controls) window.DrawControl(control);
}

bool HoverAll(CUIBase& window, const std::vector<CUIControlBase*>& controls, const CUIControlBase* bar,
              int32_t dragX, int32_t dragY) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // While the bar is held, the window follows the mouse and keeps the grabbed point under it:
    // with the mouse at x 300 and a drag offset of 20, the left edge goes to 280.
    if (bar && bar->m_Pressed && input)
        window.SetRect(input->GetMouseX() - dragX, input->GetMouseY() - dragY, window.m_Width,
                       window.m_Height);
    // The first control that reports the mouse ends the walk, so controls after it get no hover
    // call for this move.
    for (CUIControlBase* control : controls)
        if (control && control->OnMouseHover()) return true;
    return window.IsMouseOver();
}

// Covers the seat states that the document's handlers store: 1 on taking a seat, 3 at the start, 4
// after the deal, 5 on the turn, 6 after a bet or giving up. Another value gives an empty word,
// and the seat line then shows just id, money and cards.
const char* SeatStateWord(int64_t state) {
    switch (state) {
        case 1:
            return "seated";
        case 3:
            return "playing";
        case 4:
            return "dealt";
        case 5:
            return "betting";
        case 6:
            return "done";
        default:
            return "";
    }
}

}  // namespace

// Several states share a page, so a new state need not mean another window: 7, set on entering a
// room, and 9, set at the start, both give the seat view. Refresh takes 0 as no page to open.
int32_t VietnamGame1PageOfState(int64_t state) {
    if (state == 1) return CUIVietnamGame1Create::kWindowId;
    if (state == 2) return CUIVietnamGame1Enter::kWindowId;
    if (state == 3 || state == 4) return 239;
    if (state == 5 || state == 6) return 238;
    if (state >= 7 && state <= 12) return CUIVietnamGame1Seats::kWindowId;
    return 0;
}

// ---- frame ----

CUIVietnamGame1Frame::CUIVietnamGame1Frame(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {}

// The cast also gives null when the window under this id has another type, so one null test covers
// each way of not finding it.
CUIVietnamGame1Frame* CUIVietnamGame1Frame::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIVietnamGame1Frame*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIVietnamGame1Frame::Refresh() {
    if (!m_pWindows) return;
    // The old page goes before the state is looked at, so it cannot outlive its state. From state
    // 1 to 7 this closes 236 and opens 240; an unchanged state closes its page and opens it again.
    if (m_ShownPage != 0) m_pWindows->CloseWindowById(m_ShownPage);
    m_ShownPage = 0;
    const CVietnamGame1Doc* doc = RoomDoc();
    // A missing document counts as state 0 and closes the frame too.
    const int64_t state = doc ? doc->GetState() : 0;
    if (state == 0) {
        m_pWindows->CloseWindowById(kWindowId);
        return;
    }
    const int32_t page = VietnamGame1PageOfState(state);
    // m_ShownPage stays 0 on this path, so the next call does not try to close a page that was
    // never opened.
    if (page == 0 || !m_pWindows->FindWindowById(page)) return;
    m_pWindows->OpenWindowById(page, 0);
    m_ShownPage = page;
}

// ---- dialogs ----

CUIVietnamGame1Dialog::CUIVietnamGame1Dialog(int32_t id, CUIWindowMgr* windows)
    : CUIBase(id), m_pWindows(windows) {}

bool CUIVietnamGame1Dialog::OnLButtonDown() {
    // A negative index means that no control took the press. The drag offsets passed here are the
    // ones HoverAll uses to move the window.
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

bool CUIVietnamGame1Dialog::OnLButtonUp() {
    // A release taken by any control counts as handled, though just OK and cancel lead to an
    // action.
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kOk) {
        Services().Sound().PlayInterfaceSound("click.wav");
        // Each dialog supplies its own Confirm. Nothing here closes the dialog afterwards, whether
        // or not a request went out; the page changes with the document's state.
        Confirm();
    } else if (index == kCancel) {
        Services().Sound().PlayInterfaceSound("click.wav");
        Cancel();
    }
    return true;
}

bool CUIVietnamGame1Dialog::OnMouseMove() {
    return HoverAll(*this, m_Controls, GetControl(kDragBar), m_DragX, m_DragY);
}

void CUIVietnamGame1Dialog::Draw() {
    DrawAllControls(*this, m_BackControls, m_Controls);
}

void CUIVietnamGame1Dialog::Cancel() {
    if (CVietnamGame1Doc* doc = RoomDoc()) doc->LeaveDialog();
}

CUIVietnamGame1Create::CUIVietnamGame1Create(CUIWindowMgr* windows)
    : CUIVietnamGame1Dialog(kWindowId, windows) {
    // If the layout does not load, no edit controls are made; the title and stake then read as
    // empty and SendCreate refuses them.
    if (!LoadCountedLayout(*this, "VietnamGame1_Create.ui", kControlCount)) return;
    MakeEdit(*this, kTitleEdit, kMaxTitle);
    // 20 is the length of the longest signed 64-bit decimal, -9223372036854775808 with its sign.
    MakeEdit(*this, kStakeEdit, 20);
}

CUIVietnamGame1Create* CUIVietnamGame1Create::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIVietnamGame1Create*>(windows->FindWindowById(kWindowId)) : nullptr;
}

std::string CUIVietnamGame1Create::GetTitle() const {
    std::string title = EditString(*this, kTitleEdit);
    // The cut counts bytes. At most 50 of them leave a closing zero in the title field that
    // SendCreate fills.
    if (title.size() > static_cast<size_t>(kMaxTitle)) title.resize(kMaxTitle);
    return title;
}

bool CUIVietnamGame1Create::GetStakes(int64_t* stakes) const {
    return ParseInt64(EditString(*this, kStakeEdit), stakes);
}

void CUIVietnamGame1Create::Show() {
    // The boxes are emptied before the window is shown, so the text of an earlier opening does not
    // come back.
    for (int index : {kTitleEdit, kStakeEdit})
        if (EditControlClass* edit = EditAt(*this, index)) edit->SetText("");
    CUIBase::Show();
    if (auto* title = dynamic_cast<CUIControlEditBox*>(GetControl(kTitleEdit))) title->SetFocus();
}

bool CUIVietnamGame1Create::SendCreate() {
    const std::string title = GetTitle();
    int64_t stakes = 0;
    // The stake is compared only after it has parsed. The title check comes first, so an empty
    // title is refused whatever the stake box holds.
    if (title.empty() || !GetStakes(&stakes) || stakes < 1) {
        ClientLogOnce("room game create", "room game: a room needs a title and a stake of at least 1");
        return false;
    }
    // The stake takes bytes 0-7 and the title starts at byte 8. The array begins as zeros, so a
    // title of 5 bytes fills bytes 8-12 and the rest stays zero. The copy fits because GetTitle
    // limits the length.
    uint8_t body[8 + CVietnamGame1Doc::kTitleSize] = {};
    PutLe(body, static_cast<uint64_t>(stakes), 8);
    std::memcpy(body + 8, title.data(), title.size());
    return SendRoomRequest(kCreateRequest, body);
}

CUIVietnamGame1Enter::CUIVietnamGame1Enter(CUIWindowMgr* windows)
    : CUIVietnamGame1Dialog(kWindowId, windows) {
    LoadCountedLayout(*this, "VietnamGame1_Enter.ui", kControlCount);
}

void CUIVietnamGame1Enter::Show() {
    CUIBase::Show();
    const CVietnamGame1Doc* doc = RoomDoc();
    // Two lookups are needed: the local player's own facts name the targeted leader, as stored by
    // OpenEnterDialog, and the leader's facts hold the title and stakes.
    const int32_t leader = doc ? doc->GetRoomFacts(LocalPlayerId()).leaderId : 0;
    const WolnampongRoomFacts room = doc ? doc->GetRoomFacts(leader) : WolnampongRoomFacts{};
    // Starts empty, so without a leader the text of an earlier opening is cleared. The id is
    // printed in hexadecimal, 4096 as [1000], and a line that is too long is cut to fit.
    char line[160] = {};
    if (leader != 0)
        std::snprintf(line, sizeof line, "[%x] %s %" PRId64, static_cast<unsigned>(leader),
                      room.title.c_str(), room.stakes);
    SetControlText(*this, kRoomText, line);
}

bool CUIVietnamGame1Enter::SendEnter() {
    const CVietnamGame1Doc* doc = RoomDoc();
    // The leader is read from the document again at the click, not taken from the text on screen.
    const int32_t leader = doc ? doc->GetRoomFacts(LocalPlayerId()).leaderId : 0;
    if (leader == 0) return false;
    uint8_t body[4] = {};
    PutLe(body, static_cast<uint32_t>(leader), 4);
    return SendRoomRequest(kEnterRequest, body);
}

// ---- seats ----

CUIVietnamGame1Seats::CUIVietnamGame1Seats(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "VietnamGame1_Seats.ui", kControlCount)) return;
    MakeEdit(*this, kBetEdit, 20);
}

CUIVietnamGame1Seats* CUIVietnamGame1Seats::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIVietnamGame1Seats*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIVietnamGame1Seats::Refresh() {
    const CVietnamGame1Doc* doc = RoomDoc();
    const int32_t own = LocalPlayerId();
    int32_t ownSeat = -1;
    // The test for own != 0 matters because empty seats hold id 0: without it, a missing local
    // player would be found in the first empty seat.
    for (int seat = 0; doc && own != 0 && seat < CVietnamGame1Doc::kSeats; ++seat)
        if (doc->GetPlayer(seat)->m_PlayerId == own) {
            ownSeat = seat;
            break;
        }
    // Turns the table so that the player's own seat comes first: with own seat 3, widgets 0-4 show
    // seats 3, 4, 0, 1, 2. Without an own seat every widget gets -1 and Draw clears its line.
    for (int widget = 0; widget < 5; ++widget)
        m_SeatOfWidget[widget] = ownSeat < 0 ? -1 : (ownSeat + widget) % CVietnamGame1Doc::kSeats;
}

int32_t CUIVietnamGame1Seats::SeatOfWidget(int widget) const {
    return widget >= 0 && widget < 5 ? m_SeatOfWidget[widget] : -1;
}

std::string CUIVietnamGame1Seats::SeatLine(const CVietnamGame1Doc& doc, int32_t seat) {
    const CVietnamGame1Player* player = doc.GetPlayer(seat);
    if (!player || player->m_PlayerId == 0) return {};
    char line[160];
    int n = std::snprintf(line, sizeof line, "[%x] %" PRId64 " %s", static_cast<unsigned>(player->m_PlayerId),
                          player->m_Money, SeatStateWord(player->m_SeatState));
    // snprintf returns the length the uncut text would have had, so n can pass the end of the
    // buffer. Testing it before each card stops the appending there and keeps the size subtraction
    // from wrapping. Id 255 with money 1000, state 4 and one card 3-1 gives "[ff] 1000 dealt 3-1".
    for (const WolnampongCard& card : player->m_Cards)
        if (!card.Empty() && n > 0 && n < static_cast<int>(sizeof line))
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %d-%d", card.suit,
                               card.number);
    return line;
}

bool CUIVietnamGame1Seats::SendStart() {
    const CVietnamGame1Doc* doc = RoomDoc();
    // Only the leader may start. The test against 0 keeps a missing local player from matching a
    // leader id that is not set.
    if (!doc || doc->GetLeadPlayerId() == 0 || doc->GetLeadPlayerId() != LocalPlayerId()) return false;
    return SendRoomRequest(kStartRequest, nullptr);
}

bool CUIVietnamGame1Seats::SendBet() {
    const CVietnamGame1Doc* doc = RoomDoc();
    int64_t money = 0;
    // The text is parsed only on the player's own turn. A bet of 0 passes, a negative one does
    // not.
    if (!doc || LocalPlayerId() == 0 || doc->GetTurnPlayerId() != LocalPlayerId() ||
        !ParseInt64(EditString(*this, kBetEdit), &money) || money < 0)
        return false;
    uint8_t body[8] = {};
    PutLe(body, static_cast<uint64_t>(money), 8);
    if (!SendRoomRequest(kBetRequest, body)) return false;
    // Emptied only after the send succeeded, so a refused or failed bet keeps its amount in the
    // box.
    if (EditControlClass* edit = EditAt(*this, kBetEdit)) edit->SetText("");
    return true;
}

bool CUIVietnamGame1Seats::SendGiveUp() {
    const CVietnamGame1Doc* doc = RoomDoc();
    // The document's turn id is 0 after a bet has been announced, so a local id of 0 has to be
    // ruled out before the two are compared.
    if (!doc || LocalPlayerId() == 0 || doc->GetTurnPlayerId() != LocalPlayerId()) return false;
    return SendRoomRequest(kGiveUpRequest, nullptr);
}

bool CUIVietnamGame1Seats::SendReserveLeave() {
    const CVietnamGame1Doc* doc = RoomDoc();
    // Being in a room is enough here; the request does not wait for the player's turn.
    if (!doc || !doc->IsInRoom()) return false;
    return SendRoomRequest(kReserveLeaveRequest, nullptr);
}

bool CUIVietnamGame1Seats::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

bool CUIVietnamGame1Seats::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // The range test relies on the four buttons having consecutive indices, 1 to 4. Other controls
    // take the release silently.
    if (index >= kStart && index <= kReserveLeave) Services().Sound().PlayInterfaceSound("click.wav");
    switch (index) {
        case kStart:
            SendStart();
            break;
        case kBet:
            SendBet();
            break;
        case kGiveUp:
            SendGiveUp();
            break;
        case kReserveLeave:
            SendReserveLeave();
            break;
        default:
            break;
    }
    return true;
}

bool CUIVietnamGame1Seats::OnMouseMove() {
    return HoverAll(*this, m_Controls, GetControl(kDragBar), m_DragX, m_DragY);
}

void CUIVietnamGame1Seats::Draw() {
    // The seats' lines follow the document every frame; which seat a widget shows changes on refresh.
    if (const CVietnamGame1Doc* doc = RoomDoc()) {
        for (int widget = 0; widget < 5; ++widget) {
            const int32_t seat = m_SeatOfWidget[widget];
            SetControlText(*this, kOwnSeat + widget, seat < 0 ? std::string() : SeatLine(*doc, seat));
        }
        char stake[48];
        std::snprintf(stake, sizeof stake, "%" PRId64, doc->GetStake());
        SetControlText(*this, kStakeText, stake);
        // The same check as in SendBet and SendGiveUp, so the mark appears just when those two
        // pass their turn test.
        const bool ownTurn = LocalPlayerId() != 0 && doc->GetTurnPlayerId() == LocalPlayerId();
        SetControlText(*this, kTurnText, ownTurn ? ">>" : "");
    }
    DrawAllControls(*this, m_BackControls, m_Controls);
}

void CUIVietnamGame1Seats::Show() {
    CUIBase::Show();
    // Seats are assigned to widgets only in Refresh, so if the player's own seat changes while the
    // window is open, Refresh has to be called again.
    Refresh();
}
