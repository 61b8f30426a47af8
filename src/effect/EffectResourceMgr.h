#pragma once
// The effect engine's resources.
// Minimal for now: there is nothing to trim.
#include <cstdint>

class EffectResourceMgr {
public:
    EffectResourceMgr();
    virtual ~EffectResourceMgr();
    EffectResourceMgr(const EffectResourceMgr&) = delete;
    EffectResourceMgr& operator=(const EffectResourceMgr&) = delete;

    static EffectResourceMgr* GetInstance() { return s_pInstance; }
    void TrimIdle();
    int32_t GetTrimPasses() const { return m_TrimPasses; }

private:
    inline static EffectResourceMgr* s_pInstance = nullptr;
    int32_t m_TrimPasses = 0;
};
