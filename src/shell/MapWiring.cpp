#include "shell/MapWiring.h"

#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"
#include "windows/maps/CUIWorldMap_Tutorial.h"
#include "windows/maps/CWorldMapManager.h"
#include "windows/maps/CWorldMapManager2.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/SceneGraphClass.h"

void InstallMapWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIMiniMap",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIMiniMap(&manager); });
    CUIWindowMgr::RegisterWindowClass(
        "CWorldMapManager",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) -> CUIBase* {
            return new CWorldMapManager(&manager, r.x, r.y, r.width, r.height);
        });
    CUIWindowMgr::RegisterWindowClass(
        "CWorldMapManager2",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) -> CUIBase* {
            return new CWorldMapManager2(&manager, r.x, r.y, r.width, r.height);
        });
    CUIWindowMgr::RegisterWindowClass(
        "CUIWorldMap_Tutorial",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CUIWorldMap_Tutorial(&manager);
        });
    CUIWindowMgr::RegisterWindowClass(
        "CUIWorldMap_GuildWar",
        [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) -> CUIBase* {
            auto* map = new CUIWorldMap_GuildWar();
            if (r.given) map->SetRect(r.x, r.y, r.width, r.height);
            return map;
        });
    // The statue-warp skill opens the guild-war map as the chooser of the statue.
    GetSkillWindowHooks().refreshGuildWarMap = [] {
        if (CUIWorldMap_GuildWar* map = CUIWorldMap_GuildWar::Find()) map->OpenForStatueWarp();
    };
    // A statue entering the scene is marked when its holder is the local player's guild.
    SceneGraphClass::Hooks().markerOwner = [](uint32_t typeWord, uint32_t* owner) {
        const CUIMiniMap* minimap = CUIMiniMap::Find();
        return minimap && minimap->GetStatueOwner(typeWord, owner);
    };
    SceneGraphClass::Hooks().localPlayerNumber = [] {
        return static_cast<uint32_t>(GuildDataManager::Instance().GetGuildId());
    };
    MiniMapSubLinks& links = CUIMiniMapSub::Links();
    links.hasEventItems = [] {
        const CUIMiniMap* minimap = CUIMiniMap::Find();
        return minimap && minimap->IsEventFlagSet();
    };
    links.hasMallItems = [] {
        const CUIMiniMap* minimap = CUIMiniMap::Find();
        return minimap && minimap->IsMallEventFlagSet();
    };
    links.meetPlaceButton = [] {
        if (CUIMiniMap* minimap = CUIMiniMap::Find()) minimap->OnMeetPlaceButton();
    };
    CUINpcMenu::Hooks().clearMapMarker = [](uint32_t npcType) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (auto* maps = windows ? dynamic_cast<CWorldMapManager*>(
                                       windows->FindWindowById(CWorldMapManager::kWindowId))
                                 : nullptr)
            maps->ClearSearchMarkerFor(npcType);
    };
    SceneGraphClass::Hooks().minimapMarker = [](const SceneGraphEntity& entity, bool add) {
        if (CUIMiniMap* minimap = CUIMiniMap::Find()) minimap->OnDetectionEntity(entity.GetSceneKey(), add);
    };
}
