/*
 * Runs one-to-one conversations between the server's messages, the player's typing and the screen.
 * The manager keeps the conversations in a list whose last element is the front one: drawing goes
 * forwards, input backwards. A typed name sends a request and holds back the first line until
 * OnRequestResult connects the window; a partner's request starts as kStateIncoming, moves to
 * kStateAsking for the answer dialog and to kStateNormal when OnAnswerResult arrives. A window
 * that closes itself goes through QueueDelete and is destroyed at the end of the manager's Update,
 * because it is still running its own code at that moment.
 */
#include "windows/chat/CUIOneToOneChatMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/hud/CUIMiniMapSub.h"

namespace {

constexpr int kTalkFont = 8;
constexpr int kTalkDialogId = 131;
constexpr int kTalkDialogY = 200;
constexpr int kTalkBlinkOn = 10, kTalkBlinkEnd = 20;
constexpr uint16_t kTalkRequest = 0x1F16, kTalkAnswer = 0x1F18, kTalkLine = 0x1F19, kTalkClose = 0x1F1A;

// Returns 0 when the message went out, and callers that look at the result take 0 alone as
// success. A missing disposer gives 1, so it counts as a failed send.
int TalkSend(uint16_t id, const void* payload) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload) : 1;
}

std::pair<int, int> TalkMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

EditControlClass* TalkEdit(const CUIBase& window, int control) {
    const auto* box = dynamic_cast<const CUIControlEditBox*>(window.GetControl(control));
    return box ? box->GetEditControl() : nullptr;
}

// Writes the low byte first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
void PutTalkU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Waiting and minimised conversations are counted on the minimap's talk button.
bool TalkOnMiniMap() {
    return CFeatureSwitch::Instance().IsEnabled(113);
}

// The new count, which becomes the window's key; 0 without the strip.
int32_t RaiseMiniMapTalkCount() {
    CUIMiniMapSub* strip = CUIMiniMapSub::Find();
    if (!strip) return 0;
    strip->SetWaitingTalkCount(strip->GetWaitingTalkCount() + 1);
    return strip->GetWaitingTalkCount();
}

void LowerMiniMapTalkCount() {
    if (CUIMiniMapSub* strip = CUIMiniMapSub::Find())
        strip->SetWaitingTalkCount(std::max(0, strip->GetWaitingTalkCount() - 1));
}

}  // namespace

// One conversation.

CUIOneToOneChatWindow::CUIOneToOneChatWindow(CUIOneToOneChatMgr* manager)
    : CUIBase(253), m_pManager(manager) {
    LoadWindowLayout(*this, "Talk.ui");
    ArrangeControls();
    ShowMinimisedButton(false);
    // The wrapper drives the layout's list box: scrolling, presses and drawing go through
    // m_pLines, while the text rows stay in the list box itself. Without that control m_pLines
    // stays null, which later code tests.
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kLines))) {
        m_pLines = std::make_unique<CUIChatListBox>(list);
        m_pLines->m_ScrollBarRight = true;
        m_pLines->Refit();
    }
    const struct {
        int control, limit;
    } edits[] = {{kMessageEdit, static_cast<int>(kMaxText)}, {kNameEdit, static_cast<int>(kNameLimit)}};
    for (const auto& e : edits)
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(e.control)))
            box->CreateEditControl(kTalkFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, e.limit);
}

CUIOneToOneChatWindow::~CUIOneToOneChatWindow() = default;

void CUIOneToOneChatWindow::ShowMinimisedButton(bool shown) {
    if (CUIControlBase* button = GetControl(kMinimisedButton)) {
        button->m_Visible = shown ? 1 : 0;
        button->m_Enabled = shown ? 1 : 0;
    }
}

// A null name leaves the old one in place. Longer names are cut to kNameLimit before they are
// stored, so the name in the edit box and the name that FindByPartnerName compares are the same
// text.
void CUIOneToOneChatWindow::SetPartnerName(const char* name) {
    if (!name) return;
    m_PartnerName = name;
    if (m_PartnerName.size() > kNameLimit) m_PartnerName.resize(kNameLimit);
    if (EditControlClass* box = TalkEdit(*this, kNameEdit)) box->SetText(m_PartnerName);
}

