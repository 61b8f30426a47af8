#include "sound/ZeravSoundScriptManager.h"

ZeravSoundScriptManager::ZeravSoundScriptManager() {
    s_pInstance = this;
}

ZeravSoundScriptManager::~ZeravSoundScriptManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ZeravSoundScriptManager::Load(const char* folder) {
    m_Folder = folder ? folder : "";
}
