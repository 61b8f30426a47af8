// The real client founds its own guild and, as its master, opens the guild window's messages tab: the
// message page with its notice, introduction and board entry edits, and sets the guild's notice.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/GuildLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

TEST_F(EndToEnd, TheGuildMasterOpensTheMessagePage) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().FoundGuild();

    // The founded guild's green tag over the character; then G opens the guild window (top left) on its
    // member page, whose tree holds the founder's rank picture at its root.
    testsupport::WindowImage screen;
    ASSERT_NO_FATAL_FAILURE(WaitForOwnGuildTag(screen));
    using G = testsupport::GuildWindowGeometry;
    const Area window{0, 0, G::kWidth, G::kHeight};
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
    // The guild paper that G opens beside it (top left, its OK at the bottom) is closed first.
    WaitForFrames(17);
    m_Display->Click(m_Window, 150, 181);
    WaitForFrames(24);
    screen = m_Display->Capture(m_Window);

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

    // The notice edit (control 35) takes the typing; "Set" (control 12) sends it, text and zeros in 101
    // bytes; the guild's answer and its notice come back and the page keeps showing it.
    const Area noticeEdit{270, 300, 520, 318};
    const testsupport::WindowImage emptyNotice = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, 395, 309);
    // Keys typed before the press is handled would still go to the game's hot keys: the caret shows
    // first.
    ASSERT_TRUE(WaitUntil(
        [&] { return ChangedIn(emptyNotice, m_Display->Capture(m_Window), noticeEdit) > 0u; }, 5000))
        << m_Client->Log();
    const std::string notice = "Hold the bridge";
    m_Display->Type(notice);
    // The letters come over several frames: the edit is taken once it holds as much text three frames
    // later (two captures without a frame between them agree on a half-typed line; the caret may blink).
    const bool typed = WaitUntil(
        [&] {
            const size_t before = ChangedIn(emptyNotice, m_Display->Capture(m_Window), noticeEdit);
            WaitForFrames(3);
            screen = m_Display->Capture(m_Window);
            const size_t after = ChangedIn(emptyNotice, screen, noticeEdit);
            return after > 60u && after <= before + 20u && before <= after + 20u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/302-guild-notice-typed.png"));
    ASSERT_TRUE(typed) << m_Client->Log();
    const testsupport::WindowImage typedNotice = screen;
    m_Display->Click(m_Window, 168, 57);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2116); }, 10000)) << m_Client->Log();
    std::string expected(notice);
    expected.resize(101, '\0');
    EXPECT_EQ(GateBody(gate, 0x2116), expected);
    // The guild's notice reaches the chat as a guild line; the edit still holds the text.
    const Area chat{0, 575, 330, 725};
    const bool announced = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(typedNotice, screen, chat) > 100u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/303-guild-notice-set.png"));
    EXPECT_TRUE(announced) << m_Client->Log();
    EXPECT_LT(ChangedIn(typedNotice, screen, noticeEdit), 100u);
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
