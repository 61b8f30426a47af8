/*
 * Fills up to three shop pages from the groups an NPC's function code selects. The constructor
 * takes the code from the NPC script and creates the pages only when the merchant bit is set. Fill
 * then finds the shop by the script's type, turns the code into groups through PageGroups and
 * fills the pages that have one.
 */
#include "item/CNpcShopPages.h"

#include <cstdint>

#include "item/CInventorySlotManager.h"
#include "item/ShopPageFill.h"
#include "tables/CItemTradeShopSet.h"
#include "tables/EntityScript.h"

CNpcShopPages::CNpcShopPages(const EntityScript* npcScript, const CItemTradeShopSet* shops)
    : m_Script(npcScript), m_Shops(shops) {
    // The cast gives null for a null script and for one of another class; the code then stays 0
    // and no pages are created.
    if (const auto* npc = dynamic_cast<const NpcScript*>(npcScript)) m_FunctionCode = npc->GetFunctionCode();
    if (m_FunctionCode & kMerchantBit) m_Pages = std::make_unique<CInventorySlotManager>(kPageCount);
}

CNpcShopPages::~CNpcShopPages() {
    ClearPages();
    m_Pages.reset();
}

// The whole code is matched, not its separate bits: 257 is 0x101, the merchant bit plus 1. A
// merchant code without a case, such as 264, gets three empty pages.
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
    ClearPages();
    if (!m_Pages || !m_Shops || !m_Script) return;
    const CItemTradeShop* shop = m_Shops->GetShop(static_cast<int32_t>(m_Script->m_Type));
    if (!shop) return;
    const auto groups = PageGroups(m_FunctionCode);
    // A page keeps its place in the array, so -1 leaves that page empty and moves no later group
    // forward. Code 258 puts groups 2, 3 and 4 on pages 0, 1 and 2.
    for (int page = 0; page < kPageCount; ++page)
        if (groups[page] >= 0) FillPage(levelThreshold, page, shop->GetGroup(groups[page]));
}

void CNpcShopPages::FillPage(int32_t levelThreshold, int page, const CItemTradeShop::Group& group) {
    if (m_Pages) FillShopPage(*m_Pages, page, group, levelThreshold, kMaxEntryIndex + 1);
}

void CNpcShopPages::ClearPages() {
    if (m_Pages) ClearShopPages(*m_Pages);
}
