#pragma once
// The client's one store of guild knowledge: the local player's own guild and its alliance, the guild
// directory (every guild the client has heard of, with its alliance partner and war opponents), the
// guild marks and the guild's points. The guild notices of the chat family and the login guild record
// write it; names over heads, colours, attack rules, the NPC owner line and the windows ask it.
// A guild's id is its founder's character id; a character without a guild carries its own id.
// It owns the guild warehouse, made when first needed, the member list, the two member summary lists and
// the guild skill levels, and builds the guild requests. The directory is bounded (the oldest record goes
// first), as are the war lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/ResHandle.h"
#include "item/CItemStorages.h"

class CPlayer;
class HalixTexture;

struct GuildDirectoryRecord {
    static constexpr size_t kMaxOpponents = 64;

    int32_t id = 0;
    std::string name;
    int32_t memberCount = 0;
    std::string masterName;
    int32_t rank = 0;
    int32_t partner = 0;
    int32_t listValue = 0;
    bool acceptsWar = false;
    bool acceptsAlliance = false;
    int32_t extraA = 0;
    int32_t extraB = 0;
    int32_t extraC = 0;
    int32_t warState = -1;
    bool inGuildList = false;
    bool warListKnown = false;
    std::vector<int32_t> opponents;

    // False when the id is listed already (or the list is full).
    bool AddOpponent(int32_t guildId);
    void RemoveOpponent(int32_t guildId);
    bool HasOpponent(int32_t guildId) const;
    int32_t GetOpponentAt(size_t index) const { return index < opponents.size() ? opponents[index] : 0; }
};

// One member of the own guild, from a 49-byte member entry.
struct GuildMemberRecord {
    static constexpr size_t kEntrySize = 49;

    bool online = false;
    int32_t rank = 0;
    HalixID2 key;
    std::string name;
    int32_t level = 0;
    int32_t grade = 0;
    int32_t authority = 0;
    int64_t value = 0;
    int32_t typeWord = 0;
    std::string textA, textB;
    int32_t treeDepth = 0;
    int32_t treePosition = 0;
    bool authorityFlags[5] = {};
    bool gradeFlags[5] = {};

    // False when the entry is shorter than a member entry.
    static bool FromEntry(const uint8_t* entry, size_t size, GuildMemberRecord* out);
    void SetAuthority(int32_t bits);
    void SetGrade(int32_t newGrade);
};

// A member summary, from a 34-byte entry.
struct GuildRankMemberRecord {
    static constexpr size_t kEntrySize = 34;

    HalixID2 key;
    std::string name;
    int32_t rank = 0;
    bool online = false;
    int32_t level = 0;
    int32_t grade = 0;
    int32_t formationValue = 0;
    HalixID2 superior;
    std::vector<HalixID2> subordinates;

    static bool FromEntry(const uint8_t* entry, size_t size, GuildRankMemberRecord* out);
};

// The member formation: 1023 nodes in ten levels, breadth first (children of i are 2i+1 and 2i+2).
namespace GuildMemberTree {
constexpr int kNodes = 1023;
constexpr int kLevels = 10;
// The node of (depth 1-10, position 1..2^(depth-1)); -1 for anything else.
int NodeIndex(int32_t depth, int32_t position);
int DepthOf(int node);
// Rank earned by a node from the members below it, capped by the member's level except at the root.
// levelAt(node) gives the level of the node's member, or -1 when the node is empty.
template <typename LevelAt>
int ComputeNodeRank(int node, int level, const LevelAt& levelAt);
}  // namespace GuildMemberTree

// A requested mark has no picture until the reply to its request brings one.
struct GuildMarkRecord {
    int32_t guildId = 0;
    ResHandle texture;
    // The emblem decoded from the bytes of a mark reply.
    std::shared_ptr<HalixTexture> picture;
};

// A known guild of the directory, with its allies.
using GuildRecord = GuildDirectoryRecord;
using GuildMarkMap = std::map<int32_t, GuildMarkRecord>;

