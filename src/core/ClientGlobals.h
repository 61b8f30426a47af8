#pragma once
// Process-wide handles and values that start-up sets and the rest of the client reads.
// Header-only: every library may read them without linking the shell.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win32/WinDefs.h"

inline HINSTANCE g_hInstance = nullptr;
inline HWND g_hWnd = nullptr;

// The client area, and the display mode in full screen; display-mode changes update them.
inline int g_ScreenWidth = 1024;
inline int g_ScreenHeight = 768;

// The working folder and the executable's path as they were when the process started.
inline std::string g_StartDirectory;
inline std::string g_ModuleFileName;

// Set by WM_DESTROY, WM_QUIT and the parts of the client that end it; the main loop ends after the
// pass in which it is set.
inline std::atomic<bool> g_bQuitGame{false};
// A message box or window that asks the client to quit sets this to 1 (unless it is already set);
// each pass of the main loop then adds 1 and posts WM_QUIT once it passes 5.
inline std::atomic<int32_t> g_QuitCountdown{0};
// Set by SIGINT/SIGTERM; kept apart so that a signal during start-up outlives the manager's reset of
// the quit flag.
inline std::atomic<bool> g_bQuitSignalled{false};

// 1 from the end of loading into the world (the loading sheet sets it) until the game frame is
// destroyed.
inline std::atomic<bool> g_InWorldFlag{false};

// The client's debug flag: rare server faults are also sent as bug reports while it is set.
inline uint8_t g_bClientDebug = 0;
