/*
 * Registers the tutorial windows and lets the slot and portal warp hooks create or delete the
 * tutorial through the game frame. Each hook looks the frame up when called, so without a frame it
 * does nothing.
 */
#include "shell/TutorialWiring.h"

#include "shell/GameDocFrameClass.h"
#include "windows/npc/PortalWarps.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/CUITutorialWindows.h"

void InstallTutorialWiring() {
    RegisterTutorialWindows();
    TutorialSlotHooks& slot = GetTutorialSlotHooks();
    slot.create = [] {
        if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->CreateTutorial();
    };
    slot.remove = [] {
        if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->DeleteTutorial();
    };
    // Leaving for the class start region ends the tutorial.
    GetPortalWarpHooks().endTutorial = [] {
        if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->DeleteTutorial();
    };
}
