// Terrain page files through the terrain system's own page load on a headless 3D system: the first
// byte picks the heightmap (header or raw form), the layer file, a block's index list file (.ilc, read
// through the cache for a version 3 layer file), the attribute map or the colour map; the rest is the
// file. The page's other files are the fixtures' good ones. A page load builds the whole page (about
// half a second under the sanitizers), so the same readers are also reached directly on a page kept
// from the start: the heightmap file reader, a layer set, a block's index lists, the attribute map and
// the colour map of that page.
#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/TextureWriter.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"
#include "world/CTerrainAttrMap.h"
#include "world/TerrainLayerSet.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

enum Kind : uint8_t {
    kHeaderHeightmap,
    kRawHeightmap,
    kLayer,
    kIndexList,
    kAttrMap,
    kColorMap,
    kHeightmapOnly,
    kLayerOnly,
    kIndexListOnly,
    kAttrMapOnly,
    kColorMapOnly,
    kKinds
};

uint16_t Height(int x, int z) {
    return static_cast<uint16_t>((x * 3 + z * 5) & 0xFFF);
}

testsupport::TerrainLayerFields Layer() {
    testsupport::TerrainLayerFields base;
    base.texture = "grass.gtx";
    return base;
}

std::string IndexLists() {
    return testsupport::BuildIndexListFile(0, 0, [](int col, int row) {
        testsupport::TerrainPatchListsFields s;
        s.lists[0] =
            testsupport::PatchCellIndices([col, row](int q, int r) { return q == col % 4 && r == row % 4; });
        return s;
    });
}

struct TerrainWorld {
    TerrainWorld() {
        folder = fuzzsupport::ScratchDir() + "/terrain/";
        std::filesystem::create_directories(folder + "layer");
        CVariableManagerClass::SetInstance(&variables);
        Renew();
        Write("h.map", testsupport::BuildHeaderHeightmap(Height));
        const std::string tex =
            fixtures::GtxFromDds(fixtures::DdsArgb(4, 4, std::vector<uint32_t>(16, 0xFF808080u)));
        Write("grass.gtx", tex);
        Write("layer/alpha.gtx", tex);
        Write("v1.lay", testsupport::BuildLayerFile(1.0f, {Layer()}));
        Write("v3.lay", testsupport::BuildLayerFile(3.0f, {Layer()}));
    }
    // A new terrain system: the index list cache keeps what it read (and which blocks failed) by key.
    void Renew() {
        kept.reset();
        terrain.reset();
        terrain = std::make_unique<TerrainSystemClass>(10);
        terrain->SetCellSize(10.0f);
        terrain->SetHeightRange(0.0f, 655.35f);
        terrain->SetViewRange(8);
        terrain->SetTextureFolders("", "", folder);
    }
    // The page the direct readers work on, loaded once per terrain system.
    TerrainPage* Kept() {
        if (!kept) kept.reset(Load("h.map", "v1.lay", "", ""));
        return kept.get();
    }
    void Write(const std::string& name, const std::string& bytes) {
        fuzzsupport::WriteFile("terrain/" + name, bytes.data(), bytes.size());
    }
    TerrainPage* Load(const std::string& heightmap, const std::string& layer, const std::string& attr,
                      const std::string& color) {
        TerrainPageDesc d;
        d.m_PageX = 0;
        d.m_PageZ = 0;
        d.m_PageFolder = folder;
        d.m_HeightmapFile = heightmap;
        d.m_LayerFile = layer;
        d.m_AttrMapFile = attr;
        d.m_ColorMapFile = color;
        return terrain->LoadPage(d);
    }

    testsupport::ManualClock clock;
    rendertest::Headless3D headless{64, 64};
    CVariableManagerClass variables;
    std::unique_ptr<TerrainSystemClass> terrain;
    std::unique_ptr<TerrainPage> kept;
    std::string folder;
};

TerrainWorld& World() {
    static TerrainWorld* world = new TerrainWorld();
    return *world;
}

std::string Tagged(Kind kind, const std::string& bytes) {
    return std::string(1, static_cast<char>(kind)) + bytes;
}

