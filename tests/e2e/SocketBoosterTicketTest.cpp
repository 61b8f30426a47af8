// The socket booster and a ticket in the real client: the socketed blade's explanation (its sockets asked
// of the map server first) opens the booster, the booster dropped from the bag on the first socket is
// confirmed and sent (byte for byte at the map server), and once the dice have rolled the socket is raised
// and the booster used up. Then the ticketer takes the lamp ticket dropped on its window's cell, and its use
// moves the player to the lamp.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/ItemExplainLayouts.h"
#include "support/MapLoginScript.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Booster = testsupport::SlotBoosterGeometry;
using Ticket = testsupport::TicketWindowGeometry;

constexpr uint32_t kButtonColour = 0xFF8A5A5A;  // the NPC menu's button picture
// Both windows are centred on the 1024 x 768 screen.
constexpr int kExplainLeft = (1024 - testsupport::ItemExplainGeometry::kWidth) / 2;
constexpr int kBoosterLeft = (1024 - Booster::kWidth) / 2;
constexpr int kBoosterTop = (768 - Booster::kHeight) / 2;
const Area kBoosterArea{kBoosterLeft, kBoosterTop, kBoosterLeft + Booster::kWidth,
                        kBoosterTop + Booster::kHeight};
const Area kExplainCentre{1024 / 2 - 100, 768 / 2 - 40, 1024 / 2 + 100, 768 / 2 + 40};

Area BoosterSocket(int k) {
    const int x = kBoosterLeft + Booster::SocketX(k), y = kBoosterTop + Booster::kSocketY;
    return Area{x, y, x + 32, y + 32};
}

const Area kTicketCell{Ticket::kLeft + Ticket::kCellX, Ticket::kTop + Ticket::kCellY,
                       Ticket::kLeft + Ticket::kCellX + 32, Ticket::kTop + Ticket::kCellY + 32};

// The lowest row of the colour in the columns given above the quick-slot bar, or -1.
int LowestRowOf(const testsupport::WindowImage& screen, uint32_t argb, int left, int right) {
    for (int y = std::min(screen.height, 650) - 1; y >= 0; --y)
        if (CountColourIn(screen, argb, Area{left, y, right, y + 1}) > 10u) return y;
    return -1;
}

