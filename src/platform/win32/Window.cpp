/*
 * Provides the Win32 window calls on top of SDL. Each window is a record in one table keyed by
 * handle; a top-level window may also own an SDL window, while child windows and headless runs
 * have the record alone. RegisterClass stores a procedure under a case-blind class name,
 * CreateWindowEx copies it into the record, and SendMessage looks it up there and calls it. One
 * mutex guards the table, classes, focus and queue, and functions ending in Locked expect the
 * caller to hold it. It must be free whenever a window procedure runs, because procedures call
 * back into these functions.
 */
#include "platform/win32/Window.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Display.h"
#include "platform/win32/EditWindow.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowInternal.h"

namespace win32 {
namespace detail {

WindowSystem& System() {
    static WindowSystem* system = new WindowSystem;  // lives to the end: windows may outlive statics
    return *system;
}

// The pointer leads into the table, so it is good only while the caller holds the lock; once that
// is released, another call may erase the record.
WindowRecord* FindLocked(HWND window) {
    auto& windows = System().windows;
    auto it = windows.find(HandleValue(window));
    return it == windows.end() ? nullptr : &it->second;
}

// Falls back in steps: the window with this SDL id, the focus window if its record still exists,
// the first window in the table, then null. An id of 0 names no SDL window and skips the search.
HWND InputTargetLocked(uint32_t sdlWindowId) {
    auto& system = System();
    if (sdlWindowId != 0) {
        for (auto& [handle, record] : system.windows)
            if (record.sdlId == sdlWindowId) return HandleOf(handle);
    }
    if (system.focus && FindLocked(system.focus)) return system.focus;
    if (!system.windows.empty()) return HandleOf(system.windows.begin()->first);
    return nullptr;
}

// Climbs the parent links from window. A window counts as its own descendant, so equal arguments
// give true on the first step.
bool IsSelfOrDescendantLocked(HWND window, HWND ancestor) {
    // Bounded: a parent chain cannot be longer than the number of windows.
    size_t steps = System().windows.size() + 1;
    while (window && steps-- > 0) {
        if (window == ancestor) return true;
        WindowRecord* record = FindLocked(window);
        // A handle without a record ends the climb, and the answer is false.
        window = record ? record->parent : nullptr;
    }
    return false;
}

// Keys aimed at a window go to the focused window inside it, such as an edit box in a main window.
// A focus outside that window's tree is ignored and the target keeps the input.
HWND KeyboardTargetLocked(HWND target) {
    HWND focus = System().focus;
    if (focus && focus != target && FindLocked(focus) && IsSelfOrDescendantLocked(focus, target))
        return focus;
    return target;
}

}  // namespace detail

namespace {

using detail::FindLocked;
using detail::System;
using detail::WindowRecord;

// name owns the spelling given at registration; the name pointer inside windowClass is cleared, so
// it must not be read.
struct ClassRecord {
    WNDCLASS windowClass;
    std::string name;
};
std::map<std::string, ClassRecord>& Classes() {
    static auto* classes = new std::map<std::string, ClassRecord>;
    return *classes;
}

// Makes the key of the class table, so "EDIT" and "edit" find the same class.
std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = CrtToLower(c);
    return out;
}

// A window destroyed from outside (not closed through the window manager) turns the next draw into
// an X protocol error, which Xlib's default handler answers by ending the process at once. Close the
// client the normal way instead: the quit event becomes WM_CLOSE on the main window.
int OnXError(void*, void*) {
    // One lost window can raise many errors; the exchange lets only the first push a quit event.
    static std::atomic<bool> s_Reported{false};
    if (!s_Reported.exchange(true)) {
        std::fprintf(stderr, "window: X protocol error (the window is gone?); closing the client\n");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // Xlib ignores the value; that the handler returns at all is what keeps the process running.
    return 0;
}

void GuardAgainstXErrors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has loaded Xlib by now; take it without loading anything new.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // With RTLD_NOLOAD a null result means the library is not in the process, so there is no
    // handler to replace.
    if (!x11) return;
    using Handler = int (*)(void*, void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetErrorHandler"))) set(&OnXError);
    // Gives back only the reference taken by dlopen above; the one SDL holds keeps the library,
    // and so the handler, in place.
    dlclose(x11);
}

// Can be called for each new window: once video runs it returns at once. A failure is not
// remembered, so the next window tries again.
bool StartSdlVideo() {
    auto& system = System();
    if (system.sdlVideo) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: no video (%s); running without a window\n", SDL_GetError());
        return false;
    }
    system.sdlVideo = true;
    GuardAgainstXErrors();
    return true;
}

// Must run after the destroyed window's record is erased, or its leftover sdl pointer would count
// as a window in use.
void StopSdlVideoWhenUnused() {
    auto& system = System();
    if (!system.sdlVideo) return;
    for (auto& [handle, record] : system.windows)
        if (record.sdl) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    system.sdlVideo = false;
}

SDL_Window* MakeSdlWindow(const WindowRecord& record, bool useDefaultPosition) {
    if (!StartSdlVideo()) return nullptr;
    std::string title = CodePageToUtf8(record.title);
    int x = useDefaultPosition ? SDL_WINDOWPOS_UNDEFINED : record.x;
    int y = useDefaultPosition ? SDL_WINDOWPOS_UNDEFINED : record.y;
    // Stays hidden until ShowWindow, which CreateWindowEx calls only after the procedure has
    // accepted WM_CREATE.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!(record.style & WS_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
    // The device layer draws into this window with OpenGL where the video driver has it. Mesa's
    // threaded dispatch is read when the window's GL screen is made, here: this thread then only records
    // GL commands while a software driver's vertex work and triangle setup run on the driver's own
    // thread. A user's own setting wins.
    setenv("mesa_glthread", "true", 0);
    // A HiDPI desktop gives the drawable its real pixels; the frame is scaled into them.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, record.width, record.height,
                                          flags | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    // Second try with neither OpenGL nor HiDPI, for a video driver that cannot make a GL window.
    if (!window) window = SDL_CreateWindow(title.c_str(), x, y, record.width, record.height, flags);
    if (!window) std::fprintf(stderr, "window: cannot create \"%s\" (%s)\n", title.c_str(), SDL_GetError());
    return window;
}

// Copies the pointer out and releases the lock before the caller runs the procedure, which may
// need that lock itself.
WNDPROC ProcOf(HWND window) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    return record ? record->proc : nullptr;
}

}  // namespace

