#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "anim/CRenderControl.h"
#include "anim/HalixAnimCommon.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/Messages.h"
#include "shell/MainLoop.h"
#include "shell/WinMain.h"
#include "shell/ZeravMain.h"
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
    void ProcessInput(double step) override {
        Stage("input", step);
        m_EngineTimes.push_back(GetEngineTime());
    }
    void Update(double step) override { Stage("update", step); }
    void Display(double step) override {
        Stage("display", step);
        m_Clock.Advance(m_PassSeconds);
    }

    std::vector<std::string> m_Calls;
    std::vector<double> m_Steps;
    std::vector<double> m_EngineTimes;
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

// scripts/cpu-share reads this line: with ZERAV_FRAME_REPORT set, every five seconds of passes the loop
// logs their count and rate, once, and starts counting afresh.
TEST_F(MainLoopTest, FrameReportLogsThePassesOfEachFiveSeconds) {
    std::vector<std::string> lines;
    SetClientLogSink([&](std::string_view line) { lines.emplace_back(line); });
    setenv("ZERAV_FRAME_REPORT", "1", 1);
    m_Loop.Begin();
    unsetenv("ZERAV_FRAME_REPORT");
    m_Stages.m_PassSeconds = 0.04;
    for (int pass = 0; pass < 130; ++pass) ASSERT_TRUE(m_Loop.RunPass());
    SetClientLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("frame cost: 125 passes in 5.00 s (25.0 per second)"), std::string::npos)
        << lines[0];

    // Without the variable nothing is logged.
    lines.clear();
    SetClientLogSink([&](std::string_view line) { lines.emplace_back(line); });
    m_Loop.Begin();
    for (int pass = 0; pass < 130; ++pass) ASSERT_TRUE(m_Loop.RunPass());
    SetClientLogSink(nullptr);
    EXPECT_TRUE(lines.empty());
}

TEST_F(MainLoopTest, ARestBelowOneMillisecondYieldsAndReadsTheClockAgain) {
    m_Clock.SetSleepOverhead(0.001);
    m_Stages.m_PassSeconds = 0.0295;
    int calls = m_Clock.SleepCalls();
    ASSERT_TRUE(m_Loop.RunPass());
    EXPECT_EQ(m_Clock.SleepCalls(), calls + 1);
    EXPECT_EQ(m_Clock.SleptMilliseconds(), 0u);
    // The next pass counts from the time read after that Sleep(0): 12 ms leave 17 ms to sleep.
    m_Stages.m_PassSeconds = 0.012;
    ASSERT_TRUE(m_Loop.RunPass());
    EXPECT_EQ(m_Clock.SleptMilliseconds(), 17u);
    // A pass of 0.03 s or more does not sleep at all.
    calls = m_Clock.SleepCalls();
    m_Stages.m_PassSeconds = 0.03;
    ASSERT_TRUE(m_Loop.RunPass());
    EXPECT_EQ(m_Clock.SleepCalls(), calls);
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

// Each pass stores the performance time as the engine time before its stages run, so a texture scroll moves
// in frames where no actor animates.
TEST_F(MainLoopTest, EveryPassSetsTheEngineTime) {
    m_Stages.m_PassSeconds = 0.05;
    ASSERT_TRUE(m_Loop.RunPass());
    SetEngineTime(-7.0);
    const HalixUvAnimation scroll(1.0f, 0.0f);
    float u0 = 0, v = 0, u1 = 0;
    ASSERT_TRUE(m_Loop.RunPass());
    scroll.GetShift(u0, v);
    ASSERT_TRUE(m_Loop.RunPass());
    scroll.GetShift(u1, v);
    ASSERT_EQ(m_Stages.m_EngineTimes.size(), 3u);
    EXPECT_NEAR(m_Stages.m_EngineTimes[1], 0.05, 1e-9) << "not the value set between the passes";
    EXPECT_NEAR(m_Stages.m_EngineTimes[2] - m_Stages.m_EngineTimes[1], 0.05, 1e-9);
    EXPECT_EQ(GetEngineTime(), m_Stages.m_EngineTimes[2]);
    EXPECT_GT(u1, u0);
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

// A child with the program's quit signals raises signal at itself, then stalls; its exit status.
int StatusOfChildWithQuitSignals(bool startingUp, int signal) {
    pid_t child = fork();
    if (child == 0) {
        InstallQuitSignals();
        g_bStartUpRunning = startingUp;
        g_bQuitGame = false;
        raise(signal);
        // A start-up stalled in a step that never looks at the quit flag.
        for (int i = 0; i < 300 && !g_bQuitGame; ++i) usleep(10000);
        _exit(g_bQuitGame ? 7 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(QuitSignalTest, DuringStartUpTheProcessEndsWithAFailure) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        int status = StatusOfChildWithQuitSignals(true, signal);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kStartUpInterruptedBase + signal);
    }
    // Once the main loop runs, the signal only sets the quit flag.
    int status = StatusOfChildWithQuitSignals(false, SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
