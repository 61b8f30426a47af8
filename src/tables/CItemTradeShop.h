#pragma once
// One NPC shop's goods sorted into 24 category groups by item kind.
#include <array>
#include <cstddef>
#include <vector>

#include "tables/CItemTradeTable.h"

class CItemTradeShop {
public:
    static constexpr int kGroupCount = 24;
    using Group = std::vector<ShopItemEntry>;

    explicit CItemTradeShop(const ShopItemList& items);
    CItemTradeShop() = default;

    void AddItem(const ShopItemEntry& entry);
    const Group& GetGroup(int index) const;
    // The group filled last, -1 before any.
    int LastGroup() const { return m_LastGroup; }

    // The category group of an item kind (kind 32 also goes to group 22 first); -1 for none.
    static int GroupOfKind(int32_t kind);

private:
    void Put(int group, const ShopItemEntry& entry);

    std::array<Group, kGroupCount> m_Groups;  // group 13 is never filled
    int m_LastGroup = -1;
};
