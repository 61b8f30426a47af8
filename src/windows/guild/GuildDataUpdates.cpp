// What the guild messages write into the store: members, summaries, lists, war relations, own guild info.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/GuildDataManager.h"
#include "world/SceneGraphClass.h"

namespace {

// Colour or kind value passed with each system line written from here; the sizes below it are tied
// to the block lengths used by the list methods.
constexpr int kUpdResultKind = 12;
constexpr int kUpdRankSignWindow = 77;
// A war list holds 20 pairs of two 4-byte ids, 160 bytes, whether or not all pairs are in use.
// What follows a list in a body therefore sits at a fixed offset.
constexpr size_t kUpdWarPairs = 20;
// Entry sizes and maximum counts must agree with the block sizes passed to UpdBlock: 6 + 50 * 73 =
// 3656, 3 + 10 * 77 = 773 and 3 + 40 * 83 = 3323. Changing one without the other would let entry
// offsets run past the block.
constexpr size_t kUpdListEntrySize = 73;
constexpr size_t kUpdWarInfoEntrySize = 77;
constexpr size_t kUpdExtraEntrySize = 83;
constexpr size_t kUpdMaxListEntries = 50;
constexpr size_t kUpdMaxWarInfoEntries = 10;
constexpr size_t kUpdMaxExtraEntries = 40;

// A missing text becomes an empty string, because building a std::string from a null pointer is
// undefined. Callers can then append the result to a name without a check.
std::string UpdText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

// Without a chat window the line is dropped, not queued.
void UpdLine(const std::string& line) {
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(line.c_str(), kUpdResultKind);
}

// A fixed-width text field: up to its first NUL, never past the field or the body.
std::string UpdFieldText(const uint8_t* body, size_t size, size_t offset, size_t width) {
    // Tested before any pointer is formed, so a field that starts beyond the body reads as empty.
    if (offset >= size) return {};
    const size_t end = std::min(size, offset + width);
    const uint8_t* start = body + offset;
    // With no NUL in range, find returns the end, so a 21-byte field that is completely filled
    // yields all 21 characters.
    const uint8_t* nul = std::find(start, body + end, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(start), static_cast<size_t>(nul - start));
}

// A body as the fixed block its message defines: zero-filled past what arrived.
std::vector<uint8_t> UpdBlock(const uint8_t* body, size_t size, size_t blockSize) {
    // Callers index the result at fixed offsets without checking lengths, which holds only while
    // those offsets stay below blockSize. A null body gives a block of zeros, and a longer body is
    // cut.
    std::vector<uint8_t> block(blockSize, 0);
    if (body) std::copy_n(body, std::min(size, blockSize), block.begin());
    return block;
}

// A count from the server, bounded by the room of its block and by the whole entries that arrived.
size_t UpdBoundCount(size_t count, size_t room, size_t received, size_t header, size_t entrySize,
                     const char* what) {
    // The comparison comes first because the sizes are unsigned and the subtraction would wrap for
    // a body shorter than its header. With a 6-byte header and 73-byte entries, 225 received bytes
    // hold 3 whole entries, so a count of 5 becomes 3.
    size_t whole = received > header ? (received - header) / entrySize : 0;
    size_t bounded = std::min({count, room, whole});
    if (bounded != count) ClientLogOnce(what, "guild list count %zu of %s cut to %zu", count, what, bounded);
    return bounded;
}

// Null when there is no scene graph, when the id is not found as a player, or when the object is
// of another type.
NetEntityClass2* UpdPlayerInView(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(id)) : nullptr;
}

// The id is made signed so that it can be compared directly with the int32_t guild ids of the
// messages.
int32_t UpdOwnId(const NetEntityClass2& player) {
    return static_cast<int32_t>(player.GetID().m_ID);
}

}  // namespace

// ---- Records ----

