// Emitter-driven particle systems: the tick, emission counts, quota, bursts, placement, movement and
// the particle pool they share.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "effect/BoneTraceLineEmitter.h"
#include "effect/EffectAnchors.h"
#include "effect/EffectBinaryFile.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EmitterParticle.h"
#include "effect/EmitterParticlePool.h"
#include "effect/EmitterParticleSystem.h"
#include "effect/EmitterSystemPart.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/InertPartTemplate.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"
#include "effect/ParticleSystemTemplate.h"
#include "fixtures/EffectFileWriter.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"
#include "support/RecordingQuadQueue.h"
#include "support/SampleEffectPaths.h"
#include "support/SampleEffects.h"
#include "support/TempDir.h"

namespace {

// Compares each axis on its own with a fixed tolerance of 1e-5, so it suits small coordinates. The
// actual value comes first, and the text tells which check failed.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Systems find the manager and the pool without being handed them, so both have to exist before a
// system is made. Tests keep their systems as locals, which are destroyed before the fixture's
// pool and can still give their slots back.
class EmitterParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { manager.reset(InstallParticleSystemManager(nullptr)); }

    // A point emitter straight up at speed 1 with a fixed lifetime: it draws no random numbers.
    ParticleEmitter* AddPoint(ParticleSystemTemplate& system, float rate, float lifetime = 10.0f) {
        // A rate of 0 together with SetBurst gives an exact particle count. A positive rate is for
        // the tests about counting over time.
        ParticleEmitter* e = system.AddEmitter(EffectTypeName("Point"));
        e->SetEmissionRate(rate);
        e->SetEmitDirection({0, 1, 0});
        e->SetSpeed(1.0f);
        e->SetLifetime(lifetime);
        return e;
    }
    std::unique_ptr<EmitterParticleSystem> Start(const ParticleSystemTemplate& system) {
        // The system is given the template's address, so the template has to outlive it. Emitters
        // belong to the template and are shared by the systems made from it, which is why tests
        // can read an emitter's position after a tick.
        return std::make_unique<EmitterParticleSystem>(&system, nullptr, HalixVector3(0, 0, 0), &owner, 0);
    }

    std::unique_ptr<ParticleSystemManager> manager;
    EmitterParticlePool pool;
    testsupport::FakeEffectWorld world;
    int owner = 0;
};

TEST_F(EmitterParticleSystemTest, EachSystemTicksOnItsOwnSummedFrameTime) {
    ParticleSystemTemplate system;
    // The quota lies far above what is emitted, so it does not scale the counts.
    system.particleQuota = 1000;
    AddPoint(system, 100.0f);
    auto a = Start(system), b = Start(system);
    // Frames of 0.01 s: a tick on every third frame, with the three frames' time.
    for (int frame = 1; frame <= 6; ++frame) {
        a->Update(0.01f);
        b->Update(0.01f);
        const bool tick = frame % 3 == 0;
        // The accumulator goes back to zero at a tick and is above zero in between: 0.01, 0.02,
        // then 0 on the third frame.
        EXPECT_EQ(a->GetAccumulator() == 0.0f, tick) << frame;
        EXPECT_EQ(b->GetAccumulator() == 0.0f, tick)
            << frame << ": the other system never runs this one's tick";
    }
    // Two ticks each; the age grows by the frame's own time.
    EXPECT_GT(a->GetParticleCount(), 0u);
    EXPECT_EQ(a->GetParticleCount(), b->GetParticleCount());
    // Six frames pass 0.06 s in all, but the age is 2 x 0.01 = 0.02, because a tick adds the time
    // of the frame it falls on and not the summed time.
    EXPECT_FLOAT_EQ(a->GetAge(), 0.02f);
    // A frame time that is not a number is no time.
    a->Update(NAN);
    EXPECT_TRUE(std::isfinite(a->GetAccumulator()));
}

