/*
 * Connects the fishing windows and each player's CFishManager to the item, skill, effect, entity
 * state and player code, which ask through hooks. A callback finds its manager when called,
 * through OfLocalPlayer() or Of(), and answers false, null or an empty key when there is none. The
 * two player subsystem hooks are chained rather than replaced, so handlers installed earlier go on
 * running.
 */
#include "shell/FishingWiring.h"

#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "skill/GameEffectUtility.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CFishManager.h"
#include "windows/minigames/CUIFishing.h"
#include "windows/minigames/CUIFishingHelp.h"
#include "windows/minigames/FishingRoulette.h"

namespace {

template <class Window>
void RegisterFishingClass(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

// A window that exists but is hidden counts as absent, so no bait key is handed out while the
// player cannot see the window.
CUIFishing* ShownFishingWindow() {
    CUIFishing* window = CUIFishing::Find(CUIWindowMgr::GetInstance());
    return window && window->IsVisible() ? window : nullptr;
}

}  // namespace

void InstallFishingWiring() {
    RegisterFishingClass<CUIFishing>("CUIFishing");
    RegisterFishingClass<CUIFishingRoulette>("CUIFishingRoulette");
    RegisterFishingClass<CUIFishingHelp>("CUIFishingHelp");

    ItemUseLinks& use = GetItemUseLinks();
    use.fishingBait = []() -> HalixID2* {
        CUIFishing* window = ShownFishingWindow();
        return window ? window->GetBaitKey() : nullptr;
    };
    use.fishingBusy = [] {
        const CFishManager* manager = CFishManager::OfLocalPlayer();
        return manager && manager->IsCasting();
    };
    use.printFishingError = [](int32_t code) { PrintFishingError(code); };
    // True means that the fishing window was opened. A missing manager, missing item slots or a
    // key that finds no item ends the call before any rod is changed.
    use.startFishing = [](const HalixID2& key) {
        CFishManager* manager = CFishManager::OfLocalPlayer();
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        HalixItem* rod = slots ? slots->FindItemByID2(key) : nullptr;
        if (!manager || !rod) return false;
        // When the player changes rods, the previous one loses its in-use mark first, so two rods
        // are not marked at once. The same key again skips this, and an old rod no longer in the
        // slots is passed over.
        if (!manager->GetRod().IsNull() && manager->GetRod() != key)
            if (HalixItem* old = slots->FindItemByID2(manager->GetRod())) old->SetInUse(false);
        manager->SetRod(key);
        rod->SetInUse(true);
        if (manager->CanCast()) {
            manager->OpenFishingWindow();
            return true;
        }
        // The new rod stays set and marked in use here; only the window closes, and the caller
        // learns that no fishing began.
        manager->CloseFishingWindow();
        return false;
    };
    GetItemStorageLinks().fishingBait = []() -> HalixID2 {
        const HalixItem* bait = GetFishingBait();
        return bait ? bait->GetID() : HalixID2();
    };

    GetGameEffectUtilityHooks().fishingSpot = [](const NetEntityClass2* player, D3DXVECTOR3* spot) {
        const CFishManager* manager = CFishManager::Of(player);
        if (!manager || !spot) return false;
        *spot = manager->GetCastTarget();
        return true;
    };
    GetGameEffectUtilityHooks().inFishingZone = [](NetEntityClass2* player) {
        CFishManager* manager = CFishManager::Of(player);
        return manager && manager->UpdateInFishingZone();
    };
    GetNetEntityStateHooks().hasFishingManager = [](const NetEntityClass2* entity) {
        return CFishManager::Of(entity) != nullptr;
    };
    GetNetEntityStateHooks().fishingRod = [](const NetEntityClass2* entity) {
        const CFishManager* manager = CFishManager::Of(entity);
        return manager ? manager->GetRod() : HalixID2();
    };
    SkillWindowHooks& skills = GetSkillWindowHooks();
    skills.raiseFishingRate = [](int32_t percent) {
        if (CFishManager* manager = CFishManager::OfLocalPlayer()) manager->RaiseZonePause(percent);
    };
    skills.resetFishingRate = [] {
        if (CFishManager* manager = CFishManager::OfLocalPlayer()) manager->ResetZonePause();
    };
    skills.fishingStateSound = [](NetEntityClass2* player, uint32_t state, bool play) {
        CFishManager* manager = CFishManager::Of(player);
        if (!manager) return;
        if (play)
            manager->PlayStateSound(state);
        else
            manager->StopStateSound(state);
    };
    skills.fishingLineOffset = [](NetEntityClass2* player) {
        if (CFishManager* manager = CFishManager::Of(player)) manager->UpdateRodOffset();
    };

    PlayerHooks& players = GetPlayerHooks();
    players.fishingLine = [](CPlayer* player, D3DXVECTOR3* offset, D3DXVECTOR3* floatPosition) {
        // The outputs are written only for a player who is casting, so the caller must not read
        // them after false. Both pointers have to be valid, as they are not tested.
        const CFishManager* manager = CFishManager::Of(player);
        if (!manager || !manager->IsCasting()) return false;
        *offset = manager->GetRodOffset();
        *floatPosition = manager->GetCastTarget();
        return true;
    };
    // The init capture copies the present handler before the assignment replaces it, which is what
    // makes the chain. Installing twice would chain this handler to its own earlier copy and step
    // the manager twice per update.
    players.updateSubsystems = [earlier = players.updateSubsystems](CPlayer* player) {
        if (earlier) earlier(player);
        if (player && player->IsLocalPlayer())
            if (CFishManager* manager = CFishManager::Of(player)) manager->Update();
    };
    // This applies to remote players as well as the local one. The manager is dropped after the
    // earlier handlers, so they can still find it.
    players.destroySubsystems = [earlier = players.destroySubsystems](CPlayer* player) {
        if (earlier) earlier(player);
        if (player) CFishManager::Forget(player->GetID());
    };
}
