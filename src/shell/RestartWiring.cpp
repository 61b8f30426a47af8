/*
 * Connects the restart window to three actions: saving the options, switching the display mode and
 * tearing the world down. The teardown is an ordered list of named steps, which the hook runs from
 * first to last. Each step fetches its own manager, and those that fetch by pointer skip a manager
 * that does not exist, so a partly built world can still be torn down.
 */
#include "shell/RestartWiring.h"

#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/TransformedActorInstManager.h"
#include "shell/CGameOptionStore.h"
#include "shell/GameClientManagerClass.h"
#include "skill/CircleFenceManager.h"
#include "sound/CZoneBgmPlayer.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/hud/CUIRestart.h"
#include "windows/hud/CUIZeravGuideWindow.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/siege/CSiegeCastleMgr.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EnviornmentSystemClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kRestartDisplayWidth = 1024;
constexpr int32_t kRestartDisplayHeight = 768;

// Switches a full-screen client to 1024 x 768. Windowed clients are left alone, and so is a stored
// size that already matches, which avoids a needless mode change.
void RestoreRestartDisplayMode() {
    CGameOptionStore* options = CGameOptionStore::GetInstance();
    if (!options || options->m_Windowed != 0) return;
    if (options->GetWidth() == kRestartDisplayWidth && options->GetHeight() == kRestartDisplayHeight) return;
    // The pending fields take the option store's own size and depth before the switch, not the
    // 1024 x 768 used for it. The commit comes after the switch and runs even when there is no
    // client to switch.
    options->m_PendingWidth = options->GetWidth();
    options->m_PendingHeight = options->GetHeight();
    options->m_PendingDepth = options->GetDepth();
    if (GameClientManagerClass* client = GameClientManagerClass::GetInstance())
        client->ChangeDisplayMode(false, kRestartDisplayWidth, kRestartDisplayHeight, options->GetDepth());
    options->CommitDisplayMode();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Position in the list is the execution order; put a new step after those whose
// objects it must outlive and before those it still needs.
const std::vector<std::pair<const char*, std::function<void()>>>& RestartTeardownSteps() {
    static const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"weather and time",
         [] {
             if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance())
                 environment->ResetWeather();
         }},
        {"quests", [] { QuestSystemManager::Instance().Reset(); }},
        {"fences",
         [] {
             if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->Clear();
         }},
        {"siege castles",
         [] {
             if (CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance()) castles->RemoveAllCastles();
         }},
        {"scene entities",
         [] {
             // This must stay ahead of the shadow step, which drops the casters that refer to
             // these entities.
             if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->ClearAll();
         }},
        // The registered casters point at the entities just removed.
        {"shadows",
         [] {
             if (CStaticProjectShadowManager* shadows = CStaticProjectShadowManager::GetInstance())
                 shadows->ClearRegistered();
         }},
        {"ground items",
         [] {
             if (CGroundItemBufferManager* items = CGroundItemBufferManager::GetInstance()) items->Clear();
         }},
        {"transformed actors",
         [] {
             if (TransformedActorInstManager* actors = TransformedActorInstManager::GetInstance())
                 actors->ReleaseAll();
         }},
        {"music",
         [] {
             if (CZoneBgmPlayer* music = CZoneBgmPlayer::GetInstance()) music->Reset();
         }},
        // The party lives with the local player: a character that comes back without one has none.
        {"party", [] { CPartyData::Instance().ResetForNewPlayer(); }},
        {"local player",
         [] {
             // A default-constructed key replaces the old player's, so the scene graph no longer
             // names an entity that the earlier step removed.
             if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
                 graph->SetLocalPlayerKey(HalixID2());
         }},
        {"item log", [] { ResetItemLog(); }},
        {"message boxes",
         [] {
             if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseAll();
         }},
    };
    return steps;
}

// Registers both windows and then sets the hooks, which are shared by the whole CUIRestart class
// and not tied to one window.
void InstallRestartWiring() {
    RegisterRestartWindow();
    RegisterZeravGuideWindow();
    CUIRestartHooks& hooks = CUIRestart::Hooks();
    hooks.saveSettings = [] {
        if (CGameOptionStore* options = CGameOptionStore::GetInstance()) options->Save();
    };
    hooks.restoreDisplayMode = RestoreRestartDisplayMode;
    // Only the function of each pair is used here; the name is a label for other readers of the
    // list.
    hooks.tearDownWorld = [] {
        for (const auto& [name, step] : RestartTeardownSteps()) step();
    };
}