// A projectile's system follows the projectile's own position, not an entity query on it.
TEST_F(EmitterParticleSystemTest, TheOwnersKindPicksWhereTheSystemStands) {
    testsupport::FakeEffectWorld::Owner& o = world.At(&owner);
    o.position = {5, 0, 0};
    // The owner has both an entity position and a flying object's position, so the result shows
    // which of the two the kind selects.
    o.flying = true;
    o.objectPosition = {0, 0, 7};
    ParticleSystemTemplate system;
    system.particleQuota = 10;
    ParticleEmitter* e = AddPoint(system, 100.0f);
    e->SetOffset({0, 1, 0});
    for (const auto& [kind, expected] :
         {std::pair{0, D3DXVECTOR3{5, 1, 0}}, std::pair{kEffectOwnerFlyingObject, D3DXVECTOR3{0, 1, 7}}}) {
        EmitterParticleSystem s(&system, nullptr, HalixVector3(0, 0, 0), &owner, kind);
        // A single frame of 0.03 s is enough for a tick. The emitter's offset then lifts it by 1:
        // (5, 0, 0) becomes (5, 1, 0), and (0, 0, 7) becomes (0, 1, 7).
        s.Update(0.03f);
        ASSERT_GT(s.GetParticleCount(), 0u) << kind;
        HalixVector3 at;
        e->GetPosition(&at);
        ExpectNear(at, expected, kind == 0 ? "an entity owner" : "a flying owner");
    }
}

TEST_F(EmitterParticleSystemTest, SlowRatesCarryTheirTimeUntilAWholeParticle) {
    ParticleSystemTemplate system;
    system.particleQuota = 1000;
    AddPoint(system, 4.0f);
    AddPoint(system, 100.0f);
    auto s = Start(system);
    // Rate 4 in ticks of 0.03 s: nothing until the carried time reaches 0.25 s, on the ninth tick; the
    // fast emitter beside it does not take the slow one's carry away.
    for (int tick = 1; tick <= 9; ++tick) {
        s->Emit(0.03f);
        // After eight ticks 4 x 0.24 = 0.96 of a particle is due, after nine 4 x 0.27 = 1.08, so
        // the first whole one appears on the ninth.
        EXPECT_EQ(s->GetEmitCounts()[0], tick == 9 ? 1u : 0u) << tick;
        // About 100 x 0.03 = 3 are due; asking for at least 2 leaves room for rounding down.
        EXPECT_GE(s->GetEmitCounts()[1], 2u);
    }
    // The tenth tick emits nothing, so the time spent on the first particle is not counted again.
    s->Emit(0.03f);
    EXPECT_EQ(s->GetEmitCounts()[0], 0u) << "the carry starts again";
}

TEST_F(EmitterParticleSystemTest, TheQuotaScalesEveryEmitterAndBurstsIgnoreIt) {
    ParticleSystemTemplate system;
    system.particleQuota = 100;
    AddPoint(system, 500.0f);
    AddPoint(system, 300.0f);
    AddPoint(system, 200.0f);
    auto s = Start(system);
    // One second asks for 500 + 300 + 200 = 1000 particles against a quota of 100, so each emitter
    // is cut to a tenth. Emitters share the loss in proportion, and later ones are not starved by
    // earlier ones.
    s->Emit(1.0f);
    EXPECT_EQ(s->GetEmitCounts(), (std::vector<uint32_t>{50, 30, 20}));
    EXPECT_EQ(s->GetParticleCount(), 100u);

    ParticleSystemTemplate bursts;
    bursts.particleQuota = 1;
    AddPoint(bursts, 1000.0f)->SetBurst(3, 10);
    auto b = Start(bursts);
    // Each tick releases one burst until the three are used up, and the last two ticks add
    // nothing. Neither the rate of 1000 nor the quota of 1 changes the total of 30.
    for (int tick = 0; tick < 5; ++tick) b->Emit(0.03f);
    EXPECT_EQ(b->GetParticleCount(), 30u) << "three bursts of ten, whatever the rate and quota";
}

