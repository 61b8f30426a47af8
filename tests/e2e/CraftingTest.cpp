// Production at the crafter in the real client: its menu entry brings the recipe list (0x2307), the
// category and the recipe are picked and made (0x2308), the recipe info's make sends the production
// request (0x230a, byte for byte at the map server), the gauge runs its two steps, the item window shows
// the product and the bag holds it in place of the three materials.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/CraftingLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleCrafting.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Craft = testsupport::SampleCrafting;
using G = testsupport::CraftingLayoutGeometry;

// The crafting windows are centred on the 1024 x 768 screen; the gauge stands 20 below the centre.
constexpr int kListLeft = (1024 - G::kListWidth) / 2, kListTop = (768 - G::kListHeight) / 2;
constexpr int kGaugeLeft = (1024 - G::kGaugeWidth) / 2, kGaugeTop = 768 / 2 + 20;

TEST_F(EndToEnd, TheCrafterProducesTheRecipesBladeFromTheMaterialsInTheBag) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    const uint32_t crafterColour = testsupport::SampleCreatures::kCrafter.argb;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && CreatureCentre(screen, crafterColour).first >= 0;
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);

    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(*m_Display, m_Window, crafterColour,
                                         testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/170-crafter-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    m_Display->Click(m_Window, entry.first, entry.second);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2307); }, 5000)) << m_Client->Log();

    // The recipe list: the sword category (the product's icon), then its one recipe, then make.
    const Area firstCell{kListLeft + G::kCellX, kListTop + G::kCellY, kListLeft + G::kCellX + G::kCell,
                         kListTop + G::kCellY + G::kCell};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Craft::kProductColour, firstCell) > 300u;
        },
        5000))
        << m_Client->Log();
    m_Display->Click(m_Window, firstCell.left + 16, firstCell.top + 16);
    WaitForFrames(10);
    const Area firstRow{kListLeft + G::kRowX, kListTop + G::kRowY, kListLeft + G::kRowX + G::kRowWidth,
                        kListTop + G::kRowY + G::kRowHeight};
    m_Display->Click(m_Window, firstRow.left + 120, firstRow.top + 12);
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/171-recipe-list.png"));
    m_Display->Click(m_Window, kListLeft + G::kListWidth - 45, kListTop + G::kListHeight - 16);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2308); }, 5000)) << m_Client->Log();
    ByteWriter recipe;
    recipe.U32(Craft::kRecipe);
    EXPECT_EQ(GateBody(gate, 0x2308), recipe.Str());

    // The recipe info: the three materials with their counts; make sends the production request.
    const Area materials{kListLeft + 10, kListTop + 110, kListLeft + 34, kListTop + 110 + 3 * 30};
    const bool info = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Craft::kMaterialColour, materials) > 600u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/172-recipe-info.png"));
    ASSERT_TRUE(info) << m_Client->Log();
    // The list's make stood at the same spot: a click there within the double-click time is a double click.
    WaitForFrames(24);
    m_Display->Click(m_Window, kListLeft + G::kInfoWidth - 45, kListTop + G::kInfoHeight - 16);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x230A); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x230A), recipe.Str()) << "the recipe item type, four bytes";
    const auto started = std::chrono::steady_clock::now();

    // The gauge fills over its two steps; then the item window shows the product over it.
    WaitForFrames(84);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/173-production-gauge.png"));
    const Area itemIcon{
        kGaugeLeft + (G::kGaugeWidth - 160) / 2 + 64, kGaugeTop + (G::kGaugeHeight - 110) / 2 + 30,
        kGaugeLeft + (G::kGaugeWidth - 160) / 2 + 96, kGaugeTop + (G::kGaugeHeight - 110) / 2 + 62};
    const bool produced = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Craft::kProductColour, itemIcon) > 500u;
        },
        30000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/174-production-item.png"));
    ASSERT_TRUE(produced) << m_Client->Log();
    EXPECT_GE(took.count(), 5000) << "the item window waits for the two steps";

    // The bag: the product in slot 21, the materials used up.
    m_Display->PressKey("i");
    const bool bag = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            bool gone = true;
            for (int slot : Craft::kMaterialBagSlots)
                gone = gone && CountColourIn(screen, Craft::kMaterialColour, InventoryCell(slot)) < 50u;
            return CountColourIn(screen, Craft::kProductColour, InventoryCell(Craft::kProductBagSlot)) >
                       500u &&
                   gone;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/175-product-in-bag.png"));
    EXPECT_TRUE(bag) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
