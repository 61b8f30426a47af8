/*
 * Runs the model port against a real rigged model written to disk by the fixtures: load a core,
 * read its bounds, make an instance, query and play its animations, then destroy it. The world
 * struct sets up the key, the model folder and a hand-driven clock before the port is created, so
 * playback moves only when the test advances that clock. The last part passes null cores and
 * instances and expects neutral answers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim/AnimTestSupport.h"
#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixCoreModel.h"
#include "core/HalixResourceManager.h"
#include "core/PerformanceTime.h"
#include "entity/HalixActorModelPort.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/RiggedTestModel.h"
#include "support/ManualClock.h"

namespace {

struct ModelPortWorld {
    ModelPortWorld() {
        ResetPerformanceTime();
        SetModelScrambleKey(fixtures::kTestGbfKey);
        // Runs in the body because it needs the directory of the world member, which is complete
        // by then.
        folder = fixtures::WriteRiggedTestModel(world.dir);
    }
    // The body runs before the members are destroyed, so the reset happens while the clock still
    // exists.
    ~ModelPortWorld() { ResetPerformanceTime(); }
    testsupport::ManualClock clock;
    animtest::AnimWorld world;
    std::string folder;
};

}  // namespace

TEST(HalixActorModelPortTest, LoadsTheRiggedModelAndPlaysAnAnimationByName) {
    ModelPortWorld w;
    HalixActorModelPort port(nullptr);
    HalixActorCoreClass* core =
        port.CreateCore(ActorCoreLoadArgs{fixtures::kRiggedModelFile, w.folder, 20, false});
    ASSERT_NE(core, nullptr);
    ActorBounds b = port.GetCoreBounds(core);
    EXPECT_EQ(b.m_BoxMin, D3DXVECTOR3(-1, 0, -1));
    EXPECT_EQ(b.m_BoxMax, D3DXVECTOR3(1, 2, 1));
    EXPECT_EQ(b.m_CollMin, D3DXVECTOR3(-2, 0, -2));
    EXPECT_EQ(b.m_CollMax, D3DXVECTOR3(2, 3, 2));

    HalixActorInst* inst = port.CreateInstance(core, 0x40007, false);
    ASSERT_NE(inst, nullptr);
    port.SetMixerEnabled(inst, true);
    EXPECT_TRUE(port.HasAnimation(inst, "ani_char_walk"));
    EXPECT_FALSE(port.HasAnimation(inst, "ani_char_fly"));
    {
        HalixCoreModel* coreModel = core->GetCoreModel();
        HalixResource* walk =
            HalixResourceManager::GetInstance()->GetResource3(coreModel->GetAnimationHandle("ani_char_walk"));
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(port.GetAnimationResourceState(inst, "ani_char_walk"), walk->GetLoadState());
        const int loaded = walk->GetLoadState();
        // Writing a made-up state into the resource and reading it back through the port shows
        // that the port reports the live state and keeps no copy.
        walk->SetLoadState(7);
        EXPECT_EQ(port.GetAnimationResourceState(inst, "ani_char_walk"), 7);
        // The real state has to be back before the animation is played further down.
        walk->SetLoadState(loaded);
        // An unknown animation name gives -1, which keeps it apart from a state of a known one.
        EXPECT_EQ(port.GetAnimationResourceState(inst, "ani_char_fly"), -1);
    }
    std::vector<float> times;
    ASSERT_TRUE(port.FindAnimationEvent(inst, "ani_char_walk", "GenItemSwingSound", times));
    EXPECT_EQ(times, (std::vector<float>{40.0f, 80.0f}));
    EXPECT_FALSE(port.FindAnimationEvent(inst, "ani_char_walk", "GenStruckEffect", times));

    ASSERT_TRUE(port.PlayAnimation(inst, "ani_char_walk", true, 0.25f));
    EXPECT_FLOAT_EQ(port.GetAnimationProgress(inst, "ani_char_walk"), 0.0f);
    // The instance runs on its own clock scaled by the rate; the frame step does not move it.
    w.clock.Advance(0.5);
    D3DXVECTOR3 pos(10, 0, 20), rot(0, 0, 0);
    // The frame step passed here is 0.9 although the clock moved by 0.5, so a progress taken from
    // the step would miss the expected 25.
    EXPECT_EQ(port.Update(inst, pos, rot, true, 0.9f, 0.5f, 1.0f), 0);
    EXPECT_NEAR(port.GetAnimationProgress(inst, "ani_char_walk"), 25.0f, 1e-3);
    EXPECT_FLOAT_EQ(port.GetAnimationProgress(inst, "ani_char_run"), 0.0f);
    // _41 holds the x translation of a Direct3D matrix, so this checks that the position passed to
    // Update reached the instance.
    EXPECT_EQ(inst->GetWorldMatrix()._41, 10.0f);
    port.DestroyInstance(inst);

    // Nothing to work on is no crash.
    EXPECT_EQ(port.CreateInstance(nullptr, 0x40007, false), nullptr);
    EXPECT_FALSE(port.PlayAnimation(nullptr, "ani_char_walk", true, 0.25f));
    EXPECT_EQ(port.Update(nullptr, pos, rot, true, 0.1f, 1.0f, 1.0f), 0);
    port.DestroyInstance(nullptr);
}
