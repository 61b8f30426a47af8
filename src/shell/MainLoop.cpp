#include "shell/MainLoop.h"

#include "core/ClientGlobals.h"
#include "core/DebugTrace.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Time.h"

uint32_t MainLoop::SleepMilliseconds(double frameSeconds) {
    if (!(frameSeconds < kMinimumPass)) return 0;
    // A clock that went backwards must not turn into a long sleep.
    if (frameSeconds < 0.0) frameSeconds = 0.0;
    return static_cast<uint32_t>((kMinimumPass - frameSeconds) * 1000.0);
}

double MainLoop::StepForRate(float frameRate) {
    if (frameRate == 0.0f) return kStepWithoutRate;
    return 1.0 / static_cast<double>(frameRate);
}

void MainLoop::Begin() {
    g_bStartUpRunning = false;
    m_Last = m_Clock.GetElapsedTime();
}

bool MainLoop::DrainMessages() {
    MSG msg;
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
        if (++g_QuitCountdown > 5) win32::PostQuitMessage(0);
    }
    if (!DrainMessages()) g_bQuitGame = true;
    if (m_Stages.CheckDevice()) return false;
    m_Stages.CarryOutPendingWarp();
    m_Stages.TestDevice();

    double step = m_Clock.GetStep();
    double start = GetPerformanceTime();
    m_Stages.ProcessInput(step);
    double inputDone = GetPerformanceTime();
    DebugTrace("globalinput %f\n", inputDone - start);
    m_Stages.Update(step);
    double updateDone = GetPerformanceTime();
    DebugTrace("globalframe %f\n", updateDone - inputDone);
    g_DisplayStartTime = updateDone;
    m_Stages.Display(step);
    DebugTrace("globaldisplay %f\n", GetPerformanceTime() - updateDone);

    double now = m_Clock.GetElapsedTime();
    double frame = now - m_Last;
    if (frame < kMinimumPass) {
        // A rest that truncates to 0 ms still yields once.
        win32::Sleep(SleepMilliseconds(frame));
        now = m_Clock.GetElapsedTime();
        frame = now - m_Last;
    }
    m_Clock.Update(frame);
    m_Last = now;
    m_Clock.SetStep(StepForRate(m_Clock.GetFrameRate()));
    return !g_bQuitGame;
}
