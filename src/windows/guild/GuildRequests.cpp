// The guild store's result texts and the requests and questions it builds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "net/CDisposer.h"
#include "platform/win32/Time.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/GuildDataManager.h"
#include "world/SceneGraphClass.h"

namespace {

// Chat kind used when ReqLine gets no other. The bracketed guild name notices for an alliance
// request and a proposal pass 2 instead.
constexpr int kReqResultKind = 12;
constexpr const char* kReqVoice09 = "SystemVoice\\sys_voice09.wav";
constexpr const char* kReqVoice23 = "SystemVoice\\sys_voice23.wav";

// One row per server result code. A null voice means the text appears without a sound.
struct ReqResultText {
    uint8_t code;
    int32_t text;
    const char* voice;
};

// Each code is listed once, in ascending order, though several share a text, as 44 and 47 do.
// Codes 20 and 119 are absent because ShowResultMessage builds their texts itself, and the codes
// of kReqSilentCodes are absent because they have none. A code in none of these places gets the
// general text 7638, so a new server code needs a row here to say anything specific.
constexpr ReqResultText kReqResultTexts[] = {
    {1, 1626, kReqVoice09}, {6, 60003, nullptr},     {7, 7602, nullptr},       {9, 7603, nullptr},
    {10, 7604, nullptr},    {11, 7605, nullptr},     {12, 7606, nullptr},      {14, 7607, nullptr},
    {15, 7608, nullptr},    {16, 7609, nullptr},     {17, 7610, nullptr},      {18, 7611, nullptr},
    {19, 7612, nullptr},    {21, 60027, nullptr},    {22, 7615, nullptr},      {24, 7616, nullptr},
    {25, 7617, nullptr},    {26, 7618, nullptr},     {27, 7619, kReqVoice23},  {28, 7620, nullptr},
    {30, 7621, nullptr},    {32, 7622, nullptr},     {34, 7623, nullptr},      {35, 7624, nullptr},
    {36, 7625, nullptr},    {38, 7626, nullptr},     {39, 12002, nullptr},     {40, 7628, nullptr},
    {41, 7629, nullptr},    {42, 1626, kReqVoice09}, {43, 7630, nullptr},      {44, 7631, nullptr},
    {45, 7632, nullptr},    {47, 7631, nullptr},     {50, 7639, nullptr},      {51, 7640, nullptr},
    {52, 7642, nullptr},    {53, 60000, nullptr},    {54, 60001, nullptr},     {55, 60007, nullptr},
    {56, 60010, nullptr},   {57, 60011, nullptr},    {58, 60015, nullptr},     {59, 60016, nullptr},
    {60, 60026, nullptr},   {61, 60028, nullptr},    {62, 60056, nullptr},     {63, 60062, kReqVoice23},
    {64, 60063, nullptr},   {65, 60057, nullptr},    {69, 60064, nullptr},     {70, 60071, nullptr},
    {72, 60072, nullptr},   {73, 60075, nullptr},    {74, 60077, kReqVoice23}, {75, 60078, nullptr},
    {76, 60079, nullptr},   {77, 60081, nullptr},    {79, 60082, nullptr},     {80, 60083, nullptr},
    {81, 60082, nullptr},   {82, 60083, nullptr},    {83, 60084, nullptr},     {85, 60093, nullptr},
    {86, 60094, nullptr},   {87, 60083, nullptr},    {88, 60085, nullptr},     {90, 60086, nullptr},
    {92, 60083, nullptr},   {93, 60087, nullptr},    {94, 12033, nullptr},     {95, 60091, nullptr},
    {96, 60092, nullptr},   {97, 12000, nullptr},    {98, 12055, nullptr},     {99, 12001, nullptr},
    {101, 12034, nullptr},  {102, 12035, nullptr},   {103, 12036, nullptr},    {104, 12037, nullptr},
    {105, 12038, nullptr},  {106, 12039, nullptr},   {108, 60095, nullptr},    {109, 60096, nullptr},
    {110, 12042, nullptr},  {111, 12041, nullptr},   {112, 400028, nullptr},   {113, 12043, nullptr},
    {122, 61068, nullptr},  {127, 61022, nullptr},   {128, 61023, nullptr},    {129, 61024, nullptr},
    {133, 61025, nullptr},  {134, 61026, nullptr},   {135, 61027, nullptr},    {152, 61028, nullptr},
    {153, 61029, nullptr},  {154, 61030, nullptr},   {155, 61031, nullptr},    {156, 61032, nullptr},
    {157, 61033, nullptr},  {158, 61034, nullptr},   {159, 61035, nullptr},    {185, 7660, nullptr},
    {186, 7661, nullptr},   {187, 7662, nullptr},    {188, 7663, nullptr},     {189, 7664, nullptr},
    {191, 5610, nullptr},   {192, 60082, nullptr},   {193, 2136, nullptr},
};

// Known codes that have no text of their own. They blank the line so that the general text 7638
// does not appear for them.
constexpr uint8_t kReqSilentCodes[] = {71, 78, 84, 89, 91, 100, 107, 114, 115, 116, 117, 118};

std::string ReqText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void ReqLine(const std::string& line, int kind = kReqResultKind) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddSystemMessage(line.c_str(), kind);
}

