#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "world/TerrainLayerSet.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"

namespace {

using testsupport::TerrainLayerFields;
using testsupport::TerrainPatchListsFields;

uint16_t LayerTestHeight(int x, int z) {
    return static_cast<uint16_t>((x * 3 + z * 5) & 0xFFF);
}

// The cells of a patch that one non-zero texel (tq, tr) keeps: those whose corner texels include
// it, and those that have it as their (-1, -1), (-1, 0) or (0, -1) neighbour.
bool LayerCellNearTexel(int q, int r, int tq, int tr) {
    if ((q == tq - 1 || q == tq) && (r == tr - 1 || r == tr)) return true;
    return (q == tq + 1 && r == tr + 1) || (q == tq + 1 && r == tr) || (q == tq && r == tr + 1);
}

// A page whose layer file the test writes; the resource manager of a headless 3D system (no GL)
// registers the layer and alpha textures.
struct TerrainLayerFixture : ::testing::Test {
    TerrainLayerFixture() {
        previous = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
        terrain->SetCellSize(10.0f);
        terrain->SetHeightRange(0.0f, 655.35f);
        terrain->SetViewRange(8);
        terrain->SetTextureFolders("", "", dir.Path() + "/");
        dir.Write("h.map", testsupport::BuildHeaderHeightmap(LayerTestHeight));
        const std::string tex =
            fixtures::GtxFromDds(fixtures::DdsArgb(4, 4, std::vector<uint32_t>(16, 0xFF808080u)));
        dir.Write("grass.gtx", tex);
        dir.Write("rock.gtx", tex);
        dir.Write("layer/alpha.gtx", tex);
        dir.Write("layer/alpha2.gtx", tex);
    }
    ~TerrainLayerFixture() override {
        terrain.reset();
        CVariableManagerClass::SetInstance(previous);
    }
    // A bug report capture installs its own variables: set on whichever is current.
    static void ForceIndexLists() {
        CVariableManagerClass::GetInstance()->SetString("TERRAIN_INDEXLIST", "1");
    }
    std::unique_ptr<TerrainPage> Load(const std::string& layerFile, int px = 1, int pz = 2) {
        TerrainPageDesc d;
        d.m_PageX = px;
        d.m_PageZ = pz;
        d.m_PageFolder = dir.Path() + "/";
        d.m_HeightmapFile = "h.map";
        d.m_LayerFile = layerFile;
        return std::unique_ptr<TerrainPage>(terrain->LoadPage(d));
    }
    static const TerrainPatchIndexLists::List& List(TerrainPage& p, int col, int row, int k) {
        return p.GetLayerSet()->GetPatchIndexLists(col, row)->m_Lists[static_cast<size_t>(k)];
    }
    testsupport::ManualClock clock;
    testsupport::TempDir dir;
    rendertest::Headless3D headless{64, 64};
    CVariableManagerClass variables;
    CVariableManagerClass* previous = nullptr;
    std::unique_ptr<TerrainSystemClass> terrain = std::make_unique<TerrainSystemClass>(10);
};

// Old files: lists and coverage from the alpha maps.
TEST_F(TerrainLayerFixture, AlphaMapsGiveIndexListsAndCoverage) {
    TerrainLayerFields base;  // alpha 255 everywhere
    TerrainLayerFields spot;
    spot.texture = "rock.dds";
    // Patch (0, 0): only texel (5, 5) (cells (4..5, 4..5) reach it); patch (31, 31): nothing but the
    // last texel row and column, which are always kept.
    spot.alpha = [](int x, int z) { return static_cast<uint8_t>(x == 5 && z == 5 ? 10 : 0); };
    TerrainLayerFields cover = spot;
    // Covers patch (2, 0) fully with 255, and patch (3, 0) with one texel of 254.
    cover.alpha = [](int x, int z) {
        if (z >= 16) return uint8_t{0};
        if (x >= 32 && x < 48) return uint8_t{255};
        if (x >= 48 && x < 64) return static_cast<uint8_t>(x == 50 && z == 3 ? 254 : 255);
        return uint8_t{0};
    };
    dir.Write("old.lay", testsupport::BuildLayerFile(1.0f, {base, spot, cover}));
    std::unique_ptr<TerrainPage> page = Load("old.lay");
    ASSERT_NE(page, nullptr) << (terrain->ReportPageFailures(), "");
    TerrainLayerSet& set = *page->GetLayerSet();
    ASSERT_EQ(set.GetLayerCount(), 3);
    EXPECT_FALSE(set.GetLayer(0)->IsPresent(2, 0));  // covered by the third layer
    EXPECT_TRUE(set.GetLayer(0)->IsPresent(3, 0));   // 254 on one cell keeps it
    EXPECT_TRUE(set.GetLayer(0)->IsPresent(5, 5));
    EXPECT_EQ(set.GetLayer(0)->m_AbsentFromPage, 0);
    EXPECT_TRUE(set.GetLayer(1)->IsPresent(0, 0));
    EXPECT_FALSE(set.GetLayer(1)->IsPresent(1, 0));

    // Patch (0, 0): base whole, the spot's cells around texel (5, 5).
    EXPECT_EQ(List(*page, 0, 0, 0).count, TerrainPatchIndexLists::kWholePatch);
    EXPECT_EQ(List(*page, 0, 0, 1).indices,
              testsupport::PatchCellIndices([](int q, int r) { return LayerCellNearTexel(q, r, 5, 5); }));
    // Cell (6, 6): its four corner texels are 0, its (-1, -1) neighbour is not.
    EXPECT_TRUE(LayerCellNearTexel(6, 6, 5, 5));
    EXPECT_EQ(List(*page, 0, 0, 2).count, 0);
    // Patch (31, 31): the spot layer has no alpha there, so only the base... but the last texel row
    // and column are always kept, and the spot's map says absent, so it is not listed.
    EXPECT_EQ(List(*page, 31, 31, 1).count, 0);
    // Patch (2, 0): the base is covered, so list 0 is the cover's.
    EXPECT_EQ(List(*page, 2, 0, 0).count, TerrainPatchIndexLists::kWholePatch);
    EXPECT_EQ(List(*page, 2, 0, 1).count, 0);
    EXPECT_EQ(terrain->ReportPageFailures(), 0);
}

TEST_F(TerrainLayerFixture, EdgeTexelsAndDiagonalNeighbourKeepCells) {
    TerrainLayerFields base;
    TerrainLayerFields edge;
    // Texel (15, 15) only: cell (16, 16) of patch (1, 1) sees it as its (-1, -1) neighbour.
    edge.alpha = [](int x, int z) {
        return static_cast<uint8_t>((x == 15 && z == 15) || (x == 500 && z == 500));
    };
    dir.Write("edge.lay", testsupport::BuildLayerFile(1.5f, {base, edge}));
    std::unique_ptr<TerrainPage> page = Load("edge.lay");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetLayerSet()->GetLayer(1)->IsPresent(0, 0));
    EXPECT_EQ(List(*page, 1, 1, 1).count, 0);  // not present on patch (1, 1): no alpha in its texels
    EXPECT_EQ(List(*page, 0, 0, 1).indices,
              testsupport::PatchCellIndices([](int q, int r) { return q >= 14 && r >= 14; }));
    // Patch (31, 31): texel (500, 500) makes the layer present; cells of texel column or row 511 are in.
    EXPECT_EQ(List(*page, 31, 31, 1).indices, testsupport::PatchCellIndices([](int q, int r) {
                  return q == 15 || r == 15 || LayerCellNearTexel(q, r, 4, 4);
              }));
}

