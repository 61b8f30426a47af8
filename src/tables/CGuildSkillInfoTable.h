/*
 * Declares the guild skill record, the table that owns such records by skill id, and the global
 * pointer that names a live table.
 */
#pragma once
// Requirements and costs of each guild skill (SkillInfoGuild.bin).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

struct GuildSkillInfo {
    virtual ~GuildSkillInfo() = default;

    uint32_t skillId = 0;
    uint32_t requiredGuildPoints = 0;
    uint32_t requiredLevel = 0;
    uint32_t requiredMaterialCount = 0;
    uint32_t learnCost = 0;
    uint32_t useCost = 0;
};

class CGuildSkillInfoTable {
public:
    static constexpr size_t kRecordSize = 24;

    CGuildSkillInfoTable();
    ~CGuildSkillInfoTable();

    int Load(const char* folder);
    void AddRecord(const uint8_t* record, size_t size);
    // Null for an unknown id. The record still belongs to the table, so the pointer dangles after
    // Clear or the table's destruction.
    const GuildSkillInfo* Find(uint32_t skillId) const;
    void Clear();
    size_t Count() const { return m_Skills.size(); }

private:
    std::map<uint32_t, std::unique_ptr<GuildSkillInfo>> m_Skills;
};

// The start-up sequence knows it by this name.
using GuildSkillTable = CGuildSkillInfoTable;

extern CGuildSkillInfoTable* g_pGuildSkillInfoTable;
