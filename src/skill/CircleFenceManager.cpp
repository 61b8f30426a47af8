#include "skill/CircleFenceManager.h"

CircleFenceManager::CircleFenceManager() {
    s_pInstance = this;
}

CircleFenceManager::~CircleFenceManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
