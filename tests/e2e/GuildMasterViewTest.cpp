// The real client founds its own guild and, as its master, switches the member page to the master view,
// looks up the other member by name and sees that member's permission and grade boxes.
#include <cstdint>

#include "e2e/EndToEndSupport.h"
#include "support/GuildLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using World = testsupport::WorldScript;
using G = testsupport::GuildWindowGeometry;

TEST_F(EndToEnd, TheGuildMasterLooksUpAMemberInTheMasterView) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().FoundGuild();
    gate.World().ListFoundedGuildMembers();

    // Tagged with the guild's green tag, the character opens the guild window (top left) with G.
    const Area overCharacter{452, 280, 572, 325};
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PixelsIn(screen, overCharacter, [&](size_t at) {
                       const uint8_t* p = &screen.rgba[at];
                       return p[1] >= 230 && p[0] < 40 && p[2] < 40;
                   }) > 15u;
        },
        20000))
        << m_Client->Log();
    const Area window{0, 0, G::kWidth, G::kHeight};
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("g");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(before, screen, window) > 20000u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/315-guild-member-view.png"));
    ASSERT_TRUE(opened) << m_Client->Log();

    // The member view's "Master" button (control 10, bottom left): the member's row of boxes appears
    // below the tree.
    const Area memberRow{10, G::kPanelY + G::kPanelHeight - 62, 340, G::kPanelY + G::kPanelHeight - 10};
    const testsupport::WindowImage memberView = screen;
    m_Display->Click(m_Window, 40, G::kHeight - 16);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(memberView, screen, memberRow) > 200u;
        },
        8000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/316-guild-master-view.png"));

    // The other member's name in the look-up box (12), then "Find" (11): its name, its 0x20 box and its
    // grade 3 box fill the row.
    const testsupport::WindowImage empty = screen;
    m_Display->Click(m_Window, 182, G::kHeight - 17);
    m_Display->Type(World::kPlayerName);
    m_Display->Click(m_Window, 104, G::kHeight - 16);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(empty, screen, memberRow) > 150u;
        },
        8000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/317-guild-master-looked-up.png"));
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
