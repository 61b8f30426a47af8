#pragma once
// How SDL events become window messages. The pump uses it; tests feed it events directly.
#include <SDL.h>

#include <functional>

#include "platform/win32/WinDefs.h"

namespace win32 {

// Filters see every event first, in the order added, without the layer's lock held; one that answers
// true consumes the event. The keyboard devices and the input method hook in here.
using SdlEventFilter = std::function<bool(const SDL_Event&)>;
int AddSdlEventFilter(SdlEventFilter filter);
void RemoveSdlEventFilter(int id);

// Where keys and typed text of an SDL window go: its focused child window (an edit window) when
// one has the focus, else the window itself; null without windows.
HWND KeyboardTargetWindow(uint32_t sdlWindowId);

// Queues the messages an SDL event stands for, on the window of the event (or the first window).
void PostSdlEvent(const SDL_Event& event);

// Windows' virtual-key code for a key (the keycode decides letters and digits, so other layouts
// keep their letters; the keypad follows Num Lock). 0 for keys Windows has no code for.
UINT VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);
// The PC scan code (set 1) and whether Windows flags the key as extended.
UINT ScanCodeFromSdl(SDL_Scancode scancode, bool* extended);

}  // namespace win32
