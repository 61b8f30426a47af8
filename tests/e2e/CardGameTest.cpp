// The real client's card games against the scripted map server: on safe ground the minimap strip's first
// button opens the card-game window (306) at its channel; the sutda button leads to the lobby, whose room
// list holds the sample table; a row chosen and joined seats the character beside the other player, the
// round starts, the pair of eights slides in face up (the other player's cards face down), the bet the
// turn allows leaves and the round ends with its ranked result written in the room log. Every request
// reaches the gate byte for byte.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/CardGameLayouts.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/MapLayouts.h"
#include "support/SmallWindowLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using CardG = testsupport::CardGameGeometry;
using CardColours = testsupport::CardGameColours;
using CardScript = testsupport::WorldScript;

constexpr int kChannelSutda = 3, kLobbyJoin = 3, kBetRaise = 8, kBetRaiseIndex = 3;

// A request's bodies as the gate received them, in order.
std::vector<std::string> CardRequests(testsupport::FakeGateServer& gate, uint16_t id) {
    std::vector<std::string> bodies;
    for (const testsupport::FakeMessage& m : gate.World().CardGameRequests())
        if (m.id == id) bodies.push_back(m.body);
    return bodies;
}

Area CardArea(const WindowOrigin& at, int x, int y, int w, int h) {
    return {at.x + x, at.y + y, at.x + x + w, at.y + y + h};
}

TEST_F(EndToEnd, TheCardGameOpensFromTheMinimapAndASutdaRoundEndsWithItsRankedResult) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(EnterCardGameOnSafeGround());
    testsupport::WindowImage screen;
    EXPECT_EQ(CardRequests(gate, 0x0328)[0], std::string(1, '\0'));

    const fixtures::UiLayout channel = testsupport::CardGameChannelLayout();
    const WindowOrigin channelAt = WindowOrigin::Centred(channel);
    const Area channelArea = CardArea(channelAt, 0, 0, channel.width, channel.height);
    const bool channelShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, CardColours::kPanel, channelArea) > 50000u &&
                   TextPixelsIn(screen, CardArea(channelAt, 20, 260, 200, 16)) > 0u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/260-card-channel.png"));
    ASSERT_TRUE(channelShown) << "the channel with the card money";

    Click(channelAt, channel.controls[kChannelSutda]);
    const fixtures::UiLayout lobby = testsupport::CardGameLobbyLayout(36);
    const WindowOrigin lobbyAt = WindowOrigin::Centred(lobby);
    const Area firstRow = CardArea(lobbyAt, CardG::kListX, CardG::kListY + 34, CardG::kListWidth - 14, 22);
    // The lobby is wider than the channel: its panel fills the strip left of where the channel stood.
    const Area lobbyLeft = CardArea(lobbyAt, 0, 0, (lobby.width - channel.width) / 2, lobby.height);
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, CardColours::kPanel, lobbyLeft) > 15000u &&
                   TextPixelsIn(screen, firstRow) > 20u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/261-card-lobby.png"));
    ASSERT_TRUE(listed) << m_Client->Log();
    ASSERT_EQ(CardRequests(gate, 0x0329), std::vector<std::string>{std::string(1, '\x01')});
    ASSERT_EQ(CardRequests(gate, 0x032B), std::vector<std::string>{std::string("\x01\x00", 2)});

    // The row asks for the room's seats; the join names the room in its last two bytes.
    m_Display->Click(m_Window, (firstRow.left + firstRow.right) / 2, (firstRow.top + firstRow.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return !CardRequests(gate, 0x032C).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(CardRequests(gate, 0x032C)[0], std::string(1, static_cast<char>(CardScript::kCardRoom)));
    WaitForFrames(17);
    Click(lobbyAt, lobby.controls[kLobbyJoin]);
    ASSERT_TRUE(WaitUntil([&] { return !CardRequests(gate, 0x032E).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(CardRequests(gate, 0x032E)[0],
              (std::string(7, '\0') + std::string{CardScript::kCardRoom, '\0'}));

    // At the table: the own two cards face up at the lowest seat, the other player's face down three
    // places on.
    const fixtures::UiLayout table = testsupport::SutdaTableLayout(159);
    const WindowOrigin tableAt = WindowOrigin::Centred(table);
    const Area ownCards = CardArea(tableAt, CardG::SeatX(0), CardG::SeatY(0), 82, 32);
    const Area partnerCards = CardArea(tableAt, CardG::SeatX(3), CardG::SeatY(3), 82, 32);
    const bool dealt = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, CardColours::kFace, ownCards) > 1000u &&
                   CountColourIn(screen, CardColours::kBack, partnerCards) > 1000u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/262-card-table.png"));
    ASSERT_TRUE(dealt) << m_Client->Log();

    // The turn's mask allows the raise: it leaves as its action code, within the 7-second countdown.
    const Area log = CardArea(tableAt, 10, 420, 300, 130);
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    Click(tableAt, table.controls[kBetRaise]);
    ASSERT_TRUE(WaitUntil([&] { return !CardRequests(gate, 0x033C).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(CardRequests(gate, 0x033C)[0], std::string(1, static_cast<char>(kBetRaiseIndex + 1)));

    // The result: new lines in the room log (the winner's and the loser's), the own hand named.
    const bool result = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(before, screen, log) > 100u;
        },
        5000);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/263-card-result.png"));
    EXPECT_TRUE(result) << m_Client->Log();
    EXPECT_NE(m_Client->Log().find("RCRES_MAP_MINIGAME_GAMBLING_BETTING_BEGIN"), std::string::npos);
    EXPECT_GE(TextLines(screen, log).size(), 3u);
}

}  // namespace
}  // namespace e2e
