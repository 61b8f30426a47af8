/*
 * Runs the separate chat windows for party, guild, alliance, rank and system lines. A Design
 * record passed by each small subclass sets the layout, the kind sent, the kinds shown and the
 * label source, and the shared constructor turns it into controls, measures, list, frame and
 * input, in that order. Incoming lines pass the kind filter into the list; typed lines leave on
 * Enter, either as slash commands or as chat. The mouse methods share the hold, drag and moved
 * flags from press to release, and a change of size or place ends in Arrange, which recomputes the
 * inside from the layout's measures.
 */
#include "windows/chat/CChannelChatWindows.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputClass.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/chat/CUIChatWindowSize.h"
#include "windows/chat/ChatWindowPopups.h"
#include "windows/chat/SlashCommandSupport.h"

namespace {

// The feature switch that must be on for the attach and detach buttons to be drawn and to act, and
// for SetPlacement to do anything.
constexpr uint32_t kAttachableSystemWindow = 191;
// The system window sits this far into the main chat window when attached.
constexpr int kAttachedOverlap = 70;
// The frame's margin reference and its nine textures: conversation windows, then the system window.
constexpr int kFrameReference = 6;
constexpr int kFirstFrameTexture = 7;
constexpr int kSystemFrameReference = 5;
constexpr int kSystemFirstFrameTexture = 6;

// A torn-off window dropped on the main chat window's docking area goes back in as its tab.
bool OverDockingArea(const CUIWindowMgr* windows) {
    // A main window that is hidden offers no docking area, even when the mouse is over the place
    // where it was.
    const CUIBase* main = windows ? windows->FindWindowById(CChatWindow::kWindowId) : nullptr;
    const CUIControlBase* dock =
        main && main->IsVisible() ? main->GetControl(CChatWindow::kDockArea) : nullptr;
    return dock && IsMouseOverControl(dock);
}

// The party and alliance windows' own labels: kind 2 gets the rank label and kinds 17 and 18 none.
std::string OwnTablePrefix(uint16_t kind) {
    switch (kind) {
        case 0:
            return SlashText(100062);
        case 1:
            return SlashText(100063);
        case 2:
            return SlashText(100064);
        case 3:
            return SlashText(100061);
        case 4:
            return SlashText(100065);
        // The whisper label starts with the partner's name. Without the chat window set only the
        // fixed part remains.
        case 5: {
            const CChatWindows* chat = CChatWindows::GetInstance();
            return (chat ? chat->m_WhisperName : std::string()) + SlashText(100066);
        }
        default:
            return {};
    }
}

}  // namespace

// Each step uses what the one before it left: controls come from the layout, measures from the
// controls, and the final Arrange from the measures. An early return leaves the list, frame and
// input null, which is why the other methods test them before use.
CChannelChatWindow::CChannelChatWindow(CUIWindowMgr* manager, const Design& design)
    : CUIChatBaseWindow(design.id, 0, 0, 0, 0), m_pWindowMgr(manager), m_Prefixes(design.prefixes) {
    m_ChatKind = design.sendKind;
    m_pOptions = std::make_unique<CChatOption>(this);
    // Each entry is a pointer to a CChatOption setter and is called with true. SetLocked is among
    // those the subclasses pass, so their windows start out locked.
    for (auto setFilter : design.defaultFilters) (m_pOptions.get()->*setFilter)(true);
    LoadWindowLayout(*this, design.layoutFile);
    // A negative requiredControls accepts any number of controls; 16, for example, accepts only a
    // layout with exactly 16.
    if (design.requiredControls >= 0 && GetControlCount() != design.requiredControls) {
        m_Openable = 0;  // the rest of the client works without this window
        return;
    }
    ArrangeControls();
    ReadMeasures(design);
    // When the control at the list's index is no list box the window still opens, but GetListBox
    // gives null and chat lines are dropped.
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kListControl)))
        m_pChatList = std::make_unique<CUIChatListBox>(list);
    BuildFrame(design);
    if (design.hasInput) {
        // The assignment inside the condition is intended: m_pInput stays null when the control is
        // no edit box, and label, focus and submit then do nothing.
        if ((m_pInput = dynamic_cast<CUIControlEditBox*>(GetControl(kInputControl)))) {
            m_pInput->CreateEditControl(kInputFont, m_pInput->m_X, m_pInput->m_Y, m_pInput->m_Width,
                                        m_pInput->m_Height, kMaxInput);
            if (EditControlClass* edit = m_pInput->GetEditControl()) {
                edit->SetHideWhenInactive(true);
                edit->SetOwnerWindowId(design.id);
                edit->SetTextColor(255, 221, 221, 221);
            }
        }
    }
    // Has to follow the creation of the edit control, because the label is set on that control.
    RefreshChatKind();
    Arrange();
}

