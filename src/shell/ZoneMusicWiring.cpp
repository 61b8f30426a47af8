/*
 * Points the zone player's hooks at the ambience, quest, map, HUD and baccarat code, so the player
 * itself need not know them. The handlers capture nothing and look their target up on each call,
 * so the ambience, map and HUD objects may appear or vanish after installation; while one is
 * absent its hook does nothing.
 */
#include "shell/ZoneMusicWiring.h"

#include <cstdint>
#include <string>

#include "skill/FarDistanceAmbientSoundGenerator.h"
#include "sound/CZoneBgmPlayer.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CRegionNameDisplayer.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/ZeravMapManager.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/quest/QuestSystemManager.h"

void InstallZoneMusicWiring() {
    CZoneBgmPlayerHooks& hooks = CZoneBgmPlayer::Hooks();
    hooks.dungeonTile = [](bool dungeon) {
        FarDistanceAmbientSoundGenerator* ambience = FarDistanceAmbientSoundGenerator::GetInstance();
        if (!ambience) return;
        if (dungeon)
            ambience->RequestUpdate();
        else
            ambience->Deactivate();
    };
    hooks.regionChanged = [] { QuestSystemManager::Instance().UpdateSubQuests(4, -1); };
    hooks.selectAreaMap = [](int32_t area) {
        ZeravMapManager* maps = ZeravMapManager::GetInstance();
        if (!maps) return;
        // An area without a room leaves the current one, so the previous area's room does not stay
        // selected.
        if (maps->HasRoom(area))
            maps->EnterRoom(area);
        else
            maps->LeaveRoom();
    };
    hooks.showRegionName = [](const std::string& name) {
        CMainInterface* hud = CMainInterface::GetInstance();
        // The HUD can exist without its displayer, so both are tested.
        if (CRegionNameDisplayer* names = hud ? hud->GetRegionNameDisplayer() : nullptr)
            names->ShowRegionName(name);
    };
    hooks.minimapTitle = [](int32_t region) {
        if (CUIMiniMap* minimap = CUIMiniMap::Find()) minimap->SetRegionTitle(region);
    };
    hooks.baccaratOutsideGame = [] { return BaccaratRoomOutsideGameChannel(); };
}
