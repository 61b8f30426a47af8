#pragma once
// The thread's message queue. Posted messages and the window system's input (SDL events, turned
// into WM_ messages with Windows' packing of keys, characters, buttons, moves and the wheel) wait
// here in order until PeekMessage or GetMessage takes them. PostMessage may be called from any
// thread; the rest belongs to the main thread.
#include <cstddef>
#include <cstdint>

#include "platform/win32/WinDefs.h"

namespace win32 {

// filterMin = filterMax = 0 takes every message; window null takes messages of any window.
bool PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; returns 0 for WM_QUIT, else 1.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Key-down messages of Backspace, Tab, Enter, Escape and Ctrl+letter post their WM_CHAR (typed
// text arrives as WM_CHAR from the text input). Returns whether a character was posted.
bool TranslateMessage(const MSG* msg);
// Hands the message to its window's procedure; messages for gone windows are dropped (0).
LRESULT DispatchMessage(const MSG* msg);

// False when the window is not null and not a window.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// The key state as of the last key message taken from the queue: the high bit while the key is
// down, the low bit toggled by each press. Shift, Control and Menu also have left and right codes.
int16_t GetKeyState(int virtualKey);
// The state right now: the mouse buttons as the window system last reported them, other keys as
// GetKeyState; the high bit while down.
int16_t GetAsyncKeyState(int virtualKey);

// Reads what the window system has for us into the queue (PeekMessage does this itself).
void PumpWindowEvents();
size_t QueuedMessageCount();
// Drops every queued message and forgets the input state (held keys and buttons); for tests.
void ResetMessageQueue();

}  // namespace win32
