/*
 * Creates the client's message boxes, passes mouse, update and draw calls to them and deletes
 * them. A box belongs to m_Boxes from Append until CloseBox or CloseAll deletes it, so a pointer
 * returned by a Show method is good only until then. An answer merely marks the box done;
 * UpdateAll removes it later. m_Critical is set with a critical box or a server notice: it
 * suppresses further network errors and lets the critical boxes' answer request the quit.
 */
#include "ui/CUIMsgBoxMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/UIScreen.h"

namespace {

// Starting place and size for the invitation, trade and network error boxes. The size is
// provisional, as setting the text computes it again.
constexpr int kMsgBoxMgrX = 400;
constexpr int kMsgBoxMgrY = 100;
constexpr int kMsgBoxMgrSize = 100;
// The server's closing notice: 400 by 100 at (100, 100).
constexpr int kServerNoticeX = 100;
constexpr int kServerNoticeY = 100;
constexpr int kServerNoticeWidth = 400;
constexpr int kServerNoticeHeight = 100;

std::string MsgBoxMgrText(int32_t id) {
    return GameText(id);
}

// The leading blanks separate the number from text put before it.
std::string MsgBoxMgrCode(int32_t code) {
    char text[32];
    std::snprintf(text, sizeof(text), "   %d", static_cast<int>(code));
    return text;
}

void MsgBoxMgrVoice(const char* file) {
    Services().Sound().PlaySystemVoice(file);
}

// Without an installed findPlayer hook this is false, and party invitations by player id and trade
// requests are then not shown.
bool MsgBoxMgrFindPlayer(uint32_t id, HalixID2* key, std::string* name) {
    CUIMsgBoxMgrHooks& hooks = CUIMsgBoxMgr::Hooks();
    return hooks.findPlayer && hooks.findPlayer(id, key, name);
}

// Types 2 and 5652 share a text, as do 16 and 21. An unlisted type, such as 3, gets 1700019.
int32_t MsgBoxMgrNumberedErrorText(int32_t type) {
    switch (type) {
        case 1:
            return 1700017;
        case 2:
        case 5652:
            return 1700018;
        case 10:
            return 1700020;
        case 12:
            return 1700021;
        case 16:
        case 21:
            return 1700022;
        case 17:
            return 1700023;
        case 19:
            return 1700024;
        case 26:
            return 1700026;
        default:
            return 1700019;
    }
}

}  // namespace

CUIMsgBoxMgrHooks& CUIMsgBoxMgr::Hooks() {
    static CUIMsgBoxMgrHooks s_Hooks;
    return s_Hooks;
}

// Kinds of which ShowMessageBox allows one box at a time.
bool CUIMsgBoxMgr::IsSingleKind(int32_t kind) {
    for (int32_t single : {26, 27, 28, 29, 49, 51, 57, 62, 63, 66})
        if (kind == single) return true;
    return false;
}

CUIMsgBoxMgr::CUIMsgBoxMgr() {
    s_pInstance = this;
    NetMessageBoxes::Install(this);
}

CUIMsgBoxMgr::~CUIMsgBoxMgr() {
    // Boxes go first, while the manager is still installed and s_pInstance still set, because
    // their end callbacks run during the deletion.
    CloseAll();
    NetMessageBoxes::Uninstall(this);
    // The test keeps a manager constructed later in place when an older one is destroyed.
    if (s_pInstance == this) s_pInstance = nullptr;
}

namespace {

// Answered or expired boxes stay in the list until the next update closes them.
bool MsgBoxOpen(const CUIMsgBox* box) {
    return box->m_Active && !box->IsDone();
}

}  // namespace

// Boxes already answered or expired do not count, so a box can be replaced from within its own
// answer even at the limit. A refusal is logged and the caller shows nothing.
bool CUIMsgBoxMgr::HasRoom(int32_t kind) const {
    if (OpenBoxCount() < kMaxOpenBoxes) return true;
    ClientLogOnce("msgbox.cap", "message boxes: %zu open; a box of kind %d is not shown", OpenBoxCount(),
                  static_cast<int>(kind));
    return false;
}

size_t CUIMsgBoxMgr::OpenBoxCount() const {
    return static_cast<size_t>(std::count_if(m_Boxes.begin(), m_Boxes.end(), MsgBoxOpen));
}

void CUIMsgBoxMgr::Append(CUIMsgBox* box) {
    m_Boxes.push_back(box);
}

// A finished box still matches until the update removes it, unlike in OpenBoxCount.
bool CUIMsgBoxMgr::HasBoxWithKey(const HalixID2& key) const {
    for (const CUIMsgBox* box : m_Boxes)
        if (box->m_Active && box->GetKey() == key) return true;
    return false;
}

