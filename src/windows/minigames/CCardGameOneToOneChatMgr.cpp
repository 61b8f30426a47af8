/*
 * Keeps the talk windows and turns their input into outgoing records. The manager's Update polls
 * the windows, front-most first, and SendInput sends what was typed once Enter is pressed.
 * Arriving records come in through OnChatMessage, which finds the partner's window or makes a
 * minimised one. The order of m_Windows is the shared state: drawing walks it forwards and mouse
 * input backwards, so the window seen on top is asked first. Closing moves a window to m_Closed,
 * and the next Update deletes it before anything else runs.
 */
#include "windows/minigames/CCardGameOneToOneChatMgr.h"

#include <algorithm>
#include <cstdio>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameRule.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGamePlay.h"

namespace {

// Indexes of the controls in the talk layout. Click and Draw tell the controls apart by these
// numbers alone, so they must follow the order of the layout file.
constexpr int kTalkTitleBar = 0, kTalkMinimize = 1, kTalkClose = 2, kTalkClose2 = 3, kTalkLabel = 4,
              kTalkLines = 5, kTalkInput = 6, kTalkHidden = 8;
constexpr int kTalkInputLimit = 160;
constexpr int kTalkLabelLimit = 20;

// Null when the control is missing, is not an edit box or has no edit control yet; callers test
// for it, since a window whose layout failed to load still gets Update calls.
EditControlClass* TalkEditOf(const CUIBase& window, int control) {
    const auto* box = dynamic_cast<const CUIControlEditBox*>(window.GetControl(control));
    return box ? box->GetEditControl() : nullptr;
}

void TalkClickSound() {
    Services().Sound().PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
}

// Appends the low bytes of value, lowest first, whatever the byte order of the machine: 160 in two
// bytes gives A0 00.
void TalkPutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Null as soon as one link of the chain from window manager to root to game manager is missing.
CCardGameManager* TalkManager(const CCardGameOneToOneChatMgr* mgr) {
    return mgr && mgr->GetRoot() ? mgr->GetRoot()->GetManager() : nullptr;
}

}  // namespace

// Head layout: three 4-byte numbers, one flag byte and a 2-byte length, 4 + 4 + 4 + 1 + 2 = 15
// bytes, which is kHead.
std::string OneToOneChatRecord::Payload() const {
    std::string out;
    // The cut is made again here because text is a public field and can be filled without SetText.
    // The same length goes into the head and into the copy, so the two cannot disagree.
    const size_t length = std::min(text.size(), kMaxText);
    TalkPutLe(out, senderId, 4);
    TalkPutLe(out, partner.characterId, 4);
    TalkPutLe(out, partner.playerNumber, 4);
    out.push_back(static_cast<char>(flag));
    TalkPutLe(out, length, 2);
    out.append(text, 0, length);
    return out;
}

// ---- the conversation window ----

CUICardGameOneToOneChat::CUICardGameOneToOneChat(CCardGameOneToOneChatMgr* manager, uint32_t characterId,
                                                 uint32_t playerNumber, const std::string& name)
    : CUIBase(253), m_Mgr(manager), m_Partner{characterId, playerNumber} {
    // Player 12 named Ann gives "[12]Ann". The buffer holds 31 characters and the terminator, so a
    // longer title is cut.
    char title[32] = {};
    std::snprintf(title, sizeof title, "[%u]%s", playerNumber, name.c_str());
    m_Title = title;
    // On failure the window stays without a line list and unusable: Draw skips it, AddLine drops
    // its text and LineCount gives 0.
    if (!LoadCountedLayout(*this, "talk.ui", kControlCount)) return;
    m_Usable = true;
    // Centring needs the width and height that the layout brings, so it comes after the load; the
    // controls are then arranged around the new position.
    m_X = g_UIScreenWidth / 2 - m_Width / 2;
    m_Y = g_UIScreenHeight / 2 - m_Height / 2;
    ArrangeControls();
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kTalkLines))) {
        m_List = std::make_unique<CUIChatListBox>(list);
        m_List->m_ScrollBarRight = false;
        m_List->Refit();
    }
    if (CUIControlBase* hidden = GetControl(kTalkHidden)) hidden->SetVisible(false);
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kTalkInput))) {
        box->CreateEditControl(8, box->m_X, box->m_Y, box->m_Width, box->m_Height, kTalkInputLimit);
        ResetInput();
    }
    // The title is shown through an edit control of its own, which is why Update can write it
    // again each frame.
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kTalkLabel))) {
        box->CreateEditControl(8, box->m_X, box->m_Y, box->m_Width, box->m_Height, kTalkLabelLimit);
        if (EditControlClass* label = box->GetEditControl()) label->SetText(m_Title);
    }
}

