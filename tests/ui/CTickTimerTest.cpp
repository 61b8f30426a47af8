/*
 * Steps a manual clock by fixed amounts and checks on which updates a timer ticks, when a cycle of
 * ticks completes and what re-initialising resets. Time moves only through the clock, so each case
 * follows the same path: advance, call Update, then read the flags that this update left.
 */
#include <gtest/gtest.h>

#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "support/ManualClock.h"
#include "ui/CTickTimer.h"

namespace {

class CTickTimerTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the performance time starts afresh with the manual
    // clock already in existence.
    void SetUp() override { ResetPerformanceTime(); }
    void TearDown() override { ResetPerformanceTime(); }

    testsupport::ManualClock m_Clock;
    HalixSystemClass m_System;
};

TEST_F(CTickTimerTest, LateUpdatesDoNotCatchUp) {
    CTickTimer timer;
    timer.Init(4, 100);
    std::vector<int> ticked;
    for (int update = 1; update <= 9; ++update) {
        m_Clock.Advance(0.1);
        timer.Update();
        if (timer.HasTicked()) ticked.push_back(update);
    }
    // 0.25 s apart would tick at 3, 5, 8; restarting the phase at each tick gives every third.
    EXPECT_EQ(ticked, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(timer.GetTickCount(), 3);
}

TEST_F(CTickTimerTest, CycleCompletesOnlyOnItsTick) {
    CTickTimer timer;
    timer.Init(10, 4);
    for (int tick = 1; tick <= 4; ++tick) {
        // The interval is 0.1 s; stepping by 0.101 s goes clearly past it, so rounding cannot
        // delay a tick to the next update.
        m_Clock.Advance(0.101);
        timer.Update();
        EXPECT_TRUE(timer.HasTicked());
        EXPECT_EQ(timer.IsCycleComplete(), tick == 4) << tick;
    }
    // The fourth tick wraps the count to 0; it never reads 4 here.
    EXPECT_EQ(timer.GetTickCount(), 0);
    // An update that does not tick clears both flags, so a caller has to read them after every
    // Update.
    m_Clock.Advance(0.01);
    timer.Update();
    EXPECT_FALSE(timer.HasTicked());
    EXPECT_FALSE(timer.IsCycleComplete());
}

TEST_F(CTickTimerTest, CyclesOfZeroOrOneTickCompleteEveryTick) {
    for (int perCycle : {0, 1}) {
        CTickTimer timer;
        timer.Init(10, perCycle);
        for (int i = 0; i < 3; ++i) {
            m_Clock.Advance(0.101);
            timer.Update();
            EXPECT_TRUE(timer.HasTicked());
            EXPECT_TRUE(timer.IsCycleComplete());
        }
    }
}

// Re-initialising restarts the count and the phase at the current time; InitEx also clears the extra flag.
TEST_F(CTickTimerTest, InitAndInitExRestartMidCycle) {
    for (bool extended : {false, true}) {
        CTickTimer timer;
        timer.Init(10, 4);
        for (int i = 0; i < 2; ++i) {
            m_Clock.Advance(0.101);
            timer.Update();
        }
        ASSERT_EQ(timer.GetTickCount(), 2);
        // With 0.09 s of the old 0.1 s interval gone, a timer that kept its phase would tick in
        // the 0.15 s step below. Restarted, it has 0.15 s, then 0.21 s, and ticks on the second
        // update.
        m_Clock.Advance(0.09);
        timer.m_ExtraFlag = 7;
        if (extended)
            timer.InitEx(5, 2);
        else
            timer.Init(5, 2);
        EXPECT_EQ(timer.GetTickCount(), 0);
        EXPECT_FALSE(timer.HasTicked());
        EXPECT_EQ(timer.m_ExtraFlag, extended ? 0 : 7);
        m_Clock.Advance(0.15);  // past the old phase, not the new 0.2 s interval
        timer.Update();
        EXPECT_FALSE(timer.HasTicked());
        m_Clock.Advance(0.06);
        timer.Update();
        EXPECT_TRUE(timer.HasTicked());
        m_Clock.Advance(0.21);
        timer.Update();
        EXPECT_TRUE(timer.IsCycleComplete()) << extended;
    }
}

TEST_F(CTickTimerTest, UpdateBeforeInitOrWithoutRateNeverTicks) {
    CTickTimer timer;
    m_Clock.Advance(5.0);
    timer.Update();
    EXPECT_FALSE(timer.HasTicked());
    EXPECT_FALSE(timer.IsCycleComplete());
    EXPECT_EQ(timer.GetTickCount(), 0);

    // A rate of 0 turns ticking off, even after 5 s.
    timer.Init(0, 4);
    m_Clock.Advance(5.0);
    timer.Update();
    EXPECT_FALSE(timer.HasTicked());
}

}  // namespace