// SendProtocol reports success as 0, which becomes true here; a missing disposer counts as a
// failed send. No length is passed along, so the body has to be laid out exactly as the message id
// demands.
bool ReqSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

bool ReqSend(uint16_t id, const ByteWriter& body) {
    return ReqSend(id, body.Bytes().data());
}

// Keys whose kind can name an entity the menus offer.
bool ReqIsEntityKind(uint32_t typeWord) {
    // The kind sits in the upper 16 bits of the type word: 0x00030007 has kind 3. InviteToGuild
    // and RequestJoinGuild then insist on kind 3, so the other kinds accepted here end in their
    // refusal all the same.
    switch (typeWord >> 16) {
        case 3:
        case 4:
        case 5:
        case 11:
        case 27:
        case 49:
        case 51:
        case 71:
        case 76:
            return true;
        default:
            return false;
    }
}

// Gives null when there is no scene graph, when the id is not found, and when the entity is of
// another class.
NetEntityClass2* ReqFindPlayer(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(id)) : nullptr;
}

CUIMsgBox* ReqBox(int kind, const HalixID2& key, const std::string& text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    return boxes ? boxes->ShowMessageBox(0, kind, key, 0, 0, 0, 0, text.c_str(), true, true, 0.0f) : nullptr;
}

// Milliseconds in 32 bits, which wrap to zero after about 49.7 days. Times from here have to be
// compared through their difference, not directly with less-than.
uint32_t ReqNow() {
    return win32::timeGetTime();
}

}  // namespace

// Picks a text and an optional voice for a server result code. Returns 0 without a chat window, in
// which case the voice is not played either, and 1 otherwise.
int GuildDataManager::ShowResultMessage(uint32_t code) const {
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!chat) return 0;
    // The general text stands unless one of the branches below replaces it.
    std::string line = ReqText(7638);
    const char* voice = nullptr;
    bool found = false;
    // The code is compared at its full 32-bit width, so a value above 255 cannot match a row by
    // losing its upper bits.
    for (const ReqResultText& entry : kReqResultTexts)
        if (entry.code == code) {
            line = ReqText(entry.text);
            voice = entry.voice;
            found = true;
        }
    if (!found) {
        if (code == 20) {
            line = ReqText(CFeatureSwitch::Instance().IsEnabled(93) ? 7712 : 7613);
        } else if (code == 119) {
            char buffer[1024];
            // The line reads as text, 1, text, 100, text. These are the limits DeclareGuildWar
            // tests before it reports code 119, so the numbers have to change in both places
            // together. snprintf cuts a long line to the buffer and still terminates it.
            std::snprintf(buffer, sizeof(buffer), "%s %d %s %d %s", ReqText(12046).c_str(), 1,
                          ReqText(12047).c_str(), 100, ReqText(12048).c_str());
            line = buffer;
        } else {
            // The line is emptied but still handed to the chat, and the function returns 1 as for
            // any other code.
            for (uint8_t silent : kReqSilentCodes)
                if (silent == code) line.clear();
        }
    }
    if (voice) Services().Sound().PlaySystemVoice(voice);
    chat->AddSystemMessage(line.c_str(), kReqResultKind);
    return 1;
}

// States 1 and 4 share a text, and an unknown state gives an empty string. The same numbers appear
// as warState in the refusal requests, which stop on 1 and 2.
std::string GuildDataManager::GetWarStateText(int32_t state) {
    switch (state) {
        case 0:
            return ReqText(60067);
        case 1:
        case 4:
            return ReqText(60068);
        case 2:
            return ReqText(60069);
        case 3:
            return ReqText(60070);
        default:
            return {};
    }
}

