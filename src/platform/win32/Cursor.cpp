#include "platform/win32/Cursor.h"

#include <SDL.h>

#include "platform/win32/Display.h"

namespace win32 {
namespace {

struct CursorState {
    ColorCursorRecord record;
    bool recording = false;
    int failures = 0;
    int showCount = 0;
    SDL_Cursor* current = nullptr;
    SDL_Cursor* shapes[5] = {};  // made on first use, kept for the process
};

CursorState& CursorStateOf() {
    static auto* state = new CursorState;
    return *state;
}

bool CursorSdlVideo() {
    return !IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

bool ColorCursorAvailable() {
    return CursorStateOf().recording || CursorSdlVideo();
}

bool SetColorCursor(const uint32_t* argb, int width, int height, int pitch, int hotX, int hotY) {
    CursorState& state = CursorStateOf();
    if (!ColorCursorAvailable() || !argb || width <= 0 || height <= 0 || pitch < width) return false;
    if (state.failures > 0) {
        --state.failures;
        return false;
    }
    if (CursorSdlVideo()) {
        // SDL copies the pixels into the cursor; the surface only borrows them.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height,
                                                                  32, pitch * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        if (!cursor) return false;
        SDL_SetCursor(cursor);
        if (state.current) SDL_FreeCursor(state.current);
        state.current = cursor;
    }
    ColorCursorRecord& record = state.record;
    ++record.handOvers;
    record.width = width;
    record.height = height;
    record.hotX = hotX;
    record.hotY = hotY;
    record.pixels.clear();
    for (int y = 0; y < height; ++y)
        record.pixels.insert(record.pixels.end(), argb + y * pitch, argb + y * pitch + width);
    return true;
}

bool SetSystemCursorShape(SystemCursorShape shape) {
    CursorState& state = CursorStateOf();
    const int index = static_cast<int>(shape);
    if (!ColorCursorAvailable() || index < 0 || index >= 5) return false;
    if (CursorSdlVideo()) {
        static constexpr SDL_SystemCursor kSdlShapes[5] = {
            SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
            SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS};
        if (!state.shapes[index]) state.shapes[index] = SDL_CreateSystemCursor(kSdlShapes[index]);
        if (!state.shapes[index]) return false;
        SDL_SetCursor(state.shapes[index]);
    }
    state.record.shown = false;
    ++state.record.systemShapes;
    state.record.lastSystemShape = index;
    return true;
}

void ShowColorCursor(bool show) {
    CursorState& state = CursorStateOf();
    state.record.shown = show && (state.current || state.recording);
    if (!CursorSdlVideo()) return;
    if (show && state.current) {
        SDL_SetCursor(state.current);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

int ShowCursor(bool show) {
    CursorState& state = CursorStateOf();
    state.showCount += show ? 1 : -1;
    if (CursorSdlVideo()) SDL_ShowCursor(state.showCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return state.showCount;
}

void SetColorCursorRecording(bool on) {
    CursorStateOf().recording = on;
}

void FailNextColorCursors(int count) {
    CursorStateOf().failures = count;
}

const ColorCursorRecord& ColorCursorHistory() {
    return CursorStateOf().record;
}

void ResetColorCursorHistory() {
    CursorState& state = CursorStateOf();
    state.record = ColorCursorRecord{};
    state.failures = 0;
    state.showCount = 0;
}

}  // namespace win32
