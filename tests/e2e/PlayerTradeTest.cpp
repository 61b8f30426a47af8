// The real client trades with the sample's other player: a right-click on it opens the player menu, whose
// trade entry asks for the trade; the other player accepts with a potion and some money; the spare sword
// (dragged from the bag) and some money (dragged from the bag's money button) go the other way, one
// confirmation completes the trade, and the bag and the money show it. The requests arrive at the map
// server byte for byte. Then the sit key sits the character down and stands it up again.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "e2e/PlayerMenuSupport.h"
#include "support/FakeGateServer.h"
#include "support/InteractionLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Colours = testsupport::InteractionColours;
using testsupport::WorldScript;
using Trade = testsupport::ClientTradeGeometry;
using Menu = testsupport::PlayerMenuGeometry;

Area SlotArea(std::pair<int, int> corner, int x, int y) {
    return Area{corner.first + x, corner.second + y, corner.first + x + 32, corner.second + y + 32};
}

// The top row of the character's own body around the middle of the screen (its head: whatever stands in
// front hides its feet first): the first of ten rows in a row that show it, which the thin life bar over its
// head does not; -1 when it does not show.
int OwnBodyTop(const testsupport::WindowImage& image, uint32_t argb) {
    const Area around{300, 300, 724, 660};
    int run = 0;
    for (int y = around.top; y < around.bottom && y < image.height; ++y) {
        const size_t shown = PixelsIn(image, Area{around.left, y, around.right, y + 1},
                                      [&](size_t at) { return IsShadeOf(&image.rgba[at], argb, 0.3f); });
        run = shown >= 5u ? run + 1 : 0;
        if (run == 10) return y - 9;
    }
    return -1;
}

// The bytes of a rectangle of the capture, to see whether what is written there changed.
std::string AreaBytes(const testsupport::WindowImage& image, const Area& area) {
    std::string bytes;
    for (int y = area.top; y < area.bottom && y < image.height; ++y)
        for (int x = area.left; x < area.right && x < image.width; ++x)
            bytes.append(reinterpret_cast<const char*>(
                             &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                          static_cast<size_t>(x)) *
                                         4]),
                         3);
    return bytes;
}

