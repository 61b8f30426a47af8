/*
 * Checks how emitters fill in a new particle by making the random numbers predictable. The C
 * runtime generator is reseeded with 1, after which draw number i is known, and the expected
 * values are computed from those draws. The number and order of draws is thus part of what is
 * tested: one draw more or less in an emitter shifts all later ones. Several tests end by taking
 * the next raw draw, which shows exactly how many the emitter used. Further tests cover emission
 * counts, frame ranges and paths, which need no seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effect/BoneTraceLineEmitter.h"
#include "effect/BoxEmitter.h"
#include "effect/ConcentrationEmitter.h"
#include "effect/EffectRandom.h"
#include "effect/FortopEmitter.h"
#include "effect/ParticleTestSet.h"
#include "effect/PointEmitter.h"
#include "effect/RotationEmitter.h"
#include "effect/SerialShotEmitter.h"
#include "effect/SoulEmitter.h"
#include "effect/SphereEmitter.h"
#include "effect/SplinterEmitter.h"
#include "fixtures/EmitterPathWriter.h"
#include "platform/win32/Crt.h"
#include "support/BugReportScope.h"
#include "support/TempDir.h"

namespace {

// Allows for the rounding that sines, cosines and normalising leave behind, with a default that
// suits most checks here.
void ExpectVecNear4(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = 1e-4f) {
    ExpectVecNear(expected, actual, eps);
}

// Makes a slot that is already marked as in use and has its size set, since that comes before the
// emitter's part. The size matters to emitters that space particles by it, such as the serial
// shots.
EmitterParticle FreshSlot(float width = 1.0f) {
    EmitterParticle p;
    p.inUse = 1;
    p.width = width;
    p.height = width;
    return p;
}

// Every range closed, so a kind's own draws are the only ones.
template <class Emitter>
std::unique_ptr<Emitter> Quiet() {
    auto e = std::make_unique<Emitter>();
    e->SetSpeed(1.0f);
    e->SetLifetime(2.0f);
    e->SetColour(EffectColour(10, 20, 30, 40));
    return e;
}

}  // namespace

// The first three draws after seeding with 1 are 41, 18467 and 6334. The unit form divides by
// 32767; the symmetric form doubles that and subtracts 1, so 18467 gives about 0.127 and 6334
// about -0.613.
TEST(EffectRandomTest, DrawsFromTheRuntimeGeneratorAndReseedsOnlyForAPositiveSeed) {
    SeedRandWithOne();
    EXPECT_FLOAT_EQ(41.0f / 32767.0f, UnitRandom());
    EXPECT_FLOAT_EQ(18467.0f * 2.0f / 32767.0f - 1.0f, SymmetricRandom());
    // 1.9 reseeds with 1; 0 and negative seeds leave the sequence running.
    EXPECT_FLOAT_EQ(41.0f / 32767.0f, UnitRandom(1.9f));
    // Still the second draw after the reseeding above, which shows that -3 did not restart the
    // sequence; the zero seed on the next line then gets the third.
    EXPECT_FLOAT_EQ(18467.0f / 32767.0f, UnitRandom(-3.0f));
    EXPECT_FLOAT_EQ(6334.0f * 2.0f / 32767.0f - 1.0f, SymmetricRandom(0.0f));
    EXPECT_FLOAT_EQ(41.0f * 2.0f / 32767.0f - 1.0f, SymmetricRandom(1.0f));
}

// (0, 3, 4) has length 5, so at speed 2 the heading is (0, 1.2, 1.6).
TEST(ParticleEmitterTest, ClosedRangesAndAZeroAngleUseNoDrawsAndTheExactDirection) {
    auto e = Quiet<PointEmitter>();
    e->SetSpeed(2.0f);
    e->SetPosition(HalixVector3(1, 2, 3));
    e->SetDirection(HalixVector3(0, 3, 4));
    e->SetIndex(3);
    e->SetParticleFlagA(7);
    e->SetParticleFlagB(9);
    SeedRandWithOne();
    EmitterParticle p = FreshSlot();
    e->InitParticle(&p, 0.03f);

    // The first number of the sequence is still there to be taken, so setting up the particle drew
    // nothing.
    EXPECT_EQ(kSeedOneDraws[0], win32::CrtRand());
    EXPECT_EQ(HalixVector3(1, 2, 3), p.position);
    EXPECT_EQ(HalixVector3(1, 2, 3), p.origin);
    ExpectVecNear4(HalixVector3(0, 1.2f, 1.6f), p.heading, 1e-6f);
    ExpectVecNear4(HalixVector3(0, 1.2f, 1.6f), p.velocity, 1e-6f);
    EXPECT_EQ(EffectColour(10, 20, 30, 40), p.colour);
    EXPECT_EQ(2.0f, p.remainingLifetime);
    EXPECT_EQ(2.0f, p.totalLifetime);
    EXPECT_EQ(3, p.emitterIndex);
    EXPECT_EQ(7, p.flagA);
    EXPECT_EQ(9, p.flagB);
    EXPECT_EQ(0u, p.subImage);
    EXPECT_EQ(EmitterParticle::PHASE_NORMAL, p.phase);
}

// Eight draws are used: 0 to 3 for red, green, blue and alpha, 4 for the speed of the heading, 5
// for that of the velocity, 6 for the lifetime and 7 for the sub-image. Heading and velocity thus
// share a direction but differ in length. Colours are cut to whole numbers: the draws 41, 18467
// and 6334 give 0, 143 and 49.
TEST(ParticleEmitterTest, OpenRangesDrawColourChannelsSpeedsLifetimeAndSubImageInThatOrder) {
    PointEmitter e;
    e.SetDirection(HalixVector3(1, 0, 0));
    e.SetSpeedRange(1.0f, 3.0f);
    e.SetLifetimeRange(2.0f, 4.0f);
    e.SetColourRange(EffectColour(0, 0, 0, 255), EffectColour(255, 255, 255, 255));
    e.SetSubImageCount(4);
    SeedRandWithOne();
    EmitterParticle p = FreshSlot();
    e.InitParticle(&p, 0.03f);

    EXPECT_EQ(static_cast<int>(SeedOneUnit(0) * 255.0f), p.colour.red);
    EXPECT_EQ(static_cast<int>(SeedOneUnit(1) * 255.0f), p.colour.green);
    EXPECT_EQ(static_cast<int>(SeedOneUnit(2) * 255.0f), p.colour.blue);
    EXPECT_EQ(255, p.colour.alpha);  // its draw is still taken
    EXPECT_NEAR(1.0f + SeedOneUnit(4) * 2.0f, p.heading.x, 1e-5f);
    EXPECT_NEAR(1.0f + SeedOneUnit(5) * 2.0f, p.velocity.x, 1e-5f);
    EXPECT_NEAR(2.0f + SeedOneUnit(6) * 2.0f, p.totalLifetime, 1e-5f);
    // The sub-image uses the raw draw modulo the count, not the fraction that the ranges use.
    EXPECT_EQ(static_cast<uint32_t>(kSeedOneDraws[7]) % 4u, p.subImage);
    EXPECT_EQ(kSeedOneDraws[8], win32::CrtRand());
}

TEST(ParticleEmitterTest, ANonZeroAngleTiltsWithinTheAngleAboutTheDirection) {
    PointEmitter e;
    e.SetAngle(30.0f);
    e.SetDirection(HalixVector3(0, 0, 5));
    ExpectVecNear4(HalixVector3(0, 0, 1), e.GetDirection(), 1e-6f);
    EXPECT_NEAR(0.0f, D3DXVec3Dot(&e.GetDirection(), &e.GetUp()), 1e-6f);
    EXPECT_NEAR(1.0f, D3DXVec3Length(&e.GetUp()), 1e-6f);
    EXPECT_NEAR(30.0f, e.GetAngle(), 1e-4f);

    SeedRandWithOne();
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        HalixVector3 d;
        e.PickDirection(&d);
        EXPECT_NEAR(1.0f, D3DXVec3Length(&d), 1e-5f);
        // The direction is +z, so z of a unit vector is the cosine of the tilt. Rounding can push
        // it just above 1, where acos would return NaN, hence the fmin; the factor turns radians
        // into degrees.
        const float tilt = std::acos(std::fmin(1.0f, d.z)) * 57.29578f;
        EXPECT_LE(tilt, 30.0f + 1e-3f);
        widest = std::fmax(widest, tilt);
    }
    // Without a lower bound, an emitter that hardly tilts at all, or by only half the angle, would
    // pass the limit above.
    EXPECT_GT(widest, 20.0f);
}

TEST(ParticleEmitterTest, EachKindPlacesItsParticleFromItsOwnDraws) {
    const HalixVector3 pos(10, 20, 30);
    {
        SCOPED_TRACE("Box");
        auto e = Quiet<BoxEmitter>();
        e->SetWidth(2.0f);
        e->SetHeight(4.0f);
        e->SetDepth(6.0f);
        e->SetPosition(pos);
        e->SetDirection(HalixVector3(0, 1, 0));  // keeps the box axes
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        // Each axis spreads by half its size around the position. The first draw, 41, maps to
        // about -0.9975, so with a width of 2 the particle lands at x = 9.0025.
        ExpectVecNear4(HalixVector3(10 + (2 * SeedOneUnit(0) - 1), 20 + 2 * (2 * SeedOneUnit(1) - 1),
                                    30 + 3 * (2 * SeedOneUnit(2) - 1)),
                       p.position);
        // With no size set, all three spreads vanish and the particle sits exactly at the
        // position, whatever is drawn.
        auto flat = Quiet<BoxEmitter>();
        flat->SetPosition(pos);
        flat->InitParticle(&p, 0.03f);
        EXPECT_EQ(pos, p.position);
    }
    {
        SCOPED_TRACE("Soul");
        auto e = Quiet<SoulEmitter>();
        e->SetPosition(pos);  // not used: the soul axis runs through the origin
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        // The particle lies on the y axis between 0 and -10; the first draw puts it at about
        // -0.0125.
        ExpectVecNear4(HalixVector3(0, -10 * SeedOneUnit(0), 0), p.position);
    }
    {
        SCOPED_TRACE("Rotation");
        auto e = Quiet<RotationEmitter>();
        e->SetKindValue2(5.0f);
        e->SetPosition(pos);
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        // The angle is a whole number of degrees, the raw draw modulo 360: 41 here. The emitter
        // remembers it. The factor below is half a degree in radians, which is why the degrees are
        // doubled first.
        const int degrees = kSeedOneDraws[0] % 360;
        EXPECT_EQ(degrees, e->GetLastAngleDegrees());
        const float theta = static_cast<float>(2 * degrees) * 0.008726644f;
        ExpectVecNear4(HalixVector3(10 + std::cos(theta) * 5, 20, 30 + std::sin(theta) * 5), p.position);
    }
    {
        SCOPED_TRACE("Fortop");
        auto e = Quiet<FortopEmitter>();
        e->SetKindValue2(4.0f);
        e->SetPosition(pos);
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        // The radius also scales the angle: the draw covers a quarter turn times 4, so a full turn
        // at this radius. The circle lies around the world origin, not around the position set
        // above.
        const float theta = SeedOneUnit(0) * 1.5707963f * 4.0f;
        ExpectVecNear4(HalixVector3(std::cos(theta) * 4, 0, std::sin(theta) * 4), p.position);
        EXPECT_EQ(HalixVector3::Zero, p.origin);
        // The speed of 1 is not applied, so the particle stands still, yet its lifetime is filled
        // in as usual.
        EXPECT_EQ(HalixVector3::Zero, p.heading);
        EXPECT_EQ(HalixVector3::Zero, p.velocity);
        EXPECT_EQ(2.0f, p.totalLifetime);
    }
    {
        SCOPED_TRACE("Sphere");
        auto e = Quiet<SphereEmitter>();
        e->SetKindValue1(7.0f);
        e->SetPosition(pos);
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        // Three draws turn the direction; the particle sits one radius out along it and flies along it.
        EXPECT_EQ(kSeedOneDraws[3], win32::CrtRand());
        const HalixVector3 out = p.position - pos;
        EXPECT_NEAR(7.0f, D3DXVec3Length(&out), 1e-4f);
        // The emitter's own direction is replaced by the one just drawn, so it has to be read
        // after the particle is set up. At speed 1 the heading equals it.
        ExpectVecNear4(out / 7.0f, e->GetDirection());
        ExpectVecNear4(e->GetDirection(), p.heading);
    }
    {
        SCOPED_TRACE("BoneTraceLine");
        auto e = Quiet<BoneTraceLineEmitter>();
        e->SetKindValue1(0.25f);
        e->SetKindValue2(0.75f);
        e->SetLine(HalixVector3(0, 0, 0), HalixVector3(8, 0, 0));
        // The two kind values are fractions of the line: a quarter and three quarters of 8 give 2
        // and 6. One draw then picks a point on the 4 units between them.
        ExpectVecNear4(HalixVector3(2, 0, 0), e->GetSegmentStart());
        ExpectVecNear4(HalixVector3(6, 0, 0), e->GetSegmentEnd());
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        ExpectVecNear4(HalixVector3(2 + 4 * SeedOneUnit(0), 0, 0), p.position);
    }
}

TEST(ParticleEmitterTest, ConcentrationFliesInFromTheSphereOrOutFromTheCentre) {
    for (const char* mode : {"in", "out"}) {
        SCOPED_TRACE(mode);
        auto e = Quiet<ConcentrationEmitter>();
        e->SetSpeed(2.0f);
        e->SetKindValue1(300.0f);
        e->SetMode(mode);
        e->SetPosition(HalixVector3(1, 1, 1));
        e->SetParticleFlagA(5);
        SeedRandWithOne();
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);

        // Three symmetric draws make a vector, which is then normalised. In the first mode the
        // particle starts 300 units out along it and flies back, hence the minus sign; in the
        // second it starts at the centre and flies out. Both move at speed 2.
        HalixVector3 v(2 * SeedOneUnit(0) - 1, 2 * SeedOneUnit(1) - 1, 2 * SeedOneUnit(2) - 1);
        NormalizeInPlace(&v);
        const bool in = std::string(mode) == "in";
        ExpectVecNear4(in ? HalixVector3(HalixVector3(1, 1, 1) + v * 300.0f) : HalixVector3(1, 1, 1),
                       p.position, 1e-3f);
        ExpectVecNear4(v * (in ? -2.0f : 2.0f), p.heading);
        ExpectVecNear4(v * (in ? -2.0f : 2.0f), p.velocity);
        EXPECT_EQ(HalixVector3::Zero, p.origin);
        // The flag set on the emitter is not passed on by this kind.
        EXPECT_EQ(0, p.flagA);
        EXPECT_EQ(kSeedOneDraws[3], win32::CrtRand());
    }
}

// The lifetime takes draw 0 and red takes draw 1, the reverse of the point emitter's order. The
// angle and the speed range are open here but must neither move the particle nor use up a draw
// ahead of these.
TEST(ParticleEmitterTest, SplinterParticlesStandStillAndDrawTheirLifetimeBeforeTheColour) {
    SplinterEmitter e;
    e.SetAngle(45.0f);
    e.SetSpeedRange(1.0f, 5.0f);
    e.SetLifetimeRange(1.0f, 3.0f);
    e.SetColourRange(EffectColour(0, 0, 0, 0), EffectColour(255, 0, 0, 0));
    e.SetParticleFlagA(5);
    e.SetPosition(HalixVector3(4, 5, 6));
    SeedRandWithOne();
    EmitterParticle p = FreshSlot();
    e.InitParticle(&p, 0.03f);

    EXPECT_EQ(HalixVector3(4, 5, 6), p.position);
    EXPECT_NEAR(1.0f + 2.0f * SeedOneUnit(0), p.totalLifetime, 1e-5f);
    EXPECT_EQ(static_cast<int>(SeedOneUnit(1) * 255.0f), p.colour.red);
    EXPECT_EQ(HalixVector3::Zero, p.heading);
    EXPECT_EQ(HalixVector3::Zero, p.velocity);
    EXPECT_EQ(0, p.flagA);
}

// Each shot of a tick is placed one step further along the unit direction, and a particle 2 wide
// gives a step of 1. The first shot is already one step out, not at the position itself. A new
// tick starts the count again, so the shot after it is back at z = 4.
TEST(ParticleEmitterTest, SerialShotsOfOneTickLineUpAlongTheDirection) {
    auto e = Quiet<SerialShotEmitter>();
    e->SetPosition(HalixVector3(1, 2, 3));
    e->SetDirection(HalixVector3(0, 0, 2));
    e->OnEmitTick();
    for (float step : {1.0f, 2.0f, 3.0f}) {
        EmitterParticle p = FreshSlot(2.0f);
        e->InitParticle(&p, 0.03f);
        EXPECT_EQ(HalixVector3(1, 2, 3 + step), p.position);
        EXPECT_EQ(p.position, p.origin);
    }
    e->OnEmitTick();
    EmitterParticle p = FreshSlot(2.0f);
    e->InitParticle(&p, 0.03f);
    EXPECT_EQ(HalixVector3(1, 2, 4), p.position);
}

TEST(ParticleEmitterTest, EmissionCountsCarryOneRemainderAcrossAllEmitters) {
    ParticleEmitter::ResetEmissionRemainder();
    PointEmitter a, b;
    a.SetEmissionRate(2.5f);
    b.SetEmissionRate(0.5f);
    EXPECT_EQ(0, b.GetEmissionCount(0.0f));
    EXPECT_EQ(3, a.GetEmissionCount(0.0f));  // b's half is a's to spend
    EXPECT_EQ(2, a.GetEmissionCount(0.0f));
    // Half-way to the second rate, plus the half carried: 3.5 + 0.5.
    a.SetSecondEmissionRate(4.5f);
    EXPECT_EQ(4, a.GetEmissionCount(0.5f));
    ParticleEmitter::ResetEmissionRemainder();
}

// The last frame handed on is half the length of the range, without the first frame added: 2 to 8
// becomes 2 to 3. For 5 to 1 the half is -2, and the two ends come out in ascending order, -2 to
// 5. A grid with no columns falls back to one by one. In the last case the length is 4294967295,
// which needs more than 32 bits; wrapped, its half would be 0 instead of 2147483647.
TEST(ParticleEmitterTest, ParticlesPlayTheFirstHalfOfTheFrameRange) {
    struct Case {
        int32_t columns, rows, first, last;
        uint32_t wantColumns, wantRows;
        int32_t wantFirst, wantLast;
    } cases[] = {
        {4, 2, 0, 7, 4, 2, 0, 3},
        {4, 4, 2, 8, 4, 4, 2, 3},
        {4, 4, 5, 1, 4, 4, -2, 5},  // the negative half-range goes in as it is
        {0, 11, 0, 0, 1, 1, 0, 0},
        {1, 1, -1, -1, 1, 1, 0, 0},
        {3, 3, -2147483647 - 1, 2147483647, 3, 3, -2147483647 - 1, 2147483647},  // no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        auto e = Quiet<PointEmitter>();
        e->SetFrameAnimation(c.columns, c.rows, c.first, c.last, 0.25f);
        EmitterParticle p = FreshSlot();
        e->InitParticle(&p, 0.03f);
        EXPECT_EQ(c.wantColumns, p.animation.GetColumns());
        EXPECT_EQ(c.wantRows, p.animation.GetRows());
        EXPECT_EQ(c.wantFirst, p.animation.GetFirstFrame());
        EXPECT_EQ(c.wantLast, p.animation.GetLastFrame());
        EXPECT_EQ(0.25f, p.animation.GetInterval());
    }
}

// The kind stored in the file decides the result: 3 gives a table, 0 a curve, and 4 neither. The
// files go below bitmaps/effect because the emitter is given only the root directory and a bare
// file name.
TEST(ParticleEmitterTest, PathFilesLoadOnceIntoACurveOrAKeyTable) {
    testsupport::BugReportScope reports;
    testsupport::TempDir dir;
    const std::vector<fixtures::PathKey> keys = {{0, 0, 0, 0.0f}, {4, 0, 0, 2.0f}, {4, 3, 0, 5.0f}};
    dir.Write("bitmaps/effect/line.pth", fixtures::EmitterPathFile(3, keys));
    dir.Write("bitmaps/effect/curve.pth", fixtures::EmitterPathFile(0, keys));
    dir.Write("bitmaps/effect/other.pth", fixtures::EmitterPathFile(4, keys));

    PointEmitter table;
    table.SetPathFileName("line.pth");
    table.LoadPath(dir.Path());
    ASSERT_NE(nullptr, table.GetPathTable());
    EXPECT_EQ(nullptr, table.GetPathCurve());
    HalixVector3 at;
    ASSERT_TRUE(table.GetPathPosition(1.0f, &at));
    // The value 1 is halfway along the first segment, whose values run from 0 to 2.
    ExpectVecNear(HalixVector3(2, 0, 0), at);
    // Read once: a changed file is not read again.
    dir.Write("bitmaps/effect/line.pth", fixtures::EmitterPathFile(3, {{9, 9, 9, 0.0f}, {9, 9, 9, 1.0f}}));
    table.LoadPath(dir.Path());
    ASSERT_TRUE(table.GetPathPosition(1.0f, &at));
    ExpectVecNear(HalixVector3(2, 0, 0), at);

    PointEmitter curve;
    curve.SetPathFileName("curve.pth");
    curve.LoadPath(dir.Path());
    ASSERT_NE(nullptr, curve.GetPathCurve());
    ASSERT_TRUE(curve.GetPathPosition(2.0f, &at));
    ExpectVecNear(HalixVector3(4, 0, 0), at);  // through its keys

    for (const char* name : {"other.pth", "missing.pth", ""}) {
        SCOPED_TRACE(name);
        PointEmitter none;
        none.SetPathFileName(name);
        none.LoadPath(dir.Path());
        EXPECT_EQ(nullptr, none.GetPathCurve());
        EXPECT_EQ(nullptr, none.GetPathTable());
        // With neither a curve nor a table the lookup reports failure through its return value, so
        // a caller has to check it before using the position.
        EXPECT_FALSE(none.GetPathPosition(1.0f, &at));
    }
}
