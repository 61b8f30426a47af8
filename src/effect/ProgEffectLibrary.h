/*
 * Holds the map of definitions, which starts empty and is filled through the mutable accessor
 * before names can be found.
 */
#pragma once
// The programmatic effect definitions of "ZeravProgEffectFile.pef" by name. One per process.
#include "effect/ProgEffectDefinition.h"

class ProgEffectLibrary {
public:
    ProgEffectLibrary();
    ~ProgEffectLibrary();
    ProgEffectLibrary(const ProgEffectLibrary&) = delete;
    ProgEffectLibrary& operator=(const ProgEffectLibrary&) = delete;

    static ProgEffectLibrary* GetInstance() { return s_pInstance; }

    ProgEffectMap& GetProgEffects() { return m_ProgEffects; }
    // The pointer stays owned by the map, so it is valid only while its entry remains.
    const ProgEffectDefinition* FindProgEffect(const char* name) const;

private:
    inline static ProgEffectLibrary* s_pInstance = nullptr;
    ProgEffectMap m_ProgEffects;
};
