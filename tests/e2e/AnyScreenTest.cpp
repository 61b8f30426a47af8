// The real client on a screen larger than its frame: in a window the user drags to 2048 x 1536 and full
// screen (Alt+Enter) on a 1920 x 1080 desktop it draws at 1024 x 768 and shows that frame scaled with its
// shape kept. The road of the 1024 x 768 tests is walked with their points: the login, a window opened
// by its key where it opens at 1024 x 768, a click on the grass marked where it was made. At twice the size
// every frame pixel is a sharp 2 x 2 block; on the wide desktop the bars at the sides stay black and a
// click on them goes nowhere. The window's size and mode are kept in the user's config folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "e2e/EndToEndSupport.h"
#include "support/CharacterWindowLayouts.h"
#include "support/FakeGateServer.h"
#include "support/SampleEffects.h"
#include "support/TempDir.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Geometry = testsupport::CharacterWindowGeometry;
using Colours = testsupport::CharacterWindowColours;

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

class AnyScreen : public EndToEnd {
protected:
    void SetUp() override {}
    void TearDown() override {
        if (m_Client) EndToEnd::TearDown();
        // The client and the driver go before their display does.
        m_Client.reset();
        m_Display.reset();
        if (m_Server > 0) {
            kill(m_Server, SIGTERM);
            waitpid(m_Server, nullptr, 0);
        }
        if (m_Saved) {
            RestoreEnvironment("DISPLAY", m_OldDisplay);
            RestoreEnvironment("XDG_CONFIG_HOME", m_OldConfig);
        }
    }

    // A virtual screen of that size for this test alone, the user's config folder in the test's own
    // folder, then the client started on it. Use with ASSERT_NO_FATAL_FAILURE, then end a skipped test.
    void StartOn(int width, int height) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under scripts/own-display)";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        m_Server = fork();
        if (m_Server == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, 2);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) GTEST_SKIP() << "no Xvfb to make a screen of " << width << " x " << height;
        SaveEnvironment("DISPLAY", m_OldDisplay);
        SaveEnvironment("XDG_CONFIG_HOME", m_OldConfig);
        m_Saved = true;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_Config = m_Dir.Path() + "/config";
        setenv("XDG_CONFIG_HOME", m_Config.c_str(), 1);
        EndToEnd::SetUp();
        // The device is made and draws: the window is the client's to resize from here on.
        if (m_Window) {
            ASSERT_TRUE(WaitForFrames(3)) << m_Client->Log();
        }
    }

    // The road of the 1024 x 768 tests, in frame points: login, into the world, the character window by
    // its key, a click on the grass. The whole window is saved as `picture` with both showing.
    void WalkTheRoad(const std::string& picture) {
        ASSERT_NO_FATAL_FAILURE(LoginToGate());
        StartGameWithFirstCharacter();
        if (HasFatalFailure()) {
            m_Display->CaptureWindow(m_Window).SavePng(ScreenFolder() + "/failed-" + picture);
            return;
        }
        m_World->Gate(0).World().HoldScene();
        testsupport::WindowImage screen;
        ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
        WaitForFrames(34);

        const Area status{Geometry::kLeft, Geometry::kTop, Geometry::kLeft + Geometry::kWidth,
                          Geometry::kTop + Geometry::kStatusHeight};
        const Area whole{Geometry::kLeft, Geometry::kTop, Geometry::kLeft + Geometry::kWidth,
                         Geometry::kTop + Geometry::kAnchorY + Geometry::kPageHeight};
        m_Display->PressKey("c");
        const bool opened = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return CountColourIn(screen, Colours::kPanel, status) > 20000u;
            },
            5000);
        ASSERT_TRUE(opened) << CountColourIn(screen, Colours::kPanel, status) << " panel pixels\n"
                            << m_Client->Log();
        // Where it opens at 1024 x 768, and nowhere else.
        EXPECT_LT(CountColour(screen, Colours::kPanel) - CountColourIn(screen, Colours::kPanel, whole),
                  2000u);

        const int clickX = 860, clickY = 470;
        const Area nearClick{clickX - 160, clickY - 120, clickX + 160, clickY + 120};
        size_t markerPixels = 0;
        const bool marked = WaitUntil(
            [&] {
                m_Display->Click(m_Window, clickX, clickY);
                return WaitUntil(
                    [&] {
                        screen = m_Display->Capture(m_Window);
                        markerPixels =
                            FindShadedColourIn(screen, testsupport::kSampleGroundColour, nearClick);
                        return markerPixels > 30u;
                    },
                    1500);
            },
            20000);
        m_Whole = m_Display->CaptureWindow(m_Window);
        EXPECT_TRUE(m_Whole.SavePng(ScreenFolder() + "/" + picture));
        ASSERT_TRUE(marked) << markerPixels << " marker pixels near the click\n" << m_Client->Log();
    }

    std::string KeptPlacement() const { return testsupport::ReadWholeFile(m_Config + "/zerav/window.cfg"); }

    testsupport::WindowImage m_Whole;

