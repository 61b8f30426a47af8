/*
 * Carries text in both directions between the chat windows and the server. Incoming chat is
 * checked against the block list, given a channel label and a colour, shown as a speech bubble for
 * most kinds and handed to the registered windows through BroadcastLine. Feedback lines take their
 * colour from a table by kind and use the same broadcast. Outgoing chat first passes the mute and
 * flood checks, then is packed into a fixed buffer and sent through CDisposer. The two whisper
 * names tie the directions together: received whispers set the reply name, and asking for the
 * whisper prefix turns it into the target.
 */
#include "windows/chat/CChatWindows.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/AttackRefusals.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/hud/CEntityInfoSpriteInWorldMgr.h"

namespace {

constexpr uint32_t kFeatureGuildRanks = 16;
constexpr double kFloodMuteSeconds = 300.0;
// The largest body is a whisper: 27 bytes ahead of the text plus 160 of text, 187 in all, so the
// length checks in SendChat keep every write inside the buffer.
constexpr size_t kChatPayloadSize = 1024;

bool GuildRanksOn() {
    return CFeatureSwitch::Instance().IsEnabled(kFeatureGuildRanks);
}

double ChatClockNow() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    // Without a system object time stands at 0.
    return system ? system->GetElapsedTime() : 0.0;
}

bool ChatLocalMode() {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    return vars && vars->GetFloat("LOCALMODE") != 0.0f;
}

// The notices of sending and of whisper errors go to the room's pane while the player sits in the
// card-game room.
int ChatNoticeKind() {
    return CUIChatBaseWindow::InCardGameRoom() ? 23 : 12;
}

// Colour of a feedback line by kind; -1 prints nothing.
int32_t FeedbackColour(int kind) {
    // Kinds 6 to 12 share colour 28 through the default branch, while 20 and anything above 23
    // come out as -1. Received chat does not use this table: kind 4 is 26 here but 33 in
    // AddChatMessage.
    switch (kind) {
        case 0:
            return 23;
        case 1:
            return 25;
        case 2:
        case 4:
            return 26;
        case 3:
            return 24;
        case 5:
            return 27;
        case 13:
            return 34;
        case 14:
            return 30;
        case 15:
            return 32;
        case 16:
            return 18;
        case 17:
            return 31;
        case 18:
        case 21:
            return 36;
        case 22:
            return 17;
        case 19:
        case 23:
            return 28;
        default:
            return kind >= 6 && kind <= 12 ? 28 : -1;
    }
}

// Message id of a channel kind; 0 for kinds that are not sent.
uint16_t ChannelMessage(int kind) {
    // Whispers (kind 5) are absent because their body is laid out differently; SendChat handles
    // them before asking here.
    switch (kind) {
        case 0:
            return 0x1F03;
        case 1:
            return 0x1F06;
        case 2:
            return 0x1F07;
        case 3:
            return 0x1F04;
        case 4:
            return 0x1F08;
        case 17:
            return 0x1F1D;
        case 18:
            return 0x1F22;
        case 19:
            return 0x1F23;
        case 23:
            return 0x1F29;
        default:
            return 0;
    }
}

void PutChatU32(uint8_t* at, uint32_t v) {
    // Lowest byte first, whatever the byte order of the machine: 0x00000102 is stored as 02 01 00
    // 00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutChatU16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

// The speech bubble over the speaker belongs to the entity info sprite manager (window 78).
void ShowChatBubble(int kind, int32_t senderId, const char* text) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* info = windows ? dynamic_cast<CEntityInfoSpriteInWorldMgr*>(
                               windows->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId))
                         : nullptr;
    if (info)
        info->ShowChatBubble(static_cast<int16_t>(kind), senderId, text);
    else
        ClientLogOnce("chat.bubble", "chat: the speech bubble window (78) is not there; no bubble is shown");
}

bool IsBlockedSender(int32_t senderId) {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    // With no finder available nobody counts as blocked, so chat still gets through.
    PlayerFinderLink* finder = hooks.playerFinder ? hooks.playerFinder() : nullptr;
    return finder && finder->IsBlocked(static_cast<uint32_t>(senderId));
}

void PlayChatVoice(const char* file) {
    Services().Sound().PlaySystemVoice(file);
}

}  // namespace

CChatWindows::CChatWindows() {
    s_pInstance = this;
}