class GuildDataManager {
public:
    static constexpr size_t kMaxRecords = 1024;

    static GuildDataManager& Instance();

    // Relation questions.
    bool IsMaster() const;
    bool IsMyGuild(int32_t guildId) const;
    bool HasGuild() const;
    bool HasAlliance() const { return !m_AllianceName.empty() || m_AllianceId != 0; }
    bool IsAllianceGuild(int32_t guildId) const;
    // b is hostile to a: at war with a or a's partner, or the partner of a guild at war with either.
    bool IsAlliedGuild(int32_t a, int32_t b) const;
    bool IsAlliedWithMyGuild(int32_t guildId) const;
    // The war NPC's situation list asks the same question under this name.
    bool IsHostileToPartner(int32_t a, int32_t b) const { return IsAlliedGuild(a, b); }

    const GuildDirectoryRecord* FindGuild(int32_t guildId) const;
    // Null for id 0 (or when the directory cannot make room).
    GuildDirectoryRecord* GetOrCreateGuild(int32_t guildId);
    // Every directory record, by guild id.
    const std::map<int32_t, GuildDirectoryRecord>& GetDirectory() const { return m_Directory; }

    int32_t GetGuildId() const { return m_GuildId; }
    const std::string& GetGuildName() const { return m_GuildName; }
    int32_t GetAllianceId() const { return m_AllianceId; }
    const std::string& GetAllianceName() const { return m_AllianceName; }
    int32_t GetGuildRate() const { return m_GuildRate; }
    const std::string& GetGuildMasterName() const { return m_MasterName; }
    int32_t GetMemberCount() const { return m_MemberCount; }
    void SetMemberCount(int32_t count) { m_MemberCount = count; }
    const std::string& GetAllianceMasterName() const { return m_AllianceMasterName; }
    int32_t GetAllianceMemberCount() const { return m_AllianceMemberCount; }
    const std::string& GetNotice() const { return m_Notice; }
    const char* GetNoticeText() const { return m_Notice.c_str(); }
    void SetNotice(const std::string& text) { m_Notice = text; }
    const std::string& GetAllianceNotice() const { return m_AllianceNotice; }
    const std::string& GetIntroduction() const { return m_Introduction; }
    void SetIntroduction(const std::string& text) { m_Introduction = text; }
    uint16_t GetGuildFlags() const { return m_GuildFlags; }
    void SetGuildFlags(uint16_t flags) { m_GuildFlags = flags; }
    int32_t GetWareHousePages() const { return m_WareHousePages; }
    void SetWareHousePages(int32_t pages) { m_WareHousePages = pages; }
    uint32_t GetValueC() const { return m_ValueC; }
    uint32_t GetValueD() const { return m_ValueD; }
    void SetValueC(uint32_t value) { m_ValueC = value; }
    void SetValueD(uint32_t value) { m_ValueD = value; }
    int32_t GetListACounter() const { return m_ListACounter; }
    int32_t GetRankedMemberCount() const { return m_RankedMemberCount; }
    void SetRankedMemberCount(int32_t count) { m_RankedMemberCount = count; }
    int32_t GetListBCounter(int i) const { return m_ListBCounters[i & 1]; }
    bool HasNewGuildFeatures() const { return m_bNewGuildFeatures; }
    // The local player's guild authority bits (0xFF the master, 0 without a guild).
    uint8_t GetLocalAuthority() const { return m_LocalAuthority; }
    void SetLocalAuthority(uint8_t bits) { m_LocalAuthority = bits; }
    void SetGuildId(int32_t guildId) { m_GuildId = guildId; }
    void SetGuildNameText(const std::string& name) { m_GuildName = name; }
    void SetAllianceGuildId(int32_t guildId) { m_AllianceId = guildId; }
    void SetAllianceName(const std::string& name) { m_AllianceName = name; }
    void SetGuildRate(int32_t rate) { m_GuildRate = rate; }

