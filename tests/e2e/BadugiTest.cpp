// The real client's badugi against the scripted map server: from the card-game channel the money window
// turns world money into card money; the badugi lobby's make-room window opens a room with a password,
// which seats the character beside the other player at once; the four cards are dealt and the three
// exchange steps run: two cards swapped, a pass, one card swapped, each request byte for byte, each
// exchange written into the seats' exchange labels, and the round ends with its result in the room log.
#include <algorithm>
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

using BadugiG = testsupport::CardGameGeometry;
using BadugiTable = testsupport::BadugiTableGeometry;
using BadugiMake = testsupport::CardMakeRoomGeometry;
using BadugiColours = testsupport::CardGameColours;
using BadugiScript = testsupport::WorldScript;

// Positions in the layouts' `controls` arrays, the first two in the channel window and the third
// in the lobby. They hold only while those layouts keep their order; after a reorder the clicks
// would land on other controls.
constexpr int kBadugiChannelMoney = 12, kBadugiChannelRooms = 6, kBadugiLobbyMakeRoom = 5;
constexpr int kBadugiMoneyEdit = 4, kBadugiMoneyConfirm = 6, kBadugiMoneyClose = 1;
// Typed as decimal text but expected on the wire as eight little-endian bytes: 1000 is 0x3E8, so
// E8 03 and six zeros.
constexpr int64_t kBadugiExchanged = 1000;

// Rescans the whole recorded list on each call and returns copies in recorded order, so index 0 is
// the earliest request with that id. The result may be empty: wait for a request before indexing.
std::vector<std::string> BadugiRequests(testsupport::FakeGateServer& gate, uint16_t id) {
    std::vector<std::string> bodies;
    for (const testsupport::FakeMessage& m : gate.World().CardGameRequests())
        if (m.id == id) bodies.push_back(m.body);
    return bodies;
}

// Turns a window-relative position and size into absolute edges. With the window at (100, 50), the
// arguments 20, 260, 200, 16 give left 120, top 310, right 320, bottom 326.
Area BadugiArea(const WindowOrigin& at, int x, int y, int w, int h) {
    return {at.x + x, at.y + y, at.x + x + w, at.y + y + h};
}