// Returns 0 for a missing or empty name, a missing procedure, or a name already registered in
// whatever case.
ATOM RegisterClass(const WNDCLASS& windowClass) {
    if (!windowClass.lpszClassName || !*windowClass.lpszClassName || !windowClass.lpfnWndProc) return 0;
    std::lock_guard<std::mutex> lock(System().mutex);
    std::string key = LowerAscii(windowClass.lpszClassName);
    auto& classes = Classes();
    if (classes.count(key)) return 0;
    ClassRecord record{windowClass, windowClass.lpszClassName};
    // The caller's string may not live as long as the class, so only the copy in name is kept.
    record.windowClass.lpszClassName = nullptr;
    classes.emplace(key, record);
    // Non-zero, so it reads as success; CreateWindowEx finds classes by name and not by this
    // number.
    return static_cast<ATOM>(0xC000 + classes.size());
}

// Windows of the class live on, since each record has its own copy of the procedure and class
// style.
bool UnregisterClass(const char* className, HINSTANCE) {
    if (!className) return false;
    std::lock_guard<std::mutex> lock(System().mutex);
    return Classes().erase(LowerAscii(className)) > 0;
}

// Checks parent and class, makes the SDL window, enters the record in the table and only then
// sends WM_CREATE, so the procedure can already use its handle. The lock is taken in short blocks
// and is free when messages are sent.
HWND CreateWindowEx(DWORD exStyle, const char* className, std::string_view title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HINSTANCE) {
    // Comes before the class lookup below, so callers can create edit boxes without registering
    // the class.
    if (className && LowerAscii(className) == "edit") RegisterEditWindowClass();
    WindowRecord record;
    {
        std::lock_guard<std::mutex> lock(System().mutex);
        if ((style & WS_CHILD) && !FindLocked(parent)) return nullptr;
    }
    // A parent given without WS_CHILD is not recorded: such a window is top-level and is not
    // destroyed along with that parent.
    record.parent = (style & WS_CHILD) ? parent : nullptr;
    {
        std::lock_guard<std::mutex> lock(System().mutex);
        auto it = className ? Classes().find(LowerAscii(className)) : Classes().end();
        if (it == Classes().end()) return nullptr;
        record.className = it->second.name;
        record.proc = it->second.windowClass.lpfnWndProc;
        record.classStyle = it->second.windowClass.style;
    }
    record.title = std::string(title);
    // Visibility lives in the record's visible flag, which the ShowWindow call at the end sets.
    record.style = style & ~WS_VISIBLE;
    record.exStyle = exStyle;
    bool defaultPosition = x == CW_USEDEFAULT;
    record.x = defaultPosition ? 0 : x;
    // A default x makes y irrelevant: CW_USEDEFAULT with y 50 starts at 0, 0, and SDL picks the
    // place.
    record.y = defaultPosition || y == CW_USEDEFAULT ? 0 : y;
    // The whole || test is the condition: a width of 0 or CW_USEDEFAULT becomes 640, while 1 is
    // kept.
    record.width = width == CW_USEDEFAULT || width < 1 ? 640 : width;
    record.height = height == CW_USEDEFAULT || height < 1 ? 480 : height;
    if (!IsHeadless() && !record.parent) {
        std::lock_guard<std::mutex> lock(System().mutex);
        record.sdl = MakeSdlWindow(record, defaultPosition);
        if (record.sdl) {
            record.sdlId = SDL_GetWindowID(record.sdl);
            // The window may have been placed elsewhere than asked; the real position is stored
            // because ScreenToClient and ClientToScreen calculate with it.
            SDL_GetWindowPosition(record.sdl, &record.x, &record.y);
        }
    }
    HWND handle;
    {
        std::lock_guard<std::mutex> lock(System().mutex);
        auto& system = System();
        handle = detail::HandleOf(system.nextHandle++);
        system.windows.emplace(detail::HandleValue(handle), record);
    }
    // -1 refuses the window. It is already in the table by now, so it has to go through
    // DestroyWindow, which also sends it WM_DESTROY.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return handle;
}