CUICardGameOneToOneChat::~CUICardGameOneToOneChat() = default;

// Empties the input line and takes the keyboard focus back, so the player can type the next line
// at once.
void CUICardGameOneToOneChat::ResetInput() {
    if (EditControlClass* input = TalkEditOf(*this, kTalkInput)) {
        input->ClearText();
        input->SetFocus();
        input->MoveCaretToEnd();
    }
}

void CUICardGameOneToOneChat::HideMinimizeButton() {
    if (CUIControlBase* button = GetControl(kTalkMinimize)) button->SetVisible(false);
}

// Scrolls to the end after adding, so the newest line is in view even if the player had scrolled
// up.
void CUICardGameOneToOneChat::AddLine(const std::string& text, int32_t colour) {
    if (!m_List || !m_List->GetListBox()) return;
    m_List->GetListBox()->AddText(text.c_str(), colour, 0, 15, 0, 0, 2);
    m_List->ScrollToEnd();
}

int CUICardGameOneToOneChat::LineCount() const {
    return m_List && m_List->GetListBox() ? m_List->GetListBox()->GetRowCount() : 0;
}

// An index without a row gives an empty string, as does a window without a list.
std::string CUICardGameOneToOneChat::LineText(int index) const {
    const char* text = m_List && m_List->GetListBox() ? m_List->GetListBox()->GetRowText(index) : nullptr;
    return text ? text : "";
}

// -1 stands for no such row.
int32_t CUICardGameOneToOneChat::LineColour(int index) const {
    const CUIListBoxItem* row =
        m_List && m_List->GetListBox() ? m_List->GetListBox()->GetRow(index) : nullptr;
    return row ? row->m_ColourIndex : -1;
}

// Called every frame and does nothing until Enter is pressed. An empty line or one with a curse
// word gives a local notice only; any other line is sent and echoed in the player's own colour.
void CUICardGameOneToOneChat::SendInput() {
    EditControlClass* input = TalkEditOf(*this, kTalkInput);
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!m_Mgr || !input || !local || m_Partner.characterId == 0 || !input->IsEnterPressed()) return;
    char buffer[EditControlClass::kTextBytes] = {};
    input->GetText(buffer);
    std::string text = buffer;
    char line[EditControlClass::kTextBytes + 64] = {};
    const FontClass* fonts = FontClass::GetInstance();
    // The word check gets a copy, so the line sent and echoed is the one the player typed.
    std::string filtered = text;
    if (text.empty()) {
        std::snprintf(line, sizeof line, "**** %s ****", GameText(1903100));
        AddLine(line, kNoticeColour);
    } else if (fonts && fonts->IsCurseWord(filtered)) {
        std::snprintf(line, sizeof line, "**** %s ****", GameText(61072));
        AddLine(line, kNoticeColour);
    } else if (CCardGameManager* manager = TalkManager(m_Mgr);
               manager && text.size() <= OneToOneChatRecord::kMaxText) {
        // Reached only with a manager and a text of at most 160 bytes; otherwise nothing is sent
        // or echoed, though the input is still cleared below.
        OneToOneChatRecord record;
        record.senderId = local->GetID().m_ID;
        record.partner = m_Partner;
        record.SetText(text);
        // Screen states 8 to 10 mark the line as coming from a table; any other state sends 0.
        record.flag = manager->m_ScreenState >= 8 && manager->m_ScreenState <= 10 ? 1 : 0;
        manager->SendOneToOneChat(record);
        std::string echo;
        // Kind 0 is outside 1 to 3, so this asks for the current rule, whose local number goes in
        // front of the name: "[7]Ann : hello".
        if (const CCardGameRule* rule = manager->GetRule(0)) {
            std::snprintf(line, sizeof line, "[%u]%s : ", rule->m_LocalNumber, local->GetName().c_str());
            echo = line + text;
        }
        AddLine(echo, kOwnColour);
    }
    // Runs after every Enter, whether the line was sent or refused.
    ResetInput();
}

