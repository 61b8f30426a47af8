#pragma once
// The inventory window's layouts as the sample ships them: ItemInventory_Mgr.ui (no controls) and the
// five bag pages ItemInventory_Bag_1.ui to ItemInventory_Bag_5.ui (6 to 30 cells), each with the
// controls of its page class in their order; and the guild money window's guildmoney_send.ui.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

// Where a page's controls stand inside the 256 x 300 window.
struct InventoryGeometry {
    static constexpr int kWidth = 256, kHeight = 300;
    static int CellX(int slot) { return 20 + (slot % 6) * 36; }
    static int CellY(int slot) { return 44 + (slot / 6) * 36; }
    static int TabX(int tab) { return 20 + (tab - 1) * 40; }
    static constexpr int kTabY = 22;
    static constexpr int kTrashX = 200, kTrashY = 262;
    static constexpr int kPercentX = 150, kPercentY = 240;
    static constexpr int kGuildMoneyX = 228, kGuildMoneyY = 262;
    static constexpr int kGaugeWidth = 120, kGaugeHeight = 8;
};

// The page of a bag capacity (6, 12, 18, 24, 30) with the control count its class expects; a count of
// its own (a broken file) leaves controls out or adds spares.
fixtures::UiLayout InventoryBagLayout(int capacity, int controls = -1);
fixtures::UiLayout InventoryManagerLayout();
// guildmoney_send.ui: the amount edit box, send and close, in a 180 x 64 window.
fixtures::UiLayout GuildMoneySendLayout();
struct GuildMoneySendGeometry {
    static constexpr int kWidth = 180, kHeight = 64;
    static constexpr int kEditX = 12, kEditY = 12, kEditWidth = 156, kEditHeight = 18;
    static constexpr int kSendX = 40, kCloseX = 100, kButtonY = 38;
    static constexpr int kButtonWidth = 40, kButtonHeight = 18;
};
// The file name of a capacity's page.
std::string InventoryBagFile(int capacity);

// folder/bitmaps/interface4/UI/<every layout above>.
void WriteInventoryLayouts(const std::string& folder);

}  // namespace testsupport
