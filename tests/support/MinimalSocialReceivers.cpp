/*
 * Stands in for the PvP, guild and player-state receivers by storing what the message readers hand
 * over and noting calls as text lines. Most methods follow one path: update a public field if
 * there is one, format the call with SocialCall, and pass it to StandInRecord, which keeps a short
 * recent history per object. Tests read the fields for lasting values and m_Calls for the order
 * and arguments of calls. The player-state part also reads and writes the shared NetEntityLink, so
 * its results depend on the scene set up there.
 */
#include "support/MinimalSocialReceivers.h"

#include <algorithm>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "net/NetEntityLink.h"

namespace {

// Both numbers are written even when a call has none: RefreshWindows gives "RefreshWindows 0 0".
// Tests that compare whole lines must include these zeros.
std::string SocialCall(const char* name, long long a = 0, long long b = 0) {
    return std::string(name) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Keeps the latest calls only, so a whole session adds nothing; the first call is logged once.
void StandInRecord(std::vector<std::string>& calls, const char* standIn, std::string line) {
    // Logging comes before the move below, because the line's text is gone from this variable
    // afterwards.
    ClientLogOnce(std::string("stand-in.") + standIn, "%s: stand-in in use (first call: %s)", standIn,
                  line.c_str());
    // The oldest line goes first, so the list stays at 32: the 33rd call pushes out the 1st. An
    // index into m_Calls is therefore not a stable call number.
    if (calls.size() >= kStandInRecentCalls) calls.erase(calls.begin());
    calls.push_back(std::move(line));
}

}  // namespace

// The chosen list is replaced as a whole, so an empty vector clears it. Three records for the
// killed list are noted as "ReplaceRecords 1 3".
void MinimalPvPState::ReplaceRecords(bool killedList, const std::vector<PvPRecord>& records) {
    (killedList ? m_Killed : m_KilledBy) = records;
    StandInRecord(m_Calls, "MinimalPvPState",
                  SocialCall("ReplaceRecords", killedList, static_cast<long long>(records.size())));
}

void MinimalPvPState::RefreshWindows() {
    // The counter keeps the full number of refreshes, even after their lines have dropped out of
    // m_Calls.
    ++m_Refreshes;
    StandInRecord(m_Calls, "MinimalPvPState", SocialCall("RefreshWindows"));
}

// The points are kept in m_Points alone; the noted line holds state and seconds. None of the
// setters here touches m_TimerSeconds, so a test sets the value for GetModeTimerSeconds itself.
void MinimalPvPState::SetPkState(uint32_t points, uint8_t state, uint32_t seconds) {
    m_Points = points;
    m_State = state;
    m_StateSeconds = seconds;
    StandInRecord(m_Calls, "MinimalPvPState", SocialCall("SetPkState", state, seconds));
}

void MinimalPvPState::SetPkStateTime(uint32_t seconds) {
    m_StampedSeconds = seconds;
    StandInRecord(m_Calls, "MinimalPvPState", SocialCall("SetPkStateTime", seconds));
}

void MinimalGuildData::ShowResultMessage(uint8_t code) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ShowResultMessage", code));
}

void MinimalGuildData::PrintText(int32_t textId) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("PrintText", textId));
}

// Text ids and amount share one line in argument order: 10, 5000 and 11 become "PrintMoneyLine 10
// 5000 11".
void MinimalGuildData::PrintMoneyLine(int32_t firstText, uint64_t amount, int32_t secondText) {
    StandInRecord(m_Calls, "MinimalGuildData",
                  SocialCall("PrintMoneyLine", firstText, static_cast<long long>(amount)) + " " +
                      std::to_string(secondText));
}

void MinimalGuildData::PrintAllianceLine(int32_t textId) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("PrintAllianceLine", textId));
}

void MinimalGuildData::SetMyGuildValue(uint32_t value) {
    m_MyGuildValue = value;
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("SetMyGuildValue", value));
}

void MinimalGuildData::ClearAlliance() {
    m_Alliances.clear();
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ClearAlliance"));
}

void MinimalGuildData::CloseFirstBox(int32_t kind) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("CloseFirstBox", kind));
}

void MinimalGuildData::ShowInfoPage(const GuildInfoPage& page) {
    // The lowest bit picks one of two slots: page 1 goes to slot 1 and page 2 to slot 0. A further
    // page with the same parity overwrites its slot, while the noted line keeps the full page
    // number.
    m_InfoPages[page.page & 1] = page;
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ShowInfoPage", page.page, page.guildId));
}

void MinimalGuildData::ShowInvitation(uint32_t inviterId) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ShowInvitation", inviterId));
}

