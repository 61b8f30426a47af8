#pragma once
// Changes the particles of an emitter-driven system once per tick, after they moved. Affectors belong to
// a template shared by every system made from it and hold configuration only.
#include <cstdint>
#include <string>

#include "effect/EffectTypeName.h"
#include "render/HalixVector3.h"

class AffectorSettingTable;
class EmitterParticleSet;

class ParticleAffector {
public:
    enum Application : int32_t { APPLY_AVERAGE = 0, APPLY_ADD = 1, APPLY_MULTIPLY = 2 };

    explicit ParticleAffector(std::string typeName);
    ParticleAffector(const ParticleAffector&) = delete;
    ParticleAffector& operator=(const ParticleAffector&) = delete;

    // Through the class's setting table: false when the class has none or the name is not in it.
    virtual bool SetSetting(const EffectTypeName& name, const EffectTypeName& value);
    // Empty text when the class has no table or the name is not in it.
    virtual EffectTypeName GetSetting(const EffectTypeName& name) const;
    // Every declared setting, in declaration order, written into other as text.
    virtual void CopySettingsTo(ParticleAffector* other) const;
    virtual ~ParticleAffector();
    virtual void Affect(EmitterParticleSet& system, float tickTime) = 0;

    // The record's settings; a kind without the setting ignores it. On a colour fader the application
    // word is the alpha amount.
    virtual void SetForce(const HalixVector3& /*force*/) {}
    virtual HalixVector3 GetForce() const { return HalixVector3(0.0f, 0.0f, 0.0f); }
    virtual void SetApplication(int32_t /*mode*/) {}
    virtual int32_t GetApplication() const { return -1; }
    virtual void SetRed(int32_t /*amount*/) {}
    virtual void SetGreen(int32_t /*amount*/) {}
    virtual void SetBlue(int32_t /*amount*/) {}

    void SetStoredValue(int32_t value) { m_StoredValue = value; }
    int32_t GetStoredValue() const { return m_StoredValue; }
    EffectTypeName GetTypeName() const { return EffectTypeName(m_TypeName); }
    const std::string& TypeName() const { return m_TypeName; }
    const AffectorSettingTable* FindSettingTable() const;

protected:
    // Names this affector's table; true when the table was made now, so the caller declares its settings.
    bool CreateSettingTable(const char* className);
    AffectorSettingTable* MutableSettingTable();

private:
    std::string m_SettingTableName;
    std::string m_TypeName;
    int32_t m_StoredValue = 0;
};
