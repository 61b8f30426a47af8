// The real client in the world with its start-up interface: the menu bar, the player's panel with its
// portrait and bars, names and bars over the entities, the chat windows with the map server's greeting.
// A line typed in Latin and Korean leaves as the chat record and comes back from the server into the
// main chat window; a whisper command typed fast while the client draws five frames a second leaves
// exact. The region's name shows and its first song plays into the client's sound output; then the menu
// bar's exit button opens the exit window, which counts down and ends the client with status 0.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/FrontEndLayouts.h"
#include "support/HudStatusLayouts.h"
#include "support/SoundFiles.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

TEST_F(EndToEnd, TheWorldShowsTheStartUpInterfaceChatGoesBothWaysAndTheExitWindowQuits) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    using Colours = testsupport::FrontEndColours;
    using Status = testsupport::HudStatusColours;

    const Area menuBar{0, 730, 560, 768};
    const Area playerPanel{0, 0, 300, 62};
    const Area portrait{2, 2, 54, 54};
    const Area scene{300, 100, 1024, 550};
    const Area chatList{0, 570, 330, 690};
    testsupport::WindowImage screen;
    auto interfaceShown = [&] {
        screen = m_Display->Capture(m_Window);
        return CountColourIn(screen, Colours::kMenuExit, menuBar) > 400u &&
               CountColourIn(screen, Status::kHPBar, playerPanel) > 200u &&
               CountColourIn(screen, Status::kMPBar, playerPanel) > 200u &&
               // The face and hair over the portrait's dark frame.
               LitPixelsIn(screen, portrait, 180) > 300u &&
               // The bars over the player's head, drawn into the scene at its depth.
               CountColourIn(screen, Colours::kHpFill, scene) > 20u &&
               CountColourIn(screen, Colours::kMpFill, scene) > 20u &&
               CountColourIn(screen, testsupport::ChatColours::kPanel, chatList) > 10000u &&
               // The notice, the greeting and the whisper the map server sends at entry.
               TextPixelsIn(screen, chatList) > 300u;
    };
    const bool shown = WaitUntil(interfaceShown, 30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/20-interface.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    // The region's name, yellow over the sky, a few seconds after the region's entry is seen.
    const Area regionName{262, 100, 762, 170};
    auto yellow = [&](const testsupport::WindowImage& image) {
        return PixelsIn(image, regionName, [&](size_t at) {
            const uint8_t* p = &image.rgba[at];
            return p[0] > 180 && p[1] > 180 && p[2] < 90;
        });
    };
    const bool named = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return yellow(screen) > 60u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/20-region-name.png"));
    EXPECT_TRUE(named) << m_Client->Log();

    // Enter puts the chat window's input line in focus; the line is typed, partly in Hangul, and sent.
    const size_t textBefore = TextPixelsIn(screen, chatList);
    EXPECT_TRUE(OpenChatInput());
    m_Display->Type("hello ");
    m_Display->TypeUnicode(m_Window, 0xC548);
    m_Display->TypeUnicode(m_Window, 0xB155);
    WaitForFrames(7);
    m_Display->PressKey("Return");
    const std::string said = "hello \xBE\xC8\xB3\xE7";  // code page 949
    const bool heard = WaitUntil(
        [&] {
            const std::vector<std::string> lines = gate.World().Heard();
            return std::find(lines.begin(), lines.end(), said) != lines.end();
        },
        10000);
    ASSERT_TRUE(heard) << m_Client->Log();
    // The record: own character id, the text's length, the text and two zero bytes.
    std::string body = GateBody(gate, 0x1F04);
    if (body.empty()) body = GateBody(gate, 0x1F03);
    ByteReader record(body);
    const uint32_t ownId = record.U32();
    const uint16_t length = record.U16();
    EXPECT_EQ(ownId, gate.Characters().front().id);
    EXPECT_EQ(length, said.size());
    EXPECT_EQ(body.substr(6, said.size()), said);

    // The server's echo shows in the main chat window.
    const bool echoed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, chatList) > textBefore + 100u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/21-chat-echo.png"));
    EXPECT_TRUE(echoed) << m_Client->Log();

    // Typed at 10 ms a key while the client draws five frames a second, a whisper command and its line
    // leave exact: the name is read when its space is typed, and what follows in the same frame is the line.
    const std::string whisperLine = "are you there";
    EXPECT_TRUE(OpenChatInput());
    {
        const ProcessThrottle fiveFramesASecond(m_Client->Pid(), 180, 20);
        m_Display->Type(std::string("/w ") + testsupport::WorldScript::kPlayerName + " " + whisperLine);
        // About 25 keys of 20 ms each reach the client in a few slowed frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    }
    WaitForFrames(7);
    m_Display->PressKey("Return");
    ASSERT_TRUE(WaitUntil([&] { return !GateBodies(gate, 0x1F05).empty(); }, 10000)) << m_Client->Log();
    // The whisper record: own id, the name in 21 bytes, the length, the text and two zero bytes.
    ByteWriter whisper;
    whisper.U32(gate.Characters().front().id);
    std::string name = testsupport::WorldScript::kPlayerName;
    name.resize(21, '\0');
    whisper.Bytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    whisper.U16(static_cast<uint16_t>(whisperLine.size()));
    whisper.Bytes(reinterpret_cast<const uint8_t*>(whisperLine.data()), whisperLine.size());
    whisper.U16(0);
    EXPECT_EQ(GateBodies(gate, 0x1F05).front(), whisper.Str());

    // The line-count button ("#", last in the tab row at x 302-326) opens its popup with the bottom at
    // the mouse; its first button asks for 20 lines, so the window grows upwards: its panel, which began
    // at y 570, now covers the world above.
    const Area sizePopup{314, 455, 354, 559};
    const Area aboveChat{0, 380, 330, 500};
    m_Display->Click(m_Window, 314, 559);
    const bool popupShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::ChatColours::kButton, sizePopup) > 1500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/21-chat-line-count.png"));
    ASSERT_TRUE(popupShown) << m_Client->Log();
    m_Display->Click(m_Window, 334, 466);
    const bool grown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::ChatColours::kButton, sizePopup) < 200u &&
                   CountColourIn(screen, testsupport::ChatColours::kPanel, aboveChat) > 20000u &&
                   TextPixelsIn(screen, Area{24, 355, 324, 380}) > 100u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/21-chat-twenty-lines.png"));
    EXPECT_TRUE(grown) << m_Client->Log();

    // The menu bar's exit button (the last window button) opens the exit window at the screen's middle;
    // its countdown changes the dialog's text and then ends the client.
    const testsupport::WindowImage beforeExit = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, 508, 752);
    const Area dialog{412, 334, 614, 444};
    testsupport::WindowImage first;
    const bool opened = WaitUntil(
        [&] {
            first = m_Display->Capture(m_Window);
            return ChangedIn(beforeExit, first, dialog) > 5000u;
        },
        5000);
    EXPECT_TRUE(first.SavePng(ScreenFolder() + "/22-exit-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    // The next second's text, caught before the countdown ends the client.
    testsupport::WindowImage later;
    EXPECT_TRUE(WaitUntil(
        [&] {
            later = m_Display->Capture(m_Window);
            return ChangedIn(first, later, dialog) > 0u;
        },
        10000))
        << "the seconds count down";
    EXPECT_EQ(m_Client->WaitForExit(30000), 0) << m_Client->Log();

    // The region's entry started the first song, which played through to the exit: the client's mix
    // is far from silent.
    EXPECT_GT(testsupport::WaveRms(m_Client->SoundFile()), 0.02) << m_Client->Log();
}

}  // namespace
}  // namespace e2e
