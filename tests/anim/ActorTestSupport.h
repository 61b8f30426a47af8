#pragma once
// The rigged test model loaded by name into an actor core, with a manual clock for the actor
// instances' updates and helpers that pose bones the independent way.
#include <memory>
#include <string>

#include "anim/AnimTestSupport.h"
#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixAnimCommon.h"
#include "core/PerformanceTime.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/RiggedTestModel.h"
#include "support/ManualClock.h"
#include "support/QuaternionReference.h"

namespace animtest {

struct RiggedWorld {
    explicit RiggedWorld(int boneCount = 3, bool shaderPath = true) : world(shaderPath) {
        ResetPerformanceTime();
        SetModelScrambleKey(fixtures::kTestGbfKey);
        folder = fixtures::WriteRiggedTestModel(world.dir, boneCount);
        core = std::make_unique<HalixActorCoreClass>(
            fixtures::kRiggedModelFile, folder, HalixActorCoreClass::TextureList{}, nullptr, 10, false, 1);
    }
    ~RiggedWorld() { ResetPerformanceTime(); }
    std::unique_ptr<HalixActorInst> NewInstance(int32_t id = 1) {
        return std::make_unique<HalixActorInst>(core.get(), nullptr, id, false);
    }

    testsupport::ManualClock clock;
    AnimWorld world;
    std::string folder;
    std::unique_ptr<HalixActorCoreClass> core;
};

// A bone's local key of the rigged animations at time t (0..1).
struct RefPose {
    testsupport::RefVec t;
    testsupport::RefQuat r;
};
inline RefPose RiggedPoseAt(const std::string& animation, int bone, double time) {
    const fixtures::RiggedTrack k = fixtures::RiggedTrackOf(animation, bone);
    RefPose p;
    for (int i = 0; i < 3; ++i)
        p.t[i] = k.first.translation[i] + (k.last.translation[i] - k.first.translation[i]) * time;
    testsupport::RefQuat a, b;
    for (int i = 0; i < 4; ++i) a[i] = k.first.rotation[i], b[i] = k.last.rotation[i];
    p.r = testsupport::RefSlerp(a, b, time);
    return p;
}
// A child's absolute pose from its local pose and its parent's absolute pose.
inline RefPose RefCompose(const RefPose& local, const RefPose& parent) {
    const testsupport::RefVec rotated = testsupport::RefRotateInverse(parent.r, local.t);
    RefPose out;
    for (int i = 0; i < 3; ++i) out.t[i] = rotated[i] + parent.t[i];
    out.r = testsupport::RefMultiply(local.r, parent.r);
    return out;
}

}  // namespace animtest