    // Result codes of guild replies and of refusals decided here, as one chat line; 0 when nothing printed.
    int ShowResultMessage(uint32_t code) const;
    static std::string GetWarStateText(int32_t state);
    static int64_t CountToFee(int32_t memberCount) { return static_cast<int64_t>(memberCount) * 100000; }
    static int64_t GetRequestFee(int32_t) { return 0; }

    // The server's guild notices.
    void OnGuildCreated(int32_t guildId, const std::string& name);
    void OnGuildDissolvedOld(int32_t guildId);
    void OnGuildDissolved(int32_t guildId);
    void OnMemberJoined(uint32_t memberId, int32_t guildId, const std::string& memberName,
                        const std::string& guildName);
    void OnMemberLeft(uint32_t memberId, int32_t guildId, bool expelled, const std::string& memberName,
                      const std::string& guildName);
    void OnJoinResult(bool accepted);
    void OnLeaveResult();
    void OnLeaveResultAlt();
    void OnMemberJoinedOld(uint32_t memberId, int32_t guildId, const std::string& memberName,
                           const std::string& guildName);
    void OnMemberLeftOld(uint32_t memberId, int32_t guildId, bool expelled, const std::string& memberName,
                         const std::string& guildName);
    void OnMemberLeftAlt(uint32_t memberId, int32_t guildId, bool expelled, const std::string& memberName,
                         const std::string& guildName);
    void OnGuildRateSet(int32_t rate);

    // Lists and relations from the server; each takes the body as received (shorter bodies read as zeros).
    void SetGuildList(const uint8_t* body, size_t size);
    void UpdateGuildListWarInfo(const uint8_t* body, size_t size);
    void UpdateGuildListExtra(const uint8_t* body, size_t size);
    void SetMyWarList(const uint8_t* body, size_t size);
    void SetGuildWarList(const uint8_t* body, size_t size);
    // Own guild information (0x2103) and a directory entry (0x212A).
    void ApplyGuildInfo(const uint8_t* body, size_t size);
    void ApplyGuildDirectoryEntry(const uint8_t* body, size_t size);
    // Second-generation info page (0x1C03): kind 0 the own guild, 1 the alliance; the id is that guild's.
    void ApplyInfoPage(int kind, const std::string& name, const std::string& master, int32_t memberCount,
                       const std::string& notice, int32_t guildId);

    // Members of the own guild, in arrival order.
    const std::vector<GuildMemberRecord>& GetMembers() const { return m_Members; }
    GuildMemberRecord* FindMember(uint32_t characterId);
    void ClearMembers() { m_Members.clear(); }
    bool AddMember(const uint8_t* entry, size_t size);
    void AddMemberRecord(const GuildMemberRecord& record);
    bool RemoveMember(uint32_t characterId);
    // Reorders the member list (members are found by id, so nothing holds their places).
    template <typename Less>
    void SortMembers(const Less& less) {
        std::stable_sort(m_Members.begin(), m_Members.end(), less);
    }
    // 0x2112: places a member in the formation (0, 0 takes it out); false for a place outside the tree.
    bool PlaceMember(uint32_t characterId, int32_t depth, int32_t position);
    // 0x2114: the member's authority and grade; the local player's too when it is the member.
    void SetMemberAuthority(uint32_t characterId, int32_t authority, int32_t grade);
    // Node table and ranks from the members' places; member count := online members, ranked count :=
    // members with a rank. Returns the character id on each node (0 = empty).
    std::vector<uint32_t> RebuildMemberTree();

    const std::vector<GuildRankMemberRecord>& GetRankMembersA() const { return m_RankMembersA; }
    const std::vector<GuildRankMemberRecord>& GetRankMembersB() const { return m_RankMembersB; }
    void ClearRankMemberListA() { m_RankMembersA.clear(); }
    void ClearRankMemberListB() { m_RankMembersB.clear(); }
    bool AddRankMemberA(const uint8_t* entry, size_t size);
    bool AddRankMemberB(const uint8_t* entry, size_t size);
    // The grade of the member with that id in list A (or B); false when the list has no such member.
    bool SetRankMemberGrade(bool listB, uint32_t characterId, int32_t grade);
    void SetListACounters(int32_t counter, int32_t ranked) {
        m_ListACounter = counter;
        m_RankedMemberCount = ranked;
    }
    void SetListBCounters(int32_t a, int32_t b) {
        m_ListBCounters[0] = a;
        m_ListBCounters[1] = b;
    }

