/*
 * Packs four 8-bit colour channels into the byte layout of a numbered pixel format. kFormats
 * supplies the names and sizes, and also decides what can be written: WritePixel refuses a format
 * whose size there is 0 before its switch picks the layout. Sixteen-bit layouts are built as one
 * word and stored low byte first by Put16, while the wider ones are stored byte by byte through
 * Put.
 */
#include "render/HalixPixelFormat.h"

#include <algorithm>

namespace {

struct FormatInfo {
    const char* name;
    int bytes;
};

// Indexed by format number, so the rows must stay in the order of the enum. A size of 0 marks a
// format that WritePixel cannot write.
constexpr FormatInfo kFormats[PIXFMT_COUNT] = {
    {"invalid", 0},     {"8bit pal", 0},    {"8bit gray", 1},   {"555 RGB", 2},     {"555 BGR", 2},
    {"565 RGB", 2},     {"565 BGR", 2},     {"4444 ARGB", 2},   {"1555 ARGB", 2},   {"24bit RGB", 3},
    {"24bit BGR", 3},   {"24bit YUV", 3},   {"32 bit RGBX", 4}, {"32 bit XRGB", 4}, {"32 bit BGRX", 4},
    {"32 bit XBGR", 4}, {"32 bit RGBA", 4}, {"32 bit ARGB", 4}, {"32 bit BGRA", 4}, {"32 bit ABGR", 4},
    {"wavelet", 0},     {"invalid", 0},
};

void Put16(std::uint8_t* p, unsigned v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void Put(std::uint8_t* p, unsigned b0, unsigned b1, unsigned b2) {
    p[0] = static_cast<std::uint8_t>(b0);
    p[1] = static_cast<std::uint8_t>(b1);
    p[2] = static_cast<std::uint8_t>(b2);
}

void Put(std::uint8_t* p, unsigned b0, unsigned b1, unsigned b2, unsigned b3) {
    Put(p, b0, b1, b2);
    p[3] = static_cast<std::uint8_t>(b3);
}

}  // namespace

const char* PixelFormatName(int format) {
    return format >= 0 && format < PIXFMT_COUNT ? kFormats[format].name : "invalid";
}

int PixelFormatBytes(int format) {
    return format >= 0 && format < PIXFMT_COUNT ? kFormats[format].bytes : 0;
}

// Writes exactly the bytes that carry channels, so the caller must provide
// PixelFormatBytes(format) bytes at the pixel.
bool WritePixel(int format, std::uint8_t* pixel, int red, int green, int blue, int alpha) {
    if (!pixel || PixelFormatBytes(format) == 0) return false;
    const unsigned r = static_cast<unsigned>(std::clamp(red, 0, 255));
    const unsigned g = static_cast<unsigned>(std::clamp(green, 0, 255));
    const unsigned b = static_cast<unsigned>(std::clamp(blue, 0, 255));
    const unsigned a = static_cast<unsigned>(std::clamp(alpha, 0, 255));
    switch (format) {
        case PIXFMT_8BIT_GRAY:
            // Gray takes the strongest channel, not an average: (10, 200, 30) gives 200.
            pixel[0] = static_cast<std::uint8_t>(std::max({r, g, b}));
            break;
        case PIXFMT_555_RGB:
            Put16(pixel, (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            break;
        case PIXFMT_555_BGR:
            Put16(pixel, (b >> 3) << 10 | (g >> 3) << 5 | (r >> 3));
            break;
        case PIXFMT_565_RGB:
            // Green keeps six bits, the others five. Red 255, green 128, blue 0 gives 0xF800 |
            // 0x0400 = 0xFC00, stored as 00 FC.
            Put16(pixel, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            break;
        case PIXFMT_565_BGR:
            Put16(pixel, (b >> 3) << 11 | (g >> 2) << 5 | (r >> 3));
            break;
        case PIXFMT_4444_ARGB:
            Put16(pixel, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
            break;
        case PIXFMT_1555_ARGB:
            // One bit of alpha: 128 and above is opaque, 127 and below is clear.
            Put16(pixel, (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            break;
        case PIXFMT_24BIT_RGB:
        case PIXFMT_24BIT_YUV:
            Put(pixel, r, g, b);
            break;
        case PIXFMT_24BIT_BGR:
            Put(pixel, b, g, r);
            break;
        case PIXFMT_32BIT_RGBX:
            // The 32-bit names read from the high byte to the low one, so memory holds them
            // reversed. Here X is byte 0 and is left untouched; in XRGB it is byte 3.
            Put(pixel + 1, b, g, r);
            break;
        case PIXFMT_32BIT_XRGB:
            Put(pixel, b, g, r);
            break;
        case PIXFMT_32BIT_BGRX:
            Put(pixel + 1, r, g, b);
            break;
        case PIXFMT_32BIT_XBGR:
            Put(pixel, r, g, b);
            break;
        case PIXFMT_32BIT_RGBA:
            Put(pixel, a, b, g, r);
            break;
        case PIXFMT_32BIT_ARGB:
            // Blue, green, red, alpha in memory, which is how Direct3D lays out A8R8G8B8 on a
            // little-endian machine.
            Put(pixel, b, g, r, a);
            break;
        case PIXFMT_32BIT_BGRA:
            Put(pixel, a, r, g, b);
            break;
        case PIXFMT_32BIT_ABGR:
            Put(pixel, r, g, b, a);
            break;
        default:
            return false;
    }
    return true;
}
