#include "entity/ActorCacheManager.h"

ActorCacheManager::ActorCacheManager(bool extraCaches) : m_ExtraCaches(extraCaches) {
    s_pInstance = this;
}

ActorCacheManager::~ActorCacheManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ActorCacheManager::Preload() {
    ++m_PreloadSteps;
}

void ActorCacheManager::PreloadPlayerModels() {
    ++m_PreloadSteps;
}
