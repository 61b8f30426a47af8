#include "platform/win32/Display.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace win32 {
namespace {
std::atomic<bool> g_Headless{true};
}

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

}  // namespace win32