CChatWindows::~CChatWindows() {
    // Only the published instance withdraws itself; destroying another one leaves the pointer
    // alone.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CChatWindows::Register(CUIChatBaseWindow* window) {
    // A window listed twice would print each broadcast line twice.
    if (window && std::find(begin(), end(), window) == end()) push_back(window);
}

void CChatWindows::BroadcastLine(uint16_t kind, const char* text, int32_t colourIndex) {
    for (CUIChatBaseWindow* window : *this)
        if (window) window->AddChatLine(kind, text, colourIndex);
}

CUIChatBaseWindow* CChatWindows::FindWindowByEditHwnd(const void* editWindow) const {
    // A null handle is refused first, since it would otherwise match a window whose edit box has
    // no native window.
    if (!editWindow) return nullptr;
    for (CUIChatBaseWindow* window : *this) {
        CUIControlEditBox* edit = window ? window->GetInputEditBox() : nullptr;
        if (edit && static_cast<const void*>(edit->GetEditWindow()) == editWindow) return window;
    }
    return nullptr;
}

void CChatWindows::AddSystemMessage(const char* text, int kind) {
    if (!text || kind < 0) return;
    const int32_t colour = FeedbackColour(kind);
    if (colour < 0 || kind == 20) return;
    // The voice lookup gets the text once per message, before the broadcast and regardless of
    // which windows accept the kind.
    Services().Sound().PlayMessageVoice(text);
    BroadcastLine(static_cast<uint16_t>(kind), text, colour);
}

void CChatWindows::AddSystemMessageF(int kind, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the pass that writes needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line;
    if (length > 0) {
        // vsnprintf writes a terminating zero, so the string is one byte longer during formatting
        // and is cut back afterwards. A negative length means a format error, and then nothing is
        // printed.
        line.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<size_t>(length));
    }
    va_end(again);
    if (length >= 0) AddSystemMessage(line.c_str(), kind);
}

void CChatWindows::PrintWhisperError(int code) {
    int32_t text = 0;
    switch (code) {
        case 4:
            text = 1304;
            break;
        case 17:
            text = 1305;
            break;
        case 20:
            text = 19011;
            break;
        case 22:
            text = 7824;
            break;
        case 23:
            text = 1900075;
            break;
        case 24:
            text = 19103;
            break;
        default:
            break;
    }
    const char* line = text ? GameText(text) : "";
    AddSystemMessage(line, ChatNoticeKind());
    // The baccarat table shows it in its own pane as well.
    const auto& baccarat = CUIWindowMgr::Hooks().baccaratRunning;
    if (baccarat && baccarat()) AddSystemMessage(line, 19);
}

void CChatWindows::PrintActionRefusal(int code) {
    const AttackRefusal* r = FindAttackRefusal(code);
    if (!r) return;
    // The voice plays even when the refusal has no text to print.
    if (r->voice) PlayChatVoice(r->voice);
    // The prefix is joined directly to the text, with no space added here.
    std::string line = r->levelPrefix ? "30" : "";
    line += GameText(r->text);
    if (!line.empty()) AddSystemMessage(line.c_str(), 12);
}

void CChatWindows::PrintNameCheckResult(int code) {
    // Any code outside 1 to 6 keeps this text.
    int32_t text = 1000008;
    if (code == 1 || code == 2)
        text = 1000002;
    else if (code == 3 || code == 4)
        text = 1000007;
    else if (code == 5)
        text = 1000004;
    else if (code == 6)
        text = 1000009;
    const char* line = GameText(text);
    if (line[0]) AddSystemMessage(line, 12);
}

void CChatWindows::PrintServerNotice(int code) {
    int32_t text = 0;
    switch (code) {
        case 8:
            PlayChatVoice("SystemVoice\\sys_voice23.wav");
            text = 5101;
            break;
        case 12:
            text = 5102;
            break;
        case 13:
            text = 5103;
            break;
        case 21:
            text = 1905303;
            break;
        case 24:
            text = 60071;
            break;
        case 31:
            text = 7768;
            break;
        default:
            // An unknown code ends here, so neither a voice nor a line results.
            return;
    }
    AddSystemMessage(GameText(text), 12);
}

