#pragma once
// Builds SDL events the way the window system would deliver them and hands them to the platform's
// event path (filters, then window messages), so tests drive input without a display.
#include <SDL.h>

#include <string_view>

namespace test {

class SdlEventInjector {
public:
    // windowId 0 means "the focus window, else the first window" to the platform layer.
    explicit SdlEventInjector(Uint32 windowId = 0) : m_WindowId(windowId) {}

    void KeyDown(SDL_Scancode scancode, SDL_Keycode keycode = 0, Uint16 modifiers = 0, bool repeat = false);
    void KeyUp(SDL_Scancode scancode, SDL_Keycode keycode = 0, Uint16 modifiers = 0);
    // Down then up.
    void Tap(SDL_Scancode scancode, SDL_Keycode keycode = 0, Uint16 modifiers = 0);
    // Typed text (UTF-8, at most 31 bytes per event).
    void Text(std::string_view utf8);
    // The input method's composition (UTF-8), cursor at start characters; empty ends it.
    void Editing(std::string_view utf8, int start = 0, int length = 0);
    void MouseMove(int x, int y);
    void MouseButton(Uint8 button, bool down, int x, int y, Uint8 clicks = 1);
    void Wheel(int notches);
    void Focus(bool gained);

private:
    void Send(SDL_Event& event);
    Uint32 m_WindowId;
    Uint32 m_Time = 1000;
};

}  // namespace test
