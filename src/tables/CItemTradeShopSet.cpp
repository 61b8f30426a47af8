/*
 * Loads the NPC trade table and turns each shop id's list into a sorted shop. The shops are fixed
 * after construction, and GetShop gives null for an unknown id.
 */
#include "tables/CItemTradeShopSet.h"

CItemTradeShopSet::CItemTradeShopSet(const char* folder, const CItemScriptTable* scripts)
    : m_Table(std::make_unique<CItemTradeTable>(folder, scripts)) {
    for (const auto& [shopId, items] : m_Table->m_ShopItems)
        m_Shops.emplace(shopId, std::make_unique<CItemTradeShop>(items));
}

CItemTradeShopSet::~CItemTradeShopSet() {
    m_Shops.clear();
    m_Table.reset();
}

const CItemTradeShop* CItemTradeShopSet::GetShop(int32_t shopId) const {
    auto it = m_Shops.find(shopId);
    return it == m_Shops.end() ? nullptr : it->second.get();
}