    static constexpr uint16_t kFirstSkill = 36865;
    static constexpr uint16_t kLastSkill = 36939;
    void ClearSkillLevels() { m_SkillLevels.clear(); }
    void SetSkillLevel(uint16_t skillId, uint8_t level);
    int GetSkillLevel(uint16_t skillId) const;
    // A member who is not the master may use a guild skill the guild holds at level 2.
    bool IsSkillUsableByMembers(uint16_t skillId) const;

    // Requests the player starts; false when refused here (the refusal is printed).
    bool InviteToGuild(uint32_t typeWord, uint32_t characterId);
    bool RequestJoinGuild(uint32_t typeWord, uint32_t characterId);
    bool ShowGuildInvitation(uint32_t typeWord, uint32_t characterId);
    bool ShowJoinRequest(uint32_t typeWord, uint32_t characterId);
    bool ConfirmLeaveGuild();
    bool ConfirmLeaveGuildAlt();
    bool ConfirmLeaveNewGuild();
    void RequestAlliance(int32_t guildId);
    void RequestBreakAlliance();
    void DeclareGuildWar(int32_t guildId, float value);
    void RequestRefusalWithFee(int32_t guildId);
    void RequestRefusal(int32_t guildId);
    void SendGuildProposal(int32_t guildId);
    void ShowGuildProposal(int32_t guildId, const std::string& name);
    void AnswerGuildProposal(int32_t guildId, bool answer);
    void RequestSetGuildRate(int32_t rate);

    // The war lists of the guilds in view, one request at a time. A request is given up after
    // kWarListTimeoutMs; a guild whose request failed or timed out is not asked again before its back-off
    // ends.
    static constexpr uint32_t kWarListTimeoutMs = 10000;
    static constexpr uint32_t kWarListBackOffMs = 30000;
    bool RequestGuildWarList(int32_t guildId);
    bool IsWarListPending() const { return m_bWarListPending; }
    void OnWarListReply(bool failed);
    void ResetGuildToSelf();
    void ClearAlliance();
    void ClearGuildInfo();
    void RemoveOpponentEverywhere(int32_t guildId);
    void ResetWarData();
    void LinkAlliance(int32_t a, int32_t b);
    void UnlinkAlliance(int32_t a, int32_t b);
    void AddWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner);
    void RemoveWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner);
    void RemoveGuild(int32_t guildId);
    void ClearDirectory();

    const GuildMarkRecord* FindGuildMark(int32_t guildId) const;
    // An empty mark record unless one exists, so that a mark is asked for once.
    void AddPendingGuildMark(int32_t guildId);
    void SetGuildMarkTexture(int32_t guildId, const ResHandle& texture);
    // The emblem from an image file held in memory (DDS, PNG, BMP, TGA, JPEG); a guild that has one keeps
    // it. False when the bytes do not decode (the entry stays without picture) or no device exists.
    bool SetGuildMark(int32_t guildId, int width, int height, const uint8_t* image, size_t size);
    size_t GetMarkCount() const { return m_Marks.size(); }

    // The guild's skill points and guild points, as the guild replies give them.
    int64_t GetGuildSkillPoints() const { return m_GuildSkillPoints; }
    void SetGuildSkillPoints(int64_t points) { m_GuildSkillPoints = points; }
    uint32_t GetGuildPoints() const { return m_GuildPoints; }
    void SetGuildPoints(uint32_t points) { m_GuildPoints = points; }

    // The guild warehouse, made on first need.
    void CreateWareHouse();
    CGuildWareHouse& WareHouse();
    // Items move inside the warehouse while the guild id is 0, or the player has a guild it founded.
    bool MayMoveWareHouseItems() const;

    // Everything back to the state of a new store.
    void Clear();

    // Guild rank 1 to 10 (texts 7701-7710) and guild grade 1 to 5 (texts 7584 down to 7580); empty
    // for any other value.
    static std::string GetGuildRankName(int32_t rank);
    static std::string GetGuildGradeName(int32_t grade);

    // The player tied to a member or request id: 0 when there is none.
    static uint32_t LocalPlayerId();

    // Every player in view whose guild id or own id is the guild's takes its name; every player of a
    // gone guild goes back to its own id without a name.
    static void SetPlayersGuild(int32_t guildId, const std::string& name);
    static void ClearPlayersGuild(int32_t guildId);