void GuildMemberRecord::SetAuthority(int32_t bits) {
    authority = bits;
    // The order of the bits fixes the meaning of each index in authorityFlags. A value of 0x44
    // sets flags 1 and 2; bits outside this table survive only in authority.
    static constexpr int kBits[5] = {0x20, 0x04, 0x40, 0x02, 0x80};
    for (int i = 0; i < 5; ++i) authorityFlags[i] = (bits & kBits[i]) != 0;
}

// The flags run opposite to the grades: grade 5 sets flag 0 and grade 1 sets flag 4. A grade
// outside 1 to 5 is still stored, but the flags keep their former state.
void GuildMemberRecord::SetGrade(int32_t newGrade) {
    grade = newGrade;
    if (newGrade < 1 || newGrade > 5) return;
    for (int i = 0; i < 5; ++i) gradeFlags[i] = (5 - i) == newGrade;
}

// Decodes into a local record and assigns it at the end, so a null or short entry leaves *out
// untouched.
bool GuildMemberRecord::FromEntry(const uint8_t* entry, size_t size, GuildMemberRecord* out) {
    if (!entry || size < kEntrySize) return false;
    ByteReader r(entry, kEntrySize);
    GuildMemberRecord m;
    r.Seek(4);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    m.key = HalixID2(type, id);
    m.typeWord = static_cast<int32_t>(type);
    m.name = UpdFieldText(entry, kEntrySize, 12, 21);
    // UpdFieldText reads from the entry and does not move the reader, so the reader has to be set
    // past the 21-byte name at offset 12.
    r.Seek(33);
    m.level = r.U8();
    const int32_t grade = r.U8();
    m.SetAuthority(r.U8());
    // The 64-bit value arrives as two 32-bit halves, low half first: low 1 and high 1 give
    // 4294967297. Widening before the shift keeps the high half from being lost.
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    m.value = static_cast<int64_t>(low | (high << 32));
    m.treeDepth = r.U8();
    m.treePosition = r.I16();
    m.online = r.U8() != 0;
    m.rank = r.U8();
    m.grade = grade;
    // SetGrade leaves the flags alone for a grade outside its range, so they are cleared first and
    // a grade of 0 ends with none set.
    for (bool& flag : m.gradeFlags) flag = false;
    m.SetGrade(grade);
    *out = std::move(m);
    return true;
}

// A separate layout from the member entry: the key starts at offset 0, the name fills 8 to 28, and
// the level is a signed 16-bit value instead of a byte.
bool GuildRankMemberRecord::FromEntry(const uint8_t* entry, size_t size, GuildRankMemberRecord* out) {
    if (!entry || size < kEntrySize) return false;
    ByteReader r(entry, kEntrySize);
    GuildRankMemberRecord m;
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    m.key = HalixID2(type, id);
    m.name = UpdFieldText(entry, kEntrySize, 8, 21);
    r.Seek(29);
    m.level = r.I16();
    m.rank = r.U8();
    m.grade = r.U8();
    m.online = r.U8() != 0;
    *out = std::move(m);
    return true;
}

// ---- Member tree ----

int GuildMemberTree::NodeIndex(int32_t depth, int32_t position) {
    // Depth and position count from 1. Depth 0, which marks a member without a place, fails here
    // and gives -1.
    if (depth < 1 || depth > kLevels) return -1;
    const int32_t width = 1 << (depth - 1);
    if (position < 1 || position > width) return -1;
    // Levels are stored one after another, each twice as wide as the one above. Depth 3, position
    // 2 gives 4 + 2 - 2 = node 4, after one node of depth 1, two of depth 2 and the first of depth
    // 3.
    return width + position - 2;
}

// The inverse of NodeIndex for the depth: it counts the binary digits of node + 1. Node 4 gives 5,
// binary 101, so depth 3. An index outside the tree gives 0.
int GuildMemberTree::DepthOf(int node) {
    if (node < 0 || node >= kNodes) return 0;
    int depth = 0;
    for (unsigned v = static_cast<unsigned>(node) + 1; v; v >>= 1) ++depth;
    return depth;
}

// ---- Members ----

