// The real client's option window: the option key (O) opens it on the video page; the sound tab's music
// slider is raised; back on the video page the resolution list shows the display's modes; Cancel closes
// the window with the 1024 x 768 client of the start.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/OptionWindowLayouts.h"

namespace e2e {
namespace {

constexpr uint32_t kPanelColour = 0xFF304878;

struct OptionScreen {
    // The pages lie at their layouts' anchor, (200, 100), 300 x 320.
    static constexpr int kLeft = 200;
    static constexpr int kTop = 100;
    static std::pair<int, int> Middle(const fixtures::UiRecord& control) {
        return {kLeft + control.offsetX + control.width / 2, kTop + control.offsetY + control.height / 2};
    }
};

TEST_F(EndToEnd, TheOptionWindowOpensWithItsKeyAndCancelLeavesTheClientAsItOpened) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen);
        },
        30000))
        << m_Client->Log();
    ASSERT_EQ(screen.width, 1024);
    const Area page{OptionScreen::kLeft, OptionScreen::kTop, OptionScreen::kLeft + 300, OptionScreen::kTop + 320};
    const size_t before = CountColourIn(screen, kPanelColour, page);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    m_Display->PressKey("o");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kPanelColour, page) > before + 40000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/120-option-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();

    // The sound page: the music slider's increase button, five times.
    const fixtures::UiLayout video = testsupport::OptionVideoLayout();
    const fixtures::UiLayout sound = testsupport::OptionSoundLayout();
    auto [tabX, tabY] = OptionScreen::Middle(video.controls[3]);
    m_Display->Click(m_Window, tabX, tabY);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fixtures::UiRecord& music = sound.controls[9];
    const fixtures::UiRecord& increase = music.children[2];
    const int plusX = OptionScreen::kLeft + music.offsetX + increase.offsetX + increase.width / 2;
    const int plusY = OptionScreen::kTop + music.offsetY + increase.offsetY + increase.height / 2;
    for (int i = 0; i < 5; ++i) {
        m_Display->Click(m_Window, plusX, plusY);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/121-option-sound.png"));

    // Back to the video page; the list's second row is the first full-screen mode the display offers.
    std::tie(tabX, tabY) = OptionScreen::Middle(sound.controls[3]);
    m_Display->Click(m_Window, tabX, tabY);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fixtures::UiRecord& combo = video.controls[12];
    const fixtures::UiRecord& drop = combo.children[1];
    m_Display->Click(m_Window, OptionScreen::kLeft + combo.offsetX + drop.offsetX + drop.width / 2,
                     OptionScreen::kTop + combo.offsetY + drop.offsetY + drop.height / 2);
    // The list's rows: the windowed mode and at least one full-screen mode of the display.
    const int listTop = OptionScreen::kTop + combo.offsetY + 18;
    const Area rows{OptionScreen::kLeft + combo.offsetX, listTop, OptionScreen::kLeft + combo.offsetX + 140,
                    listTop + 30};
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, rows) > 100u;
        },
        5000));
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/122-option-resolutions.png"));
    // The drop button closes the list again.
    m_Display->Click(m_Window, OptionScreen::kLeft + combo.offsetX + drop.offsetX + drop.width / 2,
                     OptionScreen::kTop + combo.offsetY + drop.offsetY + drop.height / 2);
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, rows) == 0u;
        },
        5000));

    // Cancel (the page keeps its place): the client of the start.
    const auto [cancelX, cancelY] = OptionScreen::Middle(video.controls[18]);
    m_Display->Click(m_Window, cancelX, cancelY);
    const bool closed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kPanelColour, page) == before;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124-option-cancelled.png"));
    EXPECT_TRUE(closed) << m_Client->Log();
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.height, 768);
}

}  // namespace
}  // namespace e2e