TEST_F(TerrainLayerFixture, VersionTwoListsAreKeptOnlyOnTheIndexListPath) {
    TerrainLayerFields base;
    base.alphaFile = "alpha.gtx";
    auto lists = [](int col, int row) {
        TerrainPatchListsFields s;
        s.counts[0] = TerrainPatchIndexLists::kWholePatch;
        s.lists[0].assign(1536, 0);
        s.lists[1] = testsupport::PatchCellIndices(
            [col, row](int q, int r) { return q == col % 16 && r == row % 16; });
        return s;
    };
    dir.Write("v2.lay", testsupport::BuildLayerFile(2.0f, {base}, 32, lists));
    for (bool indexLists : {false, true}) {
        if (indexLists) ForceIndexLists();
        std::unique_ptr<TerrainPage> page = Load("v2.lay");
        ASSERT_NE(page, nullptr) << indexLists;
        EXPECT_EQ(page->GetLayerSet()->HasMemoryLists(), indexLists);
        if (!indexLists) continue;
        EXPECT_EQ(List(*page, 3, 7, 0).count, TerrainPatchIndexLists::kWholePatch);
        EXPECT_EQ(List(*page, 3, 7, 1).indices, lists(3, 7).lists[1]);
        // Block (0, 1) built on the index-list path: patch slots point into the block's lists.
        page->UpdateNearBlocks(10.0f, 0.0f, 650.0f, 640.0f, 0, false);
        TerrainQuadNode* block = page->GetQuadTree()->GetBlock(0, 1);
        ASSERT_TRUE(block->HasChildren());
        EXPECT_EQ(page->GetQuadTree()->GetIndexListCount(), 16 * 6);
        const TerrainQuadNode* patch = block->m_Children[0]->m_Children[0];
        EXPECT_EQ(patch->m_Slots[0].m_Count, TerrainPatchIndexLists::kWholePatch);
        EXPECT_EQ(patch->m_Slots[1].m_Count, 6);
        EXPECT_EQ(
            page->GetQuadTree()->GetIndexListArea()[static_cast<size_t>(patch->m_Slots[1].m_StartIndex)],
            lists(patch->m_PatchCol, patch->m_PatchRow).lists[1][0] + patch->m_Range.m_FirstVertex);
    }
    EXPECT_EQ(terrain->ReportPageFailures(), 0);
}

