/*
 * Runs the main chat window: it sorts incoming lines by kind, sends typed lines, and shows the
 * lists of the channel windows as tabs inside its own frame. Update polls the input line, and a
 * finished line goes through SubmitEditText to SubmitLine, which picks a debug toggle, a slash
 * command, a test command or plain chat. Two states stay separate: m_CurrentTab decides whose
 * list, options and line-count popup are in use, while m_ChatKind decides where typed text goes.
 * Geometry rests on margins read once from the loaded layout; code that changes the position or
 * size must call Arrange afterwards to bring the controls along.
 */
#include "windows/chat/CChatWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CDebugChannelSet.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChannelChatWindows.h"
#include "windows/chat/CChatOption.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/chat/CUIChatWindowSize.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CTargetWindow.h"
#include "windows/hud/CUIRespawn.h"
#include "world/CRegionAttrMap.h"
#include "world/HCamera.h"

namespace {

constexpr int kChatListFont = 1;
constexpr int kTestCommandMaxBytes = 128;
constexpr uint8_t kTestCommandGrade = 11;
constexpr int32_t kNoticeColour = 18;
constexpr int32_t kKeyHelpWindow = 231;
constexpr int32_t kSystemChatWindow = 6;

// Tab -> button, send kind, channel window.
constexpr int kTabButton[CChatWindow::kTabCount] = {
    CChatWindow::kTabOwn, CChatWindow::kTabParty, CChatWindow::kTabGuild, CChatWindow::kTabAlliance, -1,
    CChatWindow::kTabRank};
// Indexed by tab like the table above. Tab 4 has a window but no button, so no click leads to it;
// the 0 of tab 0 stands for this window's own list.
constexpr int32_t kTabWindow[CChatWindow::kTabCount] = {0, 3, 4, 5, 6, 19};

// The -1 for a control that is no tab is what lets ClickControl go on to the plain buttons.
int TabOfButton(int control) {
    for (int tab = 0; tab < CChatWindow::kTabCount; ++tab)
        if (kTabButton[tab] == control) return tab;
    return -1;
}

// Tab numbers are not chat kinds: tab 0 sends kind 3, while tab 1 sends kind 1. Tab 4 has no case
// and falls to 0.
uint16_t KindOfTab(int tab) {
    switch (tab) {
        case 0:
            return 3;
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 4;
        case 5:
            return 17;
        default:
            return 0;
    }
}

// Text shown when a tab or button of the row is clicked in the prison area.
int32_t PrisonText(int control) {
    // A result of 0 also means the control is not restricted; ClickControl uses that as its test
    // before it asks about the area.
    switch (control) {
        case CChatWindow::kTabOwn:
            return 1900079;
        case CChatWindow::kTabParty:
            return 1900080;
        case CChatWindow::kTabRank:
            return 1900081;
        case CChatWindow::kTabGuild:
            return 1900082;
        case CChatWindow::kTabAlliance:
            return 1900083;
        case CChatWindow::kOneToOneButton:
            return 1900084;
        default:
            return 0;
    }
}

bool ChatFeature(uint32_t number) {
    return CFeatureSwitch::Instance().IsEnabled(number);
}

bool ChatInPrison() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // Without a player or a region map the answer is false, so nothing is blocked while either is
    // absent.
    return player && regions && regions->IsInPrison(player->GetPosition());
}

void ChatPrintNotice(int32_t textId) {
    CChatWindows* chat = CChatWindows::GetInstance();
    if (chat && g_pTextTable) chat->AddSystemMessage(g_pTextTable->GetText(textId), 12);
}

}  // namespace

CChatWindow::Seams& CChatWindow::GetSeams() {
    // One shared instance, built on first use. A lineOut set here takes the place of both the
    // command manager and the chat set in SubmitLine.
    static Seams s_Seams;
    return s_Seams;
}

CChatWindow::CChatWindow(CUIWindowMgr* manager, int x, int y, int width, int height)
    : CUIChatBaseWindow(kWindowId, x, y, width, height), m_pWindowMgr(manager) {
    ClearHistory();
    LoadWindowLayout(*this, "Chatting_common.ui");
    if (GetControlCount() < kRequiredControls) {
        // The window cannot work without its controls; the rest of the client goes on without it.
        ClientLog("chat window: Chatting_common.ui holds %d controls, %d needed; the window stays closed",
                  GetControlCount(), static_cast<int>(kRequiredControls));
        // Construction goes on after this, which is why the code below still tests each control
        // for null.
        m_Openable = 0;
    }
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kChatList));
    if (list) list->SetFont(kChatListFont);
    ArrangeControls();
    // This has to run before Arrange, which overwrites the control offsets: read later, the
    // margins would come from moved controls and no longer from the layout.
    ReadMeasures();
    m_pChatList = std::make_unique<CUIChatListBox>(list);
    BuildFrame();
    m_pInput = dynamic_cast<CUIControlEditBox*>(GetControl(kInputLine));
    if (m_pInput) {
        m_pInput->CreateEditControl(kInputFont, m_pInput->m_X, m_pInput->m_Y, m_pInput->m_Width,
                                    m_pInput->m_Height, kInputLimit);
        if (EditControlClass* edit = m_pInput->GetEditControl()) {
            edit->SetOwnerWindowId(kWindowId);
            edit->SetHideWhenInactive(true);
            edit->SetTextColor(255, 221, 221, 221);
        }
    }
    RefreshChatKind();
    // Kinds 7 to 12 are not switched on here, so they keep the false default of CChatOption and
    // AddChatLine drops them until their boxes are checked. The window also starts locked.
    m_pOptions = std::make_unique<CChatOption>(this);
    m_pOptions->SetKind0Shown(true);
    m_pOptions->SetKind1Shown(true);
    m_pOptions->SetKind2Shown(true);
    m_pOptions->SetKind3Shown(true);
    m_pOptions->SetKind4Shown(true);
    m_pOptions->SetWhisperShown(true);
    m_pOptions->SetKind17Shown(true);
    m_pOptions->SetLocked(true);
    Arrange();
    if (!ChatFeature(16))
        if (CUIControlBase* guild = GetControl(kTabGuild)) guild->SetEnable(false);
}