// Scrolls to the end after adding, so the newest line is in view even if the player had scrolled
// up. The own flag picks the colour alone; notices from the client pass true as well.
void CUIOneToOneChatWindow::AddLine(const std::string& text, bool own) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kLines));
    if (!list) return;
    list->AddText(text.c_str(), own ? kOwnColour : kPartnerColour, 0, 15, 0, 0, 2);
    if (m_pLines) m_pLines->ScrollToEnd();
}

std::vector<std::string> CUIOneToOneChatWindow::GetLines() const {
    std::vector<std::string> lines;
    const auto* list = dynamic_cast<const CUIControlListBox*>(GetControl(kLines));
    if (!list) return lines;
    for (int i = 0; i < list->GetRowCount(); ++i) {
        const char* text = list->GetRowText(i);
        lines.emplace_back(text ? text : "");
    }
    return lines;
}

// Packs the partner id in bytes 0 to 3, the text length in bytes 4 and 5, low byte first, and then
// the text without a terminator. For "hello" that makes 11 bytes with 05 00 as the length. The
// line appears in the window once the send has returned 0, so a failed send shows nothing.
void CUIOneToOneChatWindow::SendLine(const std::string& text) {
    std::vector<uint8_t> body(6 + text.size());
    PutTalkU32(body.data(), m_PartnerId);
    body[4] = static_cast<uint8_t>(text.size());
    body[5] = static_cast<uint8_t>(text.size() >> 8);
    std::memcpy(body.data() + 6, text.data(), text.size());
    if (TalkSend(kTalkLine, body.data()) == 0) AddLine(text, true);
}

void CUIOneToOneChatWindow::SendPendingMessage() {
    if (m_PendingMessage.empty() || m_PendingMessage.size() > kMaxText) return;
    SendLine(m_PendingMessage);
}

// Turns a result code into a line of the conversation. Codes 13 and 14 leave the line empty and so
// show nothing; a code without a case shows the general text with its number, so 30 ends in
// "(30)".
void CUIOneToOneChatWindow::ShowResultText(int code) {
    std::string line;
    switch (code) {
        case 6:
        case 8:
            line = GameText(61000);
            break;
        case 7:
            line = GameText(61004);
            break;
        case 9:
            line = m_PartnerName + GameText(61003);
            break;
        case 10:
        case 15:
            line = GameText(61005);
            break;
        case 11:
            line = GameText(61006);
            break;
        case 12:
            line = GameText(61007);
            break;
        case 13:
        case 14:
            break;
        case 19:
            line = GameText(61009);
            break;
        case 21:
            line = GameText(61015);
            break;
        case 22:
            line = GameText(7824);
            break;
        case 23:
            line = GameText(1900042);
            break;
        default: {
            char text[128];
            std::snprintf(text, sizeof text, "%s (%d)", GameText(61008), code);
            line = text;
            break;
        }
    }
    if (!line.empty()) AddLine(line, true);
}

void CUIOneToOneChatWindow::SetState(int state) {
    m_State = state;
    ShowMinimisedButton(false);
    if (state == kStateIncoming) {
        if (TalkOnMiniMap())
            m_MiniMapKey = RaiseMiniMapTalkCount();
        else
            ShowMinimisedButton(true);
    } else if (state == kStateAsking) {
        m_pDialog.reset();
        const std::string question = m_PartnerName + GameText(61001);
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice15.wav");
        m_pDialog =
            std::make_unique<CUIChildDlg>(kTalkDialogId, 0, 0, 0, 0, question.c_str(), 0, true, true, false);
        m_pDialog->SetPosition(g_UIScreenWidth / 2 - m_pDialog->m_Width / 2, kTalkDialogY);
        m_pDialog->Show();
        m_UnseenRequest = false;
    }
}

// Undoes what minimising or a waiting request did to the strip: the key and this window's share of
// the count go together. BringToFront moves the window to the end of the manager's list, so a
// caller looping over that list has to stop afterwards.
void CUIOneToOneChatWindow::RestoreFromMiniMap() {
    m_Minimised = false;
    m_MiniMapKey = 0;
    LowerMiniMapTalkCount();
    m_pManager->BringToFront(this);
}

void CUIOneToOneChatWindow::SendClose() {
    uint8_t body[4];
    PutTalkU32(body, m_PartnerId);
    TalkSend(kTalkClose, body);
}

