#pragma once
// Named settings of the affector classes that describe theirs: one table per class, made by the first
// affector of that class and kept for the whole run, so settings can be read, written and copied as text.
#include <cstdint>
#include <map>
#include <vector>

#include "effect/EffectTypeName.h"

class ParticleAffector;

// Reads and writes one kind of setting as text; one shared instance per kind.
class AffectorSettingAccessor {
public:
    virtual ~AffectorSettingAccessor() = default;
    virtual EffectTypeName Get(const ParticleAffector& affector) const = 0;
    virtual void Set(ParticleAffector& affector, const EffectTypeName& value) const = 0;
};

struct AffectorSettingInfo {
    EffectTypeName name;
    EffectTypeName description;
    int32_t valueType = 0;
};

class AffectorSettingTable {
public:
    // The accessor is not owned. A name declared twice keeps its first accessor.
    void AddSetting(AffectorSettingInfo info, const AffectorSettingAccessor* accessor);
    const AffectorSettingAccessor* FindAccessor(const EffectTypeName& name) const;
    // In declaration order.
    const std::vector<AffectorSettingInfo>& GetSettings() const { return m_Settings; }

private:
    std::vector<AffectorSettingInfo> m_Settings;
    std::map<EffectTypeName, const AffectorSettingAccessor*> m_Accessors;
};

// Class name to table, for the whole process.
std::map<EffectTypeName, AffectorSettingTable>& AffectorSettingTables();

// The shared accessors.
const AffectorSettingAccessor& ForceVectorAccessor();
const AffectorSettingAccessor& ApplicationModeAccessor();
const AffectorSettingAccessor& RedAmountAccessor();
const AffectorSettingAccessor& GreenAmountAccessor();
const AffectorSettingAccessor& BlueAmountAccessor();
const AffectorSettingAccessor& AlphaAmountAccessor();