// Asks the player to confirm and sends nothing itself; the box key carries the target for whoever
// handles the answer. Targets that are not players, not in view or the player himself are refused
// before the guild and war phase tests, so the first fault found decides the message. True means
// that the tests passed, even if no box could be created.
bool GuildDataManager::InviteToGuild(uint32_t typeWord, uint32_t characterId) {
    NetEntityClass2* target = ReqIsEntityKind(typeWord) ? ReqFindPlayer(characterId) : nullptr;
    CPlayer* local = CPlayer::GetLocalPlayer();
    if ((typeWord >> 16) != 3 || !target || !local || target == local) {
        ShowResultMessage(54);
        return false;
    }
    if (!HasGuild()) {
        ReqLine(ReqText(7735));
        return false;
    }
    // Inviting is refused in war phases 2 and 3; any other phase lets it through.
    const int32_t phase = local->GetGuildWarPhase();
    if (phase == 2 || phase == 3) {
        ReqLine(ReqText(2405));
        return false;
    }
    if (CUIMsgBox* box = ReqBox(39, HalixID2(typeWord, characterId),
                                ReqText(60041) + local->GetNameShownTo(target) + ReqText(61016)))
        box->CenterOnScreen();
    return true;
}

// Follows the same steps as InviteToGuild with box kind 12. The guild test differs: the asker
// needs no guild, but a guild master is refused with code 64.
bool GuildDataManager::RequestJoinGuild(uint32_t typeWord, uint32_t characterId) {
    NetEntityClass2* target = ReqIsEntityKind(typeWord) ? ReqFindPlayer(characterId) : nullptr;
    CPlayer* local = CPlayer::GetLocalPlayer();
    if ((typeWord >> 16) != 3 || !target || !local || target == local) {
        ShowResultMessage(54);
        return false;
    }
    if (IsMaster()) {
        ShowResultMessage(64);
        return false;
    }
    if (CUIMsgBox* box = ReqBox(12, HalixID2(typeWord, characterId),
                                ReqText(60041) + local->GetNameShownTo(target) + ReqText(60042)))
        box->CenterOnScreen();
    return true;
}

namespace {

// Shared by the two incoming questions. The player is looked up again here because the callers may
// pass an id that is no longer in view, or type 0 for an unknown one. A missing player, or the
// local player himself, ends in text 7501 with its own voice.
bool ReqShowPlayerQuestion(int kind, uint32_t typeWord, uint32_t characterId, int32_t text) {
    NetEntityClass2* player = ReqFindPlayer(characterId);
    if (!player || player == CPlayer::GetLocalPlayer()) {
        ReqLine(ReqText(7501));
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice08.wav");
        return false;
    }
    // A null box does not count as a refusal: the voice still plays and the result is true.
    CUIMsgBox* box = ReqBox(kind, HalixID2(typeWord, characterId), player->GetName() + ReqText(text));
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice15.wav");
    if (box) {
        box->SetText(ReqText(7505).c_str(), CUIMsgBox::kWhite);
        box->CenterOnScreen();
    }
    return true;
}

}  // namespace

bool GuildDataManager::ShowJoinRequest(uint32_t typeWord, uint32_t characterId) {
    return ReqShowPlayerQuestion(13, typeWord, characterId, 7504);
}

bool GuildDataManager::ShowGuildInvitation(uint32_t typeWord, uint32_t characterId) {
    // Kind 40 has to stay equal to kMsgInvitationBoxKind in GuildServerMessages.cpp, because the
    // handler of 0x210E closes the invitation box by that number.
    return ReqShowPlayerQuestion(40, typeWord, characterId, 61020);
}

namespace {

bool ReqConfirmLeave(const GuildDataManager& guilds, int kind, int32_t text) {
    const uint32_t own = GuildDataManager::LocalPlayerId();
    const int32_t guildId = guilds.GetGuildId();
    // A guild id of 0 and a guild id equal to the player's own character id are both treated as
    // having no guild to leave, which is reported as code 55.
    if (guildId == 0 || static_cast<uint32_t>(guildId) == own) {
        guilds.ShowResultMessage(55);
        return false;
    }
    if (CUIMsgBox* box = ReqBox(kind, HalixID2(), ReqText(text))) box->CenterOnScreen();
    return true;
}

}  // namespace

