#include "effect/ProgramaticPart.h"

#include "effect/ProgramaticPartTemplate.h"

ProgramaticPart::ProgramaticPart(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : EffectPart(part, instance) {
    LoadResources();
}

ProgramaticPart::~ProgramaticPart() = default;

const ProgramaticPartTemplate* ProgramaticPart::GetProgramaticTemplate() const {
    return static_cast<const ProgramaticPartTemplate*>(m_pTemplate);
}

void ProgramaticPart::LoadResources() {}

void ProgramaticPart::ReleaseResources() {}

bool ProgramaticPart::Update(float dt) {
    if (!IsStarted() && !TryStart()) return true;
    return AnimateKeys(dt);
}

void ProgramaticPart::ScrollUV() {
    const ProgramaticPartTemplate* part = GetProgramaticTemplate();
    if (!part) return;
    if (part->m_bScrollU) {
        for (auto& corner : m_UV) corner[0] -= m_ScrollSpeedU;
    } else {
        m_UV[0][0] = 0.0f, m_UV[1][0] = 0.0f, m_UV[2][0] = 1.0f, m_UV[3][0] = 1.0f;
    }
    if (part->m_bScrollV) {
        for (auto& corner : m_UV) corner[1] -= m_ScrollSpeedV;
    } else {
        m_UV[0][1] = 1.0f, m_UV[1][1] = 0.0f, m_UV[2][1] = 1.0f, m_UV[3][1] = 0.0f;
    }
}
