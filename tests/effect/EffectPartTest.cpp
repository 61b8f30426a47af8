// The part base: start delay, key-frame steps over the three tracks, placement and bone anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "effect/EffectAnchors.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/InertPartTemplate.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"

namespace {

// Empty bodies for the two resource hooks leave just the base's own timing, key and placement
// behaviour under test, with nothing to load or release.
class PlainPart final : public EffectPart {
public:
    using EffectPart::EffectPart;
    void LoadResources() override {}
    void ReleaseResources() override {}
};

// Adds a key to track 0 (start), 1 (loop) or 2 (end) and hands it back, so a test can fill in
// further values. Values that feed a rate have to be set before PrepareKeys runs.
EffectPartKey* Key(EffectPartTemplate& part, int track, float duration) {
    EffectPartKey* key = part.AddKey(track);
    key->m_Duration = duration;
    return key;
}

// The fakes are declared ahead of the instance, so they exist before it and outlive it. Parts are
// made inside each test, after the item is filled in, and hold the addresses of the shared item
// and instance.
class EffectPartTest : public ::testing::Test {
protected:
    // An instance whose last update lies `age` seconds after its creation.
    void Age(float age) { instance.SetTimes(0.0f, age, 0.0f); }
    // Ten seconds lies far beyond any delay in the tests that use this, as they leave m_StartDelay
    // alone. Age sets the times outright, so calling it again replaces the age and does not add to
    // it.
    bool Started(PlainPart& part) {
        Age(10.0f);
        return part.TryStart();
    }

    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    InertPartTemplate item;
    EffectInstance instance;
    // The value is never used. Its address alone identifies the owner to the fake world.
    int owner = 0;
};

TEST_F(EffectPartTest, StartsOnceTheInstanceIsOldEnoughAndLatchesItsPosition) {
    item.m_StartDelay = 0.5f;
    world.At(&owner).position = {1, 2, 3};
    instance.Attach(&owner, 0, 0, 0, 0, 0, 0);
    PlainPart part(&item, &instance);
    // 0.45 s falls short of the 0.5 s delay, so the attempt fails and leaves the part unstarted.
    // It can be tried again later.
    Age(0.45f);
    EXPECT_FALSE(part.TryStart());
    EXPECT_FALSE(part.AnimateKeys(0.1f));  // not started
    // The owner moves between the failed attempt and the one that succeeds. A latched y of 5, not
    // 2, shows that the position is taken at the start and not at Attach.
    world.At(&owner).position = {4, 5, 6};
    Age(0.5f);
    EXPECT_TRUE(part.TryStart());
    // True marks the moment of starting, not the state. A caller that wants the state asks
    // IsStarted, which stays true.
    EXPECT_FALSE(part.TryStart());
    EXPECT_TRUE(part.IsStarted());
    EXPECT_FLOAT_EQ(part.GetStartTime(), 0.5f);
    EXPECT_FLOAT_EQ(part.GetStartPosition().y, 5.0f);
}

TEST_F(EffectPartTest, AStartKeyAloneIsAppliedThenEnds) {
    item.m_bAnimateColour = 1;
    EffectPartKey* key = Key(item, 0, 0.2f);
    key->m_StartColour = {255, 255, 255, 255};
    key->m_EndColour = {105, 255, 255, 255};
    // PrepareKeys turns the colours into a rate using the duration of that moment: (105 - 255) /
    // 0.5 = -300 a second. Cutting the duration to 0.2 afterwards shortens the key but keeps that
    // rate, so after 0.15 s red is 255 - 45 = 210.
    key->m_Duration = 0.5f;
    item.PrepareKeys();
    key->m_Duration = 0.2f;
    PlainPart part(&item, &instance);
    ASSERT_TRUE(Started(part));
    EXPECT_TRUE(part.AnimateKeys(0.15f));
    EXPECT_EQ(part.GetColour().red, 255 + static_cast<int>(-300 * 0.15f));
    // The second step brings the time to 0.3 s, past the 0.2 s key. With no loop and no end keys
    // there is nowhere to go on to, yet the total time still counts the whole step.
    EXPECT_FALSE(part.AnimateKeys(0.15f));
    EXPECT_FLOAT_EQ(part.GetTotalTime(), 0.3f);
}

TEST_F(EffectPartTest, ColourRunsAlongTheRateTruncated) {
    item.m_bAnimateColour = 1;
    EffectPartKey* key = Key(item, 1, 1.0f);
    key->m_EndColour = {-45, 255, 255, 255};  // -300 a second from 255
    item.PrepareKeys();
    PlainPart part(&item, &instance);
    ASSERT_TRUE(Started(part));
    // An empty start track moves to the loop at the first step over the key's length (0 here).
    EXPECT_TRUE(part.AnimateKeys(0.5f));
    EXPECT_EQ(part.GetTrack(), 1);
    // Red is 255 - 300 x 0.5 = 105, so the loop key has run for this step alone. The 0.5 s that
    // carried the part over the empty start track is not charged to the loop key.
    EXPECT_TRUE(part.AnimateKeys(0.5f));
    EXPECT_EQ(part.GetColour().red, 105);
}

TEST_F(EffectPartTest, TheLoopCyclesUntilStoppedThenTheEndTrackPlaysOnce) {
    item.m_bScrollU = 1;
    // Each loop key's scroll speed equals its index, and the end keys use 10 and 11, so the speed
    // read back tells which key is playing.
    for (int i = 0; i < 3; ++i) Key(item, 1, 0.1f)->m_ScrollSpeedU = static_cast<float>(i);
    Key(item, 2, 0.1f)->m_ScrollSpeedU = 10.0f;
    Key(item, 2, 0.1f)->m_ScrollSpeedU = 11.0f;
    PlainPart part(&item, &instance);
    ASSERT_TRUE(Started(part));
    EXPECT_TRUE(part.AnimateKeys(0.05f));  // over the empty start track's zero length: into the loop
    std::vector<int> seen;
    // A step of 0.15 s overruns a 0.1 s key by half, yet the index moves on by exactly one each
    // time and wraps from 2 to 0. A single step does not skip keys, however the time divides.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(part.AnimateKeys(0.15f));
        seen.push_back(part.GetKeyIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_FLOAT_EQ(part.GetScrollSpeedU(), 1.0f);
    // Stop leaves the loop at once, without waiting for its current key. The part is not finished
    // while the end track still has keys to play.
    part.Stop();
    EXPECT_FALSE(part.IsFinished());
    EXPECT_TRUE(part.AnimateKeys(0.05f));
    EXPECT_FLOAT_EQ(part.GetScrollSpeedU(), 10.0f);
    EXPECT_TRUE(part.AnimateKeys(0.15f));
    EXPECT_EQ(part.GetKeyIndex(), 1);
    // The step past the last end key returns false: unlike the loop, the end track does not wrap.
    EXPECT_FALSE(part.AnimateKeys(0.15f));
    EXPECT_FLOAT_EQ(part.GetScrollSpeedV(), 0.0f);
}

TEST_F(EffectPartTest, AStoppedPartWithoutEndKeysIsFinishedAtOnce) {
    Key(item, 1, 1.0f);
    PlainPart part(&item, &instance);
    EXPECT_FALSE(part.IsFinished());
    // Stop works on a part that never started. It moves to the end track even though that track is
    // empty, and an empty end track counts as finished.
    part.Stop();
    EXPECT_TRUE(part.IsFinished());
    EXPECT_EQ(part.GetTrack(), 2);
}

TEST_F(EffectPartTest, TheStartTrackGoesToTheEndTrackWithoutLoopKeys) {
    Key(item, 0, 0.1f);
    Key(item, 2, 0.1f);
    PlainPart part(&item, &instance);
    ASSERT_TRUE(Started(part));
    // The step overruns the 0.1 s start key. As the loop track is empty, the part passes straight
    // to the end track without being stopped.
    EXPECT_TRUE(part.AnimateKeys(0.15f));
    EXPECT_EQ(part.GetTrack(), 2);
    EXPECT_TRUE(part.IsFinished() == false);
    EXPECT_FALSE(part.AnimateKeys(0.15f));
}

TEST_F(EffectPartTest, OwnerKindsPlaceThePart) {
    world.At(&owner).position = {100, 0, 50};
    world.At(&owner).angles = {0, 1.5707964f, 0};
    struct Case {
        int32_t kind;
        D3DXVECTOR3 expected;
    };
    // With the owner at (100, 0, 50) and this quarter turn, kinds 6 and 7 stand 15 to either side
    // along X, and 8 and 9 stand 30 to either side along Z. Kind 3 ignores the owner's position
    // and takes the point given to Attach.
    for (const Case& c : {Case{0, {100, 0, 50}}, Case{6, {115, 0, 50}}, Case{7, {85, 0, 50}},
                          Case{8, {100, 0, 20}}, Case{9, {100, 0, 80}}, Case{3, {7, 8, 9}}}) {
        instance.Attach(&owner, c.kind, 7, 8, 9, 0, 0);
        PlainPart part(&item, &instance);
        D3DXMATRIX m;
        D3DXVECTOR3 at;
        part.ComputeTransform(&m, &at, false);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.kind;
        EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.kind;
        // The fourth row of a Direct3D matrix is the translation, so it has to agree with the
        // position handed out separately.
        EXPECT_FLOAT_EQ(m._41, c.expected.x) << c.kind;
        EXPECT_FLOAT_EQ(m._43, c.expected.z) << c.kind;
        // Kind 3 takes no rotation; the others turn with the owner (a quarter turn about Y).
        EXPECT_NEAR(m._11, c.kind == 3 ? 1.0f : 0.0f, 1e-5f) << c.kind;
    }
}

TEST_F(EffectPartTest, WithoutAnOwnerThePlacementIsTheIdentityAtTheOrigin) {
    instance.Attach(nullptr, 0, 7, 8, 9, 0, 0);
    PlainPart part(&item, &instance);
    D3DXMATRIX m;
    // Both outputs start with values that are plainly wrong, so a call that left them untouched
    // would be noticed. The point 7, 8, 9 given to Attach must not show up either, as there is no
    // owner to place the part by.
    for (auto& row : m.m)
        for (float& f : row) f = 7.0f;
    D3DXVECTOR3 at{5, 5, 5};
    part.ComputeTransform(&m, &at, false);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0);
    EXPECT_EQ(at.x, 0.0f);
}

TEST_F(EffectPartTest, AStruckBoneKeepsItsFirstPointButAZeroPointIsAskedAgain) {
    item.m_StartBone = "Struck_bone";
    testsupport::FakeEffectWorld::Owner& o = world.At(&owner);
    o.struck = {0, 0, 0};
    instance.Attach(&owner, 0, 0, 0, 0, 0, 0);
    PlainPart part(&item, &instance);
    D3DXVECTOR3 at;
    part.GetStartBonePosition(&at);
    // The first answer was the zero vector, which counts as no point yet, so this call asks the
    // world again and keeps (1, 2, 3).
    o.struck = {1, 2, 3};
    part.GetStartBonePosition(&at);
    EXPECT_EQ(at.z, 3.0f);
    o.struck = {9, 9, 9};
    part.GetStartBonePosition(&at);
    EXPECT_EQ(at.z, 3.0f);
    // Three calls but two queries: once a point that is not zero is held, the world is no longer
    // asked, and the later move to (9, 9, 9) goes unseen.
    EXPECT_EQ(world.struckQueries, 2);

    // A failed struck query answers (0, 0, 1), which is then kept.
    EffectInstance other;
    // Both the part and the instance are new here, so no point kept earlier can answer in place of
    // the failing query.
    other.Attach(&owner, 0, 0, 0, 0, 0, 0);
    o.struckOk = false;
    PlainPart second(&item, &other);
    second.GetStartBonePosition(&at);
    EXPECT_EQ(at, D3DXVECTOR3(0, 0, 1));
}

TEST_F(EffectPartTest, PlainBonesFallBackToTheOwnerPosition) {
    testsupport::FakeEffectWorld::Owner& o = world.At(&owner);
    o.position = {4, 4, 4};
    o.hasActor = true;
    o.bones["Bip01 Head"] = {1, 9, 1};
    D3DXVECTOR3 at;
    EXPECT_TRUE(GetEffectBonePosition(&owner, "Bip01 Head", &at, nullptr));
    EXPECT_EQ(at.y, 9.0f);
    // An actor without the named bone still counts as success, with the owner's position (4, 4, 4)
    // as the answer. Callers cannot tell from the result that the bone was missing.
    EXPECT_TRUE(GetEffectBonePosition(&owner, "Bip01 Tail", &at, nullptr));
    EXPECT_EQ(at.y, 4.0f);
    o.hasActor = false;
    // Without an actor the call fails and writes the zero vector. It does not fall back to the
    // owner's position as a missing bone does.
    EXPECT_FALSE(GetEffectBonePosition(&owner, "Bip01 Head", &at, nullptr));
    EXPECT_EQ(at, D3DXVECTOR3(0, 0, 0));
    // "Target_bone" answers the default query, which fails: (0, 0, 1).
    EXPECT_FALSE(GetEffectBonePosition(&owner, "Target_bone", &at, nullptr));
    EXPECT_EQ(at, D3DXVECTOR3(0, 0, 1));
}

TEST_F(EffectPartTest, TheBoneTraceTurnsLocalYFromTheStartBoneToTheEndBone) {
    testsupport::FakeEffectWorld::Owner& o = world.At(&owner);
    o.hasActor = true;
    o.bones["A"] = {1, 1, 1};
    o.bones["B"] = {6, 1, 1};
    item.m_StartBone = "A";
    item.m_EndBone = "B";
    instance.Attach(&owner, 0, 0, 0, 0, 0, 0);
    PlainPart part(&item, &instance);
    D3DXMATRIX m;
    D3DXVECTOR3 at;
    part.ComputeTransform(&m, &at, false);
    EXPECT_EQ(at, D3DXVECTOR3(1, 1, 1));
    EXPECT_FLOAT_EQ(m._41, 1.0f);
    // Local Y (0, 1, 0) times the matrix points along +X.
    D3DXVECTOR3 y{0, 1, 0}, turned;
    D3DXVec3TransformNormal(&turned, &y, &m);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);

    // The same bone at both ends: no turn, at the bone.
    item.m_EndBone = "A";
    // The same part takes up the new end bone, so the bone names are read from the item at each
    // call and not copied when the part is made.
    part.ComputeTransform(&m, &at, false);
    EXPECT_NEAR(m._11, 1.0f, 1e-6f);
    EXPECT_NEAR(m._22, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m._42, 1.0f);

    // Straight down: a half turn, not none.
    o.bones["B"] = {1, -4, 1};
    // Straight down is the opposite of local Y, so the cross product of the two is zero, just as
    // it is for equal directions. The turn axis cannot come from it, and the case needs telling
    // apart from no turn at all.
    item.m_EndBone = "B";
    part.ComputeTransform(&m, &at, false);
    D3DXVec3TransformNormal(&turned, &y, &m);
    EXPECT_NEAR(turned.y, -1.0f, 1e-5f);
}

}  // namespace
