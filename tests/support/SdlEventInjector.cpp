/*
 * Turns each call into one zeroed SDL event of the matching kind, addressed to the chosen window,
 * and passes it to Send, which stamps and posts it. Nothing here remembers held keys, buttons or
 * the pointer's place, so a test must send its own releases and give the position with every
 * click.
 */
#include "support/SdlEventInjector.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/SdlEvents.h"

namespace test {

void SdlEventInjector::Send(SDL_Event& event) {
    // A counter replaces the clock: stamps start at 1000 and rise by one per event, so order and
    // timing are the same on every run.
    event.common.timestamp = m_Time++;
    win32::PostSdlEvent(event);
}

void SdlEventInjector::KeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = m_WindowId;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    Send(event);
}

void SdlEventInjector::KeyUp(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.windowID = m_WindowId;
    event.key.state = SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    Send(event);
}

void SdlEventInjector::Tap(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
    // Two separate events with the same modifiers and consecutive stamps, such as 1000 and 1001.
    KeyDown(scancode, keycode, modifiers);
    KeyUp(scancode, keycode, modifiers);
}

void SdlEventInjector::Text(std::string_view utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = m_WindowId;
    // One byte stays free: the zeroed event supplies the terminator, which a string_view need not
    // have. Longer text is cut, not split over several events.
    size_t n = std::min(utf8.size(), sizeof event.text.text - 1);
    std::memcpy(event.text.text, utf8.data(), n);
    Send(event);
}

void SdlEventInjector::Editing(std::string_view utf8, int start, int length) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.windowID = m_WindowId;
    size_t n = std::min(utf8.size(), sizeof event.edit.text - 1);
    std::memcpy(event.edit.text, utf8.data(), n);
    event.edit.start = start;
    event.edit.length = length;
    Send(event);
}

void SdlEventInjector::MouseMove(int x, int y) {
    SDL_Event event{};
    // Only the absolute position is filled in; the relative motion and the held-button mask stay
    // zero.
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = m_WindowId;
    event.motion.x = x;
    event.motion.y = y;
    Send(event);
}

void SdlEventInjector::MouseButton(Uint8 button, bool down, int x, int y, Uint8 clicks) {
    SDL_Event event{};
    // Type and state both come from `down`, so they cannot disagree. No motion event goes ahead of
    // the click.
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = m_WindowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    Send(event);
}

void SdlEventInjector::Wheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = m_WindowId;
    // In SDL, positive notches scroll away from the user; the normal direction set below means the
    // sign is not flipped.
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Send(event);
}

void SdlEventInjector::Focus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = m_WindowId;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Send(event);
}

}  // namespace test
