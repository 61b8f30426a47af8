/*
 * Reads and writes affector settings by name, as text, through a table shared by all affectors
 * that name the same class. CreateSettingTable must run first, because it stores the name by which
 * each later call finds the table.
 */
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
    // The cast is valid because the tables sit in a map that is not const; CreateSettingTable adds
    // to it.
    return const_cast<AffectorSettingTable*>(FindSettingTable());
}

bool ParticleAffector::CreateSettingTable(const char* className) {
    m_SettingTableName = className;
    // An existing table is left as it is and false comes back, so a second affector of a class
    // does not declare the settings again.
    return AffectorSettingTables().emplace(EffectTypeName(m_SettingTableName), AffectorSettingTable()).second;
}

bool ParticleAffector::SetSetting(const EffectTypeName& name, const EffectTypeName& value) {
    const AffectorSettingTable* table = FindSettingTable();
    if (!table) return false;
    const AffectorSettingAccessor* accessor = table->FindAccessor(name);
    if (!accessor) return false;
    accessor->Set(*this, value);
    return true;
}

EffectTypeName ParticleAffector::GetSetting(const EffectTypeName& name) const {
    const AffectorSettingTable* table = FindSettingTable();
    if (!table) return EffectTypeName();
    const AffectorSettingAccessor* accessor = table->FindAccessor(name);
    return accessor ? accessor->Get(*this) : EffectTypeName();
}

// Values are written through other's own table, so a setting that other does not know is passed
// over without a report.
void ParticleAffector::CopySettingsTo(ParticleAffector* other) const {
    const AffectorSettingTable* table = FindSettingTable();
    if (!table || !other) return;
    for (const AffectorSettingInfo& setting : table->GetSettings())
        other->SetSetting(setting.name, GetSetting(setting.name));
}
