// Typed particle systems: the description block, emission pacing and bursts, lifetimes, the kinds'
// golden first particles on a seeded generator, scaling, and the quads each drawing mode queues.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effect/ParticleSystemDesc.h"
#include "effect/ParticleTestSet.h"
#include "effect/TypedParticleKinds.h"
#include "fixtures/ParticleDescWriter.h"
#include "render/HalixCamera.h"
#include "render/HalixVector3.h"
#include "render/RenderTestSupport.h"
#include "support/FakeEffectClock.h"
#include "support/RecordingQuadQueue.h"

namespace {

using fixtures::ParticleDescFields;

// Maps recorded draw n from 0..32767 to -1..1: a draw of 0 gives -1 and 32767 gives 1. The index
// counts from the first draw after seeding.
float Symmetric(int n) {
    return static_cast<float>(kSeedOneDraws[n]) * 2.0f / 32767.0f - 1.0f;
}

// Needs a vector that is not zero, since it divides by the length.
D3DXVECTOR3 Unit(D3DXVECTOR3 v) {
    return v / D3DXVec3Length(&v);
}

// Runs the simulation with no 3D system registered, so emission does not depend on a camera. The
// camera fixture further down derives from this one and replaces SetUp.
class TypedParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Halix3DClass::SetInstance(nullptr); }

    // Encodes the fields, decodes them into the fixture's one description and hands the system a
    // pointer to it. The system goes on reading through that pointer, so a second call changes the
    // description under an earlier system too. A type with no kind gives null. The decode is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<TypedParticleSystem> Make(const ParticleDescFields& fields) {
        const auto block = fixtures::WriteParticleDesc(fields);
        EXPECT_TRUE(desc.Decode(block.data(), block.size()));
        auto system = TypedParticleSystem::Create(desc.SystemType);
        if (!system) return nullptr;
        system->Init(&desc, 1, 0);
        system->Active = 1;
        return system;
    }
    // The clock has to move before the update, which takes its time step from it. The default 0.05
    // is also the step that shorter and longer gaps are clamped to.
    void Step(TypedParticleSystem& system, double seconds = 0.05) {
        timer.Advance(seconds);
        system.Update();
    }
    // A particle placed by hand into the system.
    Particle& Place(TypedParticleSystem& system) {
        const int index = pool.Pop();
        system.ParticleIndices.push_back(index);
        return *pool.Get(index);
    }

    testsupport::FakeEffectTimer timer;
    ParticlePool pool;
    ParticleSystemDesc desc;
};

TEST_F(TypedParticleTest, DescriptionFieldsComeFromTheirRecordOffsets) {
    ParticleDescFields f;
    f.rate = 12.5f;
    f.colourMidTime = 0.25f;
    f.midColour = {1, 2, 3, 4};
    f.endHeight = 7.0f;
    f.speedMin = 3.0f;
    f.textureName = "spark.dds";
    f.frameColumns = 4;
    f.systemType = 6;
    f.direction = {0, 0, -1};
    f.spawnRadius = {1, 2, 3};
    f.ringAxis = {0, 1, 0};
    f.ringSlots = 8;
    f.sprayBurst = 1;
    // Vectors are checked by a single component that differs from its neighbours, so a vector read
    // from a shifted offset shows up.
    const auto block = fixtures::WriteParticleDesc(f);
    ASSERT_TRUE(desc.Decode(block.data(), block.size()));
    EXPECT_EQ(desc.Rate, 12.5f);
    EXPECT_EQ(desc.Keys.ColourMidTime, 0.25f);
    EXPECT_EQ(desc.Keys.MidColour, EffectColour(1, 2, 3, 4));
    EXPECT_EQ(desc.Keys.EndHeight, 7.0f);
    EXPECT_EQ(desc.SpeedMin, 3.0f);
    EXPECT_EQ(desc.TextureName, "spark.dds");
    EXPECT_EQ(desc.FrameColumns, 4u);
    EXPECT_EQ(desc.SystemType, 6u);
    EXPECT_EQ(desc.Direction.z, -1.0f);
    EXPECT_EQ(desc.SpawnRadiusZ, 3.0f);
    EXPECT_EQ(desc.RingAxis.y, 1.0f);
    EXPECT_EQ(desc.RingSlots, 8u);
    EXPECT_EQ(desc.SprayBurst, 1u);
    // A block one byte short is refused outright instead of being decoded in part.
    EXPECT_FALSE(desc.Decode(block.data(), block.size() - 1));
}

