/*
 * Publishes the newest manager as the shared instance, loads its table in Init, and on destruction
 * clears the pointer if still its own.
 */
#include "sound/ZeravSoundScriptManager.h"

#include "tables/CMonsterSoundTable.h"

ZeravSoundScriptManager::ZeravSoundScriptManager() {
    s_pInstance = this;
}

ZeravSoundScriptManager::~ZeravSoundScriptManager() {
    m_pTable.reset();
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ZeravSoundScriptManager::Init(const char* dataFolder) {
    m_pTable = std::make_unique<CMonsterSoundTable>(dataFolder);
}
