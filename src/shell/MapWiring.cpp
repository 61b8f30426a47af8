/*
 * Connects the map windows to the rest of the client through factories and callbacks, so that the
 * window manager, the scene graph and the side buttons need no direct knowledge of them. The
 * factories create a window when it is asked for by class name. The callbacks look up their window
 * or player at each call, so they can be installed before either exists and do nothing, or give a
 * neutral answer, while it is missing.
 */
#include "shell/MapWiring.h"

#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "skill/SkillWindowHooks.h"
#include "tables/EntityScript.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"
#include "windows/maps/CUIWorldMap_Tutorial.h"
#include "windows/maps/CWorldMapManager.h"
#include "windows/maps/CWorldMapManager2.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/SceneGraphClass.h"

void InstallMapWiring() {
    // The name must match the one used to request the window. The rectangle is ignored here, as it
    // is for the tutorial map.
    CUIWindowMgr::RegisterWindowClass("CUIMiniMap",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIMiniMap(&manager); });
    // This map and the next take their place straight from the requested rectangle, without
    // testing whether one was given.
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
            // The constructor takes no place, so a rectangle is applied afterwards, and only when
            // the request carried one; otherwise the window keeps its own.
            if (r.given) map->SetRect(r.x, r.y, r.width, r.height);
            return map;
        });
    // The statue-warp skill opens the guild-war map as the chooser of the statue.
    GetSkillWindowHooks().refreshGuildWarMap = [] {
        if (CUIWorldMap_GuildWar* map = CUIWorldMap_GuildWar::Find()) map->OpenForStatueWarp();
    };
    // A resource object entering the scene glows for the player whose craft type (the number the
    // processing reply sets) is its gathering type; a resource without a script never glows.
    SceneGraphClass::Hooks().markerOwner = [](uint32_t typeWord, uint32_t* owner) {
        // Scripts are looked up by type, so the serial half of the key is 0.
        const CraftResourceScript* script = EntityTemplateDb::FindResourceScript(HalixID2(typeWord, 0));
        if (script == nullptr) return false;
        // The output is optional: a caller may pass null just to learn whether a script exists.
        if (owner) *owner = static_cast<uint32_t>(script->GetGatheringType());
        return true;
    };
    // Supplies the other side of the comparison with the gathering type; 0 stands for no player.
    SceneGraphClass::Hooks().localPlayerNumber = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        return player ? static_cast<uint32_t>(player->GetCraftType()) : 0u;
    };
    // Links returns a reference, so these assignments change the shared set itself. A minimap that
    // is not open counts as having no items.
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
        // The cast guards against another window class under the same id.
        if (auto* maps = windows ? dynamic_cast<CWorldMapManager*>(
                                       windows->FindWindowById(CWorldMapManager::kWindowId))
                                 : nullptr)
            maps->ClearSearchMarkerFor(npcType);
    };
    // The add flag tells whether the entity appears or goes; the minimap receives only the scene
    // key, not the entity.
    SceneGraphClass::Hooks().minimapMarker = [](const SceneGraphEntity& entity, bool add) {
        if (CUIMiniMap* minimap = CUIMiniMap::Find()) minimap->OnDetectionEntity(entity.GetSceneKey(), add);
    };
}