private:
    void ApplyWarPairs(GuildDirectoryRecord* owner, int32_t ownerId, const uint8_t* pairs, int count,
                       bool linkPartners);
    void ReadListEntry(const uint8_t* entry, GuildDirectoryRecord* record);
    void SetWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner, bool atWar);
    void MemberLeft(uint32_t memberId, int32_t guildId, const std::string& memberName,
                    const std::string& guildName, int32_t ownText, int32_t otherText);

    std::string m_MasterName;
    std::string m_GuildName;
    int32_t m_MemberCount = 0;
    int32_t m_GuildId = 0;
    std::string m_AllianceName;
    int32_t m_AllianceId = 0;
    std::string m_AllianceMasterName;
    int32_t m_AllianceMemberCount = 0;
    uint16_t m_GuildFlags = 0;
    std::string m_Notice;
    std::string m_AllianceNotice;
    std::string m_Introduction;
    int32_t m_ListACounter = 0;
    int32_t m_RankedMemberCount = 0;
    int32_t m_ListBCounters[2] = {};
    uint32_t m_ValueC = 0;
    uint32_t m_ValueD = 0;
    int32_t m_WareHousePages = 0;
    int32_t m_GuildRate = 0;
    bool m_bNewGuildFeatures = false;
    uint8_t m_LocalAuthority = 0;
    bool m_bWarListPending = false;
    int32_t m_WarListGuild = 0;
    uint32_t m_WarListSentAt = 0;
    std::map<int32_t, uint32_t> m_WarListRetryAt;
    std::map<uint16_t, uint8_t> m_SkillLevels;
    std::vector<GuildRankMemberRecord> m_RankMembersA;
    std::vector<GuildRankMemberRecord> m_RankMembersB;
    std::vector<GuildMemberRecord> m_Members;
    uint32_t m_GuildPoints = 0;
    int64_t m_GuildSkillPoints = 0;
    std::map<int32_t, GuildDirectoryRecord> m_Directory;
    std::deque<int32_t> m_DirectoryOrder;
    GuildMarkMap m_Marks;
    std::deque<int32_t> m_MarkOrder;
    std::unique_ptr<CGuildWareHouse> m_pWareHouse;
};

template <typename LevelAt>
int GuildMemberTree::ComputeNodeRank(int node, int level, const LevelAt& levelAt) {
    static constexpr int kMinLevel[kLevels] = {1, 10, 20, 29, 38, 45, 52, 58, 64, 70};
    if (node < 0 || node >= kNodes) return 1;
    int rank = 1;
    const int left = 2 * node + 1;
    if (left <= kNodes - 2) {
        const int leftLevel = levelAt(left);
        const int rightLevel = levelAt(left + 1);
        const int c = leftLevel >= 0 ? ComputeNodeRank(left, leftLevel, levelAt) : 0;
        const int r = rightLevel >= 0 ? ComputeNodeRank(left + 1, rightLevel, levelAt) : 0;
        rank = c == r ? (c > 0 ? c + 1 : 1) : std::max(std::max(c, r), 1);
    }
    if (node == 0) return rank;
    int capped = 0;
    for (int i = 0; i < rank && i < kLevels && level >= kMinLevel[i]; ++i) ++capped;
    return capped;
}
