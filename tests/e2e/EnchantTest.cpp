// The enchanter's stat enchant in the real client: its menu entry opens the enchant window beside the bag,
// the sword dragged from the bag onto the strength cell of two points shows its fee, and Enchant sends the
// request (byte for byte at the map server); the gauge runs, and once the reply is applied the sword's
// strength requirement is 1: the cell of one point refuses it.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/CompositionFixtures.h"
#include "support/EnchantLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using EnchantGeometry = testsupport::EnchantGeometry;
using EnchantItems = testsupport::SampleItems;

Area EnchantCell(int cell) {
    const int x = EnchantGeometry::kX + EnchantGeometry::CellX(cell);
    const int y = EnchantGeometry::kY + EnchantGeometry::CellY(cell);
    return Area{x, y, x + 32, y + 32};
}

TEST_F(EndToEnd, TheEnchanterLowersTheStrengthOfASwordDroppedFromTheBag) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    const uint32_t enchanterColour = testsupport::SampleCreatures::kEnchanter.argb;
    const bool seen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && CreatureCentre(screen, enchanterColour).first >= 0;
        },
        30000);
    if (!seen) {
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/150-enchanter-not-seen.png"));
    }
    ASSERT_TRUE(seen) << m_Client->Log();
    WaitForFrames(34);

    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(*m_Display, m_Window, enchanterColour,
                                         testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/150-enchanter-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";
    m_Display->Click(m_Window, entry.first, entry.second);

    // The stat page stands at its layout's place, the bag beside it.
    const Area window{EnchantGeometry::kX, EnchantGeometry::kY, EnchantGeometry::kX + 200,
                      EnchantGeometry::kY + 20};
    const Area bagSword = InventoryCell(EnchantItems::kEnchantSwordBagSlot);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::CompositionColours::kPanel, window) > 2000u &&
                   CountColourIn(screen, EnchantItems::kSwordIconColour, bagSword) > 500u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/151-enchant-window.png"));

    auto drag = [&](const Area& from, const Area& to) {
        m_Display->MoveMouse(m_Window, from.left + 16, from.top + 16);
        WaitForFrames(7);
        m_Display->Button(1, true);
        WaitForFrames(7);
        m_Display->MoveMouse(m_Window, to.left + 16, to.top + 16);
        WaitForFrames(7);
        m_Display->Button(1, false);
        WaitForFrames(10);
        // Away from the cells, so that no tooltip covers them.
        m_Display->MoveMouse(m_Window, 600, 700);
    };
    // Strength cells: one point is cell 0, two points cell 1.
    const Area twoPoints = EnchantCell(1), onePoint = EnchantCell(0);
    drag(bagSword, twoPoints);
    const bool placed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, EnchantItems::kSwordIconColour, twoPoints) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/152-enchant-sword-placed.png"));
    ASSERT_TRUE(placed) << m_Client->Log();

    // Enchant: the request names the enchanter, the sword, its place and the two points.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    m_Display->Click(m_Window, EnchantGeometry::kX + EnchantGeometry::kEnchantButtonX + 30,
                     EnchantGeometry::kY + EnchantGeometry::kEnchantButtonY + 10);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1410); }, 5000)) << m_Client->Log();
    const auto started = std::chrono::steady_clock::now();
    ByteWriter request;
    request.U32(testsupport::WorldScript::kEnchanterId)
        .U32(EnchantItems::kMainHandSword)
        .U32(EnchantItems::kEnchantSwordId)
        .U8(EnchantItems::kBag)
        .U8(EnchantItems::kEnchantSwordBagSlot)
        .U8(2);
    EXPECT_EQ(GateBody(gate, 0x1410), request.Str());

    // Once the gauge has run the reply is applied: the sword goes back to the bag, the fee is paid.
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/153-enchant-gauge.png"));
    const bool applied = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, EnchantItems::kSwordIconColour, twoPoints) < 50u;
        },
        40000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/154-enchant-applied.png"));
    ASSERT_TRUE(applied) << m_Client->Log();
    // Measured from when the gate saw the request, which can trail the click (and the gauge) by a second.
    EXPECT_GE(took.count(), 2500) << "applied only once the four-second gauge has run";

    // The requirement is 1 now: the cell of one point, which took the sword before, refuses it.
    drag(bagSword, onePoint);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/155-enchant-refused.png"));
    EXPECT_LT(CountColourIn(screen, EnchantItems::kSwordIconColour, onePoint), 50u) << m_Client->Log();
    EXPECT_GT(CountColourIn(screen, EnchantItems::kSwordIconColour, bagSword), 500u) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
