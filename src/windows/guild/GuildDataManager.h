#pragma once
// The client's one store of guild knowledge: the local player's own guild and its alliance, the guild
// directory (every guild the client has heard of, with its alliance partner and war opponents), the
// guild marks and the guild's points. The guild notices of the chat family and the login guild record
// write it; names over heads, colours, attack rules, the NPC owner line and the windows ask it.
// A guild's id is its founder's character id; a character without a guild carries its own id.
// It owns the guild warehouse, made when first needed. Minimal for now: no member lists, skill levels or
// guild windows (the guilds subsystem adds them). The directory is bounded (the oldest record goes first), as
// are the war lists.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "item/CItemStorages.h"

class CPlayer;

struct GuildDirectoryRecord {
    static constexpr size_t kMaxOpponents = 64;

    int32_t id = 0;
    std::string name;
    int32_t memberCount = 0;
    std::string masterName;
    int32_t rank = 0;
    int32_t partner = 0;
    std::vector<int32_t> opponents;

    // False when the id is listed already (or the list is full).
    bool AddOpponent(int32_t guildId);
    void RemoveOpponent(int32_t guildId);
    bool HasOpponent(int32_t guildId) const;
};

// A requested mark has no picture until the reply to its request brings one.
struct GuildMarkRecord {
    int32_t guildId = 0;
    ResHandle texture;
};

class GuildDataManager {
public:
    static constexpr size_t kMaxRecords = 1024;

    static GuildDataManager& Instance();

    // Relation questions.
    bool IsMyGuild(int32_t guildId) const;
    bool HasGuild() const;
    bool HasAlliance() const { return !m_AllianceName.empty() || m_AllianceId != 0; }
    bool IsAllianceGuild(int32_t guildId) const;
    // b is hostile to a: at war with a or a's partner, or the partner of a guild at war with either.
    bool IsAlliedGuild(int32_t a, int32_t b) const;
    bool IsAlliedWithMyGuild(int32_t guildId) const;

    const GuildDirectoryRecord* FindGuild(int32_t guildId) const;
    // Null for id 0 (or when the directory cannot make room).
    GuildDirectoryRecord* GetOrCreateGuild(int32_t guildId);

    int32_t GetGuildId() const { return m_GuildId; }
    const std::string& GetGuildName() const { return m_GuildName; }
    int32_t GetAllianceId() const { return m_AllianceId; }
    const std::string& GetAllianceName() const { return m_AllianceName; }
    int32_t GetGuildRate() const { return m_GuildRate; }
    void SetGuildId(int32_t guildId) { m_GuildId = guildId; }
    void SetGuildNameText(const std::string& name) { m_GuildName = name; }
    void SetAllianceGuildId(int32_t guildId) { m_AllianceId = guildId; }
    void SetAllianceName(const std::string& name) { m_AllianceName = name; }
    void SetGuildRate(int32_t rate) { m_GuildRate = rate; }

    // The server's guild notices.
    void OnGuildCreated(int32_t guildId, const std::string& name);
    void OnGuildDissolvedOld(int32_t guildId);
    void OnMemberJoinedOld(uint32_t memberId, int32_t guildId, const std::string& memberName,
                           const std::string& guildName);
    void OnMemberLeftOld(uint32_t memberId, int32_t guildId, bool expelled, const std::string& memberName,
                         const std::string& guildName);
    void OnMemberLeftAlt(uint32_t memberId, int32_t guildId, bool expelled, const std::string& memberName,
                         const std::string& guildName);
    void OnGuildRateSet(int32_t rate);

    // Directory and alliance upkeep.
    void ResetGuildToSelf();
    void ClearAlliance();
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
    size_t GetMarkCount() const { return m_Marks.size(); }

    // The guild's skill points and guild points, as the guild replies give them.
    int64_t GetGuildSkillPoints() const { return m_GuildSkillPoints; }
    void SetGuildSkillPoints(int64_t points) { m_GuildSkillPoints = points; }
    uint32_t GetGuildPoints() const { return m_GuildPoints; }
    void SetGuildPoints(uint32_t points) { m_GuildPoints = points; }

    // The guild warehouse, made on first need.
    CGuildWareHouse& WareHouse();
    // Items move inside the warehouse while the guild id is 0, or the player has a guild it founded.
    bool MayMoveWareHouseItems() const;

    // Everything back to the state of a new store.
    void Clear();

    // Guild rank 1 to 10 (texts 7701-7710) and guild grade 1 to 5 (texts 7584 down to 7580); empty
    // for any other value.
    static std::string GetGuildRankName(int32_t rank);
    static std::string GetGuildGradeName(int32_t grade);

    // Every player in view whose guild id or own id is the guild's takes its name; every player of a
    // gone guild goes back to its own id without a name.
    static void SetPlayersGuild(int32_t guildId, const std::string& name);
    static void ClearPlayersGuild(int32_t guildId);

private:
    void SetWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner, bool atWar);
    void MemberLeft(uint32_t memberId, int32_t guildId, const std::string& memberName,
                    const std::string& guildName, int32_t ownText, int32_t otherText);

    std::string m_GuildName;
    int32_t m_GuildId = 0;
    std::string m_AllianceName;
    int32_t m_AllianceId = 0;
    int32_t m_GuildRate = 0;
    uint32_t m_GuildPoints = 0;
    int64_t m_GuildSkillPoints = 0;
    std::map<int32_t, GuildDirectoryRecord> m_Directory;
    std::deque<int32_t> m_DirectoryOrder;
    std::map<int32_t, GuildMarkRecord> m_Marks;
    std::deque<int32_t> m_MarkOrder;
    std::unique_ptr<CGuildWareHouse> m_pWareHouse;
};
