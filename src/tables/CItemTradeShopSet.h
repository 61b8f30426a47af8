/*
 * Owns both the raw trade table and the sorted shops made from it. Copying is disabled, and
 * pointers from GetShop and the reference from GetTable are valid only while the set lives.
 */
#pragma once
// Every NPC shop, built once at start-up from ItemTrade.bin.
#include <cstdint>
#include <map>
#include <memory>

#include "tables/CItemTradeShop.h"
#include "tables/CItemTradeTable.h"

class CItemScriptTable;

class CItemTradeShopSet {
public:
    CItemTradeShopSet(const char* folder, const CItemScriptTable* scripts);
    ~CItemTradeShopSet();
    CItemTradeShopSet(const CItemTradeShopSet&) = delete;
    CItemTradeShopSet& operator=(const CItemTradeShopSet&) = delete;

    const CItemTradeShop* GetShop(int32_t shopId) const;
    const CItemTradeTable& GetTable() const { return *m_Table; }

private:
    std::map<int32_t, std::unique_ptr<CItemTradeShop>> m_Shops;
    std::unique_ptr<CItemTradeTable> m_Table;
};