CChatWindow::~CChatWindow() {
    // The set outlives the windows for a moment while the manager winds down: no line may reach a
    // deleted window.
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->remove(this);
    // The pool holds a plain pointer to the edit control. It is cleared only when it points to
    // this window's control, so an input registered by another window survives.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
        pool && m_pInput && pool->GetChatInput() == m_pInput->GetEditControl())
        pool->SetChatInput(nullptr);
    ClearHistory();
}

CChatWindow* CChatWindow::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // Null when there is no manager, no such window, or a window of another class under the id;
    // the static key handlers depend on that.
    return windows ? dynamic_cast<CChatWindow*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CChatWindow::ReadMeasures() {
    // Stores distances to the edges so that Arrange can rebuild the layout at other sizes. A list
    // at offset 10 and 280 wide in a 300 wide window gives listLeft 10 and listRight 10; at width
    // 400 the list then becomes 380 wide.
    Measures& m = m_Measures;
    m.layoutWidth = m_Width;
    m.layoutHeight = m_Height;
    if (const CUIControlBase* input = GetControl(kInputLine)) {
        m.inputX = input->m_OffsetX;
        m.inputBottom = m_Height - input->m_OffsetY;
        m.inputWidthMargin = m_Width - input->m_Width;
    }
    if (const CUIControlBase* list = GetControl(kChatList)) {
        // The right and bottom margins are held at 0 or more, so a control reaching past the
        // window edge does not produce a negative margin.
        m.listLeft = list->m_OffsetX;
        m.listTop = list->m_OffsetY;
        m.listRight = std::max(0, m_Width - list->m_OffsetX - list->m_Width);
        m.listBottom = std::max(0, m_Height - list->m_OffsetY - list->m_Height);
    }
    const CUIControlBase* first = GetControl(kTabOwn);
    const CUIControlBase* second = GetControl(kTabParty);
    if (first && second) m.tabGap = std::max(0, second->m_OffsetX - first->m_OffsetX - first->m_Width);
    if (const CUIControlBase* options = GetControl(kOptionsButton)) {
        m.optionX = options->m_OffsetX;
        m.optionBottom = m_Height - options->m_OffsetY;
    }
    if (const CUIControlBase* frame = GetControl(kFrameReference)) {
        m.frameLeft = frame->m_OffsetX;
        m.frameTop = frame->m_OffsetY;
        m.frameRight = std::max(0, m_Width - frame->m_OffsetX - frame->m_Width);
        m.frameBottom = std::max(0, m_Height - frame->m_OffsetY - frame->m_Height);
    }
}

void CChatWindow::BuildFrame() {
    m_pFrame = BuildChatResizeFrame(*this, kFirstFrameTexture, kMaxWidth, kMaxHeight, FrameMargins());
}

// ---- lines ----

namespace {

void ChatWindowBaccaratRoomLine(uint16_t kind, const char* text, int32_t colourIndex) {
    const auto& roomLine = CUIWindowMgr::Hooks().baccaratRoomLine;
    if (!roomLine || !roomLine(kind, text, colourIndex))
        ClientLogOnce("chat.baccarat-room-line", "chat: a baccarat room line found no table chat; dropped");
}

bool ChatWindowCardGameRoomLine(const char* text, int32_t colourIndex) {
    const auto& roomLine = CUIWindowMgr::Hooks().cardGameRoomLine;
    return roomLine && roomLine(text, colourIndex);
}

// A whisper goes to the room game's own chat while the player sits in one; when that chat cannot take
// it, it stays in the main chat rather than being lost.
bool ChatWindowRoomWhisper(const char* text, int32_t colourIndex) {
    // With both features off the whisper is not offered to a room at all and stays in the main
    // chat.
    if (!ChatFeature(29) && !ChatFeature(147)) return false;
    if (CUIChatBaseWindow::InBaccaratRoom()) {
        const auto& roomLine = CUIWindowMgr::Hooks().baccaratRoomLine;
        // In a baccarat room this hook alone decides; the card game chat is not tried after it
        // refuses.
        return roomLine && roomLine(5, text, colourIndex);
    }
    return CUIChatBaseWindow::InCardGameRoom() && ChatWindowCardGameRoomLine(text, colourIndex);
}

}  // namespace

