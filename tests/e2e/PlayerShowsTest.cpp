// What the player sees of things the server changes: the other player's socketed blade offered in a trade
// shows its socket line once its owner's sockets were asked for (0x2311, naming the other player); a pet
// that grows (0x0110) takes its new look at once; the help window whose host cannot be reached says
// that its page is not available, and one whose host answers wraps the page's long line in its box and
// follows the page's link.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "e2e/PlayerMenuSupport.h"
#include "support/ChatLayouts.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/LoopbackHttpServer.h"
#include "support/SampleFiles.h"
#include "support/SampleModels.h"
#include "support/SampleWorld.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Colours = testsupport::InteractionColours;
using testsupport::WorldScript;
using Trade = testsupport::ClientTradeGeometry;

// Pixels of the tooltip's socket lines (violet, 0xEE82EE, the text's inner pixels) inside an area.
size_t SocketLinePixels(const testsupport::WindowImage& image, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[0] > 200 && p[2] > 200 && p[1] > 100 && p[1] < 170;
    });
}

TEST_F(EndToEnd, ThePartnersSocketedBladeShowsItsSocketLineInTheTrade) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    WorldScript& world = gate.World();
    const uint32_t other = testsupport::FindSampleLook(WorldScript::kPlayerType)->argb;
    world.OfferSocketedBladeInTrade();
    world.PlayScene();
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return world.ScenePlayed() && StatusPanelShows(screen) && FindBody(screen, other).count > 100u;
        },
        30000))
        << m_Client->Log();

    // The player menu's trade entry; the other player accepts with a potion and the socketed blade.
    std::pair<int, int> pointer{-1, -1}, menu{-1, -1};
    ASSERT_TRUE(OpenPlayerMenuOn(*m_Display, m_Window, other, Colours::kMenuEntry, screen, menu, pointer))
        << m_Client->Log();
    m_Display->Click(m_Window, menu.first + testsupport::PlayerMenuGeometry::kWidth / 2,
                     menu.second + 2 * testsupport::PlayerMenuGeometry::kEntryHeight + 9);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1901); }, 5000)) << m_Client->Log();
    std::pair<int, int> trade{-1, -1};
    const auto slot = [&](int i) {
        return Area{trade.first + Trade::PartnerSlotX(i), trade.second + Trade::SlotY(i),
                    trade.first + Trade::PartnerSlotX(i) + 32, trade.second + Trade::SlotY(i) + 32};
    };
    const bool offered = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            trade = ExactCorner(screen, Colours::kTradePanel, 30000);
            return trade.first >= 0 && CountColourIn(screen, Items::kPotionColour, slot(0)) > 500u &&
                   CountColourIn(screen, Items::kSocketBladeColour, slot(1)) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/600-trade-blade-offered.png"));
    ASSERT_TRUE(offered) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x2311)) << "nothing hovered yet";

    // Resting on the blade asks its owner's sockets; the tooltip then shows the ruby's line.
    const Area blade = slot(1);
    m_Display->MoveMouse(m_Window, blade.left + 16, blade.top + 16);
    const Area nearMouse{blade.left - 320, blade.top - 240, 1024, blade.bottom + 300};
    const bool asked = WaitUntil([&] { return GateReceived(gate, 0x2311); }, 5000);
    const bool lineShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::FrontEndColours::kMsgBoxFrame, nearMouse) > 400u &&
                   SocketLinePixels(screen, nearMouse) > 10u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/601-trade-blade-tooltip.png"));
    ASSERT_TRUE(asked) << "the blade's sockets were not asked for\n" << m_Client->Log();
    ByteWriter question;
    question.U32(WorldScript::kPlayerId).U32(Items::kSocketBlade).U32(WorldScript::kTradeBladeId);
    EXPECT_EQ(GateBody(gate, 0x2311), question.Str());
    EXPECT_TRUE(lineShown) << SocketLinePixels(screen, nearMouse) << " pixels of socket lines\n"
                           << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x2311).size(), 1u) << "asked once, the answer kept";

    m_Display->MoveMouse(m_Window, 600, 700);
    m_Display->Click(m_Window, trade.first + 220, trade.second + 230);
    EXPECT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1906); }, 5000)) << m_Client->Log();
    CloseAndExpectCleanExit();
}

// Pixels of any shade of the colour around the character, where its pet stands.
size_t AroundCharacter(const testsupport::WindowImage& image, uint32_t argb) {
    return PixelsIn(image, Area{400, 250, 760, 560},
                    [&](size_t at) { return IsShadeOf(&image.rgba[at], argb, 0.3f); });
}

