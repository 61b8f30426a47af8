/*
 * Runs a chat panel held inside a mini-game window: a message list, a stretchable frame and one
 * input line, all placed from margins measured once in the layout. The constructor measures,
 * builds the parts and then lays them out, and a later SetRect repeats only the layout step.
 * Update polls the input line for Enter and passes the text through the mute and slash checks
 * before it is sent. Incoming lines are filtered by chat kind. The current kind decides both the
 * prefix shown on the input line and the way a line is sent.
 */
#include "windows/minigames/CUIRoomChat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ClientGlobals.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/minigames/CBaccaratPageHost.h"

namespace {

constexpr size_t kRoomChatMaxPrefix = 63;
constexpr int32_t kRoomChatMuteText = 36;
constexpr int32_t kRoomChatWhisperText = 100066;

// The list is a function-local static, so it is built on first use and exists before the first
// constructor adds itself. The pointers are not owned; each chat adds itself when constructed and
// removes itself when destroyed.
std::vector<CUIRoomChat*>& LiveRoomChats() {
    static std::vector<CUIRoomChat*> live;
    return live;
}

// Whole minutes of the chat ban left, fraction dropped; -1 while the player may chat.
int RoomChatMutedMinutes() {
    const CChatWindows* chat = CChatWindows::GetInstance();
    if (!chat || chat->m_MuteSeconds <= 0.0) return -1;
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    const double passed = (system ? system->GetElapsedTime() : 0.0) - chat->m_MuteStart;
    if (passed >= chat->m_MuteSeconds) return -1;
    // With a ban of 150 seconds and 40 passed, 110 / 60 gives 1. During the last minute the result
    // is 0 while the ban still holds, so callers must test for >= 0, not > 0.
    return static_cast<int>((chat->m_MuteSeconds - passed) / 60.0);
}

// A null edit control gives an empty string, so callers need no check of their own. The last byte
// is forced to zero so that building the string stops inside the buffer.
std::string RoomChatText(EditControlClass* edit) {
    char text[EditTextInputClass::kTextBytes] = {};
    if (edit) edit->GetText(text);
    text[sizeof text - 1] = '\0';
    return text;
}

}  // namespace

CUIRoomChat::CUIRoomChat(CUIWindowMgr* windows, int, int, int, int)
    : CUIRoomChat(windows, Variant::Baccarat) {}

CUIRoomChat::CUIRoomChat(CUIWindowMgr* windows, Variant variant)
    : CUIChatBaseWindow(variant == Variant::CardGame ? 311 : kWindowId, 0, 0, 0, 0),
      m_Variant(variant),
      m_WindowMgr(windows) {
    m_ChatKind = RoomKind();
    // Registered before the layout is loaded, so a chat whose layout failed is in the list too,
    // with no input line. The destructor's removal therefore matches every constructor path.
    LiveRoomChats().push_back(this);
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // The margins must be taken while the controls still have their layout positions, before
    // Relayout moves them. In a window 300 wide, a control at offset 10 with width 260 gives left
    // 10 and right 30.
    const auto margins = [this](int index, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
        if (const CUIControlBase* c = GetControl(index)) {
            left = c->m_X - m_X;
            top = c->m_Y - m_Y;
            right = m_Width - (left + c->m_Width);
            bottom = m_Height - (top + c->m_Height);
        }
    };
    margins(kListControl, m_ListLeft, m_ListTop, m_ListRight, m_ListBottom);
    margins(kFrameBox, m_FrameLeft, m_FrameTop, m_FrameRight, m_FrameBottom);
    if (const CUIControlBase* input = GetControl(kInputControl)) {
        m_InputLeft = input->m_X - m_X;
        // Measured from the window's bottom up to the top edge of the input line, so the line
        // keeps its distance from the bottom when the height changes.
        m_InputFromBottom = m_Height - (input->m_Y - m_Y);
        m_InputWidthMargin = m_Width - input->m_Width;
    }
    // The order matters: SetFrameImages needs the frame that CreateChatParts makes, and Relayout
    // places the list, frame and input box only once they exist.
    CreateChatParts();
    SetFrameImages();
    Relayout();
}

