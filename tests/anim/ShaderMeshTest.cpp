/*
 * Draws the rigged test model on a null D3D9 device and checks the recorded draw calls, uniforms
 * and queues. DrawWorld sets up the 3D system, the material table and the model core, and Actor()
 * adds a posed instance. Drawing takes two steps: Render() only queues, and RenderOpaque() or
 * RenderAlpha() turns the queue into draw calls. The draw record grows during a test, so counts
 * are compared before and after a pass. Later tests cover material textures, texture scrolling by
 * engine time and the cloud model made through the system's hooks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "anim/CRenderControl.h"
#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixMesh.h"
#include "anim/HalixModel.h"
#include "anim/HalixModelLayer.h"
#include "anim/HalixRenderItem.h"
#include "anim/HalixRenderer.h"
#include "anim/HalixShaderMesh.h"
#include "anim/HalixSkeleton.h"
#include "anim/HalixSubmesh.h"
#include "core/PerformanceTime.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/RiggedTestModel.h"
#include "fixtures/TextureWriter.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace {

// The rigged model on the null device's 3D system, with the system's shader meshes.
struct DrawWorld {
    DrawWorld() {
        // The order is needed: resource classes, 3D system, mesh queue and model key must be in
        // place before HalixActorCoreClass loads the model from the folder just written.
        HalixModelLayer::RegisterResourceClasses();
        ResetPerformanceTime();
        headless = std::make_unique<rendertest::Headless3D>();
        table = std::make_unique<HalixMaterialTable>();
        system()->SetMeshQueue(new HalixShaderMesh(system()));
        meshes = HalixShaderMesh::GetInstance(system());
        SetModelScrambleKey(fixtures::kTestGbfKey);
        folder = fixtures::WriteRiggedTestModel(dir);
        core = std::make_unique<HalixActorCoreClass>(
            fixtures::kRiggedModelFile, folder, HalixActorCoreClass::TextureList{}, system(), 10, false, 1);
        // An eye away from the origin makes camera-relative matrices differ from world matrices,
        // so a palette built without the eye would be noticed.
        system()->GetCamera()->SetLookAt(0, 0, -20, 0, 0, 0);
    }
    ~DrawWorld() {
        // The model core goes before the table and the system it was built on. Resetting them by
        // hand also puts the time reset after all three are gone, while the manual clock still
        // exists.
        core.reset();
        table.reset();
        headless.reset();
        ResetPerformanceTime();
    }
    Halix3DClass* system() const { return headless->system.get(); }
    IDirect3DDevice9* d3d() const { return headless->D3D(); }
    // Returns an actor that is ready to draw: an animation is started, the clock moves on by 0.5
    // and Update() gives it a pose and a place. Each call advances the shared clock, so a second
    // actor is posed at a later time than the first. The actor points into this world and must be
    // destroyed before it.
    std::unique_ptr<HalixActorInst> Actor(int32_t id = 1) {
        auto actor = std::make_unique<HalixActorInst>(core.get(), system(), id, false);
        actor->PlayAnimation("ani_char_walk", 1, 0, false, 0, -1, 1.0f, 0.0);
        clock.Advance(0.5);
        actor->Update(1, 2, 3, 0, 0, 0, true, 1.0f, 1.0f, 1.0f);
        return actor;
    }
    size_t Draws() const { return headless->D3D()->NullControl().draws.size(); }

    testsupport::ManualClock clock;
    testsupport::TempDir dir;
    std::unique_ptr<rendertest::Headless3D> headless;
    std::unique_ptr<HalixMaterialTable> table;
    HalixShaderMesh* meshes = nullptr;
    std::string folder;
    std::unique_ptr<HalixActorCoreClass> core;
};

// Returns the first uniform whose name contains the given part, or an empty vector, so callers
// check the size before indexing.
std::vector<float> DrawUniform(const D3D9DrawRecord& draw, const std::string& part) {
    for (const auto& [name, values] : draw.uniforms)
        if (name.find(part) != std::string::npos) return values;
    return {};
}

TEST(ShaderMeshTest, OpaqueActorsShareOneQueueEntryAndUploadCameraRelativePalettes) {
    DrawWorld w;
    ASSERT_TRUE(w.headless->created);
    ASSERT_NE(w.meshes, nullptr);
    EXPECT_EQ(w.meshes->GetMaxBones(), w.system()->GetDevice()->SupportsShaderModel2() ? 30 : 20);
    auto a = w.Actor(1);
    auto b = w.Actor(2);
    EXPECT_TRUE(a->Render());
    EXPECT_TRUE(b->Render());
    EXPECT_EQ(w.meshes->GetAlphaCount(), 0u);
    const size_t before = w.Draws();
    w.meshes->RenderOpaque();
    EXPECT_TRUE(w.meshes->IsOpaqueQueueEmpty());
    const auto& draws = w.d3d()->NullControl().draws;
    ASSERT_EQ(draws.size() - before, 2u);
    // Each actor has three quads of two triangles, six in all, which is also the primitive count
    // of its single draw.
    EXPECT_EQ(w.meshes->GetTriangleCount(), 12) << "three quads each";
    EXPECT_TRUE(draws.back().indexed);
    EXPECT_EQ(draws.back().primitiveCount, 6u);

    // The first palette entry: the bone's skinning matrix times the world matrix made camera-relative.
    HalixBone* root = b->GetModel()->GetSkeletonInstance()->getBone(0);
    // Only the translation row changes: with an eye z of -20, a world z of 3 becomes 3 - (-20) =
    // 23. The last draw belongs to b, which was rendered second, so b's matrices are used.
    D3DXMATRIX relative = b->GetWorldMatrix();
    const D3DXVECTOR3 eye = *w.system()->GetCamera()->GetEyePosition();
    relative._41 -= eye.x;
    relative._42 -= eye.y;
    relative._43 -= eye.z;
    const D3DXMATRIX expected = root->m_SkinningMatrix * relative;
    const std::vector<float> palette = DrawUniform(draws.back(), "Bones");
    ASSERT_GE(palette.size(), 16u);
    // The palette stores the matrix row by row: float 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(palette[static_cast<size_t>(i)], expected.m[i / 4][i % 4], 1e-4) << i;
    EXPECT_NE(b->GetRenderer()->getMeshes()[0]->getSubmesh(0)->getRenderKey(), 0) << "stamped when drawn";
}

TEST(ShaderMeshTest, TranslucentActorsDrawInTheAlphaPassAfterTheOpaqueOnes) {
    DrawWorld w;
    auto solid = w.Actor(1);
    auto faded = w.Actor(2);
    // 254 is just below the full 255, and that is enough for the alpha queue. The faded actor is
    // rendered first on purpose: its draw still waits for RenderAlpha().
    EXPECT_TRUE(faded->Render(254, 255, 255, 255, 1, 0, 0, 0, true));
    EXPECT_TRUE(solid->Render());
    EXPECT_EQ(w.meshes->GetAlphaCount(), 1u);
    const size_t before = w.Draws();
    w.meshes->RenderOpaque();
    const size_t opaque = w.Draws();
    w.meshes->RenderAlpha();
    EXPECT_EQ(opaque - before, 1u);
    EXPECT_EQ(w.Draws() - opaque, 1u);
    EXPECT_EQ(w.meshes->GetAlphaCount(), 0u);
}

TEST(ShaderMeshTest, NothingIsQueuedWithoutATransformOrWithALostDevice) {
    DrawWorld w;
    // Built directly and not through Actor(), so Update() has not run and there is no transform to
    // draw with.
    auto unplaced = std::make_unique<HalixActorInst>(w.core.get(), w.system(), 1, false);
    EXPECT_FALSE(unplaced->Render());
    auto placed = w.Actor(2);
    w.system()->GetDevice()->SetLost(true);
    EXPECT_FALSE(placed->Render());
    w.system()->GetDevice()->SetLost(false);
    EXPECT_TRUE(placed->Render());
    // Here the device is lost between queueing and drawing. The pass must issue no draw and still
    // empty the queue, or stale entries would be drawn once the device is back.
    w.system()->GetDevice()->SetLost(true);
    const size_t before = w.Draws();
    w.meshes->RenderOpaque();
    EXPECT_EQ(w.Draws(), before);
    EXPECT_TRUE(w.meshes->IsOpaqueQueueEmpty()) << "a lost device drops the queue";
    w.system()->GetDevice()->SetLost(false);
}

TEST(ShaderMeshTest, DamagedPaletteCountsAreCapped) {
    DrawWorld w;
    auto actor = w.Actor(1);
    HalixMesh* mesh = actor->GetRenderer()->getMeshes()[0];
    ResHandle handle;
    // The lookup also fills in a handle, which the test gives back with ReleaseResource() once it
    // is done with the core submesh.
    HalixCoreSubmesh* core = mesh->getCoreSubmesh(0, &handle);
    ASSERT_NE(core, nullptr);
    // The uploaded uniform is clamped by the effect anyway, so the count written into the shared
    // palette is what tells the cap.
    for (const int damaged : {250, -3}) {
        for (HalixMeshChunk* chunk : core->m_Chunks[0]) {
            // The damage goes into the core submesh the actor draws from. 250 is above either
            // palette size and must be cut to GetMaxBones(), -3 must become 0. With only three
            // ids, all out of range, the ids can bound neither the count nor the lookup.
            chunk->m_BoneCount = damaged;
            chunk->m_BoneIds.assign(3, 7000);  // ids no skeleton has
        }
        EXPECT_TRUE(actor->Render());
        const size_t before = w.Draws();
        w.meshes->RenderOpaque();
        ASSERT_EQ(w.Draws() - before, 1u);
        EXPECT_EQ(w.meshes->GetLastPaletteCount(), damaged < 0 ? 0 : w.meshes->GetMaxBones()) << damaged;
        EXPECT_EQ(DrawUniform(w.d3d()->NullControl().draws.back(), "Bones").size() % 16, 0u);
    }
    HalixResourceManager::GetInstance()->ReleaseResource(handle);
}

TEST(ShaderMeshTest, TexturesAndRenderModesOfTheMaterials) {
    DrawWorld w;
    HalixCoreModel* model = w.core->GetCoreModel();
    const ResHandle skin = model->GetMaterialHandle("skin");
    const ResHandle cloth = model->GetMaterialHandle("cloth");
    HalixCoreMaterial* skinMaterial = w.table->FindMaterial(skin);
    HalixCoreMaterial* clothMaterial = w.table->FindMaterial(cloth);
    ASSERT_NE(skinMaterial, nullptr);
    ASSERT_NE(clothMaterial, nullptr);
    EXPECT_EQ(skinMaterial->GetRenderMode(), 14);
    EXPECT_EQ(clothMaterial->GetRenderMode(), 16);
    const ResHandle diffuse = skinMaterial->GetMaps()[0].texture;
    ASSERT_FALSE(diffuse.IsNull());
    EXPECT_EQ(
        HalixResourceManager::GetInstance()->GetResourceName(diffuse).find("skin.gtx") != std::string::npos,
        true);
    auto actor = w.Actor(1);
    HalixRenderItem* item = actor->GetRenderer()->getMeshes()[0]->getSubmesh(0)->getRenderItem();
    EXPECT_EQ(item->data.texture0, diffuse);
    EXPECT_TRUE(item->data.texture3.IsNull());
}

// A material without a diffuse map: reported, and its lookup still runs with index -1 (the material reports
// the index and names the Texture folder's ".gtx" alone); nothing is stored and the render mode is still set.
TEST(ShaderMeshTest, AMaterialWithoutADiffuseMapIsReportedAndLooksUpAnEmptyName) {
    DrawWorld w;
    HalixCoreMaterial* skin = w.table->FindMaterial(w.core->GetCoreModel()->GetMaterialHandle("skin"));
    ASSERT_NE(skin, nullptr);
    // The maps are rebuilt from nothing: room is made first, then the one map is set, and
    // indexMapsByKind() runs last because the lookup by kind depends on it. The only map has kind
    // 2, so kind 1 gives -1.
    skin->Unload();
    skin->reserveMaps(1);
    skin->setMap(0, HalixMaterialMap{2, "glow.tga", ResHandle::Null()});
    skin->indexMapsByKind();
    ASSERT_EQ(skin->GetMapIndexOfKind(1), -1);
    // Capturing starts after the material has been changed, so the counts below belong to
    // LoadTexture() alone.
    testsupport::BugReportCapture reports;
    w.core->LoadTexture(w.system(), {}, 10, false);
    EXPECT_EQ(reports.Count("no diffuse texture"), 1u);
    EXPECT_EQ(reports.Count("HalixCoreMaterial::getMapFilename"), 1u);
    EXPECT_TRUE(skin->GetMaps()[0].texture.IsNull());
    EXPECT_EQ(skin->GetRenderMode(), 14);
}

// A material's map names a .gtx in the model's Texture folder: the DDS kind, loaded when first used.
TEST(ShaderMeshTest, MaterialTexturesLoadFromTheModelsTextureFolder) {
    DrawWorld w;
    // Written after DrawWorld has loaded the model and its materials. The texture can still be
    // found because its handle reads the file only at the first GetResource(). The eight pixels
    // fill 4 by 2.
    w.dir.Write("Texture/skin.gtx",
                fixtures::GtxFromDds(fixtures::DdsArgb(4, 2, std::vector<uint32_t>(8, 0xFFC02818u))));
    HalixCoreMaterial* skin = w.table->FindMaterial(w.core->GetCoreModel()->GetMaterialHandle("skin"));
    ASSERT_NE(skin, nullptr);
    auto* texture = dynamic_cast<HalixTexture*>(
        HalixResourceManager::GetInstance()->GetResource(skin->GetMaps()[0].texture));
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->GetTexture(), nullptr);
    EXPECT_EQ(texture->GetWidth(), 4);
}

TEST(RenderControlTest, TextureScrollFollowsTheEngineTime) {
    DrawWorld w;
    auto actor = w.Actor(1);
    HalixSubmesh* submesh = actor->GetRenderer()->getMeshes()[0]->getSubmesh(0);
    SetEngineTime(10.0);
    actor->SetMaterialUvShift("", 0.25f, -0.5f);
    CRenderControl* control = submesh->getRenderControl();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetUvAnimation(), nullptr);
    struct Case {
        double at;
        float u, v;
    } cases[] = {{13.0, 0.75f, -0.5f}, {14.5, 0.125f, -0.25f}, {11.5, 0.375f, -0.75f}};
    // The shift is speed times the time since 10.0, with whole turns dropped and the sign kept. At
    // 14.5, u is 4.5 * 0.25 = 1.125, which leaves 0.125, and v is 4.5 * -0.5 = -2.25, which leaves
    // -0.25. The last case goes back in time, so the shift depends on the current time and not on
    // earlier calls.
    for (const Case& c : cases) {
        SetEngineTime(c.at);
        float u = 0, v = 0;
        control->GetUvShift(u, v);
        EXPECT_NEAR(u, c.u, 1e-5) << c.at;
        EXPECT_NEAR(v, c.v, 1e-5) << c.at;
    }
    SetEngineTime(20.0);
    actor->SetMaterialUvShift("skin", 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(control->GetUvAnimation()->GetStartTime(), 10.0f) << "new speeds keep the start";
    actor->SetMaterialUvShift("unknown", 9.0f, 9.0f);
    float u = 0, v = 0;
    control->GetUvShift(u, v);
    // Ten units after the kept start, the speed 0.5 gives 5.0, a whole number that wraps to 0. The
    // old speed 0.25 would give 2.5 and leave 0.5.
    EXPECT_NEAR(u, 0.0f, 1e-5);
    // The engine time outlives the test, so it is put back to zero for the tests that follow.
    SetEngineTime(0.0);
}

}  // namespace

namespace {

// Restores the 3D system's hooks a test installs through the model layer.
struct SavedRenderHooks {
    SavedRenderHooks() : saved(Halix3DClass::Hooks()) {}
    // Puts back the whole set of hooks, also when an ASSERT leaves the test early.
    ~SavedRenderHooks() { Halix3DClass::Hooks() = saved; }
    Halix3DHooks saved;
};

}  // namespace

TEST(CloudModelTest, TheModelLayerGivesTheCloudDomeADrawableModel) {
    // The hooks are saved before DrawWorld is built and, as locals are destroyed in reverse order,
    // restored after it is gone.
    SavedRenderHooks hooks;
    DrawWorld w;
    HalixModelLayer::Install();
    auto& create = Halix3DClass::Hooks().createCloudModel;
    ASSERT_TRUE(create);
    const std::string cloudFolder = fixtures::WriteRiggedTestModel(w.dir, 3, "cloud.gbf");
    std::unique_ptr<HalixCloudModel> cloud = create(*w.system(), "cloud.gbf", cloudFolder);
    ASSERT_NE(cloud, nullptr);
    // The dome's own sequence: placed once, its scroll cleared, queued with the cloud shader, flushed.
    cloud->Update(0.0f, 120.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, -1.0f, 1.0f, 1.0f);
    cloud->ApplyTextureToMeshes("", 0.001f, 0.0f);
    cloud->Render(255, 255, 255, 255, 1, 29, 0, 1, 0);
    EXPECT_FALSE(w.meshes->IsOpaqueQueueEmpty());
    // This goes through the system and not through HalixShaderMesh, so the queue empties only if
    // the installed hook draws it.
    w.system()->RenderSceneObjects(false, 0.0f, nullptr);
    EXPECT_TRUE(w.meshes->IsOpaqueQueueEmpty()) << "flushed by the model layer's draw";

    // A missing model leaves a model that queues nothing, reported by the core.
    testsupport::BugReportCapture reports;
    std::unique_ptr<HalixCloudModel> missing = create(*w.system(), "none.gbf", cloudFolder);
    ASSERT_NE(missing, nullptr);
    EXPECT_GT(reports.Count("none.gbf is not exist!"), 0u);
    // The failed model takes the same calls as a good one, so the dome needs no special case for
    // it.
    missing->Update(0.0f, 120.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, -1.0f, 1.0f, 1.0f);
    missing->Render(255, 255, 255, 255, 1, 29, 0, 1, 0);
    EXPECT_TRUE(w.meshes->IsOpaqueQueueEmpty());
}
