/*
 * Applies a new stack count to one item; at 0 it deletes the item, tries to equip another of the
 * same type and takes the target up again. An unknown item id ends the call without effect.
 */
#include "item/AidItemCount.h"

#include <string>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityLineUp.h"
#include "entity/SceneEntityLookup.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"

namespace {

constexpr int kAmmoSlot = 13;

}  // namespace

bool IsAidItemKind(int32_t kind) {
    return kind == 29 || kind == 30 || kind == 34 || kind == 167;
}

void SetAidItemCount(uint32_t itemId, uint8_t count) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixItem* item = items ? items->FindItemByID(itemId) : nullptr;
    if (!item) return;
    if (count != 0) {
        item->SetAttribute(kItemAttrStack, count);
        return;
    }
    // Found before the deletion, because the search needs the old item.
    HalixItem* replacement = items->FindOtherItemOfType(item);
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    TargetingServices& targeting = Services().Targeting();
    // The mark is read before ClearTargets can run, so it can be restored after the swap.
    const HalixID2 mark = player ? targeting.GetMarkTarget(player) : HalixID2();
    NetEntityClass2* marked = mark.IsNull() ? nullptr : FindSceneNetEntity(mark);
    if (player && targeting.GetSelectedTarget(player).IsNull()) targeting.ClearTargets(player);
    if (!replacement) {
        // The name is taken before the item is deleted.
        const std::string line = item->GetItemName() + GameText(3306);
        Services().Chat().AddSystemMessage(line.c_str(), 12);
        items->DeleteSlotItem(item, __LINE__, __FILE__, "NetEntity SetAidItem 2");
        return;
    }
    items->DeleteSlotItem(item, __LINE__, __FILE__, "NetEntity SetAid Item");
    if (!player || replacement->GetAttribute(kItemAttrKind) != kind || !IsAidItemKind(kind)) return;
    if (!items->TryEquip(kAmmoSlot, replacement->GetInven(), replacement->GetSlot())) return;
    // The remembered mark comes first; a marked entity whose state has 8 in its high 16 bits is
    // passed over for the current selection, if that is not dead.
    if (marked && IsTargetableKind(&mark) && (marked->GetState().Get() >> 16) != 8) {
        targeting.SetSelectedTarget(player, mark);
        targeting.SelectTargetChecked(player, marked);
        return;
    }
    const HalixID2 selected = targeting.GetSelectedTarget(player);
    NetEntityClass2* target = selected.IsNull() ? nullptr : FindSceneNetEntity(selected);
    if (target && !target->IsDead()) targeting.SelectTargetChecked(player, target);
}
