#pragma once
// The up to three pages of an NPC merchant's shop, filled with item objects from its category
// groups.
#include <cstdint>
#include <memory>

#include "tables/CItemTradeShop.h"

class CInventorySlotManager;
class CItemTradeShopSet;
class EntityScript;
class HalixItemBase;

class CNpcShopPages {
public:
    static constexpr int kPageCount = 3;
    static constexpr int kMerchantBit = 0x100;
    static constexpr int kMaxEntryIndex = 139;

    CNpcShopPages(const EntityScript* npcScript, const CItemTradeShopSet* shops);
    virtual ~CNpcShopPages();
    CNpcShopPages(const CNpcShopPages&) = delete;
    CNpcShopPages& operator=(const CNpcShopPages&) = delete;

    virtual void Fill(int32_t levelThreshold);
    void FillPage(int32_t levelThreshold, int page, const CItemTradeShop::Group& group);
    void ClearPages();

    // The groups a function code shows on pages 0, 1 and 2; -1 for an empty page.
    static std::array<int, kPageCount> PageGroups(int32_t functionCode);

    const CInventorySlotManager* GetPages() const { return m_Pages.get(); }
    int32_t FunctionCode() const { return m_FunctionCode; }

private:
    std::unique_ptr<CInventorySlotManager> m_Pages;
    const EntityScript* m_Script;
    const CItemTradeShopSet* m_Shops;
    int32_t m_FunctionCode = 0;
};
