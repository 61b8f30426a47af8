/*
 * Receives friend, block, search, PvP, guild and player-state updates in plain memory, without
 * opening a window or sending anything. A method typically appends one text line to m_Calls, built
 * by a shared helper, and where there is data worth reading back it also stores a copy in a
 * member. The log thus gives the order of calls and the members the latest state. A few paths
 * leave no line: the two plain setters without a log call, a guild mark that is already held and
 * options for an unknown player.
 */
#include "net/messages/MinimalSocialReceivers.h"

#include <algorithm>

namespace {

// Both numbers are printed even when the caller passes none, so a call without arguments reads
// "ClearAlliance 0 0" and AddFriend for id 7 reads "AddFriend 7 0". Callers append further values
// after a space. The wide type holds a full uint32_t without turning it negative.
std::string SocialCall(const char* name, long long a = 0, long long b = 0) {
    return std::string(name) + " " + std::to_string(a) + " " + std::to_string(b);
}

}  // namespace

// Also reached from AddFriend and AddBlock when their list is full; the log then shows this line
// in place of the add line.
void MinimalPlayerFinder::PrintError(uint8_t code) {
    m_Calls.push_back(SocialCall("PrintError", code));
}

void MinimalPlayerFinder::SetFriendList(const std::vector<FriendEntry>& friends) {
    // Entries past kMaxFriends are cut from the end, and the minimum keeps the end iterator inside
    // a shorter input. The line below logs the number kept, not the number received.
    m_Friends.assign(friends.begin(), friends.begin() + std::min<size_t>(friends.size(), kMaxFriends));
    m_Calls.push_back(SocialCall("SetFriendList", static_cast<long long>(m_Friends.size())));
}

void MinimalPlayerFinder::AddFriend(const FriendEntry& entry) {
    // Tested before the push so the list never grows past the limit through this method. Ids are
    // not compared, so adding the same friend twice stores two entries.
    if (m_Friends.size() >= static_cast<size_t>(kMaxFriends)) {
        PrintError(kFriendListFull);
        return;
    }
    m_Friends.push_back(entry);
    m_Calls.push_back(SocialCall("AddFriend", entry.id));
}

void MinimalPlayerFinder::RemoveFriend(uint32_t id) {
    // Drops each entry with this id, duplicates included. An unknown id leaves the list as it was,
    // but the call is still logged.
    std::erase_if(m_Friends, [id](const FriendEntry& f) { return f.id == id; });
    m_Calls.push_back(SocialCall("RemoveFriend", id));
}

void MinimalPlayerFinder::CloseFriendInviteBox() {
    m_Calls.push_back(SocialCall("CloseFriendInviteBox"));
}

void MinimalPlayerFinder::ShowFriendInvite(uint32_t id, const std::string& name) {
    // The name goes last, after both numbers, so a name with spaces does not shift the other
    // fields: "ShowFriendInvite 7 0 Name".
    m_Calls.push_back(SocialCall("ShowFriendInvite", id) + " " + name);
}

void MinimalPlayerFinder::SetBlockList(const std::vector<BlockEntry>& blocks) {
    // Cut to kMaxBlocks in the same way as the friend list, which lets AddBlock rely on the limit
    // afterwards.
    m_Blocks.assign(blocks.begin(), blocks.begin() + std::min<size_t>(blocks.size(), kMaxBlocks));
    m_Calls.push_back(SocialCall("SetBlockList", static_cast<long long>(m_Blocks.size())));
}

void MinimalPlayerFinder::AddBlock(const BlockEntry& entry) {
    // A full list refuses the entry and reports kBlockListFull; the entries already held are
    // untouched.
    if (m_Blocks.size() >= static_cast<size_t>(kMaxBlocks)) {
        PrintError(kBlockListFull);
        return;
    }
    m_Blocks.push_back(entry);
    m_Calls.push_back(SocialCall("AddBlock", entry.id));
}

void MinimalPlayerFinder::RemoveBlock(uint32_t id) {
    std::erase_if(m_Blocks, [id](const BlockEntry& b) { return b.id == id; });
    m_Calls.push_back(SocialCall("RemoveBlock", id));
}