void CChatWindow::AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) {
    if (!text || !m_pChatList || !m_pOptions) return;
    CUIControlListBox* own = m_pChatList->GetListBox();
    // The kinds fall into three groups: those that ask the filter flags, those always shown, and
    // those that leave for the notice strip or a room game and return early. Only the first two
    // reach the list at the end.
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 17:
            // The filter comes before the room whisper, so with whispers unchecked the room chat
            // gets none either.
            if (!m_pOptions->IsKindShown(kind)) return;
            if (kind == 5 && ChatWindowRoomWhisper(text, colourIndex)) return;
            break;
        case 13:
        case 14:
        case 15:
        case 21:
        case 22:
            break;
        case 18:
            if (CUIControlListBox* strip = GetNoticeStrip())
                strip->AddText(text, kNoticeColour, 0, 15, 0, 0, 2);
            // Starting again from zero gives the newest notice the full m_NoticeLimit, however
            // long an older one had been up.
            m_NoticeTimer = 0.0f;
            return;
        case 19:
            ChatWindowBaccaratRoomLine(kind, text, colourIndex);
            return;
        case 23:
            // With feature 147 off the line is dropped without a log entry.
            if (ChatFeature(147) && !ChatWindowCardGameRoomLine(text, colourIndex))
                ClientLogOnce("chat.card-game-room-line",
                              "chat: a card-game room line found no room chat; dropped");
            return;
        default:
            // 6, 16, 20 and the rest are not shown here.
            return;
    }
    // Lines go to the window's own list even while another tab is shown, so they are there when
    // the player returns to the first tab.
    if (own) own->AddText(text, colourIndex, 0, 15, 0, 0, 2);
}

CUIControlListBox* CChatWindow::GetNoticeStrip() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kNoticeStrip));
}

void CChatWindow::RefreshChatKind() {
    EditControlClass* edit = GetInputControl();
    if (!edit) return;
    CChatWindows* chat = CChatWindows::GetInstance();
    // Without the chat set the label is emptied, so no prefix of an earlier kind stays in front of
    // the input.
    edit->SetLabel(chat ? chat->GetKindPrefix(m_ChatKind).c_str() : "");
}

CUIControlEditBox* CChatWindow::GetInputEditBox() {
    return m_pInput;
}

EditControlClass* CChatWindow::GetInputControl() {
    return m_pInput ? m_pInput->GetEditControl() : nullptr;
}

// ---- typed text ----

void CChatWindow::Update(float elapsedSeconds) {
    // Past the limit the strip is cleared on each update, until AddChatLine sets the timer back
    // for a new notice.
    m_NoticeTimer += elapsedSeconds;
    if (m_NoticeTimer > m_NoticeLimit)
        if (CUIControlListBox* strip = GetNoticeStrip()) strip->Clear();
    // Enter is not delivered as an event; it is found by asking the edit control on each update.
    SubmitEditText();
}

void CChatWindow::SubmitEditText() {
    EditControlClass* edit = GetInputControl();
    if (!edit || !edit->IsEnterPressed()) return;
    char text[EditTextInputClass::kTextBytes] = {};
    edit->GetText(text);
    // Enter on an empty line sends nothing but still gives up the focus below, so it also serves
    // to leave the input line.
    if (text[0]) SubmitLine(text);
    edit->ClearText();
    edit->KillFocus();
    // The cursor goes one past the newest entry, so the first HistoryPrev lands on it: a line
    // stored in slot 2 leaves both at 3, and stepping back gives 2.
    m_HistoryCursor = m_HistoryWrite;
}

void CChatWindow::SubmitLine(const char* text) {
    if (!text || !*text || !CPlayer::GetLocalPlayer()) return;
    std::string line(text);
    // Everything below works on this copy, the one handed to the word check, and not on the text
    // passed in.
    if (const FontClass* fonts = FontClass::GetInstance()) fonts->IsCurseWord(line);
    // Stored before the branches, so commands and debug keywords can be recalled just like spoken
    // lines.
    AddToHistory(line.c_str());
    const auto& lineOut = GetSeams().lineOut;
    // Internal builds: a debug channel keyword toggles its channel instead of being said.
    if (CDebugChannelSet* channels = CDebugChannelSet::GetInstance();
        channels && channels->IsInternalVersion() && channels->GetKeywords().count(line)) {
        channels->ToggleChannel(line);
        return;
    }
    if (line[0] == '/') {
        // Both receivers get the command without its slash: "/abc" arrives as "abc".
        if (lineOut)
            lineOut(true, m_ChatKind, line.substr(1), std::string());
        else if (CSlashCommandMgr* commands = CSlashCommandMgr::GetInstance())
            commands->ExecuteCommand(line.c_str() + 1, this);
        return;
    }
    if (line.compare(0, 2, "!*") == 0) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // The length counts the whole line with its "!*" mark. A line that fails either test still
        // ends here and is not sent as chat.
        if (line.size() < kTestCommandMaxBytes && player->GetGrade() >= kTestCommandGrade)
            RunTestCommand(line.c_str() + 2);
        return;
    }
    CChatWindows* chat = CChatWindows::GetInstance();
    // The second text is the whisper target for kind 5 and the player's own name for the other
    // kinds. Without the chat set the target is empty.
    const std::string second =
        m_ChatKind == 5 ? (chat ? chat->m_WhisperName : std::string()) : CPlayer::GetLocalPlayer()->GetName();
    if (lineOut)
        lineOut(false, m_ChatKind, line, second);
    else if (chat)
        chat->SendChat(m_ChatKind, line.c_str(), second.c_str(), this);
}

