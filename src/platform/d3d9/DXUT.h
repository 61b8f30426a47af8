#pragma once
// The small device framework the renderer creates its device through: one device for one window,
// recreated on settings changes, with the acceptance, modify-settings and device-created callbacks.
// A null window (headless runs) or ZERAV_D3D9=null gives the null device; a window without GL, or a
// GL that cannot make a 3.3 core context, is refused.
#include "platform/d3d9/D3D9.h"

struct DXUTDeviceSettings {
    UINT AdapterOrdinal = D3DADAPTER_DEFAULT;
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    D3DFORMAT AdapterFormat = D3DFMT_X8R8G8B8;
    DWORD BehaviorFlags = 0;
    D3DPRESENT_PARAMETERS pp;
};

using LPDXUTCALLBACKISDEVICEACCEPTABLE = bool (*)(D3DCAPS9* caps, D3DFORMAT adapterFormat,
                                                  D3DFORMAT backBufferFormat, bool windowed, void* user);
using LPDXUTCALLBACKMODIFYDEVICESETTINGS = bool (*)(DXUTDeviceSettings* settings, const D3DCAPS9* caps,
                                                    void* user);
using LPDXUTCALLBACKDEVICECREATED = HRESULT (*)(IDirect3DDevice9* device, const D3DSURFACE_DESC* backBuffer,
                                                void* user);
// Called when the device refuses to be made (the renderer shows its box and ends the process).
using LPDXUTCALLBACKDEVICEREFUSED = void (*)(HRESULT result);

void DXUTSetCallbackDeviceCreated(LPDXUTCALLBACKDEVICECREATED callback, void* user = nullptr);
void DXUTSetCallbackDeviceRefused(LPDXUTCALLBACKDEVICEREFUSED callback);
HRESULT DXUTInit();
HRESULT DXUTSetWindow(HWND focus, HWND fullScreen, HWND windowed);
HRESULT DXUTCreateDevice(UINT adapter, bool windowed, int width, int height,
                         LPDXUTCALLBACKISDEVICEACCEPTABLE acceptable,
                         LPDXUTCALLBACKMODIFYDEVICESETTINGS modify, void* user = nullptr);
HRESULT DXUTCreateDeviceFromSettings(DXUTDeviceSettings* settings, bool preserveInput = false);
IDirect3DDevice9* DXUTGetD3DDevice();
const D3DCAPS9* DXUTGetDeviceCaps();
DXUTDeviceSettings DXUTGetDeviceSettings();
bool DXUTIsWindowed();
const char* DXUTGetAdapterDescription();
// The window full-screen flag: a windowed device's window loses its caption and sits at (0, 0).
void DXUTSetWindowFullScreenFlag(bool on);
bool DXUTGetWindowFullScreenFlag();
// Releases the device and forgets the window and callbacks (process end, tests).
void DXUTShutdown();
// Forces the null device for windows too (tests that pass a window).
void DXUTForceNullDevice(bool on);
