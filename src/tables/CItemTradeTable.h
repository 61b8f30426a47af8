#pragma once
// The goods of every NPC merchant (ItemTrade.bin): per shop id, the item types on sale in file order.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>

class CItemScript;
class CItemScriptTable;

struct ShopItemEntry {
    // The listing level in the NPC shops; the page number (1 to 11) in the mall shops.
    int32_t m_Level = 0;
    const CItemScript* m_Script = nullptr;  // null when the type is 0 or below, or unknown
};

using ShopItemList = std::list<ShopItemEntry>;

class CItemTradeTable {
public:
    static constexpr size_t kRecordSize = 60;

    // fileName: "\ItemTrade.bin"; the mall table reads its own file with the same layout.
    CItemTradeTable(const char* folder, const CItemScriptTable* scripts,
                    const char* fileName = "\\ItemTrade.bin");

    void AddRecord(const uint8_t* record, size_t size);
    const ShopItemList* FindShop(int32_t shopId) const;

    std::map<int32_t, ShopItemList> m_ShopItems;
    const CItemScriptTable* m_Scripts;
};
