/*
 * Turns the bodies of incoming chat and guild messages into calls on the chat window set, the
 * one-to-one chat manager, the GM notice box and the guild data store, and writes outgoing chat
 * records from packed payloads. A reader takes a fixed-size head first, then a text whose length
 * comes from that head, and the readers written out here return 0 even when they drop a message.
 * Channel lines share one path (ChatLineReader), and outgoing records share another (WriteRecord).
 * The only state kept here is constant; the rest sits in the singletons, which are looked up on
 * each call because they may not exist yet. Nothing is reachable by id until RegisterChatMessages
 * has put the table in the catalogue.
 */
#include "windows/chat/ChatMessages.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CTextTable.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CGuildMsgDisplayer.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIGMNoticeBox.h"
#include "windows/minigames/CardGameMessages.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

using ChatSizes = ChatMessageSizes;

// The war side whose players do not see the names of unrelated senders; TreatSenderName tests for
// it.
constexpr int32_t kGuildWarHiddenNamesSide = 4;

CChatWindows* ChatSet() {
    return CChatWindows::GetInstance();
}

// Prints without a sender. The line is lost silently when there is no chat window set, so callers
// need not check for one.
void SystemLine(const std::string& line, int kind) {
    if (CChatWindows* chat = ChatSet()) chat->AddSystemMessage(line.c_str(), kind);
}

bool ChatGameStarted() {
    return g_bGameStarted != 0;
}

// A fixed text field: up to its first NUL, never past its width.
std::string ChatFieldText(const uint8_t* field, size_t width) {
    // strnlen stops at the width, so a name that fills its whole field with no NUL is still read
    // correctly.
    return std::string(reinterpret_cast<const char*>(field),
                       strnlen(reinterpret_cast<const char*>(field), width));
}

uint32_t TalkU32At(const uint8_t* at) {
    return ByteReader(at, 4).U32();
}

// The fixed head of a body; false (and nothing read) when the body is shorter.
template <size_t N>
bool ReadChatHead(CPacketReader* reader, uint8_t (&head)[N]) {
    // The read size is the array's own size, so changing a caller's array changes how many bytes
    // are taken from the body. Zeroing first leaves defined bytes even for a caller that ignores
    // the result.
    std::memset(head, 0, N);
    return reader && reader->ReadBytes(static_cast<int>(N), head) == 0;
}

// The text after a head. A negative length or one the body does not hold drops the line; a length above
// the buffer is cut to it. The text ends at its first NUL.
bool ReadChatText(CPacketReader* reader, int length, int limit, std::string* text, const char* what) {
    // The head must have been read successfully before this call, since reader is used here
    // without a null check. The length is tested against the bytes left before anything is
    // allocated or read.
    if (length < 0 || length > reader->Remaining()) {
        ClientLogOnce(std::string("chat.length.") + what,
                      "%s: text length %d with %d bytes left; line dropped", what, length,
                      reader->Remaining());
        return false;
    }
    // Only the kept part is read: with a length of 1500 and a limit of 1024, 1024 bytes are taken
    // and 476 stay in the reader. That does no harm while the text is the last thing a caller
    // reads.
    const int taken = std::min(length, limit);
    // The extra byte keeps the buffer non-empty for a length of 0, which is a valid empty line.
    std::vector<char> bytes(static_cast<size_t>(taken) + 1, '\0');
    reader->ReadBytes(taken, bytes.data());
    text->assign(bytes.data(), strnlen(bytes.data(), static_cast<size_t>(taken)));
    return true;
}

// One channel line as sent; name may be replaced by TreatSenderName before display.
struct IncomingLine {
    uint32_t senderId = 0;
    std::string name;
    bool mark = false;
    std::string text;
};

// Offsets in the head: id 0-3, name 4-24, mark 25, length 26-27. Returns false for a short head or
// a length that ReadChatText refuses, and the caller must then not use the partly filled line.
bool ReadIncomingLine(CPacketReader* reader, IncomingLine* line, const char* what) {
    uint8_t head[ChatSizes::kLineHead];
    if (!ReadChatHead(reader, head)) return false;
    ByteReader r(head, sizeof head);
    line->senderId = r.U32();
    line->name = ChatFieldText(head + 4, ChatSizes::kNameField);
    line->mark = head[25] != 0;
    // The reader has only moved past the id, because name and mark are taken straight from the
    // array; it has to jump to 26 for the length.
    r.Seek(26);
    return ReadChatText(reader, r.I16(), ChatSizes::kMaxReadText, &line->text, what);
}

