#pragma once
// The game-effect table's share that the effect engine fills at start: the programmatic effect
// definitions of "ZeravProgEffectFile.pef" by name. One per process.
#include "effect/ProgEffectDefinition.h"

class GameEffectTable {
public:
    GameEffectTable();
    ~GameEffectTable();
    GameEffectTable(const GameEffectTable&) = delete;
    GameEffectTable& operator=(const GameEffectTable&) = delete;

    static GameEffectTable* GetInstance() { return s_pInstance; }

    ProgEffectMap& GetProgEffects() { return m_ProgEffects; }
    const ProgEffectDefinition* FindProgEffect(const char* name) const;

private:
    inline static GameEffectTable* s_pInstance = nullptr;
    ProgEffectMap m_ProgEffects;
};
