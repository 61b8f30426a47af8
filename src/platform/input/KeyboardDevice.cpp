/*
 * Turns SDL key and focus events into key states and event queues held per device. Devices enter a
 * process-wide registry when constructed; FeedSdlEvent, called from an SDL filter, translates a
 * key and hands it to the registered devices, which ignore it unless acquired. SetDataFormat and
 * SetCooperativeLevel have to succeed before Acquire can. Losing the focus ends the acquisition of
 * foreground devices, while regaining it merely sets a shared flag, so the owner has to call
 * Acquire again.
 */
#include "platform/input/KeyboardDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/win32/SdlEvents.h"
#include "platform/win32/Time.h"
#include "platform/win32/Window.h"

namespace input {
namespace {

struct DeviceRegistry {
    std::set<KeyboardDevice*> devices;
    bool foreground = true;
    DWORD sequence = 0;
    int acquireFailures = 0;
    HRESULT acquireFailure = DI_OK;
    int acquireCalls = 0;
    int filterId = 0;
};

DeviceRegistry& Registry() {
    // Not destroyed at exit, so a device with static lifetime can still remove itself in its
    // destructor.
    static auto* registry = new DeviceRegistry;
    return *registry;
}

void InstallFilterOnce() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        Registry().filterId = win32::AddSdlEventFilter([](const SDL_Event& event) {
            FeedSdlEvent(event);
            return false;
        });
    });
}

const std::array<uint8_t, SDL_NUM_SCANCODES>& DikTable() {
    static const auto table = [] {
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
            bool extended = false;
            UINT scan = win32::ScanCodeFromSdl(static_cast<SDL_Scancode>(s), &extended);
            // Bit 7 is kept for the extended flag, so larger codes are skipped. Scan code 0x1D
            // with the flag gives 0x9D, DIK_RCONTROL; without it, 0x1D is DIK_LCONTROL.
            if (scan == 0 || scan > 0x7F) continue;
            t[s] = static_cast<uint8_t>(scan | (extended ? 0x80 : 0));
        }
        // Where the key messages' scan codes and the key codes part ways.
        t[SDL_SCANCODE_NUMLOCKCLEAR] = DIK_NUMLOCK;
        t[SDL_SCANCODE_PAUSE] = DIK_PAUSE;
        t[SDL_SCANCODE_NONUSHASH] = DIK_BACKSLASH;
        // Code 0 makes OnKey drop these two keys, whatever the loop stored for them.
        t[SDL_SCANCODE_LANG1] = 0;
        t[SDL_SCANCODE_LANG2] = 0;
        return t;
    }();
    return table;
}

}  // namespace

UINT DikFromSdlScancode(SDL_Scancode scancode) {
    int s = static_cast<int>(scancode);
    if (s < 0 || s >= SDL_NUM_SCANCODES) return 0;
    return DikTable()[s];
}

KeyboardDevice::KeyboardDevice() {
    InstallFilterOnce();
    Registry().devices.insert(this);
}

KeyboardDevice::~KeyboardDevice() {
    Registry().devices.erase(this);
}

HRESULT KeyboardDevice::SetDataFormat() {
    if (m_Acquired) return DIERR_INVALIDPARAM;
    m_Format = true;
    return DI_OK;
}

HRESULT KeyboardDevice::SetCooperativeLevel(HWND window, DWORD flags) {
    if (!window || !win32::IsWindow(window)) return E_INVALIDARG;
    // Exactly one flag of each pair must be set: 0x6 (foreground, non-exclusive) passes, while 0x4
    // alone or 0xE is refused.
    bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    bool oneMode = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    if (!oneScope || !oneMode) return DIERR_INVALIDPARAM;
    m_Window = window;
    m_Flags = flags;
    return DI_OK;
}

HRESULT KeyboardDevice::SetBufferSize(DWORD events) {
    if (m_Acquired) return DIERR_INVALIDPARAM;
    m_BufferSize = events;
    return DI_OK;
}

HRESULT KeyboardDevice::Acquire() {
    DeviceRegistry& registry = Registry();
    // Counted before any check, so forced failures and repeated calls on an acquired device count
    // too.
    ++registry.acquireCalls;
    if (registry.acquireFailures > 0) {
        --registry.acquireFailures;
        return registry.acquireFailure;
    }
    if (!m_Format || !m_Window) return DIERR_INVALIDPARAM;
    // Leaves the queue and key states of an acquired device untouched.
    if (m_Acquired) return S_FALSE;
    if ((m_Flags & DISCL_FOREGROUND) && !registry.foreground) return DIERR_OTHERAPPHASPRIO;
    m_Acquired = true;
    m_Lost = false;
    m_Overflow = false;
    m_Buffer.clear();
    // Starts with every key up: one already held reads as up until its next press, because repeats
    // are dropped.
    std::memset(m_State, 0, sizeof m_State);
    return DI_OK;
}

