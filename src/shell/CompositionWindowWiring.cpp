/*
 * Makes the composition manager buildable by class name, then connects the NPC menu and the
 * message box answers to it. The two box answers hold no window pointer: they look the manager up
 * when the player answers, so an answer that finds none does nothing.
 */
#include "shell/CompositionWindowWiring.h"

#include "shell/MsgBoxAnswerWiring.h"
#include "ui/CUIWindowMgr.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/npc/CUINpcMenu.h"

void InstallCompositionWindowWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CCompositionWindowMgr",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CCompositionWindowMgr(&manager);
        });
    // The NPC first, then the type; both stay while a request waits for its result.
    RegisterNpcServiceWindow(CCompositionWindowMgr::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t type) {
                                 // The window arrives as its base class, so one of another class
                                 // casts to null and is left alone.
                                 auto* manager = dynamic_cast<CCompositionWindowMgr*>(&window);
                                 if (manager && manager->SetNpc(npc)) manager->SelectComposition(type);
                             });
    MsgBoxAnswerHooks& boxes = GetMsgBoxAnswerHooks();
    boxes.sendComposition = [] {
        if (CCompositionWindowMgr* manager = CCompositionWindowMgr::Find()) manager->SendCurrentComposition();
    };
    boxes.cancelComposition = [] {
        if (CCompositionWindowMgr* manager = CCompositionWindowMgr::Find())
            manager->CancelCurrentComposition();
    };
}
