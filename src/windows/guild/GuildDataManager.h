#pragma once
// Minimal for now: the guild data manager as the names over entities ask it: the local player's own
// guild (its entity's guild id), the alliance and allied guilds, the guild directory's names and the
// guild mark records. Nothing fills the alliances, the directory or the mark pictures yet: the guilds
// subsystem replaces this class with its own, which its messages fill. Records are bounded (the
// oldest goes first); the first use of each question is logged.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "core/ResHandle.h"

struct GuildRecord {
    int32_t id = 0;
    std::string name;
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

    bool IsMyGuild(int32_t guildId) const;
    bool IsAllianceGuild(int32_t guildId) const;
    bool IsAlliedWithMyGuild(int32_t guildId) const;
    bool HasGuild() const;
    const GuildRecord* FindGuild(int32_t guildId) const;
    const GuildMarkRecord* FindGuildMark(int32_t guildId) const;
    // An empty mark record unless one exists, so that a mark is asked for once.
    void AddPendingGuildMark(int32_t guildId);

    // The guild's skill points, as the guild skill replies give them.
    int64_t GetGuildSkillPoints() const { return m_GuildSkillPoints; }
    void SetGuildSkillPoints(int64_t points) { m_GuildSkillPoints = points; }
    void SetAllianceGuild(int32_t guildId) { m_AllianceGuild = guildId; }
    void SetAllied(int32_t guildId, bool allied);
    void SetGuildName(int32_t guildId, const std::string& name);
    void SetGuildMarkTexture(int32_t guildId, const ResHandle& texture);
    size_t GetMarkCount() const { return m_Marks.size(); }
    void Clear();

    // Item explanations: the name of guild rank 1 to 10 (texts 7701-7710), empty for any other rank.
    static std::string GetGuildRankName(int32_t rank);

private:
    int32_t MyGuildId() const;

    int32_t m_AllianceGuild = 0;
    int64_t m_GuildSkillPoints = 0;
    std::set<int32_t> m_Allied;
    std::map<int32_t, GuildRecord> m_Directory;
    std::deque<int32_t> m_DirectoryOrder;
    std::map<int32_t, GuildMarkRecord> m_Marks;
    std::deque<int32_t> m_MarkOrder;
};
