#pragma once
// Item kind 4: a sound played once when its part starts.
#include <cstdint>
#include <string>

#include "effect/EffectPartTemplate.h"

class SoundPartTemplate : public EffectPartTemplate {
public:
    SoundPartTemplate() = default;
    ~SoundPartTemplate() override;

    void SetSoundName(const EffectTypeName& name) { m_SoundName = name.GetString(); }
    EffectTypeName GetSoundName() const { return EffectTypeName(m_SoundName); }

    std::string m_SoundName;
    float m_Float = 1.0f;
    uint8_t m_Byte = 0;
};
