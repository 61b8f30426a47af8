// The real client's baccarat against the scripted map server: on safe ground the minimap strip opens the
// card-game channel, whose baccarat button asks for the baccarat game; its channel page lists the six
// channels, the booth turns 1,000 of money into chips, the first channel is chosen and entered, a line
// typed in the table's chat comes back into it, a 10,000 chip is laid on the first hand and bet, the deal
// and its reveal follow, and the round's result lands in the table's history. Every request reaches the
// gate byte for byte.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/BaccaratFixtures.h"
#include "support/BaccaratPageLayouts.h"
#include "support/BaccaratSample.h"
#include "support/CardGameLayouts.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/MapLayouts.h"
#include "support/SmallWindowLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

constexpr int kBaccaratStripCardGame = 0, kBaccaratChannelButton = 11;
constexpr int kBaccaratChip10000 = 3, kBaccaratBetHandA = 33, kBaccaratHistory = 18, kBaccaratCountdown = 29,
              kBaccaratChat = 38, kBaccaratHandPlace = 39;
constexpr int kBaccaratBoothButton = 3, kBoothBack = 1, kBoothToChips = 2, kBoothClose = 4, kBoothChips = 6;

std::vector<std::string> BaccaratRequests(testsupport::FakeGateServer& gate, uint16_t id) {
    std::vector<std::string> bodies;
    for (const testsupport::FakeMessage& m : gate.World().BaccaratRequests())
        if (m.id == id) bodies.push_back(m.body);
    return bodies;
}

// Pixels of the countdown's green (more than ten seconds left), which the felt and the sky lack.
size_t BaccaratGreenTextIn(const testsupport::WindowImage& image, const Area& area) {
    size_t n = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x) {
            const uint8_t* p = &image.rgba[4 * (static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                                static_cast<size_t>(x))];
            if (p[1] > 160 && p[0] < 100 && p[2] < 100) ++n;
        }
    return n;
}

Area BaccaratArea(const WindowOrigin& at, const fixtures::UiRecord& c) {
    return {at.x + c.offsetX, at.y + c.offsetY, at.x + c.offsetX + c.width, at.y + c.offsetY + c.height};
}

