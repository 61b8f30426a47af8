#pragma once
// The main window's procedure: window messages become calls on the current document frame through
// the frame manager, the input device's mouse words are kept up to date, and the Windows behaviours
// that would disturb a full-screen game (Alt menu, screen saver, monitor power-down) are suppressed.
#include <functional>

#include "core/Hook.h"
#include "platform/win32/WinDefs.h"

// Messages of the client's own.
constexpr UINT WM_DIAGNOSTIC_CHAT_LINE = 0x1401;
constexpr UINT WM_NETWORK_ERROR_BOX = 0x800E;

// What the procedure needs of the camera and entities (sound and chat go through the service hub).
struct MainWindowProcHooks {
    // Swings the game camera behind or in front of the local player.
    Hook<std::function<void()>> swingCamera{"MainWindowProcHooks.swingCamera"};
    Hook<std::function<bool()>> localPlayerExists{"MainWindowProcHooks.localPlayerExists"};
    // The diagnostic logging library's message callback, set by a chat command.
    Hook<std::function<const char*()>> diagnosticMessage{"MainWindowProcHooks.diagnosticMessage"};
};

MainWindowProcHooks& WindowProcHooks();

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The position at which the frame manager was last told about the mouse.
POINT GetLastNotifiedMousePosition();
void ResetLastNotifiedMousePosition();