TEST_F(EmitterParticleSystemTest, ThePoolHandsOutNineHundredSlotsAndTakesEachBackOnce) {
    ParticleSystemTemplate system;
    // The quota of 2000 and the 1000 particles asked for both exceed the 900 the pool will hand
    // out, so the pool is what limits the count.
    system.particleQuota = 2000;
    AddPoint(system, 1000.0f);
    auto s = Start(system);
    s->Emit(1.0f);
    EXPECT_EQ(s->GetParticleCount(), 900u);
    EXPECT_EQ(pool.GetLiveCount(), 900u);
    EXPECT_EQ(s->GetParticleIndices().front(), 999) << "slots come from the top of the stack";
    // An exhausted pool answers -1, so a caller has to check the index before using it.
    EXPECT_EQ(pool.Acquire(), -1);

    const int32_t first = s->GetParticleIndices().front();
    pool.Release(first);
    // Putting the slot on the stack twice would let two later particles share it.
    pool.Release(first);  // a second release of the same slot is ignored
    EXPECT_EQ(pool.GetLiveCount(), 899u);
    // The slot released last is the first handed out again, so an index kept after its release may
    // soon belong to another particle.
    EXPECT_EQ(pool.Acquire(), first);
    EXPECT_EQ(pool.Acquire(), -1) << "the slot went back once, so it comes out once";
    // The system still lists this index while the pool already counts it as free. The reset below
    // has to give back the other 899 without disturbing it.
    pool.Release(first);
    // Destroying the system gives its particles back; the slot released behind its back is skipped.
    s.reset();
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    // A free slot is not found, so a stale index gives null and not an old particle.
    EXPECT_EQ(pool.Find(first), nullptr);
}

TEST_F(EmitterParticleSystemTest, ParticlesMoveExpireAndEnterTheirEndingPhase) {
    ParticleSystemTemplate system;
    system.particleQuota = 10;
    system.defaultWidth = 3.0f;
    system.defaultHeight = 2.0f;
    ParticleEmitter* e = AddPoint(system, 0.0f, 1.0f);
    // One burst of one particle and a rate of 0, so a single particle can be followed through its
    // whole life.
    e->SetBurst(1, 1);
    e->SetEndingPhaseFraction(0.5f);
    e->SetFrameAnimation(4, 4, 0, 6, 10.0f);
    world.At(&owner).position = {10, 0, 0};
    auto s = Start(system);
    // The particle is born and moved in the same tick: speed 1 for 0.1 s lifts it by 0.1. Its
    // lifetime is not reduced yet, and the full 1 s is still there for the next tick.
    s->Update(0.1f);
    ASSERT_EQ(s->GetParticleCount(), 1u);
    EmitterParticle* p = s->GetParticle(0);
    EXPECT_EQ(p->inUse, 1);
    EXPECT_FLOAT_EQ(p->width, 3.0f);
    EXPECT_FLOAT_EQ(p->height, 2.0f);
    // Emitted at the owner, then moved by one tick of its velocity.
    EXPECT_NEAR(p->position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p->position.y, 0.1f, 1e-5f);
    EXPECT_EQ(p->phase, EmitterParticle::PHASE_NORMAL);

    p->acceleration = {0, 0, 10};
    s->Update(0.4f);  // lifetime 0.6 of 1 left: not yet half lived
    // Acceleration 10 for 0.4 s gives a speed of 4, and the move uses it at once: 4 x 0.4 = 1.6.
    // Moving with the old speed would leave z at 0.
    EXPECT_NEAR(p->velocity.z, 4.0f, 1e-5f);
    EXPECT_NEAR(p->position.z, 1.6f, 1e-5f) << "the position moves with the new velocity";
    EXPECT_EQ(p->phase, EmitterParticle::PHASE_NORMAL);
    // Saved before the phase changes, because the ending phase rewrites the last frame in place.
    const int32_t normalEnd = p->animation.GetLastFrame();
    const uint32_t normalFrames = p->animation.GetFrameCount();
    s->Update(0.2f);  // 0.6 of 1 lived
    EXPECT_EQ(p->phase, EmitterParticle::PHASE_ENDING);
    // The range is stretched by half its length and one frame more: with a first frame of 0 and a
    // last of 6, that is 6 + 3 + 1 = 10. Playback starts again from the first frame.
    EXPECT_EQ(p->animation.GetLastFrame(), normalEnd + (normalEnd - p->animation.GetFirstFrame()) / 2 + 1);
    EXPECT_EQ(p->animation.GetFrameCount(), normalFrames) << "the ending phase keeps the normal frame count";
    EXPECT_EQ(p->animation.GetCurrentFrame(), static_cast<uint32_t>(p->animation.GetFirstFrame()));

    // 0.4 s of life less 0.5 leaves -0.1. A tick removes particles it finds already at or below
    // zero and only then counts the rest down, so removal comes one tick late.
    s->Update(0.5f);  // 1.1 lived: still listed until the next tick finds it at or below 0
    ASSERT_EQ(s->GetParticleCount(), 1u);
    s->Update(0.1f);
    EXPECT_EQ(s->GetParticleCount(), 0u);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
}

