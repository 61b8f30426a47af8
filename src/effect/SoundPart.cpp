/*
 * Plays a sound once, on the update in which the part starts, and afterwards only runs the part's
 * keys until they end.
 */
#include "effect/SoundPart.h"

#include <string>

#include "core/ServiceHub.h"
#include "effect/SoundPartTemplate.h"

SoundPart::SoundPart(const SoundPartTemplate* part, EffectInstance* instance) : EffectPart(part, instance) {}

SoundPart::~SoundPart() = default;

bool SoundPart::Update(float dt) {
    if (TryStart()) {
        const auto* part = static_cast<const SoundPartTemplate*>(m_pTemplate);
        const std::string& name = part->m_SoundName;
        const std::string path = "spell\\" + name;
        D3DXVECTOR3 at{0.0f, 0.0f, 0.0f};
        ComputeTransform(nullptr, &at, true);
        // The number shared by all sound parts runs from 0 to 5999 and then starts over.
        s_Counter = (s_Counter + 1) % 6000;
        m_SoundKey = 8080;
        m_SoundNumber = s_Counter;
        // Searching backwards from position 0 makes this a prefix test: "h_vol_x" plays at 1.0,
        // "x_h_vol_" at 0.7.
        const float volume = name.rfind("h_vol_", 0) == 0 ? 1.0f : 0.7f;
        Services().Sound().PlayEntitySound(path.c_str(), at, false, 3.0f, 50.0f, volume, 0);
    }
    if (!IsStarted()) return true;
    return AnimateKeys(dt);
}
