/*
 * Checks loading, playback, blending and attachments of animated actors against poses worked out
 * separately in the test support code. Most tests build a rigged world, make an instance from its
 * core, start animations, move the manual clock and then advance the instance, because pose and
 * tracks follow the clock only at an update. Expected bones are built from local keys and composed
 * from parent to child. The clock, scramble key, render numbering and message box history are
 * shared beyond one object, so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "anim/ActorTestSupport.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreTrack.h"
#include "anim/HalixMesh.h"
#include "anim/HalixMixer.h"
#include "anim/HalixModel.h"
#include "anim/HalixRenderItem.h"
#include "anim/HalixRenderer.h"
#include "anim/HalixSkeleton.h"
#include "anim/HalixSubmesh.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixResourceManager.h"
#include "support/BugReportCapture.h"

namespace {

using animtest::RefCompose;
using animtest::RefPose;
using animtest::RiggedPoseAt;
using animtest::RiggedWorld;

void ExpectBone(const HalixBone* bone, const RefPose& expected, const char* what) {
    // A failed ASSERT leaves just this helper, not the test that called it, but it does keep the
    // lines below from reading a null bone.
    ASSERT_NE(bone, nullptr) << what;
    EXPECT_NEAR(bone->m_AbsoluteTranslation.x, expected.t[0], 1e-4) << what;
    EXPECT_NEAR(bone->m_AbsoluteTranslation.y, expected.t[1], 1e-4) << what;
    EXPECT_NEAR(bone->m_AbsoluteTranslation.z, expected.t[2], 1e-4) << what;
    // q and -q are one rotation.
    const double dot =
        bone->m_AbsoluteRotation.x * expected.r[0] + bone->m_AbsoluteRotation.y * expected.r[1] +
        bone->m_AbsoluteRotation.z * expected.r[2] + bone->m_AbsoluteRotation.w * expected.r[3];
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-4) << what;
}

// Needs an instance with a skeleton: for a core built as unskinned, GetSkeletonInstance is null.
HalixBone* Bone(HalixActorInst& actor, const char* name) {
    return actor.GetModel()->GetSkeletonInstance()->getBoneByName(name);
}

// Pelvis and spine of the rigged chain after the animation's local poses at one time each.
void ExpectChain(HalixActorInst& actor, const RefPose& root, const RefPose& pelvis, const RefPose& spine,
                 const char* what) {
    // The root has no parent, so its local pose is already absolute. It is not compared itself,
    // but an error in it would show in the pelvis and the spine.
    const RefPose rootAbs = root;
    const RefPose pelvisAbs = RefCompose(pelvis, rootAbs);
    ExpectBone(Bone(actor, "Bip01 Pelvis"), pelvisAbs, what);
    ExpectBone(Bone(actor, "Bip01 Spine"), RefCompose(spine, pelvisAbs), what);
}

TEST(ActorCoreTest, LoadsTheRiggedModelByName) {
    RiggedWorld w;
    HalixCoreModel* model = w.core->GetCoreModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetCoreSkeleton(), nullptr);
    EXPECT_EQ(model->GetCoreSkeleton()->GetBones().size(), 3u);
    EXPECT_EQ(model->GetReadyMeshCount(), 1);
    EXPECT_EQ(model->getCoreMeshHandle(0), "BODY.GMF");
    EXPECT_EQ(model->GetMaterialCount(), 2);
    EXPECT_EQ(model->GetAnimationId("ani_char_walk"), 0);
    // Animation ids are found in either case, unlike the event lookup further down, which needs
    // the exact spelling.
    EXPECT_EQ(model->GetAnimationId("ANI_CHAR_WAVE"), 2);
    EXPECT_FLOAT_EQ(w.core->GetCollisionBox1().maximum.y, 2.0f);
    EXPECT_FLOAT_EQ(w.core->GetCollisionBox2().minimum.x, -2.0f);
    const std::vector<float>* times = w.core->FindAnimationEvent("ani_char_walk", "GenItemSwingSound");
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(*times, (std::vector<float>{40.0f, 80.0f}));
    EXPECT_EQ(w.core->FindAnimationEvent("ani_char_walk", "Other"), nullptr);
    EXPECT_EQ(w.core->FindAnimationEvent("ANI_CHAR_WALK", "GenItemSwingSound"), nullptr)
        << "names match exactly";
    // Bounds reach the mesh though the file names it in another case.
    auto* mesh =
        dynamic_cast<HalixCoreMesh*>(w.world.manager->FindResource(model->GetMeshHandle("BODY.GMF")));
    // The cast gives null both for a missing resource and for one of another type, so this one
    // check covers both.
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(mesh->GetBounds()[1].y, 3.0f);
}

TEST(ActorCoreTest, ConfigurationLines) {
    // A space ends the value but not the extra part: "walk.gaf x" gives "walk.gaf", while ": ani
    // walk" keeps both words up to the line break. Keys keep their case.
    struct Case {
        const char* line;
        bool ok;
        const char* key;
        const char* value;
        const char* extra;
    } cases[] = {
        {"mesh=body.cmf", true, "mesh", "body.cmf", "-"},
        {" \t mesh = body.cmf", true, "mesh", "body.cmf", "-"},
        {"animation = walk.gaf:ani_walk", true, "animation", "walk.gaf", "ani_walk"},
        {"animation = walk.gaf  :  ani walk\nrest", true, "animation", "walk.gaf", "ani walk"},
        {"animation = walk.gaf:ani walk\rrest", true, "animation", "walk.gaf", "ani walk"},
        {"animation = walk.gaf x", true, "animation", "walk.gaf", "-"},
        {"  # mesh = body.cmf", false, "", "", "-"},
        {"", false, "", "", "-"},
        {"mesh body.cmf", false, "", "", "-"},
        {"mesh = ", false, "", "", "-"},
        {"Mesh = body.cmf", true, "Mesh", "body.cmf", "-"},
    };
    for (const Case& c : cases) {
        // The "-" is put in beforehand, so a line without a colon proves that the parser leaves
        // extra untouched.
        std::string key, value, extra = "-";
        EXPECT_EQ(ParseModelConfigLine(c.line, key, value, extra), c.ok) << c.line;
        // What a rejected line leaves in the outputs is not part of the contract tested here.
        if (!c.ok) continue;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(extra, c.extra) << c.line;
    }
}

TEST(ActorCoreTest, GbfSectionsAndFaults) {
    animtest::AnimWorld world;
    // RiggedWorld sets this key itself; this test uses the bare AnimWorld, so it has to do so
    // before the first load.
    SetModelScrambleKey(fixtures::kTestGbfKey);
    // Each call overwrites the same file and builds a new core from it, so the cases do not share
    // a loaded model.
    auto load = [&](const fixtures::GbfModel& model, uint8_t skinned = 1) {
        world.dir.Write("bin/m.gbf", fixtures::WriteGbf(model));
        return std::make_unique<HalixActorCoreClass>(
            "m.gbf", world.dir.Path(), HalixActorCoreClass::TextureList{}, nullptr, 10, false, skinned);
    };
    fixtures::GbfModel old;
    old.flags = 0x0000000F;
    EXPECT_EQ(load(old)->GetCoreModel()->GetName(), "m.gbf");

    // Replacements pair up (the odd name is dropped); an animation line of an unskinned core is ignored.
    world.dir.Write("Material/a.crf", "");
    fixtures::GbfModel m;
    m.flags = 0x10000000u | 2u;
    m.replacements = {"a", "b", "c"};
    m.lines = {"animation = walk.gaf : ani_walk", "sHalixe = 1", "unknown = 2"};
    auto core = load(m, 0);
    EXPECT_EQ(core->GetCoreModel()->HasReplacements(), 1);
    EXPECT_TRUE(core->GetCoreModel()->GetAnimations().empty());

    // A count larger than the file stops the loader at once instead of reading past the end.
    fixtures::GbfModel damaged;
    damaged.lineCount = 0x7FFFFFFF;
    // The capture has to exist before the load, because the report comes while the core is being
    // built.
    testsupport::BugReportCapture reports;
    auto broken = load(damaged);
    EXPECT_TRUE(broken->GetCoreModel()->GetMeshes().empty());
    EXPECT_TRUE(reports.Count("is damaged") > 0u);

    // A missing file leaves an empty core.
    auto missing = std::make_unique<HalixActorCoreClass>(
        "none.gbf", world.dir.Path(), HalixActorCoreClass::TextureList{}, nullptr, 10, false, 1);
    // The same capture is still running; the text asked for names the missing file, so the earlier
    // damage report does not count here.
    EXPECT_TRUE(reports.Count("none.gbf is not exist!") > 0u);
}

TEST(ActorInstTest, PlaysByNameAndIdAndReportsBonePositions) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    ASSERT_NE(actor->GetModel()->GetMixer(), nullptr);
    EXPECT_EQ(actor->GetRenderer()->getMeshCount(), 1);

    actor->PlayAnimation("ANI_CHAR_WALK", 1, 0, false, 0, -1, 1.0f, 0.0);
    // The clips last one second, so 0.5 s on the clock is both time 0.5 of the keys and 50 percent
    // progress.
    w.clock.Advance(0.5);
    actor->Update(3, 4, 5, 0, 0, 0, true, 99.0f, 1.0f, 1.0f);
    ExpectChain(*actor, RiggedPoseAt("walk", 0, 0.5), RiggedPoseAt("walk", 1, 0.5),
                RiggedPoseAt("walk", 2, 0.5), "walk at 0.5");
    EXPECT_NEAR(actor->GetAnimationProgress("ani_char_walk"), 50.0f, 1e-3);
    // An animation that is not playing reports zero progress.
    EXPECT_FLOAT_EQ(actor->GetAnimationProgress("ani_char_run"), 0.0f);

    // The world position mirrors x and turns the model a quarter about x before placing it.
    const RefPose spine = RefCompose(RiggedPoseAt("walk", 2, 0.5), RiggedPoseAt("walk", 1, 0.5));
    D3DXVECTOR3 p;
    ASSERT_TRUE(actor->GetBonePosition("Bip01 Spine", &p));
    // With the position 3, 4, 5 given to Update, a model point (x, y, z) lands at (3 - x, 4 + z, 5
    // - y).
    EXPECT_NEAR(p.x, -spine.t[0] + 3, 1e-4);
    EXPECT_NEAR(p.y, spine.t[2] + 4, 1e-4);
    EXPECT_NEAR(p.z, -spine.t[1] + 5, 1e-4);
    EXPECT_FALSE(actor->GetBonePosition("no such bone", &p));

    // By id, time scaled: 0.25 s at scale 2 is half the clip.
    actor->PlayAnimationById(1, 1, 0, false, 0, -1, 1.0f, 0.0);
    w.clock.Advance(0.25);
    actor->Update(0, 0, 0, 0, 0, 0, true, 1.0f, 2.0f, 1.0f);
    ExpectChain(*actor, RiggedPoseAt("run", 0, 0.5), RiggedPoseAt("run", 1, 0.5), RiggedPoseAt("run", 2, 0.5),
                "run by id");

    // Without update pose, time moves but the pose stays.
    w.clock.Advance(0.1);
    actor->Update(9, 9, 9, 0, 0, 0, false, 1.0f, 1.0f, 1.0f);
    // The run stood at 0.5 and gains 0.1 s at scale 1, which makes 60 percent.
    EXPECT_NEAR(actor->GetAnimationProgress("ani_char_run"), 60.0f, 1e-3);
    // The 9, 9, 9 of this call is not taken over either: the matrix still has the zero position of
    // the update before.
    EXPECT_NEAR(actor->GetWorldMatrix()._41, 0.0f, 1e-6);
}

TEST(ActorInstTest, CrossFadesBetweenAnimations) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    actor->PlayAnimation("ani_char_walk", 1, 0, false, 0, -1, 1.0f, 0.0);
    w.clock.Advance(0.5);
    actor->Advance(true, 1.0f);
    // The last argument is the fade time. Walk stays as a second track for 0.5 s while run gains
    // weight.
    actor->PlayAnimation("ani_char_run", 1, 0, false, 0, -1, 1.0f, 0.5);
    HalixMixer* mixer = actor->GetModel()->GetMixer();
    ASSERT_EQ(mixer->GetTracks().size(), 2u);
    w.clock.Advance(0.25);
    actor->Advance(true, 1.0f);
    // After 0.25 s of the 0.5 s fade, one track has lost half its weight and the other has gained
    // half.
    EXPECT_NEAR(mixer->GetTracks()[0].weight, 0.5f, 1e-5);
    EXPECT_NEAR(mixer->GetTracks()[1].weight, 0.5f, 1e-5);

    // Equal weights: halfway between walk at 0.75 and run at 0.25, blended before the chain.
    auto mid = [](const RefPose& a, const RefPose& b) {
        RefPose m;
        for (int i = 0; i < 3; ++i) m.t[i] = (a.t[i] + b.t[i]) / 2;
        m.r = testsupport::RefSlerp(a.r, b.r, 0.5);
        return m;
    };
    ExpectChain(*actor, mid(RiggedPoseAt("walk", 0, 0.75), RiggedPoseAt("run", 0, 0.25)),
                mid(RiggedPoseAt("walk", 1, 0.75), RiggedPoseAt("run", 1, 0.25)),
                mid(RiggedPoseAt("walk", 2, 0.75), RiggedPoseAt("run", 2, 0.25)), "cross-fade");

    // 0.25 + 0.3 = 0.55 s is past the 0.5 s fade, so run is left alone at full weight.
    w.clock.Advance(0.3);
    actor->Advance(true, 1.0f);
    ASSERT_EQ(mixer->GetTracks().size(), 1u) << "the faded track is dropped after the blend";
    EXPECT_EQ(mixer->GetTracks()[0].animationIndex, 1);
    EXPECT_FLOAT_EQ(mixer->GetTracks()[0].weight, 1.0f);
}

// The layer turns the playing animation into the upper body (part mode 1) and runs under it on the
// lower body (part mode 2).
void PlayUpperOverLower(HalixActorInst& actor, const std::string& upper, const std::string& lower) {
    // The upper animation must be playing first, because the layer call changes the part mode of
    // the track it finds.
    actor.PlayAnimation(upper, 1, 0, false, 0, -1, 1.0f, 0.0);
    actor.PlayAnimationLayer(lower, 1, 1.0f);
}

TEST(ActorInstTest, LowerBodyLayerUnderTheUpperBody) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    HalixMixer* mixer = actor->GetModel()->GetMixer();
    PlayUpperOverLower(*actor, "ani_char_wave", "ani_char_run");
    ASSERT_EQ(mixer->GetTracks().size(), 1u) << "the layer starts at the next update";
    // The part mode of the playing track changes at once, while the layer's own track waits for
    // the update.
    EXPECT_EQ(mixer->GetTracks()[0].partMode, 1);
    // Taken before the layer's track exists, to compare with after it has joined.
    const int32_t mainId = mixer->GetMainId();
    w.clock.Advance(0.5);
    actor->Advance(true, 1.0f);
    ASSERT_EQ(mixer->GetTracks().size(), 2u);
    EXPECT_EQ(mixer->GetTracks()[1].partMode, 2);
    EXPECT_EQ(mixer->GetMainId(), mainId) << "the layer never becomes the main animation";
    // Lower body (Bip01, Pelvis) from run, upper body (Spine) from wave.
    ExpectChain(*actor, RiggedPoseAt("run", 0, 0.5), RiggedPoseAt("run", 1, 0.5),
                RiggedPoseAt("wave", 2, 0.5), "layers");
    EXPECT_TRUE(actor->Advance(true, 1.0f) == false);

    // A second layer replaces the first rather than stacking.
    actor->PlayAnimationLayer("ani_char_walk", 1, 1.0f);
    actor->PlayAnimationLayer("ani_char_run", 1, 1.0f);
    // No time passes, yet the Advance is needed: a layer's track joins the mixer at an update.
    w.clock.Advance(0.0);
    actor->Advance(true, 1.0f);
    EXPECT_EQ(std::count_if(mixer->GetTracks().begin(), mixer->GetTracks().end(),
                            [](const HalixMixerTrack& t) { return t.partMode == 2; }),
              1);

    // An unknown name ends the layer like an empty one: the upper body takes all bones again.
    for (const char* end : {"", "ani_char_nothing"}) {
        actor->PlayAnimationLayer("ani_char_run", 1, 1.0f);
        actor->PlayAnimationLayer(end, 1, 1.0f);
        // Ending a layer needs no update. The track of the layer started earlier goes at once and
        // the main track returns to part mode 0.
        ASSERT_EQ(mixer->GetTracks().size(), 1u) << end;
        EXPECT_EQ(mixer->GetTracks()[0].partMode, 0) << end;
    }
    // The wave was at 0.5 and the clock has not moved since, so 0.1 s more puts all three bones at
    // 0.6.
    w.clock.Advance(0.1);
    actor->Advance(true, 1.0f);
    ExpectChain(*actor, RiggedPoseAt("wave", 0, 0.6), RiggedPoseAt("wave", 1, 0.6),
                RiggedPoseAt("wave", 2, 0.6), "layer ended");
}

TEST(ActorInstTest, BoneOverrideTurnsUpperBodyBones) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    // A turn of 0.5 radians about y, kept in double for the expected pose and converted to float
    // for the engine.
    const testsupport::RefQuat turn = testsupport::RefAxisAngle({0, 1, 0}, 0.5);
    const D3DXQUATERNION q(static_cast<float>(turn[0]), static_cast<float>(turn[1]),
                           static_cast<float>(turn[2]), static_cast<float>(turn[3]));
    // Set before anything plays: the override belongs to the instance and still applies to
    // animations started later.
    EXPECT_TRUE(actor->SetBoneRotationOverride(true, "Bip01 Spine", q));
    EXPECT_FALSE(actor->SetBoneRotationOverride(true, "nothing", q));
    PlayUpperOverLower(*actor, "ani_char_wave", "ani_char_run");
    w.clock.Advance(0.5);
    actor->Advance(true, 1.0f);
    RefPose spine = RiggedPoseAt("wave", 2, 0.5);
    // The turn is multiplied onto the local rotation before the chain is composed. Root and pelvis
    // come from the lower body and stay unturned.
    spine.r = testsupport::RefMultiply(spine.r, turn);
    ExpectChain(*actor, RiggedPoseAt("run", 0, 0.5), RiggedPoseAt("run", 1, 0.5), spine, "override");
}

TEST(ActorInstTest, RenderIdsAndUnskinnedCores) {
    RiggedWorld w;
    // Restarts the shared numbering, which instances of earlier tests have moved on. Numbers go up
    // in steps of five, so the first two are 6 and 11.
    HalixResetRenderId();
    auto a = w.NewInstance();
    auto b = w.NewInstance();
    EXPECT_EQ(a->GetRenderId(), 6);
    EXPECT_EQ(b->GetRenderId(), 11);
    // 59995 + 5 = 60000 is still handed out; the next number starts over at 10005 instead of going
    // on to 60005.
    HalixResetRenderId(59995);
    EXPECT_EQ(HalixNextRenderId(), 60000);
    EXPECT_EQ(HalixNextRenderId(), 10005);
    // One engine-wide numbering: the memory file module's name for it advances the same counter.
    EXPECT_EQ(NextInstanceId(), 10010);
    EXPECT_EQ(w.NewInstance()->GetRenderId(), 10015);

    HalixActorCoreClass flat(fixtures::kRiggedModelFile, w.folder, {}, nullptr, 10, false, 0);
    HalixActorInst still(&flat, nullptr, 2, false);
    // An unskinned instance takes no number from the counter and keeps zero.
    EXPECT_EQ(still.GetRenderId(), 0);
    EXPECT_EQ(still.GetModel()->GetMixer(), nullptr);
    EXPECT_EQ(still.GetModel()->GetSkeletonInstance(), nullptr);
    EXPECT_NE(still.GetRenderer(), nullptr);
    // A marker value: if playing or advancing touched the engine time, it would no longer be -1.
    SetEngineTime(-1.0);
    EXPECT_TRUE(still.PlayAnimation("ani_char_walk", 1, 0, false, 0, -1, 1.0f, 0.0));
    EXPECT_TRUE(still.Advance(true, 1.0f));
    EXPECT_EQ(GetEngineTime(), -1.0) << "an instance without a mixer leaves the engine time";
    D3DXVECTOR3 p;
    // Position zero and scale 1 leave just the model's quarter turn in the result, so the spine's
    // rest height of 2 appears as z = -2.
    still.SetTransform(0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(still.GetBonePosition("Bip01 Spine", &p)) << "the rest pose of the core skeleton";
    EXPECT_NEAR(p.z, -2.0f, 1e-5);
}

// Name labels ask for the head bone as soon as a model shows, which can be before its first pose: the
// bone is then where the rest pose has it, not at the model's feet.
TEST(ActorInstTest, ABoneBeforeTheFirstPoseIsWhereTheRestPoseHasIt) {
    RiggedWorld w;
    {
        // A model posed far off gives its bones back to the pool, pose and all.
        auto gone = w.NewInstance();
        HalixSkeleton* skeleton = gone->GetModel()->GetSkeletonInstance();
        ASSERT_NE(skeleton, nullptr);
        skeleton->clearState();
        // Ends at the first null, which getBone returns once the index passes the last bone.
        for (int i = 0; HalixBone* bone = skeleton->getBone(i); ++i)
            bone->blendState(1.0f, D3DXVECTOR3(50, 50, 50), D3DXQUATERNION(0, 0, 0, 1));
        skeleton->lockState();
    }
    // Made after the block above, when the first model's bones are back in the pool, so leftovers
    // of the pose at 50 would show up here.
    auto fresh = w.NewInstance();
    ASSERT_NE(fresh->GetModel()->GetSkeletonInstance(), nullptr);
    fresh->SetTransform(0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    D3DXVECTOR3 p;
    ASSERT_TRUE(fresh->GetBonePosition("Bip01 Spine", &p));
    EXPECT_NEAR(p.z, -2.0f, 1e-5) << "the rest pose of the core skeleton";
}

TEST(ActorInstTest, MeshesAttachDetachAndMaterials) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    HalixRenderer* renderer = actor->GetRenderer();
    std::string name = "body.gmf";
    EXPECT_FALSE(actor->AttachMesh(name)) << "attached already";
    // The caller's string is rewritten to the stored spelling even though the mesh was refused;
    // the calls below go on with that name.
    EXPECT_EQ(name, "BODY.GMF");
    EXPECT_EQ(renderer->getMeshCount(), 1);
    // Just mesh 0 exists, so an index below or above it counts zero submeshes instead of failing.
    EXPECT_EQ(renderer->getSubmeshCount(-1), 0);
    EXPECT_EQ(renderer->getSubmeshCount(1), 0);

    HalixSubmesh* submesh = renderer->getMeshes()[0]->getSubmesh(0);
    ASSERT_NE(submesh, nullptr);
    HalixRenderItem* item = submesh->getRenderItem();
    EXPECT_EQ(item->owner, actor.get());
    EXPECT_EQ(item->data.useR, 0);
    EXPECT_TRUE(item->data.texture1.IsNull());

    EXPECT_TRUE(actor->ChangeMaterial("skin", "cloth"));
    EXPECT_EQ(item->data.useR, 1) << "cloth has a kind-9 map";
    {
        testsupport::BugReportCapture reports;
        // The first change moved the submesh from skin to cloth, so the same request finds nothing
        // to change and reports it.
        EXPECT_FALSE(actor->ChangeMaterial("skin", "cloth")) << "no submesh uses skin any more";
        EXPECT_TRUE(reports.Count("Material Failed!") > 0u);
    }
    EXPECT_FALSE(actor->ChangeMaterial("nothing", "cloth"));

    EXPECT_TRUE(actor->DetachMesh(name));
    EXPECT_EQ(renderer->getMeshCount(), 0);
    EXPECT_TRUE(actor->AttachMesh(name));
    // Taken before the detach, since the renderer's list is empty afterwards. The object can still
    // be read because it goes back to a pool.
    HalixMesh* given = renderer->getMeshes()[0];
    actor->DetachAllMeshes();
    EXPECT_EQ(renderer->getMeshCount(), 0);
    EXPECT_TRUE(given->getSubmeshList().empty()) << "cleared before it went back to the pool";
    EXPECT_TRUE(actor->AttachMesh(std::string("Body.gmf"))) << "the renderer keeps its model";

    // Touching renews the last use of the mesh and leaves its reference count (the fixture's texture
    // files do not exist, so only the mesh is a resource here).
    ASSERT_EQ(renderer->getMeshCount(), 1);
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixResource* coreMesh = manager->FindResource(renderer->getMeshes()[0]->getCoreMeshHandle());
    ASSERT_NE(coreMesh, nullptr);
    const int32_t meshRefs = coreMesh->GetRefCount();
    // Zero makes the renewal visible: a touch has to leave a later time than this.
    coreMesh->SetLastAccess(0);
    actor->TouchResources();
    EXPECT_EQ(coreMesh->GetRefCount(), meshRefs);
    EXPECT_GT(coreMesh->GetLastAccess(), 0);
}

TEST(MixerTest, TrackTimingAndEvents) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    HalixMixer* mixer = actor->GetModel()->GetMixer();

    // The third argument is the keep flag, the fourth the fade time and the fifth chooses between
    // looping (1) and holding the end (0).
    mixer->Play(0, 0, true, 0.5, 1, 0, -1, 1.0f);
    EXPECT_TRUE(mixer->GetTracks().empty()) << "keep adds the track at the next update";
    // The id is given out by Play itself, before the track has joined the list.
    EXPECT_EQ(mixer->GetMainId(), 2);
    mixer->Update(0.0, false);
    ASSERT_EQ(mixer->GetTracks().size(), 1u);
    // The fade of 0.5 s has no effect here because there is no other track to fade from.
    EXPECT_FLOAT_EQ(mixer->GetTracks()[0].weight, 1.0f) << "a first track starts at full weight";

    // Loop: 0.9 + 0.3 wraps to 0.2 of the range 0..1, and the main track reports it.
    mixer->Update(0.9, false);
    EXPECT_TRUE(mixer->Update(0.3, false));
    EXPECT_NEAR(mixer->GetTracks()[0].position, 0.2f, 1e-5);

    // Hold: stays at the end and keeps reporting.
    mixer->Play(1, 0, false, 0.0, 0, 0, -1, 1.0f);
    EXPECT_FALSE(mixer->Update(0.5, false));
    // 0.5 + 0.7 = 1.2 is cut to the end at 1.0. A held track reports its end at this and each
    // later update, a looping one when it wraps.
    EXPECT_TRUE(mixer->Update(0.7, false));
    EXPECT_TRUE(mixer->Update(0.1, false));
    EXPECT_FLOAT_EQ(mixer->GetTracks().back().position, 1.0f);

    mixer->Reset();
    mixer->SetModel(actor->GetModel());
    mixer->Play(0, 0, false, 0.0, 1, 0, -1, 1.0f);
    EXPECT_EQ(mixer->GetMainId(), 2) << "ids start again after a reset";
    // No track has this number, and the answer is zero rather than a failure.
    EXPECT_FLOAT_EQ(mixer->GetPlayPercent(7), 0.0f);
}

TEST(MixerTest, TracksOfUnknownBonesAreSkipped) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    HalixCoreModel* model = w.core->GetCoreModel();
    const ResHandle handle = model->GetAnimationHandleAt(0);
    auto* walk = dynamic_cast<HalixCoreAnimation*>(w.world.manager->FindOrReloadResource(handle));
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->GetTracks().count("Bip01"), 1u);
    // The tracks belong to the core animation, not to the instance, so the change has to come
    // before the clip plays. A bone id of -1 stands for a bone the skeleton does not have.
    walk->GetTracks().at("Bip01")->m_BoneId = -1;
    actor->PlayAnimation("ani_char_walk", 1, 0, false, 0, -1, 1.0f, 0.0);
    w.clock.Advance(0.5);
    actor->Advance(true, 1.0f);
    HalixBone* root = Bone(*actor, "Bip01");
    EXPECT_FLOAT_EQ(root->getAccumulatedWeight(), 0.0f) << "no track reached the root";
    // The root's walk pose equals its rest pose, so the expected chain is the usual one although
    // the root's track was skipped.
    ExpectChain(*actor, RiggedPoseAt("walk", 0, 0.5), RiggedPoseAt("walk", 1, 0.5),
                RiggedPoseAt("walk", 2, 0.5), "root at rest");
}

TEST(SkeletonTest, BlendedWeightsAverageWithoutTheRestPose) {
    RiggedWorld w;
    auto actor = w.NewInstance();
    HalixSkeleton* skeleton = actor->GetModel()->GetSkeletonInstance();
    EXPECT_EQ(skeleton->getBone(-1), nullptr);
    EXPECT_EQ(skeleton->getBone(3), nullptr);
    EXPECT_EQ(skeleton->getCoreBoneByName("nothing"), nullptr);
    // Weights of 0.5 add up to 1, weights of 0.2 only to 0.4. Both must give the same half and
    // half mix, so the missing 0.6 may not be filled from the rest pose.
    for (float weight : {0.5f, 0.2f}) {
        // Clears the weights of the pass before, which would otherwise count in this one.
        skeleton->clearState();
        HalixBone* pelvis = skeleton->getBoneByName("Bip01 Pelvis");
        const testsupport::RefQuat a = testsupport::RefAxisAngle({0, 0, 1}, 0.0);
        const testsupport::RefQuat b = testsupport::RefAxisAngle({0, 0, 1}, 1.0);
        pelvis->blendState(weight, D3DXVECTOR3(0, 1, 0), D3DXQUATERNION(0, 0, 0, 1));
        pelvis->blendState(weight, D3DXVECTOR3(2, 1, 0),
                           D3DXQUATERNION(0, 0, static_cast<float>(b[2]), static_cast<float>(b[3])));
        // The blended local poses are closed first; calculateState then builds the absolute ones
        // from them.
        skeleton->lockState();
        skeleton->calculateState();
        EXPECT_LE(pelvis->getAccumulatedWeight(), 1.0f);
        // Halfway between (0, 1, 0) and (2, 1, 0) is (1, 1, 0). The root rests at the identity, so
        // the pelvis's absolute pose equals its local one.
        ExpectBone(pelvis, {{1, 1, 0}, testsupport::RefSlerp(a, b, 0.5)}, "weighted average");
        ExpectBone(skeleton->getBoneByName("Bip01"), {{0, 0, 0}, {0, 0, 0, 1}}, "untouched bone at rest");
    }
}

TEST(ActorCoreTest, LoaderThreadsKeepTheirModelNameAndLeaveBoxesToTheMainThread) {
    SetCurrentModelName("main.gbf");
    // The history is shared by the whole process, so boxes from earlier tests must go before
    // counting.
    win32::ClearMessageBoxHistory();
    std::thread loader([] {
        SetCurrentModelName("loader.gbf");
        ShowDamagedDataBox();
        EXPECT_EQ(GetCurrentModelName(), "loader.gbf");
    });
    // Joined before the checks, so the loader's request is complete and nothing else writes while
    // the main thread reads.
    loader.join();
    EXPECT_EQ(GetCurrentModelName(), "main.gbf");
    EXPECT_TRUE(win32::MessageBoxHistory().empty()) << "no box from a loader thread";
    // The loader's request was only noted; this call on the main thread shows it and uses it up,
    // so the second call adds no box.
    ShowPendingDamagedDataBox();
    ASSERT_EQ(win32::MessageBoxHistory().size(), 1u);
    ShowPendingDamagedDataBox();
    EXPECT_EQ(win32::MessageBoxHistory().size(), 1u) << "shown once";
}

}  // namespace