void MinimalGuildData::ClearInvitationPending() {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ClearInvitationPending"));
}

// Reports success for every answer, whoever was invited and whether or not they accepted.
bool MinimalGuildData::OnInvitationAnswer(uint32_t invitedId, bool accepted) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("OnInvitationAnswer", invitedId, accepted));
    return true;
}

void MinimalGuildData::OnGuildCreated() {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("OnGuildCreated"));
}

void MinimalGuildData::OnGuildJoined() {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("OnGuildJoined"));
}

// Noted only: the rank stored for this member in m_Members stays as it was.
void MinimalGuildData::UpdateMemberRank(uint32_t memberId, uint8_t rank) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("UpdateMemberRank", memberId, rank));
}

void MinimalGuildData::OnMemberResult(uint8_t result, uint32_t memberId, uint8_t value) {
    StandInRecord(m_Calls, "MinimalGuildData",
                  SocialCall("OnMemberResult", result, memberId) + " " + std::to_string(value));
}

void MinimalGuildData::SetLocalGuildRank(uint8_t rank) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("SetLocalGuildRank", rank));
}

void MinimalGuildData::AddGuildMark(uint32_t guildId, const uint8_t* image, int size) {
    // A repeated mark returns before recording, so it leaves no line in m_Calls. The first image
    // is copied, so the caller's buffer need not outlive the call.
    if (m_Marks.count(guildId)) return;
    m_Marks[guildId].assign(image, image + size);
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("AddGuildMark", guildId, size));
}

void MinimalGuildData::ClearMembers(GuildMemberList list) {
    // The list value is used directly as an index into a two-element array, here and in the other
    // member methods, so it must be 0 or 1.
    m_Members[static_cast<int>(list)].clear();
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ClearMembers", static_cast<int>(list)));
}

// Stores the two values without noting a call, so a test has to look at m_MemberValues.
void MinimalGuildData::SetMemberValues(GuildMemberList list, uint16_t a, uint16_t b) {
    m_MemberValues[static_cast<int>(list)][0] = a;
    m_MemberValues[static_cast<int>(list)][1] = b;
}

// Adds to the end without checking for duplicates, so a list can arrive in several messages.
// ClearMembers has to come first when a fresh list starts.
void MinimalGuildData::AppendMembers(GuildMemberList list, const std::vector<GuildMember>& members) {
    auto& target = m_Members[static_cast<int>(list)];
    target.insert(target.end(), members.begin(), members.end());
    StandInRecord(
        m_Calls, "MinimalGuildData",
        SocialCall("AppendMembers", static_cast<int>(list), static_cast<long long>(members.size())));
}

void MinimalGuildData::RefreshMembers(GuildMemberList list) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("RefreshMembers", static_cast<int>(list)));
}

void MinimalGuildData::ClearGuildPageWaiting() {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ClearGuildPageWaiting"));
}

void MinimalGuildData::ShowGuildPage(int which, const uint8_t*, int size) {
    StandInRecord(m_Calls, "MinimalGuildData", SocialCall("ShowGuildPage", which, size));
}

void MinimalGuildData::SetGuildList(uint8_t page, uint8_t lastPage,
                                    const std::vector<GuildDirectoryEntry>& entries) {
    // Page 1 starts a new directory and later pages add to it. A guild id that comes twice keeps
    // its latest entry. Ten entries on page 2 of 5 are noted as "SetGuildList 2 10 of 5".
    if (page == 1) m_Directory.clear();
    for (const GuildDirectoryEntry& e : entries) m_Directory[e.guildId] = e;
    StandInRecord(m_Calls, "MinimalGuildData",
                  SocialCall("SetGuildList", page, static_cast<long long>(entries.size())) + " of " +
                      std::to_string(lastPage));
}

// Notes the number of entries, not their bytes, and leaves m_Directory unchanged.
void MinimalGuildData::UpdateGuilds(int which, uint8_t flag,
                                    const std::vector<std::vector<uint8_t>>& entries) {
    StandInRecord(m_Calls, "MinimalGuildData",
                  SocialCall("UpdateGuilds", which, flag) + " " + std::to_string(entries.size()));
}

