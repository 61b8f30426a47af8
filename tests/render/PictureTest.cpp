/*
 * Drives the picture and texture loaders end to end on a headless 3D system. Most tests write a
 * fixture file into a temporary folder, load it through HalixEmpImage or HalixPixelTexture, then
 * check sizes and single pixels; the saving test also parses the written bytes and loads them back
 * into a second texture. EmpPixel triples stand in file order, blue, green, red, so the last
 * number of a triple is the one checked as red. Tests of refused input also check what a failure
 * leaves behind, such as message boxes, exit codes and the old texture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "fixtures/EmpWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/HalixEmpImage.h"
#include "render/HalixPixelTexture.h"
#include "render/RenderTestSupport.h"
#include "support/TempDir.h"

namespace {

using fixtures::EmpPixel;
using rendertest::Headless3D;

// The count must not be negative: the cast to size_t would turn it into a huge length.
std::vector<EmpPixel> Solid(int count, EmpPixel p) {
    return std::vector<EmpPixel>(static_cast<size_t>(count), p);
}

// At takes x, then y counted from the top, while the file starts with the bottom row. At(0, 0) is
// therefore the third pixel of the file and At(0, 1) the first.
TEST(EmpImageTest, RowsArriveTopFirstInFileByteOrder) {
    Headless3D h;
    testsupport::TempDir dir;
    // File order: bottom row B0 B1, then top row T0 T1.
    const std::vector<EmpPixel> rows = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    dir.Write("pic.emp", fixtures::Emp(2, 2, rows));
    HalixEmpImage image(h.system.get());
    ASSERT_TRUE(image.LoadFromPath(dir.Join("pic.bmp")));  // the extension is replaced
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.At(0, 0).blue, 7);   // T0
    EXPECT_EQ(image.At(1, 0).red, 12);   // T1
    EXPECT_EQ(image.At(0, 1).green, 2);  // B0
    EXPECT_EQ(image.At(1, 1).blue, 4);   // B1
}

TEST(EmpImageTest, RefusesWrongMagicAndSizesNoPictureCanHave) {
    Headless3D h;
    testsupport::TempDir dir;
    // Four pixels are exactly what a 2 x 2 header asks for, so the first two cases can fail only
    // by their magic. They also fit -2 x -2, whose product is a positive 4, so checking the
    // product alone would let that header through. For the huge case the byte count wraps to 0 in
    // 32 bits and would seem to fit as well.
    const auto two = Solid(4, {1, 1, 1});
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"emp2.emp", fixtures::Emp(2, 2, two, "EMP2")},
        {"lower.emp", fixtures::Emp(2, 2, two, "emp")},
        {"negative.emp", fixtures::Emp(-2, -2, two)},
        // 0x10000 x 0x10000 x 3 overflows 32 bits; the file holds four pixels.
        {"huge.emp", fixtures::Emp(0x10000, 0x10000, two)},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, c.bytes);
        // A new image for each case keeps one load from affecting the next.
        HalixEmpImage image(h.system.get());
        EXPECT_FALSE(image.LoadFromPath(dir.Join(c.name))) << c.name;
    }
    HalixEmpImage missing(h.system.get());
    EXPECT_FALSE(missing.LoadFromPath(dir.Join("none.emp")));
}

TEST(EmpImageTest, AShortFileLoadsWithItsMissingRowsBlackAndAnEmptyPictureLoads) {
    Headless3D h;
    testsupport::TempDir dir;
    // 2 x 3 by its header; the file holds the bottom row, then half of the middle one.
    std::string cut = fixtures::Emp(2, 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    // Three bytes are one pixel, so {10, 11, 12} is lost and the data ends in the middle of a row.
    cut.resize(cut.size() - 3);
    dir.Write("short.emp", cut);
    HalixEmpImage image(h.system.get());
    // Too little data is not a failure: the load succeeds and the size is still the one in the
    // header.
    ASSERT_TRUE(image.LoadFromPath(dir.Join("short.emp")));
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.At(0, 2).blue, 1);  // the file's first row is the bottom one
    EXPECT_EQ(image.At(1, 2).red, 6);
    EXPECT_EQ(image.At(0, 1).green, 8);  // the cut row keeps what was there
    // This would be 10 had the last pixel not been cut off.
    EXPECT_EQ(image.At(1, 1).blue, 0);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(image.At(x, 0).blue, 0);  // the unread top row stays black
        EXPECT_EQ(image.At(x, 0).green, 0);
        EXPECT_EQ(image.At(x, 0).red, 0);
    }

    // A zero in either dimension is accepted, unlike a negative one, and the other dimension is
    // kept as the header gives it.
    for (auto [w, hgt] : {std::pair{0, 5}, std::pair{3, 0}}) {
        dir.Write("empty.emp", fixtures::Emp(w, hgt, {}));
        HalixEmpImage empty(h.system.get());
        ASSERT_TRUE(empty.LoadFromPath(dir.Join("empty.emp"))) << w << " x " << hgt;
        EXPECT_EQ(empty.GetWidth(), w);
        EXPECT_EQ(empty.GetHeight(), hgt);
        EXPECT_TRUE(empty.GetPixels().empty());
    }
}

TEST(EmpImageTest, FolderLoadReadsTheBitmapsSubfolderAndRenamesToEmp) {
    Headless3D h;
    // The process id keeps test runs going on at the same time out of each other's folder, since
    // this one lies under the module path and not in a TempDir.
    const std::string folder = "emptest" + std::to_string(::getpid());
    const std::filesystem::path base = std::filesystem::path(h.system->GetModulePath()) / "bitmaps" / folder;
    std::filesystem::create_directories(base);
    {
        std::string bytes = fixtures::Emp(1, 1, {{9, 8, 7}});
        FILE* f = std::fopen((base / "shadow.emp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the buffered bytes, so it has to come before the load reads the file.
        std::fclose(f);
    }
    HalixEmpImage image(h.system.get());
    // A named variable, because LoadFromFolder writes the name it really opened back into it.
    std::string name = "shadow.bmp";
    // EXPECT rather than ASSERT, so that a failed load still reaches the removal of the folder at
    // the end.
    EXPECT_TRUE(image.LoadFromFolder(folder, name));
    EXPECT_EQ(name, "shadow.emp");
    EXPECT_EQ(image.At(0, 0).red, 7);
    std::filesystem::remove_all(base);
}

// Both dimensions are halved when the width is 512 and the device takes only 256. A width of 1024
// is over the limit too, yet that picture keeps its size.
TEST(EmpImageTest, HalvesWidth512OnA256Device) {
    Headless3D h;
    // The device object reads the framework's copy of the caps.
    const_cast<D3DCAPS9*>(DXUTGetDeviceCaps())->MaxTextureWidth = 256;
    testsupport::TempDir dir;
    struct Case {
        int width, height, expectWidth, expectHeight;
    } cases[] = {{512, 4, 256, 2}, {512, 2, 256, 1}, {1024, 2, 1024, 2}};
    for (const Case& c : cases) {
        std::vector<EmpPixel> rows(static_cast<size_t>(c.width) * c.height);
        // The widths are even, so the parity of i is the parity of the column: columns alternate
        // 20 and 10, and each 2 x 2 block holds two of both.
        for (int i = 0; i < c.width * c.height; ++i) rows[i] = {static_cast<uint8_t>(i % 2 ? 10 : 20), 0, 0};
        dir.Write("half.emp", fixtures::Emp(c.width, c.height, rows));
        HalixEmpImage image(h.system.get());
        ASSERT_TRUE(image.LoadFromPath(dir.Join("half.emp")));
        EXPECT_EQ(image.GetWidth(), c.expectWidth);
        EXPECT_EQ(image.GetHeight(), c.expectHeight);
        if (c.expectWidth == 256) {
            EXPECT_EQ(image.At(0, 0).blue, 15);  // (20 + 10 + 20 + 10) >> 2
        }
    }
}

TEST(PixelTextureTest, ColourAndAlphaPairsCombine) {
    Headless3D h;
    testsupport::TempDir dir;
    dir.Write("c.emp", fixtures::Emp(4, 4, Solid(16, {30, 20, 10})));
    // Only red is set, so reading back an alpha of 200 shows that alpha comes from the map's red
    // channel.
    dir.Write("a.emp", fixtures::Emp(4, 4, Solid(16, {0, 0, 200})));
    // Same width as c.emp but half its height, so only the height check can refuse the pair.
    dir.Write("tall.emp", fixtures::Emp(4, 2, Solid(8, {0, 0, 1})));
    dir.Write("odd.emp", fixtures::Emp(6, 4, Solid(24, {0, 0, 1})));
    dir.Write("odda.emp", fixtures::Emp(6, 4, Solid(24, {0, 0, 2})));
    HalixPixelTexture texture(h.system.get(), h.system->GetMultiRender());
    ASSERT_TRUE(texture.LoadWithAlphaMap(dir.Join("c.emp"), dir.Join("a.emp"), 1));
    // Pixels are read between Lock and Unlock of the same level.
    ASSERT_TRUE(texture.Lock(0));
    int r, g, b, a;
    texture.GetPixel(3, 3, &r, &g, &b, &a);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(a, 200);
    texture.Unlock(0);
    EXPECT_EQ(texture.GetUsage(), HalixPixelTexture::kUsageArgb);

    // A size mismatch shows its box and ends the client with exit code 1.
    win32::ClearMessageBoxHistory();
    std::vector<UINT> exits;
    // The hook records the exit code and lets the test run on. It holds a reference to exits, so
    // it must be taken out before that vector goes away.
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    // Kept to show that a refused pair leaves the texture loaded earlier in place.
    IDirect3DTexture9* before = texture.GetTexture();
    EXPECT_FALSE(texture.LoadWithAlphaMap(dir.Join("c.emp"), dir.Join("tall.emp"), 1));
    win32::SetExitProcessHook(nullptr);
    ASSERT_FALSE(win32::MessageBoxHistory().empty());
    EXPECT_EQ(win32::MessageBoxHistory().back().caption, "textureloading");
    EXPECT_NE(win32::MessageBoxHistory().back().text.find("tall.emp height dismatch"), std::string::npos);
    EXPECT_EQ(exits, std::vector<UINT>{1});
    EXPECT_EQ(texture.GetTexture(), before);
    // Not a power of two: a warning, and the texture loads.
    EXPECT_TRUE(texture.LoadWithAlphaMap(dir.Join("odd.emp"), dir.Join("odda.emp"), 1));
    EXPECT_NE(win32::MessageBoxHistory().back().text.find("width height not good"), std::string::npos);
    EXPECT_EQ(texture.GetWidth(), 6);
}

// The header fields of a saved .gtx, read from the DDS layout.
struct SavedDds {
    std::string marker;
    // The zeros stay when the file is too short to parse; the empty marker then fails the test,
    // even where a fourCC of 0 is expected.
    uint32_t height = 0, width = 0, mips = 0, fourCC = 0;
};

SavedDds ReadSavedHeader(const std::string& bytes) {
    SavedDds out;
    // 128 bytes are the four of the marker and the 124 of the DDS header.
    if (bytes.size() < 128) return out;
    out.marker = bytes.substr(0, 4);
    ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Offsets from the start: height at 12, width at 16, mips at 28 after skipping 8, and fourCC
    // at 32 + 44 + 8 = 84.
    r.Skip(12);
    out.height = r.U32();
    out.width = r.U32();
    r.Skip(8);
    out.mips = r.U32();
    r.Skip(44 + 8);
    out.fourCC = r.U32();
    return out;
}

// The two codes are DXT1 and DXT3 as little-endian words. Size 30 expects 0, no block compression:
// DXT blocks are 4 pixels wide and 30 is not a multiple of 4.
TEST(PixelTextureTest, SavesAndLoadsCompressedGtx) {
    Headless3D h;
    testsupport::TempDir dir;
    struct Case {
        int usage, size;
        uint32_t fourCC;
    } cases[] = {{1, 32, 0x31545844u}, {3, 32, 0x33545844u}, {1, 30, 0}};
    for (const Case& c : cases) {
        HalixPixelTexture texture(h.system.get(), h.system->GetMultiRender());
        std::vector<EmpPixel> rows(static_cast<size_t>(c.size) * c.size, {0, 0, 255});
        dir.Write("red.emp", fixtures::Emp(c.size, c.size, rows));
        // An EMP picture carries no alpha, so the other usage is filled by hand with alpha 128.
        if (c.usage == 1) {
            ASSERT_TRUE(texture.LoadEmpPath(dir.Join("red.emp")));
        } else {
            ASSERT_TRUE(texture.CreateArgb(c.size, c.size, 1));
            ASSERT_TRUE(texture.Lock(0));
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x) texture.SetPixel(x, y, 255, 0, 0, 128);
            texture.Unlock(0);
        }
        // The extension is replaced on saving and on loading: .emp here and .tga below both end up
        // at saved.gtx.
        texture.SaveAsGtx(dir.Join("saved.emp"));
        const std::string bytes = testsupport::ReadWholeFile(dir.Join("saved.gtx"));
        SavedDds header = ReadSavedHeader(bytes);
        EXPECT_EQ(header.marker, "KVT ");
        EXPECT_EQ(header.width, static_cast<uint32_t>(c.size));
        EXPECT_EQ(header.height, static_cast<uint32_t>(c.size));
        EXPECT_EQ(header.fourCC, c.fourCC) << c.size;

        HalixPixelTexture loaded(h.system.get(), h.system->GetMultiRender());
        ASSERT_TRUE(loaded.LoadGtx(dir.Join("saved.tga")));
        EXPECT_EQ(loaded.GetWidth(), c.size);
        std::vector<uint32_t> argb;
        ASSERT_TRUE(D3D9DecodeToArgb(loaded.GetTexture()->GetFormat(), loaded.GetTexture()->Level(0), argb));
        // The mask drops alpha, which differs between the cases. Pure red survives the 5-6-5
        // colours of a DXT block exactly.
        EXPECT_EQ(argb[0] & 0xFFFFFF, 0xFF0000u);
    }
}

// The file is built by the fixtures and not by SaveAsGtx, so an error shared by saving and loading
// cannot hide.
TEST(PixelTextureTest, LoadsDxt3GtxWrittenFromTheLayout) {
    Headless3D h;
    testsupport::TempDir dir;
    // Chosen to survive DXT3 without loss: alpha has four bits there, and 0x88 is 8 * 17; full
    // blue is exact in five bits.
    std::vector<uint32_t> pixels(16 * 8, 0x880000FFu);
    dir.Write("fixture.gtx", fixtures::GtxFromDds(fixtures::DdsDxt(16, 8, pixels, true)));
    HalixPixelTexture texture(h.system.get(), h.system->GetMultiRender());
    ASSERT_TRUE(texture.LoadGtx(dir.Join("fixture.gtx")));
    EXPECT_EQ(texture.GetWidth(), 16);
    EXPECT_EQ(texture.GetHeight(), 8);
    std::vector<uint32_t> argb;
    ASSERT_TRUE(D3D9DecodeToArgb(texture.GetTexture()->GetFormat(), texture.GetTexture()->Level(0), argb));
    // Pixel 5 of the top row lies in the second 4 x 4 block.
    EXPECT_EQ(argb[5], 0x880000FFu);
    // A missing file fails with a report.
    EXPECT_FALSE(texture.LoadGtx(dir.Join("none.gtx")));
}

}  // namespace