TEST_F(TerrainLayerFixture, VersionThreeListsComeThroughTheCacheABlockAtATime) {
    ForceIndexLists();
    TerrainLayerFields base;
    dir.Write("v3.lay", testsupport::BuildLayerFile(3.0f, {base}));
    auto lists = [](int col, int row) {
        TerrainPatchListsFields s;
        s.lists[0] =
            testsupport::PatchCellIndices([col, row](int q, int r) { return q == col % 4 && r == row % 4; });
        return s;
    };
    dir.Write("layer/lay1-2.ilc", testsupport::BuildIndexListFile(1, 2, lists));
    std::unique_ptr<TerrainPage> page = Load("v3.lay", 3, 4);
    ASSERT_NE(page, nullptr);
    TerrainIndexListCache& cache = terrain->GetIndexListCache();
    const TerrainPatchIndexLists* first = page->GetLayerSet()->GetPatchIndexLists(5, 9);
    EXPECT_EQ(first->m_Key, 4 * 1000000 + 3 * 10000 + 9 * 100 + 5);
    EXPECT_EQ(first->m_Lists[0].indices, lists(5, 9).lists[0]);
    EXPECT_EQ(cache.GetRecordCount(), 16u);
    EXPECT_EQ(cache.GetTotalIndices(), 16 * 6);
    // The other patches of the block are hits: removing the file changes nothing.
    std::filesystem::remove(dir.Join("layer/lay1-2.ilc"));
    EXPECT_EQ(page->GetLayerSet()->GetPatchIndexLists(7, 11)->m_Lists[0].indices, lists(7, 11).lists[0]);
    EXPECT_EQ(cache.GetRecordCount(), 16u);
    EXPECT_EQ(terrain->ReportPageFailures(), 0);
    // A block without its file is broken data: the "err" box, then the end of the process, once.
    testsupport::BugReportCapture capture;
    win32::ClearMessageBoxHistory();
    std::vector<UINT> exits;
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    page->GetLayerSet()->GetPatchIndexLists(0, 0);
    page->GetLayerSet()->GetPatchIndexLists(1, 1);
    win32::SetExitProcessHook(nullptr);
    ASSERT_EQ(win32::MessageBoxHistory().size(), 1u);
    EXPECT_EQ(win32::MessageBoxHistory()[0].caption, "err");
    EXPECT_EQ(win32::MessageBoxHistory()[0].text, "indexlistread fault");
    EXPECT_EQ(exits, std::vector<UINT>{1});
    EXPECT_EQ(terrain->ReportPageFailures(), 0);
}

