#include "platform/win32/Display.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/win32/Paths.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {
std::atomic<bool> g_Headless{true};

constexpr int kMinPlacedSize = 200;
constexpr int kMaxPlacedSize = 16384;

struct PlacementState {
    std::mutex mutex;
    bool loaded = false;
    WindowPlacement placement;
    // The size this layer last gave the window: its resize events are not the user's choice.
    int requestedWidth = 0;
    int requestedHeight = 0;
    // The window covers its display (full screen on the desktop); where it was before.
    bool covering = false;
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
    // The frame each window shows, by its window id.
    std::map<uint32_t, std::pair<int, int>> frames;
};
PlacementState& Placement() {
    static auto* state = new PlacementState;
    return *state;
}

WindowPlacement CurrentPlacementLocked(PlacementState& state) {
    if (!state.loaded) {
        state.placement = LoadWindowPlacement();
        state.loaded = true;
    }
    return state.placement;
}

void KeepPlacementLocked(PlacementState& state, const WindowPlacement& placement) {
    state.placement = placement;
    state.loaded = true;
    if (!SaveWindowPlacement(placement))
        std::fprintf(stderr, "window: cannot keep the window's size in %s\n", WindowPlacementFile().c_str());
}

// Full screen on the desktop is the window without its frame over the whole display it is on: the
// desktop's mode is left alone, and it needs no window manager to honour a request.
void CoverDisplayLocked(PlacementState& state, SDL_Window* window) {
    if (!state.covering) {
        SDL_GetWindowPosition(window, &state.windowedX, &state.windowedY);
        SDL_GetWindowSize(window, &state.windowedWidth, &state.windowedHeight);
    }
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
    state.covering = true;
    state.requestedWidth = bounds.w;
    state.requestedHeight = bounds.h;
    SDL_SetWindowResizable(window, SDL_FALSE);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
}

void UncoverDisplayLocked(PlacementState& state, SDL_Window* window, int width, int height) {
    const bool wasCovering = state.covering;
    state.covering = false;
    state.requestedWidth = width;
    state.requestedHeight = height;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowSize(window, width, height);
    if (wasCovering) SDL_SetWindowPosition(window, state.windowedX, state.windowedY);
}

void DrawableAndWindowSize(SDL_Window* window, int* drawW, int* drawH, int* winW, int* winH) {
    SDL_GetWindowSize(window, winW, winH);
    *drawW = *winW;
    *drawH = *winH;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) SDL_GL_GetDrawableSize(window, drawW, drawH);
}
}  // namespace

bool IsHeadless() {
    return g_Headless.load();
}

void SetHeadless(bool headless) {
    g_Headless.store(headless);
}

bool ChooseDisplayModeFromEnvironment() {
    const char* forced = std::getenv("ZERAV_HEADLESS");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool headless =
        (forced && *forced && std::strcmp(forced, "0") != 0) || !((x11 && *x11) || (wayland && *wayland));
    SetHeadless(headless);
    return headless;
}