// The three leave confirmations run the same test and differ in box kind: 15, 32 and 41. The last
// two even share their text, so the kind is what tells them apart once the box is answered.
bool GuildDataManager::ConfirmLeaveGuild() {
    return ReqConfirmLeave(*this, 15, 7508);
}

bool GuildDataManager::ConfirmLeaveGuildAlt() {
    return ReqConfirmLeave(*this, 32, 7562);
}

bool GuildDataManager::ConfirmLeaveNewGuild() {
    return ReqConfirmLeave(*this, 41, 7562);
}

// Without a named guild, or without being its master, the request ends silently, as it does for an
// unknown guild. The later refusals explain themselves: own guild, an alliance already in place,
// or a target that takes no alliances.
void GuildDataManager::RequestAlliance(int32_t guildId) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local || local->GetGuildId() == 0 || m_GuildName.empty() || !IsMaster()) return;
    const GuildDirectoryRecord* target = FindGuild(guildId);
    if (!target) return;
    if (IsMyGuild(guildId)) {
        ShowResultMessage(51);
        return;
    }
    if (m_AllianceId != 0) {
        ShowResultMessage(21);
        return;
    }
    if (!target->acceptsAlliance) {
        ReqLine(ReqText(60088));
        return;
    }
    // The name is not sent; it appears in the chat notice below. The limit of 17 is one less than
    // the 18-byte guild name fields that several server messages carry.
    if (target->name.empty() || target->name.size() > 17) return;
    ByteWriter body;
    body.I32(guildId);
    ReqSend(0x1C0F, body);
    ReqLine("[" + target->name + "]" + ReqText(12054), 2);
}

void GuildDataManager::RequestBreakAlliance() {
    // This request has no body, so a null pointer is passed.
    ReqSend(0x1C11, nullptr);
}

namespace {

// The war and refusal requests: a master of a named guild only.
bool ReqMayActForGuild(const GuildDataManager& guilds) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return false;
    if (local->GetGuildId() == 0 || guilds.GetGuildName().empty()) {
        guilds.ShowResultMessage(15);
        return false;
    }
    if (!guilds.IsMaster()) {
        guilds.ShowResultMessage(11);
        return false;
    }
    return true;
}

}  // namespace

void GuildDataManager::DeclareGuildWar(int32_t guildId, float value) {
    if (!ReqMayActForGuild(*this)) return;
    if (IsMyGuild(guildId)) {
        ShowResultMessage(50);
        return;
    }
    // An alliance id of 0 means there is none. Without the first test, guild id 0 would match it
    // and be reported as an ally.
    if (m_AllianceId != 0 && guildId == m_AllianceId) {
        ShowResultMessage(104);
        return;
    }
    // Infinity and NaN are ruled out first. NaN fails both comparisons and would pass as in range,
    // and its conversion to a byte below would be undefined.
    if (!std::isfinite(value) || value < 1.0f || value > 100.0f) {
        ShowResultMessage(119);
        return;
    }
    const GuildDirectoryRecord* target = FindGuild(guildId);
    if (!target) return;
    if (!target->acceptsWar) {
        ReqLine(ReqText(60087));
        return;
    }
    ByteWriter body;
    // Thirteen bytes: the guild id, two zero words of four bytes and the value. The cast cuts the
    // fraction, so 12.9 is sent as 12; the range test above ensures that the result fits the byte.
    body.I32(guildId).U32(0).U32(0).U8(static_cast<uint8_t>(value));
    ReqSend(0x1C12, body);
}

void GuildDataManager::RequestRefusalWithFee(int32_t guildId) {
    if (!ReqMayActForGuild(*this)) return;
    const GuildDirectoryRecord* target = FindGuild(guildId);
    if (!target) return;
    // War state 1 is reported as code 109 and state 2 as 108, and nothing is sent. Any other state
    // lets the request through. RequestRefusal applies the same rule.
    if (target->warState == 1 || target->warState == 2) {
        ShowResultMessage(target->warState == 1 ? 109 : 108);
        return;
    }
    // The fee follows from the member count in the own guild's directory record, the field
    // SetMyGuildValue writes. If that record has not been loaded, the fee goes out as 0.
    const GuildDirectoryRecord* own = FindGuild(m_GuildId);
    ByteWriter body;
    body.I32(guildId).I64(own ? CountToFee(own->memberCount) : 0);
    ReqSend(0x1C14, body);
}

