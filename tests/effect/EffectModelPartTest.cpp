// The parts that reach the effect resources: a programmatic part's picture by the effect's key pair,
// and the model part, which plays an effect model found by its lower-cased name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim/HalixActorInst.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectAnchors.h"
#include "effect/EffectInstance.h"
#include "effect/EffectResourceMgr.h"
#include "effect/EffectTemplate.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SEP_Model.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixTexture.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"
#include "support/TempDir.h"

namespace {

// A program folder with one effect model and one effect picture, and the engine objects that find them.
class EffectModelPartTest : public ::testing::Test {
protected:
    // The order matters. The module path points into the temporary folder and both files are
    // written before the file system and the path index look for them. The instance comes last,
    // once the effect has its serial and the engine objects exist.
    void SetUp() override {
        SetModelScrambleKey(fixtures::kTestGbfKey);
        win32::SetModuleFileNameForTesting(dir.Path() + "/zerav");
        HalixTexture::RegisterWithFactory();
        resources = std::make_unique<HalixResourceManager>();
        resources->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
        engine = std::make_unique<Halix3DClass>();
        Halix3DClass::SetInstance(engine.get());
        dir.Write("model/effect/bin/Ring.gbf", fixtures::WriteGbf(fixtures::GbfModel{}));
        dir.Write("bitmaps/effect/spark.gtx", fixtures::GtxFromDds(fixtures::DdsDxt1Solid(4, 4, 0xF800)));
        GemFileSystemConfig config;
        config.baseFolder = dir.Path() + "\\";
        files = std::make_unique<GemFileSystem>(config);
        // Flushed after the files are written, so that a path index built for an earlier folder is
        // not used for this one.
        win32::FlushPathIndex();
        manager = std::make_unique<EffectResourceMgr>();
        effect.SetSerial(7);
        instance = std::make_unique<EffectInstance>(&effect);
        instance->Attach(&owner, 0, 0, 0, 0, 0, 0);
    }
    // Takes things down in the reverse order, because later objects use earlier ones. The global
    // engine pointer is cleared before the engine is destroyed, so it never points at a dead
    // object.
    void TearDown() override {
        instance.reset();
        manager.reset();
        files.reset();
        Halix3DClass::SetInstance(nullptr);
        engine.reset();
        resources.reset();
        win32::SetModuleFileNameForTesting("");
        win32::FlushPathIndex();
    }
    // Sets the instance's age directly, so a part can be started without advancing the clock or
    // updating the instance.
    void Age(float seconds) { instance->SetTimes(0.0f, seconds, 0.0f); }

