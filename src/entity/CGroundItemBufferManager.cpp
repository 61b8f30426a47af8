#include "entity/CGroundItemBufferManager.h"

CGroundItemBufferManager::CGroundItemBufferManager() {
    s_pInstance = this;
}

CGroundItemBufferManager::~CGroundItemBufferManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
