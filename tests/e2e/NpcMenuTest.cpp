// The real client opens the innkeeper's conversation window on a right-click: its panel with the
// greeting and the merchant entry; choosing the entry closes the window and opens the innkeeper's shop,
// whose potion shows its tooltip under the mouse and where a potion is bought (the purchase byte for byte at
// the map server); the shop's close button closes it, and the conversation window's own close button closes
// that.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/MapLoginScript.h"
#include "support/NpcMenuLayouts.h"
#include "support/NpcShopLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using NpcGeometry = testsupport::NpcMenuGeometry;
using ShopGeometry = testsupport::NpcShopGeometry;

std::pair<int, int> NpcMenuCorner(const testsupport::WindowImage& image) {
    return PanelCorner(image, testsupport::NpcMenuColours::kPanel);
}

std::pair<int, int> InnkeeperCentre(const testsupport::WindowImage& image) {
    return CreatureCentre(image, testsupport::SampleCreatures::kInnkeeper.argb);
}

// Right-clicks the NPC of that colour until its conversation window shows.
bool RightClickForNpcMenu(testsupport::XDisplayDriver& display, unsigned long window, uint32_t argb,
                          testsupport::WindowImage& screen, std::pair<int, int>& corner) {
    return RightClickForPanel(display, window, argb, testsupport::NpcMenuColours::kPanel, screen, corner);
}

TEST_F(EndToEnd, RightClickingTheInnkeeperOpensItsConversationWindow) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    WaitForFrames(34);

    std::pair<int, int> corner{-1, -1};
    auto openMenu = [&] {
        return RightClickForNpcMenu(*m_Display, m_Window, testsupport::SampleCreatures::kInnkeeper.argb,
                                    screen, corner);
    };
    auto closes = [&](const std::string& picture) {
        const bool closed = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return NpcMenuCorner(screen).first < 0;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + picture));
        return closed;
    };

    const bool opened = openMenu();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/80-npc-menu.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    // The greeting's two lines, a blank row, the merchant entry and the innkeeper's quest are written into
    // the list box; the entry is the line above the quest.
    const Area list{corner.first + NpcGeometry::kListX, corner.second + NpcGeometry::kListY,
                    corner.first + NpcGeometry::kListX + NpcGeometry::kListWidth - 12,
                    corner.second + NpcGeometry::kListY + 120};
    EXPECT_GT(TextPixelsIn(screen, list), 100u);
    const std::vector<std::pair<int, int>> lines = TextLines(screen, list);
    ASSERT_GE(lines.size(), 4u) << "no entry and quest rows under the greeting";
    const std::pair<int, int> entry = lines[lines.size() - 2];
    ASSERT_GT(entry.first, list.top + 30);

    // The entry runs the merchant function: the conversation window closes and the shop opens.
    m_Display->Click(m_Window, list.left + 16, (entry.first + entry.second) / 2);
    EXPECT_TRUE(closes("/81-npc-menu-entry-chosen.png")) << m_Client->Log();
    std::pair<int, int> shop{-1, -1};
    const bool shopShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            shop = PanelCorner(screen, testsupport::NpcShopColours::kPanel);
            return shop.first >= 0 && CountColourIn(screen, testsupport::SampleItems::kPotionColour,
                                                    Area{shop.first + ShopGeometry::CellX(0),
                                                         shop.second + ShopGeometry::CellY(0),
                                                         shop.first + ShopGeometry::CellX(0) + 32,
                                                         shop.second + ShopGeometry::CellY(0) + 32}) > 300u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/83-npc-shop.png"));
    ASSERT_TRUE(shopShown) << m_Client->Log();

    // Resting the mouse on the potion shows its tooltip box (the information frame's colour) there.
    const int potionX = shop.first + ShopGeometry::CellX(0) + 16;
    const int potionY = shop.second + ShopGeometry::CellY(0) + 16;
    const Area nearPotion{std::max(0, potionX - 320), std::max(0, potionY - 240), 1024,
                          std::min(768, potionY + 300)};
    const size_t frameBefore = CountColourIn(screen, testsupport::FrontEndColours::kMsgBoxFrame, nearPotion);
    m_Display->MoveMouse(m_Window, potionX, potionY);
    const bool goodsTooltip = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::FrontEndColours::kMsgBoxFrame, nearPotion) >
                   frameBefore + 400u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/83b-npc-shop-goods-tooltip.png"));
    EXPECT_TRUE(goodsTooltip) << m_Client->Log();

    // The potion is chosen, Buy asks for the count (1 is offered) and Enter buys it.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The system lines at the top right over the sky, where the purchase line is written in yellow.
    const Area systemLines{780, 160, 1000, 260};
    const auto yellowText = [&](const testsupport::WindowImage& image) {
        return PixelsIn(image, systemLines, [&](size_t at) {
            return image.rgba[at] > 170 && image.rgba[at + 1] > 150 && image.rgba[at + 2] < 110;
        });
    };
    const size_t linesBefore = yellowText(screen);
    m_Display->Click(m_Window, shop.first + ShopGeometry::CellX(0) + 16,
                     shop.second + ShopGeometry::CellY(0) + 16);
    WaitForFrames(10);
    m_Display->Click(m_Window, shop.first + 50, shop.second + 270);
    WaitForFrames(17);
    // The count box stands at the mouse; a click in its edit line gives it the keys.
    m_Display->Click(m_Window, shop.first + 50 + 140, shop.second + 270 + 42);
    WaitForFrames(10);
    m_Display->PressKey("Return");
    // The sample's edition has the NPC shop byte (feature 94): the purchase goes as 0x1515.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1515); }, 5000)) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x1513));
    ByteWriter purchase;
    purchase.U32(testsupport::SampleCreatures::kInnkeeper.typeWord)
        .U32(testsupport::WorldScript::kInnkeeperId)
        .U32(testsupport::SampleItems::kPotion)
        .U32(0)
        .U8(0)
        .U8(0)
        .U8(1)
        .U8(0)
        .U8(0);
    EXPECT_EQ(GateBody(gate, 0x1515), purchase.Str());
    // The granted purchase writes its line ("Healing potion bought.").
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return yellowText(screen) > linesBefore + 60u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/84-potion-bought.png"));
    // The bought potions stand in the bag where the server put them.
    m_Display->PressKey("i");
    const Area bought = InventoryCell(testsupport::WorldScript::kBoughtPotionSlot);
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::SampleItems::kPotionColour, bought) > 500u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/87-bought-potion-in-the-bag.png"));
    m_Display->PressKey("i");

    // The shop's own close button closes it.
    m_Display->Click(m_Window, shop.first + 200, shop.second + 270);
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, testsupport::NpcShopColours::kPanel).first < 0;
        },
        5000))
        << m_Client->Log();

    // Opened again, the close button at the top right closes it.
    ASSERT_TRUE(openMenu()) << m_Client->Log();
    m_Display->Click(m_Window, corner.first + NpcGeometry::kWidth - 13, corner.second + 10);
    EXPECT_TRUE(closes("/82-npc-menu-closed.png")) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The ferryman's menu offers the warp to the lamp portal: choosing it moves the character there (the
