#include "skill/ProjectileControllerManager.h"

ProjectileControllerManager::ProjectileControllerManager() {
    s_pInstance = this;
}

ProjectileControllerManager::~ProjectileControllerManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