// Works in stages, with the lock released in between because procedures run: mark the window,
// destroy its children, send the two farewell messages, then free the SDL window and the record.
bool DestroyWindow(HWND window) {
    auto& system = System();
    {
        std::lock_guard<std::mutex> lock(system.mutex);
        WindowRecord* record = FindLocked(window);
        // A procedure that destroys its window again from WM_DESTROY gets no second WM_DESTROY.
        if (!record || record->destroying) return false;
        record->destroying = true;
        // The focus passes to the parent, or to nothing for a top-level window, without focus
        // messages.
        if (system.focus == window) system.focus = record->parent;
    }
    // Handles are collected first, because each child's DestroyWindow takes the lock and erases
    // from the map being walked.
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(system.mutex);
        for (auto& [handle, record] : system.windows)
            if (record.parent == window) children.push_back(detail::HandleOf(handle));
    }
    for (HWND child : children) DestroyWindow(child);
    SendMessage(window, WM_DESTROY, 0, 0);
    SendMessage(window, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> lock(system.mutex);
    // Looked up afresh, since the pointer from the first block is not valid across the unlocked
    // messages.
    WindowRecord* record = FindLocked(window);
    if (record && record->sdl) SDL_DestroyWindow(record->sdl);
    system.windows.erase(detail::HandleValue(window));
    // Without this, queued messages would still name a handle that has no record.
    std::erase_if(system.queue, [window](const MSG& m) { return m.hwnd == window; });
    StopSdlVideoWhenUnused();
    return true;
}

bool IsWindow(HWND window) {
    std::lock_guard<std::mutex> lock(System().mutex);
    return FindLocked(window) != nullptr;
}

// Returns whether the window was visible before, not whether the call worked. A minimized window
// counts as not visible.
bool ShowWindow(HWND window, int command) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record) return false;
    bool wasVisible = record->visible;
    record->visible = command != SW_HIDE && command != SW_MINIMIZE;
    if (record->sdl) {
        if (command == SW_HIDE)
            SDL_HideWindow(record->sdl);
        else if (command == SW_MINIMIZE)
            SDL_MinimizeWindow(record->sdl);
        else {
            SDL_ShowWindow(record->sdl);
            if (command == SW_RESTORE) SDL_RestoreWindow(record->sdl);
        }
    }
    return wasVisible;
}

