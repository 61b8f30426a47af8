#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/win32/Messages.h"
#include "core/ClientGlobals.h"
#include "core/HalixSystemClass.h"
#include "shell/MainLoop.h"
#include "core/PerformanceTime.h"
#include "support/ManualClock.h"

namespace {

// Records the stages; each stage can take time on the manual clock.
class FakeStages : public MainLoopStages {
public:
    explicit FakeStages(testsupport::ManualClock& clock) : m_Clock(clock) {}
    bool CheckDevice() override {
        m_Calls.push_back("check");
        return m_EndAtCheck;
    }
    void CarryOutPendingWarp() override { m_Calls.push_back("warp"); }
    void TestDevice() override { m_Calls.push_back("test"); }
    void ProcessInput(double step) override { Stage("input", step); }
    void Update(double step) override { Stage("update", step); }
    void Display(double step) override {
        Stage("display", step);
        m_Clock.Advance(m_PassSeconds);
    }

    std::vector<std::string> m_Calls;
    std::vector<double> m_Steps;
    double m_PassSeconds = 0.0;
    bool m_EndAtCheck = false;

private:
    void Stage(const char* name, double step) {
        m_Calls.push_back(name);
        m_Steps.push_back(step);
    }
    testsupport::ManualClock& m_Clock;
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTime();
        win32::ResetMessageQueue();
        g_bQuitGame = false;
        g_QuitCountdown = 0;
        m_System.Init();
        m_Loop.Begin();
    }
    void TearDown() override {
        g_bQuitGame = false;
        g_QuitCountdown = 0;
        win32::ResetMessageQueue();
        ResetPerformanceTime();
    }

    testsupport::ManualClock m_Clock;
    HalixSystemClass m_System;
    FakeStages m_Stages{m_Clock};
    MainLoop m_Loop{m_Stages, m_System};
};

TEST_F(MainLoopTest, PacingSleepsTheRestOfThirtyMilliseconds) {
    const struct {
        double seconds;
        uint32_t slept;
    } cases[] = {{0.012, 17}, {0.0, 29}, {0.03, 0}, {0.05, 0}};
    uint32_t before = m_Clock.SleptMilliseconds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        m_Stages.m_PassSeconds = c.seconds;
        EXPECT_TRUE(m_Loop.RunPass());
        EXPECT_EQ(m_Clock.SleptMilliseconds() - before, c.slept);
        before = m_Clock.SleptMilliseconds();
    }
    EXPECT_EQ(MainLoop::SleepMilliseconds(-1.0), 29u);
}

TEST_F(MainLoopTest, StagesRunInOrderWithTheStepOfThePassBefore) {
    m_Stages.m_PassSeconds = 0.04;
    ASSERT_TRUE(m_Loop.RunPass());
    EXPECT_EQ(m_Stages.m_Calls,
              (std::vector<std::string>{"check", "warp", "test", "input", "update", "display"}));
    // The first pass uses the clock's start step; all three stages get the same one.
    EXPECT_EQ(m_Stages.m_Steps, (std::vector<double>(3, HalixSystemClass::kInitStep)));
    EXPECT_EQ(m_System.GetStep(), 1.0 / static_cast<double>(m_System.GetFrameRate()));

    EXPECT_EQ(MainLoop::StepForRate(0.0f), static_cast<double>(0.1f));
    EXPECT_DOUBLE_EQ(MainLoop::StepForRate(25.0f), 0.04);
}

TEST_F(MainLoopTest, QuitCountdownPostsQuitInTheFifthPass) {
    m_Stages.m_PassSeconds = 0.03;
    g_QuitCountdown = 1;
    int passes = 0;
    while (m_Loop.RunPass()) {
        ++passes;
        ASSERT_LT(passes, 10);
    }
    // Passes 1 to 5 raise it to 6; the fifth posts WM_QUIT and takes it in its own message drain.
    EXPECT_EQ(passes, 4);
    EXPECT_TRUE(g_bQuitGame);
}

TEST_F(MainLoopTest, QuitFlagOrFailedDeviceEndTheLoop) {
    g_bQuitGame = true;
    EXPECT_FALSE(m_Loop.RunPass());
    EXPECT_EQ(m_Stages.m_Calls.back(), "display");

    g_bQuitGame = false;
    m_Stages.m_Calls.clear();
    m_Stages.m_EndAtCheck = true;
    EXPECT_FALSE(m_Loop.RunPass());
    EXPECT_EQ(m_Stages.m_Calls, std::vector<std::string>{"check"});
}

TEST_F(MainLoopTest, PostedQuitEndsThePassThatTakesIt) {
    win32::PostQuitMessage(0);
    EXPECT_FALSE(m_Loop.RunPass());
    EXPECT_EQ(m_Stages.m_Calls.size(), 6u);
}

}  // namespace
