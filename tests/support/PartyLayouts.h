#pragma once
// The party windows' layouts as the sample ships them: the party window (Party.ui, 56 controls: title,
// close, six buttons, six row buttons, per row level, name, class and effect areas, HP and MP gauges and a
// second effect line), the HUD member rows (Mini_Party.ui, 7), the kill counter (Party_Count_New.ui, 2)
// and the item-division dialog (Item_DivisionWindow_New.ui, 5). Pictures are the HUD's panel and bars.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct PartyWindowGeometry {
    static constexpr int kWidth = 240, kHeight = 493;
    static constexpr int kRowTop = 30, kRowHeight = 64;
    static constexpr int kGaugeWidth = 100;
    static int RowY(int row) { return kRowTop + row * kRowHeight; }
    static int ButtonX(int i) { return 4 + i * 38; }  // buttons 2..7 along the bottom
    static constexpr int kButtonY = 460;
};

struct MiniPartyGeometry {
    static constexpr int kWidth = 223, kHeight = 32;
    static constexpr int kBarWidth = 120;
};

fixtures::UiLayout PartyWindowLayout();
fixtures::UiLayout MiniPartyLayout();
fixtures::UiLayout PartyKillCountLayout();
fixtures::UiLayout PartyDivisionLayout();
// The four under folder/bitmaps/interface4/UI/.
void WritePartyLayouts(const std::string& folder);

}  // namespace testsupport
