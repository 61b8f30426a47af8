#pragma once
// The item window services until the use-item cast is built. A stand-in: no use item is cast; each such
// operation logs its first use by name. Stack counts, the carried weight, whether anything more can be taken
// and items used from icons go to the local player's item slots, as the inventory shows them.
#include "core/NeutralServices.h"

class MinimalItemWindowServices final : public NeutralItemWindowServices {
public:
    bool IsStandIn() const override { return true; }
    std::vector<UnservedMethod> UnservedMethods() const override {
        return {{"GetUseItem", "HalixItemSlotManager::GetUseItem"},
                {"IsUseItemCasting", "HalixItemSlotManager::IsUseItemCasting"},
                {"IsUseItemIdle", "HalixItemSlotManager::IsUseItemIdle"},
                {"UseItemMoved", "HalixItemSlotManager::SendUseItem"}};
    }
    // Served by the item side already: the cool-down overlay of item icons and the item result texts.
    void DrawItemCoolDown(const CItemIcon& icon) override;
    bool IsCoolDownOver(const CItemIcon& icon) override;
    void ShowItemError(int32_t code) override;
    void UseItem(HalixItem* item) override;
    // Served by the inventory: the stack count of an item the bags hold and the carried weight.
    int ItemStackCount(const HalixID2& item) override;
    void UpdateCarriedWeight() override;
    // 0, or the item error that stops a pick-up: 15 over the weight limit, 4 no bag room.
    int CheckCanObtainItem() override;

private:
    void Unserved(const char* operation) override;
};
