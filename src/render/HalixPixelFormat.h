#pragma once

#include <cstdint>

// Pixel format numbers of CPU-written textures; the pixel textures use 17 (A8R8G8B8).
enum HalixPixelFormat : int {
    PIXFMT_INVALID = 0,
    PIXFMT_8BIT_PAL = 1,
    PIXFMT_8BIT_GRAY = 2,
    PIXFMT_555_RGB = 3,
    PIXFMT_555_BGR = 4,
    PIXFMT_565_RGB = 5,
    PIXFMT_565_BGR = 6,
    PIXFMT_4444_ARGB = 7,
    PIXFMT_1555_ARGB = 8,
    PIXFMT_24BIT_RGB = 9,
    PIXFMT_24BIT_BGR = 10,
    PIXFMT_24BIT_YUV = 11,
    PIXFMT_32BIT_RGBX = 12,
    PIXFMT_32BIT_XRGB = 13,
    PIXFMT_32BIT_BGRX = 14,
    PIXFMT_32BIT_XBGR = 15,
    PIXFMT_32BIT_RGBA = 16,
    PIXFMT_32BIT_ARGB = 17,
    PIXFMT_32BIT_BGRA = 18,
    PIXFMT_32BIT_ABGR = 19,
    PIXFMT_WAVELET = 20,
    PIXFMT_INVALID_LAST = 21,
    PIXFMT_COUNT = 22,
};

// The table's label of a format number; "invalid" outside the table.
const char* PixelFormatName(int format);
// Bytes per pixel; 0 for formats without a writer.
int PixelFormatBytes(int format);
// Packs r, g, b, a (0..255; other values are clamped) into the pixel at `pixel`.
// False, with nothing written, for formats without a writer.
bool WritePixel(int format, std::uint8_t* pixel, int r, int g, int b, int a);