CChannelChatWindow::~CChannelChatWindow() = default;

// Records the distances from the layout's edges while the window still has its original size.
// Example: a list at offset 10 with width 270 in a 300 wide window has a right margin of 20, so at
// a width of 400 Arrange makes it 370 wide. Reading these again after a resize would take the
// changed offsets for the layout's own.
void CChannelChatWindow::ReadMeasures(const Design& design) {
    Measures& m = m_Measures;
    m.layoutWidth = m_Width;
    m.layoutHeight = m_Height;
    m_LayoutOffsetY.clear();
    for (int i = 0; i < GetControlCount(); ++i) {
        const CUIControlBase* control = GetControl(i);
        // A missing control still gets an entry, so that positions in this list remain equal to
        // control indices.
        m_LayoutOffsetY.push_back(control ? control->m_OffsetY : 0);
    }
    if (const CUIControlBase* list = GetControl(kListControl)) {
        m.listLeft = list->m_OffsetX;
        m.listTop = list->m_OffsetY;
        // A list that reaches past the window's edge would give a negative margin; it counts as 0
        // instead.
        m.listRight = std::max(0, m_Width - list->m_OffsetX - list->m_Width);
        m.listBottom = std::max(0, m_Height - list->m_OffsetY - list->m_Height);
    }
    if (const CUIControlBase* input = GetControl(kInputControl))
        m.inputWidthMargin = m_Width - input->m_Width;
    if (const CUIControlBase* options = GetControl(kOptionsButton)) m.optionX = options->m_OffsetX;
    if (const CUIControlBase* frame = GetControl(design.frameReference)) {
        m.frameLeft = frame->m_OffsetX;
        m.frameTop = frame->m_OffsetY;
        m.frameRight = std::max(0, m_Width - frame->m_OffsetX - frame->m_Width);
        m.frameBottom = std::max(0, m_Height - frame->m_OffsetY - frame->m_Height);
    }
}

// The largest size given to the frame is the same pair that OnMouseMove later caps the window to.
void CChannelChatWindow::BuildFrame(const Design& design) {
    m_pFrame = BuildChatResizeFrame(*this, design.firstFrameTexture, kMaxWidth, kMaxHeight, FrameMargins());
}

// A non-null result also proves that m_pChatList exists, and callers rely on this when they use
// m_pChatList right after the test.
CUIControlListBox* CChannelChatWindow::GetListBox() const {
    return m_pChatList ? m_pChatList->GetListBox() : nullptr;
}

EditControlClass* CChannelChatWindow::GetInputControl() {
    return m_pInput ? m_pInput->GetEditControl() : nullptr;
}

// Kind 6 passes every filter. Kinds 13, 16 and 21 are decided by separate methods, and the rest
// follow the options, where a window without options shows none of them.
bool CChannelChatWindow::ShowsKind(uint16_t kind) const {
    switch (kind) {
        case 6:
            return true;
        case 13:
            return ShowsNotices();
        case 16:
        case 21:
            return ShowsSystemNotices();
        default:
            return m_pOptions && m_pOptions->IsKindShown(kind);
    }
}

