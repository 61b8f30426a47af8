#pragma once
// The screen size a test sets for a while, and where a window that keeps its relative place lands on it.
#include <algorithm>
#include <cstdint>

#include "ui/UIScreen.h"

namespace testsupport {

// The position along one axis: spread against the reference screen, then kept on the new one.
inline int RescaledPlace(int at, int size, int reference, int screen) {
    const int spread = reference > size ? at * (screen - size) / (reference - size) : 0;
    return std::max(0, std::min(spread, screen - size));
}

// The screen is this size until the object goes; the size before comes back then.
class ScopedScreenSize {
public:
    ScopedScreenSize(int32_t width, int32_t height) : m_Width(g_UIScreenWidth), m_Height(g_UIScreenHeight) {
        g_UIScreenWidth = width;
        g_UIScreenHeight = height;
    }
    ~ScopedScreenSize() {
        g_UIScreenWidth = m_Width;
        g_UIScreenHeight = m_Height;
    }
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    int32_t m_Width, m_Height;
};

}  // namespace testsupport