TEST_F(EmitterParticleSystemTest, LifetimeBySystemAgeEndsWithTheEmittersMaximum) {
    struct Case {
        float age;
        float remaining;
        int32_t phase;
    };
    // The lifetime is the maximum of 1 less the system's age: 0.5 at 0.5 and 0.05 at 0.95. At 1.5
    // it stops at 0 and does not go negative.
    for (const Case& c : {Case{0.5f, 0.5f, 0}, Case{0.95f, 0.05f, 2}, Case{1.5f, 0.0f, 0}}) {
        ParticleSystemTemplate system;
        system.particleQuota = 10;
        ParticleEmitter* e = AddPoint(system, 0.0f, 1.0f);
        e->SetLifetimeBySystemAge(true);
        e->SetEndingPhaseFraction(2.0f);
        auto s = Start(system);
        // With a rate of 0 and no burst set yet this tick emits nothing. The burst has to be set
        // after it, or the particle would be born at the wrong age.
        s->Update(c.age);  // ages the system without a particle
        e->SetBurst(1, 1);
        s->Emit(0.03f);
        ASSERT_EQ(s->GetParticleCount(), 1u) << c.age;
        EmitterParticle* p = s->GetParticle(0);
        EXPECT_NEAR(p->remainingLifetime, c.remaining, 1e-5f) << c.age;
        // The total is the shortened lifetime and not the emitter's maximum, so the share lived so
        // far starts at zero for each particle.
        EXPECT_FLOAT_EQ(p->totalLifetime, p->remainingLifetime) << c.age;
        EXPECT_EQ(p->phase, c.phase) << c.age;
        // A particle born with no lifetime is past its ending point and gone at the next tick.
        s->Move(0.03f);
        // A total lifetime of 0 must not be divided by, or the position could turn into NaN.
        EXPECT_TRUE(std::isfinite(p->position.y)) << c.age;
        // Taking 0.03 s from the shortest positive life, 0.05, still leaves some, so just the
        // particle born with none is removed.
        s->Expire(0.03f);
        EXPECT_EQ(s->GetParticleCount(), c.remaining > 0.0f ? 1u : 0u) << c.age;
    }
}

TEST_F(EmitterParticleSystemTest, BoneEmittersStartAtTheBoneAndAimAtTheTarget) {
    testsupport::FakeEffectWorld::Owner& o = world.At(&owner);
    o.hasActor = true;
    o.bones = {{"hand", {1, 0, 0}}, {"tip", {1, 0, 4}}};
    ParticleSystemTemplate system;
    system.particleQuota = 10;
    // Three emitters cover three placements: aimed at a second bone, using its own direction, and
    // tracing a line between two bones.
    ParticleEmitter* aimed = AddPoint(system, 0.0f);
    aimed->SetBoneName("hand");
    aimed->SetTargetBoneName("tip");
    aimed->SetOffset({0, 2, 0});
    ParticleEmitter* plain = AddPoint(system, 0.0f);
    plain->SetBoneName("hand");
    plain->SetEmitDirection({0, 3, 0});  // used as given for the offset, normalised after
    plain->SetOffset({0, 1, 0});
    ParticleEmitter* line = system.AddEmitter(EffectTypeName(BoneTraceLineEmitter::TYPE_NAME));
    // AddEmitter may return null for a type name, so the pointer is checked before use.
    ASSERT_NE(line, nullptr);
    line->SetBoneName("hand");
    line->SetTargetBoneName("tip");
    line->SetKindValue2(1.0f);
    auto s = Start(system);
    s->Emit(0.03f);

    HalixVector3 at;
    aimed->GetPosition(&at);
    // Hand to tip is (0, 0, 4), with unit direction (0, 0, 1). The offset y of 2 along it takes
    // (1, 0, 0) to (1, 0, 2).
    ExpectNear(at, {1, 0, 2}, "offset y along the unit direction to the target bone");
    ExpectNear(aimed->GetDirection(), {0, 0, 1}, "aimed at the target");
    plain->GetPosition(&at);
    // The direction (0, 3, 0) is not yet of unit length when it scales the offset, so the emitter
    // moves up by 3 and not by 1. Normalising earlier would change where such effects stand.
    ExpectNear(at, {1, 3, 0}, "the emit direction times offset y");
    ExpectNear(plain->GetDirection(), {0, 1, 0}, "normalised");
    // The cast holds because this emitter was made under that class's own type name.
    const auto* trace = static_cast<BoneTraceLineEmitter*>(line);
    ExpectNear(trace->GetSegmentEnd(), {1, 0, 4}, "the line runs to the target bone");

    // A bone the actor lacks gives the owner's position; without an actor, the zero vector.
    o.position = {5, 5, 5};
    plain->SetBoneName("missing");
    s->Emit(0.03f);
    plain->GetPosition(&at);
    // y is 5 + 3, not 5 + 1, so each emission starts again from the direction as it was set. The
    // normalised result of the previous one is not fed back.
    ExpectNear(at, {5, 8, 5}, "the owner's position");
    o.hasActor = false;
    s->Emit(0.03f);
    aimed->GetPosition(&at);
    // With both bones at zero the line between them has no length, so no direction can be taken
    // from it and the offset of 2 is dropped. The owner's position (5, 5, 5) is not used here.
    ExpectNear(at, {0, 0, 0}, "both bones zero: no direction, no offset");
}

