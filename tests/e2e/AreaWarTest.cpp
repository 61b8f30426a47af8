// The area war in the real client: the character, founder of its own guild, opens the war herald's NPC
// window from its menu while applications are open, applies for the area the popup offers (the request
// byte for byte at the map server), sees its guild listed once the server grants it, and the state display
// announces the war when the server starts it. Then the gatekeeper's entrance takes it through the area and
// gate choice to the entry request, which the server grants. Inside the war zone the information window
// and the score board follow the war's status, owners, kills and points.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/AreaWarLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using War = testsupport::AreaWarGeometry;
using WarColours = testsupport::AreaWarColours;

// The state display: its picture centred on the screen's width, a fifth of the height down.
const Area kStateArea{(1024 - War::kStateWidth) / 2, 768 / 5, (1024 + War::kStateWidth) / 2,
                      768 / 5 + War::kStateHeight};
// Where the score board and the points window are dragged: clear of each other, the map, the system lines
// and the chat.
const std::pair<int, int> kScoreDraggedTo{700, 330};
const std::pair<int, int> kPointsDraggedTo{630, 490};

// The rightmost column of a text line (its first and last row) inside the area, -1 for none.
int LineEnd(const testsupport::WindowImage& image, const Area& area, std::pair<int, int> line) {
    for (int x = area.right - 1; x >= area.left; --x)
        if (LitPixelsIn(image, Area{x, line.first, x + 1, line.second + 1}, 300) > 0u) return x;
    return -1;
}

TEST_F(EndToEnd, AreaWarAppliedAtTheHeraldStartedAndEntered) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();

    gate.World().FoundOwnGuild();
    gate.World().SetAreaWarPhase(1);
    gate.World().PlaceWarHerald();
    const uint32_t herald = testsupport::SampleCreatures::kWarHerald.argb;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, herald).first >= 0;
        },
        15000))
        << m_Client->Log();
    WaitForFrames(34);
    std::pair<int, int> corner{-1, -1};
    const bool menu =
        RightClickForPanel(*m_Display, m_Window, herald, testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/330-area-war-herald-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    // Trade, then the area war; the entry after it has no text in the sample.
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";
    m_Display->Click(m_Window, entry.first, entry.second);
    m_Display->MoveMouse(m_Window, 900, 700);

    std::pair<int, int> page{-1, -1};
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            page = PanelCorner(screen, WarColours::kPanel);
            return page.first >= 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/331-area-war-application-page.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2204); }, 5000)) << "the page asks for its list";
    EXPECT_EQ(GateBody(gate, 0x2204), std::string(1, '\0'));

    m_Display->Click(m_Window, page.first + War::kApplyX + War::kButtonWidth / 2,
                     page.second + War::kApplyY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    std::pair<int, int> popup{-1, -1};
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            popup = PanelCorner(screen, WarColours::kSelectPanel);
            return popup.first >= 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/332-area-war-area-select.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    // The character's side holds one area: only the first box shows, checked.
    const Area firstBox{popup.first + War::kCheckX, popup.second + War::kCheckY,
                        popup.first + War::kCheckX + War::kCheckSize,
                        popup.second + War::kCheckY + War::kCheckSize};
    EXPECT_GT(CountColourIn(screen, WarColours::kCheck, firstBox), 150u);

    m_Display->Click(m_Window, popup.first + War::kOkX + War::kButtonWidth / 2,
                     popup.second + War::kOkY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2202); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x2202), std::string("\x01\x00", 2)) << "area 1, as a 16-bit mask";

    // Granted: the popup closes and the guild shows in the list the server sends after.
    const Area list{page.first + War::kListX, page.second + War::kListY + 18,
                    page.first + War::kListX + War::kListWidth - 14,
                    page.second + War::kListY + War::kListHeight};
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, WarColours::kSelectPanel).first < 0 &&
                   TextPixelsIn(screen, list) > 30u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/333-area-war-applied.png"));
    ASSERT_TRUE(listed) << m_Client->Log();

    gate.World().SetAreaWarPhase(3);
    const bool started = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, WarColours::kWarStarted, kStateArea) > 10000u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/334-area-war-started.png"));
    ASSERT_TRUE(started) << m_Client->Log();

    // The entry: the gatekeeper's entrance, once the guild may enter and the character has the level.
    m_Display->Click(m_Window, page.first + War::kWidth - 14, page.second + 12);
    m_Display->MoveMouse(m_Window, 900, 700);
    gate.World().LevelUpOwnCharacter(30);
    gate.World().GrantAreaWarEntry();
    gate.World().PlaceWarGatekeeper();
    const uint32_t gatekeeper = testsupport::SampleCreatures::kWarGatekeeper.argb;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, gatekeeper).first >= 0 &&
                   PanelCorner(screen, WarColours::kPanel).first < 0;
        },
        15000))
        << m_Client->Log();
    WaitForFrames(34);
    std::pair<int, int> entrance{-1, -1};
    const bool entranceOpen =
        RightClickForPanel(*m_Display, m_Window, gatekeeper, WarColours::kEntrancePanel, screen, entrance);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/335-area-war-entrance.png"));
    ASSERT_TRUE(entranceOpen) << m_Client->Log();
    m_Display->Click(m_Window, entrance.first + War::kOkX + War::kButtonWidth / 2,
                     entrance.second + War::kOkY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    std::pair<int, int> gates{-1, -1};
    const bool gateChoice = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            gates = PanelCorner(screen, WarColours::kGatePanel);
            return gates.first >= 0 && PanelCorner(screen, WarColours::kEntrancePanel).first < 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/336-area-war-gates.png"));
    ASSERT_TRUE(gateChoice) << m_Client->Log();
    m_Display->Click(m_Window, gates.first + War::GateX(1) + War::kButtonWidth / 2,
                     gates.second + War::kGateY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2209); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x2209), std::string(1, '\x01')) << "the area entered";
    // The granted entry closes the entrance windows (and warps the character into the war zone).
    const bool entered = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, WarColours::kGatePanel).first < 0 &&
                   PanelCorner(screen, WarColours::kEntrancePanel).first < 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/337-area-war-entered.png"));
    ASSERT_TRUE(entered) << m_Client->Log();

    // The war's start is announced for six seconds only.
    const bool announced = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, WarColours::kWarStarted, kStateArea) < 500u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/338-area-war-announcement-gone.png"));
    EXPECT_TRUE(announced) << m_Client->Log();

    CloseAndExpectCleanExit();
}