void CChatWindows::AddChatMessage(uint16_t kind, const char* text, const char* sender, int32_t senderId,
                                  bool ownEcho, bool highlight) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    // Without a local player every line is dropped, because the whisper branch needs the player's
    // name.
    if (!local) return;
    if (IsBlockedSender(senderId)) return;
    const std::string body = text ? text : "";
    const std::string from = sender ? sender : "";
    std::string line;
    int32_t colour = 0;
    switch (kind) {
        case 0:
            line = from + " : " + body;
            colour = 23;
            break;
        case 1:
            line = std::string(GameText(44)) + from + " : " + body;
            colour = 25;
            break;
        case 2:
            // With the guild rank feature off, kind 2 carries the same label as kind 17; with it
            // on, the two are told apart.
            line = std::string(GameText(GuildRanksOn() ? 87 : 45)) + from + " : " + body;
            colour = 26;
            break;
        case 3:
            line = std::string(GameText(43)) + from + " : " + body;
            colour = 24;
            break;
        case 4:
            line = std::string(GameText(49)) + from + " : " + body;
            colour = 33;
            break;
        case 17:
            line = std::string(GameText(45)) + from + " : " + body;
            colour = 26;
            break;
        case 19:
        case 23:
            line = from + " : " + body;
            colour = 13;
            break;
        case 6:
            line = body;
            colour = 28;
            break;
        case 5:
            // For an own echo the sender argument is the person addressed, so this drops whispers
            // to oneself as well as whispers arriving under the player's own name.
            if (from == local->GetName()) return;
            if (!m_WhispersAccepted) return;
            // Sending makes the addressee both target and reply name. Receiving changes only the
            // reply name, so a whisper arriving while the player types to someone else does not
            // redirect the target until PromoteReplyName runs.
            if (ownEcho) {
                m_WhisperName = from;
                m_ReplyName = from;
                line = from + GameText(46) + " : " + body;
            } else {
                m_ReplyName = from;
                line = from + GameText(47) + " : " + body;
            }
            colour = 27;
            break;
        default:
            return;
    }
    // The bubble gets the bare text, without label or sender name. The two table-game kinds stay
    // in their panes.
    if (kind != 19 && kind != 23) ShowChatBubble(kind, senderId, body.c_str());
    // Highlighting comes last so that it overrides the colour of any kind.
    if (highlight) colour = 29;
    BroadcastLine(kind, line.c_str(), colour);
}

void CChatWindows::SendChat(uint16_t kind, const char* text, const char* second, CUIChatBaseWindow* window) {
    // The opposite of GetKindPrefix: with the feature off the message goes out as kind 2, while
    // the prefix shown is that of 17.
    if (kind == 17 && !GuildRanksOn()) kind = 2;
    const double now = ChatClockNow();

    // The mute is tested before the flood counter, so attempts made while muted neither count nor
    // prolong it.
    if (m_MuteSeconds > 0.0) {
        const double passed = now - m_MuteStart;
        if (passed < m_MuteSeconds) {
            // Adds one and cuts the fraction, so the last part of a minute still reads as 1: 290
            // seconds left gives 5.83, shown as 5, and 30 seconds left gives 1.5, shown as 1.
            const int minutes = static_cast<int>((m_MuteSeconds - passed) / 60.0 + 1.0);
            AddSystemMessageF(ChatNoticeKind(), "%s %d %s", GameText(35), minutes, GameText(36));
            return;
        }
        m_MuteSeconds = 0.0;
    }

    // A fixed window, not a sliding one: the line that opens it counts as 0. With the defaults,
    // the next four lines within 3 seconds bring the count to 4 and pass; the sixth line makes it
    // 5, is discarded and starts the mute. Lines refused further down for their length have
    // already been counted.
    if (now < m_FloodWindowStart + m_FloodInterval) {
        m_FloodCount += 1.0;
    } else {
        m_FloodWindowStart = now;
        m_FloodCount = 0.0;
    }
    if (m_FloodCount > m_FloodMaxCount) {
        m_FloodCount = 0.0;
        m_MuteStart = now;
        m_MuteSeconds = kFloodMuteSeconds;
        AddSystemMessage(GameText(67), ChatNoticeKind());
        return;
    }

    const std::string body = text ? text : "";
    const std::string target = second ? second : "";
    // Zeroed up front, which ends the whisper name and keeps stale stack bytes out of the message.
    uint8_t payload[kChatPayloadSize] = {};
    PutChatU32(payload, CPlayer::GetLocalPlayerId());
    uint16_t id = 0;
    if (kind == 5) {
        if (target.empty() || target.size() > static_cast<size_t>(kMaxWhisperName) ||
            body.size() > static_cast<size_t>(kMaxChatText))
            return;
        // Whisper body: sender id at 0, name at 4 in a 21-byte field (20 characters and a zero),
        // text length at 25, text at 27.
        std::memcpy(payload + 4, target.data(), target.size());
        PutChatU16(payload + 25, static_cast<uint32_t>(body.size()));
        std::memcpy(payload + 27, body.data(), body.size());
        id = 0x1F05;
    } else if ((id = ChannelMessage(kind)) != 0) {
        // The window takes over the kind before the length check, so it changes even when the text
        // turns out too long.
        if (window) window->SetChatKind(kind);
        if (body.size() > static_cast<size_t>(kMaxChatText)) return;
        // Channel body: sender id at 0, text length at 4, text at 6.
        PutChatU16(payload + 4, static_cast<uint32_t>(body.size()));
        std::memcpy(payload + 6, body.data(), body.size());
    } else {
        return;
    }
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, payload);

    // A whisper is echoed here with the target's name in the sender's place. Other kinds are
    // echoed only in local mode.
    if (kind == 5 || ChatLocalMode())
        AddChatMessage(kind, body.c_str(), target.c_str(), static_cast<int32_t>(CPlayer::GetLocalPlayerId()),
                       true, false);
}