// 0x1F03 and 0x1F04: the local player's own lines carry its stored name; in a guild-war zone, for a player
// on war side 4, a sender in view from an unrelated guild is shown by its race.
void TreatSenderName(IncomingLine* line) {
    // Each failed lookup or test ends the treatment and leaves the name as it stands, so the worst
    // case is the name from the message.
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    if (line->senderId == local->GetID().m_ID) line->name = local->GetName();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions || !regions->IsInGuildWarZone(local->GetPosition())) return;
    if (local->GetGuildWarSide() != kGuildWarHiddenNamesSide) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // A sender who is not in the scene, or is not a CPlayer, gives null here and keeps the sent
    // name.
    auto* sender = graph ? dynamic_cast<CPlayer*>(graph->FindPlayerById(line->senderId)) : nullptr;
    if (!sender) return;
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const auto guild = static_cast<int32_t>(sender->GetGuildId());
    // Members of the player's own guild and of allied guilds stay named even on the side that
    // hides names.
    if (guilds.IsMyGuild(guild) || guilds.IsAllianceGuild(guild)) return;
    if (g_pTextTable) line->name = g_pTextTable->GetRaceText(sender->GetID().m_Type);
}

// What must exist before a line is shown: the started game alone, or the local player as well.
enum class ChatNeeds { ChatGameStarted, StartedAndPlayer };

// Shared body of the channel readers. kind is the chat window's channel number, not the message
// id; needs and treatName carry the differences between channels, and what only labels the log
// line. The body is read before the state checks, so a line that arrives too early is consumed and
// then dropped.
int ChatLineReader(CPacketReader* reader, uint16_t kind, ChatNeeds needs, bool treatName, const char* what) {
    IncomingLine line;
    if (!ReadIncomingLine(reader, &line, what)) return 0;
    if (!ChatGameStarted()) return 0;
    if (needs == ChatNeeds::StartedAndPlayer && !CPlayer::GetLocalPlayer()) return 0;
    // The name must be settled before AddChatMessage, which receives it as a plain string.
    if (treatName) TreatSenderName(&line);
    if (CChatWindows* chat = ChatSet())
        chat->AddChatMessage(kind, line.text.c_str(), line.name.c_str(), static_cast<int32_t>(line.senderId),
                             false, line.mark);
    return 0;
}

// 0x1F0A, 0x1F0C, 0x1F0D: type byte, u16 length, at most 2048 bytes of text.
bool ReadNotice(CPacketReader* reader, uint8_t* type, std::string* text, const char* what) {
    // Unlike chat lines, an overlong notice is refused, not cut: length bytes 01 08 give 0x0801 =
    // 2049, one above the limit, and the notice is dropped. An empty notice is dropped too. type
    // may already be set when this returns false.
    uint8_t head[ChatSizes::kNoticeHead];
    if (!ReadChatHead(reader, head)) return false;
    *type = head[0];
    const int length = head[1] | (head[2] << 8);
    if (length <= 0 || length > ChatSizes::kMaxNoticeText) return false;
    return ReadChatText(reader, length, ChatSizes::kMaxNoticeText, text, what);
}

// The game master's notice box (window 35): a new notice replaces what it shows, an appended one adds to it.
void ShowGmNotice(const std::string& text, bool replace = true) {
    CUIGMNoticeBox::ShowNotice(text, replace);
}

// count must not exceed 2, the size of the zero array. The result is merged into failed, so an
// earlier failure is kept.
void WriteTail(CPacketWriter* writer, int count, int* failed) {
    static const uint8_t kZeros[2] = {0, 0};
    *failed |= writer->WriteBytes(count, kZeros);
}

// Text length at `at` of a payload, clamped to what may be sent.
int SentLength(const uint8_t* payload, int at) {
    // The two bytes are low byte first and signed: FF FF is -1 and becomes 0, while C8 00 is 200
    // and becomes 160.
    const int length = static_cast<int16_t>(payload[at] | (payload[at + 1] << 8));
    return std::clamp(length, 0, static_cast<int>(ChatSizes::kMaxSentText));
}

