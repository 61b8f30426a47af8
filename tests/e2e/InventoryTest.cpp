// The real client's inventory: key I opens it on the sample's bag (the potions and the spare sword in
// their cells); resting the mouse on the sword shows its tooltip; a double click drinks a potion and
// dragging the potions onto an empty cell sends the move, both byte for byte, and once the move is
// granted the potions stand in their new cell.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;

TEST_F(EndToEnd, InventoryKeyShowsTheBagWhereADoubleClickDrinksAndADragMoves) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area potionCell = InventoryCell(Items::kPotionBagSlot);
    const Area swordCell = InventoryCell(Items::kSwordBagSlot);
    testsupport::WindowImage screen;
    // In the world once the quick-slot bar shows the items.
    ASSERT_TRUE(WaitForQuickBarPotions(screen)) << m_Client->Log();
    WaitForFrames(17);
    const bool shown = PressKeyUntil(*m_Display, m_Window, "i", [&] {
        screen = m_Display->Capture(m_Window);
        return CountColourIn(screen, Items::kPotionColour, potionCell) > 500u &&
               CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u;
    });
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/100-inventory-open.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    // The sword's tooltip box (the information frame's colour) stands at the mouse.
    m_Display->MoveMouse(m_Window, swordCell.left + 16, swordCell.top + 16);
    const Area nearMouse{std::max(0, swordCell.left - 320), std::max(0, swordCell.top - 240), 1024,
                         std::min(768, swordCell.top + 240)};
    const bool tooltip = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::FrontEndColours::kMsgBoxFrame, nearMouse) > 400u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/101-inventory-tooltip.png"));
    EXPECT_TRUE(tooltip) << m_Client->Log();

    // A double click drinks a potion: its use record goes out as from the quick-slot bar.
    DoubleClickAt(potionCell.left + 16, potionCell.top + 16);
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1413).size() == 1u; }, 5000)) << m_Client->Log();
    ByteWriter use;
    use.U32(Items::kPotion).U32(Items::kPotionId).U8(Items::kBag).U8(Items::kPotionBagSlot);
    EXPECT_EQ(GateBody(gate, 0x1413), use.Str());
    WaitForFrames(27);

    const Area target = InventoryCell(5);
    DragFromTo(potionCell.left + 16, potionCell.top + 16, target.left + 16, target.top + 16);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1507); }, 5000)) << m_Client->Log();
    ByteWriter move;
    move.U32(Items::kPotion)
        .U32(Items::kPotionId)
        .U8(Items::kBag)
        .U8(Items::kPotionBagSlot)
        .U8(Items::kBag)
        .U8(5);
    EXPECT_EQ(GateBody(gate, 0x1507), move.Str());
    // Granted: the potions are drawn in their new cell and the old one is empty.
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, target) > 500u &&
                   CountColourIn(screen, Items::kPotionColour, potionCell) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/102-inventory-potions-moved.png"));
    EXPECT_TRUE(moved) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
