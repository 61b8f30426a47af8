// The real client's option window: the option key (O) opens it on the video page; the sound tab's music
// slider is raised; back on the video page the resolution list shows the display's modes and its second
// row switches the client to a full-screen mode; Cancel puts the 1024 x 768 window of the start back.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/OptionWindowLayouts.h"

namespace e2e {
namespace {

constexpr uint32_t kPanelColour = 0xFF304878;

// The top-left corner of the option window's panel: the first row and column holding a panel-wide run
// of its colour (a smaller patch of it elsewhere does not count); (-1, -1) without one.
std::pair<int, int> OptionPanelCorner(const testsupport::WindowImage& image) {
    constexpr int kWide = 150;
    std::vector<int> rows(static_cast<size_t>(std::max(image.height, 0))),
        columns(static_cast<size_t>(std::max(image.width, 0)));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
            const uint32_t argb = 0xFF000000u | uint32_t{image.rgba[at]} << 16 |
                                  uint32_t{image.rgba[at + 1]} << 8 | image.rgba[at + 2];
            if (argb != kPanelColour) continue;
            ++rows[static_cast<size_t>(y)];
            ++columns[static_cast<size_t>(x)];
        }
    const auto first = [](const std::vector<int>& counts) {
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] >= kWide) return static_cast<int>(i);
        return -1;
    };
    return {first(columns), first(rows)};
}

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
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    ASSERT_EQ(screen.width, 1024);
    const Area page{OptionScreen::kLeft, OptionScreen::kTop, OptionScreen::kLeft + 300,
                    OptionScreen::kTop + 320};
    const size_t before = CountColourIn(screen, kPanelColour, page);
    WaitForFrames(34);

    m_Display->PressKey("o");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kPanelColour, page) > before + 40000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/120-option-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    const auto [panelX, panelY] = OptionPanelCorner(screen);

    // The sound page: the music slider's increase button, five times.
    const fixtures::UiLayout video = testsupport::OptionVideoLayout();
    const fixtures::UiLayout sound = testsupport::OptionSoundLayout();
    auto [tabX, tabY] = OptionScreen::Middle(video.controls[3]);
    m_Display->Click(m_Window, tabX, tabY);
    WaitForFrames(10);
    const fixtures::UiRecord& music = sound.controls[9];
    const fixtures::UiRecord& increase = music.children[2];
    const int plusX = OptionScreen::kLeft + music.offsetX + increase.offsetX + increase.width / 2;
    const int plusY = OptionScreen::kTop + music.offsetY + increase.offsetY + increase.height / 2;
    for (int i = 0; i < 5; ++i) {
        m_Display->Click(m_Window, plusX, plusY);
        WaitForFrames(4);
    }
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/121-option-sound.png"));

    // Back to the video page; the list's second row is the first full-screen mode the display offers.
    std::tie(tabX, tabY) = OptionScreen::Middle(sound.controls[3]);
    m_Display->Click(m_Window, tabX, tabY);
    WaitForFrames(10);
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
    // The second row: the client switches to that full-screen mode for real; the windows are laid out on
    // the larger screen, the option window with them.
    m_Display->Click(m_Window, OptionScreen::kLeft + combo.offsetX + 40, listTop + 22);
    const bool switched = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return screen.width != 1024 && screen.width > 0 && CountColour(screen, kPanelColour) > 40000u;
        },
        10000);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/123-option-switched.png"));
    ASSERT_TRUE(switched) << m_Client->Log();
    EXPECT_EQ(screen.width, 1280) << "the display's mode";
    EXPECT_EQ(screen.height, 1024);
    EXPECT_EQ(m_Client->Log().find("Reset refused"), std::string::npos) << m_Client->Log();
    const auto [movedX, movedY] = OptionPanelCorner(screen);
    ASSERT_GE(movedX, 0);
    SCOPED_TRACE("option window from (" + std::to_string(panelX) + ", " + std::to_string(panelY) + ") to (" +
                 std::to_string(movedX) + ", " + std::to_string(movedY) + ")");

    // Cancel, where the option window now lies: the 1024 x 768 window of the start.
    const auto [cancelX, cancelY] = OptionScreen::Middle(video.controls[18]);
    m_Display->Click(m_Window, cancelX + movedX - panelX, cancelY + movedY - panelY);
    const bool closed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return screen.width == 1024 && CountColourIn(screen, kPanelColour, page) == before;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124-option-cancelled.png"));
    EXPECT_TRUE(closed) << m_Client->Log();
    EXPECT_EQ(m_Client->Log().find("was not switched to"), std::string::npos) << m_Client->Log();
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.height, 768);
}

}  // namespace
}  // namespace e2e
