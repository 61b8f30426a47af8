#pragma once
// Whether the platform layer talks to a display. Headless (the default for libraries and tests) it
// makes no real windows and shows no boxes: windows exist as handles that take posted messages.
// The program turns the display on at start-up when one is there.
//
// The game draws at its own resolution (its frame); a window of another size, or the desktop in
// full-screen mode, shows that frame scaled with its shape kept (bars at the sides), and the mouse is
// mapped back into the frame. The window's size and mode are kept in the user's config folder.
#include <string>
#include <string_view>

#include "platform/win32/WinDefs.h"

struct SDL_Window;

namespace win32 {

bool IsHeadless();
void SetHeadless(bool headless);

// Picks the mode for the program: headless when ZERAV_HEADLESS is set to anything but "0" or
// when neither DISPLAY nor WAYLAND_DISPLAY is set; otherwise the display. Returns IsHeadless().
bool ChooseDisplayModeFromEnvironment();

// Where a frame of frameWidth x frameHeight lies in an output of outWidth x outHeight pixels: as large as
// fits with its shape kept, centred. sharp: the scale is a whole number (nearest pixels, not smoothed).
struct FrameFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool sharp = true;
};
FrameFit FitFrame(int outWidth, int outHeight, int frameWidth, int frameHeight);

// A point of a window (in the window system's units; the drawable has drawableWidth x drawableHeight pixels,
// more than the window's units on a HiDPI desktop) as a point of the frame shown in it. False on the bars:
// the point is then clamped to the frame's nearest edge.
bool WindowPointToFrame(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                        int drawableHeight, int frameWidth, int frameHeight, POINT* out);
// The window point showing the middle of a frame pixel (the way back, for warping the pointer).
POINT FramePointToWindow(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                         int drawableHeight, int frameWidth, int frameHeight);

// The same for a real window showing a frame of that size.
bool SdlWindowPointToFrame(SDL_Window* window, int x, int y, int frameWidth, int frameHeight, POINT* out);
POINT FramePointToSdlWindow(SDL_Window* window, int x, int y, int frameWidth, int frameHeight);

// How the user left the game's window: windowed at a size (0 x 0: the frame's own size) or full screen on
// the desktop. Kept as "window.cfg" in the user's config folder ("mode=window|desktop", "width=", "height=").
struct WindowPlacement {
    bool desktopFullScreen = false;
    int width = 0;
    int height = 0;
};
// Unknown lines and sizes out of 200..16384 are ignored.
WindowPlacement ParseWindowPlacement(std::string_view text);
std::string FormatWindowPlacement(const WindowPlacement& placement);
std::string WindowPlacementFile();
WindowPlacement LoadWindowPlacement();
bool SaveWindowPlacement(const WindowPlacement& placement);

// The frame size the device presents into a window (the device sets it at every creation and reset);
// 0 x 0 when it shows none. Mouse positions in that window are mapped into the frame.
void SetWindowFrameSize(SDL_Window* window, int frameWidth, int frameHeight);
bool GetWindowFrameSize(SDL_Window* window, int* frameWidth, int* frameHeight);

// The device's windowed window after its frame size was set: it takes the user's kept size (else the
// frame's) and can be resized, or is full screen on the desktop: without its frame over the whole display,
// the desktop's mode left alone. Alt+Enter switches between the two.
void PlaceGameWindow(HWND window, int frameWidth, int frameHeight);
bool ToggleDesktopFullScreen(SDL_Window* window);
// The window system resized the window: a size the user chose is kept for the next start.
void NoteWindowResized(SDL_Window* window, int width, int height);

}  // namespace win32