// world around it changes) and reports the warp to the map server with the portal's position.
TEST_F(EndToEnd, TheFerrymansWarpMovesThePlayerAndReportsIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    std::pair<int, int> ferryman{-1, -1};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            ferryman = CreatureCentre(screen, testsupport::SampleCreatures::kFerryman.argb);
            return ferryman.first >= 0 && InnkeeperCentre(screen).first >= 0;
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);

    std::pair<int, int> corner{-1, -1};
    const bool opened = RightClickForNpcMenu(*m_Display, m_Window,
                                             testsupport::SampleCreatures::kFerryman.argb, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/85-ferryman-menu.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";

    // The travel entry: the warp is reported with the lamp portal's place, kind 28 and its number.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    m_Display->Click(m_Window, entry.first, entry.second);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x8002); }, 5000)) << m_Client->Log();
    const std::string warp = GateBody(gate, 0x8002);
    ASSERT_EQ(warp.size(), 21u);
    ByteReader r(warp);
    const float x = r.F32();
    r.F32();
    const float z = r.F32();
    const uint8_t kind = r.U8();
    r.U32();
    const uint32_t portal = r.U32();
    using Menu = testsupport::SampleNpcMenu;
    EXPECT_NEAR(x, testsupport::MapLoginScript::kDefaultPosition[0] + Menu::kLampOffset[0], 1.0f);
    EXPECT_NEAR(z, testsupport::MapLoginScript::kDefaultPosition[2] + Menu::kLampOffset[1], 1.0f);
    EXPECT_EQ(kind, 28u);
    EXPECT_EQ(portal, static_cast<uint32_t>(Menu::kLampPortalId));

    // Far from the start, the innkeeper and the ferryman are out of sight.
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            // The world is drawn again (the status panel at the top left) ...
            return StatusPanelShows(screen) && NpcMenuCorner(screen).first < 0 &&
                   InnkeeperCentre(screen).first < 0 &&
                   CreatureCentre(screen, testsupport::SampleCreatures::kFerryman.argb).first < 0;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/86-warped-to-the-lamp.png"));
    EXPECT_TRUE(moved) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