FrameFit FitFrame(int outWidth, int outHeight, int frameWidth, int frameHeight) {
    FrameFit fit;
    fit.width = std::max(outWidth, 0);
    fit.height = std::max(outHeight, 0);
    if (outWidth <= 0 || outHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return fit;
    const int64_t across = static_cast<int64_t>(outWidth) * frameHeight;
    const int64_t down = static_cast<int64_t>(outHeight) * frameWidth;
    if (across <= down) {
        fit.width = outWidth;
        fit.height = static_cast<int>((across + frameWidth / 2) / frameWidth);
    } else {
        fit.height = outHeight;
        fit.width = static_cast<int>((down + frameHeight / 2) / frameHeight);
    }
    fit.width = std::clamp(fit.width, 1, outWidth);
    fit.height = std::clamp(fit.height, 1, outHeight);
    fit.x = (outWidth - fit.width) / 2;
    fit.y = (outHeight - fit.height) / 2;
    fit.sharp = fit.width % frameWidth == 0 && fit.height % frameHeight == 0 &&
                fit.width / frameWidth == fit.height / frameHeight;
    return fit;
}

bool WindowPointToFrame(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                        int drawableHeight, int frameWidth, int frameHeight, POINT* out) {
    if (!out) return false;
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0 ||
        frameWidth <= 0 || frameHeight <= 0) {
        *out = POINT{x, y};
        return true;
    }
    const FrameFit fit = FitFrame(drawableWidth, drawableHeight, frameWidth, frameHeight);
    // The middle of the window unit, in drawable pixels.
    const double px = (x + 0.5) * drawableWidth / windowWidth;
    const double py = (y + 0.5) * drawableHeight / windowHeight;
    const bool inside = px >= fit.x && px < fit.x + fit.width && py >= fit.y && py < fit.y + fit.height;
    const double fx = std::floor((px - fit.x) * frameWidth / fit.width);
    const double fy = std::floor((py - fit.y) * frameHeight / fit.height);
    out->x = static_cast<LONG>(std::clamp(fx, 0.0, static_cast<double>(frameWidth - 1)));
    out->y = static_cast<LONG>(std::clamp(fy, 0.0, static_cast<double>(frameHeight - 1)));
    return inside;
}

POINT FramePointToWindow(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                         int drawableHeight, int frameWidth, int frameHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0 ||
        frameWidth <= 0 || frameHeight <= 0)
        return POINT{x, y};
    const FrameFit fit = FitFrame(drawableWidth, drawableHeight, frameWidth, frameHeight);
    const double px = fit.x + (x + 0.5) * fit.width / frameWidth;
    const double py = fit.y + (y + 0.5) * fit.height / frameHeight;
    return POINT{static_cast<LONG>(std::floor(px * windowWidth / drawableWidth)),
                 static_cast<LONG>(std::floor(py * windowHeight / drawableHeight))};
}

bool SdlWindowPointToFrame(SDL_Window* window, int x, int y, int frameWidth, int frameHeight, POINT* out) {
    if (!window) {
        if (out) *out = POINT{x, y};
        return true;
    }
    int drawW = 0, drawH = 0, winW = 0, winH = 0;
    DrawableAndWindowSize(window, &drawW, &drawH, &winW, &winH);
    return WindowPointToFrame(x, y, winW, winH, drawW, drawH, frameWidth, frameHeight, out);
}

POINT FramePointToSdlWindow(SDL_Window* window, int x, int y, int frameWidth, int frameHeight) {
    if (!window) return POINT{x, y};
    int drawW = 0, drawH = 0, winW = 0, winH = 0;
    DrawableAndWindowSize(window, &drawW, &drawH, &winW, &winH);
    return FramePointToWindow(x, y, winW, winH, drawW, drawH, frameWidth, frameHeight);
}

WindowPlacement ParseWindowPlacement(std::string_view text) {
    WindowPlacement placement;
    int width = 0, height = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "mode") {
            if (value == "desktop") placement.desktopFullScreen = true;
            if (value == "window") placement.desktopFullScreen = false;
            continue;
        }
        if (key != "width" && key != "height") continue;
        if (value.empty() || value.size() > 5) continue;
        int number = 0;
        bool digits = true;
        for (char c : value) {
            digits = digits && c >= '0' && c <= '9';
            number = number * 10 + (c - '0');
        }
        if (!digits || number < kMinPlacedSize || number > kMaxPlacedSize) continue;
        (key == "width" ? width : height) = number;
    }
    // A size is kept only whole.
    if (width && height) placement.width = width, placement.height = height;
    return placement;
}

std::string FormatWindowPlacement(const WindowPlacement& placement) {
    std::string text = placement.desktopFullScreen ? "mode=desktop\n" : "mode=window\n";
    if (placement.width > 0 && placement.height > 0)
        text += "width=" + std::to_string(placement.width) + "\nheight=" + std::to_string(placement.height) +
                "\n";
    return text;
}

