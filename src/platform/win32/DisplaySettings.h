#pragma once
// Display modes: the list the desktop offers, a test-and-apply mode change and its undo. The client
// keeps its device windowed; a changed mode is recorded here and the main window is made to cover
// it, so the desktop's own resolution is left alone. Headless the desktop is 1920 x 1080 x 32.
#include <cstdint>
#include <vector>

#include "platform/win32/WinDefs.h"

namespace win32 {

struct DEVMODE {
    DWORD dmFields = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFrequency = 0;
};

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

constexpr DWORD CDS_TEST = 0x00000002;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;

constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);

// Mode modeIndex of the list, or the current (changed or desktop) mode; false past the end.
bool EnumDisplaySettings(const char* deviceName, DWORD modeIndex, DEVMODE* mode);
// A null mode restores the desktop. CDS_TEST only checks that the list has the mode's set fields.
LONG ChangeDisplaySettingsEx(const char* deviceName, const DEVMODE* mode, HWND window, DWORD flags,
                             void* parameter);
LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags);
// Whether a changed mode is in force.
bool IsDisplayModeChanged();
// The desktop's bits per pixel (GetDeviceCaps BITSPIXEL of the screen).
int GetDesktopBitsPerPixel();

// The display's gamma ramp: red, green and blue, 256 words each. The client keeps its device windowed,
// so a ramp set here is recorded, not sent to the desktop; the first read gives the identity ramp.
bool GetDeviceGammaRamp(uint16_t* ramp768);
bool SetDeviceGammaRamp(const uint16_t* ramp768);

// Replaces the mode list and the desktop mode (tests); an empty list goes back to the real ones.
void SetDisplayModesForTesting(const std::vector<DEVMODE>& modes, const DEVMODE& desktop);

}  // namespace win32
