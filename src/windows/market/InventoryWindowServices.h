#pragma once
// The item window services over the local player's item slots and each player's vehicle use-item: stack
// counts, the carried weight, whether anything more can be taken, items used from icons, and the use-item
// questions of the entities.
#include "core/NeutralServices.h"

class InventoryWindowServices final : public NeutralItemWindowServices {
public:
    void DrawItemCoolDown(const CItemIcon& icon) override;
    bool IsCoolDownOver(const CItemIcon& icon) override;
    void ShowItemError(int32_t code) override;
    void UseItem(HalixItem* item) override;
    int ItemStackCount(const HalixID2& item) override;
    void UpdateCarriedWeight() override;
    // 0, or the item error that stops a pick-up: 15 over the weight limit, 4 no bag room.
    int CheckCanObtainItem() override;
    bool GetUseItem(CPlayer* player, PlayerUseItem* use) override;
    bool IsUseItemCasting(const NetEntityClass2* entity) override;
    bool IsUseItemIdle(const NetEntityClass2* entity) override;
    // A rider who moved into a safe zone or onto a dungeon tile that the vehicle may not enter sends the
    // vehicle away (once: not while a use request waits).
    void UseItemMoved(NetEntityClass2& entity, bool inSafeZone, bool onDungeonTile) override;
    void CancelUseItem(NetEntityClass2& entity) override;
    bool UseEntity(const HalixID2& entity) override;
};
