#include "shell/NpcMenuWiring.h"

#include "shell/GameDocFrameClass.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CUINpcMenu.h"

EntityMenuHooks& GetEntityMenuHooks() {
    static EntityMenuHooks hooks;
    return hooks;
}

void InstallNpcMenuWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUINpcMenu", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CUINpcMenu(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    GameDocFrameClass::MouseHooks().openEntityMenu = [](int32_t window, const HalixID2& entity) {
        if (window == CUINpcMenu::kWindowId) {
            OpenNpcMenuFromWorld(entity);
            return;
        }
        EntityMenuHooks& hooks = GetEntityMenuHooks();
        if (hooks.openOtherMenu) hooks.openOtherMenu(window, entity);
    };
}
