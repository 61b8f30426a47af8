#include "windows/guild/GuildDataManager.h"

#include "core/ClientLog.h"
#include "entity/NetEntityClass2.h"
#include "tables/CTextTable.h"
#include "world/SceneGraphClass.h"

namespace {

// Logged once per question; asked for every entity in every frame, so the flag is checked first.
void GuildStandInUsed(bool& logged, const char* what) {
    if (logged) return;
    logged = true;
    ClientLog("guilds: stand-in guild data answers %s", what);
}

// Inserts into a bounded record map, dropping the oldest entry when it is full.
template <typename Record>
Record& BoundedInsert(std::map<int32_t, Record>& records, std::deque<int32_t>& order, int32_t key) {
    auto it = records.find(key);
    if (it != records.end()) return it->second;
    while (records.size() >= GuildDataManager::kMaxRecords && !order.empty()) {
        records.erase(order.front());
        order.pop_front();
    }
    order.push_back(key);
    return records[key];
}

}  // namespace

GuildDataManager& GuildDataManager::Instance() {
    static GuildDataManager instance;
    return instance;
}

int32_t GuildDataManager::MyGuildId() const {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* local = scene ? dynamic_cast<const NetEntityClass2*>(scene->GetLocalPlayer()) : nullptr;
    return local ? static_cast<int32_t>(local->GetGuildId()) : 0;
}

bool GuildDataManager::IsMyGuild(int32_t guildId) const {
    static bool logged = false;
    GuildStandInUsed(logged, "IsMyGuild");
    return guildId != 0 && guildId == MyGuildId();
}

bool GuildDataManager::IsAllianceGuild(int32_t guildId) const {
    static bool logged = false;
    GuildStandInUsed(logged, "IsAllianceGuild");
    return guildId != 0 && guildId == m_AllianceGuild;
}

bool GuildDataManager::IsAlliedWithMyGuild(int32_t guildId) const {
    static bool logged = false;
    GuildStandInUsed(logged, "IsAlliedWithMyGuild");
    return guildId != 0 && m_Allied.count(guildId) != 0;
}

bool GuildDataManager::HasGuild() const {
    static bool logged = false;
    GuildStandInUsed(logged, "HasGuild");
    return MyGuildId() != 0;
}

const GuildRecord* GuildDataManager::FindGuild(int32_t guildId) const {
    static bool logged = false;
    GuildStandInUsed(logged, "FindGuild");
    auto it = m_Directory.find(guildId);
    return it == m_Directory.end() ? nullptr : &it->second;
}

const GuildMarkRecord* GuildDataManager::FindGuildMark(int32_t guildId) const {
    static bool logged = false;
    GuildStandInUsed(logged, "FindGuildMark");
    auto it = m_Marks.find(guildId);
    return it == m_Marks.end() ? nullptr : &it->second;
}

void GuildDataManager::AddPendingGuildMark(int32_t guildId) {
    BoundedInsert(m_Marks, m_MarkOrder, guildId).guildId = guildId;
}

void GuildDataManager::SetAllied(int32_t guildId, bool allied) {
    if (!allied) {
        m_Allied.erase(guildId);
    } else if (m_Allied.size() < kMaxRecords) {
        m_Allied.insert(guildId);
    }
}

void GuildDataManager::SetGuildName(int32_t guildId, const std::string& name) {
    GuildRecord& record = BoundedInsert(m_Directory, m_DirectoryOrder, guildId);
    record.id = guildId;
    record.name = name;
}

void GuildDataManager::SetGuildMarkTexture(int32_t guildId, const ResHandle& texture) {
    GuildMarkRecord& record = BoundedInsert(m_Marks, m_MarkOrder, guildId);
    record.guildId = guildId;
    record.texture = texture;
}

void GuildDataManager::Clear() {
    m_AllianceGuild = 0;
    m_GuildSkillPoints = 0;
    m_Allied.clear();
    m_Directory.clear();
    m_DirectoryOrder.clear();
    m_Marks.clear();
    m_MarkOrder.clear();
}

std::string GuildDataManager::GetGuildRankName(int32_t rank) {
    constexpr int32_t kFirstRankText = 7700;
    if (rank < 1 || rank > 10) return {};
    return GameText(kFirstRankText + rank);
}
