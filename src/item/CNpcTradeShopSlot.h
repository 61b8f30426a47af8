#pragma once
// The NPC shops' and the item mall's trade tables, built once after the item catalogue (whose
// script table they resolve rows with) and kept for the whole run.
#include <memory>

class CItemTradeMallShopSet;
class CItemTradeShopSet;

class CNpcTradeShopSlot {
public:
    CNpcTradeShopSlot();
    virtual ~CNpcTradeShopSlot();
    CNpcTradeShopSlot(const CNpcTradeShopSlot&) = delete;
    CNpcTradeShopSlot& operator=(const CNpcTradeShopSlot&) = delete;

    static CNpcTradeShopSlot* GetInstance() { return s_pInstance; }
    // Null when no item catalogue existed at construction.
    const CItemTradeShopSet* GetShops() const { return m_pShops.get(); }

private:
    inline static CNpcTradeShopSlot* s_pInstance = nullptr;
    std::unique_ptr<CItemTradeShopSet> m_pShops;
};

class CMallTradeShopSlot {
public:
    CMallTradeShopSlot();
    virtual ~CMallTradeShopSlot();
    CMallTradeShopSlot(const CMallTradeShopSlot&) = delete;
    CMallTradeShopSlot& operator=(const CMallTradeShopSlot&) = delete;

    static CMallTradeShopSlot* GetInstance() { return s_pInstance; }
    const CItemTradeMallShopSet* GetShops() const { return m_pShops.get(); }

private:
    inline static CMallTradeShopSlot* s_pInstance = nullptr;
    std::unique_ptr<CItemTradeMallShopSet> m_pShops;
};