void CChatWindow::RunTestCommand(const char* command) {
    const std::string line(command);
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    HCamera* camera = HCamera::GetInstance();
    // Commands must match to the letter, with no trimming; a trailing space already leads to the
    // log entry at the end.
    if (line == "respawn bind pos") {
        if (auto* respawn =
                windows ? dynamic_cast<CUIRespawn*>(windows->FindWindowById(CUIRespawn::kWindowId)) : nullptr)
            respawn->SetBindPosition(0);
    } else if (line == "respawn cur pos") {
        if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetReturnPortalId(0);
    } else if (line == "test camera on" || line == "test camera off") {
        // Both spellings share the branch, and the comparison with the "on" form supplies the
        // value.
        if (camera) camera->SetTestMode(line == "test camera on");
    } else if (line == "show target info on" || line == "show target info off") {
        if (auto* target =
                windows ? dynamic_cast<CTargetWindow*>(windows->FindWindowById(CTargetWindow::kWindowId))
                        : nullptr)
            target->m_DebugInfo = line == "show target info on";
    } else if (line.size() == 13 && line.compare(0, 12, "camera mode ") == 0 && line[12] >= '0' &&
               line[12] <= '4') {
        // The branch accepts exactly 13 characters with a digit from 0 to 4 in the last place:
        // "camera mode 3" sets 3, while "camera mode 5" goes to the log.
        if (camera) camera->m_nCameraMode = static_cast<uint32_t>(line[12] - '0');
    } else {
        // No developer command handler in this client; the line is never sent to the server.
        ClientLog("chat window: test command without a handler");
    }
}

void CChatWindow::AddToHistory(const char* text) {
    if (!text || !*text) return;
    // An earlier copy of the line is emptied in place, so each text appears once. This leaves
    // gaps, which HistoryPrev and HistoryNext step over.
    for (std::string& slot : m_History)
        if (slot == text) slot.clear();
    // The wrap happens on the next add and not after the increment, so m_HistoryWrite can rest at
    // kHistorySlots, one past the last slot. Once the ring is full, new lines overwrite from slot
    // 0.
    if (m_HistoryWrite > kHistorySlots - 1) m_HistoryWrite = 0;
    m_History[m_HistoryWrite] = text;
    ++m_HistoryWrite;
}

void CChatWindow::ClearHistory() {
    for (std::string& slot : m_History) slot.clear();
    m_HistoryWrite = 0;
    m_HistoryCursor = 0;
}

void CChatWindow::HistoryPrev() {
    // This test is required: with all slots empty the search loop below would never end.
    if (std::all_of(std::begin(m_History), std::end(m_History),
                    [](const std::string& s) { return s.empty(); }))
        return;
    do {
        // The step comes before the read, so a cursor resting at kHistorySlots becomes a valid
        // index first. Below 0 it wraps to the last slot.
        if (--m_HistoryCursor < 0) m_HistoryCursor = kHistorySlots - 1;
    } while (m_History[m_HistoryCursor].empty());
    if (EditControlClass* edit = GetInputControl()) {
        edit->ClearText();
        edit->SetText(m_History[m_HistoryCursor].c_str());
        edit->SetFocus();
        edit->MoveCaretToEnd();
    }
}

void CChatWindow::HistoryNext() {
    if (std::all_of(std::begin(m_History), std::end(m_History),
                    [](const std::string& s) { return s.empty(); }))
        return;
    // Mirror of HistoryPrev: stepping first turns a cursor at kHistorySlots into 0 before the
    // array is read.
    do {
        if (++m_HistoryCursor >= kHistorySlots) m_HistoryCursor = 0;
    } while (m_History[m_HistoryCursor].empty());
    if (EditControlClass* edit = GetInputControl()) {
        edit->ClearText();
        edit->SetText(m_History[m_HistoryCursor].c_str());
        edit->SetFocus();
        edit->MoveCaretToEnd();
    }
}

// ---- keys ----

void CChatWindow::ResetInputLine(bool focus) {
    EditControlClass* edit = GetInputControl();
    if (!edit) return;
    edit->ClearText();
    // The edit control becomes the pool's chat input even when the caller does not want the focus.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetChatInput(edit);
    if (focus) edit->SetFocus();
}

// Switching the kind this way clears whatever was typed so far. The kind is set first because the
// label is built from it.
void CChatWindow::SelectKind(uint16_t kind) {
    m_ChatKind = kind;
    RefreshChatKind();
    ResetInputLine(true);
}

void CChatWindow::PrepareWhisperCommand() {
    EditControlClass* edit = GetInputControl();
    if (!edit) return;
    // Only the text is prepared; m_ChatKind stays as it is. The leading slash makes SubmitLine
    // treat the finished line as a command, and the trailing space lets the player type on
    // directly.
    const std::string line = std::string("/") + GameText(100022) + " ";
    edit->SetText(line.c_str());
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetChatInput(edit);
    edit->SetFocus();
    edit->MoveCaretToEnd();
}

bool CChatWindow::OnBackslashKey() {
    EditControlClass* edit = GetInputControl();
    if (!edit) return false;
    char text[EditTextInputClass::kTextBytes] = {};
    // Only an empty line turns the key into the whisper shortcut; with text present the kind and
    // the text are left alone.
    if (edit->GetText(text) > 0) return false;
    SelectKind(5);
    return true;
}

bool CChatWindow::OnSpaceKey() {
    EditControlClass* edit = GetInputControl();
    if (!edit) return false;
    char text[EditTextInputClass::kTextBytes] = {};
    if (edit->GetText(text) <= 0) return false;
    const uint16_t before = m_ChatKind;
    // The parser may change m_ChatKind, hence the copy taken before it. Kind 5 is accepted even
    // when unchanged, because the whisper name is held apart from the kind and can differ while
    // the kind does not.
    if (!ParseChannelCommand(text) || (m_ChatKind == before && m_ChatKind != 5)) return false;
    RefreshChatKind();
    ResetInputLine(true);
    return true;
}

void CChatWindow::ScrollPage(int direction) {
    CUIControlListBox* list = GetTabListBox();
    if (!list) return;
    const CUIChatWindowSize* popup = TabSizePopup();
    const int step = popup ? popup->m_LineCount : 5;
    // The top row stops where the last page is full. With 40 rows and 9 visible the limit is 31,
    // so 28 plus a step of 5 ends at 31; a list shorter than its view gives 0.
    const int last = std::max(0, list->GetRowCount() - list->GetVisibleRowCount());
    list->SetTopRow(std::clamp(list->m_TopRow + direction * step, 0, last));
}