TEST_F(EmitterParticleSystemTest, PathEmittersFollowTheirPathEvenWithoutAStartTrack) {
    testsupport::TempDir folder;
    testsupport::WriteSampleEffectPaths(folder.Path());
    ParticleSystemTemplate system;
    system.particleQuota = 10;
    ParticleEmitter* e = AddPoint(system, 0.0f);
    e->SetPathFileName(testsupport::SampleEffectPaths::kOrbitFile);
    // The file name has to be set first, as LoadPath is given just the folder. The path is then
    // held as a curve or as a table.
    e->LoadPath(folder.Path());
    ASSERT_TRUE(e->GetPathCurve() || e->GetPathTable());
    // The ring lies at height 10; a system without a start track samples it in seconds.
    HalixVector3 seen[2];
    const float scales[2] = {0.0f, 2.0f};
    for (int n = 0; n < 2; ++n) {
        // The age is divided by this scale: 0.5 s at scale 2 samples the path at 0.25. A scale of
        // 0 means no start track, and the time is then used undivided, at 0.5.
        system.pathTimeScale = scales[n];
        auto s = Start(system);
        s->Update(0.5f);
        // Read inside the loop, since both systems place the same emitter and the second would
        // overwrite the first one's position.
        e->GetPosition(&seen[n]);
        EXPECT_NEAR(seen[n].y, 10.0f, 1e-3f) << scales[n];
        EXPECT_TRUE(std::isfinite(seen[n].x) && std::isfinite(seen[n].z)) << scales[n];
    }
    EXPECT_GT(std::fabs(seen[0].z - seen[1].z), 1.0f) << "t 0.5 and t 0.25 lie apart on the ring";
}

