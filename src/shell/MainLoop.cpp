/*
 * Runs the client's passes and paces them. Begin must come before the first RunPass, since it
 * takes the time reading against which that pass is measured. A pass drains messages, checks the
 * device, runs input, update and display with the step worked out at the end of the previous pass,
 * then sleeps off the unused time. With cost reporting on, thread CPU readings between the stages
 * are summed and logged at intervals.
 */
#include "shell/MainLoop.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "anim/HalixAnimCommon.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "effect/polygon/PolygonEffects.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"

namespace {

// With ZERAV_FRAME_REPORT set the loop logs, every this many seconds, what its passes cost the thread.
constexpr double kCostReportSeconds = 5.0;

// CPU time of the calling thread only, so time spent sleeping or waiting hardly counts.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

uint32_t MainLoop::SleepMilliseconds(double frameSeconds) {
    // The negated comparison also catches NaN, which would otherwise reach the integer conversion.
    if (!(frameSeconds < kMinimumPass)) return 0;
    // A clock that went backwards must not turn into a long sleep.
    if (frameSeconds < 0.0) frameSeconds = 0.0;
    // The fraction is cut off: a pass of 0.0105 seconds leaves about 19.5 ms and sleeps 19.
    return static_cast<uint32_t>((kMinimumPass - frameSeconds) * 1000.0);
}

double MainLoop::StepForRate(float frameRate) {
    if (frameRate == 0.0f) return kStepWithoutRate;
    return 1.0 / static_cast<double>(frameRate);
}

void MainLoop::Begin() {
    g_bStartUpRunning = false;
    m_Last = m_Clock.GetElapsedTime();
    m_ReportCost = std::getenv("ZERAV_FRAME_REPORT") != nullptr;
    m_CostSince = GetPerformanceTime();
    SweepPolyDataCache();
}

std::string MainLoop::FormatPassCost(const PassCost& cost) {
    // Zero passes are divided as one, so an empty report prints zeros instead of dividing by zero.
    const double passes = cost.passes > 0 ? cost.passes : 1;
    const double busy = cost.messages + cost.input + cost.update + cost.display + cost.rest;
    char text[320];
    std::snprintf(
        text, sizeof text,
        "frame cost: %d passes in %.2f s (%.1f per second), main thread %.1f%% of a core; CPU ms per "
        "pass: messages %.2f, input %.2f, update %.2f, display %.2f, rest %.2f",
        cost.passes, cost.wall, cost.wall > 0 ? cost.passes / cost.wall : 0.0,
        cost.wall > 0 ? 100.0 * busy / cost.wall : 0.0, 1000.0 * cost.messages / passes,
        1000.0 * cost.input / passes, 1000.0 * cost.update / passes, 1000.0 * cost.display / passes,
        1000.0 * cost.rest / passes);
    return text;
}

void MainLoop::NotePassCost(const double (&cpu)[5], double wallEnd) {
    m_Cost.passes++;
    m_Cost.messages += cpu[1] - cpu[0];
    m_Cost.input += cpu[2] - cpu[1];
    m_Cost.update += cpu[3] - cpu[2];
    m_Cost.display += cpu[4] - cpu[3];
    // Wall time is the span since the last report, not a sum, so it is assigned while the stage
    // costs are added up.
    m_Cost.wall = wallEnd - m_CostSince;
    if (m_Cost.wall < kCostReportSeconds) return;
    ClientLog("%s", FormatPassCost(m_Cost).c_str());
    m_Cost = PassCost();
    m_CostSince = wallEnd;
}

bool MainLoop::DrainMessages() {
    MSG msg;
    // Peeking first keeps GetMessage from blocking on an empty queue. GetMessage returns 0 for
    // WM_QUIT, which ends the drain.
    while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!win32::GetMessage(&msg, nullptr, 0, 0)) return false;
        win32::TranslateMessage(&msg);
        win32::DispatchMessage(&msg);
    }
    return true;
}

bool MainLoop::RunPass() {
    if (g_QuitCountdown.load() > 0) {
        DebugTrace("want to quit !\n");
        // A countdown starting at 1 reaches 6 on the fifth pass and posts the quit message, which
        // the drain below can take in the same pass.
        if (++g_QuitCountdown > 5) win32::PostQuitMessage(0);
    }
    double cpu[5] = {};
    if (m_ReportCost) cpu[0] = ThreadCpuSeconds();
    // The flag does not cut the pass short; the stages still run and the return value reports the
    // end.
    if (!DrainMessages()) g_bQuitGame = true;
    win32::DispatchTimers();
    if (m_Stages.CheckDevice()) return false;
    m_Stages.CarryOutPendingWarp();
    m_Stages.TestDevice();

    double step = m_Clock.GetStep();
    double start = GetPerformanceTime();
    // Texture scrolls read the engine time; it moves every pass, not only when an actor animates.
    SetEngineTime(start);
    if (m_ReportCost) cpu[1] = ThreadCpuSeconds();
    m_Stages.ProcessInput(step);
    double inputDone = GetPerformanceTime();
    if (m_ReportCost) cpu[2] = ThreadCpuSeconds();
    DebugTrace("globalinput %f\n", inputDone - start);
    m_Stages.Update(step);
    double updateDone = GetPerformanceTime();
    if (m_ReportCost) cpu[3] = ThreadCpuSeconds();
    DebugTrace("globalframe %f\n", updateDone - inputDone);
    g_DisplayStartTime = updateDone;
    m_Stages.Display(step);
    if (m_ReportCost) cpu[4] = ThreadCpuSeconds();
    DebugTrace("globaldisplay %f\n", GetPerformanceTime() - updateDone);

    double now = m_Clock.GetElapsedTime();
    double frame = now - m_Last;
    if (frame < kMinimumPass) {
        // A rest that truncates to 0 ms still yields once.
        win32::Sleep(SleepMilliseconds(frame));
        // Measured again after the sleep, so the clock is given the whole pass including the rest.
        now = m_Clock.GetElapsedTime();
        frame = now - m_Last;
    }
    m_Clock.Update(frame);
    m_Last = now;
    m_Clock.SetStep(StepForRate(m_Clock.GetFrameRate()));
    if (m_ReportCost) {
        const double end = ThreadCpuSeconds();
        // The rest must be added before NotePassCost, which may log the totals and reset them.
        m_Cost.rest += end - cpu[4];
        NotePassCost(cpu, GetPerformanceTime());
    }
    return !g_bQuitGame;
}
