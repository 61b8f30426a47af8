/*
 * Connects the player, net entity state and item slot hook sets to the item library.
 * InstallPlayerItemHooks only stores the entries; the work happens when entity code later calls
 * them. The mesh entries fetch the equip manager at call time, return quietly when something they
 * test is missing, wrap the entity in a stack-local EntityEquipSide and pass it on together with
 * the model to change. Slot managers are lent out from one pool, and DressPlayerModel reads them
 * back to dress a finished model.
 */
#include "item/PlayerItemHooks.h"

#include <memory>

#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"

namespace {

// Built on first use and shared, so a manager taken by allocItemSlots goes back to the same pool
// in freeItemSlots.
HalixItemSlotManagerPool& PlayerItemSlotPool() {
    static HalixItemSlotManagerPool s_Pool;
    return s_Pool;
}

// The style colour index of the equipment definitions for a stored colour value.
int MapStyleColorIndex(int32_t value) {
    // Several stored values share an index: 1, 5 and 6 all give 0, while 3 gives 2. Anything
    // outside 1 to 6, such as 0, gives -1, which callers pass on unchanged.
    switch (value) {
        case 1:
        case 5:
        case 6:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return -1;
    }
}

// Slots are reattached in this order. Numbers not listed, such as 9 to 13, are skipped even when
// they hold an item.
constexpr int kDressedSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 28};

}  // namespace

void DressPlayerModel(CPlayer* player, HalixActorInst* model) {
    CEquipManager* equip = CEquipManager::GetInstance();
    if (!equip || !player || !model) return;
    EntityEquipSide side(player);
    // The third argument is the style being replaced; a fresh model has none yet, so both calls
    // start from 0.
    equip->ChangeSecondStyle(&side, model, 0, player->GetLookValueB());
    equip->ChangeFirstStyle(&side, model, 0, player->GetLookValueA());
    // References to the player's own pairs, not copies. Element 0 is the value to map to an index,
    // element 1 is passed on raw.
    const int32_t(&before)[2] = player->GetStyleColourPrevious();
    const int32_t(&now)[2] = player->GetStyleColour();
    equip->ChangeStyleColor(&side, model, before[1], MapStyleColorIndex(before[0]), now[1],
                            MapStyleColorIndex(now[0]));
    // Clears the low seven bits so that all variants of a model compare equal: type 0x1701A3
    // becomes 0x170180.
    const uint32_t modelCode = (player->GetID().m_Type & ~0x7Fu) | 0x170000u;
    const uint8_t grade = player->GetGrade();
    // For these two models, grades 11 to 199 get the uniform look instead of the worn items, hence
    // the return before the slot loop. Grade 10 or 200 is dressed from the slots.
    if (grade >= 11 && grade <= 199 && (modelCode == 0x170180 || modelCode == 0x170200)) {
        equip->ApplyUniformLook(&side, model);
        return;
    }
    HalixItemSlotManager* slots = player->GetItemSlots();
    if (!slots) return;
    for (int slot : kDressedSlots)
        if (slots->GetItem(HalixItemSlotManager::kEquipInven, slot))
            slots->ReattachEquipSlot(&side, model, slot);
}

