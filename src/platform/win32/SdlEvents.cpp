/*
 * Turns SDL events, one at a time, into queued window messages. PostSdlEvent offers the event to a
 * snapshot of the filters, then takes the System() mutex, finds the target window and passes the
 * event to the key, text, button or window helper. Helpers named Locked rely on that mutex being
 * held. They share state in System(): held modifiers and buttons, the cursor, the focus window and
 * altCombined. Later messages are built from it, so events must arrive in the order they happened.
 * The filter list has its own mutex, released before the other is taken.
 */
#include "platform/win32/SdlEvents.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/Display.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowInternal.h"

namespace win32 {
namespace {

using detail::System;

// One table entry. A vk of 0 marks a scan code without a mapping, which VirtualKeyFromSdl reports
// as 0 and PostKeyLocked drops.
struct KeyInfo {
    UINT vk = 0;
    UINT scan = 0;
    // Tells apart keys that share a scan code: 0x4D is keypad 6 without the flag and the right
    // arrow with it.
    bool extended = false;
};

// By SDL scan code (the USB usage), the US layout's virtual key and the PC set-1 scan code.
const std::array<KeyInfo, SDL_NUM_SCANCODES>& KeyTable() {
    // Built once, on the first call; C++ makes this initialisation thread-safe, and the table is
    // const afterwards. Slots not set below keep vk 0.
    static const auto table = [] {
        std::array<KeyInfo, SDL_NUM_SCANCODES> t{};
        auto set = [&t](SDL_Scancode s, UINT vk, UINT scan, bool ext = false) {
            t[s] = KeyInfo{vk, scan, ext};
        };
        // Set-1 codes follow the rows of the keyboard, not the alphabet, so the letters need a
        // list indexed from A: Q, W and E are 0x10, 0x11 and 0x12.
        static const UINT letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        for (int i = 0; i < 26; ++i)
            set(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), 'A' + static_cast<UINT>(i), letterScans[i]);
        // Only 1 to 9 fit the formula: i = 8 gives '9' and 0x0A. SDL puts 0 after 9, where '1' + 9
        // would be ':', so 0 is set separately.
        for (int i = 0; i < 9; ++i)
            set(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), '1' + static_cast<UINT>(i),
                0x02 + static_cast<UINT>(i));
        set(SDL_SCANCODE_0, '0', 0x0B);
        set(SDL_SCANCODE_RETURN, VK_RETURN, 0x1C);
        set(SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01);
        set(SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E);
        set(SDL_SCANCODE_TAB, VK_TAB, 0x0F);
        set(SDL_SCANCODE_SPACE, VK_SPACE, 0x39);
        set(SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C);
        set(SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D);
        set(SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A);
        set(SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B);
        set(SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B);
        set(SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B);
        set(SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27);
        set(SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28);
        set(SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29);
        set(SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33);
        set(SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34);
        set(SDL_SCANCODE_SLASH, VK_OEM_2, 0x35);
        set(SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A);
        // F1 to F10 run from 0x3B to 0x44; F11 and F12 lie outside that run and are set singly.
        for (int i = 0; i < 10; ++i)
            set(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), VK_F1 + static_cast<UINT>(i),
                0x3B + static_cast<UINT>(i));
        set(SDL_SCANCODE_F11, VK_F11, 0x57);
        set(SDL_SCANCODE_F12, VK_F12, 0x58);
        set(SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true);
        set(SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46);
        set(SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45);
        set(SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true);
        set(SDL_SCANCODE_HOME, VK_HOME, 0x47, true);
        set(SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true);
        set(SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true);
        set(SDL_SCANCODE_END, VK_END, 0x4F, true);
        set(SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true);
        set(SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true);
        set(SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true);
        set(SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true);
        set(SDL_SCANCODE_UP, VK_UP, 0x48, true);
        set(SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true);
        set(SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true);
        set(SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37);
        set(SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A);
        set(SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E);
        set(SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true);
        set(SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x4F);
        set(SDL_SCANCODE_KP_2, VK_NUMPAD2, 0x50);
        set(SDL_SCANCODE_KP_3, VK_NUMPAD3, 0x51);
        set(SDL_SCANCODE_KP_4, VK_NUMPAD4, 0x4B);
        set(SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x4C);
        set(SDL_SCANCODE_KP_6, VK_NUMPAD6, 0x4D);
        set(SDL_SCANCODE_KP_7, VK_NUMPAD7, 0x47);
        set(SDL_SCANCODE_KP_8, VK_NUMPAD8, 0x48);
        set(SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49);
        set(SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52);
        set(SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53);
        set(SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56);
        set(SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true);
        set(SDL_SCANCODE_LANG1, VK_HANGUL, 0x72);
        set(SDL_SCANCODE_LANG2, VK_HANJA, 0x71);
        set(SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D);
        set(SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A);
        set(SDL_SCANCODE_LALT, VK_MENU, 0x38);
        set(SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true);
        set(SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true);
        set(SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36);
        set(SDL_SCANCODE_RALT, VK_MENU, 0x38, true);
        set(SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true);
        // The two Shift keys share a virtual key, as do the two Ctrl and the two Alt keys. The
        // sides differ by scan code for Shift (0x2A and 0x36) and by the extended flag for Ctrl
        // and Alt.
        return t;
    }();
    return table;
}

