/*
 * Checks how WritePixel lays out one colour in each writable format, along with the name and byte
 * count reported for it. The Write helper returns all four bytes of a pre-filled pixel, so one
 * comparison covers both what was written and what had to stay untouched. The later tests cover
 * the alpha threshold, clamping and format numbers that must be refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "render/HalixPixelFormat.h"

namespace {

using Bytes = std::array<std::uint8_t, 4>;

// Writes into a pixel pre-filled with 0xEE so bytes a writer must leave alone show up.
Bytes Write(int format, int r, int g, int b, int a) {
    Bytes px{0xEE, 0xEE, 0xEE, 0xEE};
    WritePixel(format, px.data(), r, g, b, a);
    return px;
}

}  // namespace

TEST(PixelWriterTest, EachFormatPacksTheColourAsItsTableSays) {
    // Four different values, so swapped channels change the bytes. Alpha 0x78 is 120, below the
    // 1555 threshold of 128, so that row equals 555 RGB. In 4444 the high nibbles 7, 1, 3, 5 make
    // 0x7135, stored low byte first.
    const int r = 0x12, g = 0x34, b = 0x56, a = 0x78;
    const struct {
        int format;
        const char* name;
        int bytes;
        Bytes expected;
    } cases[] = {
        {2, "8bit gray", 1, {0x56, 0xEE, 0xEE, 0xEE}},
        // 0x12>>3=2, 0x34>>3=6, 0x56>>3=10; 0x34>>2=13
        {3, "555 RGB", 2, {0xCA, 0x08, 0xEE, 0xEE}},  // 2<<10|6<<5|10 = 0x08CA
        {4, "555 BGR", 2, {0xC2, 0x28, 0xEE, 0xEE}},  // 10<<10|6<<5|2 = 0x28C2
        {5, "565 RGB", 2, {0xAA, 0x11, 0xEE, 0xEE}},  // 2<<11|13<<5|10 = 0x11AA
        {6, "565 BGR", 2, {0xA2, 0x51, 0xEE, 0xEE}},  // 10<<11|13<<5|2 = 0x51A2
        {7, "4444 ARGB", 2, {0x35, 0x71, 0xEE, 0xEE}},
        {8, "1555 ARGB", 2, {0xCA, 0x08, 0xEE, 0xEE}},
        {9, "24bit RGB", 3, {r, g, b, 0xEE}},
        {10, "24bit BGR", 3, {b, g, r, 0xEE}},
        {11, "24bit YUV", 3, {r, g, b, 0xEE}},
        {12, "32 bit RGBX", 4, {0xEE, b, g, r}},
        {13, "32 bit XRGB", 4, {b, g, r, 0xEE}},
        {14, "32 bit BGRX", 4, {0xEE, r, g, b}},
        {15, "32 bit XBGR", 4, {r, g, b, 0xEE}},
        {16, "32 bit RGBA", 4, {a, b, g, r}},
        {17, "32 bit ARGB", 4, {b, g, r, a}},
        {18, "32 bit BGRA", 4, {a, r, g, b}},
        {19, "32 bit ABGR", 4, {r, g, b, a}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Write(c.format, r, g, b, a)) << c.name;
        EXPECT_STREQ(c.name, PixelFormatName(c.format));
        EXPECT_EQ(c.bytes, PixelFormatBytes(c.format)) << c.name;
    }
}

TEST(PixelWriterTest, WhiteAlphaThresholdAndGray) {
    // Joins the two bytes low byte first, the order in which the 16-bit formats are stored.
    auto word = [](const Bytes& px) { return px[0] | px[1] << 8; };
    EXPECT_EQ(0xFFFF, word(Write(7, 255, 255, 255, 255)));
    EXPECT_EQ(0xFFFF, word(Write(8, 255, 255, 255, 255)));
    EXPECT_EQ(0x7FFF, word(Write(3, 255, 255, 255, 255)));
    EXPECT_EQ(0, word(Write(8, 0, 0, 0, 127)));
    EXPECT_EQ(0x8000, word(Write(8, 0, 0, 0, 128)));
    // Gray is the largest component: 200 here, and 0x56 in the table above.
    EXPECT_EQ(200, Write(2, 10, 200, 30, 0)[0]);
}

TEST(PixelWriterTest, FormatsWithoutWriterAndOutOfRangeValuesWriteNothingWrong) {
    // Refusal has two parts: a false return and a pixel left as it was.
    for (int format : {0, 1, 20, 21, -1, 22, 1000}) {
        Bytes px{0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_FALSE(WritePixel(format, px.data(), 1, 2, 3, 4)) << format;
        EXPECT_EQ((Bytes{0xEE, 0xEE, 0xEE, 0xEE}), px);
    }
    EXPECT_STREQ("invalid", PixelFormatName(99));
    // Values outside 0..255 saturate instead of spilling into the neighbouring field.
    EXPECT_EQ((Bytes{0x00, 0xFF, 0xFF, 0xFF}), Write(17, 300, 255, -4, 256));
    // 999 is clamped to 255, and 255 >> 3 = 31 fills just the red field: 31 << 10 = 0x7C00.
    // Unclamped, 999 >> 3 = 124 would run past its five bits.
    EXPECT_EQ(0x7C00, Write(3, 999, 0, 0, 0)[0] | Write(3, 999, 0, 0, 0)[1] << 8);
}
