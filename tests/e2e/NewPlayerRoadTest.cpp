// What a new player meets first: the selection screen with its characters and their names in sight, and the
// inventory and party windows standing solid over the world.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/HudStatusLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/PartyLayouts.h"
#include "support/PlayerStoreLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

TEST_F(EndToEnd, TheSelectionPanelLeavesTheCharactersAndTheirNamesInSight) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    const std::vector<fixtures::CharacterEntryFields> listed = m_World->Gate(0).Characters();
    ASSERT_FALSE(listed.empty());
    testsupport::WindowImage screen;
    std::vector<ColourBlob> blobs;
    const bool drawn = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            blobs.clear();
            for (const auto& character : listed) {
                const testsupport::SampleLook* look = testsupport::FindSampleLook(character.typeWord);
                blobs.push_back(look ? FindShadedColour(screen, look->argb) : ColourBlob{});
                if (blobs.back().count < 300u) return false;
            }
            return true;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/502-selection.png"));
    ASSERT_TRUE(drawn) << m_Client->Log();
    // The panel lies clear of every character and of the name over its head.
    const fixtures::UiLayout panel = testsupport::SelectPlayerLayout();
    const WindowOrigin at = WindowOrigin::Anchored(panel);
    EXPECT_GE(CountColourIn(screen, 0xFF304878, Area{at.x, at.y, at.x + panel.width, at.y + panel.height}),
              static_cast<size_t>(panel.width * panel.height / 2));
    for (size_t i = 0; i < blobs.size(); ++i) {
        const ColourBlob& body = blobs[i];
        const Area above{body.left - 40, body.top - 50, body.right + 40, body.top};
        EXPECT_TRUE(body.bottom < at.y || above.top > at.y + panel.height)
            << listed[i].name << ": rows " << body.top << "-" << body.bottom << ", panel from " << at.y;
        EXPECT_GT(TextPixelsIn(screen, above), 20u) << listed[i].name << ": no name over the head";
    }
    CloseAndExpectCleanExit();
}

// The inventory (I) and the party window (P) stand at the right edge, over the minimap's strip and the NPCs
// walking behind: their backgrounds show in their own colour, not blended with what lies behind.
TEST_F(EndToEnd, TheInventoryAndThePartyWindowHideWhatStandsBehindThem) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    WaitForFrames(17);
    testsupport::WindowImage screen;
    const auto solid = [&](const char* key, const Area& window, uint32_t argb, size_t enough,
                           const char* png) {
        m_Display->PressKey(key);
        const bool shown = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return CountColourIn(screen, argb, window) > enough;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + png));
        EXPECT_TRUE(shown) << key << ": " << CountColourIn(screen, argb, window)
                           << " pixels of the background";
        m_Display->PressKey(key);
        WaitForFrames(7);
    };
    using Inventory = testsupport::InventoryGeometry;
    solid("i", Area{1024 - 257, 200, 1024 - 257 + Inventory::kWidth, 200 + Inventory::kHeight},
          testsupport::QuickSlotColours::kWindow, 30000u, "/500-inventory-solid.png");
    using Party = testsupport::PartyWindowGeometry;
    solid("p", Area{1024 - Party::kWidth, 160, 1024, 160 + Party::kHeight},
          testsupport::HudStatusColours::kWindow, 60000u, "/501-party-solid.png");
    CloseAndExpectCleanExit();
}

// F opens the trade search with its search box taking the keys: Escape is typed into the box and the window
// stays. Enter hands the keys back to the game, and then Escape closes it. R starts the restart count, which
// keys cannot stop (R and Escape are dropped while it runs); its cancel button does, and nothing is sent.
TEST_F(EndToEnd, TheTradeSearchLetsEscapeCloseItOnceEnterHandsTheKeysBackAndRestartCancelsByItsButton) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    WaitForFrames(17);
    testsupport::WindowImage screen;
    using Search = testsupport::TradeSearchGeometry;
    const size_t searchShown = static_cast<size_t>(Search::kWidth * Search::kHeight / 2);
    const auto searchPixels = [&] {
        screen = m_Display->Capture(m_Window);
        return CountColour(screen, testsupport::InteractionColours::kTradePanel);
    };
    m_Display->PressKey("f");
    ASSERT_TRUE(WaitUntil([&] { return searchPixels() > searchShown; }, 5000)) << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/503-trade-search.png"));
    m_Display->PressKey("Escape");
    WaitForFrames(17);
    EXPECT_GT(searchPixels(), searchShown) << "Escape went to the search box";
    m_Display->PressKey("Return");
    WaitForFrames(17);
    m_Display->PressKey("Escape");
    const bool closed = WaitUntil([&] { return searchPixels() < searchShown / 10; }, 5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/504-trade-search-closed.png"));
    EXPECT_TRUE(closed) << m_Client->Log();

    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("r");
    ColourBlob cancel;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            cancel = NewButtonPixels(before, screen);
            return cancel.count > 200u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/505-restart-count.png"));
    // The count runs ten seconds, so each key is given a few frames only: a press that stopped the count
    // takes the button away on the next one.
    for (const char* key : {"r", "Escape"}) {
        m_Display->PressKey(key);
        WaitForFrames(4);
        EXPECT_GT(NewButtonPixels(before, m_Display->Capture(m_Window)).count, 200u)
            << key << " stopped the count";
    }
    const auto [x, y] = cancel.Middle();
    m_Display->Click(m_Window, x, y);
    const bool cancelled =
        WaitUntil([&] { return NewButtonPixels(before, m_Display->Capture(m_Window)).count < 50u; }, 5000);
    EXPECT_TRUE(cancelled) << m_Client->Log();
    // Past the ten seconds the count would have left the world.
    WaitForFrames(400, 15000);
    EXPECT_FALSE(GateReceived(gate, 0x181D));
    EXPECT_TRUE(StatusPanelShows(m_Display->Capture(m_Window)));
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
