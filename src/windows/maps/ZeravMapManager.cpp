#include "windows/maps/ZeravMapManager.h"

#include "core/ClientLog.h"

ZeravMapManager::ZeravMapManager() {
    s_pInstance = this;
}

ZeravMapManager::~ZeravMapManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ZeravMapManager::OnLostDevice() {
    ++m_Lost;
}

void ZeravMapManager::OnResetDevice() {
    ++m_Restored;
}

bool ZeravMapManager::HasAreaMap(int32_t) const {
    ClientLogOnce("maps.standin.areas", "ZeravMapManager area maps are a stand-in: no area has a map yet");
    return false;
}

void ZeravMapManager::SelectAreaMap(int32_t areaId) {
    if (HasAreaMap(areaId))
        m_SelectedArea = areaId;
    else
        ClearAreaMap();
}

void ZeravMapManager::ClearAreaMap() {
    m_SelectedArea = -1;
}
