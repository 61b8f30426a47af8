/*
 * Keeps one process-wide record of the display mode in force and the gamma ramp, and answers the
 * Win32-style calls from it. The mode list has three sources, tried in order: a list set for
 * tests, the first SDL display, or a fixed table at 60 Hz. A mode change is looked up in that list
 * and then only recorded, and reads of the current mode return the record until a null change
 * drops it. The helpers named Locked expect the caller to hold the state's mutex, which is not
 * recursive, so they must not lock it again.
 */
#include "platform/win32/DisplaySettings.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/win32/Display.h"

namespace win32 {
namespace {

struct State {
    std::mutex lock;
    bool testing = false;
    std::vector<DEVMODE> testModes;
    DEVMODE testDesktop;
    bool changed = false;
    // Meaningful only while changed is true; otherwise the current mode is worked out from the
    // desktop on each read.
    DEVMODE current;
    bool rampSet = false;
    uint16_t ramp[3 * 256] = {};
};

State& Modes() {
    // Built on first use, so it is ready even when called from another file's static initialiser.
    static State state;
    return state;
}

DEVMODE Make(int width, int height, int bits, int frequency) {
    DEVMODE mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bits);
    mode.dmDisplayFrequency = static_cast<DWORD>(frequency);
    return mode;
}

bool HaveSdlDisplay() {
    // The order matters: headless never reaches SDL, and the displays are counted only once the
    // video subsystem is up.
    return !IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0;
}

DEVMODE FromSdl(const SDL_DisplayMode& sdl) {
    // SDL counts the used bits, so a format such as XRGB8888 gives 24 although it takes 32 in
    // memory; it is listed as 32, the depth callers ask for.
    int bits = static_cast<int>(SDL_BITSPERPIXEL(sdl.format));
    return Make(sdl.w, sdl.h, bits == 24 ? 32 : bits, sdl.refresh_rate);
}

// Caller holds the lock.
DEVMODE DesktopLocked(State& state) {
    if (state.testing) return state.testDesktop;
    SDL_DisplayMode sdl;
    if (HaveSdlDisplay() && SDL_GetDesktopDisplayMode(0, &sdl) == 0) return FromSdl(sdl);
    return Make(1920, 1080, 32, 60);
}

std::vector<DEVMODE> ListLocked(State& state) {
    if (state.testing) return state.testModes;
    std::vector<DEVMODE> modes;
    if (HaveSdlDisplay()) {
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode sdl;
            // A mode that cannot be read is left out, so list indexes need not equal SDL's own.
            if (SDL_GetDisplayMode(0, i, &sdl) != 0) continue;
            modes.push_back(FromSdl(sdl));
            // The desktop draws 16-bit modes too; list them as Windows did.
            DEVMODE low = modes.back();
            low.dmBitsPerPel = 16;
            modes.push_back(low);
        }
        if (!modes.empty()) return modes;
    }
    const int sizes[][2] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                            {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}};
    // Each size gives two entries, 16 bits first: index 0 is 640 x 480 x 16, index 1 is 640 x 480
    // x 32 and index 2 is 800 x 600 x 16.
    for (const auto& size : sizes)
        for (int bits : {16, 32}) modes.push_back(Make(size[0], size[1], bits, 60));
    return modes;
}

// Compares only the fields flagged in wanted.dmFields, so a request with no flags matches any
// mode. A flagged frequency of 0 also means any rate.
bool ModeMatches(const DEVMODE& wanted, const DEVMODE& mode) {
    if ((wanted.dmFields & DM_PELSWIDTH) && wanted.dmPelsWidth != mode.dmPelsWidth) return false;
    if ((wanted.dmFields & DM_PELSHEIGHT) && wanted.dmPelsHeight != mode.dmPelsHeight) return false;
    if ((wanted.dmFields & DM_BITSPERPEL) && wanted.dmBitsPerPel != mode.dmBitsPerPel) return false;
    if ((wanted.dmFields & DM_DISPLAYFREQUENCY) && wanted.dmDisplayFrequency != 0 &&
        wanted.dmDisplayFrequency != mode.dmDisplayFrequency)
        return false;
    return true;
}

}  // namespace

