/*
 * Loads single terrain pages from files and checks what arrives in memory. Builders write a
 * heightmap, colour map or attribute map into a temporary folder, Desc names them for page (3, 4),
 * and LoadPage returns a page that the test then owns, or null. Expected heights are recomputed
 * from PageLoadSample, the same function that filled the file. A heightmap that cannot be used
 * costs the whole page, while an unusable colour map costs the texture alone. The last test skips
 * the page and loads CTerrainAttrMap directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TerrainPageWriter.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/HalixPixelTexture.h"
#include "support/BugReportCapture.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "world/CTerrainAttrMap.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

// The mask makes large coordinates wrap: (511, 511) gives 3577 + 66941 = 70518, stored as 4982.
// The factors differ for x and z, so swapped axes or shifted rows change the value.
uint16_t PageLoadSample(int x, int z) {
    return static_cast<uint16_t>((x * 7 + z * 131) & 0xFFFF);
}

// Cell size 10, heights -100 .. 555.35: one height step of 0.01.
struct TerrainPageLoadFixture : ::testing::Test {
    TerrainPageLoadFixture() {
        terrain.SetCellSize(10.0f);
        terrain.SetHeightRange(-100.0f, -100.0f + 655.35f);
    }
    // An empty colour name is not the same as a missing file: the colour map test expects a 512
    // texture for the former and none for the latter.
    TerrainPageDesc Desc(const std::string& heightmap, const std::string& color = "",
                         const std::string& attr = "") const {
        TerrainPageDesc d;
        d.m_PageX = 3;
        d.m_PageZ = 4;
        d.m_PageFolder = dir.Path() + "/";
        d.m_HeightmapFile = heightmap;
        d.m_ColorMapFile = color;
        d.m_AttrMapFile = attr;
        return d;
    }
    // Maps the 16-bit sample back to a height in steps of 0.01: sample (511, 511) is 4982, so the
    // height is -100 + 49.82 = -50.18.
    static float Want(int x, int z) {
        auto step = static_cast<float>(655.35f / 65535.0f);
        return -100.0f + static_cast<float>(PageLoadSample(x, z)) * step;
    }
    // Members are destroyed in reverse order, so the clock and the folder outlive the terrain
    // system.
    testsupport::ManualClock clock;
    testsupport::TempDir dir;
    TerrainSystemClass terrain{10};
};

TEST_F(TerrainPageLoadFixture, BothHeightmapFormsGiveTheSameGrid) {
    dir.Write("h.map", testsupport::BuildHeaderHeightmap(PageLoadSample));
    dir.Write("r.raw", testsupport::BuildRawHeightmap(PageLoadSample));
    // 513 x 513 samples of two bytes are 526338 bytes; the remaining 8 hold the header's width and
    // height.
    ASSERT_EQ(testsupport::BuildHeaderHeightmap(PageLoadSample).size(), 526346u);
    for (const char* name : {"h.map", "r.raw"}) {
        std::unique_ptr<TerrainPage> page(terrain.LoadPage(Desc(name)));
        ASSERT_NE(page, nullptr) << name;
        // The samples stay within 1 to 511 because GetCellHeight clamps to that range; edge
        // samples have to be read through GetHeight instead.
        const int samples[][2] = {{1, 1}, {2, 1}, {1, 2}, {300, 17}, {511, 511}, {44, 400}};
        for (const auto& s : samples)
            EXPECT_FLOAT_EQ(page->GetCellHeight(s[0], s[1]), Want(s[0], s[1]))
                << name << " " << s[0] << "," << s[1];
        // The far corner row: the first row of a raw file.
        float h = 0.0f;
        // GetHeight takes units within the page: 5120 is 512 cells of 10. The cell index is
        // clamped to 511 and its plane reaches the far edge, which gives sample (0, 512): 67072
        // wraps to 1536, a height of -84.64.
        h = page->GetHeight(0.0f, 5120.0f);
        EXPECT_NEAR(h, Want(0, 512), 1e-3f) << name;
        EXPECT_EQ(page->GetPageX(), 3);
        EXPECT_EQ(page->GetPageZ(), 4);
        EXPECT_EQ(page->GetDetailValue(), 700.0f);
    }
    EXPECT_EQ(terrain.ReportPageFailures(), 0);
}

TEST_F(TerrainPageLoadFixture, RawFileStartsWithTheLastRowAndValuesSpanTheRange) {
    // Only the first value of the file is 65535, the second 0: (0, 512) is the maximum.
    dir.Write("r.raw", testsupport::BuildRawHeightmap([](int x, int z) {
                  return static_cast<uint16_t>(x == 0 && z == 512 ? 65535 : 0);
              }));
    std::unique_ptr<TerrainPage> page(terrain.LoadPage(Desc("r.raw")));
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->GetHeight(0.0f, 5120.0f), 555.35f, 1e-3f);
    EXPECT_NEAR(page->GetHeight(0.0f, 0.0f), -100.0f, 1e-3f);
    // One cell along x is the second value of the file. Together with the two checks above, this
    // shows that the last row comes first but still runs from low x to high x.
    EXPECT_NEAR(page->GetHeight(10.0f, 5120.0f), -100.0f, 1e-3f);
}

TEST_F(TerrainPageLoadFixture, ColourMapSizesTheTexture) {
    dir.Write("h.map", testsupport::BuildHeaderHeightmap(PageLoadSample));
    dir.Write("c256", testsupport::BuildColorMap(256, 256, 10, 20, 30));
    // Colour maps the file cannot hold load like a missing one: the page stands without the texture.
    dir.Write("cwide", testsupport::BuildColorMap(256, 128, 1, 2, 3));
    dir.Write("cshort", testsupport::BuildColorMap(256, 256, 1, 2, 3).substr(0, 1000));
    // The product of these sides does not fit in 32 bits, so a size computed in int would overflow
    // before it could be compared with the file's length.
    dir.Write("chuge", testsupport::BuildColorMap(0x7FFFFFFF, 0x7FFFFFFF, 1, 2, 3, 16));
    // Two negative sides multiply to a positive 16, so a test of the pixel count alone would
    // accept this header.
    dir.Write("cneg", testsupport::BuildColorMap(-4, -4, 1, 2, 3, 48));
    dir.Write("ctrail", testsupport::BuildColorMap(64, 64, 1, 2, 3) + "extra");
    // A non-square map is expected to report its width: 256 x 128 gives 256. Bytes after the
    // pixels do no harm, as "ctrail" still gives 64.
    struct Case {
        const char* color;
        int size;  // 0: no texture
    } cases[] = {{"c256", 256}, {"", 512},    {"missing", 0}, {"cwide", 256},
                 {"cshort", 0}, {"chuge", 0}, {"cneg", 0},    {"ctrail", 64}};
    for (const Case& c : cases) {
        std::unique_ptr<TerrainPage> page(terrain.LoadPage(Desc("h.map", c.color)));
        ASSERT_NE(page, nullptr) << c.color;
        if (c.size == 0) {
            EXPECT_EQ(page->GetColorTexture(), nullptr) << c.color;
            continue;
        }
        ASSERT_NE(page->GetColorTexture(), nullptr) << c.color;
        EXPECT_EQ(page->GetColorTexture()->GetWidth(), c.size) << c.color;
        EXPECT_EQ(page->GetColorMapSize(), c.size) << c.color;
    }
    // A colour map that fails to load does not count as a page failure.
    EXPECT_EQ(terrain.ReportPageFailures(), 0);
}

// Two kinds of failure are kept apart. A heightmap that exists with the wrong size raises one
// message box and one exit call and leaves nothing to report; a file that is not there raises
// neither and counts as one failure. Both return null.
TEST_F(TerrainPageLoadFixture, WrongSizeHeightmapShowsItsBoxAndEndsUnreadableOneIsReported) {
    std::string good = testsupport::BuildHeaderHeightmap(PageLoadSample);
    std::string badHeader = good;
    badHeader[0] = '\xFF';  // width -255 + ...: not a positive size
    std::string bigHeader = good;
    bigHeader[4] = '\x02';  // 513 x 514: more heights than the file holds
    dir.Write("h512.map", testsupport::BuildHeaderHeightmap(PageLoadSample, 512, 512));
    dir.Write("hneg.map", badHeader);
    dir.Write("hbig.map", bigHeader);
    dir.Write("r512.raw", testsupport::BuildRawHeightmap(PageLoadSample, 512));
    // A hundred bytes are too few for either form. The empty file below counts as a wrong size
    // too, not as a missing file.
    dir.Write("short.raw", good.substr(0, 100));
    dir.Write("empty.raw", "");
    // The 3 and 4 are the page coordinates from Desc. The text is compared whole, including the
    // space at its end.
    const std::string height = "map 3 4 heightmapsize wrong ";
    struct Case {
        const char* heightmap;
        bool boxed;  // else one "ERR" report
    } cases[] = {{"h512.map", true},  {"hneg.map", true},  {"hbig.map", true},    {"r512.raw", true},
                 {"short.raw", true}, {"empty.raw", true}, {"nothing.map", false}};
    testsupport::BugReportCapture capture;
    std::vector<UINT> exits;
    // The hook records the exit code and returns, so the test process lives on and LoadPage runs
    // to its end, where its null result can be checked.
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    for (const Case& c : cases) {
        // History and exit codes are cleared for each case, so the counts of one below belong to
        // the current file.
        win32::ClearMessageBoxHistory();
        exits.clear();
        EXPECT_EQ(terrain.LoadPage(Desc(c.heightmap)), nullptr) << c.heightmap;
        EXPECT_EQ(terrain.ReportPageFailures(), c.boxed ? 0 : 1) << c.heightmap;
        if (!c.boxed) {
            EXPECT_TRUE(win32::MessageBoxHistory().empty()) << c.heightmap;
            EXPECT_TRUE(exits.empty()) << c.heightmap;
            continue;
        }
        ASSERT_EQ(win32::MessageBoxHistory().size(), 1u) << c.heightmap;
        EXPECT_EQ(win32::MessageBoxHistory()[0].caption, "ERR");
        EXPECT_EQ(win32::MessageBoxHistory()[0].text, height);
        EXPECT_EQ(exits, std::vector<UINT>{0}) << c.heightmap;
    }
    win32::SetExitProcessHook(nullptr);
    // Six cases raise this same text, yet the capture is expected to count it once.
    EXPECT_EQ(capture.Count(height), 1u);
}

TEST_F(TerrainPageLoadFixture, RawHeightmapWithTrailingBytesReadsItsWholeRows) {
    // Three extra bytes make the length odd and no multiple of a 1026-byte row. Rows must
    // therefore be located from the start of the file; counting back from its end would shift each
    // sample.
    dir.Write("rodd.raw", testsupport::BuildRawHeightmap(PageLoadSample) + "xyz");
    std::unique_ptr<TerrainPage> page(terrain.LoadPage(Desc("rodd.raw")));
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->GetCellHeight(300, 17), Want(300, 17));
    EXPECT_NEAR(page->GetHeight(0.0f, 5120.0f), Want(0, 512), 1e-3f);
    EXPECT_EQ(terrain.ReportPageFailures(), 0);
}

// The header form needs width x height = 513 squared, not both sides 513: the heights are read as
// 513 rows of 513 in file order.
TEST_F(TerrainPageLoadFixture, HeaderHeightmapOfAnyShapeWithTheRightCountLoads) {
    // 27 x 9747 = 263169 = 513 x 513.
    dir.Write("hwide.map", testsupport::BuildHeaderHeightmap(PageLoadSample, 27, 9747));
    std::unique_ptr<TerrainPage> page(terrain.LoadPage(Desc("hwide.map", "")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(terrain.ReportPageFailures(), 0);
    // The indices checked below straddle the header's width: a reader using rows of 27 would go
    // wrong from index 27 on, while here 27 is still cell (27, 0) and 513 is cell (0, 1).
    const std::vector<float>& heights = page->GetHeights();
    ASSERT_EQ(heights.size(), 513u * 513u);
    // The writer lays the values out as the 513 x 513 grid whatever the header says: file value i is
    // grid cell i.
    for (size_t i : {size_t{0}, size_t{26}, size_t{27}, size_t{513}, size_t{513 * 513 - 1}})
        EXPECT_FLOAT_EQ(heights[i], Want(static_cast<int>(i % 513), static_cast<int>(i / 513))) << i;
}

TEST_F(TerrainPageLoadFixture, AttributeMapBitsByCell) {
    dir.Write("h.map", testsupport::BuildHeaderHeightmap(PageLoadSample));
    // One byte per cell, with attribute n in bit n: 0x01 is attribute 0, 0x02 is attribute 1 and
    // 0x80 is attribute 7.
    dir.Write("a.atr", testsupport::BuildTerrainAttrMap([](int x, int z) {
                  return static_cast<uint8_t>((x == 3 && z == 4)     ? 0x01
                                              : (x == 511 && z == 0) ? 0x02
                                              : (x == 0 && z == 511) ? 0x80
                                                                     : 0);
              }));
    std::unique_ptr<TerrainPage> page(terrain.LoadPage(Desc("h.map", "", "a.atr")));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetAttrMap(), nullptr);
    // Positions are divided by the cell size and clamped to cells 0 to 511: (35, 45) is cell (3,
    // 4), 5120 falls back to 511 and -1 to 0. Bit numbers 32 and 33 act as 0 and 1. The last two
    // cases sit on either side of the border at 5110.
    struct Case {
        uint32_t bit;
        float x, z;
        int want;
    } cases[] = {{0, 35, 45, 1},     {1, 35, 45, 0},    {0, 25, 45, 0},   {32, 39.9f, 49.9f, 1},
                 {1, 5120, 0, 1},    {33, 9999, -5, 1}, {7, -1, 5110, 1}, {7, -1e30f, 1e30f, 1},
                 {1, 5110.5f, 0, 1}, {1, 5109.5f, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(page->GetAttrMap()->TestBit(c.bit, c.x, c.z), c.want) << c.bit << " " << c.x << " " << c.z;
    // Through the terrain system: page (3, 4) starts at (15360, 20480).
    terrain.SetPageInSlot(3 + 4 * 16, page.get());
    EXPECT_TRUE(terrain.TestAttribute(0, 15360.0f + 35.0f, 0, 20480.0f + 45.0f));
    EXPECT_FALSE(terrain.TestAttribute(1, 15360.0f + 35.0f, 0, 20480.0f + 45.0f));
    // The unique_ptr still owns the page and is destroyed before the fixture's terrain, so slot 67
    // (3 + 4 * 16) has to be emptied first.
    terrain.UnlinkPage(3 + 4 * 16);
}

TEST_F(TerrainPageLoadFixture, AttributeMapFilesThatDoNotFitLeaveTheMapEmpty) {
    auto all = [](int, int) { return static_cast<uint8_t>(0xFF); };
    std::string full = testsupport::BuildTerrainAttrMap(all);
    // A different tag still loads; it is the dimensions and the length that decide.
    dir.Write("other", testsupport::BuildTerrainAttrMap(all, 512, 512, "SOMETHING"));
    dir.Write("w256", testsupport::BuildTerrainAttrMap(all, 256, 512));
    dir.Write("h256", testsupport::BuildTerrainAttrMap(all, 512, 256));
    // One byte short is enough to refuse the file. As the payload is all 0xFF, a partial copy
    // would show up in row 0.
    dir.Write("short", full.substr(0, full.size() - 1));
    dir.Write("tagonly", full.substr(0, 10));
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {{"other", true},  {"w256", false},    {"h256", false},
                 {"short", false}, {"tagonly", false}, {"missing", false}};
    for (const Case& c : cases) {
        // A new map for each case, so a zero cannot be hidden by, or left over from, an earlier
        // load.
        CTerrainAttrMap map(nullptr);
        EXPECT_EQ(map.Load(dir.Join(c.name)), c.loads) << c.name;
        EXPECT_EQ(map.GetRow(0)[0], c.loads ? 0xFF : 0) << c.name;
        EXPECT_EQ(map.GetRow(511)[511], c.loads ? 0xFF : 0) << c.name;
    }
}

}  // namespace