void MinimalPlayerFinder::SetSearchOption(uint8_t flag, bool announce) {
    m_SearchOption = flag;
    // The announce flag is logged as 0 or 1 and not stored.
    m_Calls.push_back(SocialCall("SetSearchOption", flag, announce));
}

void MinimalPlayerFinder::SetSearchResults(uint32_t value, const std::vector<SearchResultEntry>& results) {
    m_SearchValue = value;
    // Replaces the previous search whole, with no size limit, unlike the friend and block lists.
    m_Results = results;
    m_Calls.push_back(SocialCall("SetSearchResults", value, static_cast<long long>(results.size())));
}

// True replaces m_Killed and false m_KilledBy; the other list keeps its records.
void MinimalPvPState::ReplaceRecords(bool killedList, const std::vector<PvPRecord>& records) {
    (killedList ? m_Killed : m_KilledBy) = records;
    m_Calls.push_back(SocialCall("ReplaceRecords", killedList, static_cast<long long>(records.size())));
}

void MinimalPvPState::RefreshWindows() {
    // Counted apart from the log, so refreshes can be checked without searching the lines.
    ++m_Refreshes;
    m_Calls.push_back(SocialCall("RefreshWindows"));
}

// The points are stored but left out of the log line, which carries the state and the seconds.
void MinimalPvPState::SetPkState(uint32_t points, uint8_t state, uint32_t seconds) {
    m_Points = points;
    m_State = state;
    m_StateSeconds = seconds;
    m_Calls.push_back(SocialCall("SetPkState", state, seconds));
}

void MinimalPvPState::SetPkStateTime(uint32_t seconds) {
    // Kept in its own member, so the seconds that came with SetPkState are not overwritten.
    m_StampedSeconds = seconds;
    m_Calls.push_back(SocialCall("SetPkStateTime", seconds));
}

void MinimalGuildData::ShowResultMessage(uint8_t code) {
    m_Calls.push_back(SocialCall("ShowResultMessage", code));
}

void MinimalGuildData::PrintText(int32_t textId) {
    m_Calls.push_back(SocialCall("PrintText", textId));
}

void MinimalGuildData::PrintMoneyLine(int32_t firstText, uint64_t amount, int32_t secondText) {
    // The line holds the first text id, the amount and the second text id, in that order.
    m_Calls.push_back(SocialCall("PrintMoneyLine", firstText, static_cast<long long>(amount)) + " " +
                      std::to_string(secondText));
}

void MinimalGuildData::PrintAllianceLine(int32_t textId) {
    m_Calls.push_back(SocialCall("PrintAllianceLine", textId));
}

void MinimalGuildData::SetMyGuildValue(uint32_t value) {
    m_MyGuildValue = value;
    m_Calls.push_back(SocialCall("SetMyGuildValue", value));
}

void MinimalGuildData::ClearAlliance() {
    m_Alliances.clear();
    m_Calls.push_back(SocialCall("ClearAlliance"));
}

void MinimalGuildData::CloseFirstBox(int32_t kind) {
    m_Calls.push_back(SocialCall("CloseFirstBox", kind));
}

void MinimalGuildData::ShowInfoPage(const GuildInfoPage& page) {
    // The lowest bit picks one of two slots, so the index stays 0 or 1 whatever page arrives: page
    // 3 lands in slot 1 and replaces page 1 there. The log line below keeps the full page number.
    m_InfoPages[page.page & 1] = page;
    m_Calls.push_back(SocialCall("ShowInfoPage", page.page, page.guildId));
}

void MinimalGuildData::ShowInvitation(uint32_t inviterId) {
    m_Calls.push_back(SocialCall("ShowInvitation", inviterId));
}

void MinimalGuildData::ClearInvitationPending() {
    m_Calls.push_back(SocialCall("ClearInvitationPending"));
}

// Returns true for any id and either answer; both are just logged.
bool MinimalGuildData::OnInvitationAnswer(uint32_t invitedId, bool accepted) {
    m_Calls.push_back(SocialCall("OnInvitationAnswer", invitedId, accepted));
    return true;
}

void MinimalGuildData::OnGuildCreated() {
    m_Calls.push_back(SocialCall("OnGuildCreated"));
}