void CChatWindow::KeySelectKind(int32_t kind) {
    CChatWindow* chat = Find();
    if (!chat) return;
    // Kinds other than 0, 1 and 2 are ignored.
    if (kind == 0)
        chat->SelectPublicKind();
    else if (kind == 1)
        chat->SelectPartyKind();
    else if (kind == 2)
        chat->SelectGuildKind();
}

void CChatWindow::KeyPrepareWhisper() {
    if (CChatWindow* chat = Find()) chat->PrepareWhisperCommand();
}

void CChatWindow::KeyScrollPage(int32_t direction) {
    // The argument is reduced to a sign, so its size does not matter, and 0 counts as forward.
    if (CChatWindow* chat = Find()) chat->ScrollPage(direction < 0 ? -1 : 1);
}

// ---- tabs ----

CUIChatBaseWindow* CChatWindow::ChannelWindow(int tab) const {
    // Tab 0 has no channel window. Callers take null as the sign to use this window's own parts.
    if (tab <= 0 || tab >= kTabCount || !m_pWindowMgr) return nullptr;
    return dynamic_cast<CUIChatBaseWindow*>(m_pWindowMgr->FindWindowById(kTabWindow[tab]));
}

CUIChatListBox* CChatWindow::TabChatList(int tab) const {
    if (CUIChatBaseWindow* channel = ChannelWindow(tab))
        if (CUIChatListBox* list = channel->GetChatList()) return list;
    // The fallback keeps a tab usable when its channel window is absent or has no list.
    return m_pChatList.get();
}

CUIControlListBox* CChatWindow::GetTabListBox() const {
    CUIChatListBox* list = TabChatList(m_CurrentTab);
    return list ? list->GetListBox() : nullptr;
}

CChatOption* CChatWindow::TabOptions() const {
    // The options follow the shown tab, so the lock of a channel window governs this window while
    // its tab is up, and changing tabs can lock or unlock it.
    if (CUIChatBaseWindow* channel = ChannelWindow(m_CurrentTab))
        if (CChatOption* options = channel->GetChatOption()) return options;
    return m_pOptions.get();
}

CUIChatWindowSize* CChatWindow::TabSizePopup() const {
    if (CUIChatBaseWindow* channel = ChannelWindow(m_CurrentTab))
        if (CUIChatWindowSize* popup = channel->GetSizePopup()) return popup;
    return m_pSizePopup.get();
}

bool CChatWindow::IsLocked() const {
    const CChatOption* options = TabOptions();
    // Without options the window counts as unlocked.
    return options && options->IsLocked();
}

bool CChatWindow::SelectTab(int tab) {
    if (tab == m_CurrentTab || tab < 0 || tab >= kTabCount) return false;
    Popups().Close();
    m_CurrentTab = tab;
    // The frame follows the lock of the tab now shown.
    if (m_pFrame) m_pFrame->SetResizable(!IsLocked());
    CUIChatListBox* list = TabChatList(tab);
    const CUIControlListBox* own = m_pChatList ? m_pChatList->GetListBox() : nullptr;
    // The list still belongs to its channel window; it is only moved onto the area of the own list
    // so that Draw can show it here. Arrange repeats this after each change of place or size.
    if (list && own && list != m_pChatList.get() && list->GetListBox()) {
        list->GetListBox()->SetRect(own->m_X, own->m_Y, own->m_Width, own->m_Height);
        list->ScrollToEnd();
    }
    return true;
}

bool CChatWindow::TabAllowed(int control) const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // No local player counts as having no guild, which refuses the rank and guild tabs.
    const int32_t guild = player ? player->GetGuildId() : 0;
    switch (control) {
        case kTabRank:
            // The player record keeps no class advancement, so only a guild opens the rank line.
            return guild != 0;
        case kTabGuild:
            return guild != 0;
        case kTabAlliance:
            return GuildDataManager::Instance().HasAlliance();
        case kTabParty:
            return CPartyData::Instance().IsInParty();
        default:
            return true;
    }
}

bool CChatWindow::ClickControl(int control) {
    // The prison test comes before the tab rules, so a player there gets the notice even for a tab
    // that would be refused anyway.
    const bool rowControl = PrisonText(control) != 0;
    if (rowControl && ChatInPrison()) {
        ChatPrintNotice(PrisonText(control));
        return false;
    }
    const int tab = TabOfButton(control);
    if (tab >= 0) {
        if (!TabAllowed(control)) return false;
        Services().Sound().PlayInterfaceSound("click.wav");
        // The result is not needed: a click on the tab already shown can still change the kind.
        // After the backslash key has set kind 5, clicking the first tab brings back kind 3.
        SelectTab(tab);
        const uint16_t kind = KindOfTab(tab);
        // Typed text is cleared only when the kind really changes; clicking a tab of the current
        // kind keeps it.
        if (kind != m_ChatKind) {
            m_ChatKind = kind;
            RefreshChatKind();
            ResetInputLine(true);
        }
        return true;
    }
    switch (control) {
        case kOneToOneButton:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find()) talks->OpenConversation(0, nullptr);
            return true;
        case kOptionsButton:
            Services().Sound().PlayInterfaceSound("click.wav");
            Popups().ToggleOptions(*this);
            return true;
        case kSizeButton:
            Popups().ShowSizePopup();
            return true;
        case kKeyHelpButton:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pWindowMgr) m_pWindowMgr->ToggleWindowById(kKeyHelpWindow);
            return true;
        default:
            Services().Sound().PlayInterfaceSound("click.wav");
            return true;
    }
}