void CChatWindows::SetWhisperName(const char* name) {
    m_WhisperName = name ? name : "";
}

void CChatWindows::SetWhisperReplyName(const char* name) {
    m_ReplyName = name ? name : "";
}

void CChatWindows::StartWhisper(const char* name) {
    // Only while a chat input line is in use; only the main window's line is found by its handle.
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    EditTextInputClass* active = pool ? pool->GetChatInput() : nullptr;
    if (!active) return;
    // Both names are set alike so that PromoteReplyName has nothing to swap and the chosen player
    // stays the target.
    SetWhisperName(name);
    SetWhisperReplyName(name);
    active->SetFocus();
    CUIChatBaseWindow* window = FindWindowByEditHwnd(active->GetWindow());
    CUIControlEditBox* input = window ? window->GetInputEditBox() : nullptr;
    if (!input || !input->GetEditControl()) return;
    window->SetChatKind(5);
    window->RefreshChatKind();
    input->GetEditControl()->ClearText();
    input->SetFocus();
}

void CChatWindows::PromoteReplyName() {
    // Equal names are left as they are. If the target is A and B has written since, the target
    // becomes B and the reply name is emptied, so later calls keep B.
    if (!m_ReplyName.empty() && m_ReplyName != m_WhisperName) {
        m_WhisperName = m_ReplyName;
        m_ReplyName.clear();
    }
}

std::string CChatWindows::GetKindPrefix(uint16_t kind) {
    if (kind == 2 && !GuildRanksOn()) kind = 17;
    switch (kind) {
        case 0:
            return GameText(100062);
        case 1:
            return GameText(100063);
        case 2:
            return GameText(100077);
        case 3:
            return GameText(100061);
        case 4:
            return GameText(100065);
        case 17:
            return GameText(100064);
        case 18:
            return GameText(100078);
        case 5:
            // Asking for the whisper prefix is not a pure read: it may change the target first.
            PromoteReplyName();
            return m_WhisperName + GameText(100066);
        default:
            return {};
    }
}

void CChatWindows::StartMute(int minutes) {
    m_MuteStart = ChatClockNow();
    // Replaces a running mute instead of adding to it. SendChat does the enforcing, and a value of
    // 0 or less mutes nothing.
    m_MuteSeconds = static_cast<double>(minutes) * 60.0;
    AddSystemMessageF(12, "%s %d %s", GameText(35), minutes, GameText(36));
}

void CChatWindows::SetWhispersAccepted(bool accepted) {
    // AddChatMessage reads this flag for kind 5 in both directions; SendChat does not consult it.
    m_WhispersAccepted = accepted;
    const char* line = GameText(accepted ? 69 : 70);
    if (line[0]) AddSystemMessage(line, 12);
}
