#include "shell/OptionWindowWiring.h"

#include "entity/CPlayer.h"
#include "shell/CGameOptionStore.h"
#include "shell/GameClientManagerClass.h"
#include "shell/options/CUIOptionMgr.h"
#include "ui/CUIWindowMgr.h"
#include "world/HalixWorldClass.h"

void InstallOptionWindowWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIOptionMgr", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new CUIOptionMgr(&manager);
        });
    CUIVideoOption::Hooks().changeDisplayMode = [](bool windowed, int width, int height, int depth,
                                                   bool keepDesktop) {
        GameClientManagerClass* manager = GameClientManagerClass::GetInstance();
        return manager && manager->ChangeDisplayMode(windowed, width, height, depth, keepDesktop);
    };
    // The local player's character options from the server are the store's server-driven display flag and
    // option word (the game page keeps that flag with its snapshot).
    GetPlayerHooks().storeCharacterOptions = [](uint8_t flag, int32_t word) {
        if (CGameOptionStore* options = CGameOptionStore::GetInstance()) {
            options->m_DisplaySwitch1 = flag;
            options->m_PlayerWord = word;
        }
    };
    // The nearest view distance leaves the placed decorations out.
    HalixWorldClass::Hooks().decorationsOn = [] {
        const CGameOptionStore* options = CGameOptionStore::GetInstance();
        return !options || options->m_ViewRange != 0;
    };
}
