#pragma once
// Windows and their procedures on SDL2. A window's client area is the SDL window; the desktop draws
// any frame, so AdjustWindowRect adds nothing and window and client rectangles are the same size.
// Headless (Display.h) a window is only a handle with a procedure and a rectangle at (0, 0).
// Main thread only, like the windows they stand for.
#include <string_view>

#include "platform/win32/WinDefs.h"

namespace win32 {

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    // The executable's icon resource number, the cursor and the background have no meaning here.
    int iconResource = 0;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// 0 when the class has no name or procedure, or is already registered.
ATOM RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const char* className, HINSTANCE instance);

// Sends WM_CREATE before returning; a procedure answering -1 destroys the window (result null).
HWND CreateWindowEx(DWORD exStyle, const char* className, std::string_view title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HINSTANCE instance);
// Sends WM_DESTROY, then frees the window; messages still queued for it are dropped.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
bool SetWindowText(HWND window, std::string_view title);

bool AdjustWindowRect(RECT* rect, DWORD style, bool hasMenu);
bool GetClientRect(HWND window, RECT* rect);
bool GetWindowRect(HWND window, RECT* rect);
LONG GetWindowLong(HWND window, int index);
// GWL_STYLE: a style without WS_CAPTION makes the window borderless.
LONG SetWindowLong(HWND window, int index, LONG value);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

bool ScreenToClient(HWND window, POINT* point);
bool ClientToScreen(HWND window, POINT* point);
// The cursor in screen coordinates, as last reported by the mouse events.
bool GetCursorPos(POINT* point);
bool SetCursorPos(int x, int y);

// Sends WM_KILLFOCUS to the window losing focus and WM_SETFOCUS to the new one; returns the old.
HWND SetFocus(HWND window);
HWND GetFocus();

// Calls the window's procedure at once.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CLOSE destroys the window; Alt+F4 and SC_CLOSE close it; everything else answers 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GWL_WNDPROC replaces (subclasses) the window's procedure and answers the previous one; other
// indexes behave as GetWindowLong/SetWindowLong.
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The parent of a WS_CHILD window (children have no SDL window; keys reach them through the focus).
HWND GetParent(HWND window);
// WM_GETTEXT / WM_GETTEXTLENGTH: the title, or an edit window's text. size counts the terminator.
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
bool UpdateWindow(HWND window);
// The thread's caret, in client coordinates of the window that owns it (edit windows keep it).
bool SetCaretPos(int x, int y);
bool GetCaretPos(POINT* point);

// The SDL_Window behind a window, or null (headless, or no such window). For the device layer.
void* GetNativeWindow(HWND window);
// The window an SDL window id belongs to, or null.
HWND WindowFromNativeId(uint32_t sdlWindowId);

}  // namespace win32