// The keypad without Num Lock: the navigation keys, not extended.
UINT KeypadNavigationKey(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_7:
            return VK_HOME;
        case SDL_SCANCODE_KP_8:
            return VK_UP;
        case SDL_SCANCODE_KP_9:
            return VK_PRIOR;
        case SDL_SCANCODE_KP_4:
            return VK_LEFT;
        case SDL_SCANCODE_KP_5:
            return VK_CLEAR;
        case SDL_SCANCODE_KP_6:
            return VK_RIGHT;
        case SDL_SCANCODE_KP_1:
            return VK_END;
        case SDL_SCANCODE_KP_2:
            return VK_DOWN;
        case SDL_SCANCODE_KP_3:
            return VK_NEXT;
        case SDL_SCANCODE_KP_0:
            return VK_INSERT;
        case SDL_SCANCODE_KP_PERIOD:
            return VK_DELETE;
        // 0 sends VirtualKeyFromSdl back to the table, so the keypad's operators and Enter keep
        // their codes whatever Num Lock says.
        default:
            return 0;
    }
}

// Builds the key state in a mouse message's wParam. The buttons field already holds MK_ flags and
// is used as it is, so a caller must update it first for the message to show the state after the
// event.
WPARAM MouseKeyFlagsLocked() {
    const auto& input = System().input;
    WPARAM flags = input.buttons;
    if (input.shift) flags |= MK_SHIFT;
    if (input.control) flags |= MK_CONTROL;
    return flags;
}

detail::WindowRecord* RecordOf(HWND window) {
    return window ? detail::FindLocked(window) : nullptr;
}

// Updates the held modifiers, then picks the message and packs lParam from the new state. Alt
// down, X down, X up, Alt up gives WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP; Alt
// pressed and released alone ends in WM_SYSKEYUP instead.
void PostKeyLocked(HWND target, const SDL_KeyboardEvent& key) {
    auto& system = System();
    auto& input = system.input;
    SDL_Scancode scancode = key.keysym.scancode;
    UINT vk = VirtualKeyFromSdl(scancode, key.keysym.sym, key.keysym.mod);
    // Leaving here loses no modifier change, as each modifier handled below has a virtual key in
    // the table.
    if (vk == 0) return;
    bool extended = false;
    UINT scan = ScanCodeFromSdl(scancode, &extended);
    bool down = key.type == SDL_KEYDOWN;

    // Read before the switch changes it, to tell the first Alt press from a repeat or from the
    // second Alt key.
    bool altBefore = input.leftAlt || input.rightAlt;
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            input.shift = down;
            break;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            input.control = down;
            break;
        case SDL_SCANCODE_LALT:
            input.leftAlt = down;
            break;
        case SDL_SCANCODE_RALT:
            input.rightAlt = down;
            break;
        default:
            break;
    }
    bool altNow = input.leftAlt || input.rightAlt;
    UINT message;
    bool altContext;
    if (vk == VK_MENU) {
        // Alt on its own is a system key; released after another key it is a plain key-up.
        altContext = down;
        if (down) {
            // Only the first Alt press starts afresh; a repeated Alt or the other Alt key must not
            // forget that a key was combined.
            if (!altBefore) system.altCombined = false;
            message = input.control ? WM_KEYDOWN : WM_SYSKEYDOWN;
        } else {
            message = (system.altCombined || input.control) ? WM_KEYUP : WM_SYSKEYUP;
            // Kept until both Alt keys are up, so releasing one of two does not end the
            // combination.
            if (!altNow) system.altCombined = false;
        }
    } else {
        altContext = altNow;
        // Set on releases too, so a key held since before Alt and let go during it also counts.
        if (altNow) system.altCombined = true;
        // Control turns Alt combinations into plain keys, while F10 is a system key with or
        // without modifiers.
        bool sys = (altNow && !input.control) || vk == VK_F10;
        message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    }
    // The low word is the repeat count, fixed at 1, and the scan code sits in bits 16 to 23: the
    // right arrow's 0x4D gives 0x004D0001 before the flags are added.
    LPARAM lParam = 1 | static_cast<LPARAM>((scan & 0xFF) << 16);
    if (extended) lParam |= KF_EXTENDED_BIT;
    if (altContext) lParam |= KF_ALTDOWN_BIT;
    // The repeat bit says the key was down before this message, which holds for a release as well
    // as for an auto-repeat.
    if (!down)
        lParam |= KF_REPEAT_BIT | KF_UP_BIT;
    else if (key.repeat)
        lParam |= KF_REPEAT_BIT;
    detail::PostLocked(target, message, vk, lParam);
}