// A line of a filtered kind is not stored, so turning its filter on later does not bring it back.
// An accepted line moves the list to its end, also when the user had scrolled up.
void CChannelChatWindow::AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) {
    CUIControlListBox* list = GetListBox();
    if (!text || !list || !ShowsKind(kind)) return;
    list->AddText(text, colourIndex, 0, kRowFlag, 0, 0, kRowStyle);
    m_pChatList->ScrollToEnd();
}

std::string CChannelChatWindow::PrefixFor(uint16_t kind) const {
    switch (m_Prefixes) {
        case Prefixes::kOwnTable:
            return OwnTablePrefix(kind);
        case Prefixes::kChatWindowSet: {
            CChatWindows* chat = CChatWindows::GetInstance();
            return chat ? chat->GetKindPrefix(kind) : std::string();
        }
        default:
            return {};
    }
}

// Needs a call after the send kind or the whisper name changes, since the label is worked out only
// here. The text is kept in m_Prefix, so the pointer handed to the edit control stays valid until
// the next refresh.
void CChannelChatWindow::RefreshChatKind() {
    if (!m_pInput) return;
    m_Prefix = PrefixFor(m_ChatKind);
    if (EditControlClass* edit = m_pInput->GetEditControl()) edit->SetLabel(m_Prefix.c_str());
}

// Enter is polled here, so typed lines leave only while the window is being updated. The elapsed
// time is not used.
void CChannelChatWindow::Update(float) {
    SubmitEditText();
}

void CChannelChatWindow::SubmitEditText() {
    EditControlClass* edit = GetInputControl();
    if (!edit || !edit->IsEnterPressed()) return;
    char text[EditTextInputClass::kTextBytes] = {};
    edit->GetText(text);
    // Ends the text inside the buffer even if the control filled it to the last byte.
    text[sizeof text - 1] = '\0';
    if (text[0]) SubmitChannelLine(text);
    // Runs for an empty line too, so Enter with nothing typed simply leaves the input.
    edit->ClearText();
    edit->KillFocus();
}

void CChannelChatWindow::SubmitChannelLine(const char* text) {
    if (!text || !*text) return;
    std::string line = text;
    // Comes before the slash test, so commands pass through the word check as well as chat.
    if (const FontClass* fonts = FontClass::GetInstance()) fonts->IsCurseWord(line);
    // A line that starts with a slash is never sent as chat, even when no command manager exists.
    // The command receives the text after the slash.
    if (line[0] == '/') {
        if (CSlashCommandMgr* commands = CSlashCommandMgr::GetInstance())
            commands->ExecuteCommand(line.c_str() + 1, this);
        return;
    }
    // Kind 5 is a whisper and carries the partner's name where the other kinds carry the local
    // player's. A missing source gives an empty name rather than stopping the send.
    if (m_ChatKind == 5) {
        const CChatWindows* chat = CChatWindows::GetInstance();
        SlashSendChat(5, line.c_str(), chat ? chat->m_WhisperName.c_str() : "", this);
        return;
    }
    const CPlayer* player = SlashLocalPlayer();
    SlashSendChat(m_ChatKind, line.c_str(), player ? player->GetName().c_str() : "", this);
}

// ---- placement ----

bool CChannelChatWindow::InRightHalf() const {
    return m_X + m_Width / 2 > g_UIScreenWidth / 2;
}

// A plain move needs Arrange too, because crossing the middle of the screen swaps the side of the
// scroll bar and the options button.
void CChannelChatWindow::SetRect(int x, int y, int width, int height) {
    CUIChatBaseWindow::SetRect(x, y, width, height);
    Arrange();
}

