// The real client's card-game mall against the scripted map server: from the channel (opened by the
// minimap strip's first button on safe ground) the mall button shows the goods of mall shop 1; the charm
// chosen shows its price, the buy button sends its slot byte for byte, and the server's answer shows the
// purchase and the card money less the price.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/CardGameLayouts.h"
#include "support/CardGameRecordBuilders.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/MapLayouts.h"
#include "support/SampleModels.h"
#include "support/SmallWindowLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using MallG = testsupport::CardGameGeometry;
using MallColours = testsupport::CardGameColours;

constexpr int kMallChannelButton = 18;
constexpr int kMallBuy = 4;
constexpr int kMallCharmSlot = 1;

std::vector<std::string> MallRequests(testsupport::FakeGateServer& gate, uint16_t id) {
    std::vector<std::string> bodies;
    for (const testsupport::FakeMessage& m : gate.World().CardGameRequests())
        if (m.id == id) bodies.push_back(m.body);
    return bodies;
}

Area MallArea(const WindowOrigin& at, int x, int y, int w, int h) {
    return {at.x + x, at.y + y, at.x + x + w, at.y + y + h};
}

TEST_F(EndToEnd, TheCardGameMallSellsTheCharmForItsPriceInCardMoney) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(EnterCardGameOnSafeGround());
    testsupport::WindowImage screen;

    const fixtures::UiLayout channel = testsupport::CardGameChannelLayout();
    const WindowOrigin channelAt = WindowOrigin::Centred(channel);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, MallColours::kPanel,
                                 MallArea(channelAt, 0, 0, channel.width, channel.height)) > 50000u &&
                   TextPixelsIn(screen, MallArea(channelAt, 20, 260, 200, 16)) > 0u;
        },
        10000))
        << m_Client->Log();

    // The mall: wider than the channel, its goods names under the slots and the card money shown.
    Click(channelAt, channel.controls[kMallChannelButton]);
    const fixtures::UiLayout mall = testsupport::CardGameMallLayout();
    const WindowOrigin mallAt = WindowOrigin::Centred(mall);
    const Area mallLeft = MallArea(mallAt, 0, 0, (mall.width - channel.width) / 2, mall.height);
    const auto nameArea = [&](int slot) {
        return MallArea(mallAt, MallG::MallSlotX(slot), MallG::MallSlotY(slot) + MallG::kMallSlotHeight + 2,
                        MallG::kMallSlotWidth, 16);
    };
    const Area moneyArea = MallArea(mallAt, 490, 330, 100, 16);
    const Area priceArea = MallArea(mallAt, 380, 330, 100, 16);
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, MallColours::kPanel, mallLeft) > 15000u &&
                   TextPixelsIn(screen, nameArea(kMallCharmSlot)) > 10u &&
                   TextPixelsIn(screen, moneyArea) > 5u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/370-card-mall.png"));
    ASSERT_TRUE(shown) << m_Client->Log();
    EXPECT_GT(TextPixelsIn(screen, nameArea(0)), 10u) << "the potion in the first slot";
    EXPECT_GT(CountColourIn(screen, testsupport::SampleItems::kCardCharmColour,
                            MallArea(mallAt, MallG::MallSlotX(kMallCharmSlot) + 20,
                                     MallG::MallSlotY(kMallCharmSlot) + 20, 32, 32)),
              200u)
        << "the charm's icon in its slot box";

    // The charm chosen shows its price.
    Click(mallAt, mall.controls[18 + kMallCharmSlot]);
    ASSERT_TRUE(WaitUntil([&] { return TextPixelsIn(m_Display->Capture(m_Window), priceArea) > 5u; }, 5000))
        << m_Client->Log();
    WaitForFrames(24);
    const testsupport::WindowImage beforeBuy = m_Display->Capture(m_Window);
    EXPECT_TRUE(beforeBuy.SavePng(ScreenFolder() + "/371-card-mall-selected.png"));

    Click(mallAt, mall.controls[kMallBuy]);
    ASSERT_TRUE(WaitUntil([&] { return !MallRequests(gate, 0x0350).empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(MallRequests(gate, 0x0350)[0],
              testsupport::MallBuyRequest(testsupport::SampleItems::kCardCharm, 0, 0, kMallCharmSlot, 1));

    // The answer: the money text changes to the card money less the price, the result dialog shows.
    const bool bought = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeBuy, screen, moneyArea) > 5u;
        },
        5000);
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/372-card-mall-bought.png"));
    EXPECT_TRUE(bought) << m_Client->Log();
    EXPECT_EQ(MallRequests(gate, 0x0350).size(), 1u);
}

}  // namespace
}  // namespace e2e
