#include "effect/EffectResourceMgr.h"

EffectResourceMgr::EffectResourceMgr() {
    s_pInstance = this;
}

EffectResourceMgr::~EffectResourceMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void EffectResourceMgr::TrimIdle() {
    ++m_TrimPasses;
}
