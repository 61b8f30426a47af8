#pragma once
// The layouts of the player interaction windows. The player trade window's layout (ClientTrade.ui, 33
// controls): title bar, close, a spare, my nine slots, the partner's nine, confirm, cancel, the two scroll
// bars, the two confirmation marks, the two names and the money areas. 300 x 260; slots of 32, 36 apart.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct ClientTradeGeometry {
    static constexpr int kWidth = 300, kHeight = 260;
    static int MySlotX(int i) { return 20 + (i % 3) * 36; }
    static int PartnerSlotX(int i) { return 170 + (i % 3) * 36; }
    static int SlotY(int i) { return 60 + (i / 3) * 36; }
};

fixtures::UiLayout ClientTradeLayout();
// folder/bitmaps/interface4/UI/ClientTrade.ui
void WriteClientTradeLayout(const std::string& folder);

// The player menu (PlayerMenu.ui): ten entry buttons of 100 x 18 in a column, the last also the name area.
struct PlayerMenuGeometry {
    static constexpr int kWidth = 100, kEntryHeight = 18, kHeight = 180;
};
fixtures::UiLayout PlayerMenuLayout();
void WritePlayerMenuLayout(const std::string& folder);

}  // namespace testsupport