TEST_F(TerrainLayerFixture, CacheDropsEverythingOnceOverItsBudget) {
    TerrainIndexListCache cache;
    auto big = [](int, int) {
        TerrainPatchListsFields s;
        for (auto& l : s.lists) l = testsupport::PatchCellIndices([](int q, int r) { return q + r < 31; });
        return s;
    };
    dir.Write("layer/lay0-0.ilc", testsupport::BuildIndexListFile(0, 0, big));
    const int perBlock = 16 * 4 * static_cast<int>(big(0, 0).lists[0].size());
    const std::string folder = dir.Path() + "/";
    // The same block file under the keys of ever more pages.
    int blocks = 0;
    for (int px = 0; cache.GetTotalIndices() < TerrainIndexListCache::kIndexBudget; ++px) {
        ASSERT_LT(px, 64);
        ASSERT_NE(cache.Get(folder, px, 0, 0, 0, nullptr), nullptr);
        ++blocks;
    }
    EXPECT_EQ(cache.GetTotalIndices(), blocks * perBlock);
    EXPECT_EQ(cache.GetRecordCount(), 16u * static_cast<size_t>(blocks));
    // A hit does not empty it; the next miss does, first.
    ASSERT_NE(cache.Get(folder, 0, 0, 3, 3, nullptr), nullptr);
    EXPECT_EQ(cache.GetTotalIndices(), blocks * perBlock);
    ASSERT_NE(cache.Get(folder, blocks, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(cache.GetTotalIndices(), perBlock);
    EXPECT_EQ(cache.GetRecordCount(), 16u);
}

TEST_F(TerrainLayerFixture, HostileLayerAndIndexListFilesFailThePage) {
    TerrainLayerFields base;
    std::string longName(1025, 'n');
    TerrainLayerFields longLayer;
    longLayer.name = longName;
    TerrainLayerFields crowd;  // five layers with cells on every patch, none covering another
    crowd.alpha = [](int, int) { return uint8_t{100}; };
    std::vector<TerrainLayerFields> five(5, crowd);
    auto listsWith = [](int32_t count, uint16_t index) {
        return [count, index](int, int) {
            TerrainPatchListsFields s;
            s.lists[1].assign(static_cast<size_t>(std::max(count, 0)), index);
            s.counts[1] = count;
            return s;
        };
    };
    TerrainLayerFields missingAlpha;
    missingAlpha.alphaFile = "nothing.gtx";
    std::string truncated = testsupport::BuildLayerFile(1.0f, {base});
    truncated.resize(truncated.size() - 1);
    struct Case {
        const char* what;
        std::string file;
        const char* report;
    } cases[] = {
        {"33 per side", testsupport::BuildLayerFile(3.0f, {base}, 33), "terrain layer file wrong"},
        {"negative side", testsupport::BuildLayerFile(3.0f, {}, -1), "terrain layer file wrong"},
        {"negative count", testsupport::BuildLayerFile(3.0f, {}, 32, nullptr, -2),
         "terrain layer file wrong"},
        {"count past the file", testsupport::BuildLayerFile(3.0f, {base}, 32, nullptr, 200),
         "terrain layer file wrong"},
        {"long string", testsupport::BuildLayerFile(3.0f, {longLayer}), "terrain layer file wrong"},
        {"short alpha map", truncated, "terrain layer file wrong"},
        {"count 1537", testsupport::BuildLayerFile(2.0f, {base}, 32, listsWith(1537, 0)), "index list wrong"},
        {"count not whole triangles", testsupport::BuildLayerFile(2.0f, {base}, 32, listsWith(7, 0)),
         "index list wrong"},
        {"index 289", testsupport::BuildLayerFile(2.0f, {base}, 32, listsWith(6, 289)), "index list wrong"},
        {"negative list count", testsupport::BuildLayerFile(2.0f, {base}, 32, listsWith(-3, 0)),
         "index list wrong"},
    };
    testsupport::BugReportCapture capture;
    for (const Case& c : cases) {
        dir.Write("bad.lay", c.file);
        const size_t before = capture.Count(c.report);
        EXPECT_EQ(Load("bad.lay"), nullptr) << c.what;
        EXPECT_EQ(terrain->ReportPageFailures(), 1) << c.what;
        EXPECT_EQ(capture.Count(c.report), before + 1) << c.what;
    }
    // Layer data the page cannot be drawn without ends the process: a report or a box, no page report.
    struct Fatal {
        const char* what;
        std::string file;
        const char* report;  // subject of the report, or none
        const char* box;     // text of the "ERR" box, or none
    } fatal[] = {
        {"five layers on a patch", testsupport::BuildLayerFile(1.0f, five), nullptr, "LAYERFILTER FAILED"},
        {"alpha not registered", testsupport::BuildLayerFile(3.0f, {missingAlpha}), "terraintex ", nullptr},
    };
    std::vector<UINT> exits;
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    for (const Fatal& c : fatal) {
        dir.Write("bad.lay", c.file);
        win32::ClearMessageBoxHistory();
        exits.clear();
        const auto before = capture.Reports().size();
        EXPECT_EQ(Load("bad.lay"), nullptr) << c.what;
        EXPECT_EQ(terrain->ReportPageFailures(), 0) << c.what;
        EXPECT_EQ(exits, std::vector<UINT>{1}) << c.what;
        const auto reports = capture.Reports();
        if (c.report) {
            ASSERT_EQ(reports.size(), before + 1) << c.what;
            EXPECT_EQ(reports.back().subject, c.report) << c.what;
            EXPECT_EQ(reports.back().body, "terrain alphatex failed") << c.what;
        } else {
            EXPECT_EQ(reports.size(), before) << c.what;
        }
        const auto boxes = win32::MessageBoxHistory();
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u) << c.what;
        if (c.box) {
            EXPECT_EQ(boxes[0].caption, "ERR") << c.what;
            EXPECT_EQ(boxes[0].text, c.box) << c.what;
        }
    }
    win32::SetExitProcessHook(nullptr);
    // The same hostile lists in a block file: the block draws its layers whole, reported once.
    ForceIndexLists();
    dir.Write("v3.lay", testsupport::BuildLayerFile(3.0f, {base}));
    dir.Write("layer/lay0-0.ilc", testsupport::BuildIndexListFile(0, 0, listsWith(6, 300)));
    std::unique_ptr<TerrainPage> page = Load("v3.lay");
    ASSERT_NE(page, nullptr);
    page->UpdateNearBlocks(10.0f, 0.0f, 10.0f, 640.0f, 0, false);
    EXPECT_EQ(page->GetQuadTree()->GetIndexListCount(), 0);
    EXPECT_EQ(page->GetQuadTree()->GetBlock(0, 0)->m_Children[0]->m_Children[0]->m_Slots[0].m_Count,
              TerrainPatchIndexLists::kWholePatch);
    EXPECT_EQ(terrain->ReportPageFailures(), 1);
    EXPECT_EQ(capture.Count("indexlistread fault"), 1u);
}

TEST_F(TerrainLayerFixture, AlphaTextureRefusedTwiceIsReportedAndEndsTheProcess) {
    TerrainLayerFields base;
    dir.Write("v1.lay", testsupport::BuildLayerFile(1.0f, {base}));
    testsupport::BugReportCapture capture;
    std::vector<UINT> exits;
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    headless.D3D()->NullControl().failCreateTextures = true;
    EXPECT_EQ(Load("v1.lay"), nullptr);
    headless.D3D()->NullControl().failCreateTextures = false;
    win32::SetExitProcessHook(nullptr);
    EXPECT_EQ(exits, std::vector<UINT>{1});
    EXPECT_EQ(terrain->ReportPageFailures(), 0);
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].subject, "terraintex ");
    EXPECT_EQ(reports[0].body, "terrain alphatex failed");
}

