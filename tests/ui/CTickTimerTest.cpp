#include <gtest/gtest.h>

#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "support/ManualClock.h"
#include "ui/CTickTimer.h"

namespace {

class CTickTimerTest : public ::testing::Test {
protected:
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
        m_Clock.Advance(0.101);
        timer.Update();
        EXPECT_TRUE(timer.HasTicked());
        EXPECT_EQ(timer.IsCycleComplete(), tick == 4) << tick;
    }
    EXPECT_EQ(timer.GetTickCount(), 0);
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

TEST_F(CTickTimerTest, UpdateBeforeInitOrWithoutRateNeverTicks) {
    CTickTimer timer;
    m_Clock.Advance(5.0);
    timer.Update();
    EXPECT_FALSE(timer.HasTicked());
    EXPECT_FALSE(timer.IsCycleComplete());
    EXPECT_EQ(timer.GetTickCount(), 0);

    timer.Init(0, 4);
    m_Clock.Advance(5.0);
    timer.Update();
    EXPECT_FALSE(timer.HasTicked());
}

}  // namespace