TEST_F(EmitterParticleSystemTest, AffectorsRunAfterTheMoveOnEveryParticle) {
    ParticleSystemTemplate system;
    system.particleQuota = 10;
    AddPoint(system, 0.0f)->SetBurst(1, 2);
    ParticleAffector* force = system.AddAffector(EffectTypeName("LinearForce"));
    ASSERT_NE(force, nullptr);
    force->SetForce({0, 0, 100});
    force->SetApplication(ParticleAffector::APPLY_ADD);
    // An unknown name adds nothing: the caller gets null and the list keeps its one entry.
    EXPECT_EQ(system.AddAffector(EffectTypeName("NoSuchAffector")), nullptr);
    EXPECT_EQ(system.affectors.size(), 1u);
    auto s = Start(system);
    s->Update(0.1f);
    ASSERT_EQ(s->GetParticleCount(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        // Moved first (0.1 up), then pushed: 100 x 0.1 x 0.1 into the velocity for the next tick.
        EXPECT_NEAR(s->GetParticle(n)->position.z, 0.0f, 1e-6f);
        EXPECT_NEAR(s->GetParticle(n)->velocity.z, 1.0f, 1e-5f);
    }
    // An index past the end gives null, so callers can probe without checking the count first.
    EXPECT_EQ(s->GetParticle(2), nullptr);
}

TEST_F(EmitterParticleSystemTest, EachParticleIsQueuedAsABillboardBlendedByItsPhase) {
    ParticleSystemTemplate system;
    system.particleQuota = 10;
    system.defaultWidth = 4.0f;
    system.defaultHeight = 2.0f;
    ParticleEmitter* e = AddPoint(system, 0.0f);
    e->SetBurst(1, 1);
    e->SetColour({10, 20, 30, 40});
    e->SetFrameAnimation(2, 2, 0, 3, 10.0f);
    e->SetTextureHandle({7, 8});
    auto s = Start(system);
    // Emission alone, without a move. The position is then set by hand, so the queued quad does
    // not depend on movement.
    s->Emit(0.03f);
    ASSERT_EQ(s->GetParticleCount(), 1u);
    EmitterParticle* p = s->GetParticle(0);
    p->position = {1, 2, 3};

    struct Case {
        int32_t phase, blendNormal, blendEnding, code;
    };
    // Phase 0 reads the normal blend and phase 2 the ending one; in both, 0 becomes code 10 and 1
    // becomes code 1. Those cases give the unused blend the opposite value, so reading the wrong
    // one fails. Phase 1 gives code 0 although both blends are 1.
    const Case cases[] = {{0, 0, 1, 10}, {0, 1, 0, 1}, {2, 1, 0, 10}, {2, 0, 1, 1}, {1, 1, 1, 0}};
    testsupport::RecordingQuadQueue queue;
    for (const Case& c : cases) {
        p->phase = c.phase;
        // The blend is changed after the particle was emitted and still takes effect, so it is
        // read from the emitter at each Render and not stored in the particle.
        e->SetBlend(c.blendNormal, c.blendEnding);
        s->Render();
        ASSERT_FALSE(queue.quads.empty());
        EXPECT_EQ(queue.quads.back().BlendCode, c.code) << c.phase << " " << c.blendNormal << c.blendEnding;
    }
    ASSERT_EQ(queue.quads.size(), std::size(cases));
    const ParticleQuadRequest& q = queue.quads.back();
    EXPECT_EQ(q.QuadType, ParticleQuadRequest::kBillboard);
    EXPECT_EQ(q.TextureHandle, (ResHandle{7, 8}));
    ExpectNear(q.Centre, {1, 2, 3}, "the centre");
    // Top-left, top-right, bottom-right, bottom-left around the particle, with the cell's corners.
    const float offsets[4][2] = {{-2, 1}, {2, 1}, {2, -1}, {-2, -1}};
    // Frame 0 of a sheet of 2 by 2 cells covers the first half of the texture both ways.
    const float uvs[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    for (int c = 0; c < 4; ++c) {
        const ParticleQuadVertex& v = q.Vertices[c];
        ExpectNear(v.position, {1, 2, 3}, "every corner at the particle");
        // The colour is packed with alpha on top: 40, 10, 20, 30 become 0x28, 0x0A, 0x14, 0x1E.
        EXPECT_EQ(v.colour, 0x280A141Eu);
        EXPECT_FLOAT_EQ(v.offsetX, offsets[c][0]) << c;
        EXPECT_FLOAT_EQ(v.offsetY, offsets[c][1]) << c;
        EXPECT_FLOAT_EQ(v.u, uvs[c][0]) << c;
        EXPECT_FLOAT_EQ(v.v, uvs[c][1]) << c;
    }
}

// A sound part that never ends: emitter-system parts run only while another part holds the instance.
class HoldingPart final : public EffectPart {
public:
    HoldingPart(const EffectPartTemplate* item, EffectInstance* instance) : EffectPart(item, instance) {}
    void LoadResources() override {}
    void ReleaseResources() override {}
    bool Update(float) override { return true; }
};

// Through the client's own installation: effect instances make the part for their emitter-system items.
class EmitterSystemPartTest : public EmitterParticleSystemTest {
protected:
    void SetUp() override {
        // The base sets up the particle manager first. The null result below means that no new
        // pool was made, so the particle counts the tests read from the fixture's pool cover these
        // parts too.
        EmitterParticleSystemTest::SetUp();
        EXPECT_EQ(InstallEmitterSystemParts(), nullptr) << "the pool the test made is kept";
    }
    // The table of part makers is global. Resetting it stops later tests from creating
    // emitter-system parts through this installation.
    void TearDown() override { GetEffectPartMakers() = EffectPartMakers(); }

    // One emitter-system item that loops its one key and bursts 5 particles.
    EffectTemplate& Effect(int32_t headerValueA) {
        // The fixture owns the effect because the instance keeps working from it after this
        // returns. A second call destroys the previous effect, so no instance made from that one
        // may still be in use.
        effect = std::make_unique<EffectTemplate>();
        effect->SetHeaderValueA(headerValueA);
        auto item = std::make_unique<EmitterSystemPartTemplate>();
        item->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
        item->GetSystem().particleQuota = 10;
        AddPoint(item->GetSystem(), 0.0f)->SetBurst(1, 5);
        effect->AddItem(std::move(item));
        // The serial and the item's number later become the system's two texture keys. Numbering
        // follows AddItem, so that the item is there to be numbered.
        effect->SetSerial(9);
        effect->NumberItems();
        return *effect;
    }
    std::unique_ptr<EffectInstance> Play(const EffectTemplate& e) {
        auto instance = CreateEffectInstance(&e);
        instance->Attach(&owner, 0, 0, 0, 0, 0, 0);
        // The holding part reports that it is still running at each update, so the instance does
        // not end before the emitter-system part is through. Its template is a fixture member and
        // so outlives the instance.
        instance->AddSoundPart(std::make_unique<HoldingPart>(&holder, instance.get()));
        return instance;
    }
    // Null means either that the part has been removed or that the first one is of another type.
    // The tests use the first case to see when the part has ended.
    EmitterSystemPart* PartOf(EffectInstance& instance) {
        const auto& parts = instance.GetEmitterSystemParts();
        return parts.empty() ? nullptr : dynamic_cast<EmitterSystemPart*>(parts.front().get());
    }

    testsupport::FakeEffectTimer timer;
    std::unique_ptr<EffectTemplate> effect;
    InertPartTemplate holder;
};

TEST_F(EmitterSystemPartTest, APlayedEffectRunsItsSystemUntilSevenSecondsEvenWhenStopped) {
    auto instance = Play(Effect(4));
    EmitterSystemPart* part = PartOf(*instance);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetSystem(), nullptr) << "made when the part starts";
    // 0.04 s is long enough for a tick, so one update starts the part, makes its system and
    // releases the burst of five.
    timer.Advance(0.04);
    ASSERT_TRUE(instance->Update());
    ASSERT_NE(part->GetSystem(), nullptr);
    EXPECT_EQ(part->GetSystem()->GetParticleCount(), 5u);
    EXPECT_EQ(part->GetSystem()->GetTextureKeyA(), 9) << "the effect's serial";
    EXPECT_EQ(part->GetSystem()->GetTextureKeyB(), 0) << "the item's index";

    instance->Stop();
    // Counts the update already made above. The limit of 400, or 16 s, keeps the loop finite
    // should the part never end.
    int updates = 1;
    while (PartOf(*instance) && updates < 400) {
        timer.Advance(0.04);
        instance->Update();
        ++updates;
    }
    // 176 updates of 0.04 s make 7.04 s, the first step past seven seconds. The tolerance of 0.05
    // allows one update either way.
    EXPECT_NEAR(updates * 0.04, 7.04, 0.05) << "a stop does not end it; its seven seconds do";
    EXPECT_EQ(pool.GetLiveCount(), 0u) << "its particles went back with it";
}

TEST_F(EmitterSystemPartTest, OnlyEffectsOfHeaderValueFourMakeASystem) {
    auto instance = Play(Effect(3));
    timer.Advance(0.04);
    instance->Update();
    // The part itself is still created and updated. With a header value of 3 it just never makes a
    // system, so code that reads GetSystem has to allow for null even after the start.
    ASSERT_NE(PartOf(*instance), nullptr);
    EXPECT_EQ(PartOf(*instance)->GetSystem(), nullptr);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
}

TEST_F(EmitterSystemPartTest, AnEmitterSystemItemOfTheEffectFileEmitsFromItsRecords) {
    fixtures::EbfItem item;
    // The header name selects which kind of item the loader makes from this record.
    item.headerName = "EmitterSystem";
    item.emitterSystem.particleQuota = 10;
    item.emitterSystem.defaultWidth = 4.0f;
    item.emitterSystem.defaultHeight = 4.0f;
    // Track 1 is the loop, so the item has a key to play.
    item.keys[1].resize(1);
    item.keys[1][0].duration = 1.0f;
    fixtures::EbfEmitter point;
    point.type = "Point";
    point.offset = {0, 30, 0};
    point.direction = {0, 1, 0};
    // Equal minimum and maximum values leave nothing to chance, so each of the four particles
    // starts out alike.
    point.minSpeed = point.maxSpeed = 10.0f;
    point.minLife = point.maxLife = 2.0f;
    point.burstCount = 1;
    point.burstSize = 4;
    item.emitters.push_back(point);
    fixtures::EbfAffector force;
    force.type = "LinearForce";
    force.linearForce = {0, -5, 0};
    force.linearApplication = 1;
    item.affectors.push_back(force);
    fixtures::EbfTemplate t;
    t.name = "fx_particles";
    t.items[1].push_back(item);
    fixtures::EbfFile ebf;
    ebf.templates = {t};
    const std::string bytes = fixtures::WriteEbf(ebf);
    // The library is declared before the instance, which plays a template held by it, and is
    // therefore destroyed after it.
    EffectTemplateLibrary library;
    EffectFileSource file(bytes.data(), bytes.size());
    ASSERT_EQ(LoadEffectBinaryFile(&file, &library), 1);

    world.At(&owner).position = {100, 0, 100};
    auto instance = Play(*library.Find("fx_particles"));
    timer.Advance(0.04);
    instance->Update();
    ASSERT_NE(PartOf(*instance), nullptr);
    EmitterParticleSystem* system = PartOf(*instance)->GetSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->GetParticleCount(), 4u);
    const EmitterParticle* p = system->GetParticle(0);
    EXPECT_FLOAT_EQ(p->width, 4.0f);
    EXPECT_NEAR(p->position.x, 100.0f, 1e-4f) << "at the owner, lifted by the emitter's offset";
    // The owner is at height 0 and the offset lifts the emitter to 30. The first move then adds 10
    // x 0.04 = 0.4, so the particle stands just above 30.
    EXPECT_GT(p->position.y, 30.0f);
    // The affector runs after the move and has acted for one short tick, so the speed is just a
    // little under its starting value of 10.
    EXPECT_LT(p->velocity.y, 10.0f) << "the force pulled it down";
}

