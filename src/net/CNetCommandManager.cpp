#include "net/CNetCommandManager.h"

CNetCommandManager::CNetCommandManager() {
    s_pInstance = this;
}

CNetCommandManager::~CNetCommandManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