TEST_F(EndToEnd, AGrowingPetTakesOffItsYoungLookAtOnce) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForQuickBarPotions(screen)) << m_Client->Log();
    const Area petCell = InventoryCell(Items::kLootPetBagSlot);
    const bool bag = PressKeyUntil(*m_Display, m_Window, "i", [&] {
        screen = m_Display->Capture(m_Window);
        return CountColourIn(screen, Items::kLootPetColour, petCell) > 300u;
    });
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/609-growing-pet-bag.png"));
    ASSERT_TRUE(bag) << m_Client->Log();

    // A double click summons the young pet: its body and its collar stand beside the character.
    ASSERT_TRUE(DoubleClickAndWaitForGate(petCell.left + 16, petCell.top + 16, 0x0102)) << m_Client->Log();
    m_Display->MoveMouse(m_Window, 600, 700);
    m_Display->PressKey("i");
    using Pet = testsupport::SampleItemPet;
    const bool young = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return AroundCharacter(screen, Pet::kArgb) > 80u &&
                   AroundCharacter(screen, Pet::kCollarArgb) > 80u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/610-young-pet.png"));
    ASSERT_TRUE(young) << AroundCharacter(screen, Pet::kCollarArgb) << " collar pixels\n" << m_Client->Log();

    // It grows (0x0110): the grown look goes on at once, without the collar, while the pet stays out.
    gate.World().GrowPet();
    const bool grown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return AroundCharacter(screen, Pet::kArgb) > 80u &&
                   AroundCharacter(screen, Pet::kCollarArgb) < 10u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/611-grown-pet.png"));
    EXPECT_TRUE(grown) << AroundCharacter(screen, Pet::kCollarArgb) << " collar pixels, "
                       << AroundCharacter(screen, Pet::kArgb) << " of the body\n"
                       << m_Client->Log();
    CloseAndExpectCleanExit();
}

// The sample with a FAQ host that answers: its list page holds a link and a line far wider than the help
// window's box; the link leads to a one-line answer page.
class HelpPageEndToEnd : public EndToEnd {
protected:
    void PrepareSample() override {
        if (!m_HostAnswers) return;
        m_FaqHost.SetHandler([](const testsupport::LoopbackHttpServer::Request& request) {
            testsupport::LoopbackHttpServer::Response response;
            if (request.Path() == "/customboard/answer.asp") {
                response.body = "<p>Items dropped stay on the ground for a while.</p>";
                return response;
            }
            response.body = "<p><a href=\"answer.asp?id=7\">Where did my items go?</a></p><p>";
            for (int i = 0; i < 12; ++i)
                response.body += "Lost items are kept for a week by the game masters. ";
            response.body += "</p>";
            return response;
        });
        testsupport::SetSampleVariable(m_Dir.Path(), "GM_FAQ_HOST", m_FaqHost.BaseUrl());
    }

    // In the world, the menu bar's help button (its eleventh window button) dragged onto the second quick
    // slot makes a shortcut to the help window, and its key opens the window at the top left.
    void OpenHelpThroughAShortcut(testsupport::WindowImage& screen) {
        ASSERT_NO_FATAL_FAILURE(LoginToGate());
        ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
        ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
        WaitForFrames(17);
        constexpr int kHelpButtonX = 45 + 32 * 10 + 15, kHelpButtonY = 750;
        DragOntoQuickSlot(kHelpButtonX, kHelpButtonY, 1);
        m_Display->PressKey("2");
    }

    bool AnswerAsked() const {
        for (const auto& request : m_FaqHost.Requests())
            if (request.target == "/customboard/answer.asp?id=7") return true;
        return false;
    }

    testsupport::LoopbackHttpServer m_FaqHost;
    bool m_HostAnswers = true;
};

// The sample's own FAQ host, which nothing answers.
class UnreachableHelpEndToEnd : public HelpPageEndToEnd {
protected:
    UnreachableHelpEndToEnd() { m_HostAnswers = false; }
};

// Pixels of the help page's link colour (a light blue) inside an area.
size_t LinkPixels(const testsupport::WindowImage& image, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[2] > 200 && p[1] > 150 && p[0] < 170;
    });
}

TEST_F(UnreachableHelpEndToEnd, TheHelpWindowSaysThePageIsNotAvailableWhenItsHostIsUnreachable) {
    testsupport::WindowImage screen;
    ASSERT_NO_FATAL_FAILURE(OpenHelpThroughAShortcut(screen));
    // The page never comes, and the page box says so.
    const Area window{0, 62, 400, 300};
    const Area pageBox{10, 70, 390, 290};
    size_t panel = 0, writing = 0;
    const bool said = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            panel = CountColourIn(screen, testsupport::ChatColours::kPanel, window);
            writing = TextPixelsIn(screen, pageBox);
            return m_Client->Log().find("help window: the FAQ page did not come") != std::string::npos &&
                   panel > 50000u && writing > 40u;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/620-help-not-available.png"));
    EXPECT_TRUE(said) << panel << " panel pixels, " << writing << " of writing\n" << m_Client->Log();
    CloseAndExpectCleanExit();
}

TEST_F(HelpPageEndToEnd, TheHelpPageWrapsItsLongLineAndItsLinkOpensTheLinkedPage) {
    testsupport::WindowImage screen;
    ASSERT_NO_FATAL_FAILURE(OpenHelpThroughAShortcut(screen));
    // The page box is (10, 30)-(390, 290), rows of 14 from y 32.
    const Area pageBox{10, 30, 390, 290};
    const Area linkRow{14, 32, 386, 46};
    std::vector<std::pair<int, int>> lines;
    size_t link = 0;
    const bool wrapped = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            lines = TextLines(screen, pageBox);
            link = LinkPixels(screen, linkRow);
            return lines.size() >= 3 && link > 20u;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/621-help-page-wrapped.png"));
    ASSERT_TRUE(wrapped) << lines.size() << " lines, " << link << " link pixels\n" << m_Client->Log();

    m_Display->Click(m_Window, 40, 39);
    const bool followed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            lines = TextLines(screen, pageBox);
            return AnswerAsked() && lines.size() == 1 && LinkPixels(screen, pageBox) == 0;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/622-help-linked-page.png"));
    EXPECT_TRUE(followed) << lines.size() << " lines, answer asked: " << AnswerAsked() << "\n"
                          << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