// Recomputes every position from the stored measures and not from the current ones, so repeated
// calls give the same result. Control offsets are set first, ArrangeControls follows, and the list
// and input get their sizes after it.
void CChannelChatWindow::Arrange() {
    const Measures& m = m_Measures;
    const bool rightHalf = InRightHalf();
    // Growth since the layout, negative when the window is smaller. From a height of 200 to 260 it
    // is 60, and a bottom control laid out at offset 170 moves to 230.
    const int grow = m_Height - m.layoutHeight;
    for (int i = 0; i < GetControlCount() && i < static_cast<int>(m_LayoutOffsetY.size()); ++i)
        if (CUIControlBase* control = GetControl(i); control && SitsOnBottomEdge(i))
            control->m_OffsetY = m_LayoutOffsetY[static_cast<size_t>(i)] + grow;
    CUIControlListBox* list = GetListBox();
    const int listWidth = std::max(0, m_Width - m.listLeft - m.listRight);
    const int listHeight = std::max(0, m_Height - m.listTop - m.listBottom);
    // The bar sits at the list's left edge, or 2 pixels inside its right edge when the window is
    // in the right half.
    if (list)
        if (CUIControlScrollBar* bar = list->m_pScrollBar)
            bar->m_OffsetX = rightHalf ? listWidth - bar->m_Width - 2 : 0;
    // Mirrors the button: with a width of 300, a layout offset of 10 and a button 20 wide it goes
    // to 270, which leaves the same gap of 10 on the other side.
    if (CUIControlBase* options = GetControl(kOptionsButton))
        options->m_OffsetX = rightHalf ? m_Width - m.optionX - options->m_Width : m.optionX;
    ArrangeControls();
    if (list) {
        list->SetRect(m_X + m.listLeft, m_Y + m.listTop, listWidth, listHeight);
        // The side must be known before the refit, and the scroll to the end comes last because a
        // new size changes how many rows fit.
        m_pChatList->m_ScrollBarRight = rightHalf;
        m_pChatList->Refit();
        m_pChatList->ScrollToEnd();
    }
    if (m_pInput)
        m_pInput->SetRect(m_pInput->m_X, m_pInput->m_Y, std::max(0, m_Width - m.inputWidthMargin),
                          m_pInput->m_Height);
    Popups().PlaceFrame(*this, rightHalf, FrameMargins());
}

// Resizes the window so that the list holds this many rows, keeping the bottom edge in place. With
// font height 12, row gap 2 and top offset 4, 10 rows need 140 + 4 + 3 = 147; a 100 high list in a
// 200 high window then makes the window 247 high and moves its top up by 47.
void CChannelChatWindow::FitRows(int rows) {
    const CUIControlListBox* list = GetListBox();
    if (!list) return;
    const int listHeight = rows * (list->m_FontHeight + list->m_RowGap) + list->m_TopOffset + 3;
    // Whatever surrounds the list keeps its height, and only the list's share is exchanged. The
    // lower bound of 1 prevents an empty or negative window.
    const int height = std::max(1, m_Height - list->m_Height + listHeight);
    SetRect(m_X, m_Y + m_Height - height, m_Width, height);
}

// ---- drawing ----

void CChannelChatWindow::Draw() {
    if (!m_Visible) return;
    // Without a window manager there is nothing to ask, and the window counts as the one under the
    // mouse.
    const bool topmost = !m_pWindowMgr || m_pWindowMgr->GetWindowUnderMouse() == this;
    // The resize frame appears only while it could be used: the window is unlocked, no other
    // window covers it at the mouse, and the mouse is inside.
    if (m_pFrame && !IsLocked() && topmost && IsMouseInRect(m_X, m_Y, m_Width, m_Height)) m_pFrame->Draw();
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i) {
        if (!DrawsControl(i)) continue;
        if (i == kListControl && m_pChatList) {
            // A line count of 1 in the size popup hides the chat text; the value is read on every
            // draw, so a new choice shows at once.
            m_pChatList->m_Shown = !m_pSizePopup || m_pSizePopup->m_LineCount != 1;
            m_pChatList->Draw();
            continue;
        }
        DrawControl(GetControl(i));
    }
    Popups().Draw();
}

void CChannelChatWindow::Show() {
    CUIChatBaseWindow::Show();
    // The lock may have changed while the window was a tab of the main chat window.
    if (m_pFrame) m_pFrame->SetResizable(!IsLocked());
}