// Head (with the length rewritten to the clamped one), text, then `tail` zero bytes.
int WriteRecord(CPacketWriter* writer, const void* payload, int lengthAt, int head, int tail) {
    // head is both the size of the fixed part and the offset of the text, and lengthAt must lie
    // inside it. The payload must hold head plus the clamped length in bytes, as no size is passed
    // to check against. Returns 1 on a null argument or any failed write, otherwise 0.
    if (!writer || !payload) return 1;
    const auto* p = static_cast<const uint8_t*>(payload);
    const int length = SentLength(p, lengthAt);
    uint8_t start[ChatSizes::kSentWhisperHead] = {};
    // start is sized for the longest head, the whisper's 27 bytes; a record type with a longer
    // head needs this array enlarged before the copy below.
    static_assert(ChatSizes::kSentWhisperHead >= ChatSizes::kSentCardGameHead);
    std::memcpy(start, p, static_cast<size_t>(head));
    // The length sent must match the bytes that follow. For a payload that says 200, the head goes
    // out with A0 00 (160) and exactly 160 text bytes come after it.
    start[lengthAt] = static_cast<uint8_t>(length);
    start[lengthAt + 1] = static_cast<uint8_t>(length >> 8);
    int failed = writer->WriteBytes(head, start);
    // Later parts are still written after a failure; the failure shows only in the return value.
    failed |= writer->WriteBytes(length, p + head);
    if (tail) WriteTail(writer, tail, &failed);
    return failed ? 1 : 0;
}

}  // namespace

// Plain line record: four bytes, the length at 4, the text from 6. Several other ids use this
// writer through the table at the end, so a change of layout here reaches them all.
int Flat_1F03(CPacketWriter* writer, const void* payload) {
    return WriteRecord(writer, payload, 4, ChatSizes::kSentLineHead, 0);
}

// The plain line layout followed by two zero bytes.
int Flat_1F04(CPacketWriter* writer, const void* payload) {
    return WriteRecord(writer, payload, 4, ChatSizes::kSentLineHead, ChatSizes::kSentLabelledTail);
}

// The length sits at 25 and the text starts at 27; two zero bytes close the record.
int Flat_1F05(CPacketWriter* writer, const void* payload) {
    return WriteRecord(writer, payload, 25, ChatSizes::kSentWhisperHead, ChatSizes::kSentWhisperTail);
}

// Written only in the world; before the game starts the body goes out empty.
int Flat_1F08(CPacketWriter* writer, const void* payload) {
    // The empty body counts as success, so this case returns 0 without looking at the payload;
    // only a null writer gives 1.
    if (!ChatGameStarted() || !CPlayer::GetLocalPlayer()) return writer ? 0 : 1;
    return Flat_1F03(writer, payload);
}

// One leading byte, the length at 1, the text from 3.
int Flat_1F09(CPacketWriter* writer, const void* payload) {
    return WriteRecord(writer, payload, 1, ChatSizes::kSentCommandHead, 0);
}

// The length sits at 13, after the leading fields, which are copied unchanged; the text starts at
// 15.
int Flat_1F2A(CPacketWriter* writer, const void* payload) {
    return WriteRecord(writer, payload, 13, ChatSizes::kSentCardGameHead, 0);
}

// Takes the single byte off the body and acts on nothing; a short body is accepted as well.
int Unflat_1F01(CPacketReader* reader) {
    uint8_t result[1];
    ReadChatHead(reader, result);
    return 0;
}

int Unflat_1F03(CPacketReader* reader) {
    return ChatLineReader(reader, 0, ChatNeeds::StartedAndPlayer, true, "0x1F03");
}

int Unflat_1F04(CPacketReader* reader) {
    return ChatLineReader(reader, 3, ChatNeeds::StartedAndPlayer, true, "0x1F04");
}

// Shown even without a local player, and the sender's name is printed as sent, without the
// own-name or race replacement.
int Unflat_1F06(CPacketReader* reader) {
    return ChatLineReader(reader, 1, ChatNeeds::ChatGameStarted, false, "0x1F06");
}

int Unflat_1F07(CPacketReader* reader) {
    return ChatLineReader(reader, 2, ChatNeeds::StartedAndPlayer, false, "0x1F07");
}

int Unflat_1F08(CPacketReader* reader) {
    return ChatLineReader(reader, 4, ChatNeeds::ChatGameStarted, false, "0x1F08");
}

int Unflat_1F1D(CPacketReader* reader) {
    return ChatLineReader(reader, 17, ChatNeeds::StartedAndPlayer, false, "0x1F1D");
}

int Unflat_1F23(CPacketReader* reader) {
    return ChatLineReader(reader, 19, ChatNeeds::ChatGameStarted, false, "0x1F23");
}