GuildMemberRecord* GuildDataManager::FindMember(uint32_t characterId) {
    // Compares the id part of the key and not its type. The returned pointer refers to the element
    // inside the list, so it must not be used after that member is removed.
    for (GuildMemberRecord& m : m_Members)
        if (m.key.m_ID == characterId) return &m;
    return nullptr;
}

bool GuildDataManager::AddMember(const uint8_t* entry, size_t size) {
    GuildMemberRecord record;
    if (!GuildMemberRecord::FromEntry(entry, size, &record)) return false;
    AddMemberRecord(record);
    return true;
}

void GuildDataManager::AddMemberRecord(const GuildMemberRecord& record) {
    // The server pages the list; a member sent twice replaces its first entry.
    if (GuildMemberRecord* existing = FindMember(record.key.m_ID)) {
        *existing = record;
        return;
    }
    // The limit applies to new members only; a replacement above still succeeds when the list is
    // full.
    if (m_Members.size() >= kMaxRecords) return;
    m_Members.push_back(record);
}

// Takes the member out of the list only. Ranks and counts are refreshed by the next
// RebuildMemberTree.
bool GuildDataManager::RemoveMember(uint32_t characterId) {
    auto it = std::find_if(m_Members.begin(), m_Members.end(),
                           [characterId](const GuildMemberRecord& m) { return m.key.m_ID == characterId; });
    if (it == m_Members.end()) return false;
    m_Members.erase(it);
    return true;
}

bool GuildDataManager::PlaceMember(uint32_t characterId, int32_t depth, int32_t position) {
    // Place (0, 0) is a valid request that takes the member out of the tree, so it must bypass the
    // NodeIndex check, which would reject it.
    const bool out = depth == 0 && position == 0;
    if (!out && GuildMemberTree::NodeIndex(depth, position) < 0) {
        ClientLogOnce("guild tree place", "guild member place (%d, %d) lies outside the tree", depth,
                      position);
        return false;
    }
    bool found = false;
    for (GuildMemberRecord& m : m_Members) {
        if (m.key.m_ID != characterId) continue;
        found = true;
        // Tests the old place, which is why the new depth and position are written last. A member
        // entering the tree gains bit 0x40 on top of its present authority and gets grade 2.
        if (m.treeDepth == 0 && m.treePosition == 0) {
            m.SetAuthority(m.authority | 0x40);
            m.SetGrade(2);
        }
        // Runs after the entry step and overrides it. The whole mask is replaced by 0x04, so bits
        // gained while in the tree are dropped.
        if (out) {
            m.SetAuthority(0x04);
            m.SetGrade(1);
            UpdLine(UpdText(7647));
        }
        m.treeDepth = depth;
        m.treePosition = position;
    }
    return found;
}

// The local player's grade and authority are kept outside the member list too, so both copies are
// updated here. The first part needs a loaded list but does not need the player to be in it.
void GuildDataManager::SetMemberAuthority(uint32_t characterId, int32_t authority, int32_t grade) {
    if (!m_Members.empty() && characterId == LocalPlayerId()) {
        if (CPlayer* local = CPlayer::GetLocalPlayer()) {
            local->SetGuildGrade(grade);
            // Keeps the low 8 bits only, while the member record stores the full value.
            m_LocalAuthority = static_cast<uint8_t>(authority);
            UpdLine(UpdText(7741));
        }
    }
    if (GuildMemberRecord* m = FindMember(characterId)) {
        m->SetAuthority(authority);
        m->SetGrade(grade);
    }
}

