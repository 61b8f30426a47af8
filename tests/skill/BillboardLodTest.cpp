// Far static objects drawn as a billboard texture of the billboard table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/HalixResourceManager.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixTexture.h"
#include "skill/Billboard_LOD_Texture_Handler.h"
#include "support/BugReportCapture.h"
#include "support/RecordingQuadQueue.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"

namespace {

// One 116-byte record of the billboard table: entry number, name, texture file, three values.
std::string LodRecord(const std::string& name, const std::string& texture, int32_t size) {
    // Name at 4, texture at 54 and the first value at 104; the entry number and the other two
    // values stay zero. Each text gets at most 49 of its 50 bytes, so a terminating zero always
    // remains.
    std::string r(116, '\0');
    std::memcpy(&r[4], name.data(), std::min<size_t>(name.size(), 49));
    std::memcpy(&r[54], texture.data(), std::min<size_t>(texture.size(), 49));
    std::memcpy(&r[104], &size, 4);
    return r;
}

class BillboardLodTest : public ::testing::Test {
protected:
    // The module path comes first, so that game files are looked up under the temporary directory
    // from then on. The table is pointed at a subdirectory the fixture never creates; its contents
    // come from AddRecord and AddScript.
    BillboardLodTest() {
        win32::SetModuleFileNameForTesting(dir.Path() + "/zerav");
        engine = std::make_unique<Halix3DClass>();
        Halix3DClass::SetInstance(engine.get());
        HalixTexture::RegisterWithFactory();
        resources = std::make_unique<HalixResourceManager>();
        resources->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
        table = std::make_unique<CEntityScriptTable>((dir.Path() + "/nodata").c_str());
        EntityTemplateDb::SetScriptTable(table.get());
    }
    ~BillboardLodTest() override {
        // Global pointers are cleared before the objects behind them are destroyed, here for the
        // table and below for the engine, so neither is ever left pointing at freed memory.
        EntityTemplateDb::SetScriptTable(nullptr);
        table.reset();
        Halix3DClass::SetInstance(nullptr);
        engine.reset();
        resources.reset();
        win32::SetModuleFileNameForTesting("");
        win32::FlushPathIndex();
    }
    // Adds the table record and, unless withFile is false, the picture it names. The file is
    // written in lower case while the record keeps its spelling, so "Adobe_Far.gtx" must still
    // find adobe_far.gtx.
    void AddRecord(const std::string& name, const std::string& texture, int32_t size, bool withFile = true) {
        const std::string r = LodRecord(name, texture, size);
        table->AddBillboardLODRecord(reinterpret_cast<const uint8_t*>(r.data()), r.size());
        std::string lower = texture;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (withFile) dir.Write("world/billboardtex/" + lower, picture);
        // The path index may have been built before this file existed; flushing it lets the next
        // lookup see the new file.
        win32::FlushPathIndex();
    }
    // The name links a type word to its billboard record: DrawBillboard gets only the type, and
    // the script supplies the name and the billboard kind.
    void AddScript(uint32_t typeWord, const std::string& name, int32_t billboardKind) {
        auto script = std::make_unique<EntityScript>();
        script->m_Type = typeWord;
        script->m_Text1 = name;
        script->m_Value5 = billboardKind;
        table->RegisterScript(typeWord, std::move(script));
    }