void MinimalGuildData::OnGuildJoined() {
    m_Calls.push_back(SocialCall("OnGuildJoined"));
}

void MinimalGuildData::UpdateMemberRank(uint32_t memberId, uint8_t rank) {
    m_Calls.push_back(SocialCall("UpdateMemberRank", memberId, rank));
}

void MinimalGuildData::OnMemberResult(uint8_t result, uint32_t memberId, uint8_t value) {
    m_Calls.push_back(SocialCall("OnMemberResult", result, memberId) + " " + std::to_string(value));
}

void MinimalGuildData::SetLocalGuildRank(uint8_t rank) {
    m_Calls.push_back(SocialCall("SetLocalGuildRank", rank));
}

void MinimalGuildData::AddGuildMark(uint32_t guildId, const uint8_t* image, int size) {
    // The first image of a guild wins. A second one for the same id is dropped without a log line,
    // so a missing line means the mark was already held.
    if (m_Marks.count(guildId)) return;
    // The bytes are copied, so the caller's buffer may go away after the call.
    m_Marks[guildId].assign(image, image + size);
    m_Calls.push_back(SocialCall("AddGuildMark", guildId, size));
}

void MinimalGuildData::ClearMembers(GuildMemberList list) {
    // The enum value is the array index, so clearing one list leaves the others alone.
    m_Members[static_cast<int>(list)].clear();
    m_Calls.push_back(SocialCall("ClearMembers", static_cast<int>(list)));
}

// Stores the pair for the given list and writes no log line.
void MinimalGuildData::SetMemberValues(GuildMemberList list, uint16_t a, uint16_t b) {
    m_MemberValues[static_cast<int>(list)][0] = a;
    m_MemberValues[static_cast<int>(list)][1] = b;
}

void MinimalGuildData::AppendMembers(GuildMemberList list, const std::vector<GuildMember>& members) {
    auto& target = m_Members[static_cast<int>(list)];
    // Adds to what is there, so one list can arrive in several parts; ClearMembers has to come
    // first when a fresh list is meant. Repeated members are kept twice.
    target.insert(target.end(), members.begin(), members.end());
    m_Calls.push_back(
        SocialCall("AppendMembers", static_cast<int>(list), static_cast<long long>(members.size())));
}

void MinimalGuildData::RefreshMembers(GuildMemberList list) {
    m_Calls.push_back(SocialCall("RefreshMembers", static_cast<int>(list)));
}

void MinimalGuildData::ClearGuildPageWaiting() {
    m_Calls.push_back(SocialCall("ClearGuildPageWaiting"));
}

// The page bytes are ignored; the log records which page came and its size.
void MinimalGuildData::ShowGuildPage(int which, const uint8_t*, int size) {
    m_Calls.push_back(SocialCall("ShowGuildPage", which, size));
}

void MinimalGuildData::SetGuildList(uint8_t page, const std::vector<GuildDirectoryEntry>& entries) {
    // Page 1 starts a new directory and other pages add to it. Entries are keyed by guild id, so
    // page 1 with guilds 5 and 6 followed by page 2 with 6 and 7 leaves 5, 6 and 7, with the later
    // record for 6.
    if (page == 1) m_Directory.clear();
    for (const GuildDirectoryEntry& e : entries) m_Directory[e.guildId] = e;
    m_Calls.push_back(SocialCall("SetGuildList", page, static_cast<long long>(entries.size())));
}

void MinimalGuildData::UpdateGuilds(int which, uint8_t flag,
                                    const std::vector<std::vector<uint8_t>>& entries) {
    // The number of entries is logged and their contents are not kept.
    m_Calls.push_back(SocialCall("UpdateGuilds", which, flag) + " " + std::to_string(entries.size()));
}

void MinimalGuildData::SetAlliances(const std::vector<std::pair<uint32_t, uint32_t>>& guildValues) {
    // Replaces the whole list, so guilds absent from the new one are gone; ClearAlliance empties
    // the same member.
    m_Alliances = guildValues;
    m_Calls.push_back(SocialCall("SetAlliances", static_cast<long long>(guildValues.size())));
}

