/*
 * Reads 24-byte guild skill records into a map keyed by skill id and answers lookups by id. The
 * constructor publishes the object through a global pointer.
 */
#include "tables/CGuildSkillInfoTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CGuildSkillInfoTable* g_pGuildSkillInfoTable = nullptr;

CGuildSkillInfoTable::CGuildSkillInfoTable() {
    g_pGuildSkillInfoTable = this;
}

CGuildSkillInfoTable::~CGuildSkillInfoTable() {
    Clear();
    // A table built later may have taken over the global pointer, so it is reset only if it still
    // names this object.
    if (g_pGuildSkillInfoTable == this) g_pGuildSkillInfoTable = nullptr;
}

int CGuildSkillInfoTable::Load(const char* folder) {
    if (!folder) return 0;
    CBinTableReader reader(kRecordSize);
    if (!reader.Load((std::string(folder) + "\\SkillInfoGuild.bin").c_str())) return 0;
    for (const TableRecord rec : reader.Records()) AddRecord(rec.data(), rec.size());
    return 1;
}

void CGuildSkillInfoTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    auto info = std::make_unique<GuildSkillInfo>();
    info->skillId = v.U32(0);
    info->requiredGuildPoints = v.U32(4);
    info->requiredLevel = v.U32(8);
    info->requiredMaterialCount = v.U32(12);
    info->learnCost = v.U32(16);
    info->useCost = v.U32(20);
    // The fields count only if the view is still good after all six reads; otherwise the partly
    // filled record is dropped.
    if (!v.Ok()) return;
    const uint32_t id = info->skillId;
    // emplace leaves an existing entry alone: the first record of an id wins, also across repeated
    // loads, since Load does not clear the map.
    m_Skills.emplace(id, std::move(info));
}

const GuildSkillInfo* CGuildSkillInfoTable::Find(uint32_t skillId) const {
    auto it = m_Skills.find(skillId);
    return it == m_Skills.end() ? nullptr : it->second.get();
}

void CGuildSkillInfoTable::Clear() {
    m_Skills.clear();
}
