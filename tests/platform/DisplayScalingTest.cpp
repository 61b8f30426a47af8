/*
 * Checks the arithmetic that fits a fixed-size frame into a window of another size, and the
 * storage of the user's window choice. Fitting uses the largest scale at which the whole frame
 * shows and centres it, leaving bars on the other axis. Pointer positions go through the same fit
 * in both directions, with a further step where window units differ from drawable pixels. The
 * placement tests parse the settings text directly, then save and load it through a config folder
 * redirected to a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/Display.h"
#include "support/TempDir.h"

namespace {

// An output size and a frame size, with the rectangle the frame should take and whether its scale
// is a whole number.
struct FitCase {
    int outWidth, outHeight, frameWidth, frameHeight;
    win32::FrameFit expected;
};

TEST(DisplayScaling, FrameKeepsItsShapeCentredAndIsSharpOnlyAtWholeScales) {
    // The smaller of the two axis ratios wins. For 1920x1080 and a 1024x768 frame these are 1.875
    // and 1.40625, so the frame becomes 1440x1080 with (1920 - 1440) / 2 = 240 pixels on each
    // side. At 3000x1536 the ratio is exactly 2, so the result is sharp even with bars of 476.
    const FitCase cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768, true}},
        {2048, 1536, 1024, 768, {0, 0, 2048, 1536, true}},
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080, false}},
        {3840, 2160, 1024, 768, {480, 0, 2880, 2160, false}},
        {3840, 2160, 1280, 720, {0, 0, 3840, 2160, true}},
        {2560, 1440, 800, 600, {320, 0, 1920, 1440, false}},
        // Taller than the frame: bars above and below.
        {1024, 1024, 1024, 768, {0, 128, 1024, 768, true}},
        {800, 600, 1024, 768, {0, 0, 800, 600, false}},
        {3000, 1536, 1024, 768, {476, 0, 2048, 1536, true}},
    };
    for (const FitCase& c : cases) {
        const win32::FrameFit fit = win32::FitFrame(c.outWidth, c.outHeight, c.frameWidth, c.frameHeight);
        SCOPED_TRACE(std::to_string(c.outWidth) + "x" + std::to_string(c.outHeight) + " <- " +
                     std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.width, c.expected.width);
        EXPECT_EQ(fit.height, c.expected.height);
        EXPECT_EQ(fit.sharp, c.expected.sharp);
    }
    // A window with no area yet (minimised) or no frame: nothing to divide by.
    EXPECT_EQ(win32::FitFrame(0, 0, 1024, 768).width, 0);
    // Without a frame the fit takes the output's own width instead of zero.
    EXPECT_EQ(win32::FitFrame(640, 480, 0, 0).width, 640);
}

// The expected point counts even when onFrame is false: a position on a bar is still converted and
// clamped to the nearest frame edge.
struct PointCase {
    int x, y;
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
    bool onFrame;
    POINT expected;
};

TEST(DisplayScaling, WindowPointsMapIntoTheFrameAndBarsAreOffIt) {
    // Fractions are dropped: 1001 at scale 2 gives 500. At 1.40625, x 1680 gives (1680 - 240) /
    // 1.40625 = 1024, one past the last column, so it is off the frame and clamped to 1023. In the
    // 960x540 window, (480, 270) is first doubled to (960, 540) in the drawable and then maps to
    // (512, 384).
    const PointCase cases[] = {
        {500, 200, 1024, 768, 1024, 768, true, {500, 200}},
        {0, 0, 2048, 1536, 2048, 1536, true, {0, 0}},
        {1001, 401, 2048, 1536, 2048, 1536, true, {500, 200}},
        {2047, 1535, 2048, 1536, 2048, 1536, true, {1023, 767}},
        // 1.40625 with 240 pixels of bar either side.
        {239, 500, 1920, 1080, 1920, 1080, false, {0, 355}},
        {240, 0, 1920, 1080, 1920, 1080, true, {0, 0}},
        {960, 540, 1920, 1080, 1920, 1080, true, {512, 384}},
        {1679, 1079, 1920, 1080, 1920, 1080, true, {1023, 767}},
        {1680, 10, 1920, 1080, 1920, 1080, false, {1023, 7}},
        // HiDPI: the window's units are half the drawable's pixels.
        {500, 200, 1024, 768, 2048, 1536, true, {500, 200}},
        {480, 270, 960, 540, 1920, 1080, true, {512, 384}},
        {100, 270, 960, 540, 1920, 1080, false, {0, 384}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " in " +
                     std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        POINT at{};
        EXPECT_EQ(win32::WindowPointToFrame(c.x, c.y, c.windowWidth, c.windowHeight, c.drawableWidth,
                                            c.drawableHeight, 1024, 768, &at),
                  c.onFrame);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// Takes a grid of frame pixels to the window and back. The steps of 7 and 5 keep the run short
// while still varying the rounding from point to point.
TEST(DisplayScaling, EveryFramePixelIsReachedAndWarpsBackToItself) {
    struct Output {
        int windowWidth, windowHeight, drawableWidth, drawableHeight;
    };
    for (const Output& o :
         {Output{1920, 1080, 1920, 1080}, Output{2048, 1536, 2048, 1536}, Output{960, 540, 1920, 1080},
          Output{3840, 2160, 3840, 2160}, Output{1000, 700, 1000, 700}}) {
        for (int y = 0; y < 768; y += 7)
            for (int x = 0; x < 1024; x += 5) {
                const POINT w = win32::FramePointToWindow(x, y, o.windowWidth, o.windowHeight,
                                                          o.drawableWidth, o.drawableHeight, 1024, 768);
                POINT back{};
                // The converted point must also count as on the frame; rounding it outward into a
                // bar would fail here.
                ASSERT_TRUE(win32::WindowPointToFrame(w.x, w.y, o.windowWidth, o.windowHeight,
                                                      o.drawableWidth, o.drawableHeight, 1024, 768, &back))
                    << o.windowWidth << "x" << o.windowHeight << " at " << x << "," << y;
                // A window smaller than the frame shows every second pixel or so: the way back lands within
                // one.
                const int slack = o.windowWidth < 1024 ? 1 : 0;
                // ASSERT stops at the first miss, since one rounding error would otherwise be
                // reported for a great many points.
                ASSERT_LE(std::abs(back.x - x), slack) << o.windowWidth << " at " << x << "," << y;
                ASSERT_LE(std::abs(back.y - y), slack) << o.windowWidth << " at " << x << "," << y;
            }
    }
}

// Points XDG_CONFIG_HOME at a temporary directory, so the tests neither read nor overwrite the
// real settings of whoever runs them.
class WindowPlacementStore : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_Had = old != nullptr;
        // Copied at once, because the pointer from getenv may stop being valid when setenv changes
        // the variable.
        if (old) m_Old = old;
        setenv("XDG_CONFIG_HOME", m_Dir.Path().c_str(), 1);
    }
    void TearDown() override {
        // A variable that was unset is removed again and not left empty, since the two are
        // different states for later readers.
        if (m_Had)
            setenv("XDG_CONFIG_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    testsupport::TempDir m_Dir;
    bool m_Had = false;
    std::string m_Old;
};

TEST_F(WindowPlacementStore, ReadsTheKeptTextAndIgnoresWhatIsOutOfRange) {
    struct Case {
        const char* text;
        bool desktop;
        int width, height;
    };
    // Mode and size are judged separately, so a bad size does not undo a good mode. A size needs
    // both values to be valid, otherwise both read as 0. The row with 8OO uses letters, not zeros.
    // An unknown mode means windowed, and a trailing line with no value is ignored.
    const Case cases[] = {
        {"mode=window\nwidth=2048\nheight=1536\n", false, 2048, 1536},
        {"mode=desktop\r\nwidth=1280\r\nheight=720\r\n", true, 1280, 720},
        {"mode=desktop\n", true, 0, 0},
        {"", false, 0, 0},
        // Half a size, a size out of range, a sign or junk: no size is kept.
        {"width=2048\n", false, 0, 0},
        {"width=99999\nheight=1536\n", false, 0, 0},
        {"width=100\nheight=100\n", false, 0, 0},
        {"width=-800\nheight=600\n", false, 0, 0},
        {"width=8OO\nheight=600\n", false, 0, 0},
        {"mode=fullscreen\nwidth=800\nheight=600\nextra", false, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const win32::WindowPlacement p = win32::ParseWindowPlacement(c.text);
        EXPECT_EQ(p.desktopFullScreen, c.desktop);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST_F(WindowPlacementStore, KeepsThePlacementInTheUsersConfigFolder) {
    EXPECT_EQ(win32::WindowPlacementFile(), m_Dir.Path() + "/zerav/window.cfg");
    // Nothing kept yet: the frame's own size, windowed.
    win32::WindowPlacement none = win32::LoadWindowPlacement();
    EXPECT_FALSE(none.desktopFullScreen);
    EXPECT_EQ(none.width, 0);

    // Nothing in the test makes the subfolder first, so saving has to create it.
    ASSERT_TRUE(win32::SaveWindowPlacement({false, 2048, 1536}));
    EXPECT_EQ(testsupport::ReadWholeFile(m_Dir.Path() + "/zerav/window.cfg"),
              "mode=window\nwidth=2048\nheight=1536\n");
    // The window size is kept along with desktop mode, so it is still known when the user goes
    // back to a window.
    ASSERT_TRUE(win32::SaveWindowPlacement({true, 2048, 1536}));
    const win32::WindowPlacement kept = win32::LoadWindowPlacement();
    EXPECT_TRUE(kept.desktopFullScreen);
    EXPECT_EQ(kept.width, 2048);
    EXPECT_EQ(kept.height, 1536);

    // A file holding just the mode line must load as well as one written by the save.
    m_Dir.Write("zerav/window.cfg", "mode=desktop\n");
    EXPECT_TRUE(win32::LoadWindowPlacement().desktopFullScreen);
}

}  // namespace