// The first control that takes the press ends the walk. Only the title bar starts a drag.
bool CUICardGameOneToOneChat::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonDown()) continue;
        if (i == kTalkTitleBar) {
            const InputDeviceClass* input = InputDeviceClass::GetInstance();
            // Distance from the window's corner to the cursor. With the window at x 300 and the
            // mouse at 340 it is 40, so moving the mouse to 360 asks for x 320 and the grabbed
            // point stays under the cursor.
            m_DragOffset[0] = (input ? input->GetMouseX() : 0) - m_X;
            m_DragOffset[1] = (input ? input->GetMouseY() : 0) - m_Y;
            m_Dragging = true;
        }
        return true;
    }
    return false;
}

// The drag ends before the controls are asked, so it stops even when no control takes the release.
bool CUICardGameOneToOneChat::OnLButtonUp() {
    m_Dragging = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        Click(i);
        return true;
    }
    return false;
}

// Minimising only sets a flag and leaves the window in the manager's list. Either close button
// removes the window and then tells the partner with a record of flag 2.
void CUICardGameOneToOneChat::Click(int index) {
    if (index == kTalkMinimize) {
        TalkClickSound();
        m_Minimized = 1;
        return;
    }
    if (index != kTalkClose && index != kTalkClose2) return;
    ResetInput();
    TalkClickSound();
    // Copied before the manager takes this window out of its list.
    CCardGameOneToOneChatMgr* mgr = m_Mgr;
    const CardPlayerKey partner = m_Partner;
    // This moves the window to the manager's closed list without deleting it, so the call can
    // return into this object. The notice below still works from the copies.
    if (mgr) mgr->CloseConversation(this);
    CCardGameManager* manager = TalkManager(mgr);
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!manager || !local) return;
    OneToOneChatRecord record;
    record.senderId = local->GetID().m_ID;
    record.partner = partner;
    record.flag = 2;
    // The length carried is the length of the bytes copied, never the full text's.
    record.SetText(GameText(19090));
    manager->SendOneToOneChat(record);
}

bool CUICardGameOneToOneChat::OnMouseMove() {
    const CUIControlBase* bar = GetControl(kTalkTitleBar);
    // Needs both the drag flag and a title bar that is still pressed.
    if (m_Dragging && bar && bar->m_Pressed) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        if (input) SetPosition(input->GetMouseX() - m_DragOffset[0], input->GetMouseY() - m_DragOffset[1]);
    }
    // All controls get the hover call, also during a drag; the result says only whether the cursor
    // is over the window.
    for (CUIControlBase* c : m_Controls)
        if (c) c->OnMouseHover();
    return IsMouseOver();
}

bool CUICardGameOneToOneChat::OnMouseWheel(int delta) {
    return m_List && m_List->OnMouseWheel(delta);
}

void CUICardGameOneToOneChat::Update(float) {
    SendInput();
    // Written back each frame, so the label keeps showing the title whatever its edit control was
    // given in between.
    if (EditControlClass* label = TalkEditOf(*this, kTalkLabel)) label->SetText(m_Title);
}

void CUICardGameOneToOneChat::Draw() {
    if (m_Minimized || !m_Usable) return;
    for (CUIControlBase* c : m_BackControls) DrawControl(c);
    // The line list is left out here because m_List draws it last, together with its own scroll
    // bar handling.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kTalkLines) DrawControl(GetControl(i));
    if (m_List) m_List->Draw();
}

// The snap works on the local x and y before they are stored. The controls have to be arranged
// again after each move.
void CUICardGameOneToOneChat::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CUICardGameOneToOneChat::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInRect(input->GetMouseX(), input->GetMouseY(), m_X, m_Y, m_Width, m_Height);
}

// ---- the manager ----

CCardGameOneToOneChatMgr::CCardGameOneToOneChatMgr(CUICardGame* root) : m_Root(root) {}

CCardGameOneToOneChatMgr::~CCardGameOneToOneChatMgr() = default;

// At most one window per partner is expected: OpenConversation and OnChatMessage both search here
// before making a new one.
CUICardGameOneToOneChat* CCardGameOneToOneChatMgr::Find(const CardPlayerKey& key) const {
    for (const auto& w : m_Windows)
        if (w->m_Partner == key) return w.get();
    return nullptr;
}