// The state checks come before any read here, so a whisper that arrives too early leaves its body
// untouched.
int Unflat_1F05(CPacketReader* reader) {
    if (!ChatGameStarted() || !CPlayer::GetLocalPlayer()) return 0;
    uint8_t head[ChatSizes::kWhisperHead];
    if (!ReadChatHead(reader, head)) return 0;
    CChatWindows* chat = ChatSet();
    // A non-zero result means there is no whisper to show: the code goes to the chat window's
    // error display and the names and text are not read.
    if (head[0] != 0) {
        if (chat) chat->ShowChatError(head[0]);
        return 0;
    }
    // Offsets in the head: result 0, four unused bytes, sender 5-29, second name 30-50, length
    // 51-52. The second name is not used.
    const std::string sender = ChatFieldText(head + 5, ChatSizes::kWhisperSenderField);
    std::string text;
    const int length = static_cast<int16_t>(head[51] | (head[52] << 8));
    if (!ReadChatText(reader, length, ChatSizes::kMaxReadText, &text, "0x1F05")) return 0;
    // The sender id is passed as 0, so a whisper is identified by name alone.
    if (chat) chat->AddChatMessage(5, text.c_str(), sender.c_str(), 0, false, false);
    return 0;
}

// Uses the ordinary line layout, but sender and mark are discarded: only the text is shown, behind
// a fixed prefix, as a system line.
int Unflat_1F22(CPacketReader* reader) {
    if (!ChatGameStarted() || !CPlayer::GetLocalPlayer()) return 0;
    IncomingLine line;
    if (!ReadIncomingLine(reader, &line, "0x1F22")) return 0;
    SystemLine(std::string(GameText(100078)) + line.text, 18);
    return 0;
}

// Like an ordinary line with a number after the id, which moves the name to 8, the mark to 29 and
// the length to 30.
int Unflat_1F29(CPacketReader* reader) {
    uint8_t head[ChatSizes::kNumberedLineHead];
    if (!ReadChatHead(reader, head)) return 0;
    ByteReader r(head, sizeof head);
    const uint32_t senderId = r.U32();
    const int32_t number = r.I32();
    const std::string name = ChatFieldText(head + 8, ChatSizes::kNameField);
    const bool mark = head[29] != 0;
    r.Seek(30);
    std::string text;
    if (!ReadChatText(reader, r.I16(), ChatSizes::kMaxReadText, &text, "0x1F29")) return 0;
    if (!ChatGameStarted()) return 0;
    // 64 bytes are enough: the longest number, -2147483648, takes 13 characters with its brackets
    // and the name at most 21. Number 7 and name Ann give "[7]Ann".
    char numbered[64];
    std::snprintf(numbered, sizeof numbered, "[%d]%s", number, name.c_str());
    if (CChatWindows* chat = ChatSet())
        chat->AddChatMessage(23, text.c_str(), numbered, static_cast<int32_t>(senderId), false, mark);
    return 0;
}

namespace {

// The card table (window 306) is in a game: notices go to its room chat as well.
bool CardTableActive() {
    // With the feature off the window is not even looked up. A missing window or one of another
    // type counts as no game running.
    if (!CFeatureSwitch::Instance().IsEnabled(147)) return false;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* table =
        windows ? dynamic_cast<CUIGameWindow*>(windows->FindWindowById(CUIWindowMgr::kCardGame)) : nullptr;
    return table && table->IsGameRunning();
}

}  // namespace

// The type decides the route: 0, 2 and unknown types become chat lines, while 1 normally opens the
// notice box. While a card game runs, types 0 and 1 are also written to channel 23.
int Unflat_1F0A(CPacketReader* reader) {
    uint8_t type = 0;
    std::string text;
    if (!ReadNotice(reader, &type, &text, "0x1F0A")) return 0;
    if (!ChatGameStarted() || !ChatSet()) return 0;
    switch (type) {
        case 0:
            SystemLine(std::string(GameText(512)) + text, 13);
            if (CardTableActive()) SystemLine(std::string(GameText(512)) + text, 23);
            break;
        case 1:
            // During a card game the notice box is not opened; the notice is printed in both
            // channels instead.
            if (CardTableActive()) {
                SystemLine("[G.M Message]:" + text, 23);
                SystemLine("[G.M Message]:" + text, 13);
            } else {
                ShowGmNotice(text);
            }
            break;
        case 2:
            SystemLine(std::string(GameText(513)) + text, 14);
            break;
        default:
            SystemLine(text, 15);
            break;
    }
    return 0;
}