bool IsWindowVisible(HWND window) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    return record && record->visible;
}

bool SetWindowText(HWND window, std::string_view title) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record) return false;
    record->title = std::string(title);
    // SDL wants UTF-8, while the record keeps the code page bytes that WM_GETTEXT hands back.
    if (record->sdl) SDL_SetWindowTitle(record->sdl, CodePageToUtf8(title).c_str());
    return true;
}

// Leaves the rectangle as it is: SDL window sizes are client sizes, so no room has to be added for
// the border.
bool AdjustWindowRect(RECT* rect, DWORD, bool) {
    return rect != nullptr;
}

bool GetClientRect(HWND window, RECT* rect) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record || !rect) return false;
    *rect = RECT{0, 0, record->width, record->height};
    return true;
}

bool GetWindowRect(HWND window, RECT* rect) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record || !rect) return false;
    *rect = RECT{record->x, record->y, record->x + record->width, record->y + record->height};
    return true;
}

// 0 stands for an unknown window or index, but can also be a real style value.
LONG GetWindowLong(HWND window, int index) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(record->style | (record->visible ? WS_VISIBLE : 0));
    if (index == GWL_EXSTYLE) return static_cast<LONG>(record->exStyle);
    return 0;
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record) return 0;
    if (index == GWL_STYLE) {
        LONG old = static_cast<LONG>(record->style | (record->visible ? WS_VISIBLE : 0));
        // WS_VISIBLE in the new value is dropped; ShowWindow and SWP_SHOWWINDOW are the ways to
        // change visibility.
        record->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        if (record->sdl)
            SDL_SetWindowBordered(record->sdl, (record->style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
        return old;
    }
    if (index == GWL_EXSTYLE) {
        LONG old = static_cast<LONG>(record->exStyle);
        record->exStyle = static_cast<DWORD>(value);
        return old;
    }
    return 0;
}

bool SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record) return false;
    if (!(flags & SWP_NOMOVE)) {
        record->x = x;
        record->y = y;
        if (record->sdl) SDL_SetWindowPosition(record->sdl, x, y);
    }
    // A width or height of 0 or less leaves the size alone, while the move above still takes
    // effect.
    if (!(flags & SWP_NOSIZE) && width > 0 && height > 0) {
        record->width = width;
        record->height = height;
        if (record->sdl) SDL_SetWindowSize(record->sdl, width, height);
    }
    if (flags & SWP_SHOWWINDOW) {
        record->visible = true;
        if (record->sdl) SDL_ShowWindow(record->sdl);
    }
    return true;
}

// Subtracts the stored position: for a window at 100, 50 the screen point 130, 70 becomes 30, 20.
// ClientToScreen is the reverse.
bool ScreenToClient(HWND window, POINT* point) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record || !point) return false;
    point->x -= record->x;
    point->y -= record->y;
    return true;
}

bool ClientToScreen(HWND window, POINT* point) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    if (!record || !point) return false;
    point->x += record->x;
    point->y += record->y;
    return true;
}

// Reads the position kept in the input state and does not ask SDL.
bool GetCursorPos(POINT* point) {
    if (!point) return false;
    std::lock_guard<std::mutex> lock(System().mutex);
    *point = System().input.cursor;
    return true;
}

bool SetCursorPos(int x, int y) {
    std::lock_guard<std::mutex> lock(System().mutex);
    auto& system = System();
    system.input.cursor = POINT{x, y};
    for (auto& [handle, record] : system.windows) {
        // The pointer is warped only inside the window that has the input focus; with none, just
        // the stored position changes.
        if (record.sdl && (SDL_GetWindowFlags(record.sdl) & SDL_WINDOW_INPUT_FOCUS)) {
            POINT at{x - record.x, y - record.y};
            int frameWidth = 0, frameHeight = 0;
            // The offset is in frame pixels, while SDL expects its own window units. When no frame
            // size is available, the offset is used unconverted.
            if (GetWindowFrameSize(record.sdl, &frameWidth, &frameHeight))
                at = FramePointToSdlWindow(record.sdl, at.x, at.y, frameWidth, frameHeight);
            SDL_WarpMouseInWindow(record.sdl, at.x, at.y);
            break;
        }
    }
    return true;
}