void CChatWindow::LayoutTabButtons() {
    const CUIControlBase* first = GetControl(kTabOwn);
    if (!first) return;
    // Buttons are packed from left to right, and one whose channel window is open takes no room.
    // With the first tab at 4, 40 wide and a gap of 2, party starts at 46 and an equally wide
    // party button puts rank at 88; with the party window open, rank moves up to 46.
    int x = first->m_OffsetX + first->m_Width + m_Measures.tabGap;
    const int y = first->m_OffsetY;
    // A channelWindow of 0 marks a plain button: it is never hidden here, and its enabled state is
    // left alone.
    auto place = [&](int index, int32_t channelWindow) {
        CUIControlBase* button = GetControl(index);
        if (!button) return;
        const bool open = channelWindow != 0 && m_pWindowMgr && m_pWindowMgr->IsWindowOpen(channelWindow);
        if (open) {
            button->SetVisible(false);
            button->SetEnable(false);
            return;
        }
        button->m_OffsetX = x;
        button->m_OffsetY = y;
        PlaceControl(button, nullptr);
        button->SetVisible(true);
        if (channelWindow != 0) button->SetEnable(index != kTabGuild || ChatFeature(16));
        x += button->m_Width + m_Measures.tabGap;
    };
    place(kTabParty, 3);
    place(kTabRank, 19);
    place(kTabGuild, 4);
    place(kTabAlliance, 5);
    place(kOneToOneButton, 0);
    place(kSizeButton, 0);
}

void CChatWindow::TearOffDraggedTab() {
    for (int control : {kTabParty, kTabRank, kTabGuild, kTabAlliance}) {
        CUIControlBase* button = GetControl(control);
        // A tab counts as dragged when its button is still pressed but the mouse has left it.
        if (!button || !button->m_Pressed || IsMouseOverControl(button)) continue;
        // Cleared even when the window cannot be opened, so the next mouse move does not find the
        // same drag again.
        button->m_Pressed = 0;
        CUIChatBaseWindow* channel = ChannelWindow(TabOfButton(control));
        if (!channel || !channel->m_Openable) continue;
        channel->OpenByDrag(m_pWindowMgr);
        // Opening comes first, because the layout hides the button by asking whether the window is
        // open. The first tab is then selected, since the torn-off list now shows in its own
        // window.
        LayoutTabButtons();
        SelectTab(0);
        return;
    }
}

// ---- arrangement ----

void CChatWindow::Arrange() {
    // The order matters: offsets are written first, ArrangeControls turns them into places, and
    // only then are the list, the shown tab's list and the input line sized, because they build on
    // those places.
    const Measures& m = m_Measures;
    // The window's middle decides: at x 400 and width 300 it is 550, which on a 1024 wide screen
    // lies past 512 and counts as the right half.
    const bool rightHalf = m_X + m_Width / 2 > g_UIScreenWidth / 2;
    auto* list = m_pChatList ? m_pChatList->GetListBox() : nullptr;
    const int listWidth = std::max(0, m_Width - m.listLeft - m.listRight);
    const int listHeight = std::max(0, m_Height - m.listTop - m.listBottom);
    if (list) {
        list->m_OffsetX = m.listLeft;
        list->m_OffsetY = m.listTop;
        if (CUIControlScrollBar* bar = list->m_pScrollBar)
            bar->m_OffsetX = rightHalf ? listWidth - bar->m_Width - 2 : 0;
    }
    if (CUIControlBase* strip = GetControl(kNoticeStrip)) {
        strip->m_OffsetX = 0;
        strip->m_Width = m_Width;
    }
    if (CUIControlBase* input = GetControl(kInputLine)) {
        input->m_OffsetX = m.inputX;
        // The distance to the bottom edge is kept. An input at 180 in a 200 high layout has
        // inputBottom 20, so at height 300 it sits at 280.
        input->m_OffsetY = m_Height - m.inputBottom;
    }
    CUIControlBase* options = GetControl(kOptionsButton);
    if (options) {
        // In the right half the layout's left distance is used from the right edge instead, which
        // mirrors the button.
        options->m_OffsetX = rightHalf ? m_Width - m.optionX - options->m_Width : m.optionX;
        options->m_OffsetY = m_Height - m.optionBottom;
    }
    if (CUIControlBase* help = GetControl(kKeyHelpButton)) {
        if (options) {
            help->m_OffsetX = options->m_OffsetX;
            help->m_OffsetY = options->m_OffsetY + options->m_Height;
        }
        help->SetVisible(ChatFeature(51));
    }
    if (CUIControlBase* dock = GetControl(kDockArea); dock && GetControl(kTabOwn)) {
        dock->m_OffsetX = GetControl(kTabOwn)->m_OffsetX;
        dock->m_OffsetY = GetControl(kTabOwn)->m_OffsetY;
    }
    ArrangeControls();
    if (list) {
        list->SetRect(m_X + m.listLeft, m_Y + m.listTop, listWidth, listHeight);
        // The side is set before Refit so that the refit works with the current one. As the list
        // then scrolls to its end, moving or resizing the window gives up a scrolled-back
        // position.
        m_pChatList->m_ScrollBarRight = rightHalf;
        m_pChatList->Refit();
        m_pChatList->ScrollToEnd();
    }
    // The shown tab's list copies the rectangle the own list has just been given, so this must
    // stay after the own list is sized.
    if (CUIChatListBox* tabList = TabChatList(m_CurrentTab);
        tabList && tabList != m_pChatList.get() && list && tabList->GetListBox()) {
        tabList->GetListBox()->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
        tabList->ScrollToEnd();
    }
    if (auto* strip = dynamic_cast<CUIControlListBox*>(GetControl(kNoticeStrip)))
        strip->SetRect(m_X, strip->m_Y, m_Width, strip->m_Height);
    if (m_pInput)
        m_pInput->SetRect(m_pInput->m_X, m_pInput->m_Y, m_Width - m.inputWidthMargin, m_pInput->m_Height);
    Popups().PlaceFrame(*this, rightHalf, FrameMargins());
    LayoutTabButtons();
}

