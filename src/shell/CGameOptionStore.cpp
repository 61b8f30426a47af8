#include "shell/CGameOptionStore.h"

#include <algorithm>

#include "core/CVariableManagerClass.h"
#include "platform/win32/DisplaySettings.h"
#include "shell/GameClientManagerClass.h"

CGameOptionStore::CGameOptionStore(bool oldSystem) : m_OldSystem(oldSystem) {
    s_pInstance = this;
}

CGameOptionStore::~CGameOptionStore() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

int32_t CGameOptionStore::ReadWindowMode() const {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("WINDOWMODE") != 0.0f ? 1 : 0;
}

int32_t CGameOptionStore::GetMaxRefreshRate(int32_t width, int32_t height) {
    int32_t best = 0;
    win32::DEVMODE mode;
    for (DWORD i = 0; win32::EnumDisplaySettings(nullptr, i, &mode); ++i)
        if (static_cast<int32_t>(mode.dmPelsWidth) == width &&
            static_cast<int32_t>(mode.dmPelsHeight) == height)
            best = std::max(best, static_cast<int32_t>(mode.dmDisplayFrequency));
    return best;
}

void CGameOptionStore::SetVoicesOn(bool on) {
    m_VoicesOn = on ? 1 : 0;
    if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance()) manager->SetVoicesOn(on);
}

void RestoreDesktopDisplay() {
    win32::ChangeDisplaySettings(nullptr, 0);
}