// Null can mean a bad handle as well as that nothing had the focus before.
HWND SetFocus(HWND window) {
    HWND old;
    {
        std::lock_guard<std::mutex> lock(System().mutex);
        if (window && !FindLocked(window)) return nullptr;
        old = System().focus;
        // Setting the same focus again sends no messages.
        if (old == window) return old;
        System().focus = window;
    }
    // Sent after the change and without the lock, so GetFocus called from WM_KILLFOCUS already
    // gives the new window. The old one may be gone by now, hence the check.
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    std::lock_guard<std::mutex> lock(System().mutex);
    return System().focus;
}

// Calls the procedure directly, past the queue, and returns its answer; an unknown window answers
// 0.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = ProcOf(window);
    return proc ? proc(window, message, wParam, lParam) : 0;
}

// Closing runs as a chain: Alt+F4 arrives as WM_SYSKEYDOWN, becomes WM_SYSCOMMAND with SC_CLOSE,
// then WM_CLOSE, then DestroyWindow. Each message goes to the window's own procedure first, which
// can stop the chain by not passing it on.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT)) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_SETTEXT:
            return lParam ? SetWindowText(window, reinterpret_cast<const char*>(lParam)) : 0;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            std::string title;
            {
                std::lock_guard<std::mutex> lock(System().mutex);
                WindowRecord* record = FindLocked(window);
                if (!record) return 0;
                title = record->title;
            }
            if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(title.size());
            if (!lParam || wParam == 0) return 0;
            // wParam counts the terminating zero: a title of 10 bytes and a size of 8 copy 7 bytes
            // and return 7. A size of 0 had to be turned away above, since 0 - 1 would wrap to a
            // huge count.
            size_t n = std::min(title.size(), static_cast<size_t>(wParam) - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), title.data(), n);
            reinterpret_cast<char*>(lParam)[n] = 0;
            return static_cast<LRESULT>(n);
        }
        default:
            return 0;
    }
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
    // Handed over before the lock is taken, because GetWindowLong takes the same non-recursive
    // mutex.
    if (index != GWL_WNDPROC) return GetWindowLong(window, index);
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    return record ? reinterpret_cast<LONG_PTR>(record->proc) : 0;
}

// Replaces the window's procedure and returns the old one, which the new procedure can pass to
// CallWindowProc for messages it does not handle itself.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
    if (index != GWL_WNDPROC) return SetWindowLong(window, index, static_cast<LONG>(value));
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    // A null procedure is refused, so a registered window keeps one that can be called.
    if (!record || !value) return 0;
    WNDPROC old = record->proc;
    record->proc = reinterpret_cast<WNDPROC>(value);
    return reinterpret_cast<LONG_PTR>(old);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : 0;
}

HWND GetParent(HWND window) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    return record ? record->parent : nullptr;
}

int GetWindowText(HWND window, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so an unknown window or a procedure that ignores WM_GETTEXT leaves a valid
    // empty string. Asking by message lets a window supply text other than its title.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

// Paints nothing; the result only says whether the window exists.
bool UpdateWindow(HWND window) {
    return IsWindow(window);
}

namespace {
// One position for all windows; GetCaretPos returns what SetCaretPos last stored.
POINT g_CaretPosition;
}

bool SetCaretPos(int x, int y) {
    g_CaretPosition = POINT{x, y};
    return true;
}

bool GetCaretPos(POINT* point) {
    if (!point) return false;
    *point = g_CaretPosition;
    return true;
}

// Gives the SDL window, or null for a child or headless window. The record still owns it:
// DestroyWindow frees it, so the caller must neither do so nor keep the pointer beyond that.
void* GetNativeWindow(HWND window) {
    std::lock_guard<std::mutex> lock(System().mutex);
    WindowRecord* record = FindLocked(window);
    return record ? record->sdl : nullptr;
}

// Exact lookup, without the fallbacks of InputTargetLocked: an id that matches no record gives
// null.
HWND WindowFromNativeId(uint32_t sdlWindowId) {
    if (sdlWindowId == 0) return nullptr;
    std::lock_guard<std::mutex> lock(System().mutex);
    for (auto& [handle, record] : System().windows)
        if (record.sdlId == sdlWindowId) return detail::HandleOf(handle);
    return nullptr;
}

}  // namespace win32