CUIMsgBox* CUIMsgBoxMgr::ShowMessageBox(int32_t windowId, int32_t kind, const HalixID2& key, int x, int y,
                                        int width, int height, const char* text, bool hasOk, bool hasCancel,
                                        float lifetime) {
    // IsKindOpen also counts a finished box not yet removed, so a single kind is refused until the
    // old box has left the list. That has happened by the time its m_OnEnd runs.
    if (IsSingleKind(kind) && IsKindOpen(kind)) return nullptr;
    // The server notice passes the limit, since it must appear however many boxes are open.
    if (kind != kServerNoticeKind && !HasRoom(kind)) return nullptr;
    if (kind == kServerNoticeKind) m_Critical = 1;
    auto* box = new CUIMsgBox(this, windowId, kind, key, x, y, width, height, hasOk, hasCancel, lifetime);
    box->SetText(text ? text : "", CUIMsgBox::kWhite);
    Append(box);
    box->Show();
    return box;
}

// The key found for the player is stored in the box, and its id goes back in the 0x1702 reply.
void CUIMsgBoxMgr::ShowPartyInvite(uint32_t playerId) {
    HalixID2 key;
    std::string name;
    if (!MsgBoxMgrFindPlayer(playerId, &key, &name) || !HasRoom(3)) return;
    auto* box = new CUIPartyInviteMsgBox(this, 214, 3, key, kMsgBoxMgrX, kMsgBoxMgrY, kMsgBoxMgrSize,
                                         kMsgBoxMgrSize, true, true, 0.0f);
    box->SetText((name + MsgBoxMgrText(7001)).c_str(), CUIMsgBox::kWhite);
    Append(box);
    MsgBoxMgrVoice("SystemVoice\\sys_voice14.wav");
    box->Show();
}

void CUIMsgBoxMgr::ShowPartyInviteByName(const HalixID2& key, const char* inviterName) {
    if (!inviterName || !*inviterName || !HasRoom(3)) return;
    auto* box = new CUIPartyInviteMsgBox(this, 214, 3, key, kMsgBoxMgrX, kMsgBoxMgrY, kMsgBoxMgrSize,
                                         kMsgBoxMgrSize, true, true, 0.0f);
    // The flag selects the 0x170D reply, which carries m_PartyId.
    box->m_ByName = true;
    box->m_PartyId = key.m_ID;
    // The stored name is cut to 19 characters and a terminator; the text shown below uses the full
    // name.
    std::snprintf(box->m_InviterName, sizeof(box->m_InviterName), "%s", inviterName);
    box->SetText((std::string(inviterName) + MsgBoxMgrText(7001)).c_str(), CUIMsgBox::kWhite);
    Append(box);
    MsgBoxMgrVoice("SystemVoice\\sys_voice14.wav");
    box->Show();
}

void CUIMsgBoxMgr::ShowPartyMatchingInvite(const PartyMatchingInvite& invite) {
    // An invitation with an empty purpose is dropped without a box.
    if (invite.purpose.empty() || !HasRoom(53)) return;
    auto* box = new CUIPartyInviteMsgBox(this, 214, 53, invite.key, invite.first ? 300 : kMsgBoxMgrX,
                                         kMsgBoxMgrY, kMsgBoxMgrSize, kMsgBoxMgrSize, true, true, 0.0f);
    // With this flag the answer goes out as 0x1712, whatever m_ByName says.
    box->m_Matching = true;
    box->m_ByName = true;
    box->m_PartyId = invite.key.m_ID;
    box->m_MatchingVariant = invite.first;
    // The name, the texts and the purpose flow on shared rows as separate pieces, so each keeps
    // its own colour: style 14 is 0xFFFF0000 and 17 is 0xFFFFFF00.
    box->SetInlineText(invite.name.c_str(), invite.second ? 14 : 17);
    box->SetInlineText(MsgBoxMgrText(61043).c_str(), CUIMsgBox::kWhite);
    box->SetInlineText((" " + invite.purpose).c_str(), 17);
    const std::string tail = invite.first ? MsgBoxMgrText(61085) + " " + MsgBoxMgrText(61044) + " " +
                                                MsgBoxMgrText(61045) + " " + MsgBoxMgrText(61046)
                                          : MsgBoxMgrText(7001);
    box->SetInlineText(tail.c_str(), CUIMsgBox::kWhite);
    // Centred only now, because each piece changes the width. The y from the layout is kept.
    box->SetPosition(g_UIScreenWidth / 2 - box->m_Width / 2, box->m_Y);
    Append(box);
    box->Show();
}

