#pragma once
// The item window services until the inventory and its cool-down and use-item handling are built. A
// stand-in: item icons show no count, no use item is cast and every item may be taken; each such
// operation logs its first use by name. Items used from icons go to the local player's item slots.
#include "core/NeutralServices.h"

class MinimalItemWindowServices final : public NeutralItemWindowServices {
public:
    bool IsStandIn() const override { return true; }
    // Served by the item side already: the cool-down overlay of item icons and the item result texts.
    void DrawItemCoolDown(const CItemIcon& icon) override;
    bool IsCoolDownOver(const CItemIcon& icon) override;
    void ShowItemError(int32_t code) override;
    void UseItem(HalixItem* item) override;

private:
    void Unserved(const char* operation) override;
};
