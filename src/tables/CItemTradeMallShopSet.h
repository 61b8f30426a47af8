#pragma once
// Every mall shop, built once at start-up from ItemTradeMall.bin.
#include <cstdint>
#include <map>
#include <memory>

#include "tables/CItemTradeMallShop.h"
#include "tables/CItemTradeTable.h"

class CItemScriptTable;

// ItemTradeMall.bin has the NPC shop table's layout; the listing-level byte is the page number.
class CItemTradeMallTable : public CItemTradeTable {
public:
    CItemTradeMallTable(const char* folder, const CItemScriptTable* scripts)
        : CItemTradeTable(folder, scripts, "\\ItemTradeMall.bin") {}
};

using ItemTradeMallTable = CItemTradeMallTable;

class CItemTradeMallShopSet;
using MallTradeTable = CItemTradeMallShopSet;

class CItemTradeMallShopSet {
public:
    CItemTradeMallShopSet(const char* folder, const CItemScriptTable* scripts);
    ~CItemTradeMallShopSet();
    CItemTradeMallShopSet(const CItemTradeMallShopSet&) = delete;
    CItemTradeMallShopSet& operator=(const CItemTradeMallShopSet&) = delete;

    const CItemTradeMallShop* GetShop(int32_t shopId) const;
    const CItemScriptTable* GetScriptTable() const { return m_Scripts; }

private:
    const CItemScriptTable* m_Scripts;
    std::map<int32_t, std::unique_ptr<CItemTradeMallShop>> m_Shops;
    std::unique_ptr<CItemTradeMallTable> m_Table;
};
