/*
 * Registers the card game's window class and fills two hooks through which item tooltips and room
 * chat lines reach it. Both callbacks look the window up when they are called and answer false
 * without one, so neither keeps a pointer to it.
 */
#include "shell/CardGameWiring.h"

#include "item/ItemTooltipHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CUICardGame.h"

void InstallCardGameWiring() {
    CUIWindowMgr::RegisterWindowClass("CUICardGame",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUICardGame(&manager); });
    // Item tooltips take the card-game form while the player is in the card games.
    GetItemTooltipHooks().cardGameRunning = [] {
        const CUICardGame* root = CUICardGame::Find();
        return root && root->IsGameRunning();
    };
    CUIWindowMgr::Hooks().cardGameRoomLine = [](const char* text, int32_t colourIndex) {
        CUICardGame* root = CUICardGame::Find();
        return root && text && root->AddChatLine(text, colourIndex);
    };
}