// Works in two passes, since a member's rank is computed with access to the levels at other nodes
// and every level must be in place first. Returns the character id for each node, with 0 for an
// empty one.
std::vector<uint32_t> GuildDataManager::RebuildMemberTree() {
    std::vector<uint32_t> nodes(GuildMemberTree::kNodes, 0);
    // -1 marks an empty node, so it stays distinct from a member whose level is 0.
    std::vector<int> levels(GuildMemberTree::kNodes, -1);
    for (const GuildMemberRecord& m : m_Members) {
        const int node = GuildMemberTree::NodeIndex(m.treeDepth, m.treePosition);
        if (node < 0) continue;
        // When two members claim the same node, the later one in the list holds it.
        nodes[node] = m.key.m_ID;
        levels[node] = m.level;
    }
    // No range check is made, so the node passed in must lie between 0 and kNodes - 1.
    const auto levelAt = [&levels](int node) { return levels[node]; };
    int online = 0;
    int ranked = 0;
    for (GuildMemberRecord& m : m_Members) {
        // A member that lost its node to a later one still takes the rank of its place.
        const int node = GuildMemberTree::NodeIndex(m.treeDepth, m.treePosition);
        // A member without a place keeps the rank it already had, and that rank still counts below
        // if it is above 0.
        if (node >= 0) m.rank = GuildMemberTree::ComputeNodeRank(node, m.level, levelAt);
        if (m.online) ++online;
        if (m.rank > 0) ++ranked;
    }
    SetMemberCount(online);
    SetRankedMemberCount(ranked);
    return nodes;
}

// Appends without looking for the same id, unlike AddMemberRecord, so an entry sent twice is
// listed twice. False means a short entry or a full list.
bool GuildDataManager::AddRankMemberA(const uint8_t* entry, size_t size) {
    GuildRankMemberRecord record;
    if (!GuildRankMemberRecord::FromEntry(entry, size, &record) || m_RankMembersA.size() >= kMaxRecords)
        return false;
    m_RankMembersA.push_back(std::move(record));
    return true;
}

// Changes the first matching entry of the chosen list; false means the id is not in it.
bool GuildDataManager::SetRankMemberGrade(bool listB, uint32_t characterId, int32_t grade) {
    for (GuildRankMemberRecord& m : listB ? m_RankMembersB : m_RankMembersA) {
        if (m.key.m_ID != characterId) continue;
        m.grade = grade;
        return true;
    }
    return false;
}

bool GuildDataManager::AddRankMemberB(const uint8_t* entry, size_t size) {
    GuildRankMemberRecord record;
    if (!GuildRankMemberRecord::FromEntry(entry, size, &record) || m_RankMembersB.size() >= kMaxRecords)
        return false;
    m_RankMembersB.push_back(std::move(record));
    return true;
}

void GuildDataManager::SetSkillLevel(uint16_t skillId, uint8_t level) {
    // Ids outside the skill range are ignored, which keeps the map from gaining entries for them.
    if (skillId < kFirstSkill || skillId > kLastSkill) return;
    m_SkillLevels[skillId] = level;
}

int GuildDataManager::GetSkillLevel(uint16_t skillId) const {
    auto it = m_SkillLevels.find(skillId);
    // A skill never stored reads as level 0. Using find rather than the index operator keeps a
    // lookup from inserting an entry.
    return it == m_SkillLevels.end() ? 0 : it->second;
}

bool GuildDataManager::IsSkillUsableByMembers(uint16_t skillId) const {
    // The level must be exactly 2; 1 or 3 does not qualify.
    return GetSkillLevel(skillId) == 2;
}

// Removes the guild from the opponents of each record. Its own record stays in the directory, with
// its own list of opponents.
void GuildDataManager::RemoveOpponentEverywhere(int32_t guildId) {
    for (auto& [id, record] : m_Directory) record.RemoveOpponent(guildId);
}

void GuildDataManager::ResetWarData() {
    for (auto& [id, record] : m_Directory) {
        // War info messages store an unsigned byte here, so -1 cannot be mistaken for a state that
        // was received.
        record.warState = -1;
        record.opponents.clear();
    }
}

// ---- Joining, leaving, dissolving ----

