/*
 * Keeps the program's one Direct3D device, its window and the callbacks in a single state object
 * that every function here shares. The calls come in order: initialise, set the window, create the
 * device; without the first, creation fails. Both ways of creating a device end in Build, which
 * resets the current device or replaces it, stores the settings and caps, restyles the window and
 * then tells the created callback. Changing the size or mode takes that same path again, and
 * shutdown puts the state back to its defaults.
 */
#include "platform/d3d9/DXUT.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/Display.h"
#include "platform/win32/SdlEvents.h"
#include "platform/win32/Window.h"

namespace {

struct Framework {
    bool initialised = false;
    bool forceNull = false;
    bool windowFullScreen = false;
    HWND window = nullptr;
    // Handle of the Alt+Enter event filter; 0 means it is not registered.
    int toggleFilter = 0;
    IDirect3DDevice9* device = nullptr;
    // What the last successful Build used; a failed one leaves it as it was.
    DXUTDeviceSettings settings;
    D3DCAPS9 caps;
    LPDXUTCALLBACKDEVICECREATED created = nullptr;
    void* createdUser = nullptr;
    LPDXUTCALLBACKDEVICEREFUSED refused = nullptr;
    LPDXUTCALLBACKISDEVICEACCEPTABLE acceptable = nullptr;
    LPDXUTCALLBACKMODIFYDEVICESETTINGS modify = nullptr;
    void* user = nullptr;
};

Framework& F() {
    static Framework f;
    return f;
}

// The force flag beats the environment variable. "offscreen" has to be tested before the missing
// window, which would otherwise choose the null device.
bool WantNull() {
    const char* env = std::getenv("ZERAV_D3D9");
    // "offscreen": the GL device on a surfaceless EGL context, window or not (image tests).
    if (!F().forceNull && env && std::strcmp(env, "offscreen") == 0) return false;
    return F().forceNull || !F().window || (env && std::strcmp(env, "null") == 0);
}

void ApplyWindowStyle(const DXUTDeviceSettings& s) {
    Framework& f = F();
    if (!f.window) return;
    LONG style = win32::GetWindowLong(f.window, GWL_STYLE);
    constexpr LONG kFrame = static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    const int width = static_cast<int>(s.pp.BackBufferWidth);
    const int height = static_cast<int>(s.pp.BackBufferHeight);
    auto* sdl = static_cast<SDL_Window*>(win32::GetNativeWindow(f.window));
    win32::SetWindowFrameSize(sdl, width, height);
    if (s.pp.Windowed && f.windowFullScreen) {
        win32::SetWindowLong(f.window, GWL_STYLE, style & ~kFrame);
        // SWP_FRAMECHANGED makes the cleared style bits take effect, and SWP_NOZORDER makes the
        // null insert-after handle irrelevant.
        win32::SetWindowPos(f.window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
    } else {
        // Reached for Windowed 0 as well: only a windowed device with the full-screen flag goes
        // without the frame.
        win32::SetWindowLong(f.window, GWL_STYLE, style | kFrame);
        win32::PlaceGameWindow(f.window, width, height);
    }
    win32::ShowWindow(f.window, SW_SHOW);
}

// Alt+Enter: the device's window between windowed and full screen on the desktop; the frame keeps its size.
bool ToggleFullScreenOnAltEnter(const SDL_Event& event) {
    // Auto-repeat is ignored, so holding the keys down toggles once.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    if (event.key.keysym.sym != SDLK_RETURN && event.key.keysym.sym != SDLK_KP_ENTER) return false;
    if (!(event.key.keysym.mod & KMOD_ALT) || (event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT))) return false;
    Framework& f = F();
    if (!f.window || (f.settings.pp.Windowed && f.windowFullScreen)) return false;
    auto* sdl = static_cast<SDL_Window*>(win32::GetNativeWindow(f.window));
    if (!sdl || SDL_GetWindowID(sdl) != event.key.windowID) return false;
    win32::ToggleDesktopFullScreen(sdl);
    return true;
}

// Works on a copy and stores it only on success. A failed reset returns with the old device still
// in place and does not call the refused callback; a failed creation calls it and leaves no
// device.
HRESULT Build(const DXUTDeviceSettings& wanted) {
    Framework& f = F();
    DXUTDeviceSettings s = wanted;
    HRESULT hr = D3D_OK;
    IDirect3DDevice9* device = nullptr;
    bool wantNull = WantNull();
    // An existing device of the same kind is reset in place: its managed resources stay valid.
    if (f.device && (f.device->Kind() == D3D9DeviceKind::Null) == wantNull) {
        hr = f.device->Reset(&s.pp);
        if (FAILED(hr)) return hr;
        device = f.device;
    } else {
        // The kind changes between null and GL, so the old device goes first. Clearing the pointer
        // keeps DXUTGetD3DDevice from handing out a released device if the creation below fails.
        if (f.device) {
            f.device->Release();
            f.device = nullptr;
        }
        if (wantNull) {
            hr = IDirect3DDevice9::CreateNull(s.pp, s.BehaviorFlags, &device);
        } else {
            auto* sdl = static_cast<SDL_Window*>(win32::GetNativeWindow(f.window));
            std::string error;
            hr = IDirect3DDevice9::CreateGL(sdl, s.pp, s.BehaviorFlags, &device, &error);
            if (FAILED(hr)) std::fprintf(stderr, "[zerav] d3d9: %s\n", error.c_str());
        }
        if (FAILED(hr)) {
            if (f.refused) f.refused(hr);
            return hr;
        }
    }
    f.device = device;
    f.settings = s;
    device->GetDeviceCaps(&f.caps);
    ApplyWindowStyle(s);
    // Runs after a reset as well as a creation, and last, so the callback can already use the
    // getters and the restyled window. Its result is ignored.
    if (f.created) {
        D3DSURFACE_DESC back;
        back.Width = s.pp.BackBufferWidth;
        back.Height = s.pp.BackBufferHeight;
        back.Format = s.pp.BackBufferFormat;
        f.created(device, &back, f.createdUser);
    }
    return D3D_OK;
}

}  // namespace

