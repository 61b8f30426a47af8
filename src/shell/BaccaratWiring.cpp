/*
 * Registers how the baccarat window is built and routes table text to its room's chat. The line
 * hook looks the manager up on each call and returns false when manager, room or chat is absent,
 * so the caller knows nothing was shown.
 */
#include "shell/BaccaratWiring.h"

#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CUIBaccaratMgr.h"
#include "windows/minigames/CUIRoomChat.h"

void InstallBaccaratWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIBaccaratMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIBaccaratMgr(&manager); });
    CUIWindowMgr::Hooks().baccaratRoomLine = [](uint16_t kind, const char* text, int32_t colourIndex) {
        CUIBaccaratMgr* manager = CUIBaccaratMgr::Find();
        CUIRoomChat* chat = manager && manager->GetRoom() ? manager->GetRoom()->GetChat() : nullptr;
        if (!chat) return false;
        chat->AddChatLine(kind, text, colourIndex);
        return true;
    };
}
