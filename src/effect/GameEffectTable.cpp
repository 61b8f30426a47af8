/*
 * Keeps itself reachable as the process-wide instance and looks up effect definitions by name.
 */
#include "effect/GameEffectTable.h"

GameEffectTable::GameEffectTable() {
    s_pInstance = this;
}

GameEffectTable::~GameEffectTable() {
    // Only the registered table clears the pointer, so destroying an older one leaves its
    // successor reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
}

const ProgEffectDefinition* GameEffectTable::FindProgEffect(const char* name) const {
    const auto it = m_ProgEffects.find(EffectTypeName(name));
    return it == m_ProgEffects.end() ? nullptr : it->second.get();
}