private:
    static void SaveEnvironment(const char* name, std::pair<bool, std::string>& saved) {
        const char* value = std::getenv(name);
        saved = {value != nullptr, value ? value : ""};
    }
    static void RestoreEnvironment(const char* name, const std::pair<bool, std::string>& saved) {
        if (saved.first)
            setenv(name, saved.second.c_str(), 1);
        else
            unsetenv(name);
    }

    pid_t m_Server = -1;
    std::string m_Config;
    bool m_Saved = false;
    std::pair<bool, std::string> m_OldDisplay;
    std::pair<bool, std::string> m_OldConfig;
};

const uint8_t* ScaledPixel(const testsupport::WindowImage& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                       4];
}

// Whether two pictures of the frame show the same first columns (the view stands still there).
bool SameLeftEdge(const testsupport::WindowImage& a, const testsupport::WindowImage& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < 8; ++x)
            if (!std::equal(ScaledPixel(a, x, y), ScaledPixel(a, x, y) + 3, ScaledPixel(b, x, y)))
                return false;
    return true;
}

// The middle row of the longest stretch of grass down the frame's first columns; -1 without one.
int GrassRowAtLeftEdge(const testsupport::WindowImage& frame) {
    int best = 0, middle = -1, run = 0;
    for (int y = 0; y <= frame.height; ++y) {
        bool grass = y < frame.height;
        for (int x = 0; x < 8 && grass; ++x) {
            const uint8_t* p = ScaledPixel(frame, x, y);
            grass = p[1] > p[0] + 40 && p[1] > p[2] + 40 && p[1] < 0xC0;
        }
        if (grass) {
            ++run;
            continue;
        }
        if (run > best) best = run, middle = y - (run + 1) / 2;
        run = 0;
    }
    return best >= 16 ? middle : -1;
}

TEST_F(AnyScreen, AWindowDraggedTo2048By1536ShowsTheFrameTwiceAsLargeAndTheMouseLandsOnItsPlaces) {
    ASSERT_NO_FATAL_FAILURE(StartOn(2560, 1600));
    if (IsSkipped()) return;
    ASSERT_TRUE(m_Display->ResizeWindow(m_Window, 2048, 1536, 10000));
    m_Display->ViewFrame(kFrameWidth, kFrameHeight);
    ASSERT_NO_FATAL_FAILURE(WalkTheRoad("any-screen-2048x1536.png"));

    // Twice the size fills the window; every frame pixel is a 2 x 2 block of one colour.
    ASSERT_EQ(m_Whole.width, 2048);
    ASSERT_EQ(m_Whole.height, 1536);
    size_t blurred = 0;
    for (int y = 0; y < 1536; y += 2)
        for (int x = 0; x < 2048; x += 2) {
            const uint8_t* a = ScaledPixel(m_Whole, x, y);
            for (const uint8_t* b : {ScaledPixel(m_Whole, x + 1, y), ScaledPixel(m_Whole, x, y + 1),
                                     ScaledPixel(m_Whole, x + 1, y + 1)})
                if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                    ++blurred;
                    break;
                }
        }
    EXPECT_EQ(blurred, 0u);
    EXPECT_EQ(KeptPlacement(), "mode=window\nwidth=2048\nheight=1536\n") << m_Client->Log();
    CloseAndExpectCleanExit();
}

