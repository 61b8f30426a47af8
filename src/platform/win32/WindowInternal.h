#pragma once
// State shared by the window, message queue and SDL event code of the layer. Not for game code.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/WinDefs.h"

namespace win32::detail {

struct WindowRecord {
    std::string className;
    std::string title;
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool destroying = false;
    SDL_Window* sdl = nullptr;
    // WS_CHILD windows have no SDL window of their own; their position is relative to the parent.
    HWND parent = nullptr;
    uint32_t sdlId = 0;
};

struct InputState {
    bool shift = false;
    bool control = false;
    bool leftAlt = false;
    bool rightAlt = false;
    WPARAM buttons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    POINT cursor;        // screen coordinates
};

struct WindowSystem {
    std::mutex mutex;
    std::map<uintptr_t, WindowRecord> windows;  // by handle value
    uintptr_t nextHandle = 1;
    HWND focus = nullptr;
    std::deque<MSG> queue;
    std::condition_variable posted;
    InputState input;
    // Alt went down and another key came before it was released: its release is a plain WM_KEYUP.
    bool altCombined = false;
    // The key state as of the last message taken from the queue (GetKeyState).
    BYTE keyState[256] = {};
    bool sdlVideo = false;
};

// Everything behind one lock; the procedures are never called with it held.
WindowSystem& System();

inline uintptr_t HandleValue(HWND window) {
    return reinterpret_cast<uintptr_t>(window);
}
inline HWND HandleOf(uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

// With the lock held: the record of a window, or null.
WindowRecord* FindLocked(HWND window);
// With the lock held: the window SDL input goes to (by SDL id, else the focus, else the first).
HWND InputTargetLocked(uint32_t sdlWindowId);
// With the lock held: where keys and typed text go: the focus window when it is the target or one of
// its child windows, else the target.
HWND KeyboardTargetLocked(HWND target);
// With the lock held: whether window is ancestor itself or one of its descendants.
bool IsSelfOrDescendantLocked(HWND window, HWND ancestor);
// With the lock held: append one message, stamped with the time and cursor.
void PostLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32::detail
