/*
 * Keeps one queue, guarded by System().mutex, in which posted messages and quit requests join at
 * the back and are taken by filter from the front. A loop takes a message with GetMessage or
 * PeekMessage, gives it to TranslateMessage, which may put a character at the front, and then to
 * DispatchMessage, which sends it to its window. Key state moves as key messages are removed, so
 * it fits the message being handled rather than the keyboard at that moment. Functions whose names
 * end in Locked expect the caller to hold the mutex already.
 */
#include "platform/win32/Messages.h"

#include <SDL.h>

#include <chrono>

#include "platform/win32/SdlEvents.h"
#include "platform/win32/Time.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowInternal.h"

namespace win32 {
namespace detail {

void PostLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = System();
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    msg.pt = system.input.cursor;
    system.queue.push_back(msg);
    // Wakes a GetMessage that waits without SDL video; with SDL video it wakes by its own timeout
    // instead.
    system.posted.notify_all();
}

}  // namespace detail

namespace {

using detail::System;

bool MessageMatches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    // A quit message passes every window and range filter, so a loop that filters narrowly still
    // ends. It keeps its place in the queue: a matching message ahead of it is taken first.
    if (msg.message == WM_QUIT) return true;
    if (window && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

void SetKeyDownLocked(UINT vk, bool down) {
    BYTE& state = System().keyState[vk & 0xFF];
    // The low bit flips only on the change from up to down, so auto-repeat leaves it alone. From
    // 0x00, a press gives 0x81, a release 0x01, the next press 0x80 and its release 0x00.
    if (down && !(state & 0x80)) state ^= 0x01;
    state = down ? static_cast<BYTE>(state | 0x80) : static_cast<BYTE>(state & ~0x80);
}

// Taking a key message from the queue moves the synchronous key state, as on Windows.
void UpdateKeyStateLocked(const MSG& msg) {
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up) return;
    UINT vk = static_cast<UINT>(msg.wParam & 0xFF);
    bool extended = (msg.lParam & KF_EXTENDED_BIT) != 0;
    UINT scan = static_cast<UINT>((msg.lParam >> 16) & 0xFF);
    auto* keys = System().keyState;
    SetKeyDownLocked(vk, down);
    UINT sided = 0, left = 0, right = 0;
    if (vk == VK_SHIFT) {
        left = VK_LSHIFT, right = VK_RSHIFT;
        // Both Shift keys arrive as VK_SHIFT and are told apart by scan code, 0x36 being the right
        // one. Control and Menu use the extended bit instead.
        sided = scan == 0x36 ? right : left;
    } else if (vk == VK_CONTROL) {
        left = VK_LCONTROL, right = VK_RCONTROL;
        sided = extended ? right : left;
    } else if (vk == VK_MENU) {
        left = VK_LMENU, right = VK_RMENU;
        sided = extended ? right : left;
    }
    if (sided) {
        SetKeyDownLocked(sided, down);
        bool any = ((keys[left] | keys[right]) & 0x80) != 0;
        // The plain code stays down while either side is held. With both Shifts down, releasing
        // the right one has just cleared VK_SHIFT above; the left one's 0x80 sets it again, and
        // the toggle bit is kept.
        keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) | (any ? 0x80 : 0));
    }
}

bool TakeLocked(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    auto& queue = System().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!MessageMatches(*it, window, filterMin, filterMax)) continue;
        if (msg) *msg = *it;
        if (remove) {
            // Must come before the erase, which ends the life of the message the iterator points
            // to. A peek without PM_REMOVE skips both, so the same key press is not counted twice.
            UpdateKeyStateLocked(*it);
            queue.erase(it);
        }
        return true;
    }
    return false;
}

}  // namespace

void PumpWindowEvents() {
    {
        std::lock_guard<std::mutex> lock(System().mutex);
        if (!System().sdlVideo) return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) PostSdlEvent(event);
}

bool PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Has to run before the lock is taken, because it locks the same non-recursive mutex.
    PumpWindowEvents();
    std::lock_guard<std::mutex> lock(System().mutex);
    return TakeLocked(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    MSG local;
    if (!msg) msg = &local;
    for (;;) {
        if (PeekMessage(msg, window, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
        bool sdl;
        {
            std::lock_guard<std::mutex> lock(System().mutex);
            sdl = System().sdlVideo;
        }
        if (sdl) {
            // With a null event SDL leaves what arrived in its own queue, and the next PeekMessage
            // pumps it. The 10 ms limit also lets messages posted by other threads be noticed,
            // since those do not wake SDL here.
            SDL_WaitEventTimeout(nullptr, 10);
        } else {
            std::unique_lock<std::mutex> lock(System().mutex);
            // An early or spurious wake does no harm, as the loop looks at the queue again.
            System().posted.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
}

bool TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return false;
    UINT vk = static_cast<UINT>(msg->wParam);
    std::lock_guard<std::mutex> lock(System().mutex);
    const BYTE* keys = System().keyState;
    int ch = 0;
    switch (vk) {
        case VK_BACK:
            ch = 8;
            break;
        case VK_TAB:
            ch = 9;
            break;
        case VK_RETURN:
            ch = 13;
            break;
        case VK_ESCAPE:
            ch = 27;
            break;
        default:
            // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C gives 'C' - 'A' + 1 = 3. With Menu also
            // down no character is made.
            if (vk >= 'A' && vk <= 'Z' && (keys[VK_CONTROL] & 0x80) && !(keys[VK_MENU] & 0x80))
                ch = static_cast<int>(vk - 'A' + 1);
            break;
    }
    if (!ch) return false;
    // The character comes next, before anything queued after the key.
    MSG charMsg = *msg;
    charMsg.message = WM_CHAR;
    charMsg.wParam = static_cast<WPARAM>(ch);
    System().queue.push_front(charMsg);
    return true;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd || msg->message == WM_QUIT) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(System().mutex);
    // The window check and the push share one lock. A null window is accepted, and DispatchMessage
    // later ignores such a message.
    if (window && !detail::FindLocked(window)) return false;
    detail::PostLocked(window, message, wParam, lParam);
    return true;
}

void PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> lock(System().mutex);
    detail::PostLocked(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

int16_t GetKeyState(int virtualKey) {
    std::lock_guard<std::mutex> lock(System().mutex);
    BYTE state = System().keyState[virtualKey & 0xFF];
    // Bit 0x8000 makes the int16_t negative, so callers may test for a value below zero. A key
    // that is down and toggled on gives 0x8001.
    return static_cast<int16_t>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

int16_t GetAsyncKeyState(int virtualKey) {
    PumpWindowEvents();
    std::lock_guard<std::mutex> lock(System().mutex);
    auto& system = System();
    WPARAM button = virtualKey == VK_LBUTTON   ? MK_LBUTTON
                    : virtualKey == VK_RBUTTON ? MK_RBUTTON
                    : virtualKey == VK_MBUTTON ? MK_MBUTTON
                                               : 0;
    // Buttons come from the input state, not from keyState, and carry no toggle bit.
    if (button != 0) return static_cast<int16_t>((system.input.buttons & button) ? 0x8000 : 0);
    return static_cast<int16_t>((system.keyState[virtualKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

size_t QueuedMessageCount() {
    std::lock_guard<std::mutex> lock(System().mutex);
    return System().queue.size();
}

void ResetMessageQueue() {
    std::lock_guard<std::mutex> lock(System().mutex);
    auto& system = System();
    system.queue.clear();
    system.input = detail::InputState{};
    system.altCombined = false;
    for (BYTE& b : system.keyState) b = 0;
}

}  // namespace win32
