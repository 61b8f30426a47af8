#include "shell/GameClientManagerClass.h"

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "platform/win32/Window.h"
#include "shell/ClientGlobals.h"

namespace {
GameClientManagerClass* g_pGameClientManager = nullptr;
}

GameClientManagerClass::GameClientManagerClass() {
    CBugReport::Current().SetStepText("GameClientMgr constructor start");
    // The 3D start-up shows the window; until it exists, show it here so the start-up is visible.
    if (g_hWnd) win32::ShowWindow(g_hWnd, SW_SHOW);
    m_Ready = 0;
    ClientLog("start-up: reached the game client manager, which is not built yet; the client ends here");
}

GameClientManagerClass::~GameClientManagerClass() {
    if (g_pGameClientManager == this) g_pGameClientManager = nullptr;
}

GameClientManagerClass* GameClientManagerClass::GetInstance() {
    return g_pGameClientManager;
}

void GameClientManagerClass::SetInstance(GameClientManagerClass* manager) {
    g_pGameClientManager = manager;
}

void GameClientManagerClass::Run() {}

void GameClientManagerClass::ReleaseUserCtrlManager() {}