void GuildDataManager::OnMemberJoined(uint32_t memberId, int32_t guildId, const std::string& memberName,
                                      const std::string& guildName) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    // An empty guild name selects the other wording and leaves the stored names unchanged; the
    // guild id is written either way.
    const bool named = !guildName.empty();
    // For the local player the id and name go to both the entity and this store, which other
    // methods here compare separately.
    if (static_cast<int32_t>(memberId) == UpdOwnId(*local)) {
        UpdLine(UpdText(named ? 7549 : 7547));
        local->SetGuildId(static_cast<uint32_t>(guildId));
        m_GuildId = guildId;
        if (named) {
            local->SetGuildName(guildName);
            m_GuildName = guildName;
        }
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->OpenWindowById(kUpdRankSignWindow, 0);
        return;
    }
    UpdLine(memberName + UpdText(named ? 7548 : 7546));
    // Another member's entity is updated only if it is in view; the chat line appears regardless.
    if (NetEntityClass2* member = UpdPlayerInView(memberId)) {
        member->SetGuildId(static_cast<uint32_t>(guildId));
        if (named) member->SetGuildName(guildName);
    }
}

void GuildDataManager::OnMemberLeft(uint32_t memberId, int32_t guildId, bool expelled,
                                    const std::string& memberName, const std::string& guildName) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    // The notice is shown for the player's own guild, for a guild whose id equals the player's own
    // id, or when the message names no guild.
    if (guildId == static_cast<int32_t>(local->GetGuildId()) || guildId == UpdOwnId(*local) ||
        guildName.empty()) {
        if (static_cast<int32_t>(memberId) == UpdOwnId(*local)) {
            UpdLine(UpdText(expelled ? 7591 : 7563));
            ClearGuildInfo();
        } else {
            UpdLine(memberName + UpdText(expelled ? 7566 : 60020));
        }
    }
    // Separate from the notice above: a player seen leaving some other guild also loses its guild
    // data. Without a guild name this step is skipped.
    NetEntityClass2* member = guildName.empty() ? nullptr : UpdPlayerInView(memberId);
    // The local player is left out, because its own departure is handled by ClearGuildInfo above.
    if (member && member != local) {
        member->SetGuildId(0);
        member->SetGuildGrade(0);
        member->SetGuildName(std::string());
    }
}

void GuildDataManager::OnJoinResult(bool accepted) {
    if (!accepted) {
        UpdLine(UpdText(7511));
        return;
    }
    UpdLine(UpdText(7510));
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kUpdRankSignWindow, 0);
}

void GuildDataManager::OnGuildDissolved(int32_t guildId) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // Id 0 stands for no guild and no alliance, so letting it through would match a player or
    // store that has neither.
    if (guildId == 0 || !local) return;
    if (guildId == static_cast<int32_t>(local->GetGuildId())) {
        UpdLine(UpdText(guildId == UpdOwnId(*local) ? 7544 : 7588));
        ClearGuildInfo();
    }
    if (guildId == m_AllianceId) {
        // The line is built before ClearAlliance, while the alliance name is still available.
        UpdLine(m_AllianceName.empty() ? UpdText(7637) : m_AllianceName + UpdText(7525));
        ClearAlliance();
    }
    // Runs for any dissolved guild, including one that is neither the player's own nor its ally.
    RemoveGuild(guildId);
    ClearPlayersGuild(guildId);
}

void GuildDataManager::OnLeaveResult() {
    UpdLine(UpdText(7513));
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // With switch 16 on, only the text is shown and nothing is torn down here. OnLeaveResultAlt
    // does the same work without asking the switch.
    if (!CFeatureSwitch::Instance().IsEnabled(16) && local && local->GetGuildId() != 0 &&
        !m_GuildName.empty())
        OnGuildDissolvedOld(static_cast<int32_t>(local->GetGuildId()));
}

void GuildDataManager::OnLeaveResultAlt() {
    UpdLine(UpdText(7563));
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (local && local->GetGuildId() != 0 && !m_GuildName.empty())
        OnGuildDissolvedOld(static_cast<int32_t>(local->GetGuildId()));
}

// ---- Lists and relations ----

