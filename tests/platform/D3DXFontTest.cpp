/*
 * Tests text drawing from the layout arithmetic up to the pixels. Layout is checked with a fixed
 * advance and needs no font or device; code page conversion is checked on its own; measuring,
 * glyph packing and kept layouts run on a null device that records its draws; the last test
 * renders on a GL device and counts pixels. Tests that create a font are skipped when no face is
 * found, so a run may pass without having covered them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/win32/CodePage.h"
#include "support/GLTestDevice.h"

namespace {

// "한글 가나" in code page 949.
const char kKorean[] = "\xC7\xD1\xB1\xDB \xB0\xA1\xB3\xAA";

struct Placement {
    int x, y;
};

// One layout call and its expected result. The places in first are compared with the start of the
// character list and must not be empty; of last only the first entry is read. No height is listed,
// since it follows from lines.
struct LayoutCase {
    const char* name;
    std::wstring text;
    RECT rect;
    DWORD format;
    int lines;
    int width;
    int top;
    std::vector<Placement> first;  // the first characters' places
    std::vector<Placement> last;   // the last character's place
};

// What the client hands the font: code page bytes widened in the font's own code page.
std::wstring Wide(ID3DXFont* font, const char* text) {
    // A character takes at least one byte in the code page, so the byte count plus a terminator is
    // always room enough. For kKorean that is 10 places, of which 6 are filled.
    std::wstring wide(std::strlen(text) + 1, L'\0');
    const int n = win32::MultiByteToWideChar(font->GetCodePage(), 0, text, -1, wide.data(),
                                             static_cast<int>(wide.size()));
    // With a length of -1 the count includes the terminator, which is cut off here; a failed
    // conversion returns 0 and yields an empty string.
    wide.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return wide;
}

// A 64 x 64 device that records its draws; the caller releases it.
IDirect3DDevice9* NullDevice() {
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS pp;
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    // Null on failure, which callers have to check before use.
    return IDirect3DDevice9::CreateNull(pp, 0, &device) == D3D_OK ? device : nullptr;
}

TEST(D3DXFontTest, LayoutRules) {
    // Every character 10 pixels wide, lines 16 high, in a 100 x 50 box at (0, 0) unless stated.
    auto advance = [](wchar_t) { return 10; };
    const RECT box{0, 0, 100, 50};
    // In the centred word break case, "hello world" needs 110 of 100 pixels, so the lines are
    // "hello" (50) and "world foo" (90). The first starts at (100 - 50) / 2 = 25, the second at 5,
    // which puts its last letter at 5 + 80 = 85. Two lines are 32 high, so the top is (50 - 32) /
    // 2 = 9. Line feeds get no entry in the character list, while a blank at a break does, though
    // the width leaves it out. An expanded tab advances to the next multiple of 8 characters, here
    // x = 80.
    const LayoutCase cases[] = {
        {"left top", L"abc", box, DT_LEFT | DT_TOP, 1, 30, 0, {{0, 0}, {10, 0}}, {{20, 0}}},
        {"centre", L"abc", box, DT_CENTER, 1, 30, 0, {{35, 0}}, {{55, 0}}},
        {"right", L"abc", box, DT_RIGHT, 1, 30, 0, {{70, 0}}, {{90, 0}}},
        {"vcentre", L"abc", box, DT_VCENTER, 1, 30, 17, {{0, 17}}, {{20, 17}}},
        {"bottom", L"abc", box, DT_BOTTOM | DT_SINGLELINE, 1, 30, 34, {{0, 34}}, {{20, 34}}},
        {"offset box", L"ab", {20, 30, 60, 70}, DT_CENTER | DT_VCENTER, 1, 20, 42, {{30, 42}}, {{40, 42}}},
        {"line feed", L"ab\r\ncd", box, 0, 2, 20, 0, {{0, 0}, {10, 0}, {0, 16}}, {{10, 16}}},
        {"single line", L"ab\ncd", box, DT_SINGLELINE, 1, 40, 0, {{0, 0}, {10, 0}, {20, 0}}, {{30, 0}}},
        {"no wrap without the flag", L"hello world foo", box, 0, 1, 150, 0, {{0, 0}}, {{140, 0}}},
        {"word break", L"hello world foo", box, DT_WORDBREAK, 2, 90, 0, {{0, 0}}, {{80, 16}}},
        {"word break centred",
         L"hello world foo",
         box,
         DT_WORDBREAK | DT_CENTER | DT_VCENTER,
         2,
         90,
         9,
         {{25, 9}},
         {{85, 25}}},
        {"long word", L"abcdefghijkl", box, DT_WORDBREAK, 2, 100, 0, {{0, 0}}, {{10, 16}}},
        {"hangul wraps anywhere",
         L"가나다라마바사아자차카",
         box,
         DT_WORDBREAK,
         2,
         100,
         0,
         {{0, 0}},
         {{0, 16}}},
        {"single line ignores word break",
         L"hello world foo",
         box,
         DT_WORDBREAK | DT_SINGLELINE,
         1,
         150,
         0,
         {{0, 0}},
         {{140, 0}}},
        {"tab as space", L"a\tb", box, 0, 1, 30, 0, {{0, 0}}, {{20, 0}}},
        {"expanded tab", L"a\tb", box, DT_EXPANDTABS, 1, 90, 0, {{0, 0}}, {{80, 0}}},
        {"trailing line feed", L"ab\n", box, 0, 1, 20, 0, {{0, 0}}, {{10, 0}}},
        {"edit control drops the partial line",
         L"hello world foo bar",
         {0, 0, 100, 40},
         DT_WORDBREAK | DT_EDITCONTROL,
         2,
         90,
         0,
         {{0, 0}},
         {{90, 16}}},  // the blank before the cut
        {"edit control keeps the first line",
         L"hello world",
         {0, 0, 100, 10},
         DT_WORDBREAK | DT_EDITCONTROL,
         1,
         50,
         0,
         {{0, 0}},
         {{50, 0}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXTextLayout layout = D3DXLayoutText(c.text, c.rect, c.format, 16, advance);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.lines * 16);
        EXPECT_EQ(layout.top, c.top);
        // Stops the test before the indexing below. As every case lists at least one first place,
        // it also guarantees that back() has a character to return.
        ASSERT_GE(layout.chars.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(layout.chars[i].x, c.first[i].x) << i;
            EXPECT_EQ(layout.chars[i].y, c.first[i].y) << i;
        }
        EXPECT_EQ(layout.chars.back().x, c.last[0].x);
        EXPECT_EQ(layout.chars.back().y, c.last[0].y);
    }
    // Empty text has no line at all, whereas "ab\n" above counts as one: a trailing line feed
    // opens no new line.
    EXPECT_EQ(D3DXLayoutText(L"", box, 0, 16, advance).lines, 0);
}

TEST(D3DXFontTest, CodePage949ToWideCharacters) {
    wchar_t out[16] = {};
    int n = win32::MultiByteToWideChar(949, 0, kKorean, -1, out, 16);
    ASSERT_EQ(n, 6);  // five characters and the terminator
    EXPECT_EQ(std::wstring(out), L"한글 가나");
    // A byte that is no character becomes '?'; the rest still converts.
    n = win32::MultiByteToWideChar(949, 0,
                                   "a\xFF"
                                   "b",
                                   3, out, 16);
    // Three bytes went in without a terminator, so none comes out and the string below is taken by
    // its length. The input literal is in two pieces because "\xFFb" would be read as a single hex
    // escape.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(std::wstring(out, 3), L"a?b");
    // The output must fit, terminator included.
    std::string longText(1023, 'x');
    // 1023 letters and the terminator fill the buffer exactly. One letter more needs 1025 places,
    // and the call returns 0 instead of a shortened text.
    std::vector<wchar_t> buffer(1024);
    EXPECT_EQ(win32::MultiByteToWideChar(0, 0, longText.c_str(), 1024, buffer.data(), 1024), 1024);
    longText.push_back('x');
    EXPECT_EQ(win32::MultiByteToWideChar(0, 0, longText.c_str(), 1025, buffer.data(), 1024), 0);
}

TEST(D3DXFontTest, KoreanFaceMeasuresAndPacksGlyphs) {
    IDirect3DDevice9* device = NullDevice();
    ASSERT_NE(device, nullptr);
    ID3DXFont* font = nullptr;
    // The data's face name "굴림" in code page 949.
    HRESULT hr = D3DXCreateFontA(device, 12, 0, FW_BOLD, 0, 0, HANGUL_CHARSET, 0, NONANTIALIASED_QUALITY, 0,
                                 "\xB1\xBC\xB8\xB2", &font);
    if (hr != D3D_OK) {
        // GTEST_SKIP returns from the test, so the device has to be released first.
        device->Release();
        GTEST_SKIP() << "no font face found through fontconfig (install fonts-nanum)";
    }
    EXPECT_EQ(font->GetLineHeight(), 12);
    EXPECT_EQ(font->GetCodePage(), 949u);

    // An empty rectangle away from the origin: DT_CALCRECT has to grow it from its own corner, so
    // the bottom becomes 20 + 12 = 32.
    RECT r{10, 20, 10, 20};
    int height = font->DrawTextW(nullptr, Wide(font, kKorean).c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE,
                                 0xFFFFFFFF);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_GT(r.right - r.left, 30);
    SIZE extent;
    // Measuring the code page bytes must give the same width as laying out the widened text, or
    // callers mixing the two would misplace text.
    ASSERT_TRUE(font->GetTextExtentA(kKorean, -1, &extent));
    EXPECT_EQ(extent.cx, r.right - r.left);
    EXPECT_EQ(extent.cy, 12);
    EXPECT_EQ(font->GetAtlasPageCount(), 1u);  // measuring rendered the glyphs too
    // Drawing is one textured batch through the font's own sprite.
    device->NullControl().draws.clear();
    RECT box{0, 0, 64, 20};
    font->DrawTextW(nullptr, Wide(font, kKorean).c_str(), -1, &box, DT_LEFT, 0xFFFFFFFF);
    // All the glyphs share one atlas page, so the whole text fits in a single draw.
    ASSERT_EQ(device->NullControl().draws.size(), 1u);
    EXPECT_NE(device->NullControl().draws[0].texture0, nullptr);

    ID3DXFont* missing = nullptr;
    EXPECT_EQ(D3DXCreateFontA(device, 0, 0, 0, 0, 0, 1, 0, 0, 0, "x", &missing), D3DERR_INVALIDCALL);
    // A refused create must leave the caller's pointer null.
    EXPECT_EQ(missing, nullptr);
    font->Release();
    device->Release();
}

// A text's layout is kept between draws: for the rectangle's size and the format it was made for only,
// and wherever the rectangle stands.
TEST(D3DXFontTest, KeptLayoutsFollowTheSizeFormatAndText) {
    IDirect3DDevice9* device = NullDevice();
    ASSERT_NE(device, nullptr);
    ID3DXFont* font = nullptr;
    if (D3DXCreateFontA(device, 12, 0, FW_NORMAL, 1, 0, HANGUL_CHARSET, 0, DEFAULT_QUALITY, 0, "", &font) !=
        D3D_OK) {
        device->Release();
        GTEST_SKIP() << "no font face found through fontconfig (install fonts-nanum)";
    }
    SIZE full;
    ASSERT_TRUE(font->GetTextExtentA("aaaa bbbb", -1, &full));
    const LONG narrow = full.cx - 1;  // the last letter does not fit: the line breaks at the space
    // The order matters: neighbouring cases differ in size, position, format or text, so a layout
    // kept for the wrong key gives a wrong height. The narrow box breaks the text into two lines
    // of 12, hence 24; the moved box has the same size and must give the same. The last case
    // repeats the first after all the others.
    struct Case {
        const wchar_t* text;
        RECT rect;
        DWORD format;
        int height;
    } cases[] = {
        {L"aaaa bbbb", {0, 0, narrow, 100}, DT_WORDBREAK, 24},
        {L"aaaa bbbb", {0, 0, 1000, 100}, DT_WORDBREAK, 12},
        {L"aaaa bbbb", {40, 30, 40 + narrow, 130}, DT_WORDBREAK, 24},
        {L"aaaa bbbb", {0, 0, narrow, 100}, DT_WORDBREAK | DT_SINGLELINE, 12},
        {L"aaaa\nbbbb", {0, 0, narrow, 100}, DT_WORDBREAK, 24},
        {L"aaaa bbbb", {0, 0, narrow, 100}, DT_WORDBREAK | DT_BOTTOM, 100},
        {L"aaaa bbbb", {0, 0, narrow, 100}, DT_WORDBREAK, 24},
    };
    // The second pass asks for the same layouts again, when they may come from the kept ones
    // rather than being made anew.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            // DT_CALCRECT writes to the rectangle, so each call gets a copy and the case stays
            // intact for the next pass.
            RECT r = c.rect;
            EXPECT_EQ(font->DrawTextW(nullptr, c.text, -1, &r, c.format | DT_CALCRECT, 0xFFFFFFFF), c.height)
                << pass << " " << r.left;
            // With DT_BOTTOM the return value reaches from the rectangle's top to the bottom of
            // the text, here the full 100, while the calculated rectangle is only as high as the
            // two lines, 24.
            EXPECT_EQ(r.bottom, c.rect.top + (c.height == 100 ? 24 : c.height));
        }
    font->Release();
    device->Release();
}

TEST(D3DXFontTest, KoreanTextReachesThePixels) {
    testsupport::RunWithGLDevice(96, 40, false, [](IDirect3DDevice9* device, std::string& skip) {
        ID3DXFont* font = nullptr;
        if (D3DXCreateFontA(device, 16, 0, FW_NORMAL, 1, 0, HANGUL_CHARSET, 0, ANTIALIASED_QUALITY, 0, "",
                            &font) != D3D_OK) {
            // Handing back a reason through skip, then returning, is how the callback reports that
            // it could not run.
            skip = "no font face found through fontconfig (install fonts-nanum)";
            return;
        }

        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // The box cuts the text at x = 40: nothing may land right of it or outside its rows.
        RECT box{8, 10, 40, 30};
        font->DrawTextW(nullptr, Wide(font, kKorean).c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                        0xFFFFFF00);
        device->EndScene();
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        // A fatal check, as the loops below index pixels by the size returned here.
        ASSERT_TRUE(device->ReadRenderTarget(pixels, w, h));
        ASSERT_EQ(w, 96u);
        int inside = 0, outside = 0, blue = 0;
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x) {
                uint32_t p = pixels[y * w + x];
                // The pixels are ARGB, so this is the red byte. The text is yellow on black, so
                // red marks a glyph, and the threshold leaves out its faint antialiased edges.
                bool lit = ((p >> 16) & 0xFF) > 96;
                // Right and bottom are exclusive, as in any RECT: x = 39 is inside and x = 40 is
                // not. The casts avoid comparing unsigned with signed values.
                bool in = static_cast<LONG>(x) >= box.left && static_cast<LONG>(x) < box.right &&
                          static_cast<LONG>(y) >= box.top && static_cast<LONG>(y) < box.bottom;
                if (lit && in) ++inside;
                if (lit && !in) ++outside;
                if ((p & 0xFF) > 32) ++blue;
            }
        // Without a minimum inside the box, a draw that produced nothing would pass the two checks
        // below.
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(blue, 0);  // yellow text: no blue anywhere
        // The font is released inside the callback, while the device it was created on is still
        // there.
        font->Release();
    });
}

}  // namespace