// The type byte is read to reach the length but does not affect the display; the notice replaces
// the box's content.
int Unflat_1F0C(CPacketReader* reader) {
    uint8_t type = 0;
    std::string text;
    if (!ReadNotice(reader, &type, &text, "0x1F0C")) return 0;
    if (ChatGameStarted()) ShowGmNotice(text);
    return 0;
}

// Same body as 0x1F0C, but the text is added to what the box already shows.
int Unflat_1F0D(CPacketReader* reader) {
    uint8_t type = 0;
    std::string text;
    if (!ReadNotice(reader, &type, &text, "0x1F0D")) return 0;
    if (ChatGameStarted()) ShowGmNotice(text, false);
    return 0;
}

// Result at 0, id at 1, name at 5. The body is read before the manager is tested, so it is
// consumed even when nobody can take it; the next readers work the same way.
int Unflat_1F16(CPacketReader* reader) {
    uint8_t body[26];
    CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find();
    if (!ReadChatHead(reader, body) || !talks) return 0;
    talks->OnRequestResult(body[0], TalkU32At(body + 1), ChatFieldText(body + 5, ChatSizes::kNameField));
    return 0;
}

int Unflat_1F17(CPacketReader* reader) {
    uint8_t body[25];
    CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find();
    if (!ReadChatHead(reader, body) || !talks) return 0;
    talks->OnIncomingRequest(TalkU32At(body), ChatFieldText(body + 4, ChatSizes::kNameField));
    return 0;
}

// Nine bytes are taken, of which the result and the id at 1 are used; the last four are skipped.
int Unflat_1F18(CPacketReader* reader) {
    uint8_t body[9];
    CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find();
    if (!ReadChatHead(reader, body) || !talks) return 0;
    talks->OnAnswerResult(body[0], TalkU32At(body + 1));
    return 0;
}

// Only the conversation id at 1, the sender at 5 and the text are passed on. The second id and
// name, at 26 and 30, are read with the head and ignored.
int Unflat_1F19(CPacketReader* reader) {
    uint8_t head[ChatSizes::kOneToOneLineHead];
    if (!ReadChatHead(reader, head)) return 0;
    std::string text;
    const int length = static_cast<int16_t>(head[51] | (head[52] << 8));
    if (!ReadChatText(reader, length, ChatSizes::kMaxReadText, &text, "0x1F19")) return 0;
    if (CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find())
        talks->OnMessage(TalkU32At(head + 1), ChatFieldText(head + 5, ChatSizes::kNameField), text);
    return 0;
}

// Acts only when the first byte is 0; the id starts at 2, after a byte that is not used.
int Unflat_1F1A(CPacketReader* reader) {
    uint8_t body[6];
    CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find();
    if (!ReadChatHead(reader, body) || !talks || body[0] != 0) return 0;
    talks->OnPartnerLeft(TalkU32At(body + 2));
    return 0;
}

// Announces a mute: the muted player's own client starts it, and all others just print a line. A
// non-zero first byte drops the message.
int Unflat_1F1B(CPacketReader* reader) {
    uint8_t body[26];
    if (!ReadChatHead(reader, body) || body[0] != 0) return 0;
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return 0;
    ByteReader r(body, sizeof body);
    // Moves past the result byte so that the minutes are read from offset 1; the name follows at
    // 5.
    r.Skip(1);
    const int minutes = static_cast<int>(r.U32());
    const std::string name = ChatFieldText(body + 5, ChatSizes::kNameField);
    CChatWindows* chat = ChatSet();
    if (!chat) return 0;
    // The message carries no player id, so the local player is recognised by name, ignoring case.
    if (strcasecmp(name.c_str(), local->GetName().c_str()) == 0)
        chat->StartMute(minutes);
    else
        chat->AddSystemMessageF(12, "%s%s %d %s", name.c_str(), GameText(37), minutes, GameText(38));
    return 0;
}

// The whisper option lives in the chat window set; the game option store takes it when it is built
// on the options window.
int Unflat_1F1C(CPacketReader* reader) {
    // The second byte is the setting, non-zero for accepting whispers. A non-zero first byte
    // leaves the present setting alone.
    uint8_t body[2];
    if (!ReadChatHead(reader, body) || body[0] != 0) return 0;
    if (CChatWindows* chat = ChatSet()) chat->SetWhispersAccepted(body[1] != 0);
    return 0;
}

