#pragma once
// Caches of loaded actor models.
// Minimal for now: it records what was asked and loads nothing.
#include <cstdint>

class ActorCacheManager {
public:
    explicit ActorCacheManager(bool extraCaches);
    virtual ~ActorCacheManager();
    ActorCacheManager(const ActorCacheManager&) = delete;
    ActorCacheManager& operator=(const ActorCacheManager&) = delete;

    static ActorCacheManager* GetInstance() { return s_pInstance; }
    bool HasExtraCaches() const { return m_ExtraCaches; }
    void Preload();
    void PreloadPlayerModels();
    int32_t GetPreloadSteps() const { return m_PreloadSteps; }

private:
    inline static ActorCacheManager* s_pInstance = nullptr;
    bool m_ExtraCaches;
    int32_t m_PreloadSteps = 0;
};
