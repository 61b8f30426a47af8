// A war-zone ticket in the real client: the war's reward puts the ticket into the bag, the ticketer takes
// it on its window's cell, and its use hands it to the gate choice instead of asking the server at once.
// The gate chosen, the entry goes out naming the ticket; granted as a watcher, the ticket is used up and
// the character is moved through the chosen gate into the war zone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/AreaWarLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Ticket = testsupport::TicketWindowGeometry;
using War = testsupport::AreaWarGeometry;
using WarColours = testsupport::AreaWarColours;

const Area kWarTicketCell{Ticket::kLeft + Ticket::kCellX, Ticket::kTop + Ticket::kCellY,
                          Ticket::kLeft + Ticket::kCellX + 32, Ticket::kTop + Ticket::kCellY + 32};
const Area kWarTicketWindow{Ticket::kLeft, Ticket::kTop, Ticket::kLeft + Ticket::kWidth,
                            Ticket::kTop + Ticket::kHeight};

// The ticketer's body by its own colour: the crafter's dark side passes for a shade of the ticketer's pink
// in the looser shade test, but the ticketer's green and blue stay at a half and three quarters of its red.
// It stands at the left, so only the left of the screen is looked at: the bag's window at the right holds an
// icon of a like pink, and the character's own body in the middle, lit from the war zone's bright ground,
// comes near its shade too.
std::pair<int, int> TicketerAt(const testsupport::WindowImage& image) {
    const uint32_t argb = testsupport::SampleCreatures::kTicketer.argb;
    const double green = ((argb >> 8) & 0xFF) / 255.0, blue = (argb & 0xFF) / 255.0;
    double sx = 0, sy = 0;
    size_t n = 0;
    for (int y = 250; y < std::min(image.height, 560); ++y)
        for (int x = 0; x < std::min(image.width, 460); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            const double tolerance = 6.0 + p[0] / 10.0;
            if (p[0] < 90 || std::abs(p[1] - green * p[0]) > tolerance ||
                std::abs(p[2] - blue * p[0]) > tolerance)
                continue;
            sx += x;
            sy += y;
            ++n;
        }
    if (n < 200u) return {-1, -1};
    return {static_cast<int>(sx / static_cast<double>(n)), static_cast<int>(sy / static_cast<double>(n))};
}

