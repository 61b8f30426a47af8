/*
 * Moves a hand-driven counter forward and back and checks what the time functions and the two
 * singletons make of it, so expected times are plain arithmetic instead of real waiting. The
 * performance time counts from its own first call, and the system object keeps a second base on
 * top of that, so the order of the first calls decides the numbers in these tests.
 */
#include <gtest/gtest.h>

#include "core/CTimer.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "support/ManualClock.h"

namespace {

// The zero point of the performance time outlives a test, so it is dropped both before and after
// each one. The manual clock is a member, which means it is already in place in SetUp and still
// there in TearDown.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPerformanceTime(); }
    void TearDown() override { ResetPerformanceTime(); }

    testsupport::ManualClock m_Clock;
};

TEST_F(ClockTest, PerformanceTimeCountsFromTheFirstCall) {
    EXPECT_EQ(GetPerformanceTime(), 0.0);
    m_Clock.Advance(1.25);
    EXPECT_DOUBLE_EQ(GetPerformanceTime(), 1.25);
    m_Clock.AdvanceTicks(1);
    EXPECT_DOUBLE_EQ(GetPerformanceTime(), 1.25 + 1.0 / testsupport::ManualClock::kDefaultFrequency);
}

TEST_F(ClockTest, WithoutACounterEveryTimeIsZero) {
    m_Clock.SetCounterAvailable(false);
    EXPECT_EQ(GetPerformanceTime(), 0.0);
    m_Clock.Advance(5.0);
    EXPECT_EQ(GetPerformanceTime(), 0.0);

    HalixSystemClass system;
    EXPECT_EQ(system.GetElapsedTime(), 0.0);
    m_Clock.Advance(5.0);
    EXPECT_EQ(system.GetElapsedTime(), 0.0);
}

TEST_F(ClockTest, ElapsedTimeStartsAtItsFirstCallAndWrapsWhenTheCounterRestarts) {
    // This call fixes the zero of the performance time. Without it the ten seconds below would
    // pass unseen and the time base would come out as 0 instead of 10.
    GetPerformanceTime();
    m_Clock.Advance(10.0);
    HalixSystemClass system;
    EXPECT_EQ(system.GetElapsedTime(), 0.0);
    EXPECT_DOUBLE_EQ(system.GetTimeBase(), 10.0);
    m_Clock.Advance(2.5);
    EXPECT_DOUBLE_EQ(system.GetElapsedTime(), 2.5);

    // Init keeps the time base.
    system.Init();
    m_Clock.Advance(0.5);
    EXPECT_DOUBLE_EQ(system.GetElapsedTime(), 3.0);

    // A counter that went back below the time base: t + (2147483647 - base), never negative.
    m_Clock.SetTicks(m_Clock.Ticks() -
                     static_cast<int64_t>(12.0 * testsupport::ManualClock::kDefaultFrequency));
    // The counter stood at 10 + 2.5 + 0.5 = 13 s, so taking 12 s away leaves about 1 s, which is
    // under the base of 10. The expected result is then about 1 + 2147483637. The ASSERT makes
    // sure the wrapped case is really reached.
    double t = GetPerformanceTime();
    ASSERT_LT(t, 10.0);
    EXPECT_DOUBLE_EQ(system.GetElapsedTime(), t + (2147483647.0 - 10.0));
}

TEST_F(ClockTest, StepsAreTheWidenedSinglePrecisionConstants) {
    HalixSystemClass system;
    // 0.08f widened to double is not the double 0.08, so an exact comparison needs the cast.
    EXPECT_EQ(system.GetStep(), static_cast<double>(0.08f));
    EXPECT_NE(system.GetStep(), 0.08);
    EXPECT_EQ(system.GetFrameRate(), 20.0f);
    system.Init();
    EXPECT_EQ(system.GetStep(), static_cast<double>(0.01f));
}

TEST_F(ClockTest, FrameRateIsSampledOnlyAfterMoreThanOneSecond) {
    HalixSystemClass system;
    system.Init();
    for (int i = 0; i < 10; ++i) system.Update(0.1);
    EXPECT_NEAR(system.GetRateWindow(), 1.0, 1e-9);
    EXPECT_EQ(system.GetFrameCount(), 10);
    EXPECT_EQ(system.GetFrameRate(), 20.0f);

    system.Update(0.1);  // 11 passes in 1.1 s: 10 fps measured, halfway from 20 gives 15
    EXPECT_EQ(system.GetFrameCount(), 0);
    EXPECT_EQ(system.GetRateWindow(), 0.0);
    EXPECT_NEAR(system.GetFrameRate(), 15.0f, 1e-4);
    EXPECT_EQ(system.GetFrameRate(), system.GetFrameRateAverage());

    // An exact second does not sample.
    system.Update(1.0);
    EXPECT_EQ(system.GetFrameCount(), 1);
    // The measured rate is 2 / 1.5 = 1.33, and halfway from 15 that gives about 8.17.
    system.Update(0.5);  // 2 passes in 1.5 s
    EXPECT_NEAR(system.GetFrameRate(), (15.0 + 2.0 / 1.5) * 0.5, 1e-4);
}

TEST_F(ClockTest, SingletonsRegisterAndClearThemselves) {
    EXPECT_EQ(HalixSystemClass::GetInstance(), nullptr);
    {
        HalixSystemClass system;
        EXPECT_EQ(HalixSystemClass::GetInstance(), &system);
        CTimer timer;
        EXPECT_EQ(CTimer::GetInstance(), &timer);
    }
    EXPECT_EQ(HalixSystemClass::GetInstance(), nullptr);
    EXPECT_EQ(CTimer::GetInstance(), nullptr);
}

TEST_F(ClockTest, TimerKeepsTheServerClock) {
    m_Clock.Advance(3.0);
    CTimer timer;
    EXPECT_EQ(timer.GetStartTime(), 3000u);
    EXPECT_EQ(timer.GetLastTime(), 3000u);
    EXPECT_EQ(timer.GetServerTime(), 0u);

    // 0xFFFFFFFF + 2 does not fit in 32 bits, so the sum shows the carry into the high word.
    timer.AddServerSeconds(0xFFFFFFFFu);
    timer.AddServerSeconds(2);
    EXPECT_EQ(timer.GetServerTime(), 0x100000001ull);
    timer.SetServerTime(500);  // a server message clears the high word
    EXPECT_EQ(timer.GetServerTime(), 500u);

    // Ties the present moment to server second 1000. Part seconds are cut off: 2.999 s later still
    // reads 1002, and one more millisecond makes it 1003.
    timer.SetServerClock(win32::timeGetTime(), 1000);
    m_Clock.Advance(2.999);
    EXPECT_EQ(timer.GetCurrentServerSeconds(), 1002u);
    m_Clock.Advance(0.001);
    EXPECT_EQ(timer.GetCurrentServerSeconds(), 1003u);
}

}  // namespace