// Dropping the focus keeps further typing out of an input that can no longer be seen.
void CChannelChatWindow::Hide() {
    CUIChatBaseWindow::Hide();
    if (m_pOptions) m_pOptions->Hide();
    if (EditControlClass* edit = GetInputControl()) edit->KillFocus();
}

void CChannelChatWindow::OnDeactivate() {
    Popups().Close();
}

// ---- mouse ----

void CChannelChatWindow::PlayClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// The controls that still react in a locked window. IsMouseOver adds the scroll bar; elsewhere a
// locked window does not claim the mouse, and a press passes through it.
bool CChannelChatWindow::TakesMouseWhenLocked(int index) const {
    return index == kPopupButton || index == kHandle || index == kOptionsButton || index == kInputControl;
}

bool CChannelChatWindow::IsMouseOver() {
    // Popups are asked first because they may reach outside the window's own rectangle.
    if (Popups().IsMouseOver()) return true;
    if (!CUIBase::IsMouseOver()) return false;
    if (!IsLocked()) return true;
    for (int i = 0; i < GetControlCount(); ++i) {
        const CUIControlBase* control = GetControl(i);
        if (control && TakesMouseWhenLocked(i) && IsMouseOverControl(control)) return true;
    }
    const CUIControlListBox* list = GetListBox();
    return list && list->m_pScrollBar && IsMouseOverControl(list->m_pScrollBar);
}

// The frame's border width is taken off each side, so a press meant for a resize edge is not
// counted as one on the text. Left and top belong to the area, right and bottom do not.
bool CChannelChatWindow::PressOnChatText() const {
    const CUIControlListBox* list = GetListBox();
    if (!list) return false;
    const int border = m_pFrame ? m_pFrame->m_BorderSize : 0;
    const int x = ChatMouseX(), y = ChatMouseY();
    return x >= list->m_X + border && x < list->m_X + list->m_Width - border && y >= list->m_Y + border &&
           y < list->m_Y + list->m_Height - border;
}

bool CChannelChatWindow::OnLButtonDown() {
    // A filled result means that a popup dealt with the press, and its value is the answer; an
    // empty one lets the window go on.
    if (const std::optional<bool> popup = Popups().Press()) return *popup;
    if (!IsMouseOver()) return false;
    if (EditControlClass* edit = GetInputControl()) edit->SetFocus();
    // The chat text does not hide the world: what is under it gets the click too.
    if (PicksThroughList() && PressOnChatText()) Services().Targeting().ClickWorldUnderCursor();
    // The first control that accepts the press ends the search, so resizing is tried only where no
    // control took it.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kHandle) {
            m_HandleHeld = true;
            m_Moved = false;
            // Keeps the mouse's distance from the corner, so the window does not jump to the
            // cursor on the first move. Clearing m_Moved lets the release tell a click from a
            // drag.
            m_DragX = ChatMouseX() - m_X;
            m_DragY = ChatMouseY() - m_Y;
        }
        return true;
    }
    if (!IsLocked() && m_pFrame && m_pFrame->BeginResize()) {
        m_Resizing = true;
        return true;
    }
    return false;
}

bool CChannelChatWindow::OnMouseMove() {
    if (m_pOptions && m_pOptions->IsVisible()) m_pOptions->OnMouseMove();
    if (m_pSizePopup && m_pSizePopup->IsVisible()) m_pSizePopup->OnMouseMove();
    // The lock stops a drag by the handle but not one started through m_FollowDrag.
    if ((m_HandleHeld && !IsLocked()) || m_FollowDrag) {
        SetRect(ChatMouseX() - m_DragX, ChatMouseY() - m_DragY, m_Width, m_Height);
        m_Moved = true;
        OnDragged();
        return true;
    }
    if (IsLocked() || !m_Resizing || !m_pFrame) {
        for (CUIControlBase* control : m_Controls)
            if (control) control->OnMouseHover();
        // The mouse is marked as taken, yet the answer is false because nothing was moved or
        // resized.
        if (IsMouseOver()) ChatTakeMouse();
        return false;
    }
    m_pFrame->UpdateResize();
    const Measures& m = m_Measures;
    // The frame lies inside the margins it was given: without the left one in the right half.
    const int left = InRightHalf() ? 0 : m.frameLeft;
    // Turns the frame's rectangle back into the window's by adding the margins. With a left margin
    // of 4 and a right one of 6, a frame at x 104 and 290 wide gives a window at x 100 and 300
    // wide.
    m_X = m_pFrame->m_X - left;
    m_Y = m_pFrame->m_Y - m.frameTop;
    m_Width = std::min(m_pFrame->m_Width + left + m.frameRight, static_cast<int>(kMaxWidth));
    m_Height = std::min(m_pFrame->m_Height + m.frameTop + m.frameBottom, static_cast<int>(kMaxHeight));
    Arrange();
    return true;
}

