/*
 * Turns what is typed in a chat window into a new chat kind, a slash command or a sent message.
 * Space hands the input text to ParseChannelCommand, which may change m_ChatKind;
 * SubmitChannelLine later sends plain lines with that kind. The room checks decide which channel
 * words are accepted at that moment. The whisper name lives in CChatWindows, so a name typed in a
 * command also serves later whispers and the Backslash shortcut.
 */
#include "windows/chat/CUIChatBaseWindow.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/CUIChatWindowSize.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/minigames/CVietnamGame1Doc.h"

namespace {

constexpr size_t kChannelBufferBytes = 1024;

// Text table ids first to last, both included, hold the words for one channel; kind is the value
// put into m_ChatKind.
struct ChannelWords {
    int32_t first, last;
    uint16_t kind;
};

// Rows whose words are refused inside a room game, in the order they are tried.
constexpr ChannelWords kPlainChannelWords[] = {
    {100002, 100006, 0}, {100007, 100011, 3},  {100012, 100016, 1},
    {100017, 100021, 2}, {100071, 100074, 17}, {100067, 100070, 4},
};

// The match is exact and case-sensitive. Missing or empty table rows are skipped, and without a
// text table no word matches.
bool TokenIsText(const std::string& token, int32_t first, int32_t last) {
    if (!g_pTextTable) return false;
    for (int32_t id = first; id <= last; ++id) {
        const char* word = g_pTextTable->GetText(id);
        if (word && *word && token == word) return true;
    }
    return false;
}

// Runs of blanks produce no empty tokens, so callers may read the first character of each token.
// "/w  Bob " gives "/w" and "Bob". The text must not be null.
std::vector<std::string> SplitAtBlanks(const char* text) {
    std::vector<std::string> tokens;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            if (!current.empty()) tokens.push_back(std::move(current));
            // A moved-from string has unspecified content, so it is emptied before the next token
            // is collected.
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

}  // namespace

CUIChatBaseWindow::CUIChatBaseWindow(int32_t id, int, int, int, int)
    : CUIBase(id), m_pSizePopup(std::make_unique<CUIChatWindowSize>(this)) {}

// Defined here because the unique_ptr member needs the complete CUIChatWindowSize type, which the
// header only declares.
CUIChatBaseWindow::~CUIChatBaseWindow() = default;

void CUIChatBaseWindow::AddChatLine(uint16_t, const char*, int32_t) {}

void CUIChatBaseWindow::RefreshChatKind() {}

CUIControlEditBox* CUIChatBaseWindow::GetInputEditBox() {
    return nullptr;
}

bool CUIChatBaseWindow::OnLButtonDown() {
    return IsMouseOver();
}

bool CUIChatBaseWindow::OnLButtonUp() {
    return IsMouseOver();
}

void CUIChatBaseWindow::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    SnapWindowPosToScreen(x, y, width, height);
    m_X = x;
    m_Y = y;
}

// An open window is not enough: it must also be a CUIGameWindow with its game running.
bool CUIChatBaseWindow::InCardGameRoom() {
    if (!CFeatureSwitch::Instance().IsEnabled(149)) return false;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* room =
        windows ? dynamic_cast<CUIGameWindow*>(windows->FindWindowById(CUIWindowMgr::kCardGame)) : nullptr;
    return room && room->IsGameRunning();
}

// The hook may be unset, so it is tested before it is called.
bool CUIChatBaseWindow::InBaccaratRoom() {
    if (!CFeatureSwitch::Instance().IsEnabled(29)) return false;
    const auto& running = CUIWindowMgr::Hooks().baccaratRunning;
    return running && running();
}

bool CUIChatBaseWindow::InSeatedRoomGame() {
    const CVietnamGame1Doc* room = CVietnamGame1Doc::GetInstance();
    return room && room->IsInRoom();
}

