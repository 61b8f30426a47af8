#pragma once
// Whether the platform layer talks to a display. Headless (the default for libraries and tests) it
// makes no real windows and shows no boxes: windows exist as handles that take posted messages.
// The program turns the display on at start-up when one is there.
namespace win32 {

bool IsHeadless();
void SetHeadless(bool headless);

// Picks the mode for the program: headless when ZERAV_HEADLESS is set to anything but "0" or
// when neither DISPLAY nor WAYLAND_DISPLAY is set; otherwise the display. Returns IsHeadless().
bool ChooseDisplayModeFromEnvironment();

}  // namespace win32