bool EnumDisplaySettings(const char*, DWORD modeIndex, DEVMODE* mode) {
    if (!mode) return false;
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    // The two special values come before the bounds check: as DWORDs they are the two largest
    // numbers and would otherwise be refused as past the end.
    if (modeIndex == ENUM_CURRENT_SETTINGS) {
        *mode = state.changed ? state.current : DesktopLocked(state);
        return true;
    }
    if (modeIndex == ENUM_REGISTRY_SETTINGS) {
        *mode = DesktopLocked(state);
        return true;
    }
    std::vector<DEVMODE> modes = ListLocked(state);
    if (modeIndex >= modes.size()) return false;
    *mode = modes[modeIndex];
    return true;
}

LONG ChangeDisplaySettingsEx(const char*, const DEVMODE* mode, HWND, DWORD flags, void*) {
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!mode) {
        // With CDS_TEST even the restore is only a check, and the recorded mode stays.
        if (!(flags & CDS_TEST)) state.changed = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    DEVMODE desktop = DesktopLocked(state);
    const DEVMODE* found = nullptr;
    std::vector<DEVMODE> modes = ListLocked(state);
    // The first match wins. The pointer kept in found refers into modes, so that vector must stay
    // alive and unchanged until the end of the function.
    for (const DEVMODE& candidate : modes)
        if (ModeMatches(*mode, candidate)) {
            found = &candidate;
            break;
        }
    if (!found) return DISP_CHANGE_BADMODE;
    if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
    // Fields the request leaves out come from the desktop, not from the matched entry: only a
    // width and height of 800 x 600 on a 1920 x 1080 x 32 desktop records 800 x 600 x 32.
    DEVMODE applied = desktop;
    if (mode->dmFields & DM_PELSWIDTH) applied.dmPelsWidth = mode->dmPelsWidth;
    if (mode->dmFields & DM_PELSHEIGHT) applied.dmPelsHeight = mode->dmPelsHeight;
    if (mode->dmFields & DM_BITSPERPEL) applied.dmBitsPerPel = mode->dmBitsPerPel;
    // The rate comes from the list entry, so a request with no rate, or with 0, still records a
    // listed one.
    applied.dmDisplayFrequency = found->dmDisplayFrequency;
    state.current = applied;
    state.changed = true;
    return DISP_CHANGE_SUCCESSFUL;
}

LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags) {
    return ChangeDisplaySettingsEx(nullptr, mode, nullptr, flags, nullptr);
}

bool IsDisplayModeChanged() {
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.changed;
}

int GetDesktopBitsPerPixel() {
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    // Reads the desktop mode even while a changed mode is recorded.
    return static_cast<int>(DesktopLocked(state).dmBitsPerPel);
}

bool GetDeviceGammaRamp(uint16_t* ramp768) {
    if (!ramp768) return false;
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    // Until a ramp is set, each of the three channels runs from 0 to 65535: multiplying by 0x101
    // repeats the byte, so 128 gives 0x8080 and 255 gives 0xFFFF.
    for (int i = 0; i < 3 * 256; ++i)
        ramp768[i] = state.rampSet ? state.ramp[i] : static_cast<uint16_t>((i % 256) * 0x101);
    return true;
}

bool SetDeviceGammaRamp(const uint16_t* ramp768) {
    if (!ramp768) return false;
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    std::copy(ramp768, ramp768 + 3 * 256, state.ramp);
    state.rampSet = true;
    return true;
}

void SetDisplayModesForTesting(const std::vector<DEVMODE>& modes, const DEVMODE& desktop) {
    State& state = Modes();
    std::lock_guard<std::mutex> guard(state.lock);
    state.testing = !modes.empty();
    state.testModes = modes;
    state.testDesktop = desktop;
    // A mode recorded against the previous list must not outlive it. The gamma ramp is left as it
    // was.
    state.changed = false;
}

}  // namespace win32