CUIRoomChat::~CUIRoomChat() {
    auto& live = LiveRoomChats();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The input line goes with this window: the pool must not keep it as the chat input.
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (!pool || !m_Input || pool->GetChatInput() != m_Input) return;
    RestoreMainChatInput();
    // RestoreMainChatInput changes nothing when the main chat has no edit control. The pool would
    // then still point at this input line, so it is cleared here.
    if (pool->GetChatInput() == m_Input) pool->SetChatInput(nullptr);
}

// A null input matches nothing, even though a live chat without an input line also holds null.
CUIRoomChat* CUIRoomChat::FindByInput(const EditControlClass* input) {
    for (CUIRoomChat* chat : LiveRoomChats())
        if (input && chat->m_Input == input) return chat;
    return nullptr;
}

// Leaves the pool's chat input as it is when there is no main chat window or it has no edit
// control; the destructor relies on checking for that afterwards.
void CUIRoomChat::RestoreMainChatInput() {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (!pool) return;
    CChatWindow* main = CChatWindow::Find();
    CUIControlEditBox* box = main ? main->GetInputEditBox() : nullptr;
    if (box && box->GetEditControl()) pool->SetChatInput(box->GetEditControl());
}

void CUIRoomChat::CreateChatParts() {
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kListControl))) {
        m_List = std::make_unique<CUIChatListBox>(list);
        list->SetMaxRows(CUIChatListBox::kMaxRows);
        list->SetRowGap(CUIChatListBox::kRowGap);
        m_List->m_Shown = true;
    }
    const int extra = m_Variant == Variant::CardGame ? 10 : 0;
    // These are pieces 0, 4 and 8 of the nine that start at control 3. They supply the three
    // widths and three heights the frame is built from, and a missing piece counts as size 0.
    const CUIControlBase* pieces[3] = {GetControl(3), GetControl(7), GetControl(11)};
    const auto width = [](const CUIControlBase* c) { return c ? c->m_Width : 0; };
    const auto height = [](const CUIControlBase* c) { return c ? c->m_Height : 0; };
    m_Frame = std::make_unique<CUIFlexibleSizeWindow>();
    m_Frame->Init(m_X + m_FrameLeft, m_Y + m_FrameTop, m_Width - m_FrameLeft - m_FrameRight + extra,
                  m_Height - 2 * m_FrameBottom, width(pieces[0]), width(pieces[1]), width(pieces[2]),
                  height(pieces[0]), height(pieces[1]), height(pieces[2]));
    // The limits apply to the frame, not the window, so the margins are taken off. With 10 on the
    // left and right, 600 becomes 580.
    m_Frame->m_MaxWidth = 600 - m_FrameRight - m_FrameLeft;
    m_Frame->m_MaxHeight = (200 - m_FrameBottom) * 2;

    if ((m_InputBox = dynamic_cast<CUIControlEditBox*>(GetControl(kInputControl)))) {
        m_InputBox->CreateEditControl(kRoomInputFont, m_InputBox->m_X, m_InputBox->m_Y, m_InputBox->m_Width,
                                      m_InputBox->m_Height, kMaxInput);
        if ((m_Input = m_InputBox->GetEditControl())) {
            m_Input->SetOwnerWindowId(GetId());
            // A chat line: not drawn while it does not hold the keyboard.
            m_Input->SetHideWhenInactive(true);
            m_Input->SetTextColor(255, 221, 221, 221);
        }
    }
    RefreshChatKind();
}