TEST_F(EndToEnd, AWarZoneTicketMovesThePlayerThroughTheChosenGate) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();

    // The reward lands in the bag.
    gate.World().GrantWarZoneTicket();
    const Area ticketCell = InventoryCell(Items::kWarTicketBagSlot);
    m_Display->PressKey("i");
    const bool rewarded = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kWarTicketColour, ticketCell) > 500u;
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/400-war-ticket-reward.png"));
    ASSERT_TRUE(rewarded) << m_Client->Log();

    // The bag closed again, so that it hides nothing of the scene.
    m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), Items::kWarTicketColour, ticketCell) < 50u;
        },
        5000))
        << m_Client->Log();

    // The ticketer at its own place, where the lamp ticket finds it.
    gate.World().PlaceTicketer();
    // It has come to rest: its body stood at the same place for half a second of captures.
    std::pair<int, int> at{-1, -1};
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const std::pair<int, int> now = TicketerAt(screen);
            if (now != at) since = std::chrono::steady_clock::now();
            at = now;
            return at.first >= 0 &&
                   std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(500);
        },
        15000))
        << m_Client->Log();
    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(
        *m_Display, m_Window,
        [&](const testsupport::WindowImage& image) {
            at = TicketerAt(image);
            return at;
        },
        testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/401-war-ticketer-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    // The entry is clicked once the menu's rows have settled (the same for 300 ms of captures); a click
    // that a late frame missed is repeated while the menu still stands.
    std::pair<int, int> entry{-1, -1};
    since = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::pair<int, int> seen = NpcMenuLastEntry(m_Display->Capture(m_Window), corner);
            if (seen != entry) since = std::chrono::steady_clock::now();
            entry = seen;
            return entry.first >= 0 &&
                   std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(300);
        },
        5000))
        << "no entry row under the greeting";
    const bool opened = WaitUntil(
        [&] {
            if (PanelCorner(m_Display->Capture(m_Window), testsupport::NpcMenuColours::kPanel) == corner)
                m_Display->Click(m_Window, entry.first, entry.second);
            return WaitUntil(
                [&] {
                    screen = m_Display->Capture(m_Window);
                    return CountColourIn(screen, testsupport::NpcMenuColours::kPanel, kWarTicketWindow) >
                           10000u;
                },
                2500);
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/402-war-ticket-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    if (CountColourIn(screen, Items::kWarTicketColour, ticketCell) < 500u) m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), Items::kWarTicketColour, ticketCell) > 500u;
        },
        5000))
        << m_Client->Log();

    // Dragged from the bag onto the window's cell.
    m_Display->MoveMouse(m_Window, ticketCell.left + 16, ticketCell.top + 16);
    m_Display->Button(1, true);
    m_Display->MoveMouse(m_Window, kWarTicketCell.left + 16, kWarTicketCell.top + 16);
    m_Display->Button(1, false);
    const bool placed = WaitUntil(
        [&] {
            m_Display->MoveMouse(m_Window, 600, 700);
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kWarTicketColour, kWarTicketCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/403-war-ticket-placed.png"));
    ASSERT_TRUE(placed) << m_Client->Log();

    // Use: the ticket leads into the war zone, so the gate choice opens and the ticket window closes.
    m_Display->Click(m_Window, Ticket::kLeft + Ticket::kUseX + 40, Ticket::kTop + Ticket::kButtonY + 10);
    m_Display->MoveMouse(m_Window, 900, 700);
    std::pair<int, int> gates{-1, -1};
    const bool gateChoice = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            gates = PanelCorner(screen, WarColours::kGatePanel);
            return gates.first >= 0 &&
                   CountColourIn(screen, testsupport::NpcMenuColours::kPanel, kWarTicketWindow) < 1000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/404-war-ticket-gates.png"));
    ASSERT_TRUE(gateChoice) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x1414)) << "a war-zone ticket is not used through the ticketer";

    m_Display->Click(m_Window, gates.first + War::GateX(1) + War::kButtonWidth / 2,
                     gates.second + War::kGateY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x222D); }, 5000)) << m_Client->Log();
    ByteWriter entryRequest;
    entryRequest.U8(1)
        .U8(1)
        .U32(Items::kWarTicket)
        .U32(Items::kWarTicketId)
        .U8(Items::kBag)
        .U8(Items::kWarTicketBagSlot);
    EXPECT_EQ(GateBody(gate, 0x222D), entryRequest.Str()) << "zone 1 and the ticket where it lies";

    // Granted: the warp through gate 1 (kind 12) is reported from the gate's place.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x8002); }, 5000)) << m_Client->Log();
    const std::string report = GateBody(gate, 0x8002);
    ASSERT_EQ(report.size(), 21u);
    ByteReader r(report);
    const float x = r.F32();
    r.F32();
    const float z = r.F32();
    EXPECT_NEAR(x, testsupport::AreaWarZone::kGateX, 1.0f);
    EXPECT_NEAR(z, testsupport::AreaWarZone::kGateZ, 1.0f);
    EXPECT_EQ(r.U8(), 12u) << "the war-zone warp";
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && TicketerAt(screen).first < 0 &&
                   PanelCorner(screen, WarColours::kGatePanel).first < 0 &&
                   CountColourIn(screen, Items::kWarTicketColour, ticketCell) < 50u;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/405-war-ticket-moved.png"));
    EXPECT_TRUE(moved) << "moved away from the ticketer, the ticket used up: status "
                       << StatusPanelShows(screen) << ", ticketer at " << TicketerAt(screen).first
                       << ", gates at " << PanelCorner(screen, WarColours::kGatePanel).first
                       << ", ticket pixels " << CountColourIn(screen, Items::kWarTicketColour, ticketCell)
                       << "\n"
                       << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