std::vector<std::string> Seeds() {
    return {
        Tagged(kHeaderHeightmap, testsupport::BuildHeaderHeightmap(Height)),
        Tagged(kRawHeightmap, testsupport::BuildRawHeightmap(Height)),
        Tagged(kLayer, testsupport::BuildLayerFile(1.5f, {Layer()})),
        Tagged(kIndexList, IndexLists()),
        Tagged(kAttrMap,
               testsupport::BuildTerrainAttrMap([](int x, int z) { return static_cast<uint8_t>(x ^ z); })),
        Tagged(kColorMap, testsupport::BuildColorMap(256, 256, 10, 20, 30)),
        Tagged(kLayerOnly, testsupport::BuildLayerFile(1.5f, {Layer()})),
        Tagged(kIndexListOnly, IndexLists()),
        Tagged(kAttrMapOnly,
               testsupport::BuildTerrainAttrMap([](int x, int z) { return static_cast<uint8_t>(x * z); })),
        Tagged(kColorMapOnly, testsupport::BuildColorMap(64, 64, 10, 20, 30)),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_terrain_files, Seeds) {
    if (size < 1) return 0;
    fuzzsupport::KeepRunningThroughFatalEnds();
    TerrainWorld& world = World();
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::unique_ptr<TerrainPage> page;
    switch (kind) {
        case kHeaderHeightmap:
        case kRawHeightmap:
            world.Write(kind == kRawHeightmap ? "f.raw" : "f.map", bytes);
            page.reset(world.Load(kind == kRawHeightmap ? "f.raw" : "f.map", "", "", ""));
            break;
        case kLayer:
            world.Write("f.lay", bytes);
            page.reset(world.Load("h.map", "f.lay", "", ""));
            break;
        case kIndexList: {
            world.variables.SetString("TERRAIN_INDEXLIST", "1");
            world.Write("layer/lay0-0.ilc", bytes);
            page.reset(world.Load("h.map", "v3.lay", "", ""));
            if (page && page->GetLayerSet())
                for (int i = 0; i < 16; ++i) page->GetLayerSet()->GetPatchIndexLists(i % 4, i / 4);
            page.reset();
            world.Renew();
            world.variables.SetString("TERRAIN_INDEXLIST", "0");
            break;
        }
        case kAttrMap:
            world.Write("f.atr", bytes);
            page.reset(world.Load("h.map", "", "f.atr", ""));
            break;
        case kColorMap:
            world.Write("f.col", bytes);
            page.reset(world.Load("h.map", "", "", "f.col"));
            break;
        case kHeightmapOnly: {
            std::vector<uint16_t> values;
            int32_t width = 0, height = 0;
            world.Write("f.hm", bytes);
            TerrainPage::ReadHeightmapFile(world.folder + "f.hm", &values, &width, &height);
            break;
        }
        case kLayerOnly:
            if (TerrainPage* kept = world.Kept()) {
                world.Write("f.lay", bytes);
                TerrainLayerSet set(kept);
                if (set.Load(world.folder + "f.lay"))
                    for (int i = 0; i < 16; ++i) set.GetPatchIndexLists(i % 4, i / 4);
            }
            break;
        case kIndexListOnly: {
            ByteReader in(bytes.data(), bytes.size());
            TerrainPatchIndexLists lists;
            for (int i = 0; i < 64 && ReadTerrainPatchIndexLists(in, &lists); ++i) {
            }
            break;
        }
        case kAttrMapOnly:
            if (TerrainPage* kept = world.Kept()) {
                world.Write("f.atr", bytes);
                CTerrainAttrMap attr(kept);
                if (attr.Load(world.folder + "f.atr"))
                    for (float p : {-10.0f, 0.0f, 2555.0f, 5119.0f, 1e9f}) attr.TestBit(3, p, 5119.0f - p);
            }
            break;
        default:
            if (TerrainPage* kept = world.Kept()) {
                world.Write("f.col", bytes);
                kept->LoadColorMap(world.folder, "f.col");
            }
            break;
    }
    world.terrain->ReportPageFailures();
    return 0;
}