void CUIRoomChat::SetFrameImages() {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!m_Frame || !textures) return;
    // Slot i belongs to control 3 + i. A missing control leaves its slot empty instead of shifting
    // the later pieces.
    ResHandle images[9] = {};
    for (int i = 0; i < 9; ++i)
        if (const CUIControlBase* c = GetControl(kFirstFramePiece + i))
            images[i] = textures->GetTexture(c->GetImageTextureId());
    m_Frame->SetFrameImages(images);
}

// Turns the saved margins back into positions for the current window rectangle, so it must run
// after each change of it. The card game puts its input line directly below the rectangle and lets
// the list reach the bottom edge: at y 100 and height 200 the line sits at 300, while baccarat
// with a distance of 20 puts it at 280.
void CUIRoomChat::Relayout() {
    ArrangeControls();
    const bool cardGame = m_Variant == Variant::CardGame;
    if (m_List) {
        CUIControlListBox* list = m_List->GetListBox();
        list->SetRect(m_X + m_ListLeft, m_Y + m_ListTop, m_Width - m_ListRight - m_ListLeft,
                      cardGame ? m_Height - m_ListTop : m_Height - m_ListBottom - m_ListTop);
        m_List->m_ScrollBarRight = true;
        m_List->Refit();
        // Keeps the newest rows in view after the resize: 50 rows with 8 visible start at row 42.
        // The lower bound of 0 covers a list that is not yet full.
        list->SetTopRow(std::max(0, list->GetRowCount() - list->GetVisibleRowCount()));
    }
    if (m_InputBox) {
        const int y = cardGame ? m_Y + m_Height : m_Y + m_Height - m_InputFromBottom;
        m_InputBox->SetRect(m_X + m_InputLeft, y, m_Width - m_InputWidthMargin, m_InputBox->m_Height);
    }
    if (m_Frame)
        m_Frame->SetRect(m_X + m_FrameLeft, m_Y + m_FrameTop,
                         m_Width - m_FrameRight - m_FrameLeft + (cardGame ? 10 : 0),
                         m_Height - m_FrameBottom - m_FrameTop);
}

// Kind 5 is the whisper kind and is taken by both variants. Beyond that, each takes just its own
// room kind: 19 for baccarat, 23 for the card game.
bool CUIRoomChat::AcceptsKind(uint16_t kind) const {
    return kind == 5 || kind == RoomKind();
}

void CUIRoomChat::AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) {
    if (!m_List || !text || !AcceptsKind(kind)) return;
    CUIControlListBox* list = m_List->GetListBox();
    list->AddText(text, colourIndex, 0, 15, 0, 0, 2);
    list->SetTopRow(std::max(0, list->GetRowCount() - list->GetVisibleRowCount()));
}

void CUIRoomChat::RefreshChatKind() {
    const CBaccaratPageHost* baccarat = CBaccaratPageHost::Find();
    // Without a game state there is no channel name to show, so the old prefix stays. This return
    // also guarantees that baccarat is not null where the channel name is read below.
    if (m_Variant == Variant::Baccarat && !(baccarat && baccarat->HasGameState())) return;
    std::string prefix;
    if (m_ChatKind == 5) {
        const CChatWindows* chat = CChatWindows::GetInstance();
        prefix = (chat ? chat->m_WhisperName : std::string()) + GameText(kRoomChatWhisperText);
    } else if (m_ChatKind == RoomKind()) {
        prefix =
            m_Variant == Variant::CardGame ? "[Card Game]" : "[" + baccarat->GetChosenChannelName() + "]:";
    }
    if (prefix.size() > kRoomChatMaxPrefix) prefix.resize(kRoomChatMaxPrefix);
    m_Prefix = prefix;
    if (m_Input) m_Input->SetLabel(m_Prefix.c_str());
}

bool CUIRoomChat::OnWhisperKey() {
    // The key switches to whispering only on an empty line. With text already typed, false tells
    // the caller the key was not used here.
    if (!m_Input || !RoomChatText(m_Input).empty()) return false;
    m_ChatKind = 5;
    RefreshChatKind();
    m_Input->ClearText();
    m_Input->SetFocus();
    return true;
}