void GuildDataManager::ReadListEntry(const uint8_t* e, GuildDirectoryRecord* record) {
    // The first 70 bytes are common to the three list messages, and their own fields follow after
    // them. The id at offset 0 is read by the callers, which need it to find the record.
    ByteReader r(e, 70);
    r.Seek(22);
    record->name = UpdFieldText(e, 70, 4, 18);
    record->memberCount = r.U16();
    record->masterName = UpdFieldText(e, 70, 24, 21);
    r.Seek(45);
    record->rank = r.U8();
    const int32_t partnerId = r.I32();
    const std::string partnerName = UpdFieldText(e, 70, 50, 18);
    r.Seek(68);
    const int32_t partnerCount = r.U16();
    // The id is copied now because record may no longer be valid once GetOrCreateGuild has run for
    // the partner.
    const int32_t self = record->id;
    // Without a partner the method stops here, and a partner stored earlier stays as it was.
    if (partnerId == 0) return;
    if (GuildDirectoryRecord* partner = GetOrCreateGuild(partnerId)) {
        partner->name = partnerName;
        partner->memberCount = partnerCount;
    }
    // Making room for the partner may have pushed this record out.
    if (GuildDirectoryRecord* again = GetOrCreateGuild(self)) again->partner = partnerId;
}

void GuildDataManager::SetGuildList(const uint8_t* body, size_t size) {
    const std::vector<uint8_t> b = UpdBlock(body, size, 3656);
    if (b[0] != 0) return;
    // A value of 1 starts a fresh list; otherwise the entries are added to what the directory
    // already holds.
    if (b[1] == 1) ClearDirectory();
    // Takes the received size, not the size of the block, so that the zero filling is never read
    // as entries.
    const size_t count = UpdBoundCount(b[5], kUpdMaxListEntries, size, 6, kUpdListEntrySize, "0x1C20");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = b.data() + 6 + i * kUpdListEntrySize;
        const int32_t id = ByteReader(e, 4).I32();
        GuildDirectoryRecord* record = GetOrCreateGuild(id);
        if (!record) continue;
        // These fields are written before ReadListEntry, which may create the partner's record and
        // push this one out.
        record->inGuildList = true;
        record->listValue = e[70];
        record->acceptsWar = e[71] != 0;
        record->acceptsAlliance = e[72] != 0;
        ReadListEntry(e, record);
    }
}

void GuildDataManager::UpdateGuildListWarInfo(const uint8_t* body, size_t size) {
    const std::vector<uint8_t> b = UpdBlock(body, size, 773);
    const size_t count = UpdBoundCount(b[2], kUpdMaxWarInfoEntries, size, 3, kUpdWarInfoEntrySize, "0x1C21");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = b.data() + 3 + i * kUpdWarInfoEntrySize;
        const int32_t id = ByteReader(e, 4).I32();
        GuildDirectoryRecord* record = GetOrCreateGuild(id);
        if (!record) continue;
        ByteReader r(e, kUpdWarInfoEntrySize);
        // The fields of this message take offsets 71 to 76, which with the 4-byte extraB ends the
        // 77-byte entry. They too must be stored before ReadListEntry.
        r.Seek(71);
        record->warState = r.U8();
        record->extraA = r.U8();
        record->extraB = r.I32();
        ReadListEntry(e, record);
    }
}

void GuildDataManager::UpdateGuildListExtra(const uint8_t* body, size_t size) {
    const std::vector<uint8_t> b = UpdBlock(body, size, 3323);
    const size_t count = UpdBoundCount(b[2], kUpdMaxExtraEntries, size, 3, kUpdExtraEntrySize, "0x1C22");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = b.data() + 3 + i * kUpdExtraEntrySize;
        const int32_t id = ByteReader(e, 4).I32();
        GuildDirectoryRecord* record = GetOrCreateGuild(id);
        if (!record) continue;
        ByteReader r(e, kUpdExtraEntrySize);
        // The last 4 bytes of the 83-byte entry; the bytes between the common part and this value
        // are not read.
        r.Seek(79);
        record->extraC = r.I32();
        ReadListEntry(e, record);
    }
}

