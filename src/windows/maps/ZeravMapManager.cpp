#include "windows/maps/ZeravMapManager.h"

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