// Lowest byte first: 100 in 8 bytes is 0x64 followed by seven zeros. `bytes` must not exceed 8,
// since the shift would then reach the width of the 64-bit value.
std::string BadugiLe(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// Pads with zeros up to the field's size: "abc123" in 7 bytes gets one closing zero. Longer text
// is cut to `size` and then has no closing zero.
std::string BadugiField(const std::string& text, size_t size) {
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// The steps build on each other, so a missed precondition stops the test with ASSERT, while checks
// on content use EXPECT and let it go on. The lambdas share `screen`, which after a wait holds the
// last picture examined; that is the one saved and compared next.
TEST_F(EndToEnd, ABadugiRoomMadeWithAPasswordPlaysItsThreeExchangeSteps) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // A fatal failure inside a helper returns only from that helper; the wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(EnterCardGameOnSafeGround());
    testsupport::WindowImage screen;

    const fixtures::UiLayout channel = testsupport::CardGameChannelLayout();
    const WindowOrigin channelAt = WindowOrigin::Centred(channel);
    const Area cardMoney = BadugiArea(channelAt, 20, 260, 200, 16);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, cardMoney) > 0u;
        },
        10000))
        << m_Client->Log();

    // World money for card money: the amount typed, the question answered with its first button.
    Click(channelAt, channel.controls[kBadugiChannelMoney]);
    const fixtures::UiLayout money = testsupport::CardExchangeMoneyLayout();
    const WindowOrigin moneyAt = WindowOrigin::Centred(money);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), BadugiColours::kButton,
                                 BadugiArea(moneyAt, 0, BadugiG::kMoneyButtonY, money.width, 24)) > 2000u;
        },
        5000))
        << m_Client->Log();
    // The edit takes the keys once its click has given it the focus; the typed amount shows before the
    // confirmation reads it.
    const Area amountArea = BadugiArea(moneyAt, 20, 40, 160, 18);
    // Taken before the edit is clicked, so that the wait below measures what typing changed and
    // not what the field already showed.
    const testsupport::WindowImage beforeAmount = m_Display->Capture(m_Window);
    Click(moneyAt, money.controls[kBadugiMoneyEdit]);
    WaitForFrames(17);
    m_Display->Type(std::to_string(kBadugiExchanged));
    ASSERT_TRUE(WaitUntil(
        [&] { return TextChangedIn(beforeAmount, m_Display->Capture(m_Window), amountArea) > 10u; }, 5000))
        << "the amount is typed\n"
        << m_Client->Log();
    // The question has no layout here. Its buttons are found as button pixels that are new since
    // this picture, which therefore has to precede the confirming click.
    const testsupport::WindowImage beforeQuestion = m_Display->Capture(m_Window);
    Click(moneyAt, money.controls[kBadugiMoneyConfirm]);
    ColourBlob question;
    // The outcome is kept rather than asserted at once, so that the picture is saved even when the
    // question never appears.
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            question = NewButtonPixels(beforeQuestion, screen);
            return question.count > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/360-badugi-money-question.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    // Twenty pixels in from the left edge lands on the first button. The blob may span several
    // buttons, so its horizontal middle could fall on another one or between them.
    m_Display->Click(m_Window, question.left + 20, question.Middle().second);
    ASSERT_TRUE(WaitUntil([&] { return !BadugiRequests(gate, 0x0304).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(BadugiRequests(gate, 0x0304)[0], BadugiLe(kBadugiExchanged, 8));
    // A copy, because the wait below overwrites `screen` with each capture.
    const testsupport::WindowImage beforeMoney = screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeMoney, screen, cardMoney) > 0u;
        },
        5000))
        << "the card money grows by the exchanged amount";
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/361-badugi-money-exchanged.png"));
    // Both windows are centred and so overlap; this one has to go before the channel's next button
    // is clicked.
    Click(moneyAt, money.controls[kBadugiMoneyClose]);

    // The badugi lobby, then its make-room window: the offered title, a password typed.
    Click(channelAt, channel.controls[kBadugiChannelRooms]);
    ASSERT_TRUE(WaitUntil([&] { return !BadugiRequests(gate, 0x032B).empty(); }, 5000)) << m_Client->Log();
    // Comparing the whole list also proves that the request was sent exactly once.
    EXPECT_EQ(BadugiRequests(gate, 0x0329), std::vector<std::string>{std::string(1, '\x04')});
    const fixtures::UiLayout lobby = testsupport::CardGameLobbyLayout(36);
    const WindowOrigin lobbyAt = WindowOrigin::Centred(lobby);
    // The lobby's appearance is not checked on screen, so these frames give it time to open before
    // the click.
    WaitForFrames(14);
    Click(lobbyAt, lobby.controls[kBadugiLobbyMakeRoom]);
    const fixtures::UiLayout make = testsupport::CardMakeRoomLayout(false);
    const WindowOrigin makeAt = WindowOrigin::Centred(make);
    const Area title = BadugiArea(makeAt, BadugiMake::kTitleX, BadugiMake::kTitleY, 300, 18);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, title) > 20u;
        },
        5000))
        << "the make-room window offers a title\n"
        << m_Client->Log();
    const Area passwordArea = BadugiArea(makeAt, BadugiMake::kPasswordX, BadugiMake::kPasswordY, 120, 18);
    Click(makeAt, make.controls[5]);
    WaitForFrames(17);
    m_Display->Type("abc123");
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, passwordArea) > 20u;
        },
        5000))
        << "the password is typed\n"
        << m_Client->Log();
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/362-badugi-make-room.png"));
    Click(makeAt, make.controls[2]);
    ASSERT_TRUE(WaitUntil([&] { return !BadugiRequests(gate, 0x032D).empty(); }, 5000)) << m_Client->Log();
    const std::string made = BadugiRequests(gate, 0x032D)[0];
    // Stake 100 (the first of room type 4), locked, five players, the password, one of the offered titles.
    bool offered = false;
    // The client picks the title, so a match with any of the five will do. The expected body is 8
    // + 1 + 1 + 7 + 51 = 68 bytes. The sum must start with a string: two leading character
    // literals would be added as integers.
    for (const char* name :
         {"Badugi night", "Draw and swap", "Four suits", "Low hands only", "Friendly draw"})
        offered = offered || made == BadugiLe(100, 8) + '\x01' + '\x05' + BadugiField("abc123", 7) +
                                         BadugiField(name, 51);
    EXPECT_TRUE(offered) << testing::PrintToString(made);

    // At the table: four own cards face up, the other player's face down three places on.
    const fixtures::UiLayout table = testsupport::BadugiTableLayout(2, 183);
    const WindowOrigin tableAt = WindowOrigin::Centred(table);
    // `rise` moves the box up: 0 is the card at rest, kSelectRise the place of a chosen card.
    auto cardArea = [&](int seat, int k, int rise) {
        return BadugiArea(tableAt, BadugiG::SeatX(seat) + k * BadugiTable::kCardStep,
                          BadugiG::SeatY(seat) - rise, 32, 32);
    };
    const Area ownCards =
        BadugiArea(tableAt, BadugiG::SeatX(0), BadugiG::SeatY(0), 4 * BadugiTable::kCardStep, 32);
    const Area partnerCards =
        BadugiArea(tableAt, BadugiG::SeatX(3), BadugiG::SeatY(3), 4 * BadugiTable::kCardStep, 32);
    // Two 32 by 32 card boxes hold 2048 pixels, so a count above 2500 cannot come from two of them
    // alone.
    const bool dealt = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, BadugiColours::kFace, ownCards) > 2500u &&
                   CountColourIn(screen, BadugiColours::kBack, partnerCards) > 2500u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/363-badugi-dealt.png"));
    ASSERT_TRUE(dealt) << m_Client->Log();

    // `l` is the exchange step counted from 0, each step's label standing 16 pixels below the one
    // before.
    auto label = [&](int seat, int l) {
        const int x = BadugiG::SeatX(seat) + 150, y = BadugiG::SeatY(seat) + l * 16;
        return BadugiArea(tableAt, x, y, 24, 16);
    };
    // Aims at the middle of the raised box, not at the resting card, then waits so that one choice
    // is handled before the next click.
    auto clickSelect = [&](int k) {
        const Area a = cardArea(0, k, BadugiTable::kSelectRise);
        m_Display->Click(m_Window, (a.left + a.right) / 2, (a.top + a.bottom) / 2);
        WaitForFrames(10);
    };
    auto clickAt = [&](int x) {
        m_Display->Click(m_Window, tableAt.x + x + 30, tableAt.y + BadugiTable::kExchangeY + 12);
    };
    // `n` counts all exchange requests since the test began, so each step passes a total one
    // higher.
    auto exchangeSent = [&](size_t n) {
        return WaitUntil([&] { return BadugiRequests(gate, 0x033A).size() >= n; }, 5000);
    };
    // `before` is a reference and must not be `screen` itself: the captures overwrite that, and a
    // picture compared with itself shows no change. Callers pass a separate copy.
    auto labelChanged = [&](const testsupport::WindowImage& before, int seat, int l) {
        return WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return TextChangedIn(before, screen, label(seat, l)) > 0u;
            },
            5000);
    };

    // Step 1: cards 0 and 2 are lifted to their select buttons and swapped.
    WaitForFrames(17);
    clickSelect(0);
    clickSelect(2);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, BadugiColours::kFace, cardArea(0, 0, BadugiTable::kSelectRise)) >
                       600u &&
                   CountColourIn(screen, BadugiColours::kFace, cardArea(0, 2, BadugiTable::kSelectRise)) >
                       600u;
        },
        5000))
        << "the chosen cards stand lifted\n"
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/364-badugi-chosen.png"));
    testsupport::WindowImage before = screen;
    clickAt(BadugiTable::kConfirmX);
    ASSERT_TRUE(exchangeSent(1)) << m_Client->Log();
    // The body is a bit mask of the chosen cards: cards 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(BadugiRequests(gate, 0x033A)[0], std::string(1, '\x05'));
    ASSERT_TRUE(labelChanged(before, 3, 0)) << "the other player's first exchange is written";
    // Reads the capture that ended the wait above, without waiting again, so the own label must be
    // written no later than the other player's.
    EXPECT_GT(TextChangedIn(before, screen, label(0, 0)), 0u) << "the own first exchange is written";
    WaitForFrames(24);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/365-badugi-first-exchange.png"));
    EXPECT_LT(CountColourIn(screen, BadugiColours::kFace, cardArea(0, 0, BadugiTable::kSelectRise)), 100u)
        << "the new cards rest in their boxes";

    // Step 2: a pass.
    before = screen;
    clickAt(BadugiTable::kPassX);
    ASSERT_TRUE(exchangeSent(2)) << m_Client->Log();
    // No card chosen gives mask 0. The count and character form is needed because a plain "\0"
    // literal would make an empty string.
    EXPECT_EQ(BadugiRequests(gate, 0x033A)[1], std::string(1, '\0'));
    ASSERT_TRUE(labelChanged(before, 3, 1)) << m_Client->Log();
    WaitForFrames(24);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/366-badugi-pass.png"));

    // Step 3: the last card swapped; the round ends with its result in the room log.
    const Area log = BadugiArea(tableAt, 10, 420, 300, 130);
    clickSelect(3);
    // Captured after the card is chosen, so that lifting it is not part of the measured change.
    before = m_Display->Capture(m_Window);
    clickAt(BadugiTable::kConfirmX);
    ASSERT_TRUE(exchangeSent(3)) << m_Client->Log();
    // Card 3 alone sets bit 3, which is 8.
    EXPECT_EQ(BadugiRequests(gate, 0x033A)[2], std::string(1, '\x08'));
    const bool result = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(before, screen, log) > 100u &&
                   TextChangedIn(before, screen, label(0, 2)) > 0u;
        },
        5000);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/367-badugi-result.png"));
    // Checked after the picture is saved and without stopping, so the log search below still runs
    // when the result is missing.
    EXPECT_TRUE(result) << m_Client->Log();
    EXPECT_NE(m_Client->Log().find("RCRES_MAP_MINIGAME_GAMBLING_GIVETRUMP_BADUKI"), std::string::npos);
}

}  // namespace
}  // namespace e2e
