// The PvP kill lists in the real client: the status panel's PvP button opens the killers' list (asked for
// at the map server), the online killer in white and the offline one in grey; the kill tab lists the
// character's victim. The online killer's recall goes out byte for byte, the server moves the character to
// the killer (the NPCs of the start drop out of sight) and the client reports the chase; listed again, the
// used recall cannot be sent twice.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/PvPLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using G = testsupport::PvPGeometry;
using World = testsupport::WorldScript;

// The PvP button of the status panel (its layout's CO_PVPUI at (270, 1), 24 x 13).
constexpr int kPvPButtonX = 282, kPvPButtonY = 7;

std::string PvPLe32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

Area PvPCell(std::pair<int, int> corner, int x, int width, int row) {
    return {corner.first + x, corner.second + G::RowY(row), corner.first + x + width,
            corner.second + G::RowY(row) + G::kRowHeight};
}

Area PvPNameCell(std::pair<int, int> corner, int row) {
    return PvPCell(corner, G::kNameX, G::kNameWidth, row);
}

Area PvPRaceCell(std::pair<int, int> corner, int row) {
    return PvPCell(corner, G::kRaceX, G::kRaceWidth, row);
}

// Any text on the panel, the offline grey too.
size_t RowTextIn(const testsupport::WindowImage& screen, const Area& area) {
    return LitPixelsIn(screen, area, 300);
}

// Text in white (online) rather than the offline grey: every channel near full.
size_t WhiteTextIn(const testsupport::WindowImage& screen, const Area& area) {
    return LitPixelsIn(screen, area, 620);
}

bool StartNpcsInSight(const testsupport::WindowImage& screen) {
    return CreatureCentre(screen, testsupport::SampleCreatures::kInnkeeper.argb).first >= 0 ||
           CreatureCentre(screen, testsupport::SampleCreatures::kFerryman.argb).first >= 0;
}

TEST_F(EndToEnd, PvPKillListRecallsTheCharacterToItsKiller) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && StartNpcsInSight(screen);
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);

    // The window opens on the killers' tab, which asks for its list.
    m_Display->Click(m_Window, kPvPButtonX, kPvPButtonY);
    m_Display->MoveMouse(m_Window, 900, 700);
    std::pair<int, int> corner{-1, -1};
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            corner = PanelCorner(screen, testsupport::PvPColours::kPanel);
            return corner.first >= 0 && RowTextIn(screen, PvPNameCell(corner, 1)) > 10u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/380-pvp-killers-list.png"));
    ASSERT_TRUE(listed) << m_Client->Log();
    ASSERT_EQ(GateBodies(gate, 0x1A01), std::vector<std::string>{std::string(1, '\0')});
    // Both killers with their race; the online one in white, the offline one in grey; no third row.
    for (int row : {0, 1}) {
        EXPECT_GT(RowTextIn(screen, PvPRaceCell(corner, row)), 10u) << "row " << row;
        EXPECT_GT(RowTextIn(screen, PvPNameCell(corner, row)), 10u) << "row " << row;
    }
    EXPECT_GT(WhiteTextIn(screen, PvPNameCell(corner, 0)), 10u);
    EXPECT_EQ(WhiteTextIn(screen, PvPNameCell(corner, 1)), 0u);
    EXPECT_EQ(RowTextIn(screen, PvPNameCell(corner, 2)), 0u);
    EXPECT_TRUE(StartNpcsInSight(screen));

    // The kill tab asks for the kills and lists the victim.
    const int tabX = corner.first + G::kTabButtonX + G::kTabButtonWidth / 2;
    const int tabY = corner.second + G::kTabButtonY + G::kTabButtonHeight / 2;
    m_Display->Click(m_Window, tabX, tabY);
    m_Display->MoveMouse(m_Window, 900, 700);
    const bool kills = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GateBodies(gate, 0x1A01).size() == 2u && RowTextIn(screen, PvPNameCell(corner, 0)) > 10u &&
                   RowTextIn(screen, PvPNameCell(corner, 1)) == 0u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/381-pvp-kills-list.png"));
    ASSERT_TRUE(kills) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1A01), std::string(1, '\x01'));

    // Back on the killers' tab (the same spot: past the double-click time).
    WaitForFrames(24);
    m_Display->Click(m_Window, tabX, tabY);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GateBodies(gate, 0x1A01).size() == 3u && RowTextIn(screen, PvPNameCell(corner, 1)) > 10u;
        },
        10000))
        << GateBodies(gate, 0x1A01).size() << " lists asked for\n"
        << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1A01), std::string(1, '\0'));
    // Resting on the online killer's recall button shows its tooltip (above the pointer).
    const int recallX = corner.first + G::kRecallX + G::kRecallWidth / 2;
    const int recallY = corner.second + G::RowY(0) + G::kRowHeight / 2;
    m_Display->MoveMouse(m_Window, recallX, recallY);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/382-pvp-recall-button.png"));

    // The recall: the killer's id; the server's answer moves the character, which reports the chase.
    m_Display->Click(m_Window, recallX, recallY);
    m_Display->MoveMouse(m_Window, 900, 700);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1303); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1303), std::vector<std::string>{PvPLe32(World::kPvPKillerId)});
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1302); }, 10000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1302), PvPLe32(World::kPvPKillerId));
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && !StartNpcsInSight(screen);
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/383-pvp-recalled.png"));
    EXPECT_TRUE(moved) << m_Client->Log();

    // Listed again the recall is used: the button stays, but nothing more is sent.
    const size_t lists = GateBodies(gate, 0x1A01).size();
    m_Display->Click(m_Window, corner.first + G::kRefreshX + G::kButtonWidth / 2,
                     corner.second + G::kRefreshY + G::kButtonHeight / 2);
    m_Display->MoveMouse(m_Window, 900, 700);
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1A01).size() == lists + 1; }, 5000))
        << m_Client->Log();
    WaitForFrames(24);
    m_Display->Click(m_Window, recallX, recallY);
    WaitForFrames(50);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/384-pvp-recall-used.png"));
    EXPECT_EQ(GateBodies(gate, 0x1303).size(), 1u);

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