void PostTextLocked(HWND target, const char* utf8) {
    const auto& input = System().input;
    // Alt+letter is a menu key on Windows, not typing (AltGr, which comes with Control, still types).
    if (input.leftAlt && !input.control) return;
    std::string bytes = Utf8ToCodePage(utf8);
    // One message goes out per byte, so a character of two bytes in the code page arrives as two
    // WM_CHARs in order. The unsigned type keeps bytes from 0x80 up from turning into negative
    // values.
    for (unsigned char c : bytes) detail::PostLocked(target, WM_CHAR, c, 1);
}

// A window point as a point of the frame the device shows in the window (the same where the window
// is the frame's size); false on the bars beside a scaled frame.
bool FramePointLocked(const detail::WindowRecord* record, POINT* point) {
    int frameWidth = 0, frameHeight = 0;
    // Without a record, an SDL window or a frame size there is nothing to scale: the point stays
    // as it is and counts as on the frame.
    if (!record || !record->sdl || !GetWindowFrameSize(record->sdl, &frameWidth, &frameHeight)) return true;
    return SdlWindowPointToFrame(record->sdl, point->x, point->y, frameWidth, frameHeight, point);
}

// Maps the button to its flag and messages, converts the point, updates the shared cursor and
// button state, and posts last so that the message carries the new state.
void PostButtonLocked(HWND target, const SDL_MouseButtonEvent& button) {
    auto& input = System().input;
    detail::WindowRecord* record = RecordOf(target);
    WPARAM flag;
    UINT downMessage, dblMessage, upMessage;
    switch (button.button) {
        case SDL_BUTTON_LEFT:
            flag = MK_LBUTTON, downMessage = WM_LBUTTONDOWN, dblMessage = WM_LBUTTONDBLCLK,
            upMessage = WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            flag = MK_RBUTTON, downMessage = WM_RBUTTONDOWN, dblMessage = WM_RBUTTONDBLCLK,
            upMessage = WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            flag = MK_MBUTTON, downMessage = WM_MBUTTONDOWN, dblMessage = WM_MBUTTONDBLCLK,
            upMessage = WM_MBUTTONUP;
            break;
        // Other buttons, such as the side buttons, post nothing and leave the state alone.
        default:
            return;
    }
    POINT at{button.x, button.y};
    const bool onFrame = FramePointLocked(record, &at);
    // A press on the bars around a scaled frame goes nowhere; a release still lets the button go.
    if (!onFrame && button.type == SDL_MOUSEBUTTONDOWN) return;
    // The cursor is kept in screen terms, the window's origin plus the point: a window at x 100
    // and a point at 20 give 120. The message itself carries the point within the window.
    if (record) input.cursor = POINT{record->x + at.x, record->y + at.y};
    UINT message;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        input.buttons |= flag;
        // SDL counts clicks on past two, while Windows pairs them: clicks 1, 2, 3, 4 give down,
        // double, down, double. A window class without CS_DBLCLKS gets plain downs throughout.
        bool doubleClick =
            record && (record->classStyle & CS_DBLCLKS) && button.clicks >= 2 && button.clicks % 2 == 0;
        message = doubleClick ? dblMessage : downMessage;
    } else {
        // Cleared before the post, so a button-up no longer lists its own button: releasing right
        // while left is held reports only MK_LBUTTON, besides Shift and Control.
        input.buttons &= ~flag;
        message = upMessage;
    }
    detail::PostLocked(target, message, MouseKeyFlagsLocked(), MAKELPARAM(at.x, at.y));
}

