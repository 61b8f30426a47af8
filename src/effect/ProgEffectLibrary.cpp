/*
 * Publishes the newest library as the process instance and finds definitions by name, giving null
 * for an unknown one.
 */
#include "effect/ProgEffectLibrary.h"

ProgEffectLibrary::ProgEffectLibrary() {
    s_pInstance = this;
}

ProgEffectLibrary::~ProgEffectLibrary() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

const ProgEffectDefinition* ProgEffectLibrary::FindProgEffect(const char* name) const {
    const auto it = m_ProgEffects.find(EffectTypeName(name));
    return it == m_ProgEffects.end() ? nullptr : it->second.get();
}
