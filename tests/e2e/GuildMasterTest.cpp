// The real client founds its own guild and, as its master, opens the guild window's messages tab: the
// message page with its notice, introduction and board entry edits.
#include <cstdint>

#include "e2e/EndToEndSupport.h"
#include "support/GuildLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using World = testsupport::WorldScript;

TEST_F(EndToEnd, TheGuildMasterOpensTheMessagePage) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().FoundGuild();

    // In its guild the character wears the guild's green tag; then G opens the guild window (top left)
    // on its member page.
    const Area overCharacter{452, 280, 572, 325};
    testsupport::WindowImage screen;
    const bool tagged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PixelsIn(screen, overCharacter, [&](size_t at) {
                       const uint8_t* p = &screen.rgba[at];
                       return p[1] >= 230 && p[0] < 40 && p[2] < 40;
                   }) > 15u;
        },
        20000);
    ASSERT_TRUE(tagged) << m_Client->Log();
    const Area window{0, 0, testsupport::GuildWindowGeometry::kWidth,
                      testsupport::GuildWindowGeometry::kHeight};
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("g");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(before, screen, window) > 20000u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/300-guild-founded-member-page.png"));
    ASSERT_TRUE(opened) << m_Client->Log();

    // The messages tab (the member page's control 3): the message page's edits fill the lower half.
    const testsupport::WindowImage memberPage = screen;
    m_Display->Click(m_Window, 244, 33);
    const Area lower{0, 290, 540, 400};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(memberPage, screen, lower) > 2000u;
        },
        8000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/301-guild-message-page.png"));
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