// The card games' one-to-one lines: read and handed on by the card-game family.
int Unflat_1F2A(CPacketReader* reader) {
    return Unflat_1F2A_CardGame(reader);
}

// Guild notices.

namespace {

// Names are used as at most 63 characters.
std::string ChatGuildName(const uint8_t* field, size_t width) {
    return ChatFieldText(field, std::min<size_t>(width, 63));
}

// Puts the value together low byte first, whatever the host's byte order or the address: 01 02 00
// 00 gives 513. Each byte is widened to unsigned before the shift, since a high byte of 0x80 or
// more would not fit a signed int.
uint32_t ChatU32At(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Guild ids are the store's signed ids.
int32_t ChatGuildAt(const uint8_t* at) {
    return static_cast<int32_t>(ChatU32At(at));
}

// The main interface's announcement display, or a chat notice while no interface exists.
void ShowGuildWarAnnouncement(const std::string& text, int displayKind) {
    // Both the interface and its display must exist; if either is missing, control falls through
    // to the chat line. displayKind matters only to the display, as the fallback has a fixed kind.
    if (CMainInterface* hud = CMainInterface::GetInstance())
        if (CGuildMsgDisplayer* announcements = hud->GetGuildMsgDisplayer()) {
            announcements->AddMessage(text, displayKind);
            return;
        }
    ClientLogOnce("chat.guildwar.display", "guild war: no announcement display; shown as a chat notice");
    SystemLine(text, 13);
}

}  // namespace

// The last byte chooses between two texts. For value 1 the player whom the message is about does
// not get the line, while without a local player it is still passed on; any other value prints for
// everyone.
int Unflat_1F0E(CPacketReader* reader) {
    uint8_t body[26];
    if (!ReadChatHead(reader, body)) return 0;
    const uint32_t playerId = ChatU32At(body);
    const std::string name = ChatGuildName(body + 4, ChatSizes::kNameField);
    if (body[25] == 1) {
        CPlayer* local = CPlayer::GetLocalPlayer();
        if (!local || playerId != local->GetID().m_ID) SystemLine(name + GameText(7564), 22);
    } else {
        SystemLine(name + GameText(7565), 22);
    }
    return 0;
}

// Guild id, then an 18-byte name at 4. Two ids lead here, so a change to this layout affects both.
int Unflat_1F0F(CPacketReader* reader) {
    uint8_t body[22];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    GuildDataManager::Instance().OnGuildCreated(ChatGuildAt(body), ChatGuildName(body + 4, 18));
    return 0;
}

// Reaches the guild store without waiting for the game to start, so the store must be able to take
// this call early.
int Unflat_1F10(CPacketReader* reader) {
    uint8_t body[4];
    if (!ReadChatHead(reader, body)) return 0;
    GuildDataManager::Instance().OnGuildDissolvedOld(ChatGuildAt(body));
    return 0;
}

// Member id 0, member name 4, guild id 25, guild name 29. The store takes both ids first and then
// both names, not the order in the body.
int Unflat_1F11(CPacketReader* reader) {
    uint8_t body[47];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    GuildDataManager::Instance().OnMemberJoinedOld(ChatU32At(body), ChatGuildAt(body + 25),
                                                   ChatGuildName(body + 4, 21), ChatGuildName(body + 29, 18));
    return 0;
}

// Shared by 0x1F12 and 0x1F1E, whose bodies are equal: the 0x1F11 layout plus a flag byte at 47.
// removed only selects which store method gets the values.
static int MemberLeft(CPacketReader* reader, bool removed) {
    uint8_t body[48];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    GuildDataManager& guilds = GuildDataManager::Instance();
    const uint32_t member = ChatU32At(body);
    const int32_t guild = ChatGuildAt(body + 25);
    const std::string memberName = ChatGuildName(body + 4, 21), guildName = ChatGuildName(body + 29, 18);
    if (removed)
        guilds.OnMemberLeftAlt(member, guild, body[47] != 0, memberName, guildName);
    else
        guilds.OnMemberLeftOld(member, guild, body[47] != 0, memberName, guildName);
    return 0;
}

int Unflat_1F12(CPacketReader* reader) {
    return MemberLeft(reader, false);
}

int Unflat_1F1E(CPacketReader* reader) {
    return MemberLeft(reader, true);
}

// The body is the name alone. It is printed and also stored as the alliance name.
int Unflat_1F13(CPacketReader* reader) {
    uint8_t body[18];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    const std::string name = ChatGuildName(body, 18);
    SystemLine(name + GameText(7524), 12);
    GuildDataManager::Instance().SetAllianceName(name);
    return 0;
}

// The printed name comes from the body and not from the store, so clearing the alliance does not
// affect the line.
int Unflat_1F14(CPacketReader* reader) {
    uint8_t body[18];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    SystemLine(ChatGuildName(body, 18) + GameText(7525), 12);
    GuildDataManager::Instance().ClearAlliance();
    return 0;
}

// Reads a guild id, a 22-byte name at 4, an 18-byte name at 26 and the event at 44, then builds
// one announcement worded for the player's side.
int Unflat_1F15(CPacketReader* reader) {
    uint8_t body[45];
    if (!ReadChatHead(reader, body) || !ChatGameStarted() || !CPlayer::GetLocalPlayer()) return 0;
    const int32_t guildId = ChatGuildAt(body);
    const GuildDataManager& guilds = GuildDataManager::Instance();
    // Own and allied guilds count alike. This choice selects both the name field and the text, so
    // the two must stay paired.
    const bool ours = guilds.IsMyGuild(guildId) || guilds.IsAllianceGuild(guildId);
    const std::string name = ours ? ChatGuildName(body + 26, 18) : ChatGuildName(body + 4, 22);
    struct Announcement {
        int32_t ours, theirs;
        int display;
    };
    Announcement a{};
    // Event 1 for our own guild gives the name at 26, text 60035 and display kind 1; for another
    // guild it gives the name at 4 and text 60036. The display kind is not the event number: 4, 5
    // and 6 map to 5, 6 and 4. Events without a case, such as 3, are dropped silently.
    switch (body[44]) {
        case 0:
            a = {60033, 60032, 0};
            break;
        case 1:
            a = {60035, 60036, 1};
            break;
        case 2:
            a = {60039, 60040, 2};
            break;
        case 4:
            a = {60097, 60098, 5};
            break;
        case 5:
            a = {60099, 60099, 6};
            break;
        case 6:
            a = {60099, 60099, 4};
            break;
        default:
            return 0;
    }
    ShowGuildWarAnnouncement(name + GameText(ours ? a.ours : a.theirs), a.display);
    return 0;
}

// The body is four guild ids, two for each side of the war. Adding and removing pass them in the
// same order, so a removal names the pair just as it was added.
static int Relation(CPacketReader* reader, bool add) {
    uint8_t body[16];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    GuildDataManager& guilds = GuildDataManager::Instance();
    const int32_t a = ChatGuildAt(body), aPartner = ChatGuildAt(body + 4);
    const int32_t b = ChatGuildAt(body + 8), bPartner = ChatGuildAt(body + 12);
    if (add)
        guilds.AddWarPair(a, aPartner, b, bPartner);
    else
        guilds.RemoveWarPair(a, aPartner, b, bPartner);
    return 0;
}

int Unflat_1F1F(CPacketReader* reader) {
    return Relation(reader, true);
}

int Unflat_1F20(CPacketReader* reader) {
    return Relation(reader, false);
}

int Unflat_1F21(CPacketReader* reader) {
    uint8_t body[5];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    CPlayer* local = CPlayer::GetLocalPlayer();
    // Only a message for the player's own guild is applied, and only while the game frame exists.
    // The signed guild id is cast so that both sides compare as unsigned.
    if (!local || !Services().Screens().GameFrameExists() ||
        static_cast<uint32_t>(local->GetGuildId()) != ChatU32At(body))
        return 0;
    GuildDataManager::Instance().OnGuildRateSet(body[4]);
    return 0;
}

// Two guild ids, handed to the store in body order; 0x1F25 undoes the link with the same layout.
int Unflat_1F24(CPacketReader* reader) {
    uint8_t body[8];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    GuildDataManager::Instance().LinkAlliance(ChatGuildAt(body), ChatGuildAt(body + 4));
    return 0;
}

int Unflat_1F25(CPacketReader* reader) {
    uint8_t body[8];
    if (!ReadChatHead(reader, body) || !ChatGameStarted()) return 0;
    GuildDataManager::Instance().UnlinkAlliance(ChatGuildAt(body), ChatGuildAt(body + 4));
    return 0;
}

int RegisterChatMessages() {
// The # operator stores each function's name as text beside its pointer, so renaming a function
// also changes its catalogue name.
#define ZERAV_CHAT(id, write, read)    \
    MessageFunctions {                 \
        id, #write, write, #read, read \
    }
// For ids with no writer here; the write half of the entry stays null, as the read half does in
// the macro below.
#define ZERAV_CHAT_READ(id, read)         \
    MessageFunctions {                    \
        id, nullptr, nullptr, #read, read \
    }
#define ZERAV_CHAT_WRITE(id, write)         \
    MessageFunctions {                      \
        id, #write, write, nullptr, nullptr \
    }
    // One entry per id. Flat_1F03 serves eight of them, including 0x1F19 and 0x1F29, whose
    // incoming layouts differ from the record it writes: the two directions of an id need not
    // match.
    static const MessageFunctions kFunctions[] = {
        ZERAV_CHAT_READ(0x1F01, Unflat_1F01),       ZERAV_CHAT(0x1F03, Flat_1F03, Unflat_1F03),
        ZERAV_CHAT(0x1F04, Flat_1F04, Unflat_1F04), ZERAV_CHAT(0x1F05, Flat_1F05, Unflat_1F05),
        ZERAV_CHAT(0x1F06, Flat_1F03, Unflat_1F06), ZERAV_CHAT(0x1F07, Flat_1F03, Unflat_1F07),
        ZERAV_CHAT(0x1F08, Flat_1F08, Unflat_1F08), ZERAV_CHAT_WRITE(0x1F09, Flat_1F09),
        ZERAV_CHAT_READ(0x1F0A, Unflat_1F0A),       ZERAV_CHAT_READ(0x1F0C, Unflat_1F0C),
        ZERAV_CHAT_READ(0x1F0D, Unflat_1F0D),       ZERAV_CHAT_READ(0x1F0E, Unflat_1F0E),
        ZERAV_CHAT_READ(0x1F0F, Unflat_1F0F),       ZERAV_CHAT_READ(0x1F10, Unflat_1F10),
        ZERAV_CHAT_READ(0x1F11, Unflat_1F11),       ZERAV_CHAT_READ(0x1F12, Unflat_1F12),
        ZERAV_CHAT_READ(0x1F13, Unflat_1F13),       ZERAV_CHAT_READ(0x1F14, Unflat_1F14),
        ZERAV_CHAT_READ(0x1F15, Unflat_1F15),       ZERAV_CHAT_READ(0x1F16, Unflat_1F16),
        ZERAV_CHAT_READ(0x1F17, Unflat_1F17),       ZERAV_CHAT_READ(0x1F18, Unflat_1F18),
        ZERAV_CHAT(0x1F19, Flat_1F03, Unflat_1F19), ZERAV_CHAT_READ(0x1F1A, Unflat_1F1A),
        ZERAV_CHAT_READ(0x1F1B, Unflat_1F1B),       ZERAV_CHAT_READ(0x1F1C, Unflat_1F1C),
        ZERAV_CHAT(0x1F1D, Flat_1F03, Unflat_1F1D), ZERAV_CHAT_READ(0x1F1E, Unflat_1F1E),
        ZERAV_CHAT_READ(0x1F1F, Unflat_1F1F),       ZERAV_CHAT_READ(0x1F20, Unflat_1F20),
        ZERAV_CHAT_READ(0x1F21, Unflat_1F21),       ZERAV_CHAT(0x1F22, Flat_1F03, Unflat_1F22),
        ZERAV_CHAT(0x1F23, Flat_1F03, Unflat_1F23), ZERAV_CHAT_READ(0x1F24, Unflat_1F24),
        ZERAV_CHAT_READ(0x1F25, Unflat_1F25),       ZERAV_CHAT(0x1F29, Flat_1F03, Unflat_1F29),
        ZERAV_CHAT(0x1F2A, Flat_1F2A, Unflat_1F2A), ZERAV_CHAT_READ(0x2108, Unflat_1F0F),
    };
#undef ZERAV_CHAT
#undef ZERAV_CHAT_READ
#undef ZERAV_CHAT_WRITE
    // This list is kept by hand, separate from the table: 0x1004, 0x1702, 0x170D and 0x1712 appear
    // here although the table has no entry for them. Adding a writer above does not mark its id as
    // sent.
    static const uint16_t kSent[] = {0x1004, 0x1702, 0x170D, 0x1712, 0x1F03, 0x1F04, 0x1F05,
                                     0x1F06, 0x1F07, 0x1F08, 0x1F1D, 0x1F22, 0x1F23, 0x1F29};
    MarkSentMessages("chat", kSent);
    return RegisterMessageFunctions(kFunctions);
}