TEST_F(EndToEnd, BaccaratOpensFromTheCardGameChannelAndPlaysOneRound) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();

    const fixtures::UiLayout strip = testsupport::MiniMapSubLayout();
    const WindowOrigin stripAt{1024 - strip.width, testsupport::MiniMapLayout().height};
    const Area stripArea{stripAt.x, stripAt.y, 1024, stripAt.y + strip.height};
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), testsupport::FrontEndColours::kButton,
                                 stripArea) > 1000u;
        },
        10000))
        << m_Client->Log();
    gate.World().PlaceOwnCharacterOnSafeGround();
    bool entered = false;
    for (int attempt = 0; attempt < 12 && !entered; ++attempt) {
        Click(stripAt, strip.controls[kBaccaratStripCardGame]);
        entered = WaitUntil([&] { return GateReceived(gate, 0x0328); }, 1500);
    }
    ASSERT_TRUE(entered) << m_Client->Log();

    // The card-game channel's baccarat button leaves the card games for the baccarat entry.
    const fixtures::UiLayout cardChannel = testsupport::CardGameChannelLayout();
    const WindowOrigin cardChannelAt = WindowOrigin::Centred(cardChannel);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), testsupport::CardGameColours::kPanel,
                                 {cardChannelAt.x, cardChannelAt.y, cardChannelAt.x + cardChannel.width,
                                  cardChannelAt.y + cardChannel.height}) > 50000u;
        },
        10000))
        << m_Client->Log();
    Click(cardChannelAt, cardChannel.controls[kBaccaratChannelButton]);
    ASSERT_TRUE(WaitUntil([&] { return !BaccaratRequests(gate, 0x0301).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(BaccaratRequests(gate, 0x0301)[0], std::string(1, '\0'));

    // The channel page: the six channels listed, the chips under them.
    const fixtures::UiLayout channel = testsupport::BaccaratSampleChannelLayout();
    const WindowOrigin channelAt = WindowOrigin::Centred(channel);
    const Area list = BaccaratArea(channelAt, channel.controls[2]);
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, list) > 100u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/340-baccarat-channels.png"));
    ASSERT_TRUE(listed) << m_Client->Log();

    // The booth: 1,000 of money into chips, asked for at the pointer, then back to the channels. Its
    // buttons stand where the channel page has none of its own.
    const testsupport::WindowImage channelShown = m_Display->Capture(m_Window);
    Click(channelAt, channel.controls[kBaccaratBoothButton]);
    const fixtures::UiLayout booth = testsupport::BaccaratSampleBoothLayout();
    const WindowOrigin boothAt = WindowOrigin::Centred(booth);
    const Area boothChips = BaccaratArea(boothAt, booth.controls[kBoothChips]);
    const Area boothClose = BaccaratArea(boothAt, booth.controls[kBoothClose]);
    const bool boothShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(channelShown, screen, boothClose) > 200u &&
                   TextPixelsIn(screen, boothChips) > 20u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/345-baccarat-booth.png"));
    ASSERT_TRUE(boothShown) << m_Client->Log();
    WaitForFrames(24);
    const fixtures::UiRecord& toChips = booth.controls[kBoothToChips];
    const int askX = boothAt.x + toChips.offsetX + toChips.width / 2,
              askY = boothAt.y + toChips.offsetY + toChips.height / 2;
    m_Display->Click(m_Window, askX, askY);
    const bool asked = WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), testsupport::FrontEndColours::kButton,
                                 {askX, askY, std::min(1024, askX + 300), std::min(768, askY + 120)}) > 300u;
        },
        5000);
    ASSERT_TRUE(asked) << m_Client->Log();
    m_Display->Click(m_Window, askX + 140, askY + 42);
    WaitForFrames(10);
    m_Display->Type("1000");
    const testsupport::WindowImage beforeExchange = m_Display->Capture(m_Window);
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x0304); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x0304), testsupport::BaccaratLe(1000, 8));
    const bool bought = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeExchange, screen, boothChips) > 5u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/346-baccarat-chips-bought.png"));
    EXPECT_TRUE(bought) << m_Client->Log();
    WaitForFrames(24);
    Click(boothAt, booth.controls[kBoothBack]);
    ASSERT_TRUE(WaitUntil([&] { return TextPixelsIn(m_Display->Capture(m_Window), list) > 100u; }, 5000))
        << m_Client->Log();
    WaitForFrames(24);

    // The first row, then the enter button: the channel's index leaves.
    m_Display->Click(m_Window, list.left + 100, list.top + 7);
    WaitForFrames(24);
    Click(channelAt, channel.controls[5]);
    ASSERT_TRUE(WaitUntil([&] { return !BaccaratRequests(gate, 0x0307).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(BaccaratRequests(gate, 0x0307)[0], std::string(1, '\0'));

    // The table with betting open: the countdown runs.
    const fixtures::UiLayout table = testsupport::BaccaratSampleTableLayout();
    const WindowOrigin tableAt = WindowOrigin::Centred(table);
    const Area countdown = BaccaratArea(tableAt, table.controls[kBaccaratCountdown]);
    const bool seated = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return BaccaratGreenTextIn(screen, countdown) > 5u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/341-baccarat-table.png"));
    ASSERT_TRUE(seated) << m_Client->Log();

    // The table's chat has the keys: a typed line goes out as the room's chat and comes back into it.
    // Its lines stand at the top of its box; the input line at the bottom shows only while it has the keys.
    const Area chatBox = BaccaratArea(tableAt, table.controls[kBaccaratChat]);
    const Area chat{chatBox.left, chatBox.top, chatBox.right, (chatBox.top + chatBox.bottom) / 2};
    const size_t chatBefore = TextPixelsIn(screen, chat);
    m_Display->Type("good luck");
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1F23); }, 5000)) << m_Client->Log();
    EXPECT_NE(GateBody(gate, 0x1F23).find("good luck"), std::string::npos);
    const bool chatted = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, chat) > chatBefore + 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/347-baccarat-room-chat.png"));
    EXPECT_TRUE(chatted) << m_Client->Log();

    // A 10,000 chip on hand A: target 0 and the amount leave as one bet.
    Click(tableAt, table.controls[kBaccaratChip10000]);
    WaitForFrames(24);
    const testsupport::WindowImage beforeBet = m_Display->Capture(m_Window);
    Click(tableAt, table.controls[kBaccaratBetHandA]);
    ASSERT_TRUE(WaitUntil([&] { return !BaccaratRequests(gate, 0x0309).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(BaccaratRequests(gate, 0x0309)[0], std::string(1, '\0') + testsupport::BaccaratLe(10000, 8));

    // The bet's reply restarts the countdown and the deal follows; the reveal lays the hands out where
    // the table's hand places are (first at control 39), empty while betting.
    const bool dealt = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(beforeBet, screen, countdown) > 5u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/342-baccarat-deal.png"));
    EXPECT_TRUE(dealt) << m_Client->Log();
    const fixtures::UiRecord& handPlace = table.controls[kBaccaratHandPlace];
    const Area hands{tableAt.x + handPlace.offsetX, tableAt.y + handPlace.offsetY,
                     tableAt.x + handPlace.offsetX + 2 * testsupport::BaccaratGeometry::kCardW,
                     tableAt.y + handPlace.offsetY + testsupport::BaccaratGeometry::kCardH};
    EXPECT_EQ(CountColourIn(beforeBet, testsupport::BaccaratColours::kFace, hands), 0u);
    const bool revealed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::BaccaratColours::kFace, hands) > 1000u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/343-baccarat-reveal.png"));
    EXPECT_TRUE(revealed) << m_Client->Log();

    // The result: hand A's 7 is written in the history's first column.
    const Area historyBox = BaccaratArea(tableAt, table.controls[kBaccaratHistory]);
    const Area firstColumns{historyBox.left, historyBox.top, historyBox.left + 60, historyBox.bottom};
    const testsupport::WindowImage beforeResult = m_Display->Capture(m_Window);
    gate.World().EndBaccaratRound();
    const bool recorded = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(beforeResult, screen, firstColumns) > 5u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/344-baccarat-history.png"));
    EXPECT_TRUE(recorded) << m_Client->Log();
}

}  // namespace
}  // namespace e2e
