// The real client founds its own guild and, as its master, switches the member page to the master view,
// which shows the guild's members on the tree with the counts and free permission slots.
#include <cstdint>

#include "e2e/EndToEndSupport.h"
#include "support/GuildLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using World = testsupport::WorldScript;
using MasterViewGeometry = testsupport::GuildWindowGeometry;

TEST_F(EndToEnd, TheGuildMasterSeesTheMembersInTheMasterView) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().FoundGuild();
    gate.World().ListFoundedGuildMembers();

    // Tagged with the guild's green tag, the character opens the guild window (top left) with G.
    testsupport::WindowImage screen;
    ASSERT_NO_FATAL_FAILURE(WaitForOwnGuildTag(screen));
    const Area window{0, 0, MasterViewGeometry::kWidth, MasterViewGeometry::kHeight};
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
    const Area memberRow{10, MasterViewGeometry::kPanelY + MasterViewGeometry::kPanelHeight - 62, 340,
                         MasterViewGeometry::kPanelY + MasterViewGeometry::kPanelHeight - 10};
    const testsupport::WindowImage memberView = screen;
    m_Display->Click(m_Window, 40, MasterViewGeometry::kHeight - 16);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(memberView, screen, memberRow) > 200u;
        },
        8000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/316-guild-master-view.png"));

    // The founded guild's members came with the founding: the master fills the zoom's centre slot with its
    // name and rank, and the counts (online / ranked) and free permission slots follow.
    const Area centreLabels{MasterViewGeometry::kPanelX + 95, MasterViewGeometry::kPanelY + 175,
                            MasterViewGeometry::kPanelX + 190, MasterViewGeometry::kPanelY + 205};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, centreLabels) > 20u;
        },
        30000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/317-guild-master-view-members.png"));
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
