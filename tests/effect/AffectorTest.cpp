/*
 * Checks how the particle affectors change velocity and colour, against results worked out by
 * hand. Each test fills a ParticleTestSet, sets up an affector, calls Affect with a time step and
 * reads the particles through the references it kept. The random generator is shared by the whole
 * program, so tests that depend on its draws seed it just before Affect and then look at the next
 * draw to see how many were used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effect/CheckCollisionToTerrianAffector.h"
#include "effect/CircleAffector.h"
#include "effect/ColourFaderAffector.h"
#include "effect/LinearForceAffector.h"
#include "effect/ParticleTestSet.h"
#include "effect/PointEmitter.h"
#include "effect/RandForceAffector.h"
#include "platform/win32/Crt.h"

namespace {

// One moving particle with a heading, and a gone entry the affectors must step over.
EmitterParticle& OneParticle(ParticleTestSet& set) {
    // Added first, so an affector that stopped at a gone entry would never reach the particle.
    set.AddGone();
    EmitterParticle& p = set.Add();
    p.velocity = HalixVector3(1, 2, 3);
    p.heading = HalixVector3(0, 10, 0);
    return p;
}

}  // namespace

TEST(ParticleAffectorTest, ForceAffectorsApplyTheForceByApplicationMode) {
    const float t = 0.05f;
    const HalixVector3 f(0, -100, 0);
    const HalixVector3 v0(1, 2, 3);
    const HalixVector3 h(0, 10, 0);
    // The force is 100 long, so T = 0.05 makes it 5. Multiply gives v0 * (5 + 1) * 0.05 = (0.3,
    // 0.6, 0.9), and average gives (0, -90, 0) * 0.5 * 0.05 = (0, -2.25, 0). Modes 7 and -1 match
    // no case and must leave v0 as it was.
    struct Case {
        int mode;
        HalixVector3 linear;  // expected velocity after one LinearForce tick
    } cases[] = {
        {ParticleAffector::APPLY_ADD, HalixVector3(1, 2 - 0.25f, 3)},  // the force scaled by T twice
        {ParticleAffector::APPLY_MULTIPLY, v0 * ((5.0f + 1.0f) * t)},
        {ParticleAffector::APPLY_AVERAGE, (f + h) * 0.5f * t},  // replaced
        {7, v0},
        {-1, v0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ParticleTestSet set;
        EmitterParticle& p = OneParticle(set);
        LinearForceAffector linear;
        linear.SetForce(f);
        linear.SetApplication(c.mode);
        linear.Affect(set, t);
        ExpectVecNear(c.linear, p.velocity);
    }
    // RandForce adds the average instead of replacing, and leaves unknown modes alone without a draw.
    for (int mode : {static_cast<int>(ParticleAffector::APPLY_AVERAGE), 7}) {
        ParticleTestSet set;
        EmitterParticle& p = OneParticle(set);
        RandForceAffector rand;
        rand.SetForce(f);
        rand.SetApplication(mode);
        SeedRandWithOne();
        rand.Affect(set, t);
        ExpectVecNear(mode == 7 ? v0 : HalixVector3(v0 + (f + h) * 0.5f * t), p.velocity);
        // The next draw is still the first after seeding, so neither mode used the generator;
        // average works with the force unturned.
        EXPECT_EQ(kSeedOneDraws[0], win32::CrtRand());
    }
}

TEST(ParticleAffectorTest, RandForceTurnsItsForceOncePerTickWithinHalfATurn) {
    ParticleTestSet set;
    EmitterParticle& a = set.Add();
    // The reference to a is held across this second Add, so the set has to keep its entries in
    // place as it grows.
    EmitterParticle& b = set.Add();
    RandForceAffector rand;
    rand.SetForce(HalixVector3(0, 10, 0));
    SeedRandWithOne();
    rand.Affect(set, 0.5f);
    // Two draws per tick (the angle, then the spin), whatever the particle count.
    EXPECT_EQ(kSeedOneDraws[2], win32::CrtRand());
    EXPECT_EQ(a.velocity, b.velocity);
    // The particles start at rest and gain the turned force times T, so dividing by T gives the
    // force back. Turning must not change its length of 10.
    const HalixVector3 turned = a.velocity / 0.5f;
    EXPECT_NEAR(10.0f, D3DXVec3Length(&turned), 1e-4f);
    // The force pointed along +y, so y / 10 is the cosine of the turn. acos gives 0 to pi and
    // loses the direction, which is why only the size of the angle is compared.
    const float angle = std::acos(turned.y / 10.0f);
    EXPECT_NEAR(SeedOneUnit(0) * 3.141592f, angle, 1e-3f);

    // Multiply scales by T x (|R| + 1).
    ParticleTestSet scaled;
    EmitterParticle& p = scaled.Add();
    p.velocity = HalixVector3(1, 1, 1);
    rand.SetApplication(ParticleAffector::APPLY_MULTIPLY);
    rand.Affect(scaled, 0.5f);
    // 0.5 * (10 + 1) = 5.5. Only the force's length counts here, so the result does not depend on
    // the draws and needs no new seed.
    ExpectVecNear(HalixVector3(5.5f, 5.5f, 5.5f), p.velocity, 1e-4f);
}

TEST(ParticleAffectorTest, ColourFaderStepsWholeAmountsPerTickAndStopsAtTheChannelEnds) {
    ParticleTestSet set;
    set.AddGone();
    EmitterParticle& p = set.Add();
    p.colour = EffectColour(200, 240, 10, 100);
    ColourFaderAffector fader;
    fader.SetRed(20);             // 0.6 per tick: nothing
    fader.SetGreen(255);          // 7 per tick
    fader.SetBlue(-200);          // fades by 6
    fader.SetApplication(40000);  // alpha: far more than a channel holds
    fader.Affect(set, 0.03f);
    EXPECT_EQ(EffectColour(200, 247, 4, 255), p.colour);
    fader.Affect(set, 0.03f);
    fader.Affect(set, 0.03f);
    // Fractions are cut off at each tick and not carried over: red would otherwise have gained 1.8
    // after three ticks. Green goes 247, 254, then stops at 255; blue goes 4, then stops at 0.
    EXPECT_EQ(EffectColour(200, 255, 0, 255), p.colour);
}

TEST(ParticleAffectorTest, CircleTurnsVelocityAroundTheParticlesEmitter) {
    ParticleTestSet set;
    auto emitter = std::make_unique<PointEmitter>();
    emitter->SetPosition(HalixVector3(10, 0, 10));
    set.AddEmitter(std::move(emitter));
    EmitterParticle& off = set.Add();
    off.position = HalixVector3(13, 5, 14);  // horizontal offset (3, 4)
    EmitterParticle& centred = set.Add();
    centred.position = HalixVector3(10, 0, 10);
    EmitterParticle& orphan = set.Add();
    // The set has one emitter, so index 5 refers to none and the particle must keep its velocity.
    orphan.emitterIndex = 5;
    orphan.velocity = HalixVector3(1, 1, 1);

    CircleAffector circle;
    circle.SetSpeed(2.0f);
    circle.Affect(set, 0.1f);
    EXPECT_NEAR(0.0f, off.velocity.y, 1e-6f);
    EXPECT_NEAR(2.0f, D3DXVec3Length(&off.velocity), 1e-5f);
    const HalixVector3 offset(3, 0, 4);
    EXPECT_NEAR(0.0f, D3DXVec3Dot(&off.velocity, &offset), 1e-5f);
    EXPECT_EQ(HalixVector3(1, 1, 1), orphan.velocity);

    circle.SetPull(10.0f);
    circle.SetLift(3.0f);
    circle.Affect(set, 0.1f);
    // A particle at the emitter's centre has no direction to turn or be pulled in, so only the
    // lift is left: 3 * 0.1 = 0.3.
    ExpectVecNear(HalixVector3(0, 0.3f, 0), centred.velocity);
    // The pull draws the particle in along its unit offset.
    HalixVector3 n(3, 5, 4);
    NormalizeInPlace(&n);
    // A quarter turn of the horizontal offset: (3, 4) gives (-0.8, 0, 0.6). The pull uses the full
    // offset including height, 10 * 0.1 = 1 along n. The turning speed appears once after two
    // ticks, so Affect replaces the velocity.
    HalixVector3 tangent(-n.z, 0, n.x);
    NormalizeInPlace(&tangent);
    ExpectVecNear(tangent * 2.0f - n * 1.0f + HalixVector3(0, 0.3f, 0), off.velocity);
}

TEST(ParticleAffectorTest, TerrainCollisionAffectorLeavesParticlesAlone) {
    ParticleTestSet set;
    EmitterParticle& p = OneParticle(set);
    // A copy, because p refers to the particle in the set and would change along with it.
    const EmitterParticle before = p;
    CheckCollisionToTerrianAffector().Affect(set, 0.05f);
    EXPECT_EQ(before.velocity, p.velocity);
    EXPECT_EQ(before.colour, p.colour);
    EXPECT_EQ(before.position, p.position);
}
