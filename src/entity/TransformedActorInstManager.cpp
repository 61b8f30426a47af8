#include "entity/TransformedActorInstManager.h"

TransformedActorInstManager::TransformedActorInstManager() {
    s_pInstance = this;
}

TransformedActorInstManager::~TransformedActorInstManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void TransformedActorInstManager::Start() {
    m_Started = true;
}
