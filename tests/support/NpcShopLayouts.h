#pragma once
// The NPC shop's layouts as the sample ships them: the shop's rectangle (NpcTrade_Mgr.ui), the 26
// category tabs, the common trade window (Siege_2.ui) and the discount box (Discount.ui).
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct NpcTabLayoutInfo {
    const char* file;
    int controls;
};

// Where a tab's controls stand: 256 x 300, cells of 32 in six columns from (20, 40), 36 apart.
struct NpcShopGeometry {
    static constexpr int kWidth = 256, kHeight = 300;
    static int CellX(int c) { return 20 + (c % 6) * 36; }
    static int CellY(int c) { return 40 + (c / 6) * 36; }
};

// The tabs' panel and button pictures, so the shop shows in the sample.
struct NpcShopTextureIds {
    static constexpr int32_t kPanel = 0x5C05;
    static constexpr int32_t kButton = 0x5C06;
};
struct NpcShopColours {
    static constexpr uint32_t kPanel = 0xFF2C5034;
    static constexpr uint32_t kButton = 0xFF8A7A40;
};

// Every tab layout file with its control count.
const std::vector<NpcTabLayoutInfo>& NpcTabLayouts();
// A tab: title bar, close, buy, close, 30 cells, price box, scroll bar, then buttons up to controls.
fixtures::UiLayout NpcTabLayout(int controls);
// The common trade window: title bar, close, spare, buy, close, 30 cells, price box, spare, scroll bar
// and ten spares (48 controls).
fixtures::UiLayout NpcCommonTradeLayout();
fixtures::UiLayout NpcTradeManagerLayout();
// Cancel, confirm, coupon slot.
fixtures::UiLayout DiscountLayout();

// folder/bitmaps/interface4/UI/<every layout above>.
void WriteNpcShopLayouts(const std::string& folder);
// folder/bitmaps/npcshop: the panel and button pictures, listed in the texture list.
void WriteNpcShopTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