    testsupport::TempDir dir;
    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    std::unique_ptr<HalixResourceManager> resources;
    std::unique_ptr<Halix3DClass> engine;
    std::unique_ptr<GemFileSystem> files;
    std::unique_ptr<EffectResourceMgr> manager;
    EffectTemplate effect;
    std::unique_ptr<EffectInstance> instance;
    ProgramaticPartTemplate item;
    int owner = 0;
};

// The picture is looked up by the pair of effect serial and item index, here 7 and 3. Frames 0 to
// 3 are counted inclusively, which gives 4, filling the 2 by 2 sheet.
TEST_F(EffectModelPartTest, APictureIsRegisteredUnderTheEffectsSerialAndTheItemsIndex) {
    item.m_TextureName = "spark.gtx";
    item.m_Index = 3;
    item.m_FrameColumns = 2;
    item.m_FrameRows = 2;
    item.m_FirstFrame = 0;
    item.m_EndFrame = 3;
    item.m_FrameInterval = 0.1f;
    ProgramaticPart part(&item, instance.get());
    ASSERT_FALSE(part.GetTextureHandle().IsNull());
    EXPECT_EQ(part.GetTextureHandle(), manager->GetTextureHandle(7, 3));
    EXPECT_EQ(part.GetAnimation().GetColumns(), 2u);
    EXPECT_EQ(part.GetAnimation().GetFrameCount(), 4u);

    // A picture that cannot be made leaves the part untextured and its animation at rest.
    ProgramaticPartTemplate missing;
    missing.m_TextureName = "None.bmp";
    missing.m_Index = 4;
    // Asks for two columns, yet one is expected below: the item's frame settings are not applied
    // when there is no picture.
    missing.m_FrameColumns = 2;
    ProgramaticPart bare(&missing, instance.get());
    EXPECT_EQ(bare.GetTextureHandle(), (ResHandle{0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(bare.GetAnimation().GetColumns(), 1u);
}

TEST_F(EffectModelPartTest, TheModelPartPlaysItsModelAtTheOwnerUntilItsKeysRunOut) {
    world.At(&owner).position = {10, 0, 0};
    // Differs in case from the file on disk, Ring.gbf, and must still find it.
    item.m_ModelName = "RING.gbf";
    item.m_Offset = {0, 5, 0};
    item.m_bAnimateTranslation = 1;
    EffectPartKey* key = item.AddKey(0);
    key->m_Duration = 0.2f;
    key->m_StartTranslation = {1, 0, 0};
    SEP_Model part(&item, instance.get());
    Age(1.0f);
    ASSERT_TRUE(part.Update(0.05f));
    ASSERT_NE(part.GetModelActor(), nullptr);
    // Hides the fixture's `world` for the rest of the test. The owner's position, the item's
    // offset and the key's translation add up: x is 10 + 0 + 1 = 11 and y is 0 + 5 + 0 = 5.
    const D3DXMATRIX& world = part.GetModelActor()->GetWorldMatrix();
    EXPECT_FLOAT_EQ(world._41, 11.0f);
    EXPECT_FLOAT_EQ(world._42, 5.0f);
    part.Draw();
    EXPECT_TRUE(SEP_Model::TakeQueuedModels());
    // Taking the queue also empties it, so a second call finds nothing. The queue is shared by all
    // model parts, and a test that draws should take it so nothing is left for the next one.
    EXPECT_FALSE(SEP_Model::TakeQueuedModels());
    // The first update used 0.05 s of the key's 0.2 s. Another 0.2 s makes 0.25 s, which is past
    // the end, and with no further key the part is over.
    EXPECT_FALSE(part.Update(0.2f));  // past its only key
}

// An effect at a point of the world (a ground marker) has no owner: the model stands at the point.
TEST_F(EffectModelPartTest, AModelPartOfAnEffectAtAWorldPointStandsAtThatPoint) {
    // The null owner comes with a special owner kind that makes the three coordinates the position
    // itself. They are whole numbers that a float holds exactly.
    instance->Attach(nullptr, kEffectOwnerWorldPosition, 270000.0f, 40.0f, 265000.0f, 0, 0);
    item.m_ModelName = "ring.gbf";
    item.AddKey(0)->m_Duration = 1.0f;
    SEP_Model part(&item, instance.get());
    Age(0.5f);
    ASSERT_TRUE(part.Update(0.05f));
    ASSERT_NE(part.GetModelActor(), nullptr);
    const D3DXMATRIX& world = part.GetModelActor()->GetWorldMatrix();
    EXPECT_FLOAT_EQ(world._41, 270000.0f);
    EXPECT_FLOAT_EQ(world._42, 40.0f);
    EXPECT_FLOAT_EQ(world._43, 265000.0f);
}

// The part ends on its first update instead of staying alive without an actor. Drawing it
// afterwards must be harmless and must queue nothing.
TEST_F(EffectModelPartTest, AMissingModelEndsThePartAtItsStart) {
    item.m_ModelName = "nothing.gbf";
    SEP_Model part(&item, instance.get());
    Age(0.0f);
    EXPECT_FALSE(part.Update(0.05f));
    EXPECT_EQ(part.GetModelActor(), nullptr);
    part.Draw();
    EXPECT_FALSE(SEP_Model::TakeQueuedModels());
}

TEST_F(EffectModelPartTest, InstancesMakeAModelPartForSEP_Model) {
    auto model = std::make_unique<ProgramaticPartTemplate>();
    model->m_TypeName = "SEP_Model";
    model->m_ModelName = "ring.gbf";
    effect.AddItem(std::move(model));
    std::unique_ptr<EffectInstance> made = CreateEffectInstance(&effect);
    ASSERT_EQ(made->GetProgramaticParts().size(), 1u);
    // The list holds parts by their base type, so the cast is what shows that the type name
    // selected the model class and not a plain programmatic part.
    EXPECT_NE(dynamic_cast<SEP_Model*>(made->GetProgramaticParts()[0].get()), nullptr);
}

}  // namespace