HRESULT KeyboardDevice::Unacquire() {
    // Also the answer after a focus loss; m_Lost stays set, so reads go on reporting lost input.
    if (!m_Acquired) return S_FALSE;
    m_Acquired = false;
    m_Buffer.clear();
    return DI_OK;
}

HRESULT KeyboardDevice::GetDeviceData(DIDEVICEOBJECTDATA* events, DWORD* count) {
    if (!count) return DIERR_INVALIDPARAM;
    // Tested before m_Acquired, because a focus loss clears that flag too and would otherwise read
    // as DIERR_NOTACQUIRED.
    if (m_Lost) {
        *count = 0;
        return DIERR_INPUTLOST;
    }
    if (!m_Acquired) {
        *count = 0;
        return DIERR_NOTACQUIRED;
    }
    // With 5 events held and *count 3, three are taken and two stay for the next read. A null
    // events pointer discards them instead of copying.
    DWORD n = std::min<DWORD>(*count, static_cast<DWORD>(m_Buffer.size()));
    for (DWORD i = 0; i < n; ++i) {
        if (events) events[i] = m_Buffer.front();
        m_Buffer.pop_front();
    }
    *count = n;
    // DI_BUFFEROVERFLOW is a success code: the events taken are valid, and the flag is reported
    // once.
    HRESULT result = m_Overflow ? DI_BUFFEROVERFLOW : DI_OK;
    m_Overflow = false;
    return result;
}

HRESULT KeyboardDevice::GetDeviceState(BYTE* state, DWORD size) {
    if (!state || size != sizeof m_State) return DIERR_INVALIDPARAM;
    if (m_Lost) return DIERR_INPUTLOST;
    if (!m_Acquired) return DIERR_NOTACQUIRED;
    std::memcpy(state, m_State, sizeof m_State);
    return DI_OK;
}

void KeyboardDevice::OnKey(UINT dik, bool down, DWORD time, HWND focus) {
    if (!m_Acquired || dik == 0 || dik > 0xFF) return;
    // Set before the buffer checks, so the key state stays right with buffering off or a full
    // queue.
    m_State[dik] = down ? 0x80 : 0;
    if (m_BufferSize == 0) return;
    if (m_Buffer.size() >= m_BufferSize) {
        // The buffer keeps the oldest events; the newest are lost.
        m_Overflow = true;
        return;
    }
    DIDEVICEOBJECTDATA data;
    data.dwOfs = dik;
    data.dwData = down ? 0x80 : 0;
    data.dwTimeStamp = time;
    // Advances for stored events alone. Two devices that store the same press get consecutive
    // numbers.
    data.dwSequence = ++Registry().sequence;
    data.hFocus = focus;
    m_Buffer.push_back(data);
}

void KeyboardDevice::OnFocusLost() {
    // Background devices keep their acquisition. A device its owner had released is not marked
    // lost.
    if (!m_Acquired || !(m_Flags & DISCL_FOREGROUND)) return;
    m_Acquired = false;
    m_Lost = true;
    m_Buffer.clear();
    std::memset(m_State, 0, sizeof m_State);
}

void FeedSdlEvent(const SDL_Event& event) {
    DeviceRegistry& registry = Registry();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            UINT dik = DikFromSdlScancode(event.key.keysym.scancode);
            // An event without a timestamp, such as one built by hand, gets the current time.
            DWORD time = event.key.timestamp ? event.key.timestamp : win32::timeGetTime();
            HWND focus = win32::GetFocus();
            for (KeyboardDevice* device : registry.devices)
                device->OnKey(dik, event.type == SDL_KEYDOWN, time, focus);
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetForeground(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetForeground(true);
            return;
        default:
            return;
    }
}

bool IsForeground() {
    return Registry().foreground;
}

void SetForeground(bool foreground) {
    DeviceRegistry& registry = Registry();
    // Set before the devices are told, so an Acquire by a foreground device is refused from here
    // on.
    registry.foreground = foreground;
    if (!foreground)
        for (KeyboardDevice* device : registry.devices) device->OnFocusLost();
}

void FailNextAcquires(int count, HRESULT result) {
    // Replaces what is left of an earlier count; 0 ends the forced failures.
    Registry().acquireFailures = count;
    Registry().acquireFailure = result;
}

int AcquireCallCount() {
    return Registry().acquireCalls;
}

}  // namespace input
