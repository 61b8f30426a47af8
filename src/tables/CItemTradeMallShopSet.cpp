/*
 * Loads the mall trade table and builds one shop per shop id from its lists. GetShop lends a
 * pointer that the set still owns, or null for an unknown id.
 */
#include "tables/CItemTradeMallShopSet.h"

CItemTradeMallShopSet::CItemTradeMallShopSet(const char* folder, const CItemScriptTable* scripts)
    : m_Scripts(scripts), m_Table(std::make_unique<CItemTradeMallTable>(folder, scripts)) {
    for (const auto& [shopId, items] : m_Table->m_ShopItems)
        m_Shops.emplace(shopId, std::make_unique<CItemTradeMallShop>(items));
}

CItemTradeMallShopSet::~CItemTradeMallShopSet() {
    m_Shops.clear();
    m_Table.reset();
}

const CItemTradeMallShop* CItemTradeMallShopSet::GetShop(int32_t shopId) const {
    auto it = m_Shops.find(shopId);
    return it == m_Shops.end() ? nullptr : it->second.get();
}
