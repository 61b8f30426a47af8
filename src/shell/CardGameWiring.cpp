#include "shell/CardGameWiring.h"

#include "item/ItemTooltipHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGamePlay.h"

void InstallCardGameWiring() {
    CUIWindowMgr::RegisterWindowClass("CUICardGame",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUICardGame(&manager); });
    // Item tooltips take the card-game form while a table of the card games shows.
    GetItemTooltipHooks().cardGameRunning = [] {
        const CUICardGame* root = CUICardGame::Find();
        if (!root || !root->IsGameRunning()) return false;
        const CUICardGamePlay* play = root->GetPlayWindow(root->GetManager()->m_GameKind);
        return play && play->IsVisible();
    };
    CUIWindowMgr::Hooks().cardGameRoomLine = [](const char* text, int32_t colourIndex) {
        CUICardGame* root = CUICardGame::Find();
        return root && text && root->AddChatLine(text, colourIndex);
    };
}