// 16-bit indices: a block whose lists reach 65536 indices cannot be drawn.
TEST_F(TerrainLayerFixture, BlockIndexListsReachingSixteenBitsShowTheBoxAndEnd) {
    ForceIndexLists();
    TerrainLayerFields base;
    base.alphaFile = "alpha.gtx";
    struct Case {
        int32_t count;  // per list, four lists on each of the block's 16 patches
        bool overflow;
    } cases[] = {{1020, false}, {1530, true}};  // 65280 fits; the 43rd list of 1530 passes 65536
    for (const Case& c : cases) {
        dir.Write("v2.lay", testsupport::BuildLayerFile(2.0f, {base}, 32, [&c](int, int) {
                      TerrainPatchListsFields s;
                      for (auto& list : s.lists) list.assign(static_cast<size_t>(c.count), 0);
                      return s;
                  }));
        std::unique_ptr<TerrainPage> page = Load("v2.lay");
        ASSERT_NE(page, nullptr) << c.count;
        win32::ClearMessageBoxHistory();
        std::vector<UINT> exits;
        win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
        page->UpdateNearBlocks(10.0f, 0.0f, 650.0f, 640.0f, 0, false);
        win32::SetExitProcessHook(nullptr);
        ASSERT_TRUE(page->GetQuadTree()->GetBlock(0, 1)->HasChildren()) << c.count;
        const auto boxes = win32::MessageBoxHistory();
        if (!c.overflow) {
            EXPECT_EQ(page->GetQuadTree()->GetIndexListCount(), 16 * 4 * c.count);
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(exits.empty());
            continue;
        }
        // Each block built here overflows; the process would end at the first.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].text, "index overflow");
        EXPECT_EQ(exits, std::vector<UINT>(boxes.size(), 1));
    }
}

