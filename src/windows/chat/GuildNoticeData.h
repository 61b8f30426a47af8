#pragma once
// Stand-in for the guild data manager until the guilds subsystem is built: the own guild, the alliance,
// the guild level and the guild directory as the chat family's guild notices change them, with the
// chat lines those notices print. The local player's own guild id and name are kept on its entity.
// The directory is bounded (a server cannot grow it without limit); the first use is logged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GuildNoticeData {
public:
    static constexpr size_t kMaxDirectory = 1024;
    static constexpr size_t kMaxRelated = 64;

    struct Entry {
        uint32_t partner = 0;
        std::vector<uint32_t> related;
    };

    static GuildNoticeData& Instance();
    void Reset();

    bool IsMyGuild(uint32_t guildId) const;
    bool IsAllianceGuild(uint32_t guildId) const;

    void SetGuildName(uint32_t guildId, const std::string& name);
    void RemoveGuild(uint32_t guildId);
    void OnMemberJoined(uint32_t memberId, uint32_t guildId, const std::string& memberName,
                        const std::string& guildName);
    // removed: the member was put out (0x1F1E) rather than leaving (0x1F12).
    void OnMemberLeft(uint32_t memberId, uint32_t guildId, bool flag, const std::string& memberName,
                      bool removed);
    void SetAllianceName(const std::string& name);
    void ClearAlliance();
    void SetAlliance(uint32_t a, uint32_t b);
    void ClearPartners(uint32_t a, uint32_t b);
    void ChangeRelation(uint32_t a, uint32_t aPartner, uint32_t b, uint32_t bPartner, bool add);
    void SetLevel(uint8_t level) { m_Level = level; }

    // The guild the local player belongs to (0 for none), as its entity holds it.
    uint32_t PlayerGuildId() const;
    const Entry* Find(uint32_t guildId) const;

    uint32_t m_GuildId = 0;
    std::string m_GuildName;
    uint32_t m_AllianceId = 0;
    std::string m_AllianceName;
    uint8_t m_Level = 0;

private:
    Entry* Touch(uint32_t guildId);
    void ClearPlayerGuild();

    std::map<uint32_t, Entry> m_Directory;
};
