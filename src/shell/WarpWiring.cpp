#include "shell/WarpWiring.h"

#include "shell/GameClientManagerClass.h"
#include "windows/npc/AreaTriggers.h"
#include "windows/npc/PortalWarps.h"

void InstallWarpWiring() {
    InstallAreaTriggers();
    GetPortalWarpHooks().setPendingWarp = [](float x, float y, float z) {
        if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance())
            manager->SetPendingWarp(x, y, z);
    };
}