void InstallPlayerItemHooks() {
    PlayerHooks& hooks = GetPlayerHooks();
    // Ownership leaves the unique_ptr here as a raw pointer; it has to come back through
    // freeItemSlots to reach the pool again.
    hooks.allocItemSlots = [](CPlayer* player) { return PlayerItemSlotPool().Take(player).release(); };
    hooks.freeItemSlots = [](HalixItemSlotManager* manager) {
        PlayerItemSlotPool().Return(std::unique_ptr<HalixItemSlotManager>(manager));
    };
    hooks.localItemSlots = [] { return HalixItemSlotManager::GetLocal(); };
    hooks.createAndEquip = [](CPlayer* player, const HalixID2& item) {
        HalixItemManager* items = HalixItemManager::GetInstance();
        // Needs a non-null player; a player without slots is skipped, as there is nowhere to put
        // the item.
        if (items && player->GetItemSlots()) items->CreateAndEquipItem(item, *player->GetItemSlots());
    };
    hooks.removeEquip = [](CPlayer* player, int32_t slot) {
        if (HalixItemSlotManager* slots = player->GetItemSlots()) slots->DeleteEquippedItem(slot);
    };
    // The meshes follow when the model is built and dressed from the slots.
    hooks.addEntityItem = [](CPlayer* player, const GR_NewEntityItem& entry) {
        HalixItemManager* items = HalixItemManager::GetInstance();
        if (items && player->GetItemSlots())
            items->CreateAndAddNewEntityItem(entry, *player->GetItemSlots(), false);
    };
    hooks.dressInstance = DressPlayerModel;
    // Style and colour changes of a built model, and the hand items around riding.
    hooks.changeSecondStyle = [](CPlayer* player, HalixActorInst* model, int32_t from, int32_t to) {
        CEquipManager* equip = CEquipManager::GetInstance();
        if (!equip || !player) return;
        EntityEquipSide side(player);
        equip->ChangeSecondStyle(&side, model, from, to);
    };
    // The flat arguments are reordered for the equip manager: before (2, 7) and now (4, 7) arrive
    // there as 7, 1, 7, 3.
    hooks.changeStyleColour = [](CPlayer* player, HalixActorInst* model, int32_t before0, int32_t before1,
                                 int32_t now0, int32_t now1) {
        CEquipManager* equip = CEquipManager::GetInstance();
        if (!equip || !player) return;
        EntityEquipSide side(player);
        equip->ChangeStyleColor(&side, model, before1, MapStyleColorIndex(before0), now1,
                                MapStyleColorIndex(now0));
    };
    hooks.refreshHandItems = [](CPlayer* player, HalixActorInst* model) {
        CEquipManager* equip = CEquipManager::GetInstance();
        if (!equip || !player) return;
        EntityEquipSide side(player);
        equip->RefreshHandItems(&side, model);
    };
    // The fishing states put the rod in the hands and take it off again.
    GetNetEntityStateHooks().fishingTool = [](NetEntityClass2* entity, bool attach) {
        CEquipManager* equip = CEquipManager::GetInstance();
        HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
        // The instance is touched only once the actor has loaded; before that, both attaching and
        // removing are dropped.
        if (!equip || !actor || !actor->CheckLoaded()) return;
        EntityEquipSide side(entity);
        if (attach)
            equip->EquipFishingTool(&side, actor->GetActorInstance());
        else
            equip->RemoveFishingTool(&side, actor->GetActorInstance());
    };
    // The ridden vehicle wears the look of the player's vehicle use-item.
    hooks.equipVehicle = [](CPlayer* player, HalixActorInst* vehicle) {
        CEquipManager* equip = CEquipManager::GetInstance();
        HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
        HalixItem* use = slots ? slots->GetUseItem() : nullptr;
        if (!equip || !use || !vehicle) return;
        EntityEquipSide side(player);
        // The side describes the rider, but the model changed is the vehicle's. There is no old
        // item to take off, hence the null.
        equip->EquipItem(&side, vehicle, use, nullptr, 0, false);
    };
    hooks.restoreHandItems = [](CPlayer* player) {
        CEquipManager* equip = CEquipManager::GetInstance();
        // Finds the model through the player's actor, whereas refreshHandItems is handed one by
        // its caller.
        HalixActorClass* actor = player ? player->GetActor() : nullptr;
        if (!equip || !actor) return;
        EntityEquipSide side(player);
        equip->ReattachHandItems(&side, actor->GetActorInstance());
    };
    // A change on a model still loading is left to its dressing.
    GetItemSlotHooks().equipMeshes = [](NetEntityClass2* owner, HalixItem* newItem, HalixItem* oldItem,
                                        int slot) {
        // The owner can be any net entity, not just a player, so the model is reached through the
        // actor.
        CEquipManager* equip = CEquipManager::GetInstance();
        HalixActorClass* actor = owner ? owner->GetActor() : nullptr;
        if (!equip || !actor || !actor->CheckLoaded()) return;
        EntityEquipSide side(owner);
        equip->EquipItem(&side, actor->GetActorInstance(), newItem, oldItem, slot, false);
    };
}
