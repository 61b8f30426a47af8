// The loot box in the real client: a monster spawned for the test falls and leaves a loot box; its menu
// opens the loot window (the box's contents asked for), the own-loot page lists the ring, which is taken
// (0x2405 byte for byte at the map server) and lands in the bag; the records page settles its record.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/CraftServiceLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Loot = testsupport::LootWindowGeometry;

constexpr uint32_t kButtonColour = 0xFF8A5A5A;  // the NPC menu's button picture
const Area kLootArea{Loot::kLeft, Loot::kTop, Loot::kLeft + testsupport::CraftGrid::kWidth, Loot::kTop + 290};

std::pair<int, int> ControlCentre(int index) {
    const testsupport::CraftRect r = testsupport::CraftGridRect(index);
    return {Loot::kLeft + r.x + r.width / 2, Loot::kTop + r.y + r.height / 2};
}

// Where a control's item icon (32 x 32 from its corner) is drawn.
Area IconArea(int index) {
    const testsupport::CraftRect r = testsupport::CraftGridRect(index);
    return Area{Loot::kLeft + r.x, Loot::kTop + r.y, Loot::kLeft + r.x + 32, Loot::kTop + r.y + 32};
}

std::string Le32(uint32_t v) {
    ByteWriter w;
    w.U32(v);
    return w.Str();
}

TEST_F(EndToEnd, AFallenMonstersLootBoxHandsItsRingToTheBagAndSettlesItsRecord) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForQuickBarPotions(screen)) << m_Client->Log();

    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().DropLootBox();
    const uint32_t box = testsupport::SampleCreatures::kLootBox.argb;
    const bool fell = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, box).first >= 0;
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/180-loot-box.png"));
    ASSERT_TRUE(fell) << m_Client->Log();
    WaitForFrames(34);

    std::pair<int, int> corner{-1, -1};
    const bool menu =
        RightClickForPanel(*m_Display, m_Window, box, testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/181-loot-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner, 200);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";
    m_Display->Click(m_Window, entry.first, entry.second);
    m_Display->MoveMouse(m_Window, 600, 700);

    // The box's contents are asked for as the window opens (one byte that carries no value).
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kButtonColour, kLootArea) > 20000u && GateReceived(gate, 0x2404);
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/182-loot-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x2404), std::vector<std::string>{std::string(1, '\0')});
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), Items::kLootRingColour, IconArea(8)) > 200u;
        },
        5000))
        << "the ring in the box's first slot";

    // The own-loot tab asks for both lists; the first holds the ring.
    auto click = [&](int control) {
        const auto [x, y] = ControlCentre(control);
        m_Display->Click(m_Window, x, y);
        WaitForFrames(9);
    };
    click(2);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GateBodies(gate, 0x2402).size() >= 2u &&
                   CountColourIn(screen, Items::kLootRingColour, IconArea(7)) > 200u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/183-loot-own.png"));
    ASSERT_TRUE(listed) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x2402),
              (std::vector<std::string>{std::string("\x01\x01", 2), std::string("\x01\x02", 2)}));

    // The ring's row, then take: the request names the ring's id.
    click(7);
    click(5);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2405); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x2405), Le32(Items::kLootRingId));
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool taken = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GateBodies(gate, 0x2402).size() >= 4u &&
                   CountColourIn(screen, Items::kLootRingColour, IconArea(7)) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/184-loot-taken.png"));
    EXPECT_TRUE(taken) << "the lists are asked for again and the ring has left them";

    // The records tab: one record, settled by its key.
    click(4);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2403); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x2403), std::string(1, '\x01'));
    WaitForFrames(17);
    click(6);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2406); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x2406),
              Le32(testsupport::WorldScript::kLootRecordKey) + std::string(36, '\0') + Le32(1));
    EXPECT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x2403).size() >= 2u; }, 5000))
        << "the settled page is asked for again";
    m_Display->MoveMouse(m_Window, 600, 700);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/185-loot-settled.png"));

    // Closed, the bag shows the ring in its slot.
    click(1);
    const Area ringCell = InventoryCell(Items::kLootRingBagSlot);
    m_Display->PressKey("i");
    const bool bagged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kLootRingColour, ringCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/186-loot-bag.png"));
    EXPECT_TRUE(bagged) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
