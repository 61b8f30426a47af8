#pragma once
// One pass of the main loop and its pacing: messages, the device test, the warp, then the input,
// update and display stages, each pass taking at least 0.03 seconds.
#include <atomic>
#include <cstdint>
#include <string>

#include "core/ClientGlobals.h"
#include "platform/win32/WinDefs.h"

class HalixSystemClass;

// True while the process starts (set by the program's entry); nothing looks at the quit flag until
// the main loop begins, so a quit signal in that time ends the process itself.
inline std::atomic<bool> g_bStartUpRunning{false};
// Set just before each display stage; the model layer reads and updates it.
inline std::atomic<double> g_DisplayStartTime{0.0};

// What a pass runs, in this order.
class MainLoopStages {
public:
    virtual ~MainLoopStages() = default;
    // True when the device could not be reset and the client must end.
    virtual bool CheckDevice() = 0;
    virtual void CarryOutPendingWarp() = 0;
    // Asks the device whether it is lost and marks it so.
    virtual void TestDevice() = 0;
    virtual void ProcessInput(double step) = 0;
    virtual void Update(double step) = 0;
    virtual void Display(double step) = 0;
};

class MainLoop {
public:
    // The constants are 32-bit floats used in 64-bit arithmetic.
    static constexpr double kMinimumPass = static_cast<double>(0.03f);
    static constexpr double kStepWithoutRate = static_cast<double>(0.1f);

    MainLoop(MainLoopStages& stages, HalixSystemClass& clock) : m_Stages(stages), m_Clock(clock) {}

    // Fixes the clock's time base (the first elapsed-time reading); from here on a quit signal sets
    // the quit flag.
    void Begin();
    // One pass; false when the loop must end.
    bool RunPass();

    // Whole milliseconds a pass of frameSeconds sleeps; 0 from 0.03 seconds on.
    static uint32_t SleepMilliseconds(double frameSeconds);
    // The step the stages get next: 1 / frame rate, or 0.1 at a rate of 0.
    static double StepForRate(float frameRate);

    // What the passes cost the loop's thread, in CPU seconds by stage (ZERAV_FRAME_REPORT logs it).
    struct PassCost {
        int passes = 0;
        double wall = 0.0, messages = 0.0, input = 0.0, update = 0.0, display = 0.0, rest = 0.0;
    };
    // Formats a report line of the passes: their rate and each stage's CPU time per pass.
    static std::string FormatPassCost(const PassCost& cost);

private:
    // Empties the message queue; false when WM_QUIT was taken.
    static bool DrainMessages();
    void NotePassCost(const double (&cpu)[5], double wallEnd);

    MainLoopStages& m_Stages;
    HalixSystemClass& m_Clock;
    double m_Last = 0.0;
    bool m_ReportCost = false;
    PassCost m_Cost;
    double m_CostSince = 0.0;
};
