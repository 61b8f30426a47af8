// The real client trades through a personal shop and the consignment market. "/shop" opens the own shop
// window (0x1D01), the spare sword dragged from the bag onto a shop slot asks for its price, the title is
// typed and the start button sends the sale record (0x1D05, 417 bytes), checked here byte for byte from its
// layout. The other player buys the sword: the sale notice (0x1D0A) prints its line, and the sword leaves
// the shop and the bag. The shop is stopped and packed up (0x1D07, 0x1D03). Then the broker's market
// searches the sample's list service (a loopback web server serving a saved page) and buys the sword it
// lists after its question (0x1D1C).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/LoopbackHttpServer.h"
#include "support/NpcMenuLayouts.h"
#include "support/PlayerStoreLayouts.h"
#include "support/SampleModels.h"
#include "support/SampleWorld.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Shop = testsupport::PlayerStoreGeometry;

// The part of a capture inside the area (clipped to the capture).
testsupport::WindowImage Cut(const testsupport::WindowImage& image, const Area& area) {
    testsupport::WindowImage out;
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    out.width = std::max(std::min(area.right, image.width) - left, 0);
    out.height = std::max(std::min(area.bottom, image.height) - top, 0);
    for (int y = top; y < top + out.height; ++y) {
        const auto row =
            image.rgba.begin() +
            static_cast<long>(
                (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(left)) * 4);
        out.rgba.insert(out.rgba.end(), row, row + static_cast<long>(out.width) * 4);
    }
    return out;
}

// The sale record as its layout lays it out: the title zero-filled to 100 bytes and a zero, the entry
// count, 15-byte entries (item id, inventory, slot, shop slot, 64-bit price), the rest zero.
std::string SaleRecord(const std::string& title, uint32_t itemId, uint8_t inven, uint8_t slot,
                       uint8_t shopSlot, int64_t price) {
    std::string record(417, '\0');
    record.replace(0, title.size(), title);
    record[101] = 1;
    ByteWriter entry;
    entry.U32(itemId).U8(inven).U8(slot).U8(shopSlot).I64(price);
    record.replace(102, entry.Str().size(), entry.Str());
    return record;
}

// The lines of the yellow system text (the shop's lines) written inside an area, over whatever sky.
size_t YellowLines(const testsupport::WindowImage& image, const Area& area) {
    size_t lines = 0;
    bool inLine = false;
    for (int y = area.top; y < area.bottom; ++y) {
        const bool text =
            PixelsIn(image, Area{area.left, y, area.right, y + 1}, [&](size_t at) {
                return image.rgba[at] > 170 && image.rgba[at + 1] > 150 && image.rgba[at + 2] < 110;
            }) > 0u;
        if (text && !inLine) ++lines;
        inLine = text;
    }
    return lines;
}

// The capture with only the pixels left that are an exact shade of the colour (within a few steps): the
// faces of a creature's body are lit flat, in the light or in a shadow, while the lake, whose reflection of
// the sky passes for a shade of the broker's light blue, is only near one.
testsupport::WindowImage ExactShades(const testsupport::WindowImage& image, uint32_t argb) {
    const float colour[3] = {static_cast<float>((argb >> 16) & 0xFF), static_cast<float>((argb >> 8) & 0xFF),
                             static_cast<float>(argb & 0xFF)};
    int brightest = 0;
    for (int c = 1; c < 3; ++c)
        if (colour[c] > colour[brightest]) brightest = c;
    testsupport::WindowImage out = image;
    for (size_t at = 0; at + 3 < out.rgba.size(); at += 4) {
        const float k = static_cast<float>(out.rgba[at + static_cast<size_t>(brightest)]) / colour[brightest];
        bool exact = true;
        for (int c = 0; c < 3; ++c)
            exact = exact && std::abs(static_cast<float>(out.rgba[at + static_cast<size_t>(c)]) -
                                      k * colour[c]) <= 8.0f;
        if (!exact) out.rgba[at] = out.rgba[at + 1] = out.rgba[at + 2] = 0;
    }
    return out;
}

