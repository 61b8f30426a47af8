/*
 * Builds the inventory and guild money window layouts as plain UiLayout values and writes them out
 * as .ui files for tests. The builders share no state, so a test can take a layout without
 * touching the disk. Controls are told apart by their place in the controls list, so the order of
 * the push_back calls matters as much as the coordinates, which come mostly from the geometry
 * structs. WriteInventoryLayouts makes the folder first, then serialises each builder's result
 * into it.
 */
#include "support/InventoryLayouts.h"

#include <vector>

#include "platform/win32/Paths.h"
#include "support/QuickSlotLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = InventoryGeometry;
using Ids = QuickSlotTextureIds;

}  // namespace

std::string InventoryBagFile(int capacity) {
    // Pages are numbered by rows of six cells: 6 gives Bag_1, 30 gives Bag_5. The division drops a
    // remainder, so 8 would also name Bag_1.
    return "ItemInventory_Bag_" + std::to_string(capacity / 6) + ".ui";
}

// With controls left at -1 the list holds 27 + capacity records: 33 for 6 cells, 39 for 12. A
// record inserted here shifts the index of everything after it.
fixtures::UiLayout InventoryBagLayout(int capacity, int controls) {
    fixtures::UiLayout layout;
    layout.anchorKind = 2;
    layout.anchorX = 1;
    layout.anchorY = 200;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.background.push_back(fixtures::UiPlacedPicture(0, 0, G::kWidth, G::kHeight, Ids::kWindow));
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(fixtures::UiPictureButton(0, 0, G::kWidth - 24, 18, Ids::kTitle));         // drag bar
    c.push_back(fixtures::UiPictureButton(G::kWidth - 20, 2, 16, 16, Ids::kButton));       // close
    c.push_back(fixtures::UiPictureButton(G::kTrashX, G::kTrashY, 24, 24, Ids::kButton));  // trash
    for (int tab = 1; tab <= 3; ++tab)                                                     // tabs 1-3
        c.push_back(fixtures::UiPictureButton(G::TabX(tab), G::kTabY, 36, 18, Ids::kButton));
    // Slot n becomes control 6 + n. Slot 7 falls in the second column of the second row: x = 20 +
    // 36 = 56, y = 44 + 36 = 80.
    for (int slot = 0; slot < capacity; ++slot)  // cells
        c.push_back(fixtures::UiPictureButton(G::CellX(slot), G::CellY(slot), 32, 32, Ids::kSlotFrame));
    // Built once because its index depends on the page: 12 on the six-cell page, right after the
    // cells, but 19 + capacity on larger ones, after the gauge pictures (31 for 12 cells).
    const UiRecord percent = fixtures::UiPlacedText(G::kPercentX, G::kPercentY, 80, 14);
    if (capacity == 6) c.push_back(percent);
    c.push_back(fixtures::UiPictureButton(20, 262, 24, 24, Ids::kButton));  // money drop
    c.push_back(fixtures::UiPlacedText(50, 266, 140, 16));                  // money
    c.push_back(fixtures::UiPlacedPicture(0, 290, 1, 1, 0));                // spare (drawn)
    c.push_back(fixtures::UiPlacedPicture(0, 0, 32, 32, Ids::kTitle));      // money cursor
    c.push_back(fixtures::UiPlacedPicture(0, 0, 1, 1, 0));                  // spare (hidden)
    for (int i = 0; i < 5; ++i)
        c.push_back(fixtures::UiPlacedPicture(0, 0, 36, 18, Ids::kTitle));  // tab pictures
    c.push_back(
        fixtures::UiPlacedPicture(20, 242, G::kGaugeWidth, G::kGaugeHeight, Ids::kTitle));  // gauge normal
    c.push_back(
        fixtures::UiPlacedPicture(20, 242, G::kGaugeWidth, G::kGaugeHeight, Ids::kButton));  // overweight A
    c.push_back(fixtures::UiPlacedPicture(20, 242, G::kGaugeWidth, G::kGaugeHeight, Ids::kNotCurrent));  // B
    if (capacity != 6) c.push_back(percent);
    // Tab 4 stands beside tab 3 on screen (x = 140) although its index comes after the gauges.
    c.push_back(fixtures::UiPictureButton(G::TabX(4), G::kTabY, 36, 18, Ids::kButton));  // tab 4
    for (int i = 0; i < 5; ++i) c.push_back(fixtures::UiPlacedPicture(0, 0, 1, 1, 0));   // hidden
    c.push_back(
        fixtures::UiPictureButton(G::kGuildMoneyX, G::kGuildMoneyY, 24, 24, Ids::kButton));  // guild money
    // Trimming works from the end, so the guild money button goes first; 0 empties the list.
    // Padding adds 1 x 1 pictures without a texture.
    if (controls >= 0) {
        while (static_cast<int>(c.size()) > controls) c.pop_back();
        while (static_cast<int>(c.size()) < controls) c.push_back(fixtures::UiPlacedPicture(0, 0, 1, 1, 0));
    }
    return layout;
}

fixtures::UiLayout InventoryManagerLayout() {
    fixtures::UiLayout layout;
    // Top right, 200 down: the window table's place.
    layout.anchorKind = 2;
    layout.anchorX = 1;
    layout.anchorY = 200;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    return layout;
}

fixtures::UiLayout GuildMoneySendLayout() {
    using M = GuildMoneySendGeometry;
    fixtures::UiLayout layout;
    layout.width = M::kWidth;
    layout.height = M::kHeight;
    layout.background.push_back(fixtures::UiPlacedPicture(0, 0, M::kWidth, M::kHeight, Ids::kWindow));
    UiRecord edit = fixtures::UiPlacedPicture(M::kEditX, M::kEditY, M::kEditWidth, M::kEditHeight, 0);
    edit.type = fixtures::kUiEditBox;
    // Left cap, middle and right cap: 4 + 148 + 4 fills the 156 of the edit box. Their x starts at
    // 0, not at kEditX. They must be set before the push_back below, which copies the record.
    edit.children = {fixtures::UiPlacedPicture(0, 0, 4, M::kEditHeight, Ids::kTitle),
                     fixtures::UiPlacedPicture(4, 0, M::kEditWidth - 8, M::kEditHeight, Ids::kTitle),
                     fixtures::UiPlacedPicture(M::kEditWidth - 4, 0, 4, M::kEditHeight, Ids::kTitle)};
    layout.controls.push_back(edit);
    layout.controls.push_back(
        fixtures::UiPictureButton(M::kSendX, M::kButtonY, M::kButtonWidth, M::kButtonHeight, Ids::kButton));
    layout.controls.push_back(
        fixtures::UiPictureButton(M::kCloseX, M::kButtonY, M::kButtonWidth, M::kButtonHeight, Ids::kButton));
    return layout;
}

void WriteInventoryLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/ItemInventory_Mgr.ui", fixtures::WriteUiLayout(InventoryManagerLayout()));
    for (int capacity = 6; capacity <= 30; capacity += 6)
        WriteSampleFile(ui + "/" + InventoryBagFile(capacity),
                        fixtures::WriteUiLayout(InventoryBagLayout(capacity)));
    WriteSampleFile(ui + "/guildmoney_send.ui", fixtures::WriteUiLayout(GuildMoneySendLayout()));
}

}  // namespace testsupport
