/*
 * Points the display slash commands and the window procedure's diagnostic hook at the objects that
 * serve them. The option and control lambdas look their singleton up at each call, so hooks can be
 * installed before those objects exist; until then a command changes nothing.
 */
#include "shell/DisplayCommandWiring.h"

#include "shell/CGameOptionStore.h"
#include "shell/CUserCtrlManager.h"
#include "shell/MainWindowProc.h"
#include "windows/chat/SlashDisplayHooks.h"

void InstallDisplayCommandWiring() {
    SlashDisplayHooks& hooks = GetSlashDisplayHooks();
    hooks.toggleFrameRate = [] {
        if (CGameOptionStore* options = CGameOptionStore::GetInstance())
            options->m_ShowFrameRate = options->m_ShowFrameRate ? 0 : 1;
    };
    hooks.setOptionKeyMoving = [](bool on) {
        CGameOptionStore* options = CGameOptionStore::GetInstance();
        if (!options) return false;
        // Both flag bytes get the same value, 1 or 0.
        options->m_SlashFlags = {static_cast<uint8_t>(on), static_cast<uint8_t>(on)};
        return true;
    };
    hooks.setKeyControl = [](bool on) {
        if (CUserCtrlManager* control = CUserCtrlManager::GetInstance()) control->SetKeyControl(on);
    };
    WindowProcHooks().diagnosticMessage = [] { return CDiagnosticLogLibrary::Instance().NextMessage(); };
}