void PostWindowEventLocked(HWND target, const SDL_WindowEvent& window) {
    auto& system = System();
    detail::WindowRecord* record = RecordOf(target);
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            detail::PostLocked(target, WM_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons held when focus goes will never be seen released.
            system.input.shift = system.input.control = system.input.leftAlt = system.input.rightAlt = false;
            system.input.buttons = 0;
            system.altCombined = false;
            // Posted before the focus messages, so the window learns that the application is
            // inactive first.
            detail::PostLocked(target, WM_ACTIVATEAPP, 0, 0);
            // A child window with the focus (an edit window) hears of it too.
            if (system.focus && system.focus != target &&
                detail::IsSelfOrDescendantLocked(system.focus, target))
                detail::PostLocked(system.focus, WM_KILLFOCUS, 0, 0);
            // The target gets its message whether or not it had the focus. The test above leaves
            // out a focus equal to the target, which would otherwise get two.
            detail::PostLocked(target, WM_KILLFOCUS, 0, 0);
            // Cleared only after the posts, which still need to know the focus window. A focus
            // outside this window's tree is left alone.
            if (system.focus && detail::IsSelfOrDescendantLocked(system.focus, target))
                system.focus = nullptr;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            detail::PostLocked(target, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // No message is posted; the new origin only feeds the later cursor positions.
            if (record) record->x = window.data1, record->y = window.data2;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (record) {
                record->width = window.data1;
                record->height = window.data2;
                // Told of the new size before WM_SIZE is queued, so it is noted by the time a
                // handler runs.
                NoteWindowResized(record->sdl, window.data1, window.data2);
                detail::PostLocked(target, WM_SIZE, 0, MAKELPARAM(window.data1, window.data2));
            }
            break;
        default:
            break;
    }
}

// Each kind of event keeps its window id in a different member of the SDL union, so the type must
// be checked before reading. Types not listed give 0.
uint32_t EventWindowId(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_TEXTEDITING:
            return event.edit.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        default:
            return 0;
    }
}

}  // namespace

// The table decides what kind of key it is, and the keycode may then replace a letter or digit. On
// a French layout the key at the US Q position has keycode 'a' and gives 'A'. A keycode that is
// neither a Latin letter nor a digit, as on a Cyrillic layout or for '&' on the French 1 key,
// falls back to the US code.
UINT VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
    // The scan code indexes the table directly, so one outside its bounds must be turned away
    // first.
    if (static_cast<int>(scancode) < 0 || static_cast<int>(scancode) >= SDL_NUM_SCANCODES) return 0;
    const KeyInfo& info = KeyTable()[scancode];
    if (info.vk == 0) return 0;
    if (info.vk >= 'A' && info.vk <= 'Z') {
        if (keycode >= 'a' && keycode <= 'z') return static_cast<UINT>(keycode - 'a' + 'A');
        if (keycode >= '0' && keycode <= '9') return static_cast<UINT>(keycode);
    } else if (info.vk >= '0' && info.vk <= '9') {
        if (keycode >= '0' && keycode <= '9') return static_cast<UINT>(keycode);
        if (keycode >= 'a' && keycode <= 'z') return static_cast<UINT>(keycode - 'a' + 'A');
    }
    // With Num Lock off, keypad 7 becomes VK_HOME; with it on, the table's VK_NUMPAD7 is returned
    // below.
    if (!(modifiers & KMOD_NUM)) {
        UINT navigation = KeypadNavigationKey(scancode);
        if (navigation) return navigation;
    }
    return info.vk;
}

// Depends on the key's position only, not on layout or Num Lock. An unmapped or out-of-range key
// gives 0 and clears the flag; extended may be null.
UINT ScanCodeFromSdl(SDL_Scancode scancode, bool* extended) {
    if (static_cast<int>(scancode) < 0 || static_cast<int>(scancode) >= SDL_NUM_SCANCODES) {
        if (extended) *extended = false;
        return 0;
    }
    const KeyInfo& info = KeyTable()[scancode];
    if (extended) *extended = info.extended;
    return info.scan;
}