// The variant without a fee: the same tests as RequestRefusalWithFee, but its own message id and a
// body holding just the guild id.
void GuildDataManager::RequestRefusal(int32_t guildId) {
    if (!ReqMayActForGuild(*this)) return;
    const GuildDirectoryRecord* target = FindGuild(guildId);
    if (!target) return;
    if (target->warState == 1 || target->warState == 2) {
        ShowResultMessage(target->warState == 1 ? 109 : 108);
        return;
    }
    ByteWriter body;
    body.I32(guildId);
    ReqSend(0x1C13, body);
}

// The proposal goes out even when the guild is not in the directory. The record is needed for its
// name alone, so in that case the chat notice is left out.
void GuildDataManager::SendGuildProposal(int32_t guildId) {
    ByteWriter body;
    body.I32(guildId);
    ReqSend(0x1C23, body);
    if (const GuildDirectoryRecord* target = FindGuild(guildId))
        ReqLine("[" + target->name + "]" + ReqText(12053), 2);
}

// Reached from the 0x1C23 handler. The box key holds the guild id where other boxes hold a
// character id, with type 0, and that is the id AnswerGuildProposal needs. A proposal without a
// name opens no box.
void GuildDataManager::ShowGuildProposal(int32_t guildId, const std::string& name) {
    if (name.empty()) return;
    CUIMsgBox* box =
        ReqBox(35, HalixID2(0, static_cast<uint32_t>(guildId)), "[" + name + "]" + ReqText(12051));
    if (!box) return;
    box->SetText(ReqText(12052).c_str(), CUIMsgBox::kWhite);
    box->CenterOnUpperScreen();
}

void GuildDataManager::AnswerGuildProposal(int32_t guildId, bool answer) {
    // The answer byte leads, as every answer of a request box does.
    ByteWriter body;
    body.U8(answer ? 1 : 0).I32(guildId);
    ReqSend(0x1C24, body);
}

void GuildDataManager::RequestSetGuildRate(int32_t rate) {
    // Clamping comes before narrowing: -1 becomes 0 and 9 becomes 5. Cast first, -1 would turn
    // into 255 and be sent as the highest rate.
    const uint8_t byte = static_cast<uint8_t>(std::clamp(rate, 0, 5));
    ReqSend(0x1C1F, &byte);
}

// Keeps at most one war list request in flight and returns true when a new one was sent. It may be
// called repeatedly for the same guild: a known list, a pending request or a running back-off each
// make it return false without traffic.
bool GuildDataManager::RequestGuildWarList(int32_t guildId) {
    if (guildId == 0 || !g_InWorldFlag.load()) return false;
    const uint32_t now = ReqNow();
    if (m_bWarListPending) {
        // A lost reply must not block the lists of every later guild.
        if (now - m_WarListSentAt < kWarListTimeoutMs) return false;
        // A request that timed out is closed as failed, which puts its guild on back-off and
        // clears the pending mark. The call then goes on for its own guild; if that is the one
        // that timed out, the fresh back-off below stops it.
        OnWarListReply(true);
    }
    const GuildDirectoryRecord* record = FindGuild(guildId);
    if (record && record->warListKnown) return false;
    auto retry = m_WarListRetryAt.find(guildId);
    if (retry != m_WarListRetryAt.end()) {
        // Read as signed, the difference is negative while the retry time still lies ahead, across
        // a clock wrap too: retry at 100 with now 100 ms before the wrap gives -200, so it waits.
        if (static_cast<int32_t>(now - retry->second) < 0) return false;
        m_WarListRetryAt.erase(retry);
    }
    ByteWriter body;
    body.I32(guildId);
    // The pending fields are set after the send has succeeded. Set earlier, a failed send would
    // hold back the lists of other guilds until the timeout.
    if (!ReqSend(0x1C25, body)) return false;
    m_bWarListPending = true;
    m_WarListGuild = guildId;
    m_WarListSentAt = now;
    return true;
}

// Ends the request in flight, whether answered or given up. The guild id is read for the back-off
// before it is reset, and once it is 0 a second failure report adds no entry.
void GuildDataManager::OnWarListReply(bool failed) {
    if (failed && m_WarListGuild != 0) {
        // Bounds the map. At the limit all back-offs are forgotten together, which costs no more
        // than some guilds being asked again early.
        if (m_WarListRetryAt.size() >= kMaxRecords) m_WarListRetryAt.clear();
        m_WarListRetryAt[m_WarListGuild] = ReqNow() + kWarListBackOffMs;
    }
    m_bWarListPending = false;
    m_WarListGuild = 0;
}
