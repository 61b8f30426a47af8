#pragma once
// One mall shop's goods in eleven page groups; a record names its page directly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/CItemTradeTable.h"

class CItemTradeMallShop {
public:
    static constexpr int kGroupCount = 11;
    using Group = std::vector<ShopItemEntry>;

    explicit CItemTradeMallShop(const ShopItemList& items);
    ~CItemTradeMallShop();

    void AddItem(const ShopItemEntry& entry);
    const Group& GetGroup(int index) const;

    static bool IsOfferedKind(int32_t kind);

private:
    std::array<Group, kGroupCount> m_Groups;
};