namespace {
// Guards the filter list and the id counter.
std::mutex g_FilterMutex;
std::vector<std::pair<int, SdlEventFilter>>& Filters() {
    // Allocated once and not freed, so no destructor at exit can take the list away from a thread
    // that still uses it. Callers must hold g_FilterMutex while they use the reference.
    static auto* filters = new std::vector<std::pair<int, SdlEventFilter>>;
    return *filters;
}
// Counts up and is not wound back on removal, so an old id does not come to name a newer filter.
int g_NextFilterId = 1;
}  // namespace

int AddSdlEventFilter(SdlEventFilter filter) {
    std::lock_guard<std::mutex> lock(g_FilterMutex);
    int id = g_NextFilterId++;
    Filters().emplace_back(id, std::move(filter));
    return id;
}

void RemoveSdlEventFilter(int id) {
    std::lock_guard<std::mutex> lock(g_FilterMutex);
    // An unknown id removes nothing. An event whose filter snapshot was already taken can still
    // reach the removed filter once.
    std::erase_if(Filters(), [id](const auto& entry) { return entry.first == id; });
}

// Takes the System() mutex itself, so it must not be called with that mutex held. A filter may
// call it, as filters run before PostSdlEvent locks.
HWND KeyboardTargetWindow(uint32_t sdlWindowId) {
    std::lock_guard<std::mutex> lock(System().mutex);
    HWND target = detail::InputTargetLocked(sdlWindowId);
    return target ? detail::KeyboardTargetLocked(target) : nullptr;
}

void PostSdlEvent(const SDL_Event& event) {
    std::vector<SdlEventFilter> filters;
    {
        std::lock_guard<std::mutex> lock(g_FilterMutex);
        // Copied so that the filters run unlocked and may add or remove filters; such a change
        // counts from the next event on.
        for (const auto& entry : Filters()) filters.push_back(entry.second);
    }
    for (const SdlEventFilter& filter : filters)
        if (filter(event)) return;
    std::lock_guard<std::mutex> lock(System().mutex);
    auto& system = System();
    // Handled before the target lookup, because quitting must work even when there is no window.
    if (event.type == SDL_QUIT) {
        // Ctrl+C or the session ending: close the first window like its close button, or quit.
        if (system.windows.empty())
            detail::PostLocked(nullptr, WM_QUIT, 0, 0);
        else
            detail::PostLocked(detail::HandleOf(system.windows.begin()->first), WM_CLOSE, 0, 0);
        return;
    }
    HWND target = detail::InputTargetLocked(EventWindowId(event));
    if (!target) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            PostKeyLocked(detail::KeyboardTargetLocked(target), event.key);
            break;
        case SDL_TEXTINPUT:
            PostTextLocked(detail::KeyboardTargetLocked(target), event.text.text);
            break;
        case SDL_MOUSEMOTION: {
            detail::WindowRecord* record = RecordOf(target);
            POINT at{event.motion.x, event.motion.y};
            // The result is ignored, so moves over the bars are still posted, unlike button
            // presses there.
            FramePointLocked(record, &at);
            if (record) system.input.cursor = POINT{record->x + at.x, record->y + at.y};
            detail::PostLocked(target, WM_MOUSEMOVE, MouseKeyFlagsLocked(), MAKELPARAM(at.x, at.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            PostButtonLocked(target, event.button);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reports flipped ("natural") scrolling with the sign reversed; negating it
            // restores the wheel's own direction.
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // The delta must fit a signed 16-bit word: 273 * 120 = 32760 fits, while 274 * 120 =
            // 32880 would wrap to a negative value.
            int delta = std::clamp(notches, -273, 273) * WHEEL_DELTA;
            // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, so the
            // stored cursor is used as it is.
            const POINT& at = system.input.cursor;
            detail::PostLocked(target, WM_MOUSEWHEEL,
                               MAKEWPARAM(static_cast<int>(MouseKeyFlagsLocked()), delta),
                               MAKELPARAM(at.x, at.y));
            break;
        }
        case SDL_WINDOWEVENT:
            PostWindowEventLocked(target, event.window);
            break;
        default:
            break;
    }
}

}  // namespace win32
