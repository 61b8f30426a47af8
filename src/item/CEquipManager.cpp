#include "item/CEquipManager.h"

CEquipManager::CEquipManager() {
    s_pInstance = this;
}

CEquipManager::~CEquipManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