bool CChannelChatWindow::OnLButtonUp() {
    // Both drag flags are cleared before the popups see the release, so a drag ends even when a
    // popup takes it. The earlier hold is kept in a local for the docking decision.
    m_FollowDrag = false;
    const bool held = m_HandleHeld;
    m_HandleHeld = false;
    if (const std::optional<bool> popup = Popups().Release([this](int rows) { FitRows(rows); }))
        return *popup;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        ChatTakeMouse();
        if (i == kHandle || i == kOptionsButton) PlayClick();
        if (i != kHandle) return OnControlClick(i);
        // Docks after a plain click on the handle, or after a drag that ends over the docking
        // area. A release whose press did not begin on the handle docks nothing.
        OnHandleClick(held && (!m_Moved || OverDockingArea(m_pWindowMgr)));
        return true;
    }
    return false;
}

// The wheel is claimed even without a list, so the answer is true in every case.
bool CChannelChatWindow::OnMouseWheel(int delta) {
    ChatTakeMouse();
    if (m_pChatList) m_pChatList->OnMouseWheel(delta);
    return true;
}

void CChannelChatWindow::ShowSizePopup() {
    if (!m_pSizePopup || !m_pSizePopup->m_Openable) return;
    Popups().ShowSizePopup();
}

void CChannelChatWindow::ToggleOptions() {
    Popups().ToggleOptions(*this);
}

// Unlocks and closes the window, then has the main chat window lay out its tab buttons. The close
// comes first, so the new layout is made with this window already closed.
void CChannelChatWindow::OnHandleClick(bool dock) {
    if (!dock) return;
    if (m_pOptions) m_pOptions->SetLocked(false);
    // The frame follows the lock, so the window that comes out again can be resized.
    if (m_pFrame) m_pFrame->SetResizable(true);
    if (!m_pWindowMgr) return;
    m_pWindowMgr->CloseWindowById(m_Id);
    if (auto* main = dynamic_cast<CChatWindow*>(m_pWindowMgr->FindWindowById(CChatWindow::kWindowId)))
        main->LayoutTabButtons();
}

// A click on a control without an action still answers true, which marks the release as used.
bool CChannelChatWindow::OnControlClick(int index) {
    switch (index) {
        case kPopupButton:
            ShowSizePopup();
            return true;
        case kOptionsButton:
            ToggleOptions();
            return true;
        default:
            return true;
    }
}

// Sends kind 1 and accepts only a layout of 16 controls. Party lines and whispers are shown from
// the start, with labels from OwnTablePrefix.
CPartyChatWindow::CPartyChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(
          manager, {kWindowId,
                    1,
                    "Chatting_Party.ui",
                    16,
                    {&CChatOption::SetKind1Shown, &CChatOption::SetWhisperShown, &CChatOption::SetLocked},
                    Prefixes::kOwnTable,
                    true,
                    kFrameReference,
                    kFirstFrameTexture}) {}

// The -1 accepts a layout with any number of controls, and the label comes from the chat window
// set.
CGuildChatWindow::CGuildChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(
          manager, {kWindowId,
                    2,
                    "Chatting_Guild_2.ui",
                    -1,
                    {&CChatOption::SetKind2Shown, &CChatOption::SetWhisperShown, &CChatOption::SetLocked},
                    Prefixes::kChatWindowSet,
                    true,
                    kFrameReference,
                    kFirstFrameTexture}) {}

