/*
 * Registers the pet windows and ties the item pet to the items, the equipment, the skills, the
 * player's frame update and the character window. Item use hands revival and rebirth items to
 * their windows, and the pet window keeps the key of the current pet item, which the slot and item
 * use hooks read back. The lambdas look up the player, managers and windows at each call and cope
 * with their absence. Installation order matters for the per-frame update, which wraps the handler
 * already set.
 */
#include "shell/PetWiring.h"

#include "core/HalixID2.h"
#include "entity/CPlayer.h"
#include "entity/ItemPetEntity.h"
#include "item/CEquipManager.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseLinks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CharacterWindowLinks.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/pets/CNpcPetRevivalTrade.h"
#include "windows/pets/CUIMiniPetStatus.h"
#include "windows/pets/CUIPetLootPickOpt.h"
#include "windows/pets/CUIPetMgr.h"
#include "windows/pets/ItemPetMessages.h"

namespace {

// Window needs a constructor that takes just the manager; the rectangle and the other builder
// arguments are ignored.
template <class Window>
void RegisterPetWindow(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

// A dynamic_cast of null gives null, so no manager, no window and a window of another class all
// end in the same null result.
CUIPetRebirthCountUp* RebirthWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return dynamic_cast<CUIPetRebirthCountUp*>(
        windows ? windows->FindWindowById(CUIPetRebirthCountUp::kWindowId) : nullptr);
}

}  // namespace

void InstallPetWiring() {
    RegisterPetWindow<CUIMiniPetStatus>("CUIMiniPetStatus");
    RegisterPetWindow<CUIPetMgr>("CUIPetMgr");
    RegisterPetWindow<CNpcPetRevivalTrade>("CNpcPetRevivalTrade");
    RegisterPetWindow<CUIPetLootPickOpt>("CUIPetLootPickOpt");
    RegisterPetWindow<CUIPetRebirthCountUp>("CUIPetRebirthCountUp");
    RegisterNpcServiceWindow(CNpcPetRevivalTrade::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 if (auto* revival = dynamic_cast<CNpcPetRevivalTrade*>(&window))
                                     revival->SetNpcKey(npc);
                             });

    // Returns whether the item was taken. The revival window has to exist already, since this does
    // not open it; without it, or with a null item, nothing changes and the answer is false.
    GetItemUseLinks().takePetRevivalItem = [](HalixItem* item) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        auto* revival =
            windows
                ? dynamic_cast<CNpcPetRevivalTrade*>(windows->FindWindowById(CNpcPetRevivalTrade::kWindowId))
                : nullptr;
        if (!revival || !item) return false;
        revival->SetReviveItem(item);
        return true;
    };

    ItemPetHooks& pet = GetItemPetHooks();
    pet.itemScript = [](uint32_t type) -> const CItemScript* {
        const HalixItemManager* items = HalixItemManager::GetInstance();
        return items ? items->FindScript(type) : nullptr;
    };
    // Each step passes null on, so a missing manager, a missing table and an unknown name look the
    // same to the caller.
    pet.itemScriptByName = [](const std::string& name) -> const CItemScript* {
        const HalixItemManager* items = HalixItemManager::GetInstance();
        const CItemScriptTable* table = items ? items->GetScriptTable() : nullptr;
        return table ? table->FindScriptByName(name) : nullptr;
    };
    pet.localSkillEffect = [](uint32_t effect) {
        const CPlayer* local = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = local ? local->GetSkillSlotManager() : nullptr;
        return skills && skills->HasSkillEffect(effect);
    };
    pet.sendLootMove = [](uint32_t state, const D3DXVECTOR3& at, const D3DXVECTOR3& target) {
        SendItemPetLootMove(state, at, target);
    };
    pet.sendPickUp = &SendItemPetPickUp;
    pet.abandonPickUp = &AbandonItemPetPickUp;
    pet.changePartVariant = [](int32_t part, HalixActorInst* model, int32_t from, int32_t to,
                               const CItemScript* petItem) {
        // Without an equipment manager the model keeps its present look; the same holds for
        // changeStyle below.
        if (CEquipManager* equip = CEquipManager::GetInstance())
            equip->ChangePetLook(part, model, from, to, petItem);
    };
    pet.changeStyle = [](int32_t part, HalixActorInst* model, int32_t fromRow, int32_t fromTab, int32_t toRow,
                         int32_t toTab) {
        if (CEquipManager* equip = CEquipManager::GetInstance())
            equip->ChangePetStyle(part, model, fromRow, fromTab, toRow, toTab);
    };

    PlayerHooks& players = GetPlayerHooks();
    // The guild's per-frame work, installed before, runs first.
    players.updateSubsystems = [earlier = players.updateSubsystems](CPlayer* player) {
        if (earlier) earlier(player);
        if (player) player->UpdateItemPet();
    };
    players.destroySubsystems = [](CPlayer* player) { DetachItemPet(player, false, false); };

    // Items are matched by key, not by address, so another object with the same key also counts as
    // the current pet.
    GetItemSlotHooks().isCurrentPet = [](const HalixItem* item) {
        const CUIPetMgr* mgr = CUIPetMgr::Find();
        return item && mgr && item->GetID() == mgr->GetPetItemKey();
    };
    ItemUseLinks& uses = GetItemUseLinks();
    // True needs both the pet window and a local player who has an item pet. The key comes from
    // the window, not from the pet entity. Callers that want just the yes or no may pass null.
    uses.itemPetShown = [](HalixID2* shown) {
        const CUIPetMgr* mgr = CUIPetMgr::Find();
        if (!mgr || !CPlayer::GetLocalPlayer() || !CPlayer::GetLocalPlayer()->HasItemPet()) return false;
        if (shown) *shown = mgr->GetPetItemKey();
        return true;
    };
    // The key passed in is not used; the send function takes no argument.
    uses.sendSelectedItemPet = [](const HalixID2&) { SendSelectedItemPet(); };
    uses.petSummonSent = [](const HalixItem& item) {
        // Stores the summoned item in the pet window, which is where isCurrentPet and itemPetShown
        // later read the key.
        if (CUIPetMgr* mgr = CUIPetMgr::Find()) mgr->SetPetItem(&item);
    };
    uses.takePetRebirthCountItem = [](HalixItem* item, int32_t count) {
        CUIPetRebirthCountUp* window = RebirthWindow();
        // An open window refuses a second item, so the count and item it is working with are not
        // replaced under the player.
        if (!window || !item || window->IsVisible()) return false;
        // The count and the item are set before the window is opened, so it already holds both
        // when it appears.
        window->m_addcount = count;
        window->SetCountItem(item);
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->OpenWindowById(CUIPetRebirthCountUp::kWindowId, 0);
        return true;
    };
    // The run speed bonus of an enabled speed pet (kind index 1), by its look variant.
    GetCharacterWindowLinks().petSpeedPercent = [] {
        const CPlayer* local = CPlayer::GetLocalPlayer();
        const CItemScript* type = ItemPetEntity::GetItemPetItem(local);
        const int32_t variant = GetItemPetVariant(local);
        // The variant is held to 1 to 3 because it is used to compute an attribute index; outside
        // that range an unrelated attribute would be read as speed. A missing pet item, another
        // kind or a disabled pet also gives 0.
        if (!type || GetItemPetKind(local) != 1 || !ItemPetEntity::IsItemPetEnabled(local) || variant < 1 ||
            variant > 3)
            return 0;
        // Variants 1, 2 and 3 read attributes 37, 38 and 39; variant 2, for example, gives 36 + 2
        // = 38.
        return type->GetAttribute(36 + variant);
    };
}