std::string WindowPlacementFile() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? std::string{} : folder + "/window.cfg";
}

WindowPlacement LoadWindowPlacement() {
    const std::string path = WindowPlacementFile();
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return ParseWindowPlacement(text);
}

bool SaveWindowPlacement(const WindowPlacement& placement) {
    const std::string path = WindowPlacementFile();
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << FormatWindowPlacement(placement);
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

void SetWindowFrameSize(SDL_Window* window, int frameWidth, int frameHeight) {
    if (!window) return;
    PlacementState& state = Placement();
    std::lock_guard<std::mutex> lock(state.mutex);
    const uint32_t id = SDL_GetWindowID(window);
    if (frameWidth > 0 && frameHeight > 0)
        state.frames[id] = {frameWidth, frameHeight};
    else
        state.frames.erase(id);
}

bool GetWindowFrameSize(SDL_Window* window, int* frameWidth, int* frameHeight) {
    if (!window) return false;
    PlacementState& state = Placement();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.frames.find(SDL_GetWindowID(window));
    if (it == state.frames.end()) return false;
    if (frameWidth) *frameWidth = it->second.first;
    if (frameHeight) *frameHeight = it->second.second;
    return true;
}

void PlaceGameWindow(HWND window, int frameWidth, int frameHeight) {
    auto* sdl = static_cast<SDL_Window*>(GetNativeWindow(window));
    WindowPlacement placement;
    int width = frameWidth, height = frameHeight;
    {
        PlacementState& state = Placement();
        std::lock_guard<std::mutex> lock(state.mutex);
        placement = CurrentPlacementLocked(state);
        if (placement.width > 0 && placement.height > 0) width = placement.width, height = placement.height;
        // Set first: the resize this causes comes back as an event later.
        state.requestedWidth = width;
        state.requestedHeight = height;
        state.covering = state.covering && placement.desktopFullScreen;
    }
    if (!placement.desktopFullScreen)
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_FRAMECHANGED);
    if (!sdl) return;
    PlacementState& state = Placement();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (placement.desktopFullScreen) {
        // The windowed size to come back to.
        if (!state.covering) SDL_SetWindowSize(sdl, width, height);
        CoverDisplayLocked(state, sdl);
    } else {
        SDL_SetWindowResizable(sdl, SDL_TRUE);
    }
}

bool ToggleDesktopFullScreen(SDL_Window* window) {
    if (!window) return false;
    PlacementState& state = Placement();
    std::lock_guard<std::mutex> lock(state.mutex);
    WindowPlacement placement = CurrentPlacementLocked(state);
    placement.desktopFullScreen = !state.covering;
    if (placement.desktopFullScreen) {
        CoverDisplayLocked(state, window);
        if (!state.covering) {
            std::fprintf(stderr, "window: cannot cover the display (%s)\n", SDL_GetError());
            return false;
        }
    } else {
        const bool kept = placement.width > 0 && placement.height > 0;
        UncoverDisplayLocked(state, window, kept ? placement.width : state.windowedWidth,
                             kept ? placement.height : state.windowedHeight);
    }
    KeepPlacementLocked(state, placement);
    return true;
}

void NoteWindowResized(SDL_Window* window, int width, int height) {
    if (!window || width <= 0 || height <= 0) return;
    // A borderless window (the game's own full-screen look) is still the user's to size; one covering the
    // display is not.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) return;
    PlacementState& state = Placement();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.covering) return;
    if (width == state.requestedWidth && height == state.requestedHeight) return;
    WindowPlacement placement = CurrentPlacementLocked(state);
    if (placement.width == width && placement.height == height && !placement.desktopFullScreen) return;
    placement.desktopFullScreen = false;
    placement.width = std::clamp(width, kMinPlacedSize, kMaxPlacedSize);
    placement.height = std::clamp(height, kMinPlacedSize, kMaxPlacedSize);
    state.requestedWidth = width;
    state.requestedHeight = height;
    KeepPlacementLocked(state, placement);
}

}  // namespace win32