CUIMsgBox* CUIMsgBoxMgr::ShowTradeRequest(const HalixID2& key) {
    HalixID2 player;
    std::string name;
    // The lookup comes before closing the old request, so an unknown player leaves that one
    // standing.
    if (!MsgBoxMgrFindPlayer(key.m_ID, &player, &name)) return nullptr;
    // The old box goes before the room check, so it does not take up the place of its successor.
    // Closing it does not run OnAnswer, so no refusal is sent for it.
    CloseBoxes(215, 8, false);
    if (!HasRoom(8)) return nullptr;
    auto* box = new CUIClientTradeMsgBox(this, 215, 8, key, kMsgBoxMgrX, kMsgBoxMgrY, kMsgBoxMgrSize,
                                         kMsgBoxMgrSize, true, true, 0.0f);
    MsgBoxMgrVoice("SystemVoice\\sys_voice16.wav");
    box->SetText((name + MsgBoxMgrText(28)).c_str(), CUIMsgBox::kWhite);
    box->SetText(MsgBoxMgrText(29).c_str(), CUIMsgBox::kWhite);
    Append(box);
    box->Show();
    return box;
}

CUIMsgBox* CUIMsgBoxMgr::ShowFriendInvite(const HalixID2& key, const char* inviterName) {
    if (!inviterName || !*inviterName) return nullptr;
    CloseBoxes(216, 30, false);
    if (!HasRoom(30)) return nullptr;
    auto* box = new CUIFriendInviteMsgBox(this, 216, 30, key, kMsgBoxMgrX, kMsgBoxMgrY, kMsgBoxMgrSize,
                                          kMsgBoxMgrSize, true, true, 0.0f);
    // The answer sends this id back, so it must be set before the player can click.
    box->m_InviterId = key.m_ID;
    box->SetText((std::string(inviterName) + MsgBoxMgrText(7816)).c_str(), CUIMsgBox::kWhite);
    box->SetText(MsgBoxMgrText(7817).c_str(), CUIMsgBox::kWhite);
    Append(box);
    box->Show();
    return box;
}

// The key's id is the error code. There is no room check, so the error shows even at the limit,
// but only the first one does: m_Critical stops those that follow.
void CUIMsgBoxMgr::ShowNetworkError(const HalixID2& key, int extra) {
    if (m_Critical || HasBoxWithKey(key)) return;
    auto* box = new CUICriticalMsgBox(this, kCriticalWindow, kCriticalKind, key, kMsgBoxMgrX, kMsgBoxMgrY,
                                      kMsgBoxMgrSize, kMsgBoxMgrSize, true, false, 0.0f);
    Append(box);
    m_Critical = 1;
    const int32_t code = static_cast<int32_t>(key.m_ID);
    // The code picks the text: 3500 takes this branch, 10005 gets two texts and a line with the
    // code, 53505 goes to ShowNumberedError, and 12000 falls through to text 97 or 1 followed by
    // the code.
    if (code >= 3000 && code <= 3999) {
        box->SetText(("gate server connect failded" + MsgBoxMgrCode(code)).c_str(), CUIMsgBox::kWhite);
    } else if (code >= 10000 && code <= 10999) {
        box->SetText(MsgBoxMgrText(1700009).c_str(), CUIMsgBox::kWhite);
        box->SetText(MsgBoxMgrText(1700010).c_str(), CUIMsgBox::kWhite);
        box->SetText(MsgBoxMgrCode(code).c_str(), CUIMsgBox::kWhite);
    } else if (code == 53505 || code == 53520) {
        ShowNumberedError(key, code, extra, box);
    } else {
        const bool gate = Hooks().gateFrameWithKindOneServer && Hooks().gateFrameWithKindOneServer();
        box->SetText((MsgBoxMgrText(gate ? 97 : 1) + MsgBoxMgrCode(code)).c_str(), CUIMsgBox::kWhite);
    }
    box->Show();
}

void CUIMsgBoxMgr::ShowNumberedError(const HalixID2&, int32_t errorCode, int32_t errorType, CUIMsgBox* box) {
    if (!box) return;
    // Code 53505 with type 10 shows text 1700020 followed by " [53505 - 10]". Another code gets
    // only the closing text below.
    if (errorCode == 53505 || errorCode == 53520) {
        char numbers[48];
        std::snprintf(numbers, sizeof(numbers), " [%d - %d]", static_cast<int>(errorCode),
                      static_cast<int>(errorType));
        box->SetText((MsgBoxMgrText(MsgBoxMgrNumberedErrorText(errorType)) + numbers).c_str(),
                     CUIMsgBox::kWhite);
    }
    box->SetText(MsgBoxMgrText(1700025).c_str(), CUIMsgBox::kWhite);
}

// The box closes by itself after 10 seconds. Codes other than -3 and -1 show a blank line.
CUIMsgBox* CUIMsgBoxMgr::ShowWebError(int32_t errorCode) {
    if (!HasRoom(kWebErrorKind)) return nullptr;
    auto* box =
        new CUIMsgBox(this, 0, kWebErrorKind, HalixID2(kErrorKeyType, 0), 0, 0, 0, 0, true, false, 10.0f);
    const char* text = errorCode == -3   ? "HTTP_STATUS_SERVER_ERROR"
                       : errorCode == -1 ? "Not invalid HTTP Address"
                                         : "";
    box->SetText(text, CUIMsgBox::kWhite);
    Append(box);
    box->Show();
    // Centring needs the final size, so it follows SetText.
    box->CenterOnUpperScreen();
    return box;
}