void CChatWindow::SetRect(int x, int y, int width, int height) {
    CUIChatBaseWindow::SetRect(x, y, width, height);
    Arrange();
}

void CChatWindow::SetRectAnchored(int x, int y, int width, int height, bool reanchor) {
    CUIBase::SetRectAnchored(x, y, width, height, reanchor);
    int nx = m_X, ny = m_Y;
    // The base call may have changed place and size, so the snap works from the members and not
    // from the arguments.
    SnapWindowPosToScreen(nx, ny, m_Width, m_Height);
    m_X = nx;
    m_Y = ny;
    Arrange();
}

void CChatWindow::ReanchorSystemWindow() {
    // An attached system window follows this window; a free one stays where it is.
    auto* system = m_pWindowMgr
                       ? dynamic_cast<CSystemChatWindow*>(m_pWindowMgr->FindWindowById(kSystemChatWindow))
                       : nullptr;
    // Calling it again with the same state makes the attached window work out its place from this
    // window's new position.
    if (system && !system->IsFree()) system->SetPlacement(false);
}

// ---- show, hide, draw ----

void CChatWindow::Show() {
    CUIBase::Show();
    // Showing the window makes its line the chat input again, in case another window registered
    // its own meanwhile.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance(); pool && GetInputControl())
        pool->SetChatInput(GetInputControl());
}

void CChatWindow::Hide() {
    CUIBase::Hide();
    if (CChatOption* options = TabOptions()) options->Hide();
    // OnMouseMove may have left cursor kind 15 from a hovered tab, and a hidden window gets no
    // chance to change it back later.
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(1);
}

void CChatWindow::OnDeactivate() {
    Popups().Close();
}

void CChatWindow::Draw() {
    if (!IsVisible()) return;
    const CUIControlBase* strip = GetControl(kNoticeStrip);
    const bool overStrip = strip && IsMouseInRect(strip->m_X, strip->m_Y, strip->m_Width, strip->m_Height);
    const bool topmost = !m_pWindowMgr || m_pWindowMgr->GetWindowUnderMouse() == this;
    // The resize frame appears only while the shown tab is unlocked, no other window lies over
    // this one, and the mouse is inside but not on the notice strip.
    if (m_pFrame && !IsLocked() && topmost && !overStrip && IsMouseInRect(m_X, m_Y, m_Width, m_Height))
        m_pFrame->Draw();
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const int currentButton = m_CurrentTab >= 0 && m_CurrentTab < kTabCount ? kTabButton[m_CurrentTab] : -1;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // The frame's textures are skipped here because m_pFrame draws them, and only under the
        // conditions above.
        if (!control || (i >= kFirstFrameTexture && i <= kLastFrameTexture)) continue;
        if (i == kKeyHelpButton && !ChatFeature(51)) continue;
        if (i == kChatList) {
            if (CUIChatListBox* list = TabChatList(m_CurrentTab)) {
                const CUIChatWindowSize* popup = TabSizePopup();
                // A line count of 1 hides the list; Draw is still called and works from the flag.
                list->m_Shown = !popup || popup->m_LineCount != 1;
                list->Draw();
            }
            continue;
        }
        if (i == kOptionsButton) {
            DrawControl(control);
            continue;
        }
        if (i == currentButton) {
            DrawControl(control);
            auto* button = dynamic_cast<CUIControlButton*>(control);
            const uint8_t pressed = control->m_Pressed;
            const uint8_t tooltip = button ? button->m_ShowToolTip : 0;
            // The selected tab is drawn a second time as if held down. The real value must be put
            // back, because dragging and tearing off read m_Pressed as the state of the mouse.
            control->m_Pressed = 1;
            if (button && InCardGameRoom()) button->m_ShowToolTip = 0;
            DrawControl(control);
            control->m_Pressed = pressed;
            if (button) button->m_ShowToolTip = tooltip;
            continue;
        }
        DrawControl(control);
        DrawControl(control);
    }
    // Drawn last so that the popups lie over the controls.
    Popups().Draw();
}

// ---- mouse ----

bool CChatWindow::IsMouseOver() {
    // Tested before the window's rectangle because Arrange puts this button below the options
    // button, where it can lie outside that rectangle.
    if (CUIControlBase* help = GetControl(kKeyHelpButton);
        help && help->m_Visible && IsMouseOverControl(help))
        return true;
    if (Popups().IsMouseOver()) return true;
    // Unlocked, the whole rectangle takes the mouse. Locked, only the scroll bar and the listed
    // controls do, so a press on the chat text is left to whatever is behind.
    if (!IsLocked()) return IsMouseInRect(m_X, m_Y, m_Width, m_Height);
    const CUIControlListBox* list = GetTabListBox();
    if (list && list->m_pScrollBar && IsMouseOverControl(list->m_pScrollBar)) return true;
    for (int index : {0, 1, 2, 3, 4, 5, 6, 9, 21}) {
        const CUIControlBase* control = GetControl(index);
        if (control && control->m_Visible && IsMouseOverControl(control)) return true;
    }
    return false;
}