// Only the first word picks the channel, and the first matching branch wins. True means a kind was
// assigned, even if it equals the old one; callers that need a real change must compare.
bool CUIChatBaseWindow::ParseChannelCommand(const char* text) {
    if (!text || text[0] != '/') return false;
    char buffer[kChannelBufferBytes];
    // strncpy writes no terminator when the source fills the count, so the last byte is set by
    // hand. Only the first 1023 bytes after the slash are examined.
    std::strncpy(buffer, text + 1, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const std::vector<std::string> tokens = SplitAtBlanks(buffer);
    if (tokens.empty()) return false;
    const std::string& word = tokens[0];

    for (const ChannelWords& row : kPlainChannelWords) {
        if (!TokenIsText(word, row.first, row.last)) continue;
        // Returns instead of trying further rows, so a refused word can't reach the seated-room
        // case at the end and become kind 20.
        if (InRoomGame()) return false;
        m_ChatKind = row.kind;
        return true;
    }
    if (TokenIsText(word, 100022, 100027)) {
        // A whisper word without a name is refused, so the kind changes only once the name has
        // been typed too. Further tokens are ignored.
        if (tokens.size() < 2 || tokens[1].size() > CChatWindows::kMaxWhisperName) return false;
        if (CChatWindows* chat = CChatWindows::GetInstance()) {
            chat->SetWhisperName(tokens[1].c_str());
            chat->SetWhisperReplyName(tokens[1].c_str());
        }
        m_ChatKind = 5;
        return true;
    }
    if (TokenIsText(word, 100079, 100083)) {
        // Only the guild's founder may post its notice.
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // The founder is the player whose own id equals the guild id: guild 500 accepts player 500
        // and refuses 501. A missing player counts as guild 0, and that test must stay first
        // because the later one dereferences player.
        const int32_t guild = player ? player->GetGuildId() : 0;
        if (guild == 0 || !GuildDataManager::Instance().HasGuild() ||
            static_cast<uint32_t>(guild) != player->GetID().m_ID || InRoomGame() ||
            !CFeatureSwitch::Instance().IsEnabled(28))
            return false;
        m_ChatKind = 18;
        return true;
    }
    if (TokenIsText(word, 13048, 13049)) {
        // Both room games share these words; the card game is asked first and wins if both are
        // running.
        if (InCardGameRoom()) {
            m_ChatKind = 23;
            return true;
        }
        if (InBaccaratRoom()) {
            m_ChatKind = 19;
            return true;
        }
        return false;
    }
    // In a seated room game any other slash word selects kind 20.
    if (InSeatedRoomGame()) {
        m_ChatKind = 20;
        return true;
    }
    return false;
}

void CUIChatBaseWindow::SubmitChannelLine(const char* text) {
    if (!text || !*text) return;
    std::string line(text);
    if (const FontClass* fonts = FontClass::GetInstance()) fonts->IsCurseWord(line);
    if (line[0] == '/') {
        // A slash line ends here even without a command manager, so it is never sent as chat.
        if (CSlashCommandMgr* commands = CSlashCommandMgr::GetInstance())
            commands->ExecuteCommand(line.c_str() + 1, this);
        return;
    }
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!chat) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Whispers carry the target's name, other kinds the player's own, or an empty string when
    // there is no player.
    const std::string second = m_ChatKind == 5 ? chat->m_WhisperName
                               : player        ? player->GetName()
                                               : std::string();
    chat->SendChat(m_ChatKind, line.c_str(), second.c_str(), this);
}

bool CUIChatBaseWindow::OnChannelBackslashKey() {
    EditControlClass* input = GetInputControl();
    if (!input) return false;
    char text[EditTextInputClass::kTextBytes] = {};
    input->GetText(text);
    const std::vector<std::string> tokens = SplitAtBlanks(text);
    const bool empty = tokens.empty();
    const bool loneCommand = tokens.size() == 1 && tokens[0][0] == '/';
    if (!empty && !loneCommand) return false;
    const CChatWindows* chat = CChatWindows::GetInstance();
    // This id lies within the whisper range of ParseChannelCommand, so the line built here is
    // recognised there. With the word "w" and the name "Bob" it reads "/w Bob ".
    const char* word = GameText(100024);
    const std::string line =
        std::string("/") + word + " " + (chat ? chat->m_WhisperName : std::string()) + " ";
    input->SetText(line.c_str());
    input->SetFocus();
    input->MoveCaretToEnd();
    return true;
}

bool CUIChatBaseWindow::OnChannelSpaceKey() {
    EditControlClass* input = GetInputControl();
    if (!input) return false;
    char text[EditTextInputClass::kTextBytes] = {};
    if (input->GetText(text) <= 0) return false;
    // Kept because ParseChannelCommand also returns true for the kind already set; in that case
    // the typed line must stay.
    const uint16_t before = m_ChatKind;
    if (!ParseChannelCommand(text) || m_ChatKind == before) return false;
    RefreshChatKind();
    input->ClearText();
    input->SetFocus();
    return true;
}

void CUIChatBaseWindow::OpenByDrag(CUIWindowMgr* windows) {
    if (!windows) return;
    windows->RequestOpenWindow(GetId());
    windows->OpenWindowById(GetId(), 0);
    // The handle sits on the bottom row: its height offset counts from the bottom edge.
    const CUIControlBase* handle = GetControl(1);
    const int offsetX = handle ? handle->m_OffsetX : 0;
    const int offsetY = handle ? m_Height - handle->m_OffsetY : 0;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int mouseX = input ? input->GetMouseX() : 0;
    const int mouseY = input ? input->GetMouseY() : 0;
    // The two heights cancel out. With the mouse at 300,400, handle offsets 20,30 and height 200,
    // x is 300-20-10=270 and y is 400+170-200-5=365, before any snapping to the screen.
    SetRect(mouseX - offsetX - 10, mouseY + offsetY - m_Height - 5, m_Width, m_Height);
    // These follow SetRect because the press checks whether the mouse is over the window, which
    // must already be in its new place.
    OnMouseMove();
    OnLButtonDown();
    m_FollowDrag = true;
}
