#include "effect/ParticleAffector.h"

#include "effect/AffectorSettingTable.h"

ParticleAffector::ParticleAffector(std::string typeName) : m_TypeName(std::move(typeName)) {}

ParticleAffector::~ParticleAffector() = default;

const AffectorSettingTable* ParticleAffector::FindSettingTable() const {
    if (m_SettingTableName.empty()) return nullptr;
    const auto& tables = AffectorSettingTables();
    const auto it = tables.find(EffectTypeName(m_SettingTableName));
    return it == tables.end() ? nullptr : &it->second;
}

AffectorSettingTable* ParticleAffector::MutableSettingTable() {
    return const_cast<AffectorSettingTable*>(FindSettingTable());
}

bool ParticleAffector::CreateSettingTable(const char* className) {
    m_SettingTableName = className;
    return AffectorSettingTables().emplace(EffectTypeName(m_SettingTableName), AffectorSettingTable()).second;
}

EffectTypeName ParticleAffector::GetSetting(const EffectTypeName& name) const {
    const AffectorSettingTable* table = FindSettingTable();
    if (!table) return EffectTypeName();
    const AffectorSettingAccessor* accessor = table->FindAccessor(name);
    return accessor ? accessor->Get(*this) : EffectTypeName();
}
