/*
 * Shows one mall shop's goods as pages of item objects. The constructor takes the page count from
 * the shop's ItemMall record and creates the slot manager; Fill then clears the pages and rebuilds
 * them from the shop's groups. The items in the slots belong to this object, and ClearPages
 * deletes them.
 */
#include "tables/CMallShopPages.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "item/CInventorySlotManager.h"
#include "item/HalixItemBase.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemTradeMallShopSet.h"
#include "tables/RecordView.h"

namespace {

constexpr int32_t kShopItemAttr = 9;
constexpr size_t kPageCountOffset = 104;

}  // namespace

CMallShopPages::CMallShopPages(int32_t mallShopId, const CItemTradeMallShopSet* shops)
    : m_MallShopId(mallShopId), m_Shops(shops) {
    const CItemScriptTable* scripts = shops ? shops->GetScriptTable() : nullptr;
    if (!scripts) return;
    for (const auto& record : scripts->m_MallItems) {
        RecordView v(record.data(), record.size());
        // The first record with this shop id decides the page count; without one, the count keeps
        // its initial value.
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
    // With no positive page count there is no slot manager, which is why the other methods test
    // m_Pages first.
    if (m_PageCount > 0)
        m_Pages = std::make_unique<CInventorySlotManager>(m_PageCount);
    else
        m_PageCount = 0;
}

CMallShopPages::~CMallShopPages() {
    ClearPages();
    m_Pages.reset();
}

// Returns the number of pages, not of items, and 0 when there is no manager or shop. Old items are
// cleared even when 0 is returned.
int32_t CMallShopPages::Fill(int32_t levelThreshold) {
    ClearPages();
    if (!m_Pages || !m_Shops) return 0;
    const CItemTradeMallShop* shop = m_Shops->GetShop(m_MallShopId);
    if (!shop) return 0;
    for (int page = 0; page < m_PageCount && page < kMaxPages; ++page)
        FillPage(levelThreshold, page, shop->GetGroup(page));
    return m_PageCount;
}

void CMallShopPages::FillPage(int32_t levelThreshold, int page, const CItemTradeMallShop::Group& group) {
    if (!m_Pages) return;
    if (!group.empty() && !m_Pages->IsActive(page))
        m_Pages->ActivateInven(page, static_cast<int>(std::min<size_t>(group.size(), INT32_MAX)));
    const size_t slots = static_cast<size_t>(m_Pages->GetSlotCount(page));
    // The slot number equals the index in the group, so an entry skipped by level leaves its slot
    // empty instead of moving later goods up.
    for (size_t i = 0; i < group.size() && i < slots; ++i) {
        const ShopItemEntry& entry = group[i];
        if (!entry.m_Script || entry.m_Level < levelThreshold) continue;
        auto item = std::make_unique<HalixItemBase>(entry.m_Script, HalixID2(entry.m_Script->m_Type, 0));
        item->SetAttribute(kShopItemAttr, 1);
        // Ownership passes to the slot only if PutItem succeeds; otherwise the unique_ptr deletes
        // the item.
        if (m_Pages->PutItem(page, static_cast<int>(i), item.get())) item.release();
    }
}

void CMallShopPages::ClearPages() {
    if (!m_Pages) return;
    for (int page = 0; page < m_Pages->GetInventoryCount(); ++page) {
        for (int slot = 0; slot < CInventorySlotManager::kMaxSlots; ++slot) {
            HalixItemBase* item = m_Pages->GetItem(page, slot);
            // The slot is emptied before the delete, so the manager never holds a pointer to a
            // freed item.
            m_Pages->RemoveItem(page, slot);
            delete item;
        }
        m_Pages->DeactivateInven(page);
    }
}
