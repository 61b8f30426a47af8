/*
 * Checks how animation files are read, bound to a skeleton and sampled. Tracks supplies four
 * keyframe patterns that the writer turns into bytes; a test then loads them either through the
 * manager, where the read waits for the first fetch, or straight into an animation object with
 * Load. Sampled values are compared with a reference slerp, and further tests cut or spoil the
 * bytes to fix what is refused and what still loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/AnimTestSupport.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreTrack.h"
#include "core/EngineMemoryFile.h"
#include "fixtures/CafWriter.h"
#include "fixtures/CsfWriter.h"
#include "support/BugReportCapture.h"
#include "support/QuaternionReference.h"

namespace {

using animtest::AnimWorld;
using fixtures::CafKey;
using fixtures::CafTrack;
using testsupport::RefQuat;

// Only x of the translation is set; y and z keep CafKey's defaults. The rotation is narrowed from
// double to float here, so an exact comparison must cast the same way.
CafKey Key(float time, float x, RefQuat q) {
    CafKey k;
    k.time = time;
    k.translation[0] = x;
    for (int i = 0; i < 4; ++i) k.rotation[i] = static_cast<float>(q[static_cast<size_t>(i)]);
    return k;
}

const RefQuat kQ0 = testsupport::RefAxisAngle({0, 0, 1}, 0.0);
const RefQuat kQ1 = testsupport::RefAxisAngle({0, 0, 1}, 1.2);
const RefQuat kQ2 = testsupport::RefAxisAngle({1, 1, 0}, 2.5);
// Ends opposite in sign to kQ2: the short way round is taken.
const RefQuat kQ3 = [] {
    // Negating all four components keeps the same rotation but flips the sign of the dot product
    // with kQ2, so a blend without a sign check would turn the long way.
    RefQuat q = testsupport::RefAxisAngle({0, 1, 1}, 2.0);
    for (double& c : q) c = -c;
    return q;
}();

// The order matters: tests pick tracks by index, and the last one has a single keyframe, so just
// the final 32 bytes of a written file are its keyframes. The patterns are even one-second steps,
// two keyframes at time 1, gaps of 0.1, 2.8 and 0.1, and one keyframe on a bone the test skeleton
// lacks.
std::vector<CafTrack> Tracks() {
    CafTrack even{"Bip01 Pelvis", {Key(0, 0, kQ0), Key(1, 10, kQ1), Key(2, 30, kQ2), Key(3, 60, kQ3)}};
    CafTrack same{"Bip01 Spine", {Key(0, 0, kQ0), Key(1, 5, kQ1), Key(1, 7, kQ2), Key(2, 9, kQ3)}};
    CafTrack uneven{"Bip01 Head", {Key(0, 0, kQ0), Key(0.1f, 1, kQ1), Key(2.9f, 2, kQ2), Key(3, 3, kQ3)}};
    CafTrack missing{"Bip01 Tail", {Key(0, 0, kQ0)}};
    return {even, same, uneven, missing};
}

// Writes the file and has the manager create the resource, which does not read it yet. The
// animation name travels in the request's text, apart from the file name. Returns null when no
// handle was made or the resource is of another class.
HalixCoreAnimation* CreateAnimation(AnimWorld& world, const std::string& name, const std::string& bytes,
                                    const std::string& animationName = "Walk") {
    ResourceRequest request = world.Request(name, bytes, 30);
    request.text = animationName;
    const ResHandle handle = world.manager->FindHandle(request);
    if (handle.IsNull()) return nullptr;
    EXPECT_EQ(handle.Category(), 30u);
    return dynamic_cast<HalixCoreAnimation*>(world.manager->FindResource(handle));
}

TEST(CoreAnimationTest, LoadsOnFirstFetchAndBindsTracksByName) {
    AnimWorld world;
    HalixCoreAnimation* animation =
        CreateAnimation(world, "walk.gaf", fixtures::WriteCaf(1100, 3.0f, 77, Tracks()));
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsUnloaded()) << "creation does not read the file";
    EXPECT_EQ(animation->GetRefCount(), 1);
    EXPECT_EQ(animation->GetName(), "Walk");

    fixtures::CsfBone pelvis{"Bip01 Pelvis"};
    pelvis.children = {"Bip01 Spine"};
    fixtures::CsfBone spine{"Bip01 Spine"};
    spine.parent = "Bip01 Pelvis";
    spine.children = {"Bip01 Head"};
    fixtures::CsfBone head{"Bip01 Head"};
    head.parent = "Bip01 Spine";
    HalixCoreSkeleton skeleton;
    EngineMemoryFile file;
    file.Load(world.dir.Write("bones.gsf", fixtures::WriteCsf(900, {pelvis, spine, head})));
    ASSERT_TRUE(skeleton.Load(&file, 0));
    // The skeleton has to be set before the fetch below, since the tracks look up their bones
    // during that load. Bone ids follow the order in the file: pelvis 0, spine 1, head 2.
    animation->SetCoreSkeleton(&skeleton);

    testsupport::BugReportCapture reports;
    ASSERT_EQ(world.manager->FindOrReloadResource(animation->GetHandle()), animation);
    ASSERT_FALSE(animation->IsUnloaded());
    EXPECT_EQ(animation->GetDuration(), 3.0f);
    EXPECT_EQ(animation->GetExtraValue(), 77);
    EXPECT_EQ(animation->GetMaxKeyframeCount(), 4);
    EXPECT_EQ(animation->GetTracks().at("Bip01 Spine")->m_BoneId, 1);
    EXPECT_EQ(animation->GetTracks().at("Bip01 Head")->m_BoneId, 2);
    // A track whose bone is missing is bound to no bone (not the root) and reported.
    EXPECT_EQ(animation->GetTracks().at("Bip01 Tail")->m_BoneId, -1);
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].subject, "coreani setboneindex null");
    EXPECT_EQ(sent[0].body, "filename: " + animation->HalixResource::GetName() + " ani:Walk bone Bip01 Tail");
    // Fits four keyframes spread evenly over 3 seconds: frame 2 is at 2 * 3 / (4 - 1) = 2.
    EXPECT_FLOAT_EQ(animation->getTimeOfFrame(2), 2.0f);

    // Unloaded by a trim, read again on the next fetch, bound again.
    animation->Unload();
    EXPECT_TRUE(animation->IsUnloaded());
    ASSERT_EQ(world.manager->FindOrReloadResource(animation->GetHandle()), animation);
    EXPECT_EQ(animation->GetTracks().at("Bip01 Head")->m_BoneId, 2);
}

TEST(CoreAnimationTest, EvaluateMatchesTheReference) {
    AnimWorld world;
    HalixCoreAnimation animation;
    EngineMemoryFile file;
    file.Load(world.dir.Write("e.gaf", fixtures::WriteCaf(900, 3.0f, 0, Tracks())));
    animation.SetName(file.GetPath());
    ASSERT_TRUE(animation.Load(&file, 0));
    // x is the expected translation and f the share of the way between two keyframes. For the
    // pelvis at 1.25, f = (1.25 - 1) / (2 - 1) = 0.25 and x = 10 + 0.25 * 20 = 15. Rows with equal
    // ends expect one keyframe unchanged.
    struct Case {
        const char* track;
        float time;
        double x;
        RefQuat from, to;
        double f;
    };
    // The share comes from the keyframes' own times: the head track at 0.05 gives 0.05 / 0.1 =
    // 0.5, where even one-second steps would give 0.05.
    const Case cases[] = {
        {"Bip01 Pelvis", 0.0f, 0, kQ0, kQ0, 0},    // exactly 0: the first keyframe
        {"Bip01 Pelvis", 3.0f, 60, kQ3, kQ3, 0},   // the duration: the last keyframe
        {"Bip01 Pelvis", 7.5f, 60, kQ3, kQ3, 0},   // beyond it
        {"Bip01 Pelvis", 0.5f, 5, kQ0, kQ1, 0.5},  // between the first two
        {"Bip01 Pelvis", 1.0f, 10, kQ1, kQ1, 0},   // on a keyframe
        {"Bip01 Pelvis", 1.25f, 15, kQ1, kQ2, 0.25},
        {"Bip01 Pelvis", 2.5f, 45, kQ2, kQ3, 0.5},  // the short way round to a negated end
        {"Bip01 Pelvis", -1.0f, 0, kQ0, kQ0, 0},    // before the start: the first keyframe
        {"Bip01 Spine", 1.0f, 5, kQ1, kQ1, 0},      // two keyframes at 1: the earlier one
        {"Bip01 Spine", 1.5f, 8, kQ2, kQ3, 0.5},    // after them: from the later one
        {"Bip01 Head", 0.05f, 0.5, kQ0, kQ1, 0.5},  // uneven: the keyframes around the time
        {"Bip01 Head", 1.5f, 1.5, kQ1, kQ2, 1.4 / 2.8},
        {"Bip01 Head", 2.95f, 2.5, kQ2, kQ3, 0.5},
        {"Bip01 Tail", 1.0f, 0, kQ0, kQ0, 0},  // one keyframe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.track) + " at " + std::to_string(c.time));
        const HalixCoreTrack* track = animation.GetTracks().at(c.track);
        D3DXVECTOR3 t;
        D3DXQUATERNION q;
        ASSERT_TRUE(track->evaluate(c.time, animation.GetDuration(), &t, &q));
        EXPECT_NEAR(t.x, c.x, 1e-5);
        const RefQuat expected = testsupport::RefSlerp(c.from, c.to, c.f);
        EXPECT_NEAR(q.x, expected[0], 2e-6);
        EXPECT_NEAR(q.y, expected[1], 2e-6);
        EXPECT_NEAR(q.z, expected[2], 2e-6);
        EXPECT_NEAR(q.w, expected[3], 2e-6);
    }
    // Keyframe values are returned exactly at 0 and at the end.
    D3DXVECTOR3 t;
    D3DXQUATERNION q;
    animation.GetTracks().at("Bip01 Pelvis")->evaluate(3.0f, 3.0f, &t, &q);
    EXPECT_EQ(q.x, static_cast<float>(kQ3[0]));
    // NaN fails every ordered comparison, yet the call must still succeed with the first keyframe.
    // The call before left t.x at 60, so reading 0 shows that t was written.
    EXPECT_TRUE(animation.GetTracks().at("Bip01 Pelvis")->evaluate(NAN, 3.0f, &t, &q));
    EXPECT_EQ(t.x, 0.0f);
}

// A file that ends inside its last track's keyframes still loads: every track keeps its keyframe count and
// the keyframes from the cut on hold the last whole one.
TEST(CoreAnimationTest, AFileCutInsideItsLastKeyframesStillLoads) {
    AnimWorld world;
    const std::vector<CafTrack> tracks = {Tracks()[1], Tracks()[0]};  // the 4-keyframe pelvis track last
    const std::string good = fixtures::WriteCaf(900, 3.0f, 0, tracks);
    // magic, version, duration, extra, track count; then the spine track; then the pelvis's name and count
    const size_t pelvisKeys = 20 + (4 + tracks[0].bone.size() + 4 + 4 * 32) + 4 + tracks[1].bone.size() + 4;
    // Guards the sum above: if the rest were not exactly four keyframes of 32 bytes, the cuts
    // would fall in the wrong places.
    ASSERT_EQ(pelvisKeys + 4 * 32, good.size());
    for (size_t n = pelvisKeys; n < good.size(); ++n) {
        HalixCoreAnimation animation;
        EngineMemoryFile file;
        file.Load(world.dir.Write("cut.gaf", good.substr(0, n)));
        animation.SetName(file.GetPath());
        ASSERT_TRUE(animation.Load(&file, 0)) << n;
        ASSERT_EQ(animation.GetTracks().size(), 2u);
        EXPECT_EQ(animation.GetMaxKeyframeCount(), 4) << n;
        const HalixCoreTrack* pelvis = animation.GetTracks().at("Bip01 Pelvis");
        ASSERT_EQ(pelvis->getKeyframeCount(), 4) << n;
        // For a cut 70 bytes into the keyframes, whole is 70 / 32 = 2: keyframes 0 and 1 have
        // their own values, and 2 and 3 repeat keyframe 1. The loop stops short of the full size,
        // so whole runs from 0 to 3.
        const size_t whole = (n - pelvisKeys) / 32;
        for (size_t i = 0; i < 4; ++i) {
            const HalixCoreKeyframe& k = pelvis->getKeyframes()[i];
            // At 0, whole - 1 would wrap round, so i merely keeps the index valid; the branch
            // below moves on before expected is used.
            const CafKey& expected = tracks[1].keys[whole == 0 ? i : std::min(i, whole - 1)];
            if (whole == 0) {
                EXPECT_EQ(k.m_Time, 0.0f) << n;
                EXPECT_EQ(k.m_Rotation.w, 0.0f) << n;
                continue;
            }
            EXPECT_EQ(k.m_Time, expected.time) << n << " keyframe " << i;
            EXPECT_EQ(k.m_Translation.x, expected.translation[0]) << n << " keyframe " << i;
            EXPECT_EQ(k.m_Rotation.w, expected.rotation[3]) << n << " keyframe " << i;
        }
        EXPECT_EQ(animation.GetTracks().at("Bip01 Spine")->getKeyframeCount(), 4);
    }
}

TEST(CoreAnimationTest, BadFilesFailCleanly) {
    AnimWorld world;
    std::string noZero = fixtures::WriteCaf(900, 3.0f, 0, Tracks());
    noZero[3] = ' ';
    std::vector<CafTrack> noKeys = Tracks();
    noKeys[1].keyCount = 0;
    std::vector<CafTrack> tooMany = Tracks();
    // 2^27 keyframes of 32 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic, so a size check
    // has to be wide enough to refuse this count.
    tooMany[1].keyCount = 1 << 27;
    // box tells whether a message box is expected, here just for the wrong magic. report is the
    // text that must be counted once; null means the reports are not checked, not that there are
    // none. A NaN duration has its own row because duration <= 0 is false for it.
    const struct {
        const char* what;
        std::string bytes;
        bool box;
        const char* report;
    } cases[] = {
        {"CAF without its zero", noZero, true, "failed to load! - MAGIC : CAF "},
        {"version 599", fixtures::WriteCaf(599, 3.0f, 0, Tracks()), false, " failed to load!"},
        {"version 1201", fixtures::WriteCaf(1201, 3.0f, 0, Tracks()), false, " failed to load!"},
        {"duration 0", fixtures::WriteCaf(900, 0.0f, 0, Tracks()), false, " failed to load!"},
        {"duration NaN", fixtures::WriteCaf(900, NAN, 0, Tracks()), false, " failed to load!"},
        {"no tracks", fixtures::WriteCaf(900, 3.0f, 0, Tracks(), 0), false, nullptr},
        {"negative track count", fixtures::WriteCaf(900, 3.0f, 0, Tracks(), -4), false, nullptr},
        {"no keyframes", fixtures::WriteCaf(900, 3.0f, 0, noKeys), false, "Invalid File Format"},
        {"keyframes beyond the file", fixtures::WriteCaf(900, 3.0f, 0, tooMany), false,
         "Invalid File Format"},
    };
    for (const auto& c : cases) {
        // The box history lives outside the world, so it is cleared for each row; otherwise the
        // box of the magic row would be counted again.
        win32::ClearMessageBoxHistory();
        testsupport::BugReportCapture reports;
        HalixCoreAnimation animation;
        EngineMemoryFile file;
        file.Load(world.dir.Write("bad.gaf", c.bytes));
        animation.SetName(file.GetPath());
        EXPECT_FALSE(animation.Load(&file, 0)) << c.what;
        EXPECT_TRUE(animation.IsUnloaded()) << c.what;
        EXPECT_EQ(win32::MessageBoxHistory().size(), c.box ? 1u : 0u) << c.what;
        if (c.report) {
            EXPECT_EQ(reports.Count(c.report), 1u) << c.what;
        }
    }
    // Cut anywhere but inside the last track's keyframes: nothing is kept.
    const std::string good = fixtures::WriteCaf(900, 3.0f, 0, Tracks());
    const size_t lastKeys = good.size() - 32;  // the last track holds one keyframe
    // Steps of three move the cut through all four positions within a four-byte field: 0, 3, 6 and
    // 9 leave 0, 3, 2 and 1.
    for (size_t n = 0; n < lastKeys; n += 3) {
        HalixCoreAnimation animation;
        EngineMemoryFile file;
        file.Load(world.dir.Write("cut.gaf", good.substr(0, n)));
        EXPECT_FALSE(animation.Load(&file, 0)) << n;
    }
    // Two tracks of one bone: reported, the later one is used.
    std::vector<CafTrack> twice = Tracks();
    twice[3].bone = "Bip01 Spine";
    HalixCoreAnimation animation;
    EngineMemoryFile file;
    file.Load(world.dir.Write("twice.gaf", fixtures::WriteCaf(900, 3.0f, 0, twice)));
    ASSERT_TRUE(animation.Load(&file, 0));
    // Four tracks in the file become three entries, and the spine holds the last track's single
    // keyframe instead of the earlier four. The pelvis still has four, so frame 3 is at 3 * 3 / (4
    // - 1) = 3 seconds.
    EXPECT_EQ(animation.GetTracks().size(), 3u);
    EXPECT_EQ(animation.GetTracks().at("Bip01 Spine")->getKeyframeCount(), 1);
    EXPECT_FLOAT_EQ(animation.getTimeOfFrame(3), 3.0f);
    HalixCoreAnimation single;
    file.Load(world.dir.Write("one.gaf", fixtures::WriteCaf(900, 3.0f, 0, {Tracks()[3]})));
    ASSERT_TRUE(single.Load(&file, 0));
    // One keyframe leaves no interval to divide the duration by (1 - 1 = 0), so frame 5 is put at
    // time 0.
    EXPECT_EQ(single.getTimeOfFrame(5), 0.0f);
}

}  // namespace
