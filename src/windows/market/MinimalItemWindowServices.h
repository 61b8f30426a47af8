#pragma once
// The item window services until the inventory and its cool-down and use-item handling are built. A
// stand-in: item icons show no count or cool-down, items are not used from icons, no use item is cast
// and every item may be taken; each operation logs its first use by name.
#include "core/NeutralServices.h"

class MinimalItemWindowServices final : public NeutralItemWindowServices {
public:
    bool IsStandIn() const override { return true; }
    // Served by the item side already: the cool-down overlay of item icons and the item result texts.
    void DrawItemCoolDown(const CItemIcon& icon) override;
    bool IsCoolDownOver(const CItemIcon& icon) override;
    void ShowItemError(int32_t code) override;

private:
    void Unserved(const char* operation) override;
};