bool CUIRoomChat::OnSpaceKey() {
    const std::string text = RoomChatText(m_Input);
    if (text.empty()) return false;
    const uint16_t before = m_ChatKind;
    // A command that leaves the kind unchanged is not taken, except for kind 5: its prefix also
    // depends on the whisper name, which RefreshChatKind reads again.
    if (!ParseChannelCommand(text.c_str()) || (m_ChatKind == before && m_ChatKind != 5)) return false;
    RefreshChatKind();
    m_Input->ClearText();
    m_Input->SetFocus();
    return true;
}

// Mouse buttons reach the list only while it is shown. For baccarat, Draw updates that flag each
// frame, so a hidden list takes no clicks.
bool CUIRoomChat::IsListActive() const {
    return m_List && m_List->m_Shown;
}

bool CUIRoomChat::OnLButtonDown() {
    return IsListActive() && m_List->OnLButtonDown();
}

bool CUIRoomChat::OnLButtonUp() {
    return IsListActive() && m_List->OnLButtonUp();
}

bool CUIRoomChat::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

bool CUIRoomChat::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kListControl);
    return list && list->OnMouseWheel(delta);
}

void CUIRoomChat::Update(float) {
    SubmitEditText();
}

void CUIRoomChat::Draw() {
    if (m_Variant == Variant::Baccarat && m_List) {
        // The chat is not a window of the window manager: the table that holds it stands for it.
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        // Being inside the rectangle is not enough: if some other window lies under the mouse, the
        // list is hidden as well.
        const CUIBase* under = m_WindowMgr ? m_WindowMgr->GetWindowUnderMouse() : nullptr;
        m_List->m_Shown = input && IsPointInside(input->GetMouseX(), input->GetMouseY()) && under &&
                          (under == this || under->GetId() == 218);
    }
    // The frame goes first because it is the background of the list and the input line.
    if (m_Frame) m_Frame->Draw();
    if (m_List) m_List->Draw();
    if (m_InputBox) DrawControl(m_InputBox);
}

void CUIRoomChat::SetRect(int x, int y, int width, int height) {
    CUIChatBaseWindow::SetRect(x, y, width, height);
    Relayout();
}

// Enter on an empty line sends nothing but still clears the line and gives up the keyboard, so
// Enter also serves to leave the chat.
void CUIRoomChat::SubmitEditText() {
    if (!m_Input || !m_Input->IsEnterPressed()) return;
    const std::string text = RoomChatText(m_Input);
    if (!text.empty()) SubmitText(text.c_str());
    m_Input->ClearText();
    m_Input->KillFocus();
}

void CUIRoomChat::OnDeactivate() {
    if (m_Frame) m_Frame->EndResize();
}

void CUIRoomChat::SubmitText(const char* text) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!text || !player || !g_InWorldFlag) return;
    std::string line = text;
    if (const FontClass* fonts = FontClass::GetInstance()) fonts->IsCurseWord(line);
    CChatWindows* chat = CChatWindows::GetInstance();
    // The ban is tested before the empty and slash checks, so a muted player gets the notice with
    // the remaining minutes for whatever was submitted.
    const int minutes = RoomChatMutedMinutes();
    if (minutes >= 0) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", minutes);
        const uint16_t kind = m_Variant == Variant::CardGame ? m_ChatKind : kRoomKind;
        Services().Chat().AddSystemMessage((count + std::string(GameText(kRoomChatMuteText))).c_str(), kind);
        return;
    }
    // No slash commands in a room chat.
    if (line.empty() || line[0] == '/' || !chat) return;
    // A whisper carries the name of its receiver; other kinds carry the player's own name in the
    // same argument.
    if (m_ChatKind == 5)
        chat->SendChat(5, line.c_str(), chat->m_WhisperName.c_str(), this);
    else
        chat->SendChat(m_ChatKind, line.c_str(), player->GetName().c_str(), this);
}