// Must not run while a window's own method is on the call stack, since it destroys the windows;
// the start of Update is such a point.
void CCardGameOneToOneChatMgr::DeleteClosed() {
    m_Closed.clear();
}

void CCardGameOneToOneChatMgr::Update(float seconds) {
    DeleteClosed();
    // A window's update may close it (its own input never does, but keep the walk safe).
    std::vector<CUICardGameOneToOneChat*> order;
    // Raw pointers are enough: a window closed during the walk goes to m_Closed, which is not
    // emptied before the next Update.
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) order.push_back(it->get());
    for (CUICardGameOneToOneChat* w : order) w->Update(seconds);
    CCardGameManager* manager = m_Root ? m_Root->GetManager() : nullptr;
    if (!manager) return;
    // The play window's chat mark is worked out afresh each frame, so it goes out by itself once
    // the last unread minimised window is restored.
    bool highlight = false;
    for (const auto& w : m_Windows)
        if (w->m_Minimized && w->m_Unread) highlight = true;
    const int32_t kind = manager->m_GameKind;
    // Only kinds 1 to 3 are asked for a play window; with any other kind there is nothing to mark.
    if (kind >= 1 && kind <= 3)
        if (CUICardGamePlay* play = m_Root->GetPlayWindow(kind)) play->m_ChatHighlight = highlight ? 1 : 0;
}

void CCardGameOneToOneChatMgr::Draw() {
    for (const auto& w : m_Windows) w->Draw();
}

// A minimised window is not drawn, so it takes no mouse either.
bool CCardGameOneToOneChatMgr::OnLButtonDown() {
    // Backwards, so the top window gets the press where two overlap. Raising it changes the list,
    // and the walk ends right after.
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
        CUICardGameOneToOneChat* w = it->get();
        if (w->m_Minimized || !w->OnLButtonDown()) continue;
        BringToFront(w);
        return true;
    }
    return false;
}

bool CCardGameOneToOneChatMgr::OnLButtonUp() {
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
        CUICardGameOneToOneChat* w = it->get();
        // A click on close takes the window out of the list: stop walking it.
        if (!w->m_Minimized && w->OnLButtonUp()) return true;
    }
    return false;
}

bool CCardGameOneToOneChatMgr::OnMouseMove() {
    // Stops at the first window under the cursor, so the windows below it get no hover call.
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it)
        if (!(*it)->m_Minimized && (*it)->OnMouseMove()) return true;
    return IsMouseOver();
}

bool CCardGameOneToOneChatMgr::OnMouseWheel(int delta) {
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it)
        if (!(*it)->m_Minimized && (*it)->OnMouseWheel(delta)) return true;
    return false;
}

bool CCardGameOneToOneChatMgr::IsMouseOver() {
    for (const auto& w : m_Windows)
        if (!w->m_Minimized && w->IsMouseOver()) return true;
    return false;
}

// Puts each window through SetPosition at its own place, which repeats the snap to the screen and
// the layout of its controls.
void CCardGameOneToOneChatMgr::RelayoutAll() {
    for (const auto& w : m_Windows) w->SetPosition(w->m_X, w->m_Y);
}

void CCardGameOneToOneChatMgr::HideAll() {
    for (const auto& w : m_Windows) w->Hide();
}

// Closes everything without sending closing notices. The moves leave null pointers in m_Windows,
// so the list has to be cleared before anyone walks it.
void CCardGameOneToOneChatMgr::DropAll() {
    for (auto& w : m_Windows) m_Closed.push_back(std::move(w));
    m_Windows.clear();
}

int CCardGameOneToOneChatMgr::CountMinimized() const {
    return static_cast<int>(
        std::count_if(m_Windows.begin(), m_Windows.end(), [](const auto& w) { return w->m_Minimized != 0; }));
}

int CCardGameOneToOneChatMgr::CountUnread() const {
    return static_cast<int>(
        std::count_if(m_Windows.begin(), m_Windows.end(), [](const auto& w) { return w->m_Unread != 0; }));
}

// Restores one window per call, the one nearest the end of the list. A new line moves its window
// to the end, so the latest conversation comes back first.
void CCardGameOneToOneChatMgr::RestoreMinimized() {
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
        CUICardGameOneToOneChat* w = it->get();
        if (!w->m_Minimized) continue;
        w->m_Minimized = 0;
        w->m_Unread = 0;
        w->Show();
        return;
    }
}