void DXUTSetCallbackDeviceCreated(LPDXUTCALLBACKDEVICECREATED callback, void* user) {
    F().created = callback;
    F().createdUser = user;
}

void DXUTSetCallbackDeviceRefused(LPDXUTCALLBACKDEVICEREFUSED callback) {
    F().refused = callback;
}

HRESULT DXUTInit() {
    F().initialised = true;
    return D3D_OK;
}

HRESULT DXUTSetWindow(HWND focus, HWND /*fullScreen*/, HWND /*windowed*/) {
    if (focus && !win32::IsWindow(focus)) return E_INVALIDARG;
    F().window = focus;
    // Registered once, however often the window is set; the filter looks up the current window at
    // each key press.
    if (focus && !F().toggleFilter) F().toggleFilter = win32::AddSdlEventFilter(&ToggleFullScreenOnAltEnter);
    return D3D_OK;
}

HRESULT DXUTCreateDevice(UINT adapter, bool windowed, int width, int height,
                         LPDXUTCALLBACKISDEVICEACCEPTABLE acceptable,
                         LPDXUTCALLBACKMODIFYDEVICESETTINGS modify, void* user) {
    Framework& f = F();
    if (!f.initialised) return E_FAIL;
    f.acceptable = acceptable;
    f.modify = modify;
    f.user = user;
    DXUTDeviceSettings s;
    s.AdapterOrdinal = adapter;
    s.AdapterFormat = D3DFMT_X8R8G8B8;
    // Each side falls back separately: width 0 with height 600 gives 1024x600.
    s.pp.BackBufferWidth = width > 0 ? static_cast<UINT>(width) : 1024;
    s.pp.BackBufferHeight = height > 0 ? static_cast<UINT>(height) : 768;
    s.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    s.pp.BackBufferCount = 1;
    s.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    s.pp.hDeviceWindow = f.window;
    s.pp.Windowed = windowed ? 1 : 0;
    s.pp.EnableAutoDepthStencil = 1;
    s.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    s.pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    s.BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    // The caps of what we can make decide acceptance; our devices answer the same for any window.
    D3DCAPS9 caps;
    {
        // A throwaway null device supplies caps before any real device exists; an existing
        // device's own caps replace them below.
        IDirect3DDevice9* probe = nullptr;
        IDirect3DDevice9::CreateNull(s.pp, s.BehaviorFlags, &probe);
        probe->GetDeviceCaps(&caps);
        probe->Release();
    }
    if (f.device) f.device->GetDeviceCaps(&caps);
    // A refusal here or by modify comes before Build, so a device already running is untouched.
    // Modify gets the settings by pointer, and its edits are what Build receives.
    if (acceptable && !acceptable(&caps, s.AdapterFormat, s.pp.BackBufferFormat, windowed, user))
        return D3DERR_NOTAVAILABLE;
    if (modify && !modify(&s, &caps, user)) return E_FAIL;
    return Build(s);
}

// Skips the acceptance and modify callbacks; the created and refused ones still run from Build.
HRESULT DXUTCreateDeviceFromSettings(DXUTDeviceSettings* settings, bool /*preserveInput*/) {
    if (!settings) return E_INVALIDARG;
    if (!F().initialised) return E_FAIL;
    return Build(*settings);
}

// Adds no reference. The pointer is null until a Build succeeds and can change when a later one
// switches kind, so fetch it again after settings change.
IDirect3DDevice9* DXUTGetD3DDevice() {
    return F().device;
}
const D3DCAPS9* DXUTGetDeviceCaps() {
    return &F().caps;
}
DXUTDeviceSettings DXUTGetDeviceSettings() {
    return F().settings;
}
bool DXUTIsWindowed() {
    return F().settings.pp.Windowed != 0;
}

const char* DXUTGetAdapterDescription() {
    return F().device ? F().device->GetAdapterIdentifier().Description : "";
}

// Only records the flag; the window's style follows at the next Build.
void DXUTSetWindowFullScreenFlag(bool on) {
    F().windowFullScreen = on;
}
bool DXUTGetWindowFullScreenFlag() {
    return F().windowFullScreen;
}

void DXUTShutdown() {
    Framework& f = F();
    if (f.device) f.device->Release();
    if (f.toggleFilter) win32::RemoveSdlEventFilter(f.toggleFilter);
    // The whole state is overwritten below, so the force flag is carried across by hand. The
    // initialised flag is not, and DXUTInit must be called again.
    bool forceNull = f.forceNull;
    f = Framework{};
    f.forceNull = forceNull;
}

// Read at the next Build, where a running GL device is then replaced instead of reset.
void DXUTForceNullDevice(bool on) {
    F().forceNull = on;
}
