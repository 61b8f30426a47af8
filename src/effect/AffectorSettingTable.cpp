/*
 * Lets affector settings be read and written as text by name. A class's table maps each setting
 * name to a shared accessor, and the accessor converts between text and the affector's own getters
 * and setters. The accessors hold no affector state; the affector is passed in on each call, so
 * one accessor serves every affector and every table that lists it.
 */
#include "effect/AffectorSettingTable.h"

#include "effect/ColourFaderAffector.h"
#include "effect/EffectSettingText.h"
#include "effect/ParticleAffector.h"
#include "platform/win32/Crt.h"

void AffectorSettingTable::AddSetting(AffectorSettingInfo info, const AffectorSettingAccessor* accessor) {
    // The name has to be copied into the map before info is moved on the next line, or the key
    // would come from a moved-from name. A repeated name leaves the map as it was but still adds
    // an entry to the list.
    m_Accessors.emplace(info.name, accessor);
    m_Settings.push_back(std::move(info));
}

const AffectorSettingAccessor* AffectorSettingTable::FindAccessor(const EffectTypeName& name) const {
    const auto it = m_Accessors.find(name);
    return it == m_Accessors.end() ? nullptr : it->second;
}

std::map<EffectTypeName, AffectorSettingTable>& AffectorSettingTables() {
    // Built on the first call. Map nodes stay where they are, so a pointer to one class's table
    // remains valid while tables for other classes are added.
    static std::map<EffectTypeName, AffectorSettingTable> tables;
    return tables;
}

namespace {

class ForceVector : public AffectorSettingAccessor {
public:
    EffectTypeName Get(const ParticleAffector& affector) const override {
        return ToText(affector.GetForce());
    }
    void Set(ParticleAffector& affector, const EffectTypeName& value) const override {
        affector.SetForce(ParseVector3(value.GetString()));
    }
};

class ApplicationMode : public AffectorSettingAccessor {
public:
    EffectTypeName Get(const ParticleAffector& affector) const override {
        switch (affector.GetApplication()) {
            case ParticleAffector::APPLY_AVERAGE:
                return EffectTypeName("average");
            case ParticleAffector::APPLY_ADD:
                return EffectTypeName("add");
            case ParticleAffector::APPLY_MULTIPLY:
                return EffectTypeName("multiply");
            // A mode outside the three reads as empty text. Set has no branch for such text, so
            // writing it back leaves the mode unchanged.
            default:
                return EffectTypeName();
        }
    }
    void Set(ParticleAffector& affector, const EffectTypeName& value) const override {
        if (value == "average")
            affector.SetApplication(ParticleAffector::APPLY_AVERAGE);
        else if (value == "add")
            affector.SetApplication(ParticleAffector::APPLY_ADD);
        else if (value == "multiply")
            affector.SetApplication(ParticleAffector::APPLY_MULTIPLY);
    }
};

// One channel of a colour fader.
class ColourAmount : public AffectorSettingAccessor {
public:
    explicit ColourAmount(int channel) : m_Channel(channel) {}
    EffectTypeName Get(const ParticleAffector& affector) const override {
        // Only a colour fader has channel amounts. For other affectors Get answers empty text and
        // Set does nothing.
        const auto* fader = dynamic_cast<const ColourFaderAffector*>(&affector);
        return fader ? ToText(static_cast<float>(fader->GetAmount(m_Channel))) : EffectTypeName();
    }
    void Set(ParticleAffector& affector, const EffectTypeName& value) const override {
        if (auto* fader = dynamic_cast<ColourFaderAffector*>(&affector))
            fader->SetAmount(m_Channel, win32::CrtAtoi(value.GetString()));
    }

private:
    int m_Channel;
};

}  // namespace

// The tables keep bare pointers to the accessors, so each accessor is a function-local static:
// made on first use and alive until the process exits.
const AffectorSettingAccessor& ForceVectorAccessor() {
    static const ForceVector accessor;
    return accessor;
}

const AffectorSettingAccessor& ApplicationModeAccessor() {
    static const ApplicationMode accessor;
    return accessor;
}

const AffectorSettingAccessor& RedAmountAccessor() {
    static const ColourAmount accessor(ColourFaderAffector::CHANNEL_RED);
    return accessor;
}

const AffectorSettingAccessor& GreenAmountAccessor() {
    static const ColourAmount accessor(ColourFaderAffector::CHANNEL_GREEN);
    return accessor;
}

const AffectorSettingAccessor& BlueAmountAccessor() {
    static const ColourAmount accessor(ColourFaderAffector::CHANNEL_BLUE);
    return accessor;
}

const AffectorSettingAccessor& AlphaAmountAccessor() {
    static const ColourAmount accessor(ColourFaderAffector::CHANNEL_ALPHA);
    return accessor;
}
