/*
 * Checks how material files are read and how the material table shares the results. Skin supplies
 * a material with six maps, which is written to bytes and loaded either through the table, which
 * hands out handles, or directly into an object with Load. The cases settle which map wins for a
 * kind, what a damaged or shortened file leaves behind, and how the table keeps names apart from
 * materials.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/AnimTestSupport.h"
#include "anim/HalixCoreMaterial.h"
#include "core/EngineMemoryFile.h"
#include "fixtures/CrfWriter.h"
#include "support/BugReportCapture.h"

namespace {

using animtest::AnimWorld;
using fixtures::CrfMaterial;

// Positions matter to the tests: kind 1 appears at 0 and again at 3, and the kind 11 entry at 1 is
// a sequence rather than an ordinary map.
CrfMaterial Skin() {
    CrfMaterial m;
    m.name = "skin";
    m.maps = {{1, "body_d.dds"},  {11, "\\seq\\fire"}, {6, "body_a.dds"},
              {1, "body_d2.dds"}, {5, "x.dds"},        {2, "y.dds"}};
    return m;
}

ResHandle Material(AnimWorld& world, const std::string& folder, const std::string& name,
                   const std::string& bytes, int kind = 20) {
    world.dir.Write(folder + "/" + name, bytes);
    ResourceRequest request;
    // Joined with backslashes because the table takes the name after the last one.
    request.path = world.dir.Path() + "\\" + folder + "\\" + name;
    request.kind = kind;
    return world.table->GetOrCreate(request);
}

TEST(CoreMaterialTest, LoadsMapsIndexedByKind) {
    AnimWorld world;
    const ResHandle handle = Material(world, "a", "skin.crf", fixtures::WriteCrf(900, Skin()));
    ASSERT_FALSE(handle.IsNull());
    // The high half of the code is 40 and the low half equals the request's kind: 40 * 65536 + 20
    // = 2621460. Ids count down from -2; the sharing test sees -3 for its second material.
    EXPECT_EQ(handle.code, (40u << 16) | 20u);
    EXPECT_EQ(static_cast<int32_t>(handle.id), -2);
    HalixCoreMaterial* m = world.table->FindMaterial(handle);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMaterialName(), "skin");
    EXPECT_EQ(m->GetColour(1), 0xFF405060u);
    EXPECT_EQ(m->GetShininess(), 8.0f);
    ASSERT_EQ(m->GetMapCount(), 6);
    EXPECT_EQ(m->GetMapIndexOfKind(1), 3) << "a later map of a kind wins";
    EXPECT_EQ(m->GetMapIndexOfKind(6), 2);
    EXPECT_EQ(m->GetMapIndexOfKind(5), 4);
    EXPECT_EQ(m->GetKind5Copy(), 4);
    EXPECT_EQ(m->GetMapIndexOfKind(7), -1);
    // The kind 2 map is among the six records, yet it is not found by kind, so -1 does not prove
    // that a map is absent.
    EXPECT_EQ(m->GetMapIndexOfKind(2), -1);
    // The sequence map is kept aside; its record stays a default one.
    EXPECT_TRUE(m->HasSequence());
    EXPECT_EQ(m->GetSequenceName(), "\\seq\\fire");
    EXPECT_EQ(m->GetMaps()[1].kind, 0);
    // A default record carries this texture code, whereas a map that was read starts with a null
    // handle.
    EXPECT_EQ(m->GetMaps()[1].texture.code, 0xFFFFFFFFu);
    EXPECT_TRUE(m->GetMaps()[0].texture.IsNull());
    EXPECT_EQ(m->getMapFilename(0), "body_d.dds");
    EXPECT_EQ(m->getMapFilename(-1), "");
    EXPECT_EQ(m->getMapFilename(6), "");
    EXPECT_TRUE(m->setMapHandle(0, ResHandle{50u << 16, 7}));
    EXPECT_FALSE(m->setMapHandle(6, ResHandle{50u << 16, 7}));
    EXPECT_EQ(world.manager->GetResourceName(handle), "skin.crf");
    EXPECT_TRUE(m->Recreate());

    // A sequence alone counts as content. A material without maps still gets a handle and an
    // object but says it is unloaded. Versions 600 and 1200 sit at the edges of the accepted
    // range, as 599 and 1201 are refused in the next test.
    CrfMaterial onlySequence;
    onlySequence.maps = {{11, "s"}};
    HalixCoreMaterial* seq =
        world.table->FindMaterial(Material(world, "a", "seq.crf", fixtures::WriteCrf(600, onlySequence)));
    ASSERT_NE(seq, nullptr);
    EXPECT_FALSE(seq->IsUnloaded());
    CrfMaterial none;
    HalixCoreMaterial* empty =
        world.table->FindMaterial(Material(world, "a", "none.crf", fixtures::WriteCrf(1200, none)));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsUnloaded());
    m->Unload();
    EXPECT_TRUE(m->IsUnloaded());
    EXPECT_EQ(m->GetRenderMode(), 14);
    EXPECT_EQ(m->GetMapIndexOfKind(1), -1);
    EXPECT_EQ(m->GetShininess(), 8.0f) << "colours and shininess stay";
}

TEST(CoreMaterialTest, BadFilesFail) {
    AnimWorld world;
    const std::string good = fixtures::WriteCrf(900, Skin());
    const struct {
        const char* what;
        std::string bytes;
        bool box;
    } cases[] = {
        {"version 1201", fixtures::WriteCrf(1201, Skin()), false},
        {"version 599", fixtures::WriteCrf(599, Skin()), false},
        {"short", good.substr(0, 3), true},
        {"negative map count", fixtures::WriteCrf(900, Skin(), -1), false},
        {"map count beyond the file", fixtures::WriteCrf(900, Skin(), 1 << 28), false},
    };
    for (const auto& c : cases) {
        win32::ClearMessageBoxHistory();
        HalixCoreMaterial m;
        EngineMemoryFile file;
        file.Load(world.dir.Write("bad.crf", c.bytes));
        EXPECT_FALSE(m.Load(&file, 0)) << c.what;
        EXPECT_TRUE(m.IsUnloaded()) << c.what;
        EXPECT_EQ(win32::MessageBoxHistory().size(), c.box ? 1u : 0u) << c.what;
    }
}

// Cut inside the header: refused. Cut inside the maps: loads, keeping every map read whole before the cut;
// the list still holds the count's records, the unread ones default.
TEST(CoreMaterialTest, AFileCutInsideItsMapsKeepsTheMapsBeforeTheCut) {
    AnimWorld world;
    const CrfMaterial skin = Skin();
    const std::string good = fixtures::WriteCrf(900, skin);
    // magic, version, name (length + bytes), three colours, shininess, map count
    const size_t header = 4 + 4 + 4 + skin.name.size() + 12 + 4 + 4;
    std::vector<size_t> mapEnds;
    size_t at = header;
    // Each map is a kind byte, a four-byte length and the name, so after the 36-byte header the
    // maps end at 51, 65, 80, 96, 106 and 116.
    for (const auto& map : skin.maps) mapEnds.push_back(at += 1 + 4 + map.fileName.size());
    ASSERT_EQ(at, good.size());
    for (size_t n = 0; n < good.size(); ++n) {
        HalixCoreMaterial m;
        EngineMemoryFile file;
        file.Load(world.dir.Write("cut.crf", good.substr(0, n)));
        if (n < header) {
            EXPECT_FALSE(m.Load(&file, 0)) << n;
            continue;
        }
        ASSERT_TRUE(m.Load(&file, 0)) << n;
        ASSERT_EQ(m.GetMapCount(), 6) << n;
        for (size_t i = 0; i < skin.maps.size(); ++i) {
            // With 60 bytes just map 0 is whole. The kind 11 map is left out because its record
            // stays default even when it was read in full.
            const bool whole = mapEnds[i] <= n && skin.maps[i].kind != 11;
            EXPECT_EQ(m.GetMaps()[i].kind, whole ? skin.maps[i].kind : 0) << n << " map " << i;
            EXPECT_EQ(m.GetMaps()[i].fileName, whole ? skin.maps[i].fileName : "") << n << " map " << i;
        }
        EXPECT_EQ(m.HasSequence(), mapEnds[1] <= n) << n;
        // The index follows the cut: -1 below 51 bytes, 0 from 51 to 95, and 3 from 96 on, once
        // the second kind 1 map is whole.
        EXPECT_EQ(m.GetMapIndexOfKind(1), n >= mapEnds[3] ? 3 : n >= mapEnds[0] ? 0 : -1) << n;
    }
}

TEST(MaterialTableTest, SharesMaterialsByFileNameAndKind) {
    AnimWorld world;
    const std::string bytes = fixtures::WriteCrf(900, Skin());
    const ResHandle a = Material(world, "one", "skin.crf", bytes);
    const ResHandle b = Material(world, "two", "skin.crf", bytes);
    EXPECT_EQ(a, b) << "only the name after the last backslash counts";
    const ResHandle other = Material(world, "one", "skin.crf", bytes, 30);
    EXPECT_NE(other, a);
    EXPECT_EQ(static_cast<int32_t>(other.id), -3);
    EXPECT_EQ(world.table->GetMaterialCount(), 2u);
    // The slots fit kind / 10 - 1, so 20 gives 1 and 160 gives 15, while kinds such as 25 or 170
    // fall into slot 0. FindName below takes this slot, not the kind.
    for (int kind : {0, 25, 170, 10}) EXPECT_EQ(HalixMaterialTable::GetTypeSlot(kind), 0) << kind;
    EXPECT_EQ(HalixMaterialTable::GetTypeSlot(20), 1);
    EXPECT_EQ(HalixMaterialTable::GetTypeSlot(160), 15);

    // A material that fails is forgotten, so the next request tries again.
    EXPECT_TRUE(Material(world, "one", "late.crf", "CRF").IsNull());
    EXPECT_TRUE(world.table->FindName("late.crf", 1).IsNull());
    EXPECT_FALSE(Material(world, "one", "late.crf", bytes).IsNull());

    world.table->RemoveMaterial(a);
    EXPECT_EQ(world.table->FindMaterial(a), nullptr);
    // After RemoveMaterial the name still gives the old handle, and only FindMaterial shows that
    // nothing is behind it. The leftover name also makes a new RegisterName count as a duplicate.
    EXPECT_EQ(world.table->FindName("skin.crf", 1), a) << "the name stays";
    testsupport::BugReportCapture reports;
    world.table->RegisterName("skin.crf", a);
    EXPECT_EQ(reports.Count("Duplicate Material!"), 1u);
}

}  // namespace