TEST(TerrainIndexBuffersTest, StripAndListLayouts) {
    // Strip path: 604 indices per terrain patch, 52 per water patch; copy k offset by k patches.
    std::vector<uint16_t> strips = TerrainSystemClass::BuildPatchStrips(16);
    ASSERT_EQ(strips.size(), 604u * 16);
    std::vector<uint16_t> water = TerrainSystemClass::BuildPatchStrips(4);
    ASSERT_EQ(water.size(), 52u * 16);
    EXPECT_EQ(std::vector<uint16_t>(water.begin(), water.begin() + 10),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Strip 1 joins with (9, 10, 10, 11); then rows 2/3 pairs; strip 2 interleaves rows 1 and 2.
    EXPECT_EQ(std::vector<uint16_t>(water.begin() + 10, water.begin() + 14),
              (std::vector<uint16_t>{9, 10, 10, 11}));
    EXPECT_EQ(water[24], 19);
    EXPECT_EQ(std::vector<uint16_t>(water.begin() + 28, water.begin() + 32),
              (std::vector<uint16_t>{1, 10, 3, 12}));
    // The last strip pairs row 3 (second of pair 1) with row 4 (20..24).
    EXPECT_EQ(std::vector<uint16_t>(water.begin() + 42, water.begin() + 46),
              (std::vector<uint16_t>{11, 20, 13, 21}));
    EXPECT_EQ(water[52], 25);
    for (uint16_t v : strips) ASSERT_LT(v, 289 * 16);
    std::vector<uint16_t> list = TerrainSystemClass::BuildPatchTriangleList();
    ASSERT_EQ(list.size(), 1536u * 16);
    EXPECT_EQ(std::vector<uint16_t>(list.begin(), list.begin() + 6),
              (std::vector<uint16_t>{0, 17, 1, 1, 17, 18}));
    EXPECT_EQ(list[1536], 289);
    EXPECT_EQ(list[1535], 288);
}

}  // namespace