bool CChatWindow::OnLButtonDown() {
    // This happens before the hit test, so even a press outside the window registers its input
    // line.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance(); pool && GetInputControl())
        pool->SetChatInput(GetInputControl());
    // A filled result means the popups have decided the press, whether true or false; an empty one
    // lets the window go on.
    if (const std::optional<bool> popup = Popups().Press()) return *popup;
    if (!IsMouseOver()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        // The list is handled after the loop, through the shown tab and not through this control.
        if (i == kChatList || i == kDockArea) continue;
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTabOwn) {
            // The grip point is kept relative to the window: a press at 120 on a window at 100
            // stores 20, so moving the mouse to 150 puts the window at 130.
            m_DragX = ChatMouseX() - m_X;
            m_DragY = ChatMouseY() - m_Y;
            ChatTakeMouse();
            return true;
        }
        // The press is only recorded in the button here; a release on it acts as a click, and
        // dragging a channel tab off its button opens that window.
        if (i == kTabParty || i == kTabRank || i == kTabAlliance || i == kTabGuild || i == kKeyHelpButton)
            return false;
        return true;
    }
    ChatTakeMouse();
    CUIControlListBox* list = GetTabListBox();
    if (list && list->OnLButtonDown()) return true;
    // Resizing is tried last, so a control or the list near the edge wins over the frame.
    if (!IsLocked() && m_pFrame && m_pFrame->BeginResize()) {
        m_Resizing = true;
        return true;
    }
    return false;
}

bool CChatWindow::OnMouseMove() {
    CChatOption* options = TabOptions();
    if ((ChatFeature(147) && InCardGameRoom()) || !options) return false;
    if (options->IsVisible() && options->IsPointInside(ChatMouseX(), ChatMouseY())) options->OnMouseMove();
    if (CUIChatWindowSize* popup = TabSizePopup(); popup && popup->IsVisible()) popup->OnMouseMove();
    CUIControlBase* handle = GetControl(kTabOwn);
    // Dragging lives on the pressed state of the first tab and needs the shown tab to be unlocked;
    // the attached system window is taken along after each step.
    if (handle && handle->m_Pressed && !IsLocked()) {
        int x = ChatMouseX() - m_DragX, y = ChatMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        Arrange();
        handle->OnMouseHover();
        ReanchorSystemWindow();
    } else if (m_Resizing && m_pFrame && !IsLocked()) {
        m_pFrame->UpdateResize();
        const Measures& m = m_Measures;
        const bool rightHalf = m_X + m_Width / 2 > g_UIScreenWidth / 2;
        // In the right half the frame was placed without its left margin.
        int width = m_pFrame->m_Width + (rightHalf ? 0 : m.frameLeft) + m.frameRight;
        int height = m_pFrame->m_Height + m.frameTop + m.frameBottom;
        // The layout width is the smallest allowed. Taking the minimum with kMaxWidth keeps the
        // lower limit from passing the upper one, which std::clamp requires.
        width = std::clamp(width, std::min(m.layoutWidth, kMaxWidth), kMaxWidth);
        height = std::min(height, kMaxHeight);
        m_X = rightHalf ? m_pFrame->m_X : m_pFrame->m_X - m.frameLeft;
        m_Y = m_pFrame->m_Y - m.frameTop;
        m_Width = width;
        m_Height = height;
        Arrange();
        ReanchorSystemWindow();
        return true;
    }
    // Not reached during a resize, which has already returned above.
    if (!IsLocked()) TearOffDraggedTab();
    if (ChatFeature(51)) {
        bool overTab = false;
        for (int index : {0, 1, 2, 3, 21}) {
            const CUIControlBase* tab = GetControl(index);
            overTab = overTab || (tab && tab->m_Enabled && tab->m_Visible && IsMouseOverControl(tab));
        }
        if (overTab)
            if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(15);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CChatWindow::OnLButtonUp() {
    // The popups get the release first; a chosen line count comes back through the callback to
    // FitRows.
    if (const std::optional<bool> popup = Popups().Release([this](int rows) { FitRows(rows); }))
        return *popup;
    if (!IsMouseOver()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        if (i == kChatList || i == kDockArea) continue;
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        ChatTakeMouse();
        return ClickControl(i);
    }
    // The list sees the release only when no control took it.
    CUIControlListBox* list = GetTabListBox();
    if (list && list->OnLButtonUp()) return true;
    return false;
}

void CChatWindow::FitRows(int rows) {
    const CUIControlListBox* list = GetTabListBox();
    const CUIControlListBox* own = m_pChatList ? m_pChatList->GetListBox() : nullptr;
    if (!list || !own) return;
    // The rows are the shown tab's; the growth is measured against the window's own list.
    const int growth = (list->m_RowGap + list->m_FontHeight) * rows + list->m_TopOffset + 3 - own->m_Height;
    m_Height += growth;
    // Moving up by the same amount keeps the bottom edge where it was.
    m_Y -= growth;
    Arrange();
    ReanchorSystemWindow();
}

bool CChatWindow::OnMouseWheel(int delta) {
    ChatTakeMouse();
    CUIControlListBox* list = GetTabListBox();
    // The bar moves its own position first, and the list then takes its top row from it. The wheel
    // is reported as used even when there is nothing to scroll.
    if (list && list->m_pScrollBar && list->m_pScrollBar->OnMouseWheel(delta))
        list->SetTopRow(list->m_pScrollBar->m_Position);
    return true;
}