    testsupport::TempDir dir;
    std::unique_ptr<Halix3DClass> engine;
    std::unique_ptr<HalixResourceManager> resources;
    std::unique_ptr<CEntityScriptTable> table;
    // A 4 x 4 picture, the size of one DXT1 block; 0x07E0 is pure green in 5:6:5 colour.
    const std::string picture = fixtures::GtxFromDds(fixtures::DdsDxt1Solid(4, 4, 0x07E0));
};

TEST_F(BillboardLodTest, AMissingTextureEndsTheLoading) {
    AddRecord("Adobe", "Adobe_Far.gtx", 400);
    AddRecord("Barn", "barn_far.gtx", 400);
    AddRecord("Castle", "castle_far.gtx", 400, false);
    AddRecord("Dock", "dock_far.gtx", 400);
    testsupport::BugReportCapture reports;
    Billboard_LOD_Texture_Handler handler;
    // Taken after the handler is constructed and before loading, so the difference counts only the
    // reports made by LoadTextures.
    const size_t decalReports = reports.Count("Invalid Handle res : ");
    handler.LoadTextures(table.get());
    EXPECT_FALSE(handler.GetTexture("Adobe").IsNull());
    EXPECT_EQ(resources->GetResourceName(handler.GetTexture("Adobe")), "adobe_far.gtx");
    EXPECT_FALSE(handler.GetTexture("Barn").IsNull());
    EXPECT_TRUE(handler.GetTexture("Castle").IsNull());
    // Dock's file exists, yet its handle is null: loading follows the order of the records and
    // stops at Castle, which leaves the count at 2.
    EXPECT_TRUE(handler.GetTexture("Dock").IsNull());
    EXPECT_EQ(handler.GetTextureCount(), 2u);
    EXPECT_EQ(reports.Count("Invalid Handle res : ") - decalReports, 1u);
    EXPECT_EQ(reports.Count("world\\billboardtex\\castle_far.gtx"), 1u);
}

TEST_F(BillboardLodTest, OnlyBillboardKindTwoWithATextureAndASaneSizeIsDrawn) {
    AddRecord("Tower", "tower_far.gtx", 400);
    AddRecord("Flat", "flat_far.gtx", 0);
    AddRecord("Huge", "huge_far.gtx", 2000000000);
    AddScript(0x70001, "Tower", 2);
    AddScript(0x70002, "Tower", 1);
    AddScript(0x70003, "Flat", 2);
    AddScript(0x70004, "Huge", 2);
    AddScript(0x70005, "Nameless", 2);
    Billboard_LOD_Texture_Handler handler;
    handler.LoadTextures(table.get());
    testsupport::RecordingQuadQueue queue;
    const D3DXVECTOR3 at(1000.0f, 50.0f, 2000.0f);
    // Each type fails for a different reason: kind 1 instead of 2, size 0, a size of two billion,
    // a name without a billboard record, and a type word without a script.
    for (uint32_t type : {0x70002u, 0x70003u, 0x70004u, 0x70005u, 0x79999u})
        EXPECT_FALSE(handler.DrawBillboard(type, at, 255)) << std::hex << type;
    EXPECT_TRUE(queue.quads.empty());

    ASSERT_TRUE(handler.DrawBillboard(0x70001, at, 128));
    ASSERT_EQ(queue.quads.size(), 1u);
    const ParticleQuadRequest& q = queue.quads[0];
    // 400 x 400, its lower edge on the position.
    EXPECT_FLOAT_EQ(q.Centre.y, 250.0f);
    EXPECT_FLOAT_EQ(q.Centre.x, 1000.0f);
    // The seeds lie far outside any expected offset, so the first vertex replaces them all.
    // Offsets are relative to the centre.
    float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
    for (const ParticleQuadVertex& v : q.Vertices) {
        low = std::min(low, v.offsetY);
        high = std::max(high, v.offsetY);
        left = std::min(left, v.offsetX);
        right = std::max(right, v.offsetX);
        // The alpha argument 128 becomes the top byte 0x80; the colour below it stays white, so
        // the texture is not tinted.
        EXPECT_EQ(v.colour, 0x80FFFFFFu);
    }
    EXPECT_FLOAT_EQ(high - low, 400.0f);
    EXPECT_FLOAT_EQ(right - left, 400.0f);
    // The centre is raised by half the height, 50 + 200 = 250, and the lowest offset is -200,
    // which puts the lower edge back at 50.
    EXPECT_FLOAT_EQ(q.Centre.y + low, 50.0f);
    EXPECT_EQ(q.TextureHandle, handler.GetTexture("Tower"));
}

}  // namespace
