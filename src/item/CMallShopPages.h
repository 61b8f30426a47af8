#pragma once
// The pages of a mall shop window, filled page by page from the mall shop's groups.
#include <cstdint>
#include <memory>

#include "tables/CItemTradeMallShop.h"

class CInventorySlotManager;
class CItemTradeMallShopSet;

class CMallShopPages {
public:
    static constexpr int kMaxPages = CItemTradeMallShop::kGroupCount;

    CMallShopPages(int32_t mallShopId, const CItemTradeMallShopSet* shops);
    virtual ~CMallShopPages();
    CMallShopPages(const CMallShopPages&) = delete;
    CMallShopPages& operator=(const CMallShopPages&) = delete;

    // Rebuilds the pages; returns the page count (0 without pages or without the shop).
    virtual int32_t Fill(int32_t levelThreshold);
    void FillPage(int32_t levelThreshold, int page, const CItemTradeMallShop::Group& group);
    void ClearPages();

    const CInventorySlotManager* GetPages() const { return m_Pages.get(); }
    int32_t PageCount() const { return m_PageCount; }

private:
    std::unique_ptr<CInventorySlotManager> m_Pages;
    int32_t m_MallShopId;
    int32_t m_PageCount = 0;
    const CItemTradeMallShopSet* m_Shops;
};