TEST_F(EndToEnd, ThePlayerMenuTradesWithTheOtherPlayerThenTheCharacterSitsAndStands) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const uint32_t ownId = gate.Characters().front().id;
    const uint32_t me = testsupport::FindSampleLook(gate.Characters().front().typeWord)->argb;
    const uint32_t other = testsupport::FindSampleLook(WorldScript::kPlayerType)->argb;
    // Once the scene has played the other player sits where it is and walks no more.
    gate.World().PlayScene();
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return gate.World().ScenePlayed() && StatusPanelShows(screen) &&
                   FindBody(screen, other).count > 100u;
        },
        30000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/120-the-other-player.png"));
    // The status panel's money (5,000), to be seen changed by the trade.
    const Area statusMoney{200, 28, 260, 42};
    const std::string moneyBefore = AreaBytes(screen, statusMoney);

    // A right-click on the other player opens the player menu at the pointer, its name in the last row. The
    // pointer rests on the player before the press: a right press turns the camera by the pointer's way
    // since the last frame the client drew.
    std::pair<int, int> pointer{-1, -1}, menu{-1, -1};
    const bool menuShown =
        OpenPlayerMenuOn(*m_Display, m_Window, other, Colours::kMenuEntry, screen, menu, pointer);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/121-player-menu.png"));
    ASSERT_TRUE(menuShown) << m_Client->Log();
    EXPECT_NEAR(menu.first, pointer.first, 2);
    EXPECT_NEAR(menu.second, pointer.second, 2);
    EXPECT_GT(TextPixelsIn(screen, Area{menu.first, menu.second + 9 * Menu::kEntryHeight,
                                        menu.first + Menu::kWidth, menu.second + Menu::kHeight}),
              15u)
        << "the other player's name";

    // Its trade entry asks the server (my id, the other player's id); the other player accepts: the trade
    // window opens with its potion in the first slot and its money, and the menu is gone.
    m_Display->Click(m_Window, menu.first + Menu::kWidth / 2, menu.second + 2 * Menu::kEntryHeight + 9);
    const bool asked = WaitUntil([&] { return GateReceived(gate, 0x1901); }, 5000);
    EXPECT_TRUE(m_Display->Capture(m_Window).SavePng(ScreenFolder() + "/122-trade-asked.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    ByteWriter request;
    request.U32(ownId).U32(WorldScript::kPlayerId);
    EXPECT_EQ(GateBody(gate, 0x1901), request.Str());
    std::pair<int, int> trade{-1, -1};
    const bool tradeShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            trade = ExactCorner(screen, Colours::kTradePanel, 30000);
            return trade.first >= 0 && ExactCorner(screen, Colours::kMenuEntry, 5000).first < 0 &&
                   CountColourIn(screen, Items::kPotionColour,
                                 SlotArea(trade, Trade::PartnerSlotX(0), Trade::SlotY(0))) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/123-trade-accepted.png"));
    ASSERT_TRUE(tradeShown) << m_Client->Log();
    EXPECT_GT(TextPixelsIn(
                  screen, Area{trade.first + 170, trade.second + 180, trade.first + 290, trade.second + 196}),
              10u)
        << "the other player's money";

    // The bag: the sword is dragged onto the first slot of my side; the server's echo puts it there.
    m_Display->PressKey("i");
    const Area swordCell = InventoryCell(Items::kSwordBagSlot);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u;
        },
        5000))
        << m_Client->Log();
    const Area mySlot = SlotArea(trade, Trade::MySlotX(0), Trade::SlotY(0));
    m_Display->MoveMouse(m_Window, swordCell.left + 16, swordCell.top + 16);
    WaitForFrames(7);
    m_Display->Button(1, true);
    WaitForFrames(7);
    m_Display->MoveMouse(m_Window, mySlot.left + 16, mySlot.top + 16);
    WaitForFrames(7);
    m_Display->Button(1, false);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1903); }, 5000)) << m_Client->Log();
    ByteWriter offer;
    offer.U32(Items::kMainHandSword).U32(Items::kBagSwordId).U8(Items::kBag).U8(Items::kSwordBagSlot);
    EXPECT_EQ(GateBody(gate, 0x1903), offer.Str());
    const bool offered = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, mySlot) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124-sword-offered.png"));
    EXPECT_TRUE(offered) << m_Client->Log();

    // Money: the bag's money button dragged onto my next slot asks for the amount at the pointer; typed and
    // entered, it goes to the server, whose echo shows it on my side.
    const int bagLeft = 1024 - testsupport::InventoryGeometry::kWidth - 1, bagTop = 200;
    const Area moneySlot = SlotArea(trade, Trade::MySlotX(1), Trade::SlotY(1));
    const Area myMoney{trade.first + 20, trade.second + 180, trade.first + 140, trade.second + 196};
    const size_t myMoneyBefore = TextPixelsIn(screen, myMoney);
    m_Display->MoveMouse(m_Window, bagLeft + 32, bagTop + 274);
    WaitForFrames(7);
    m_Display->Button(1, true);
    WaitForFrames(4);
    m_Display->MoveMouse(m_Window, bagLeft + 36, bagTop + 276);
    WaitForFrames(7);
    m_Display->MoveMouse(m_Window, moneySlot.left + 16, moneySlot.top + 16);
    WaitForFrames(7);
    m_Display->Button(1, false);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/125-money-amount.png"));
    m_Display->Click(m_Window, moneySlot.left + 16 + 140, moneySlot.top + 16 + 42);
    WaitForFrames(10);
    constexpr int64_t kOffer = 1000;
    m_Display->Type(std::to_string(kOffer));
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1904); }, 5000)) << m_Client->Log();
    ByteWriter money;
    money.I64(kOffer);
    EXPECT_EQ(GateBody(gate, 0x1904), money.Str());
    const bool moneyShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, myMoney) > myMoneyBefore + 10u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/126-money-offered.png"));
    EXPECT_TRUE(moneyShown) << m_Client->Log();

    // One confirmation: the other player's follows and the trade completes; the window closes, the sword
    // has left the bag, the potion stands where the server put it and the money changed.
    m_Display->Click(m_Window, trade.first + 70, trade.second + 230);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1907); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1907), "");
    const Area giftCell = InventoryCell(WorldScript::kTradeGiftSlot);
    const bool completed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColour(screen, Colours::kTradePanel) == 0u &&
                   CountColourIn(screen, Items::kPotionColour, giftCell) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, swordCell) < 50u &&
                   AreaBytes(screen, statusMoney) != moneyBefore;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/127-trade-completed.png"));
    EXPECT_TRUE(completed) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1901).size(), 1u);
    EXPECT_EQ(GateBodies(gate, 0x1907).size(), 1u);
    EXPECT_FALSE(GateReceived(gate, 0x1906)) << "nothing cancelled the trade";

    // The sit key: the character sits down once the server's broadcast is in, and the key stands it up. The
    // chosen player is its target, which it may have walked up to: it is measured once it stands still.
    m_Display->PressKey("i");
    int standing = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int before = OwnBodyTop(m_Display->Capture(m_Window), me);
            WaitForFrames(10);
            standing = OwnBodyTop(m_Display->Capture(m_Window), me);
            return standing >= 0 && std::abs(standing - before) <= 1;
        },
        15000))
        << m_Client->Log();
    // Seated, the head is lower by a good part of the body (about 175 pixels high here).
    constexpr int kSeatedDrop = 40;
    m_Display->PressKey("z");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1802); }, 5000)) << m_Client->Log();
    const bool seated = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return OwnBodyTop(screen, me) > standing + kSeatedDrop;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/128-seated.png"));
    ASSERT_TRUE(seated) << "head at " << OwnBodyTop(screen, me) << ", standing at " << standing << "\n"
                        << m_Client->Log();
    // A key pressed and let go between two slow frames can go unseen: pressed again until the stand goes.
    bool standSent = false;
    for (int attempt = 0; attempt < 3 && !standSent; ++attempt) {
        m_Display->PressKey("z");
        standSent = WaitUntil([&] { return GateReceived(gate, 0x1804); }, 3000);
    }
    ASSERT_TRUE(standSent) << m_Client->Log();
    const bool stood = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const int top = OwnBodyTop(screen, me);
            return top >= 0 && top <= standing + 3;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/129-standing-again.png"));
    EXPECT_TRUE(stood) << "head at " << OwnBodyTop(screen, me) << ", standing at " << standing << "\n"
                       << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1802).size(), 1u);

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