// The granted entry warps the character through gate 1 into the war zone: the information window names the
// area and shows the status's one guild with its points, the score board the objects held, the counter and
// the countdown; a new status, a kill and a notice change the rows, the counter and the state display. The
// score board and the points window (opened from the guild-war map by the guild's master) follow their
// title bars; the points window's refresh asks for the points again and its close button closes it. Once the
// character's war side is 4, a public line of another guild's player names the player's race.
TEST_F(EndToEnd, AreaWarScoreBoardFollowsTheWarInsideTheZone) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();

    gate.World().FoundOwnGuild();
    gate.World().ConfirmOwnGuildFounding();
    gate.World().SetAreaWarPhase(3);
    gate.World().LevelUpOwnCharacter(30);
    gate.World().GrantAreaWarEntry();
    gate.World().PlaceWarGatekeeper();
    const uint32_t gatekeeper = testsupport::SampleCreatures::kWarGatekeeper.argb;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, gatekeeper).first >= 0;
        },
        15000))
        << m_Client->Log();
    WaitForFrames(34);
    std::pair<int, int> entrance{-1, -1};
    const bool entranceOpen =
        RightClickForPanel(*m_Display, m_Window, gatekeeper, WarColours::kEntrancePanel, screen, entrance);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/320-area-war-zone-entrance.png"));
    ASSERT_TRUE(entranceOpen) << m_Client->Log();
    m_Display->Click(m_Window, entrance.first + War::kOkX + War::kButtonWidth / 2,
                     entrance.second + War::kOkY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    std::pair<int, int> gates{-1, -1};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            gates = PanelCorner(screen, WarColours::kGatePanel);
            return gates.first >= 0;
        },
        5000))
        << m_Client->Log();
    m_Display->Click(m_Window, gates.first + War::GateX(1) + War::kButtonWidth / 2,
                     gates.second + War::kGateY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);

    // In the zone: both windows open and fill from the status and owners that came with the entry.
    std::pair<int, int> info{-1, -1}, score{-1, -1};
    auto infoRow = [&](int row, bool points) {
        const int x = info.first + (points ? War::kInfoPointsX : War::kInfoNameX);
        const int y = info.second + War::kInfoRowY + row * War::kInfoRowGap;
        return Area{x, y, x + (points ? War::kInfoPointsWidth : War::kInfoNameWidth), y + War::kTextHeight};
    };
    auto scoreText = [&](int x, int width) {
        return Area{score.first + x, score.second + War::kScoreTextY, score.first + x + width,
                    score.second + War::kScoreTextY + War::kTextHeight};
    };
    const bool inside = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            info = PanelCorner(screen, WarColours::kInfoPanel);
            score = PanelCorner(screen, WarColours::kScorePanel);
            return info.first >= 0 && score.first >= 0 && TextPixelsIn(screen, infoRow(0, true)) > 5u &&
                   TextPixelsIn(screen, scoreText(War::kOwnedX, War::kScoreTextWidth)) > 5u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/321-area-war-zone-boards.png"));
    ASSERT_TRUE(inside) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x2209), std::string(1, '\x01'));
    EXPECT_TRUE(GateReceived(gate, 0x2218)) << "the boards ask for the points";
    // The area's name, the one guild with its points; rows 1 and 2 have no points.
    EXPECT_GT(TextPixelsIn(screen, Area{info.first + 10, info.second + 24, info.first + War::kInfoWidth - 10,
                                        info.second + 40}),
              5u);
    EXPECT_GT(TextPixelsIn(screen, infoRow(0, false)), 5u);
    EXPECT_EQ(TextPixelsIn(screen, infoRow(1, true)), 0u);
    EXPECT_EQ(TextPixelsIn(screen, infoRow(2, true)), 0u);
    EXPECT_GT(TextPixelsIn(screen, scoreText(War::kCounterX, War::kScoreTextWidth)), 5u);
    EXPECT_GT(TextPixelsIn(screen, scoreText(War::kCountdownX, War::kCountdownWidth)), 5u);
    const testsupport::WindowImage before = screen;

    // A second guild's points, a kill and a notice.
    gate.World().PushAreaWarScore(250, 90);
    const bool followed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, infoRow(1, true)) > 5u &&
                   TextChangedIn(before, screen, scoreText(War::kCounterX, War::kScoreTextWidth)) > 0u &&
                   CountColourIn(screen, WarColours::kOtherState, kStateArea) > 10000u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/322-area-war-zone-score-followed.png"));
    ASSERT_TRUE(followed) << m_Client->Log();
    EXPECT_GT(TextChangedIn(before, screen, infoRow(0, true)), 0u) << "the own guild's points changed";
    EXPECT_EQ(TextPixelsIn(screen, infoRow(2, true)), 0u);

    // The score board follows its title bar, its texts with it.
    const std::pair<int, int> scoreMoved = kScoreDraggedTo;
    DragFromTo(score.first + War::kScoreWidth / 2, score.second + War::kTitleHeight / 2,
               scoreMoved.first + War::kScoreWidth / 2, scoreMoved.second + War::kTitleHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    const bool boardDragged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            score = PanelCorner(screen, WarColours::kScorePanel);
            return score == scoreMoved &&
                   TextPixelsIn(screen, scoreText(War::kCountdownX, War::kCountdownWidth)) > 5u;
        },
        5000);
    ASSERT_TRUE(boardDragged) << "the board stands at " << score.first << ", " << score.second << "\n"
                              << m_Client->Log();

    // The guild master opens the points window from the guild-war map; opening it asks for the points.
    std::pair<int, int> map{-1, -1};
    ASSERT_TRUE(PressKeyForPanel(*m_Display, m_Window, "m", WarColours::kMapPanel, screen, map))
        << m_Client->Log();
    const size_t asked = GateBodies(gate, 0x2218).size();
    m_Display->Click(m_Window, map.first + War::kMapPointsX + War::kButtonWidth / 2,
                     map.second + War::kMapPointsY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    std::pair<int, int> points{-1, -1};
    auto pointsRow = [&](int row) {
        const int x = points.first + War::kPointsTextX,
                  y = points.second + War::kPointsRowY + row * War::kPointsRowGap;
        return Area{x, y, x + War::kPointsTextWidth, y + War::kTextHeight};
    };
    auto pointsFilled = [&] {
        for (int row = 0; row < 5; ++row)
            if (TextPixelsIn(screen, pointsRow(row)) <= 5u) return false;
        return true;
    };
    const bool pointsShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            points = PanelCorner(screen, WarColours::kPointsPanel);
            return points.first >= 0 && pointsFilled();
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/322a-area-war-points-window.png"));
    ASSERT_TRUE(pointsShown) << m_Client->Log();
    EXPECT_EQ(points, std::make_pair(War::kPointsLeft, War::kPointsTop));
    ASSERT_EQ(GateBodies(gate, 0x2218).size(), asked + 1u);
    EXPECT_EQ(GateBody(gate, 0x2218), std::string(1, '\0'));

    // Dragged by its title bar too.
    const std::pair<int, int> pointsMoved = kPointsDraggedTo;
    DragFromTo(points.first + War::kPointsWidth / 3, points.second + War::kTitleHeight / 2,
               pointsMoved.first + War::kPointsWidth / 3, pointsMoved.second + War::kTitleHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    const bool pointsDragged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            points = PanelCorner(screen, WarColours::kPointsPanel);
            return points == pointsMoved && pointsFilled();
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/322b-area-war-windows-dragged.png"));
    ASSERT_TRUE(pointsDragged) << "the points window stands at " << points.first << ", " << points.second
                               << "\n"
                               << m_Client->Log();
    EXPECT_EQ(PanelCorner(screen, WarColours::kScorePanel), scoreMoved);

    // Refresh asks the server again; close takes the window away and leaves the map.
    m_Display->Click(m_Window, points.first + War::kRefreshX + War::kButtonWidth / 2,
                     points.second + War::kRefreshY + War::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    EXPECT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x2218).size() == asked + 2u; }, 5000))
        << "refresh sent no points request";
    EXPECT_EQ(GateBody(gate, 0x2218), std::string(1, '\0'));
    m_Display->Click(m_Window, points.first + War::kPointsCloseX + War::kPointsCloseSize / 2,
                     points.second + War::kPointsCloseY + War::kPointsCloseSize / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    const bool pointsClosed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, WarColours::kPointsPanel).first < 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/322c-area-war-points-closed.png"));
    EXPECT_TRUE(pointsClosed) << m_Client->Log();
    EXPECT_EQ(PanelCorner(screen, WarColours::kMapPanel), map);
    EXPECT_EQ(GateBodies(gate, 0x2218).size(), asked + 2u) << "closing asks for nothing";

    // Chat in the zone: the other player (of a guild neither the own nor allied, in view) is named by the
    // server's line until the character's war side becomes 4; then the same line names its race, shorter
    // than its name.
    const Area chatList{0, 570, 330, 690};
    testsupport::WindowImage named = m_Display->Capture(m_Window);
    gate.World().SayAsPartner();
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(named, screen, chatList) > 30u;
        },
        10000))
        << m_Client->Log();
    WaitForFrames(5);
    named = m_Display->Capture(m_Window);
    gate.World().SetAreaWarPhase(3, 4);
    gate.World().SayAsPartner();
    const bool hiddenLine = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(named, screen, chatList) > 30u;
        },
        10000);
    WaitForFrames(5);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/323-a-war-zone-chat-hides-the-name.png"));
    ASSERT_TRUE(hiddenLine) << m_Client->Log();
    const std::vector<std::pair<int, int>> namedLines = TextLines(named, chatList);
    const std::vector<std::pair<int, int>> lines = TextLines(screen, chatList);
    ASSERT_FALSE(namedLines.empty());
    ASSERT_GE(lines.size(), 2u);
    const int namedEnd = LineEnd(named, chatList, namedLines.back());
    EXPECT_EQ(LineEnd(screen, chatList, lines[lines.size() - 2]), namedEnd)
        << "the named line stays as it was";
    EXPECT_GE(namedEnd - LineEnd(screen, chatList, lines.back()), 15) << "the line still names the sender";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
