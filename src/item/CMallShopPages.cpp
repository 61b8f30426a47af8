/*
 * Builds the pages of one mall shop. The constructor takes the page count from the shop's own row
 * and creates a slot manager with that many pages; Fill later empties them and fills page n from
 * group n. A slot manager exists exactly when the page count is above 0, and the methods test for
 * it before using it.
 */
#include "item/CMallShopPages.h"

#include <cstdint>

#include "core/ClientLog.h"
#include "item/CInventorySlotManager.h"
#include "item/ShopPageFill.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemTradeMallShopSet.h"
#include "tables/RecordView.h"

namespace {

constexpr size_t kPageCountOffset = 104;

}  // namespace

CMallShopPages::CMallShopPages(int32_t mallShopId, const CItemTradeMallShopSet* shops)
    : m_MallShopId(mallShopId), m_Shops(shops) {
    const CItemScriptTable* scripts = shops ? shops->GetScriptTable() : nullptr;
    if (!scripts) return;
    // The first row whose id at offset 0 matches is used; without a match the count stays 0.
    for (const auto& record : scripts->m_MallItems) {
        RecordView v(record.data(), record.size());
        if (v.I32(0) != mallShopId) continue;
        m_PageCount = v.I32(kPageCountOffset);
        break;
    }
    // Only eleven page groups exist; more pages could never hold anything.
    if (m_PageCount > kMaxPages) {
        ClientLogOnce("mall-page-count", "mall shop %d: %d pages in ItemMall.bin, showing %d", mallShopId,
                      m_PageCount, kMaxPages);
        m_PageCount = kMaxPages;
    }
    // A zero or negative count creates no slot manager and is stored as 0, so PageCount is never
    // negative.
    if (m_PageCount > 0)
        m_Pages = std::make_unique<CInventorySlotManager>(m_PageCount);
    else
        m_PageCount = 0;
}

CMallShopPages::~CMallShopPages() {
    ClearPages();
    m_Pages.reset();
}

int32_t CMallShopPages::Fill(int32_t levelThreshold) {
    // Clearing comes before the lookups, so a call that finds no shop leaves empty pages instead
    // of the previous content.
    ClearPages();
    if (!m_Pages || !m_Shops) return 0;
    const CItemTradeMallShop* shop = m_Shops->GetShop(m_MallShopId);
    if (!shop) return 0;
    for (int page = 0; page < m_PageCount && page < kMaxPages; ++page)
        FillPage(levelThreshold, page, shop->GetGroup(page));
    return m_PageCount;
}

void CMallShopPages::FillPage(int32_t levelThreshold, int page, const CItemTradeMallShop::Group& group) {
    if (m_Pages) FillShopPage(*m_Pages, page, group, levelThreshold, SIZE_MAX);
}

void CMallShopPages::ClearPages() {
    if (m_Pages) ClearShopPages(*m_Pages);
}