void GuildDataManager::ApplyWarPairs(GuildDirectoryRecord* owner, int32_t ownerId, const uint8_t* pairs,
                                     int count, bool linkPartners) {
    // The caller must supply count * 8 readable bytes, which it gets by bounding the count with
    // UpdBoundCount.
    ByteReader r(pairs, static_cast<size_t>(count) * 8);
    for (int i = 0; i < count; ++i) {
        const int32_t opponent = r.I32();
        const int32_t partner = r.I32();
        // A zero opponent is an empty slot, and later slots are still read.
        if (opponent == 0) continue;
        if (GuildDirectoryRecord* o = GetOrCreateGuild(opponent)) {
            // Without linking, the partner id is stored as it comes, 0 included, and on the
            // opponent's side only.
            if (!linkPartners) o->partner = partner;
            o->AddOpponent(ownerId);
        }
        // Wars are recorded on both sides. The owner is fetched again on each turn because
        // creating the opponent's record may have pushed it out, so the pointer passed in is never
        // relied on.
        if ((owner = GetOrCreateGuild(ownerId)) != nullptr) owner->AddOpponent(opponent);
        if (linkPartners) {
            if (partner != 0)
                LinkAlliance(opponent, partner);
            else if (GuildDirectoryRecord* o = GetOrCreateGuild(opponent))
                o->partner = 0;
        }
    }
}

void GuildDataManager::SetMyWarList(const uint8_t* body, size_t size) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local || local->GetGuildId() == 0) return;
    // Two equal halves of 161 bytes: a count byte and 160 bytes of pairs, first for the own guild
    // and then for the alliance at offset 161.
    const std::vector<uint8_t> b = UpdBlock(body, size, 322);
    const int32_t own = static_cast<int32_t>(local->GetGuildId());
    GuildDirectoryRecord* record = GetOrCreateGuild(own);
    if (!record) return;
    const int n = static_cast<int>(UpdBoundCount(b[0], kUpdWarPairs, size, 1, 8, "0xD10B own"));
    ApplyWarPairs(record, own, b.data() + 1, n, false);
    if ((record = GetOrCreateGuild(own)) != nullptr) record->warListKnown = true;
    // The message carries no alliance id, so the second half can be assigned only if m_AllianceId
    // was stored beforehand.
    if (m_AllianceId == 0) return;
    const int32_t ally = m_AllianceId;
    GuildDirectoryRecord* allyRecord = GetOrCreateGuild(ally);
    if (!allyRecord) return;
    // Written before the own record is fetched again, since that call may invalidate allyRecord.
    allyRecord->partner = own;
    if ((record = GetOrCreateGuild(own)) != nullptr) record->partner = ally;
    const int m = static_cast<int>(UpdBoundCount(b[161], kUpdWarPairs, size, 162, 8, "0xD10B alliance"));
    ApplyWarPairs(allyRecord, ally, b.data() + 162, m, false);
    if ((allyRecord = GetOrCreateGuild(ally)) != nullptr) allyRecord->warListKnown = true;
}

void GuildDataManager::SetGuildWarList(const uint8_t* body, size_t size) {
    const std::vector<uint8_t> b = UpdBlock(body, size, 331);
    // Called for failures as well as successes, before any data is applied, so the outcome is
    // reported in both cases.
    OnWarListReply(b[0] != 0);
    if (b[0] != 0) return;
    ByteReader r(b.data(), b.size());
    r.Seek(1);
    const int32_t g = r.I32();
    // The second guild starts at 166, after the status byte, the first id, its count and 160 bytes
    // of pairs: 1 + 4 + 1 + 160.
    r.Seek(166);
    const int32_t h = r.I32();
    GuildDirectoryRecord* record = GetOrCreateGuild(g);
    if (!record) return;
    const int n = static_cast<int>(UpdBoundCount(b[5], kUpdWarPairs, size, 6, 8, "0x1C25 first"));
    ApplyWarPairs(record, g, b.data() + 6, n, true);
    if ((record = GetOrCreateGuild(g)) != nullptr) record->warListKnown = true;
    GuildDirectoryRecord* partner = GetOrCreateGuild(h);
    if (!partner) return;
    const int m = static_cast<int>(UpdBoundCount(b[170], kUpdWarPairs, size, 171, 8, "0x1C25 second"));
    ApplyWarPairs(partner, h, b.data() + 171, m, true);
    if ((partner = GetOrCreateGuild(h)) != nullptr) partner->warListKnown = true;
    // Linked last, because the pairs of both lists can themselves set or clear partners.
    LinkAlliance(g, h);
}