CAllianceChatWindow::CAllianceChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(
          manager, {kWindowId,
                    4,
                    "Chatting_Formation.ui",
                    16,
                    {&CChatOption::SetKind4Shown, &CChatOption::SetWhisperShown, &CChatOption::SetLocked},
                    Prefixes::kOwnTable,
                    true,
                    kFrameReference,
                    kFirstFrameTexture}) {}

// Sends kind 17 but shows kind 2 as well, so guild lines also appear in this window.
CRankChatWindow::CRankChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(manager, {kWindowId,
                                   17,
                                   "Chatting_Guild.ui",
                                   -1,
                                   {&CChatOption::SetKind2Shown, &CChatOption::SetKind17Shown,
                                    &CChatOption::SetWhisperShown, &CChatOption::SetLocked},
                                   Prefixes::kChatWindowSet,
                                   true,
                                   kFrameReference,
                                   kFirstFrameTexture}) {}

// With no input, m_pInput stays null, so the kind given here never gets a label and the Enter
// check in Update ends at once.
CSystemChatWindow::CSystemChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(manager, {kWindowId,
                                   0,
                                   "Chatting_System.ui",
                                   17,
                                   {&CChatOption::SetKinds7To9Shown, &CChatOption::SetKind10Shown,
                                    &CChatOption::SetKinds11To12Shown, &CChatOption::SetLocked},
                                   Prefixes::kNone,
                                   false,
                                   kSystemFrameReference,
                                   kSystemFirstFrameTexture}) {}

// Replaces the base list rather than extending it: the input is left out and the attach and detach
// buttons are added.
bool CSystemChatWindow::TakesMouseWhenLocked(int index) const {
    return index == kPopupButton || index == kHandle || index == kOptionsButton || index == kAttachButton ||
           index == kDetachButton;
}

// The layout must have 17 controls, but those past index 5 stay undrawn, apart from the two
// placement buttons while their feature is on.
bool CSystemChatWindow::DrawsControl(int index) const {
    if (index == kAttachButton || index == kDetachButton)
        return CFeatureSwitch::Instance().IsEnabled(kAttachableSystemWindow);
    return index <= 5;
}

void CSystemChatWindow::OnHandleClick(bool) {}  // never docks into the main chat window

bool CSystemChatWindow::OnControlClick(int index) {
    // With the feature off the two buttons fall through to the base method, which takes the click
    // without acting on it.
    if ((index == kAttachButton || index == kDetachButton) &&
        CFeatureSwitch::Instance().IsEnabled(kAttachableSystemWindow)) {
        PlayClick();
        const bool free = index == kDetachButton;
        // Pressing the button of the current state plays the sound but does not move the window
        // again.
        if (free != m_Free) SetPlacement(free);
        return true;
    }
    return CChannelChatWindow::OnControlClick(index);
}

void CSystemChatWindow::SetPlacement(bool free) {
    if (!CFeatureSwitch::Instance().IsEnabled(kAttachableSystemWindow)) return;
    // Recorded before the main window is looked up, so the state changes even when there is no
    // window to attach to.
    m_Free = free;
    if (free) {
        // The anchor puts the window in its corner first; FitRows then grows or shrinks it upwards
        // from the same bottom edge.
        ApplyAnchor(kAnchorBottomRight);
        FitRows(kFreeRows);
        return;
    }
    const CUIBase* main = m_pWindowMgr ? m_pWindowMgr->FindWindowById(kMainChatWindow) : nullptr;
    if (!main) return;
    // The height has to be final before the position is worked out from it. With the main window
    // at y 500 and a height of 120, the top goes to 500 - 120 + 70 = 450, and the bottom at 570
    // overlaps the main window by 70.
    FitRows(kAttachedRows);
    SetRect(main->m_X, main->m_Y - m_Height + kAttachedOverlap, m_Width, m_Height);
}