// Starts a conversation from this side. An existing window for the partner is left as it is, even
// when minimised, and the limit on incoming windows is not applied here.
void CCardGameOneToOneChatMgr::OpenConversation(uint32_t characterId, uint32_t playerNumber,
                                                const std::string& name) {
    if (Find({characterId, playerNumber})) return;
    auto window = std::make_unique<CUICardGameOneToOneChat>(this, characterId, playerNumber, name);
    window->HideMinimizeButton();
    window->Show();
    m_Windows.push_back(std::move(window));
}

// A window that is no longer in the list is ignored, so a second close changes nothing. Ownership
// passes to m_Closed before the emptied entry is erased.
void CCardGameOneToOneChatMgr::CloseConversation(CUICardGameOneToOneChat* window) {
    auto it =
        std::find_if(m_Windows.begin(), m_Windows.end(), [&](const auto& w) { return w.get() == window; });
    if (it == m_Windows.end()) return;
    window->Hide();
    m_Closed.push_back(std::move(*it));
    m_Windows.erase(it);
}

void CCardGameOneToOneChatMgr::BringToFront(CUICardGameOneToOneChat* window) {
    auto it =
        std::find_if(m_Windows.begin(), m_Windows.end(), [&](const auto& w) { return w.get() == window; });
    if (it == m_Windows.end() || std::next(it) == m_Windows.end()) return;
    // Relinks the list node without moving or destroying the window, so pointers to it stay valid.
    m_Windows.splice(m_Windows.end(), m_Windows, it);
}

// Shows a line or notice in the partner's window and raises it. Without such a window, a record of
// kind 0 may open a new one.
void CCardGameOneToOneChatMgr::OnChatMessage(const OneToOneChatReceived& record) {
    // The partner is the sender for code 0 and the subject for codes 3, 9, 44 and 45; other codes
    // leave the key at its default.
    CardPlayerKey key;
    if (record.code == 0)
        key = record.sender;
    else if (record.code == 3 || record.code == 9 || record.code == 44 || record.code == 45)
        key = record.subject;
    if (CUICardGameOneToOneChat* w = Find(key)) {
        // Only a minimised window becomes unread; RestoreMinimized clears the mark.
        if (w->m_Minimized) w->m_Unread = 1;
        switch (record.code) {
            case 0: {
                std::string line;
                // Text of kind 2 is shown without the partner's name in front.
                if (record.kind != 2) line = (record.gm ? "[GM]" : "") + w->GetTitle() + " : ";
                line += record.text;
                w->AddLine(line, record.gm ? CUICardGameOneToOneChat::kGmColour
                                           : CUICardGameOneToOneChat::kPartnerColour);
                break;
            }
            case 3:
                w->AddLine(GameText(19097), CUICardGameOneToOneChat::kNoticeColour);
                break;
            case 9:
                w->AddLine(GameText(19096), CUICardGameOneToOneChat::kNoticeColour);
                break;
            case 44:
                w->AddLine(GameText(19094), CUICardGameOneToOneChat::kNoticeColour);
                break;
            case 45:
                w->AddLine(GameText(19095), CUICardGameOneToOneChat::kNoticeColour);
                break;
            default:
                break;
        }
        // Done for minimised windows too, which sets the order in which RestoreMinimized brings
        // them back.
        BringToFront(w);
        return;
    }
    // With ten windows open, a record from a new partner is dropped. A zero character id or a kind
    // other than 0 opens nothing either.
    if (m_Windows.size() >= kMaxIncomingWindows || key.characterId == 0 || record.kind != 0) return;
    auto window =
        std::make_unique<CUICardGameOneToOneChat>(this, key.characterId, key.playerNumber, record.name);
    // Starts minimised and unread, so the window does not cover the table and Update lights the
    // chat mark instead.
    window->m_Minimized = 1;
    window->m_Unread = 1;
    window->AddLine((record.gm ? "[GM]" : "") + window->GetTitle() + " : " + record.text,
                    record.gm ? CUICardGameOneToOneChat::kGmColour : CUICardGameOneToOneChat::kPartnerColour);
    m_Windows.push_back(std::move(window));
}
