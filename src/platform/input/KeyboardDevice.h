#pragma once
// Buffered keyboard devices in the manner of the game's old input library: key codes are the PC
// keyboard's set-1 scan codes with 0x80 added for extended keys (DIK codes), fed from SDL key events.
// A device is foreground-only: it holds key events only while acquired, and losing the window focus
// unacquires it, so the next read reports lost input. Main thread only.
#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/win32/WinDefs.h"

namespace input {

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_BUFFEROVERFLOW = 1;
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;

constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// One buffered key event: key code, state byte (0x80 pressed, 0 released), time in milliseconds, a
// sequence number that grows over all devices, and the window that had the keyboard focus when the key
// arrived (its key messages went there). A frame reads the buffer after the messages ran, when the focus
// may have moved: the Enter that ends a chat line gives it back to the main window.
struct DIDEVICEOBJECTDATA {
    DWORD dwOfs = 0;
    DWORD dwData = 0;
    DWORD dwTimeStamp = 0;
    DWORD dwSequence = 0;
    uintptr_t uAppData = 0;
    HWND hFocus = nullptr;
};

// The key codes the game names.
constexpr UINT DIK_ESCAPE = 0x01;
constexpr UINT DIK_TAB = 0x0F;
constexpr UINT DIK_LCONTROL = 0x1D;
constexpr UINT DIK_LSHIFT = 0x2A;
constexpr UINT DIK_BACKSLASH = 0x2B;
constexpr UINT DIK_RSHIFT = 0x36;
constexpr UINT DIK_LMENU = 0x38;
constexpr UINT DIK_SPACE = 0x39;
constexpr UINT DIK_NUMLOCK = 0x45;
constexpr UINT DIK_RCONTROL = 0x9D;
constexpr UINT DIK_RMENU = 0xB8;
constexpr UINT DIK_PAUSE = 0xC5;

// DIK code of an SDL scan code; 0 for keys without one.
UINT DikFromSdlScancode(SDL_Scancode scancode);

class KeyboardDevice {
public:
    KeyboardDevice();
    ~KeyboardDevice();
    KeyboardDevice(const KeyboardDevice&) = delete;
    KeyboardDevice& operator=(const KeyboardDevice&) = delete;

    // The standard keyboard format: 256 one-byte key states.
    HRESULT SetDataFormat();
    // Needs a window; foreground and non-exclusive is what the game asks for.
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    // Events held between reads (0 turns buffering off).
    HRESULT SetBufferSize(DWORD events);
    // DIERR_OTHERAPPHASPRIO while the program is not in front.
    HRESULT Acquire();
    HRESULT Unacquire();
    // Takes at most *count events, oldest first; *count becomes the number taken. DI_BUFFEROVERFLOW
    // when events were lost since the last read; DIERR_INPUTLOST after a focus loss until acquired
    // again (so a reader that re-acquires on lost input recovers when the focus comes back);
    // DIERR_NOTACQUIRED for a device never acquired or unacquired by its owner.
    HRESULT GetDeviceData(DIDEVICEOBJECTDATA* events, DWORD* count);
    // The 256 key states (0x80 while down).
    HRESULT GetDeviceState(BYTE* state, DWORD size);

    bool IsAcquired() const { return m_Acquired; }
    size_t BufferedCount() const { return m_Buffer.size(); }

    // Called by the event filter for every device.
    void OnKey(UINT dik, bool down, DWORD time, HWND focus = nullptr);
    void OnFocusLost();

private:
    bool m_Format = false;
    HWND m_Window = nullptr;
    DWORD m_Flags = 0;
    DWORD m_BufferSize = 0;
    bool m_Acquired = false;
    bool m_Lost = false;
    bool m_Overflow = false;
    std::deque<DIDEVICEOBJECTDATA> m_Buffer;
    BYTE m_State[256] = {};
};

// Feeds one SDL event to every device (the filter does this; tests may call it directly). Key
// repeats are dropped: a held key reports its press once.
void FeedSdlEvent(const SDL_Event& event);
// Whether the program has the keyboard (focus gained / lost events; true at start).
bool IsForeground();
void SetForeground(bool foreground);
// For tests: the next n calls of Acquire fail with result.
void FailNextAcquires(int count, HRESULT result);
// Calls of Acquire so far (tests bound re-acquire loops with it).
int AcquireCallCount();

}  // namespace input