TEST_F(EndToEnd, APersonalShopSellsTheSwordThenTheMarketBuysOne) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area chatList{0, 570, 330, 690};
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) &&
                   CountColourIn(screen, testsupport::ChatColours::kPanel, chatList) > 10000u;
        },
        30000))
        << m_Client->Log();

    // "/shop" opens the window, which asks the server to set the shop up.
    ASSERT_TRUE(OpenChatInput());
    m_Display->Type("/shop");
    WaitForFrames(7);
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D01); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1D01), "");
    std::pair<int, int> shop{-1, -1};
    m_Display->PressKey("i");
    const Area swordCell = InventoryCell(Items::kSwordBagSlot);
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            shop = PanelCorner(screen, testsupport::InteractionColours::kTradePanel);
            return shop.first >= 0 && CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/200-shop-open.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    const auto at = [&](int x, int y) { return std::pair<int, int>{shop.first + x, shop.second + y}; };
    const Area shopSlot{shop.first + Shop::SlotX(0), shop.second + Shop::SlotY(0),
                        shop.first + Shop::SlotX(0) + 32, shop.second + Shop::SlotY(0) + 32};

    // The sword dropped on the third slot asks for its price at the pointer; it goes into the first slot.
    const int dropX = shop.first + Shop::SlotX(2) + 16, dropY = shop.second + Shop::SlotY(2) + 16;
    m_Display->MoveMouse(m_Window, swordCell.left + 16, swordCell.top + 16);
    WaitForFrames(7);
    m_Display->Button(1, true);
    WaitForFrames(4);
    m_Display->MoveMouse(m_Window, swordCell.left + 20, swordCell.top + 18);
    WaitForFrames(7);
    m_Display->MoveMouse(m_Window, dropX, dropY);
    WaitForFrames(7);
    m_Display->Button(1, false);
    const Area priceBox{dropX, dropY, std::min(1024, dropX + 300), std::min(768, dropY + 120)};
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::FrontEndColours::kButton, priceBox) > 300u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/201-shop-price.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    constexpr int64_t kPrice = 1500;
    m_Display->Click(m_Window, dropX + 140, dropY + 42);
    WaitForFrames(10);
    m_Display->Type(std::to_string(kPrice));
    m_Display->PressKey("Return");
    const bool priced = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, shopSlot) > 500u &&
                   CountColourIn(screen, testsupport::FrontEndColours::kButton, priceBox) < 100u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/202-shop-priced.png"));
    ASSERT_TRUE(priced) << m_Client->Log();

    // The bag is put away (the shop's lines are written at the top right, where it stands), then the title
    // is typed and the start button sends the record, as its layout says.
    m_Display->PressKey("i");
    const Area potionCell = InventoryCell(Items::kPotionBagSlot);
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Items::kPotionColour, potionCell) < 50u; },
        5000));
    const std::string title = "Fine blades";
    const auto [editX, editY] = at(150, 199);
    m_Display->Click(m_Window, editX, editY);
    WaitForFrames(10);
    m_Display->Type(title);
    WaitForFrames(10);
    const Area systemLines{780, 160, 1024, 420};
    const testsupport::WindowImage beforeSale = m_Display->Capture(m_Window);
    const size_t linesBefore = YellowLines(beforeSale, systemLines);
    const auto [startX, startY] = at(50, 270);
    m_Display->Click(m_Window, startX, startY);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D05); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1D05),
              SaleRecord(title, Items::kBagSwordId, Items::kBag, Items::kSwordBagSlot, 0, kPrice));

    // The other player buys it: the shop is open and the sword sold, two lines; the sword leaves the shop.
    const bool sold = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return YellowLines(screen, systemLines) >= linesBefore + 2 &&
                   CountColourIn(screen, Items::kSwordIconColour, shopSlot) < 50u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/203-shop-sold.png"));
    EXPECT_TRUE(sold) << YellowLines(screen, systemLines) << " lines after " << linesBefore << "\n"
                      << m_Client->Log();
    // ... and the bag; the money went up by the price.
    EXPECT_GT(ChangedIn(beforeSale, screen, Area{200, 28, 260, 42}), 20u) << "the status panel's money";
    m_Display->PressKey("i");
    const bool gone = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            // No shade of the sword is left in its cell (the minimap's strip may cross the bag's first row).
            return CountColourIn(screen, Items::kPotionColour, potionCell) > 500u &&
                   PixelsIn(screen, swordCell, [&](size_t at) {
                       return IsShadeOf(&screen.rgba[at], Items::kSwordIconColour, 0.3f);
                   }) < 20u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/204-shop-sold-bag.png"));
    EXPECT_TRUE(gone) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1D05).size(), 1u);

    // The bag is put away again; the stop button ends the sale and the close button packs the shop up.
    m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Items::kPotionColour, potionCell) < 50u; },
        5000));
    m_Display->Click(m_Window, startX, startY);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D07); }, 5000)) << m_Client->Log();
    WaitForFrames(10);
    const auto [closeX, closeY] = at(Shop::kWidth - 12, 10);
    m_Display->Click(m_Window, closeX, closeY);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D03); }, 5000)) << m_Client->Log();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PanelCorner(m_Display->Capture(m_Window), testsupport::InteractionColours::kTradePanel)
                       .first < 0;
        },
        5000))
        << m_Client->Log();

    // The consignment market at the broker (right-clicked on its body, not on the lake before it): its menu's
    // last entry opens the market on its search page.
    gate.World().PlaceBroker();
    const uint32_t broker = testsupport::SampleCreatures::kBroker.argb;
    std::pair<int, int> body{-1, -1};
    const bool brokerShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            body = CreatureCentre(ExactShades(screen, broker), broker);
            return body.first >= 0;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/204b-broker.png"));
    ASSERT_TRUE(brokerShown) << m_Client->Log();
    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(
        *m_Display, m_Window,
        [&](const testsupport::WindowImage& image) {
            body = CreatureCentre(ExactShades(image, broker), broker);
            return body;
        },
        testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/204c-broker-menu.png"));
    ASSERT_TRUE(menu) << body.first << ", " << body.second << "\n" << m_Client->Log();
    using NpcGeometry = testsupport::NpcMenuGeometry;
    const Area list{corner.first + NpcGeometry::kListX, corner.second + NpcGeometry::kListY,
                    corner.first + NpcGeometry::kListX + NpcGeometry::kListWidth - 12,
                    corner.second + NpcGeometry::kListY + 120};
    const std::vector<std::pair<int, int>> lines = TextLines(screen, list);
    ASSERT_GE(lines.size(), 3u) << "no market entry under the greeting";
    m_Display->Click(m_Window, list.left + 16, (lines.back().first + lines.back().second) / 2);
    std::pair<int, int> market{-1, -1};
    const bool marketOpen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            market = PanelCorner(screen, testsupport::InteractionColours::kTradePanel);
            return market.first >= 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/205-market-open.png"));
    ASSERT_TRUE(marketOpen) << m_Client->Log();

    // It opens at the top left; its title bar drags it to the middle, the search page with it.
    m_Display->MoveMouse(m_Window, market.first + 200, market.second + 10);
    WaitForFrames(7);
    m_Display->Button(1, true);
    WaitForFrames(4);
    m_Display->MoveMouse(m_Window, market.first + 300, market.second + 90);
    WaitForFrames(7);
    m_Display->MoveMouse(m_Window, market.first + 200 + 290, market.second + 10 + 170);
    WaitForFrames(7);
    m_Display->Button(1, false);
    const std::pair<int, int> from = market;
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            market = PanelCorner(screen, testsupport::InteractionColours::kTradePanel);
            return market.first == from.first + 290 && market.second == from.second + 170;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/205b-market-moved.png"));
    ASSERT_TRUE(moved) << market.first << ", " << market.second << "\n" << m_Client->Log();

    // A search for "sword" goes to the market's list service, whose saved page lists the other player's
    // sword.
    m_Display->Click(m_Window, market.first + 85, market.second + 57);
    WaitForFrames(10);
    m_Display->Type("sword");
    m_Display->Click(m_Window, market.first + 140, market.second + 80);
    testsupport::LoopbackHttpServer& service = m_World->Market();
    ASSERT_TRUE(WaitUntil([&] { return !service.Requests().empty(); }, 5000)) << m_Client->Log();
    EXPECT_EQ(service.Requests().front().Path(), "/consignlist.asp");
    EXPECT_NE(service.Requests().front().Query().find("sword"), std::string::npos)
        << service.Requests().front().Query();
    const Area firstRow{market.first + 10, market.second + 100, market.first + 42, market.second + 132};
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, firstRow) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/206-market-found.png"));
    ASSERT_TRUE(listed) << m_Client->Log();
    // The market window alone, for the README's pictures.
    EXPECT_TRUE(Cut(screen, Area{market.first, market.second, market.first + 440, market.second + 425})
                    .SavePng(ScreenFolder() + "/206b-market-window.png"));

    // The row chosen, Buy asks first; its OK (the left of its two buttons) buys the sword.
    const testsupport::WindowImage beforeBuy = screen;
    m_Display->Click(m_Window, firstRow.left + 16, firstRow.top + 16);
    WaitForFrames(10);
    m_Display->Click(m_Window, market.first + 320, market.second + 400);
    // The question's buttons: the box around the pixels of the button colour over the market (the chat's
    // tabs and the menu strip lie outside it).
    const Area overMarket{market.first + 40, market.second, market.first + 440, market.second + 380};
    Area buttons{INT_MAX, INT_MAX, -1, -1};
    const bool asked2 = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            buttons = Area{INT_MAX, INT_MAX, -1, -1};
            const uint32_t argb = testsupport::FrontEndColours::kButton;
            PixelsIn(screen, overMarket, [&](size_t at) {
                if (screen.rgba[at] != ((argb >> 16) & 0xFF) || screen.rgba[at + 1] != ((argb >> 8) & 0xFF) ||
                    screen.rgba[at + 2] != (argb & 0xFF))
                    return false;
                const int x = static_cast<int>((at / 4) % static_cast<size_t>(screen.width));
                const int y = static_cast<int>((at / 4) / static_cast<size_t>(screen.width));
                buttons = Area{std::min(buttons.left, x), std::min(buttons.top, y),
                               std::max(buttons.right, x), std::max(buttons.bottom, y)};
                return true;
            });
            return buttons.right - buttons.left > 60;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/207-market-question.png"));
    ASSERT_TRUE(asked2) << m_Client->Log();
    m_Display->Click(m_Window, buttons.left + 20, (buttons.top + buttons.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D1C); }, 5000)) << m_Client->Log();
    ByteWriter buy;
    buy.U32(Items::kMainHandSword)
        .U32(testsupport::SampleMarket::kSwordId)
        .U32(testsupport::WorldScript::kPlayerId)
        .I64(testsupport::SampleMarket::kPrice);
    EXPECT_EQ(GateBody(gate, 0x1D1C), buy.Str() + std::string(10, '\0'));
    const bool bought = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(beforeBuy, screen, Area{200, 28, 260, 42}) > 20u &&
                   service.Requests().size() >= 2u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/208-market-bought.png"));
    EXPECT_TRUE(bought) << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
