#pragma once
// How SDL events become window messages. The pump uses it; tests feed it events directly.
#include <SDL.h>

#include "platform/win32/WinDefs.h"

namespace win32 {

// Queues the messages an SDL event stands for, on the window of the event (or the first window).
void PostSdlEvent(const SDL_Event& event);

// Windows' virtual-key code for a key (the keycode decides letters and digits, so other layouts
// keep their letters; the keypad follows Num Lock). 0 for keys Windows has no code for.
UINT VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);
// The PC scan code (set 1) and whether Windows flags the key as extended.
UINT ScanCodeFromSdl(SDL_Scancode scancode, bool* extended);

}  // namespace win32