bool CUIOneToOneChatWindow::OnLButtonDown() {
    if (m_pDialog && m_pDialog->OnLButtonDown()) return true;
    if (IsReduced()) {
        CUIControlBase* button = GetControl(kMinimisedButton);
        return button && button->OnLButtonDown();
    }
    if (m_pLines && m_pLines->OnLButtonDown()) return true;
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    if (GetControlIndex(taken) == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

bool CUIOneToOneChatWindow::OnLButtonUp() {
    if (m_pDialog) return m_pDialog->OnLButtonUp();
    if (IsReduced()) {
        CUIControlBase* button = GetControl(kMinimisedButton);
        if (!button || !button->OnLButtonUp()) return false;
        // The same button serves two cases: a minimised window comes back as it was, and a waiting
        // request moves on to its question.
        if (m_Minimised) {
            m_Minimised = false;
            ShowMinimisedButton(false);
        } else {
            SetState(kStateAsking);
        }
        return true;
    }
    if (m_pLines) m_pLines->OnLButtonUp();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (i == kLines || !c || !c->OnLButtonUp()) continue;
        if (i == kMinimise && !m_Minimised && TalkOnMiniMap()) {
            m_MiniMapKey = RaiseMiniMapTalkCount();
            m_Minimised = true;
        } else if (i == kMinimise && !m_Minimised) {
            // Set before asking for the position, because GetMinimisedButtonPos counts minimised
            // windows and this one has to be among them to get its own place.
            m_Minimised = true;
            const auto [x, y] = m_pManager->GetMinimisedButtonPos();
            if (CUIControlBase* button = GetControl(kMinimisedButton)) button->SetPosition(x, y);
            ShowMinimisedButton(true);
        } else if (i == kClose || i == kClose2) {
            if (m_Connected) SendClose();
            // A request the server never answers would keep the window for good: a second press closes it.
            if (m_RequestPending && !m_CloseRefused) {
                ShowResultText(21);
                m_CloseRefused = true;
            } else {
                // Queued, not destroyed: the manager is in the middle of walking its list, and
                // this method is still running.
                m_pManager->QueueDelete(this);
            }
        }
        return true;
    }
    return false;
}

void CUIOneToOneChatWindow::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIOneToOneChatWindow::OnMouseMove() {
    if (m_pDialog) {
        m_pDialog->OnMouseMove();
        return IsMouseOver();
    }
    if (IsReduced()) {
        if (CUIControlBase* button = GetControl(kMinimisedButton)) button->OnMouseHover();
        return IsMouseOver();
    }
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

bool CUIOneToOneChatWindow::OnMouseWheel(int delta) {
    return m_pLines && m_pLines->OnMouseWheel(delta);
}

void CUIOneToOneChatWindow::Update(float elapsedSeconds) {
    if (m_pDialog) {
        m_pDialog->Update(elapsedSeconds);
        const int32_t answer = m_pDialog->GetResult();
        if (answer == CUIChildDlg::kOk || answer == CUIChildDlg::kCancel) {
            // The answer is one byte, 1 for yes and 0 for no, followed by the partner id.
            uint8_t body[5];
            body[0] = answer == CUIChildDlg::kOk ? 1 : 0;
            PutTalkU32(body + 1, m_PartnerId);
            TalkSend(kTalkAnswer, body);
            // A refusal ends the conversation here and gives back its place in the strip's count.
            // After an acceptance the count stays until OnAnswerResult brings the window back.
            if (answer == CUIChildDlg::kCancel) {
                m_pManager->QueueDelete(this);
                if (TalkOnMiniMap()) LowerMiniMapTalkCount();
            }
            m_pDialog.reset();
        }
    }
    SubmitEditText();
}

// Runs at each Update and acts when Enter is pressed in one of the edit boxes. In the name box
// Enter moves on to the message box. In the message box it sends the line when connected, or, with
// no partner id yet, asks the server for the typed name and keeps the line for later.
void CUIOneToOneChatWindow::SubmitEditText() {
    EditControlClass* message = TalkEdit(*this, kMessageEdit);
    if (!message) return;
    if (EditControlClass* name = TalkEdit(*this, kNameEdit); name && name->IsEnterPressed()) {
        name->SetFocus();
        message->SetFocus();
        message->MoveCaretToEnd();
    }
    // While a request is pending the typed text is left in the box, so the kept first line can't
    // be replaced before the server has answered.
    if (!message->IsEnterPressed() || m_RequestPending) return;
    char text[EditControlClass::kTextBytes] = {};
    message->GetText(text);
    const std::string line = text;
    // Taking the focus ends this Enter: the kept text is not sent by a later frame.
    message->SetFocus();
    if (line.empty() || line.size() > kMaxText) return;
    if (m_Connected) {
        SendLine(line);
    } else if (m_PartnerId == 0) {
        char typed[EditControlClass::kTextBytes] = {};
        if (EditControlClass* name = TalkEdit(*this, kNameEdit)) name->GetText(typed);
        std::string partner = typed;
        if (partner.size() > kNameLimit) partner.resize(kNameLimit);
        const CPlayer* local = CPlayer::GetLocalPlayer();
        if (!partner.empty() && !(local && local->GetName() == partner)) {
            // One byte longer than the longest name and zeroed, so even a name of 20 bytes is
            // followed by a zero.
            uint8_t body[kNameLimit + 1] = {};
            std::memcpy(body, partner.data(), partner.size());
            // The name has to be in place before the answer comes, because OnRequestResult finds
            // the window by it.
            SetPartnerName(partner.c_str());
            if (TalkSend(kTalkRequest, body) == 0) {
                SetRequestPending(true);
                m_PendingMessage = line;
                AddLine(GameText(61013), true);
            }
        }
    }
    message->ClearText();
    message->SetFocus();
    message->MoveCaretToEnd();
}

void CUIOneToOneChatWindow::Draw() {
    if (m_pDialog) {
        m_pDialog->Draw();
        return;
    }
    if (IsReduced()) {
        CUIControlBase* button = GetControl(kMinimisedButton);
        if (!button || TalkOnMiniMap()) return;
        // The counter runs from 0 to 20 and the button is lit from 11 to 20, about half the time.
        // It is shared by the conversations, so two waiting buttons advance it twice per round of
        // drawing and blink faster.
        if (++s_BlinkCounter > kTalkBlinkEnd) s_BlinkCounter = 0;
        button->OnMouseHover();
        // The waiting button blinks in its hover look so that it is not missed.
        if (s_BlinkCounter > kTalkBlinkOn) button->m_Hover = 1;
        DrawControl(button);
        return;
    }
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kLines) DrawControl(GetControl(i));
    if (m_pLines) m_pLines->Draw();
}

// The size is ignored: the window keeps its own size and is snapped to the screen from the given
// corner.
void CUIOneToOneChatWindow::SetRect(int x, int y, int, int) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Tests the shape the window has at the moment: the button when reduced, the dialog while asking,
// otherwise the whole window. The button's right and lower edges are outside, so one 32 wide at x
// = 100 covers 100 to 131.
bool CUIOneToOneChatWindow::IsMouseOver() {
    const auto [mx, my] = TalkMouse();
    if (IsReduced()) {
        const CUIControlBase* button = GetControl(kMinimisedButton);
        return button && button->m_Visible && mx >= button->m_X && mx < button->m_X + button->m_Width &&
               my >= button->m_Y && my < button->m_Y + button->m_Height;
    }
    if (m_State == kStateAsking) return m_pDialog && m_pDialog->IsMouseOver();
    return IsPointInside(mx, my);
}

// The manager.

CUIOneToOneChatMgr::CUIOneToOneChatMgr(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {}

CUIOneToOneChatMgr::~CUIOneToOneChatMgr() = default;

CUIOneToOneChatMgr* CUIOneToOneChatMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIOneToOneChatMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIOneToOneChatMgr::ShowManager() {
    if (m_pWindows && !m_pWindows->IsWindowOpen(kWindowId)) m_pWindows->OpenWindowById(kWindowId, 0);
}

CUIOneToOneChatWindow* CUIOneToOneChatMgr::FindByPartnerId(uint32_t id) const {
    for (const auto& w : m_Conversations)
        if (w->GetPartnerId() == id) return w.get();
    return nullptr;
}

CUIOneToOneChatWindow* CUIOneToOneChatMgr::FindByPartnerName(const std::string& name) const {
    for (const auto& w : m_Conversations)
        if (w->GetPartnerName() == name) return w.get();
    return nullptr;
}

// The limit of five counts conversations of either origin, so five requests from others also stop
// the player from opening one. The returned pointer belongs to the manager and is valid until the
// window has been queued and Update removes it.
CUIOneToOneChatWindow* CUIOneToOneChatMgr::OpenConversation(uint32_t partnerId, const char* partnerName) {
    if (m_Conversations.size() >= kMaxOpenedByPlayer) {
        Services().Chat().AddSystemMessage(GameText(61004), 12);
        return nullptr;
    }
    auto window = std::make_unique<CUIOneToOneChatWindow>(this);
    window->SetPartnerId(partnerId);
    window->SetPartnerName(partnerName);
    window->Show();
    m_Conversations.push_back(std::move(window));
    ShowManager();
    return m_Conversations.back().get();
}

// Found by name because the partner id first becomes known with this answer. The pending flag is
// cleared on failure too, which lets the player try another name or close the window at the first
// press.
void CUIOneToOneChatMgr::OnRequestResult(uint8_t result, uint32_t partnerId, const std::string& partnerName) {
    CUIOneToOneChatWindow* window = FindByPartnerName(partnerName);
    if (!window) return;
    window->SetRequestPending(false);
    if (result != 0) return window->ShowResultText(result);
    window->SetConnected(true);
    // The id must be set before SendPendingMessage, which writes it into the message.
    window->SetPartnerId(partnerId);
    window->AddLine(GameText(61014), true);
    window->AddLine(std::string(GameText(61014)) + GameText(61002), true);
    window->SendPendingMessage();
}

void CUIOneToOneChatMgr::OnIncomingRequest(uint32_t requesterId, const std::string& requesterName) {
    if (m_Conversations.size() >= kMaxConversations) {
        ClientLogOnce("talk.full", "one-to-one chat: %zu conversations open; a further request is refused",
                      m_Conversations.size());
        uint8_t body[5] = {0};
        PutTalkU32(body + 1, requesterId);
        TalkSend(kTalkAnswer, body);
        return;
    }
    auto window = std::make_unique<CUIOneToOneChatWindow>(this);
    window->SetState(CUIOneToOneChatWindow::kStateIncoming);
    window->SetPartnerId(requesterId);
    window->SetPartnerName(requesterName.c_str());
    window->SendPendingMessage();
    window->SetUnseenRequest(true);
    window->Show();
    if (CUIMiniMapSub* strip = TalkOnMiniMap() ? CUIMiniMapSub::Find() : nullptr) strip->m_TalkBlink = 1;
    CUIOneToOneChatWindow* added = window.get();
    m_Conversations.push_back(std::move(window));
    ShowManager();
    // Asked for after the window has joined the list, so the count includes it and the button gets
    // a place of its own.
    const auto [x, y] = GetMinimisedButtonPos();
    if (CUIControlBase* button = added->GetControl(CUIOneToOneChatWindow::kMinimisedButton))
        button->SetPosition(x, y);
    Services().Sound().PlayInterfaceSound("mail_bell.wav");
}

// Settles a request that the player has answered. The window goes to kStateNormal even on failure,
// so the reason can be read in it.
void CUIOneToOneChatMgr::OnAnswerResult(uint8_t result, uint32_t partnerId) {
    CUIOneToOneChatWindow* window = FindByPartnerId(partnerId);
    if (!window) return;
    if (result != 0)
        window->ShowResultText(result);
    else
        window->SetConnected(true);
    window->SetState(CUIOneToOneChatWindow::kStateNormal);
    if (TalkOnMiniMap() && CUIMiniMapSub::Find()) window->RestoreFromMiniMap();
}

void CUIOneToOneChatMgr::RestoreByKey(int32_t key) {
    bool unseenBefore = false;
    for (const auto& w : m_Conversations) {
        CUIOneToOneChatWindow* window = w.get();
        if (window->GetMiniMapKey() != key) {
            unseenBefore |= window->HasUnseenRequest();
            continue;
        }
        if (CUIMiniMapSub* strip = CUIMiniMapSub::Find()) strip->m_TalkBlink = unseenBefore ? 1 : 0;
        if (window->IsMinimised())
            window->RestoreFromMiniMap();
        else
            window->SetState(CUIOneToOneChatWindow::kStateAsking);
        return;
    }
}

void CUIOneToOneChatMgr::OnMessage(uint32_t senderId, const std::string& senderName,
                                   const std::string& text) {
    CUIOneToOneChatWindow* window = FindByPartnerId(senderId);
    if (!window || senderName.empty() || text.empty()) return;
    window->AddLine(text, false);
}

void CUIOneToOneChatMgr::OnPartnerLeft(uint32_t partnerId) {
    CUIOneToOneChatWindow* window = FindByPartnerId(partnerId);
    if (!window) return;
    window->ShowResultText(15);
    window->SetConnected(false);
    // With the id back at 0 the window is free again: the next line typed asks for a partner by
    // name.
    window->SetPartnerId(0);
}

// splice relinks the list node, so the window's address and the iterators to it stay valid; a
// window that is already last stays there.
void CUIOneToOneChatMgr::BringToFront(CUIOneToOneChatWindow* window) {
    auto it = std::find_if(m_Conversations.begin(), m_Conversations.end(),
                           [window](const auto& w) { return w.get() == window; });
    if (it != m_Conversations.end()) m_Conversations.splice(m_Conversations.end(), m_Conversations, it);
}

void CUIOneToOneChatMgr::QueueDelete(CUIOneToOneChatWindow* window) {
    if (std::find(m_DeleteQueue.begin(), m_DeleteQueue.end(), window) == m_DeleteQueue.end())
        m_DeleteQueue.push_back(window);
}

// Places the button below the minimap, in a row that grows leftwards by 32 per waiting or
// minimised window. With the minimap at x = 800 and 200 wide, a count of 1 gives 800 + 200 - 32 -
// 32 - 5 = 931 and a count of 2 gives 899.
std::pair<int, int> CUIOneToOneChatMgr::GetMinimisedButtonPos() const {
    int n = 0;
    for (const auto& w : m_Conversations)
        if (w->GetState() == CUIOneToOneChatWindow::kStateIncoming || w->IsMinimised()) ++n;
    const CUIBase* minimap = m_pWindows ? m_pWindows->FindWindowById(kMiniMapWindow) : nullptr;
    if (!minimap) return {-32 * n - 5, 0};
    return {minimap->m_X + minimap->m_Width - 32 - 32 * n - 5, minimap->m_Y + minimap->m_Height};
}

bool CUIOneToOneChatMgr::OnLButtonDown() {
    // From the back of the list, so the front window gets the press first. The loop ends right
    // after BringToFront, which changes the order being walked.
    for (auto it = m_Conversations.rbegin(); it != m_Conversations.rend(); ++it) {
        if (!(*it)->OnLButtonDown()) continue;
        BringToFront(it->get());
        return true;
    }
    return false;
}

bool CUIOneToOneChatMgr::OnLButtonUp() {
    for (auto it = m_Conversations.rbegin(); it != m_Conversations.rend(); ++it)
        if ((*it)->OnLButtonUp()) return true;
    return false;
}

bool CUIOneToOneChatMgr::OnMouseMove() {
    // Every window hears the move, whatever lies over it, so windows the cursor has left can
    // update their hover looks too.
    for (auto it = m_Conversations.rbegin(); it != m_Conversations.rend(); ++it) (*it)->OnMouseMove();
    return IsMouseOver();
}

bool CUIOneToOneChatMgr::OnMouseWheel(int delta) {
    for (auto it = m_Conversations.rbegin(); it != m_Conversations.rend(); ++it)
        if ((*it)->IsMouseOver()) return (*it)->OnMouseWheel(delta);
    return false;
}

void CUIOneToOneChatMgr::Update(float elapsedSeconds) {
    for (auto it = m_Conversations.rbegin(); it != m_Conversations.rend(); ++it)
        (*it)->Update(elapsedSeconds);
    // Removal waits until the walk above has finished, since erasing a window during its own
    // Update would destroy the object that is running.
    for (CUIOneToOneChatWindow* gone : m_DeleteQueue)
        m_Conversations.remove_if([gone](const auto& w) { return w.get() == gone; });
    m_DeleteQueue.clear();
}

void CUIOneToOneChatMgr::Draw() {
    for (const auto& w : m_Conversations) w->Draw();
}

void CUIOneToOneChatMgr::SetRect(int, int, int, int) {
    for (const auto& w : m_Conversations) w->SetRect(w->m_X, w->m_Y, w->m_Width, w->m_Height);
}

bool CUIOneToOneChatMgr::IsMouseOver() {
    return std::any_of(m_Conversations.begin(), m_Conversations.end(),
                       [](const auto& w) { return w->IsMouseOver(); });
}
