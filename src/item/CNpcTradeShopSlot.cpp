/*
 * Holds two shop tables, each in an object that registers itself as the current instance and
 * builds its table from the item catalogue's data folder and script table. The catalogue must
 * exist first: the tables are built only in the constructors.
 */
#include "item/CNpcTradeShopSlot.h"

#include "item/HalixItemManager.h"
#include "tables/CItemTradeMallShopSet.h"
#include "tables/CItemTradeShopSet.h"

CNpcTradeShopSlot::CNpcTradeShopSlot() {
    s_pInstance = this;
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        m_pShops = std::make_unique<CItemTradeShopSet>(catalogue->GetDataFolder().c_str(),
                                                       catalogue->GetScriptTable());
}

CNpcTradeShopSlot::~CNpcTradeShopSlot() {
    m_pShops.reset();
    // An instance that a newer one has replaced leaves the pointer alone, so the newer one stays
    // reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
}

CMallTradeShopSlot::CMallTradeShopSlot() {
    s_pInstance = this;
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        m_pShops = std::make_unique<CItemTradeMallShopSet>(catalogue->GetDataFolder().c_str(),
                                                           catalogue->GetScriptTable());
}

CMallTradeShopSlot::~CMallTradeShopSlot() {
    m_pShops.reset();
    if (s_pInstance == this) s_pInstance = nullptr;
}