// Bad values do not make the decode fail; each one is brought into range by itself. Too large a
// rate or grid is cut to its limit, a grid count of 0 becomes 1, and colour channels are clamped,
// so -5 becomes 0 and 300 becomes 255.
TEST_F(TypedParticleTest, HostileDescriptionValuesAreKeptInRange) {
    ParticleDescFields f;
    f.rate = 1e30f;
    f.lifeMin = std::nanf("");
    f.frameColumns = 0;
    f.frameRows = 0xFFFFFFFF;
    f.startColour = {-5, 300, 7, 255};
    const auto block = fixtures::WriteParticleDesc(f);
    ASSERT_TRUE(desc.Decode(block.data(), block.size()));
    EXPECT_EQ(desc.Rate, ParticleSystemDesc::kRateLimit);
    EXPECT_EQ(desc.LifeMin, 1.0f) << "a non-finite value keeps its default";
    EXPECT_EQ(desc.FrameColumns, 1u);
    EXPECT_EQ(desc.FrameRows, ParticleSystemDesc::kGridLimit);
    EXPECT_EQ(desc.Keys.StartColour, EffectColour(0, 255, 7, 255));
}

// Types 4 and 7 have no kind and give null, so a caller has to check the result before using it.
TEST_F(TypedParticleTest, KindsMadeBySystemType) {
    const struct {
        uint32_t type;
        bool made;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, true}, {6, true}, {7, false}};
    for (const auto& c : cases) EXPECT_EQ(TypedParticleSystem::Create(c.type) != nullptr, c.made) << c.type;
    EXPECT_EQ(TypedParticleSystem::Create(3)->StepMove, 0) << "whirl particles move by the whirl alone";
}

TEST_F(TypedParticleTest, EmissionIsPacedByClampedStepsCarryingTheRemainder) {
    ParticleDescFields f;
    f.rate = 10.0f;
    f.lifeMax = f.lifeMin = 100.0f;
    auto spray = Make(f);
    // Gaps: first step, 0.05, a hitch of 0.3 and a short 0.02 both count as 0.05.
    const struct {
        double gap;
        size_t alive;
    } steps[] = {{0.05, 0}, {0.05, 1}, {0.3, 1}, {0.02, 2}};
    for (const auto& s : steps) {
        Step(*spray, s.gap);
        EXPECT_EQ(spray->ParticleIndices.size(), s.alive) << "after a gap of " << s.gap;
    }
}

// In burst mode the rate is a count, cut to a whole number: 3.7 gives 3 particles. Both burst
// flags are set so that one description serves the four types.
TEST_F(TypedParticleTest, BurstsEmitTheirCountOnceEvenAfterTheyDie) {
    for (uint32_t type : {0u, 1u, 2u, 6u}) {
        ParticleDescFields f;
        f.systemType = type;
        f.rate = 3.7f;
        f.sprayBurst = f.ringBurst = 1;
        f.lifeMin = f.lifeMax = 0.1f;
        auto system = Make(f);
        Step(*system);
        EXPECT_EQ(system->ParticleIndices.size(), 3u) << "type " << type;
        // One second of steps is far longer than these lives, so an empty list shows both that the
        // particles died and that no second burst followed. The full free count proves that their
        // slots went back to the pool.
        for (int i = 0; i < 20; ++i) Step(*system);
        EXPECT_TRUE(system->ParticleIndices.empty()) << "type " << type;
        EXPECT_EQ(pool.GetFreeCount(), 500);
    }
}

