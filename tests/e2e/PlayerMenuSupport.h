#pragma once
// Finding the sample's other player on the screen and opening the player menu on it, as the player does:
// the pointer rests on the still body, then a right click, until the menu's entries show at the pointer.
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <utility>

#include "e2e/EndToEndSupport.h"

namespace e2e {

// The top-left corner of the pixels of exactly this colour, or (-1, -1) when fewer than minPixels show.
inline std::pair<int, int> ExactCorner(const testsupport::WindowImage& image, uint32_t argb,
                                       size_t minPixels) {
    if (CountColour(image, argb) < minPixels) return {-1, -1};
    int left = INT_MAX, top = INT_MAX;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    return {left, top};
}

// The other player's body: the lit shades of its colour, dimmer ones too (where it sits the light is
// lower than Centroid counts).
constexpr float kBodyShade = 0.42f;
// Pixels of the other player's body enough to click on.
constexpr size_t kInView = 300;

struct Body {
    size_t count = 0;
    int x = -1, y = -1;    // the mean position
    uint32_t shownAs = 0;  // its colour, lit or half-bright (under a large object's projected shadow)
    ColourBlob box;
};

inline Body FindBody(const testsupport::WindowImage& image, uint32_t argb) {
    Body body;
    body.box = FindPlayerBody(image, argb, kBodyShade, kInView, &body.shownAs);
    double sx = 0, sy = 0;
    for (int y = body.box.top; y <= body.box.bottom; ++y)
        for (int x = body.box.left; x <= body.box.right; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
            if (!IsShadeOf(&image.rgba[at], body.shownAs, kBodyShade)) continue;
            sx += x;
            sy += y;
            ++body.count;
        }
    if (body.count > 0) {
        body.x = static_cast<int>(sx / static_cast<double>(body.count));
        body.y = static_cast<int>(sy / static_cast<double>(body.count));
    }
    return body;
}

// The body's pixel nearest to its mean, (-1, -1) when it does not show.
inline std::pair<int, int> BodyPoint(const testsupport::WindowImage& image, uint32_t argb) {
    const Body body = FindBody(image, argb);
    std::pair<int, int> best{-1, -1};
    long bestDistance = LONG_MAX;
    for (int y = body.box.top; y <= body.box.bottom && body.count > 0; ++y)
        for (int x = body.box.left; x <= body.box.right; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
            if (!IsShadeOf(&image.rgba[at], body.shownAs, kBodyShade)) continue;
            const long dx = x - body.x, dy = y - body.y, d = dx * dx + dy * dy;
            if (d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    return best;
}

// A right click on the other player's body (argb) once it stands still opens the player menu: true with its
// top-left corner (menuColour's first pixel) and the pointer where it was clicked.
inline bool OpenPlayerMenuOn(testsupport::XDisplayDriver& display, unsigned long window, uint32_t argb,
                             uint32_t menuColour, testsupport::WindowImage& screen, std::pair<int, int>& menu,
                             std::pair<int, int>& pointer, int timeoutMs = 40000) {
    pointer = {-1, -1};
    menu = {-1, -1};
    return WaitUntil(
        [&] {
            const testsupport::WindowImage first = display.Capture(window);
            display.WaitForFrames(window, 10, 10000 + 10 * 300);
            screen = display.Capture(window);
            const Body was = FindBody(first, argb), now = FindBody(screen, argb);
            if (now.count < kInView || std::abs(now.x - was.x) > 1 || std::abs(now.y - was.y) > 1)
                return false;
            const std::pair<int, int> at = BodyPoint(screen, argb);
            if (std::abs(at.first - pointer.first) > 3 || std::abs(at.second - pointer.second) > 3) {
                pointer = at;
                display.MoveMouse(window, pointer.first, pointer.second);
                return false;
            }
            display.Button(3, true);
            display.WaitForFrames(window, 5, 10000 + 5 * 300);
            display.Button(3, false);
            return WaitUntil(
                [&] {
                    screen = display.Capture(window);
                    menu = ExactCorner(screen, menuColour, 5000);
                    return menu.first >= 0;
                },
                2000);
        },
        timeoutMs);
}

}  // namespace e2e