bool MinimalPlayerState::SetCharOptions(uint32_t serialId, uint32_t optionWord) {
    // Options are updated just for a player already in the map; this method adds none. For an
    // unknown serial it returns false and logs nothing, which makes Unflat_CharOptionBroadCast
    // send its report.
    auto it = m_PlayerOptions.find(serialId);
    if (it == m_PlayerOptions.end()) return false;
    it->second = optionWord;
    m_Calls.push_back(SocialCall("SetCharOptions", serialId, optionWord));
    return true;
}

// The raw message block is not looked at; the player and the kind are logged.
void MinimalPlayerState::OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t*, int) {
    m_Calls.push_back(SocialCall("OnPvPEvent", playerId, kind));
}

void MinimalPlayerState::SetEntityStates(uint32_t typeWord, uint32_t id, uint8_t stateA, uint8_t stateB) {
    m_Calls.push_back(SocialCall("SetEntityStates", typeWord, id) + " " + std::to_string(stateA) + " " +
                      std::to_string(stateB));
}

void MinimalPlayerState::SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m_Calls.push_back(SocialCall("SetKillPoints", kept, a) + " " + std::to_string(b) + " " +
                      std::to_string(c) + " " + std::to_string(d));
}

void MinimalPlayerState::SetKillRanking(const std::array<KillRankingSlot, 3>& slots) {
    // All three slots are replaced together, so a slot that arrives empty erases the earlier
    // entry.
    m_Ranking = slots;
    m_Calls.push_back(SocialCall("SetKillRanking"));
}

void MinimalPlayerState::ShowRankNotice(uint32_t rankedId, uint32_t namedId) {
    m_Calls.push_back(SocialCall("ShowRankNotice", rankedId, namedId));
}

void MinimalPlayerState::OnWaterTempleAnswer(uint8_t code) {
    m_Calls.push_back(SocialCall("OnWaterTempleAnswer", code));
}

void MinimalPlayerState::SetServerTime(uint32_t time) {
    m_ServerTime = time;
    m_Calls.push_back(SocialCall("SetServerTime", time));
}

void MinimalPlayerState::ShowPartyMatchingError(uint8_t result) {
    m_Calls.push_back(SocialCall("ShowPartyMatchingError", result));
}

void MinimalPlayerState::SetPartyMatchingList(const PartyMatchingList& list) {
    m_PartyMatching = list;
    m_Calls.push_back(
        SocialCall("SetPartyMatchingList", list.pageCount, static_cast<long long>(list.records.size())));
}

void MinimalPlayerState::SetTimedPenalty(uint32_t minutes) {
    // Stored in seconds while the log line keeps the minutes: 5 is stored as 300 and logged as 5.
    m_PenaltySeconds = minutes * 60;
    m_Calls.push_back(SocialCall("SetTimedPenalty", minutes));
}

void MinimalPlayerState::SetPenaltyFlag(bool set) {
    m_PenaltyFlag = set;
    m_Calls.push_back(SocialCall("SetPenaltyFlag", set));
}

// Leaves a log line and no stored state, unlike the timed penalty.
void MinimalPlayerState::StartMute(uint32_t minutes) {
    m_Calls.push_back(SocialCall("StartMute", minutes));
}

void MinimalPlayerState::ShowCharacterInfo(const GmCharacterInfo& info) {
    m_CharacterInfo = info;
    m_Calls.push_back(SocialCall("ShowCharacterInfo") + info.name);
}

void MinimalPlayerState::ShowDemeritPoints(uint32_t points) {
    m_Calls.push_back(SocialCall("ShowDemeritPoints", points));
}

void MinimalPlayerState::PrintChat(int32_t kind, const std::string& line) {
    m_Calls.push_back(SocialCall("PrintChat", kind) + " " + line);
}

void MinimalPlayerState::ShowNoticeBox(const std::string& text, int32_t code) {
    m_Calls.push_back(SocialCall("ShowNoticeBox", code) + " " + text);
}

void MinimalPlayerState::SetPlayTimeNoticeFlag(bool set) {
    // Stored without a log line, so a check has to read the member.
    m_PlayTimeNoticeFlag = set;
}