// The life is 1, so the age reads the same in seconds and as a share of the life. A step removes a
// particle by the age it had when the step began: one at 0.9 or just below survives that step and
// goes in the next.
TEST_F(TypedParticleTest, ParticlesGoAtNineTenthsOfTheirLifeAndLiveAtLeastAFifthOfASecond) {
    ParticleDescFields f;
    f.rate = 1.0f;
    f.sprayBurst = 1;
    auto spray = Make(f);
    Step(*spray);
    ASSERT_EQ(spray->ParticleIndices.size(), 1u);
    const int index = spray->ParticleIndices[0];
    EXPECT_EQ(pool.Get(index)->Life, 1.0f);
    bool gone = false;
    // Thirty steps make 1.5 seconds, which bounds the loop if the particle were not removed.
    for (int i = 0; i < 30 && !gone; ++i) {
        // Has to be read before the step, because the pool gives null for the index once the
        // particle is gone.
        const float ageBefore = pool.Get(index)->Age;
        Step(*spray);
        gone = spray->ParticleIndices.empty();
        EXPECT_EQ(gone, ageBefore > 0.9f) << "age " << ageBefore;
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(pool.Get(index), nullptr);

    ParticleDescFields brief = f;
    // A life of 0.1 is raised to the minimum of 0.2. This second system overwrites the shared
    // description, which does no harm because the first one is not stepped again.
    brief.lifeMin = brief.lifeMax = 0.1f;
    auto shortLived = Make(brief);
    Step(*shortLived);
    ASSERT_EQ(shortLived->ParticleIndices.size(), 1u);
    EXPECT_EQ(pool.Get(shortLived->ParticleIndices[0])->Life, 0.2f);
}

// Pins which random draw feeds which value: draw 0 sets speed and life together, 1 to 3 the spread
// of the direction, 4 to 6 that of the position. An extra or reordered draw in the emission shifts
// what follows and fails here.
TEST_F(TypedParticleTest, SprayFirstParticleFollowsTheDrawOrder) {
    ParticleDescFields f;
    f.rate = 1.0f;
    f.sprayBurst = 1;
    f.speedMin = 10.0f;
    f.speedMax = 20.0f;
    f.lifeMin = 1.0f;
    f.lifeMax = 3.0f;
    f.directionSpread = 1.0f;
    f.directionWeight = 2.0f;
    f.positionSpread = 5.0f;
    auto spray = Make(f);
    D3DXMatrixTranslation(&spray->WorldMatrix, 100.0f, 0.0f, 0.0f);
    spray->Offset = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    spray->Scale = D3DXVECTOR3(2.0f, 2.0f, 2.0f);
    // Seeded after the system is made and right before the step, so that the emission's first draw
    // is draw 0.
    SeedRandWithOne();
    Step(*spray);
    ASSERT_EQ(spray->ParticleIndices.size(), 1u);
    const Particle& p = *pool.Get(spray->ParticleIndices[0]);
    const float r = SeedOneUnit(0);
    EXPECT_NEAR(p.Speed, 10.0f + r * 10.0f, 1e-4f);
    EXPECT_NEAR(p.Life, 1.0f + r * 2.0f, 1e-5f);
    const D3DXVECTOR3 a = Unit(D3DXVECTOR3(Symmetric(1), Symmetric(2), Symmetric(3)));
    // The random unit vector is added to the upward direction of weight 2 and the sum is
    // normalised again, so the weight decides how far the particle may lean.
    ExpectVecNear(Unit(a + D3DXVECTOR3(0.0f, 2.0f, 0.0f)), p.Direction);
    const D3DXVECTOR3 b = Unit(D3DXVECTOR3(Symmetric(4), Symmetric(5), Symmetric(6)));
    // The offset (1, 2, 3) is scaled by 2 and moved by the matrix's 100 along X, giving (102, 4,
    // 6). The spread of 5 is added on top and is not scaled.
    ExpectVecNear(D3DXVECTOR3(102.0f, 4.0f, 6.0f) + b * 5.0f, p.Position, 1e-4f);
    // The velocity goes straight up at full speed; the spread shows in Direction and not here.
    ExpectVecNear(D3DXVECTOR3(0.0f, p.Speed, 0.0f), p.Velocity, 1e-4f);
}

// Draw 0 is the particle's speed and life; the kind's own draws follow.
TEST_F(TypedParticleTest, FountainGatherAndWhirlFirstParticlesFollowTheDrawOrder) {
    // Passes the recorded draw to the same vector routine and normalises the result. The test thus
    // fixes the base direction and the draw that is used, not the routine's own arithmetic.
    auto tilted = [](const D3DXVECTOR3& v, int draw) {
        HalixVector3 out;
        HalixVector3(v).RandomPerpendicular(&out, 0.7853982f, HalixVector3::Zero, kSeedOneDraws[draw]);
        return Unit(out);
    };
    {
        ParticleDescFields f;
        f.systemType = 1;
        // Equal limits take draw 0 out of the speed, so the velocity can be compared as exactly
        // 100 times the direction.
        f.speedMin = f.speedMax = 100.0f;
        auto fountain = Make(f);
        D3DXMatrixTranslation(&fountain->WorldMatrix, 0.0f, 0.0f, 7.0f);
        SeedRandWithOne();
        Step(*fountain);
        ASSERT_EQ(fountain->ParticleIndices.size(), 1u);
        const Particle& p = *pool.Get(fountain->ParticleIndices[0]);
        const D3DXVECTOR3 d = tilted(D3DXVECTOR3(0.0f, 1.0f, 0.0f), 1);
        ExpectVecNear(d, p.Direction);
        ExpectVecNear(d * 100.0f, p.Velocity, 1e-3f);
        ExpectVecNear(D3DXVECTOR3(0.0f, 0.0f, 7.0f), p.Position);
    }
    {
        ParticleDescFields f;
        f.systemType = 2;
        // The attractor lies 10 above the emitter, so the untilted direction, straight down, leads
        // from the attractor towards the emitter.
        f.attractorPos = {0, 10, 0};
        f.spawnRadius = {1, 2, 3};
        auto gather = Make(f);
        SeedRandWithOne();
        Step(*gather);
        ASSERT_EQ(gather->ParticleIndices.size(), 1u);
        const Particle& p = *pool.Get(gather->ParticleIndices[0]);
        ExpectVecNear(tilted(D3DXVECTOR3(0.0f, -1.0f, 0.0f), 1), p.Direction);
        // Draws 2 to 4 make a unit vector that is stretched by the spawn radius per axis, here by
        // 1, 2 and 3, and added to the attractor's position. Particles therefore start on an
        // ellipsoid around the attractor.
        const D3DXVECTOR3 r = Unit(D3DXVECTOR3(Symmetric(2), Symmetric(3), Symmetric(4)));
        ExpectVecNear(D3DXVECTOR3(r.x, 10.0f + r.y * 2.0f, r.z * 3.0f), p.Position);
    }
    {
        ParticleDescFields f;
        f.systemType = 3;
        // A rate of 20 over a step of 0.05 makes exactly one particle in the first step.
        f.rate = 20.0f;
        f.area = {4, 5, 6};
        auto whirl = Make(f);
        SeedRandWithOne();
        Step(*whirl);
        ASSERT_EQ(whirl->ParticleIndices.size(), 1u);
        const Particle& p = *pool.Get(whirl->ParticleIndices[0]);
        // The three draws are used without normalising, so the area is a box with half sizes 4, 5
        // and 6 around the emitter.
        ExpectVecNear(D3DXVECTOR3(Symmetric(1) * 4.0f, Symmetric(2) * 5.0f, Symmetric(3) * 6.0f), p.Position);
    }
}

TEST_F(TypedParticleTest, RingParticlesTakeTheirSlotOnTheCircle) {
    ParticleDescFields f;
    f.systemType = 6;
    f.rate = 1.0f;
    f.ringBurst = 1;
    f.ringRadius = 10.0f;
    f.ringSlots = 4;
    f.ringAxis = {0, 0, 1};
    f.directionMode = 3;
    auto ring = Make(f);
    D3DXMatrixTranslation(&ring->WorldMatrix, 0.0f, 5.0f, 0.0f);
    // A scale of one leaves the radius at 10, so the expected position does not depend on how a
    // ring treats the scale.
    ring->Scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    SeedRandWithOne();
    Step(*ring);
    ASSERT_EQ(ring->ParticleIndices.size(), 1u);
    const Particle& p = *pool.Get(ring->ParticleIndices[0]);
    // Draw 1 picks slot 2 of 4 (half a turn); axis +Z gives e1 = -X, so the particle sits at +X.
    ASSERT_EQ(static_cast<int>(SeedOneUnit(1) * 4.0f), 2);
    // The centre is the matrix's (0, 5, 0), and half a turn from -X adds 10 along +X. Direction
    // mode 3 points outward from the centre, which is +X here.
    ExpectVecNear(D3DXVECTOR3(10.0f, 5.0f, 0.0f), p.Position, 1e-4f);
    ExpectVecNear(D3DXVECTOR3(1.0f, 0.0f, 0.0f), p.Direction, 1e-4f);
}

// Mode 0 normalises the description's direction: (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
// Modes 1 and 2 go along and against the axis, 3 and 4 away from and towards the centre. Mode 5
// follows the circle, outward cross axis: +X cross +Z is -Y. The unknown mode 9 leaves a zero
// direction but still places the particle.
TEST_F(TypedParticleTest, RingDirectionModesPointAlongTheDescriptionTheAxisOrTheCircle) {
    // The particle sits at +X of an emitter at (0, 5, 0) on a ring about +Z (as above).
    struct Case {
        uint32_t mode;
        D3DXVECTOR3 direction;
    } cases[] = {
        {0, {0.6f, 0.0f, 0.8f}},  {1, {0.0f, 0.0f, 1.0f}},  {2, {0.0f, 0.0f, -1.0f}}, {3, {1.0f, 0.0f, 0.0f}},
        {4, {-1.0f, 0.0f, 0.0f}}, {5, {0.0f, -1.0f, 0.0f}}, {9, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ParticleDescFields f;
        f.systemType = 6;
        f.rate = 1.0f;
        f.ringBurst = 1;
        f.ringRadius = 10.0f;
        f.ringSlots = 4;
        f.ringAxis = {0, 0, 1};
        f.direction = {3, 0, 4};
        f.directionMode = c.mode;
        auto ring = Make(f);
        D3DXMatrixTranslation(&ring->WorldMatrix, 0.0f, 5.0f, 0.0f);
        ring->Scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
        // Seeding again in each pass picks the same slot, so the position stays the same and the
        // mode alone changes the direction.
        SeedRandWithOne();
        Step(*ring);
        ASSERT_EQ(ring->ParticleIndices.size(), 1u);
        const Particle& p = *pool.Get(ring->ParticleIndices[0]);
        ExpectVecNear(D3DXVECTOR3(10.0f, 5.0f, 0.0f), p.Position, 1e-4f);
        ExpectVecNear(c.direction, p.Direction, 1e-4f);
    }
}

// With no axis to normalise, the ring must fall back to the vertical instead of spreading NaN. The
// five particles of the burst are checked to lie in the plane y = 0 at distance 10, wherever their
// slots are.
TEST_F(TypedParticleTest, ARingWithoutAnAxisTurnsAboutTheVertical) {
    ParticleDescFields f;
    f.systemType = 6;
    f.rate = 5.0f;
    f.ringBurst = 1;
    f.ringRadius = 10.0f;
    f.directionMode = 5;
    auto ring = Make(f);
    ring->Scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    Step(*ring);
    ASSERT_EQ(ring->ParticleIndices.size(), 5u);
    for (int index : ring->ParticleIndices) {
        const Particle& p = *pool.Get(index);
        ASSERT_TRUE(std::isfinite(p.Position.x) && std::isfinite(p.Direction.x));
        EXPECT_NEAR(p.Position.y, 0.0f, 1e-4f);
        EXPECT_NEAR(std::hypot(p.Position.x, p.Position.z), 10.0f, 1e-3f);
    }
    D3DXVECTOR3 e1, e2;
    // The helper is also called directly with a zero axis, since its two vectors must be finite
    // for the ring's positions to be.
    BuildPerpendicularBasis(D3DXVECTOR3(0.0f, 0.0f, 0.0f), &e1, &e2, false);
    EXPECT_TRUE(std::isfinite(e1.x) && std::isfinite(e2.z));
}

// The offset of 1 with a scale of 2 becomes 1 * 2 * 2 = 4 for the whirl, 2 for the spray and stays
// 1 for the ring. The speed is zero so that motion cannot add to the position.
TEST_F(TypedParticleTest, EmitterOffsetsAreScaledOncePerScalingStep) {
    // Whirl scales in its motion and again in its emission; spray once; ring not at all.
    const struct {
        uint32_t type;
        float x;
    } cases[] = {{3, 4.0f}, {0, 2.0f}, {6, 1.0f}};
    for (const auto& c : cases) {
        ParticleDescFields f;
        f.systemType = c.type;
        f.rate = 20.0f;
        f.speedMin = f.speedMax = 0.0f;
        auto system = Make(f);
        system->Offset = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        system->Scale = D3DXVECTOR3(2.0f, 2.0f, 2.0f);
        Step(*system);
        ASSERT_EQ(system->ParticleIndices.size(), 1u) << "type " << c.type;
        EXPECT_NEAR(pool.Get(system->ParticleIndices[0])->Position.x, c.x, 1e-5f) << "type " << c.type;
    }
}

TEST_F(TypedParticleTest, AFountainParticleFallsOnceItsAgePassesOneSecond) {
    ParticleDescFields f;
    f.systemType = 1;
    // With no emission, the particle placed by hand is the only one in the system.
    f.rate = 0.0f;
    auto fountain = Make(f);
    Particle& p = Place(*fountain);
    p.Life = 10.0f;
    p.Velocity = D3DXVECTOR3(0.0f, 980.0f, 0.0f);
    p.Age = 0.9f;
    // Move is called directly so that the test chooses the age. Together with the step of 0.05 the
    // two ages, 0.9 and 1.0, lie on either side of one second. Move rewrites Direction from the
    // current motion, so the sign of y tells rising from falling.
    fountain->Move(0.05f);
    EXPECT_GT(p.Direction.y, 0.0f);
    p.Age = 1.0f;
    fountain->Move(0.05f);
    EXPECT_LT(p.Direction.y, 0.0f);
}

// Evaluating a colour can change the keys themselves. At 0.6, past the middle of the colour curve,
// the zero size time is left alone; at 0.2 it is replaced by 0.1.
TEST_F(TypedParticleTest, AMiddleSizeTimeOfZeroBecomesATenthOnceTheColourCurveIsInItsFirstHalf) {
    ParticleKeys keys;
    keys.SizeMidTime = 0.0f;
    EffectColour c;
    keys.EvaluateColour(0.6f, &c);
    EXPECT_EQ(keys.SizeMidTime, 0.0f);
    keys.EvaluateColour(0.2f, &c);
    EXPECT_EQ(keys.SizeMidTime, 0.1f);
    keys.StartColour = EffectColour(0, 0, 0, 0);
    keys.MidColour = EffectColour(100, 200, 255, 50);
    // Time 0.25 is halfway to the middle colour, so each channel is half of it, cut to a whole
    // number: 255 gives 127 and not 128.
    keys.EvaluateColour(0.25f, &c);
    EXPECT_EQ(c, EffectColour(50, 100, 127, 25));
}

// Adds a headless 3D system with a camera and a queue that records what is drawn. SetUp does not
// call the base version, which would clear the 3D system's instance. TearDown clears it while the
// headless system still exists.
class TypedParticleCameraTest : public TypedParticleTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless.created);
        Look(D3DXVECTOR3(0.0f, 0.0f, -100.0f));
    }
    void TearDown() override { Halix3DClass::SetInstance(nullptr); }
    // The target is placed 100 in front of the eye along Z, so moving the eye does not turn the
    // camera: the view stays along +Z, with X and Y across it.
    void Look(const D3DXVECTOR3& eye) {
        headless.system->GetCamera()->SetLookAt(eye.x, eye.y, eye.z, eye.x, eye.y, eye.z + 100.0f);
    }
    // One particle at the origin with a 4 x 2 quad, drawn in the given mode.
    Particle& OneParticle(TypedParticleSystem& system, uint32_t mode) {
        desc.RenderMode = mode;
        Particle& p = Place(system);
        p.Width = 4.0f;
        p.Height = 2.0f;
        p.Colour = EffectColour(10, 20, 30, 255);
        p.Life = 1.0f;
        return p;
    }
    rendertest::Headless3D headless;
    testsupport::RecordingQuadQueue queue;
};

