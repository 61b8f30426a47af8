// The real client's inventory: key I opens it on the sample's bag (the potions and the spare sword in
// their cells); a double click drinks a potion and dragging the potions onto an empty cell sends the
// move, both byte for byte.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/InventoryLayouts.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

using Inven = testsupport::InventoryGeometry;
using Items = testsupport::SampleItems;

// The window stands at the right edge (the table's x snapped into the 1024-wide screen), 200 down.
Area InventoryCell(int slot) {
    const int x = 1024 - Inven::kWidth + Inven::CellX(slot);
    const int y = 200 + Inven::CellY(slot);
    return Area{x, y, x + 32, y + 32};
}

TEST_F(EndToEnd, InventoryKeyShowsTheBagWhereADoubleClickDrinksAndADragMoves) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area potionCell = InventoryCell(Items::kPotionBagSlot);
    const Area swordCell = InventoryCell(Items::kSwordBagSlot);
    testsupport::WindowImage screen;
    // In the world once the quick-slot bar shows the items.
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, Area{0, 600, 1024, 768}) > 500u;
        },
        30000))
        << m_Client->Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    m_Display->PressKey("i");
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, potionCell) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/80-inventory-open.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    // A double click drinks a potion: its use record goes out as from the quick-slot bar.
    m_Display->MoveMouse(m_Window, potionCell.left + 16, potionCell.top + 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 2; ++i) {
        m_Display->Button(1, true);
        m_Display->Button(1, false);
    }
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1413).size() == 1u; }, 5000)) << m_Client->Log();
    ByteWriter use;
    use.U32(Items::kPotion).U32(Items::kPotionId).U8(Items::kBag).U8(Items::kPotionBagSlot);
    EXPECT_EQ(GateBody(gate, 0x1413), use.Str());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    const Area target = InventoryCell(5);
    m_Display->MoveMouse(m_Window, potionCell.left + 16, potionCell.top + 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Display->Button(1, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Display->MoveMouse(m_Window, target.left + 16, target.top + 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Display->Button(1, false);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1507); }, 5000)) << m_Client->Log();
    ByteWriter move;
    move.U32(Items::kPotion)
        .U32(Items::kPotionId)
        .U8(Items::kBag)
        .U8(Items::kPotionBagSlot)
        .U8(Items::kBag)
        .U8(5);
    EXPECT_EQ(GateBody(gate, 0x1507), move.Str());
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/81-inventory-potions-moved.png"));

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
