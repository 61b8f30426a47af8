// Window timers run by the main loop: due after their period on the millisecond clock, once per
// dispatch however late, gone with KillTimer or their window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "support/ManualClock.h"

namespace {

// One recorded timer call, kept so a test can check what its procedure was handed.
struct Tick {
    HWND window;
    UINT message;
    win32::UINT_PTR id;
};
// File-wide because the timer procedures are plain functions with no way to reach the fixture.
// SetUp empties it so that ticks don't carry over between tests.
std::vector<Tick> g_Ticks;

void RecordTick(HWND window, UINT message, win32::UINT_PTR id, DWORD) {
    g_Ticks.push_back({window, message, id});
}

// Kills timer 2 of its window when timer 1 runs.
void KillSecond(HWND window, UINT message, win32::UINT_PTR id, DWORD time) {
    RecordTick(window, message, id, time);
    // Runs inside the dispatch pass, so timer 2 disappears while that pass is still under way.
    win32::KillTimer(window, 2);
}

class WindowTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initializer registers the class once per process, although SetUp runs for
        // each test.
        static bool registered = [] {
            win32::WNDCLASS c;
            c.lpfnWndProc = win32::DefWindowProc;
            c.lpszClassName = "TimerTestWindow";
            win32::RegisterClass(c);
            return true;
        }();
        (void)registered;
        window = win32::CreateWindowEx(0, "TimerTestWindow", "t", WS_CAPTION, 0, 0, 64, 64, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        g_Ticks.clear();
    }
    void TearDown() override {
        win32::ResetTimers();
        // A test may already have destroyed the window itself.
        if (win32::IsWindow(window)) win32::DestroyWindow(window);
        win32::ResetMessageQueue();
    }

    testsupport::ManualClock clock;
    HWND window = nullptr;
};

TEST_F(WindowTimerTest, RunsOncePerDispatchAfterEachPeriod) {
    ASSERT_EQ(win32::SetTimer(window, 201, 2000, RecordTick), 201u);
    // 1999 ms, one short of the period; the next millisecond makes it due.
    clock.Advance(1.999);
    EXPECT_EQ(win32::DispatchTimers(), 0);
    clock.Advance(0.001);
    EXPECT_EQ(win32::DispatchTimers(), 1);
    ASSERT_EQ(g_Ticks.size(), 1u);
    EXPECT_EQ(g_Ticks[0].window, window);
    EXPECT_EQ(g_Ticks[0].message, WM_TIMER);
    EXPECT_EQ(g_Ticks[0].id, 201u);

    // Three periods late: one run, and the next period counts from it.
    clock.Advance(6.5);
    // The run at 2.0 s made the timer due at 4.0 s, and the clock now reads 8.5 s. The next run is
    // due at 10.5 s, so 10.4 s stays quiet. Counting from the first schedule instead would make it
    // due at 10.0 s.
    EXPECT_EQ(win32::DispatchTimers(), 1);
    EXPECT_EQ(win32::DispatchTimers(), 0);
    clock.Advance(1.9);
    EXPECT_EQ(win32::DispatchTimers(), 0);
    clock.Advance(0.1);
    EXPECT_EQ(win32::DispatchTimers(), 1);

    // Setting it again restarts its period.
    clock.Advance(1.5);
    // Set again at 12.0 s, it is due at 14.0 s. The old period would have ended at 12.5 s, before
    // the check at 13.5 s. The same window and id replace the timer, so the count stays 1.
    win32::SetTimer(window, 201, 2000, RecordTick);
    clock.Advance(1.5);
    EXPECT_EQ(win32::DispatchTimers(), 0);
    EXPECT_EQ(win32::TimerCount(), 1u);

    EXPECT_TRUE(win32::KillTimer(window, 201));
    EXPECT_FALSE(win32::KillTimer(window, 201));
    clock.Advance(10.0);
    EXPECT_EQ(win32::DispatchTimers(), 0);
    // The runs at 2.0, 8.5 and 10.5 s.
    EXPECT_EQ(g_Ticks.size(), 3u);
}

TEST_F(WindowTimerTest, WithoutAProcedureTheWindowGetsWmTimer) {
    win32::SetTimer(window, 7, 100, nullptr);
    clock.Advance(0.1);
    // A queued message counts as a run too.
    EXPECT_EQ(win32::DispatchTimers(), 1);
    MSG msg;
    ASSERT_TRUE(win32::PeekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(g_Ticks.empty());
}

TEST_F(WindowTimerTest, RefusedForNoWindowAndDroppedWithTheirWindow) {
    EXPECT_EQ(win32::SetTimer(nullptr, 201, 2000, RecordTick), 0u);
    // An id of 0 is refused, and 0 is also what a refusal returns.
    EXPECT_EQ(win32::SetTimer(window, 0, 2000, RecordTick), 0u);
    EXPECT_EQ(win32::TimerCount(), 0u);

    win32::SetTimer(window, 1, 100, KillSecond);
    win32::SetTimer(window, 2, 100, RecordTick);
    clock.Advance(0.1);
    EXPECT_EQ(win32::DispatchTimers(), 1) << "a timer killed by an earlier procedure of the pass stays quiet";
    ASSERT_EQ(g_Ticks.size(), 1u);
    EXPECT_EQ(g_Ticks[0].id, 1u);

    // Timer 1 is still set here, so it is the window's end that removes it.
    win32::DestroyWindow(window);
    clock.Advance(1.0);
    EXPECT_EQ(win32::DispatchTimers(), 0);
    EXPECT_EQ(win32::TimerCount(), 0u);
}

}  // namespace