TEST_F(EmitterSystemPartTest, TheSamplesTargetMarkerThrowsMotesAboveItsOwner) {
    testsupport::TempDir dir;
    testsupport::WriteSampleEffectFile(dir.Path());
    EffectTemplateLibrary library;
    EffectFileSource file;
    ASSERT_TRUE(file.Open(dir.Join("data/ZeravEffectFile.ebf")));
    ASSERT_GE(LoadEffectBinaryFile(&file, &library), 1);
    world.At(&owner).position = {500, 0, 500};
    const EffectTemplate* marker = library.Find(testsupport::kSampleMarkerEffect);
    // Checked before the pointer is dereferenced for Play, so a sample file without this effect
    // fails here and does not crash.
    ASSERT_NE(marker, nullptr);
    auto instance = Play(*marker);
    // Ten frames of 0.04 s give 0.4 s of play, enough for more than five particles to be alive
    // together.
    for (int frame = 0; frame < 10; ++frame) {
        timer.Advance(0.04);
        instance->Update();
    }
    ASSERT_NE(PartOf(*instance), nullptr);
    EmitterParticleSystem* system = PartOf(*instance)->GetSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_GT(system->GetParticleCount(), 5u);
    for (size_t n = 0; n < system->GetParticleCount(); ++n) {
        const EmitterParticle* p = system->GetParticle(n);
        // The bounds are loose on purpose of shape and not of exact values: within 40 of the owner
        // along X and more than 40 above the ground, where the owner stands.
        EXPECT_LT(std::fabs(p->position.x - 500.0f), 40.0f) << n;
        EXPECT_GT(p->position.y, 40.0f) << n;
    }
}

}  // namespace