TEST_F(AnyScreen, FullScreenOnA1920By1080DesktopKeepsTheFramesShapeWithBarsThatTakeNoClicks) {
    ASSERT_NO_FATAL_FAILURE(StartOn(1920, 1080));
    if (IsSkipped()) return;
    m_Display->Key("Alt_L", true);
    m_Display->PressKey("Return");
    m_Display->Key("Alt_L", false);
    ASSERT_TRUE(
        WaitUntil([&] { return m_Display->WindowSize(m_Window) == std::make_pair(1920, 1080); }, 10000))
        << m_Display->WindowSize(m_Window).first << " x " << m_Display->WindowSize(m_Window).second << "\n"
        << m_Client->Log();
    EXPECT_EQ(KeptPlacement(), "mode=desktop\n");
    m_Display->ViewFrame(kFrameWidth, kFrameHeight);
    ASSERT_NO_FATAL_FAILURE(WalkTheRoad("any-screen-1920x1080.png"));

    // 1080 / 768 of the frame's size: 1440 pixels wide, centred, black beside it.
    const Area leftBar{0, 0, 240, 1080}, rightBar{1680, 0, 1920, 1080}, frame{240, 0, 1680, 1080};
    auto unlit = [&](size_t at) {
        return m_Whole.rgba[at] == 0 && m_Whole.rgba[at + 1] == 0 && m_Whole.rgba[at + 2] == 0;
    };
    EXPECT_EQ(PixelsIn(m_Whole, leftBar, unlit), 240u * 1080u);
    EXPECT_EQ(PixelsIn(m_Whole, rightBar, unlit), 240u * 1080u);
    // The frame reaches both bars: its first and last columns are drawn.
    EXPECT_GT(PixelsIn(m_Whole, Area{240, 0, 241, 1080}, [&](size_t at) { return !unlit(at); }), 500u);
    EXPECT_GT(PixelsIn(m_Whole, Area{1679, 0, 1680, 1080}, [&](size_t at) { return !unlit(at); }), 500u);
    EXPECT_GT(PixelsIn(m_Whole, frame, [&](size_t at) { return !unlit(at); }), 1400u * 1000u);

    // A click on the left bar beside the grass: no marker at the frame's edge next to it. Where the grass
    // meets that edge depends on where the walk to the click above ended: it is looked for once the view
    // stands still.
    m_Display->PressKey("c");
    ASSERT_TRUE(
        WaitUntil([&] { return CountColour(m_Display->Capture(m_Window), Colours::kPanel) == 0u; }, 5000));
    testsupport::WindowImage still = m_Display->Capture(m_Window);
    int row = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            WaitForFrames(10);
            const testsupport::WindowImage next = m_Display->Capture(m_Window);
            const bool steady = SameLeftEdge(still, next);
            still = next;
            row = GrassRowAtLeftEdge(still);
            return steady && row >= 0;
        },
        20000))
        << "no grass at the frame's left edge";
    const Area edge{0, row - 100, 240, row + 100};
    const size_t before = FindShadedColourIn(still, testsupport::kSampleGroundColour, edge);
    m_Display->ViewFrame(0, 0);
    m_Display->Click(m_Window, 120, (row * 1080 + 540) / kFrameHeight);
    m_Display->ViewFrame(kFrameWidth, kFrameHeight);
    WaitForFrames(20);
    const testsupport::WindowImage after = m_Display->Capture(m_Window);
    EXPECT_LE(FindShadedColourIn(after, testsupport::kSampleGroundColour, edge), before + 10u);
    // The same point on the frame's edge itself is taken.
    size_t marked = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            m_Display->Click(m_Window, 2, row);
            return WaitUntil(
                [&] {
                    marked = FindShadedColourIn(m_Display->Capture(m_Window),
                                                testsupport::kSampleGroundColour, edge);
                    return marked > before + 30u;
                },
                1500);
        },
        15000))
        << marked << " marker pixels at the frame's edge";
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
