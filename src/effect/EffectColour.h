/*
 * Starts as opaque white, compares channels unmasked, and joins them into one word only in Pack.
 */
#pragma once
// An effect colour: four channels 0 to 255 held as signed words, packed ARGB for drawing.
#include <cstdint>

struct EffectColour {
    int32_t red = 255;
    int32_t green = 255;
    int32_t blue = 255;
    int32_t alpha = 255;

    EffectColour() = default;
    constexpr EffectColour(int32_t r, int32_t g, int32_t b, int32_t a)
        : red(r), green(g), blue(b), alpha(a) {}

    // Keeps the low eight bits of each channel and does not clamp: 256 packs as 0 and -1 as 255,
    // so channels must be in range beforehand.
    uint32_t Pack() const {
        return (static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(red & 0xFF) << 16) |
               (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF);
    }
    friend bool operator==(const EffectColour& a, const EffectColour& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }
    friend bool operator!=(const EffectColour& a, const EffectColour& b) { return !(a == b); }
};