TEST_F(TypedParticleCameraTest, NoNewParticlesFarFromTheCameraButOldOnesFinish) {
    ParticleDescFields f;
    f.rate = 20.0f;
    f.lifeMin = f.lifeMax = 0.5f;
    auto spray = Make(f);
    Step(*spray);
    ASSERT_EQ(spray->ParticleIndices.size(), 1u);
    // From this distance emission stops while ageing goes on. Four steps would otherwise have
    // added four particles. Ten more take the old one past nine tenths of its 0.5 second life, and
    // nothing replaces it.
    Look(D3DXVECTOR3(0.0f, 0.0f, -10000.0f));
    for (int i = 0; i < 4; ++i) Step(*spray);
    EXPECT_EQ(spray->ParticleIndices.size(), 1u);
    for (int i = 0; i < 10; ++i) Step(*spray);
    EXPECT_TRUE(spray->ParticleIndices.empty());
}

TEST_F(TypedParticleCameraTest, ABillboardIsOneCameraFacingQuadAtTheParticle) {
    auto system = Make(ParticleDescFields{});
    Particle& p = OneParticle(*system, 0);
    p.Position = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    // This flag gives blend code 1; the stretched particle below leaves it alone and gets code 10.
    p.AlphaBlend = 1;
    system->Render();
    ASSERT_EQ(queue.quads.size(), 1u);
    const ParticleQuadRequest& q = queue.quads[0];
    EXPECT_EQ(q.QuadType, 1);
    EXPECT_EQ(q.BlendCode, 1);
    ExpectVecNear(p.Position, q.Centre);
    const float offsets[4][2] = {{-2, 1}, {2, 1}, {2, -1}, {-2, -1}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        // The four corners share the particle's position and carry half the width and height as
        // offsets, 2 and 1, so turning them towards the camera is left to whoever draws the queue.
        // The other quad type holds finished corner positions instead.
        ExpectVecNear(p.Position, q.Vertices[i].position);
        EXPECT_EQ(q.Vertices[i].colour, 0xFF0A141Eu);
        EXPECT_EQ(q.Vertices[i].offsetX, offsets[i][0]);
        EXPECT_EQ(q.Vertices[i].offsetY, offsets[i][1]);
        EXPECT_EQ(q.Vertices[i].u, uv[i][0]);
        EXPECT_EQ(q.Vertices[i].v, uv[i][1]);
    }
    EXPECT_TRUE(q.TextureHandle.IsNull());

    // Frames of a grid: frame 3 of 2 x 2 is the lower right cell.
    queue.quads.clear();
    system->Frames.Init(2, 2, 0.1f, 0, 3);
    system->FrameAnimated = 1;
    // Frames count along the rows: 3 is column 3 % 2 = 1 and row 3 / 2 = 1, so the cell runs from
    // 0.5 to 1 both ways.
    p.Frame = 3;
    system->Render();
    ASSERT_EQ(queue.quads.size(), 1u);
    EXPECT_FLOAT_EQ(queue.quads[0].Vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(queue.quads[0].Vertices[2].v, 1.0f);
}

TEST_F(TypedParticleCameraTest, AStretchedParticleLiesAlongItsMotionAcrossTheView) {
    auto system = Make(ParticleDescFields{});
    Particle& p = OneParticle(*system, 2);
    p.Direction = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    system->Render();
    ASSERT_EQ(queue.quads.size(), 1u);
    const ParticleQuadRequest& q = queue.quads[0];
    EXPECT_EQ(q.QuadType, 3);
    EXPECT_EQ(q.BlendCode, 10);
    const D3DXVECTOR3 expected[4] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    // The width of 4 lies along the motion and the height of 2 across both motion and view, which
    // gives 2 and 1 on either side of the centre.
    for (int i = 0; i < 4; ++i) ExpectVecNear(expected[i], q.Vertices[i].position);
}

// A direction parallel to the view, or of zero length, gives no side vector to build the quad on.
// Both stretched modes then fall back to a single billboard, and mode 3 drops its trail as well.
TEST_F(TypedParticleCameraTest, AParticleMovingAlongTheViewEitherWayIsABillboard) {
    for (uint32_t mode : {2u, 3u}) {
        for (float z : {1.0f, -1.0f, 0.0f}) {
            queue.quads.clear();
            auto system = Make(ParticleDescFields{});
            Particle& p = OneParticle(*system, mode);
            p.Direction = D3DXVECTOR3(0.0f, 0.0f, z);
            system->Render();
            ASSERT_EQ(queue.quads.size(), 1u) << "mode " << mode << " z " << z;
            EXPECT_EQ(queue.quads[0].QuadType, 1);
            EXPECT_TRUE(std::isfinite(queue.quads[0].Vertices[0].position.x));
        }
    }
}

// The head stays opaque and the two trail quads have 255 * 0.8 = 204. Their centres step back by
// the width of 4 against the motion, and each takes half of the picture's width, so together they
// show it once.
TEST_F(TypedParticleCameraTest, ATrailFollowsTheHeadWithTwoFadedQuads) {
    auto system = Make(ParticleDescFields{});
    Particle& p = OneParticle(*system, 3);
    p.Direction = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    system->Render();
    ASSERT_EQ(queue.quads.size(), 3u);
    EXPECT_EQ(queue.quads[0].Vertices[0].colour >> 24, 255u);
    for (int i = 1; i < 3; ++i) {
        const ParticleQuadRequest& q = queue.quads[static_cast<size_t>(i)];
        EXPECT_EQ(q.Vertices[0].colour >> 24, 204u);
        EXPECT_EQ(q.QuadType, 3);
        EXPECT_FLOAT_EQ(q.Centre.x, -4.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(q.Vertices[0].u, 0.5f * static_cast<float>(i - 1));
        EXPECT_FLOAT_EQ(q.Vertices[1].u, 0.5f * static_cast<float>(i));
    }
    // The first trail quad covers the head's area, mirrored along the motion.
    ExpectVecNear(queue.quads[0].Vertices[0].position, queue.quads[1].Vertices[1].position);
    ExpectVecNear(queue.quads[0].Vertices[1].position, queue.quads[1].Vertices[0].position);
    // The first trail quad ends at -2, so the second reaches one width further back, to -6.
    ExpectVecNear(D3DXVECTOR3(-6.0f, -1.0f, 0.0f), queue.quads[2].Vertices[1].position);
}

TEST_F(TypedParticleCameraTest, AViewBillboardIsBuiltOnTheCameraAxes) {
    auto system = Make(ParticleDescFields{});
    OneParticle(*system, 1);
    system->Render();
    ASSERT_EQ(queue.quads.size(), 1u);
    // These are the same corners as for the stretched particle, because this camera's right and up
    // are exactly X and Y. Here they come from the camera and not from the particle's direction.
    const D3DXVECTOR3 expected[4] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    for (int i = 0; i < 4; ++i) ExpectVecNear(expected[i], queue.quads[0].Vertices[i].position, 1e-4f);
    EXPECT_EQ(queue.quads[0].QuadType, 3);
}

// The mode comes from the description block this time, so the decode lets an unknown value through
// and it is the drawing that skips it.
TEST_F(TypedParticleCameraTest, AnUnknownDrawingModeDrawsNothingButSimulates) {
    ParticleDescFields f;
    f.renderMode = 7;
    f.rate = 20.0f;
    auto spray = Make(f);
    Step(*spray);
    Step(*spray);
    EXPECT_EQ(spray->ParticleIndices.size(), 2u);
    spray->Render();
    EXPECT_TRUE(queue.quads.empty());
}

}  // namespace