void CUIMsgBoxMgr::ShowTextBox(int windowId, int kind, const HalixID2& key, const std::string& text,
                               float lifetime) {
    if (CUIMsgBox* box = ShowMessageBox(windowId, kind, key, 0, 0, 0, 0, text.c_str(), true, false, lifetime))
        box->CenterOnUpperScreen();
}

// Shown without a room check and even when the manager is already critical. Setting m_Critical is
// what makes the box's answer request the quit.
void CUIMsgBoxMgr::ShowCriticalBox(const HalixID2& key, const std::vector<std::string>& texts) {
    auto* box =
        new CUICriticalMsgBox(this, kCriticalWindow, kCriticalKind, key, kServerNoticeX, kServerNoticeY,
                              kServerNoticeWidth, kServerNoticeHeight, true, false, 0.0f);
    Append(box);
    m_Critical = 1;
    for (const std::string& text : texts) box->SetText(text.c_str(), CUIMsgBox::kWhite);
    box->Show();
}

bool CUIMsgBoxMgr::IsKindOpen(int kind) const {
    for (const CUIMsgBox* box : m_Boxes)
        if (box->m_Active && box->GetKind() == kind) return true;
    return false;
}

CUIMsgBox* CUIMsgBoxMgr::FindBoxByKind(int kind) {
    for (CUIMsgBox* box : m_Boxes)
        if (box->m_Active && box->GetKind() == kind) return box;
    return nullptr;
}

// A pointer not in the list is ignored without being read, so closing a box already gone does
// nothing.
void CUIMsgBoxMgr::CloseBox(CUIMsgBox* box) {
    auto it = std::find(m_Boxes.begin(), m_Boxes.end(), box);
    if (it == m_Boxes.end()) return;
    // Taken off the list before the deletion, because the destructor runs m_OnEnd, which may show
    // or close boxes and must not find this one.
    m_Boxes.erase(it);
    box->Hide();
    delete box;
}

// Without all, only the first match closes. After a removal the index stays, as the next box has
// moved into that place.
void CUIMsgBoxMgr::CloseBoxes(int windowId, int kind, bool all) {
    for (size_t i = 0; i < m_Boxes.size();) {
        CUIMsgBox* box = m_Boxes[i];
        if (box->GetId() != windowId || box->GetKind() != kind) {
            ++i;
            continue;
        }
        CloseBox(box);
        if (!all) return;
    }
}

void CUIMsgBoxMgr::CloseAll() {
    std::vector<CUIMsgBox*> boxes;
    // The list is emptied first, so an end callback that asks to close one of these boxes finds
    // nothing and none is deleted twice.
    boxes.swap(m_Boxes);
    for (CUIMsgBox* box : boxes) {
        box->Hide();
        delete box;
    }
}

// Boxes are asked in the order they were added, up to the first whose button takes the press.
bool CUIMsgBoxMgr::RouteMouseDown() {
    for (size_t i = 0; i < m_Boxes.size(); ++i)
        if (m_Boxes[i]->OnLButtonDown()) return true;
    return false;
}

bool CUIMsgBoxMgr::RouteClick() {
    // An answer may show or close boxes: stop at the first box that takes the click.
    for (size_t i = 0; i < m_Boxes.size(); ++i)
        if (m_Boxes[i]->OnLButtonUp()) return true;
    return false;
}

void CUIMsgBoxMgr::RouteMouseMove() {
    for (size_t i = 0; i < m_Boxes.size(); ++i) m_Boxes[i]->OnMouseMove();
}

// Updates the boxes and deletes the finished ones, starting over after each deletion because an
// end callback may have changed the list. The loop ends with a pass that closes nothing.
void CUIMsgBoxMgr::UpdateAll(float elapsedSeconds) {
    float elapsed = elapsedSeconds;
    bool closed = true;
    while (closed) {
        closed = false;
        for (size_t i = 0; i < m_Boxes.size(); ++i) {
            CUIMsgBox* box = m_Boxes[i];
            box->Update(elapsed);
            if (box->IsDone()) {
                CloseBox(box);
                // Later passes use zero time, so boxes already updated do not age twice: if the
                // second of two boxes expires, the first is visited again but gains nothing.
                elapsed = 0.0f;
                closed = true;
                break;
            }
        }
    }
}

// List order puts boxes added later on top.
void CUIMsgBoxMgr::DrawAll() {
    for (size_t i = 0; i < m_Boxes.size(); ++i) m_Boxes[i]->Draw();
}
