// The real client with a staff character of the scripted map server: a notice typed as a slash command
// leaves as the notice request, byte for byte, and comes back as the server's notice in the chat
// window; a test move leaves as the move request with the three coordinates typed; a debug channel's
// keyword switches the channel on (the sample's login reply names an internal version); the tutorial
// command starts the sample's tutorial; the restart key leads back to the character selection and from
// there into the world again, with its NPCs and greetings and the life a potion gave before.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/ChatSample.h"
#include "support/FrontEndLayouts.h"
#include "support/HudStatusLayouts.h"
#include "support/SampleModels.h"
#include "support/SampleTutorial.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// The staff request of that id, once the scripted server has it.
std::string StaffRequest(testsupport::FakeGateServer& gate, uint16_t id) {
    for (const testsupport::FakeMessage& m : gate.World().StaffRequests())
        if (m.id == id) return m.body;
    return {};
}

TEST_F(EndToEnd, AStaffNoticeAndATestMoveLeaveByteForByteAndTheNoticeComesBackInChat) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.SetStaffGrade(gate.Characters().front().id, 250);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());

    const Area chatList{0, 570, 330, 690};
    testsupport::WindowImage screen;
    const bool inWorld = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::ChatColours::kPanel, chatList) > 10000u &&
                   TextPixelsIn(screen, chatList) > 300u;
        },
        30000);
    ASSERT_TRUE(inWorld) << m_Client->Log();
    WaitForFrames(17);
    const testsupport::WindowImage beforeNotice = m_Display->Capture(m_Window);

    const auto typeLine = [&](const std::string& line) {
        EXPECT_TRUE(OpenChatInput());
        m_Display->Type(line);
        WaitForFrames(7);
        m_Display->PressKey("Return");
    };

    const std::string notice = "Servers restart soon";
    typeLine("/notice " + notice);
    std::string body;
    ASSERT_TRUE(WaitUntil([&] { return !(body = StaffRequest(gate, 0x1F09)).empty(); }, 10000))
        << m_Client->Log();
    ByteWriter expected;
    expected.U8(1).U16(static_cast<uint16_t>(notice.size())).Bytes(notice.data(), notice.size());
    EXPECT_EQ(body, expected.Str()) << "broadcast flag, length, the text";
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeNotice, screen, chatList) > 100u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/60-staff-notice.png"));
    EXPECT_TRUE(shown) << m_Client->Log();

    // The sample is an internal build: a debug channel's keyword typed in chat switches the channel on,
    // and a line says so.
    const Area systemLines{780, 160, 1024, 420};
    const testsupport::WindowImage beforeKeyword = m_Display->Capture(m_Window);
    typeLine(testsupport::SampleDebugChannels::kNetwork);
    const bool switched = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeKeyword, screen, chatList) +
                       TextChangedIn(beforeKeyword, screen, systemLines) >
                   60u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/62-debug-channel.png"));
    EXPECT_TRUE(switched) << m_Client->Log();
    // The line's digits are text: its 7 is the potion's quick-slot key, yet no potion is drunk.
    const auto potionUses = [&] {
        size_t n = 0;
        for (const testsupport::FakeMessage& m : gate.Wire().Received())
            if (m.id == 0x1413) ++n;
        return n;
    };
    const size_t potionsBefore = potionUses();
    typeLine("/moveto 269850.5 0 269700");
    ASSERT_TRUE(WaitUntil([&] { return !(body = StaffRequest(gate, 0x1B02)).empty(); }, 10000))
        << m_Client->Log();
    ByteWriter move;
    move.F32(269850.5f).F32(0.0f).F32(269700.0f);
    EXPECT_EQ(body, move.Str()) << "x, y, z as typed";
    EXPECT_EQ(potionUses(), potionsBefore);
    // The player stands at the typed spot (on the ground there) once the move is made.
    WaitForFrames(50);
    EXPECT_TRUE(m_Display->Capture(m_Window).SavePng(ScreenFolder() + "/61-staff-move.png"));

    // The tutorial command starts the sample's tutorial: its first screen dialog shows the picture file,
    // and the mark of highlight box 0 lies on the menu bar's inventory button.
    typeLine("/tuto");
    using Tutorial = testsupport::SampleTutorialColours;
    const Area rightSide{512, 100, 1024, 700};
    const Area menuBar{0, 700, 1024, 768};
    const bool tutorial = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Tutorial::kPicture, rightSide) > 2000u &&
                   CountColourIn(screen, Tutorial::kMark, menuBar) > 100u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/63-tutorial.png"));
    EXPECT_TRUE(tutorial) << m_Client->Log();

    // A potion drunk before the restart (key 7, its quick slot) raises the life; the server keeps it, so the
    // next entry brings the same life and the HP bar stands as long after the restart as before it.
    const Area hpBar{56, 17, 196, 27};
    const auto hpPixels = [&] {
        return CountColourIn(m_Display->Capture(m_Window), testsupport::HudStatusColours::kHPBar, hpBar);
    };
    const size_t hpAtEntry = hpPixels();
    const size_t potionsAsked = potionUses();
    m_Display->PressKey("7");
    ASSERT_TRUE(WaitUntil([&] { return potionUses() > potionsAsked; }, 10000)) << m_Client->Log();
    size_t hpAfterPotion = 0;
    ASSERT_TRUE(WaitUntil([&] { return (hpAfterPotion = hpPixels()) > hpAtEntry + 50u; }, 10000))
        << hpAtEntry << " HP bar pixels before the potion, " << hpAfterPotion << " after it";

    // The restart key counts ten seconds down, tells the server and, the leave delay later, the client is
    // back at the character selection; the server's answer makes it ask for the character list again.
    const size_t listsAsked = GateBodies(gate, 0xE002).size();
    m_Display->PressKey("r");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x181D); }, 20000)) << m_Client->Log();
    // The answer waits on the connection through the 17-second leave; the gate frame reads it.
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0xE002).size() > listsAsked; }, 60000))
        << m_Client->Log();
    const fixtures::UiLayout panel = testsupport::SelectPlayerLayout();
    const WindowOrigin origin = WindowOrigin::Anchored(panel);
    const Area selectionPanel{origin.x, origin.y, origin.x + panel.width, origin.y + panel.height};
    const bool selection = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return !StatusPanelShows(screen) && CountColourIn(screen, 0xFF304878, selectionPanel) >
                                                    static_cast<size_t>(panel.width * panel.height / 2);
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/64-restart-selection.png"));
    EXPECT_TRUE(selection) << m_Client->Log();

    // The listed character is drawn again and takes the player back into the world, which the server
    // fills as at the first entry: the innkeeper stands beside the start and the greetings are in the chat.
    StartGameWithFirstCharacter();
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    const uint32_t innkeeper = testsupport::SampleCreatures::kInnkeeper.argb;
    const bool filled = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, innkeeper).count >= 40u && TextPixelsIn(screen, chatList) > 300u;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/65-restart-world-again.png"));
    EXPECT_TRUE(filled) << m_Client->Log();
    size_t hpAgain = 0;
    EXPECT_TRUE(WaitUntil([&] { return (hpAgain = hpPixels()) + 20u > hpAfterPotion; }, 10000))
        << "the life the potion gave: " << hpAgain << " HP bar pixels, " << hpAfterPotion
        << " before the restart, " << hpAtEntry << " at the first entry";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
