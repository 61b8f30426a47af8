#pragma once
// The process start-up: launch values, system information, the main window, the clock, the console
// variables, translation mode, the text tables, the game client manager and its main loop.
#include <string_view>

#include "platform/win32/WinDefs.h"

// Exit codes of the start-up's failures (the launcher and scripts see them).
constexpr int kStartUpFailed = 1;
constexpr int kStartUpAborted = -1;
// A quit signal (SIGINT, SIGTERM) before the main loop runs ends the process with this plus the
// signal's number, as a shell reports it.
constexpr int kStartUpInterruptedBase = 128;

// Set by "--wiring-report": start-up builds every manager, prints the wiring report to standard output
// and ends (0 when the wiring passes, 1 when not) instead of running the main loop.
inline bool g_bWiringReportOnly = false;

// Reads the launcher's argument from the process arguments (win32::SetProcessArguments).
// Returns 0 when the client ended normally, kStartUpAborted when the user declined to start without
// the launcher or the manager could not be allocated, else kStartUpFailed.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand);

// Registers the window class and creates the main window with a client area of width x height.
HWND CreateMainWindow(HINSTANCE instance, const char* name, int width, int height);

// Starts the error reporter of the program folder with the report text; false when it cannot.
bool StartErrorReporter(std::string_view programFolder, std::string_view report);

// Destroys the clock and console variables that start-up keeps for the rest of the process.
void ReleaseStartUpObjectsForTesting();