TEST_F(EndToEnd, TheBoosterRaisesASocketAndTheTicketerMovesThePlayer) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForQuickBarPotions(screen)) << m_Client->Log();
    WaitForFrames(17);
    const Area bladeCell = InventoryCell(Items::kSocketBladeBagSlot);
    const Area boosterCell = InventoryCell(Items::kBoosterBagSlot);
    const Area ticketCell = InventoryCell(Items::kTicketBagSlot);
    const bool bag = PressKeyUntil(*m_Display, m_Window, "i", [&] {
        screen = m_Display->Capture(m_Window);
        return CountColourIn(screen, Items::kSocketBladeColour, bladeCell) > 500u &&
               CountColourIn(screen, Items::kBoosterColour, boosterCell) > 500u &&
               CountColourIn(screen, Items::kTicketColour, ticketCell) > 500u;
    });
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/160-socket-bag.png"));
    ASSERT_TRUE(bag) << m_Client->Log();

    // The blade's sockets are asked for before its explanation opens.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const uint32_t frame = testsupport::NpcMenuColours::kTitle;
    const bool explained = WaitUntil(
        [&] {
            RightClickAt(*m_Display, m_Window, bladeCell.left + 16, bladeCell.top + 16);
            return WaitUntil(
                [&] {
                    screen = m_Display->Capture(m_Window);
                    return CountColourIn(screen, frame, kExplainCentre) > 2000u;
                },
                1500);
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/161-socket-explain.png"));
    ASSERT_TRUE(explained) << m_Client->Log();
    EXPECT_TRUE(GateReceived(gate, 0x2311));

    // The booster button stands lowest, right of the socket buttons.
    const int boostLeft = kExplainLeft + testsupport::SocketExplainGeometry::kBoosterX + 20;
    const int boostRow = LowestRowOf(screen, kButtonColour, boostLeft, boostLeft + 40);
    ASSERT_GT(boostRow, kExplainCentre.top) << "no booster button";
    m_Display->Click(m_Window, boostLeft + 20, boostRow - 8);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool boosterOpen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kButtonColour, kBoosterArea) > 20000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/162-booster-open.png"));
    ASSERT_TRUE(boosterOpen) << m_Client->Log();

    // The booster dropped on the first socket asks for a confirmation.
    const Area socket0 = BoosterSocket(0);
    const testsupport::WindowImage beforeDrop = screen;
    DragFromTo(boosterCell.left + 16, boosterCell.top + 16, socket0.left + 16, socket0.top + 16);
    WaitForFrames(10);
    // Onto the booster's title, so that the gem's tooltip does not cover the dialog.
    m_Display->MoveMouse(m_Window, kBoosterLeft + 60, kBoosterTop + 8);
    WaitForFrames(10);
    const uint32_t dialogButton = testsupport::FrontEndColours::kButton;
    const Area middle{150, 200, 874, 600};
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, dialogButton, middle) >
                   CountColourIn(beforeDrop, dialogButton, middle) + 1000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/163-booster-confirm.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    // OK is the left one of the dialog's two 80-pixel buttons, 10 apart; the gem's tooltip may cover it,
    // so it is found from Cancel's right edge.
    int cancelRight = -1, buttonTop = INT_MAX, buttonBottom = -1;
    for (int y = middle.top; y < middle.bottom; ++y)
        for (int x = middle.left; x < middle.right; ++x)
            if (CountColourIn(screen, dialogButton, Area{x, y, x + 1, y + 1}) > 0u &&
                CountColourIn(beforeDrop, dialogButton, Area{x, y, x + 1, y + 1}) == 0u) {
                cancelRight = std::max(cancelRight, x);
                buttonTop = std::min(buttonTop, y);
                buttonBottom = std::max(buttonBottom, y);
            }
    m_Display->Click(m_Window, cancelRight - 130, (buttonTop + buttonBottom) / 2);
    m_Display->MoveMouse(m_Window, 600, 700);

    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2310); }, 5000)) << m_Client->Log();
    const auto sent = std::chrono::steady_clock::now();
    ByteWriter request;
    request.U32(Items::kSocketBlade)
        .U32(Items::kSocketBladeId)
        .U8(Items::kBag)
        .U8(Items::kSocketBladeBagSlot)
        .U32(Items::kBooster)
        .U32(Items::kBoosterId)
        .U8(Items::kBag)
        .U8(Items::kBoosterBagSlot)
        .U8(0);
    EXPECT_EQ(GateBody(gate, 0x2310), request.Str());

    // The dice roll in the booster's window before the answer closes it.
    const bool rolling = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kButtonColour, kBoosterArea) > 20000u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/164-booster-dice.png"));
    EXPECT_TRUE(rolling) << "the dice still roll";
    // Once the dice have rolled the socket is raised, the booster used up and its window closed.
    const bool raised = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kButtonColour, kBoosterArea) < 10000u &&
                   CountColourIn(screen, Items::kBoosterColour, boosterCell) < 50u;
        },
        20000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/165-socket-raised.png"));
    ASSERT_TRUE(raised) << m_Client->Log();
    // Measured from the request seen at the gate, which a loaded machine sees late.
    EXPECT_GE(took.count(), 4000) << "raised only once the six seconds of dice have run";

    // The explanation, still open, closes once it has been the active window and a click goes elsewhere.
    int explainTop = -1;
    for (int y = 100; y < 650 && explainTop < 0; ++y)
        if (CountColourIn(screen, frame, Area{kExplainLeft + 40, y, kExplainLeft + 200, y + 1}) > 100u)
            explainTop = y;
    if (explainTop >= 0) m_Display->Click(m_Window, kExplainLeft + 120, explainTop + 8);
    WaitForFrames(10);
    m_Display->Click(m_Window, 100, 300);

    // The ticketer takes the lamp ticket dropped on its window's cell.
    gate.World().PlaceTicketer();
    const uint32_t ticketer = testsupport::SampleCreatures::kTicketer.argb;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, ticketer).first >= 0;
        },
        15000))
        << m_Client->Log();
    WaitForFrames(34);
    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(*m_Display, m_Window, ticketer, testsupport::NpcMenuColours::kPanel,
                                         screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/166-ticketer-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    // The entry is clicked once the menu's rows have settled (two captures agree); a click that a late
    // frame missed is repeated while the menu still stands.
    std::pair<int, int> entry{-1, -1};
    const bool settled = WaitUntil(
        [&] {
            const std::pair<int, int> seen = NpcMenuLastEntry(m_Display->Capture(m_Window), corner);
            const bool same = seen.first >= 0 && seen == entry;
            entry = seen;
            if (!same) WaitForFrames(10);
            return same;
        },
        5000);
    ASSERT_TRUE(settled) << "no entry row under the greeting";
    const Area ticketWindow{Ticket::kLeft, Ticket::kTop, Ticket::kLeft + Ticket::kWidth,
                            Ticket::kTop + Ticket::kHeight};
    const bool opened = WaitUntil(
        [&] {
            if (PanelCorner(m_Display->Capture(m_Window), testsupport::NpcMenuColours::kPanel) == corner)
                m_Display->Click(m_Window, entry.first, entry.second);
            return WaitUntil(
                [&] {
                    screen = m_Display->Capture(m_Window);
                    return CountColourIn(screen, testsupport::NpcMenuColours::kPanel, ticketWindow) > 10000u;
                },
                2500);
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/167-ticket-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    if (CountColourIn(screen, Items::kTicketColour, ticketCell) < 500u) m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Items::kTicketColour, ticketCell) > 500u; },
        5000))
        << m_Client->Log();

    DragFromTo(ticketCell.left + 16, ticketCell.top + 16, kTicketCell.left + 16, kTicketCell.top + 16);
    WaitForFrames(10);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool placed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kTicketColour, kTicketCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/168-ticket-placed.png"));
    ASSERT_TRUE(placed) << m_Client->Log();

    // Use: the request names the ticket, its place and the ticketer; the answer moves the player.
    m_Display->Click(m_Window, Ticket::kLeft + Ticket::kUseX + 40, Ticket::kTop + Ticket::kButtonY + 10);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1414); }, 5000)) << m_Client->Log();
    ByteWriter use;
    use.U32(Items::kTicket)
        .U32(Items::kTicketId)
        .U8(Items::kBag)
        .U8(Items::kTicketBagSlot)
        .U32(testsupport::SampleCreatures::kTicketer.typeWord)
        .U32(testsupport::WorldScript::kTicketerId);
    EXPECT_EQ(GateBody(gate, 0x1414), use.Str());
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x8002); }, 5000)) << m_Client->Log();
    const std::string report = GateBody(gate, 0x8002);
    ASSERT_GE(report.size(), 12u);
    ByteReader r(report);
    const float x = r.F32();
    r.F32();
    const float z = r.F32();
    using Menu = testsupport::SampleNpcMenu;
    EXPECT_NEAR(x, testsupport::MapLoginScript::kDefaultPosition[0] + Menu::kLampOffset[0], 1.0f);
    EXPECT_NEAR(z, testsupport::MapLoginScript::kDefaultPosition[2] + Menu::kLampOffset[1], 1.0f);
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && CreatureCentre(screen, ticketer).first < 0 &&
                   CountColourIn(screen, testsupport::NpcMenuColours::kPanel, ticketWindow) < 1000u;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/169-ticket-moved.png"));
    EXPECT_TRUE(moved) << m_Client->Log();
    EXPECT_LT(CountColourIn(screen, Items::kTicketColour, ticketCell), 50u) << "the ticket is used up";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