void MinimalGuildData::SetMyWarList(const std::vector<uint8_t>& block, size_t received) {
    // The block starts with a count byte, so it must not be empty. Pairs of 8 bytes follow, and
    // the count is bounded by the pair limit and the received size before it drives the loop.
    const int count = BoundSocialCount(block[0], GuildLink::kMaxWarPairs, received, 1, 8, "war list");
    std::vector<std::pair<uint32_t, uint32_t>> guildValues;
    for (int i = 0; i < count; ++i) {
        // Pair i starts at byte 1 + i * 8, so pair 2 covers bytes 17 to 24.
        ByteReader r(block.data() + 1 + i * 8, 8);
        // The id is read in its own statement because the order in which two arguments of one call
        // are evaluated is not fixed, and the reader advances with each read.
        const uint32_t id = r.U32();
        guildValues.emplace_back(id, r.U32());
    }
    // Replaces the list that ClearAlliance empties. The call is noted under the name SetAlliances,
    // which is what a test must search for.
    m_Alliances = guildValues;
    StandInRecord(m_Calls, "MinimalGuildData",
                  SocialCall("SetAlliances", static_cast<long long>(guildValues.size())));
}

bool MinimalPlayerState::SetCharOptions(uint32_t serialId, uint32_t optionWord) {
    // A player the scene shows takes the word; what it changes on the player waits for the player's code.
    auto it = m_PlayerOptions.find(serialId);
    // A player listed in m_PlayerOptions gets the new word. One known only to the scene is
    // accepted without being added, so tests list players beforehand to read their word. An
    // unknown id returns false and leaves no line.
    if (it != m_PlayerOptions.end())
        it->second = optionWord;
    else if (!NetEntityLink::Get().FindPlayerById(serialId))
        return false;
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("SetCharOptions", serialId, optionWord));
    return true;
}

std::string MinimalPlayerState::LocalPlayerName() const {
    NetEntityLink& link = NetEntityLink::Get();
    const HalixID2 local = link.LocalPlayerKey();
    return local.IsNull() ? m_LocalName : link.DisplayName(local);
}

void MinimalPlayerState::OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t*, int) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("OnPvPEvent", playerId, kind));
}

void MinimalPlayerState::SetEntityStates(uint32_t typeWord, uint32_t id, uint8_t stateA, uint8_t stateB) {
    // This reaches the shared entity link, so the change lasts beyond this object and is visible
    // to other users of the link.
    NetEntityLink::Get().SetEntityStates(HalixID2(typeWord, id), stateA, stateB);
    StandInRecord(m_Calls, "MinimalPlayerState",
                  SocialCall("SetEntityStates", typeWord, id) + " " + std::to_string(stateA) + " " +
                      std::to_string(stateB));
}

// The five numbers are kept in the noted line alone, in argument order.
void MinimalPlayerState::SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    StandInRecord(m_Calls, "MinimalPlayerState",
                  SocialCall("SetKillPoints", kept, a) + " " + std::to_string(b) + " " + std::to_string(c) +
                      " " + std::to_string(d));
}

void MinimalPlayerState::SetKillRanking(const std::array<KillRankingSlot, 3>& slots) {
    m_Ranking = slots;
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("SetKillRanking"));
}

void MinimalPlayerState::ShowRankNotice(uint32_t rankedId, uint32_t namedId) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("ShowRankNotice", rankedId, namedId));
}

void MinimalPlayerState::OnWaterTempleAnswer(uint8_t code) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("OnWaterTempleAnswer", code));
}

void MinimalPlayerState::SetServerTime(uint32_t time) {
    m_ServerTime = time;
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("SetServerTime", time));
}

void MinimalPlayerState::SetTimedPenalty(uint32_t minutes) {
    // Stored in seconds but noted in minutes: 10 minutes gives 600 here and "SetTimedPenalty 10 0"
    // in m_Calls.
    m_PenaltySeconds = minutes * 60;
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("SetTimedPenalty", minutes));
}

void MinimalPlayerState::SetPenaltyFlag(bool set) {
    m_PenaltyFlag = set;
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("SetPenaltyFlag", set));
}

void MinimalPlayerState::StartMute(uint32_t minutes) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("StartMute", minutes));
}

void MinimalPlayerState::ShowCharacterInfo(const GmCharacterInfo& info) {
    m_CharacterInfo = info;
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("ShowCharacterInfo") + info.name);
}

void MinimalPlayerState::ShowDemeritPoints(uint32_t points) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("ShowDemeritPoints", points));
}

// The text follows the kind and the unused second number, so kind 3 with "hello" becomes
// "PrintChat 3 0 hello".
void MinimalPlayerState::PrintChat(int32_t kind, const std::string& line) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("PrintChat", kind) + " " + line);
}

void MinimalPlayerState::ShowNoticeBox(const std::string& text, int32_t code) {
    StandInRecord(m_Calls, "MinimalPlayerState", SocialCall("ShowNoticeBox", code) + " " + text);
}

// Changes the flag without noting a call, so m_Calls cannot show that it happened.
void MinimalPlayerState::SetPlayTimeNoticeFlag(bool set) {
    m_PlayTimeNoticeFlag = set;
}