void GuildDataManager::ApplyGuildInfo(const uint8_t* body, size_t size) {
    const std::vector<uint8_t> b = UpdBlock(body, size, 244);
    ByteReader r(b.data(), b.size());
    m_GuildId = r.I32();
    m_GuildName = UpdFieldText(b.data(), b.size(), 4, 18);
    m_Notice = UpdFieldText(b.data(), b.size(), 22, 101);
    m_Introduction = UpdFieldText(b.data(), b.size(), 123, 101);
    // The text fields were read by offset, so the reader still stands after the id. The two
    // 101-byte texts at 22 and 123 end at 224.
    r.Seek(224);
    m_GuildPoints = r.U32();
    m_ValueC = r.U32();
    m_ValueD = r.U32();
    m_WareHousePages = r.U8();
    m_GuildRate = r.U8();
    m_AllianceId = r.I32();
    m_GuildFlags = r.U16();
    CDisposer* disposer = CDisposer::GetInstance();
    // All fields are already stored at this point; without a disposer only the requests are
    // skipped.
    if (!disposer) return;
    // Asks for details of both guilds. ApplyGuildDirectoryEntry recognises them by m_AllianceId
    // and m_GuildId, so these must be set before any such entry is applied.
    for (int32_t id : {m_AllianceId, m_GuildId}) {
        if (id == 0) continue;
        ByteWriter request;
        request.I32(id);
        disposer->SendProtocol(0x212A, request.Bytes().data());
    }
}

void GuildDataManager::ApplyGuildDirectoryEntry(const uint8_t* body, size_t size) {
    const std::vector<uint8_t> b = UpdBlock(body, size, 52);
    ByteReader r(b.data(), b.size());
    r.Seek(1);
    const int32_t id = r.I32();
    const int32_t memberCount = r.I32();
    r.Seek(48);
    const int32_t partner = r.I32();
    GuildDirectoryRecord* record = GetOrCreateGuild(id);
    if (!record) return;
    record->name = UpdFieldText(b.data(), b.size(), 9, 18);
    record->masterName = UpdFieldText(b.data(), b.size(), 27, 21);
    record->memberCount = memberCount;
    record->partner = partner;
    // Besides the directory, the entry refreshes the copies kept for the alliance and the own
    // guild. For the own guild that is the master's name alone.
    if (id == m_AllianceId) {
        m_AllianceMasterName = record->masterName;
        m_AllianceName = record->name;
    }
    if (id == m_GuildId) m_MasterName = record->masterName;
}

void GuildDataManager::ApplyInfoPage(int kind, const std::string& name, const std::string& master,
                                     int32_t memberCount, const std::string& notice, int32_t guildId) {
    // Kind 0 fills the own guild's fields and kind 1 the alliance's; any other kind changes
    // nothing.
    if (kind == 0) {
        m_GuildId = guildId;
        m_GuildName = name;
        m_MasterName = master;
        m_MemberCount = memberCount;
        m_Notice = notice;
    } else if (kind == 1) {
        m_AllianceName = name;
        m_AllianceMasterName = master;
        m_AllianceMemberCount = memberCount;
        m_AllianceNotice = notice;
        m_AllianceId = guildId;
    }
}
