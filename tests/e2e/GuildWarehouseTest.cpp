// The real client, master of the guild it founded, opens the guild warehouse at the sample's guild
// steward: the steward's menu entry opens the warehouse's first page, which asks for its content (0x1D20);
// the sword dragged from the bag onto a warehouse slot is stored (0x1D21) and leaves the bag; dragged from
// that slot back onto its bag cell it is taken out again (0x1D22): back in the bag, the slot empty.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/GuildWareHouseLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Cells = testsupport::GuildWareHouseGeometry;
using NpcGeometry = testsupport::NpcMenuGeometry;
using testsupport::WorldScript;

TEST_F(EndToEnd, TheGuildMasterStoresTheSwordInTheGuildWarehouse) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().FoundGuild();
    testsupport::WindowImage screen;
    ASSERT_NO_FATAL_FAILURE(WaitForOwnGuildTag(screen));

    // The guild's pages and the master's rights come with the steward.
    gate.World().PlaceGuildSteward();
    const uint32_t steward = testsupport::SampleCreatures::kGuildSteward.argb;
    // The queue goes out with a keep-alive's answer, which may take as long as the founding's did.
    ASSERT_TRUE(WaitUntil([&] { return gate.World().QueueSent(); }, 40000)) << m_Client->Log();
    const bool placed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, steward).first >= 0;
        },
        10000);
    if (!placed) {
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/309-guild-steward-missing.png"));
    }
    ASSERT_TRUE(placed) << m_Client->Log();

    // The guild paper that the founding opened (top left, its OK at the bottom) would cover the menu.
    if (CountColourIn(screen, testsupport::ChatColours::kPanel, Area{0, 20, 300, 170}) > 20000u) {
        m_Display->Click(m_Window, 150, 181);
        WaitForFrames(24);
    }

    // The steward's menu: the greeting's lines, a blank row and the warehouse entry last.
    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(*m_Display, m_Window, steward, testsupport::NpcMenuColours::kPanel,
                                         screen, corner);
    if (!menu) {
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/309-guild-steward-no-menu.png"));
    }
    ASSERT_TRUE(menu) << m_Client->Log();
    const Area list{corner.first + NpcGeometry::kListX, corner.second + NpcGeometry::kListY,
                    corner.first + NpcGeometry::kListX + NpcGeometry::kListWidth - 12,
                    corner.second + NpcGeometry::kListY + 140};
    const std::vector<std::pair<int, int>> lines = TextLines(screen, list);
    ASSERT_GE(lines.size(), 3u) << m_Client->Log();
    m_Display->Click(m_Window, list.left + 16, (lines.back().first + lines.back().second) / 2);

    // The first page asks for its content: the steward's id and the page's storage number 151.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D20); }, 8000)) << m_Client->Log();
    const auto asked = std::chrono::steady_clock::now();
    ByteWriter pageRequest;
    pageRequest.U32(WorldScript::kGuildStewardId).U8(151);
    EXPECT_EQ(GateBody(gate, 0x1D20), pageRequest.Str());
    std::pair<int, int> house{-1, -1};
    const auto moneyArea = [&] {
        return Area{house.first + Cells::kMoneyX, house.second + Cells::kMoneyY,
                    house.first + Cells::kMoneyX + Cells::kMoneyWidth,
                    house.second + Cells::kMoneyY + Cells::kMoneyHeight};
    };
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            house = PanelCorner(screen, testsupport::InteractionColours::kBankPanel);
            return house.first >= 0 && TextPixelsIn(screen, moneyArea()) > 20u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/307-guild-warehouse-open.png"));
    ASSERT_TRUE(opened) << m_Client->Log();

    // The bag beside it, with the spare sword.
    const Area swordCell = InventoryCell(Items::kSwordBagSlot);
    m_Display->MoveMouse(m_Window, 700, 100);
    m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u;
        },
        5000))
        << m_Client->Log();

    // The page holds clicks back for its first three seconds.
    std::this_thread::sleep_until(asked + std::chrono::milliseconds(3500));
    constexpr int kSlot = 4;
    const Area target{house.first + Cells::CellX(kSlot), house.second + Cells::CellY(kSlot),
                      house.first + Cells::CellX(kSlot) + 32, house.second + Cells::CellY(kSlot) + 32};
    // A press, a small move that starts the drag, and the release over the other cell.
    const auto drag = [&](const Area& from, const Area& to) {
        m_Display->MoveMouse(m_Window, from.left + 16, from.top + 16);
        WaitForFrames(7);
        m_Display->Button(1, true);
        WaitForFrames(4);
        m_Display->MoveMouse(m_Window, from.left + 20, from.top + 18);
        WaitForFrames(7);
        m_Display->MoveMouse(m_Window, to.left + 16, to.top + 16);
        WaitForFrames(7);
        m_Display->Button(1, false);
    };
    drag(swordCell, target);

    // The request: steward, sword id, its bag and bag slot, the page's storage number and the slot.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D21); }, 5000)) << m_Client->Log();
    m_Display->MoveMouse(m_Window, 700, 650);
    ByteWriter deposit;
    deposit.U32(WorldScript::kGuildStewardId)
        .U32(Items::kBagSwordId)
        .U8(Items::kBag)
        .U8(Items::kSwordBagSlot)
        .U8(151)
        .U8(kSlot);
    EXPECT_EQ(GateBody(gate, 0x1D21), deposit.Str());
    const bool stored = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, target) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, swordCell) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/308-guild-warehouse-sword-stored.png"));
    ASSERT_TRUE(stored) << m_Client->Log();

    // Back onto its bag cell; 700 ms since the last release so the press is no double click.
    WaitForFrames(24);
    drag(target, swordCell);

    // The request: steward, sword id, the page's storage number, the warehouse slot, and no bag place
    // asked for (the server chooses).
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D22); }, 5000)) << m_Client->Log();
    m_Display->MoveMouse(m_Window, 700, 650);
    ByteWriter withdrawal;
    withdrawal.U32(WorldScript::kGuildStewardId).U32(Items::kBagSwordId).U8(151).U8(kSlot).U8(255).U8(255);
    EXPECT_EQ(GateBody(gate, 0x1D22), withdrawal.Str());
    const bool withdrawn = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, target) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/234-guild-warehouse-sword-withdrawn.png"));
    EXPECT_TRUE(withdrawn) << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
