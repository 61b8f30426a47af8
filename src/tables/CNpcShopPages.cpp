/*
 * Builds the pages of goods an NPC merchant offers. The constructor reads the NPC's function code
 * and creates a slot manager only for merchants. Fill finds the shop by the NPC's type, lets
 * PageGroups pick a category group for each page, and has FillPage turn the entries into items.
 * Those items belong to this object until ClearPages deletes them.
 */
#include "tables/CNpcShopPages.h"

#include <algorithm>
#include <cstdint>

#include "item/CInventorySlotManager.h"
#include "item/HalixItemBase.h"
#include "tables/CItemTradeShopSet.h"
#include "tables/EntityScript.h"

namespace {

constexpr int32_t kShopItemAttr = 9;

}  // namespace

CNpcShopPages::CNpcShopPages(const EntityScript* npcScript, const CItemTradeShopSet* shops)
    : m_Script(npcScript), m_Shops(shops) {
    // The cast gives null for a null script or one that is not an NPC's, and the function code
    // then keeps its initial value.
    if (const auto* npc = dynamic_cast<const NpcScript*>(npcScript)) m_FunctionCode = npc->GetFunctionCode();
    if (m_FunctionCode & kMerchantBit) m_Pages = std::make_unique<CInventorySlotManager>(kPageCount);
}

CNpcShopPages::~CNpcShopPages() {
    ClearPages();
    m_Pages.reset();
}

// Gives the shop group shown on each of the three pages, with -1 for a page that stays unused.
// Code 258 shows groups 2, 3 and 4, while 262 shows only group 14. The numbers are those of
// CItemTradeShop::GroupOfKind, plus group 12 for grade 7 goods, so both places must change
// together.
std::array<int, CNpcShopPages::kPageCount> CNpcShopPages::PageGroups(int32_t code) {
    switch (code) {
        case 257:
            return {0, 1, -1};
        case 258:
            return {2, 3, 4};
        case 259:
            return {5, 6, -1};
        case 260:
            return {7, 8, -1};
        case 261:
            return {9, 10, 11};
        case 262:
            return {14, -1, -1};
        case 263:
            return {15, 16, -1};
        case 265:
            return {18, -1, -1};
        case 266:
            return {19, -1, -1};
        case 267:
            return {17, -1, -1};
        case 268:
            return {20, -1, -1};
        case 269:
            return {0, 7, 10};
        case 270:
            return {17, -1, -1};
        case 271:
            return {21, 22, 23};
        case 1281:
            return {12, -1, -1};
        case 2305:
        case 2306:
        case 2308:
        case 2309:
        case 2310:
        case 2311:
        case 2312:
        case 2313:
        case 2314:
        case 2315:
            return {12, -1, -1};
        case 2307:
            return {9, -1, -1};
        default:
            return {-1, -1, -1};
    }
}

void CNpcShopPages::Fill(int32_t levelThreshold) {
    if (!(m_FunctionCode & kMerchantBit)) return;
    // Clearing comes before the shop lookup, so a merchant without a shop ends up with empty pages
    // and not with old goods.
    ClearPages();
    if (!m_Pages || !m_Shops || !m_Script) return;
    const CItemTradeShop* shop = m_Shops->GetShop(static_cast<int32_t>(m_Script->m_Type));
    if (!shop) return;
    const auto groups = PageGroups(m_FunctionCode);
    for (int page = 0; page < kPageCount; ++page)
        if (groups[page] >= 0) FillPage(levelThreshold, page, shop->GetGroup(groups[page]));
}

void CNpcShopPages::FillPage(int32_t levelThreshold, int page, const CItemTradeShop::Group& group) {
    if (!m_Pages) return;
    if (!group.empty() && !m_Pages->IsActive(page))
        m_Pages->ActivateInven(page, static_cast<int>(std::min<size_t>(group.size(), INT32_MAX)));
    // Items are made only for slots that exist: a group too large for a page opens it without slots.
    const size_t slots = static_cast<size_t>(m_Pages->GetSlotCount(page));
    // An entry keeps its group index as its slot number. If entry 1 is below the level threshold,
    // slot 1 stays empty and entry 2 still goes to slot 2.
    for (size_t i = 0; i < group.size() && i <= kMaxEntryIndex && i < slots; ++i) {
        const ShopItemEntry& entry = group[i];
        if (!entry.m_Script || entry.m_Level < levelThreshold) continue;
        auto item = std::make_unique<HalixItemBase>(entry.m_Script, HalixID2(entry.m_Script->m_Type, 0));
        item->SetAttribute(kShopItemAttr, 1);
        // A refused item is still held by the unique_ptr and is deleted at the end of the pass.
        if (m_Pages->PutItem(page, static_cast<int>(i), item.get())) item.release();
    }
}

void CNpcShopPages::ClearPages() {
    if (!m_Pages) return;
    for (int page = 0; page < m_Pages->GetInventoryCount(); ++page) {
        for (int slot = 0; slot < CInventorySlotManager::kMaxSlots; ++slot) {
            HalixItemBase* item = m_Pages->GetItem(page, slot);
            // Removing first means the manager is not left with a pointer to the deleted item; for
            // an empty slot the delete does nothing.
            m_Pages->RemoveItem(page, slot);
            delete item;
        }
        m_Pages->DeactivateInven(page);
    }
}
