// The emitter and affector records of an emitter particle system, written field by field and read by
// the effect-file reader into the emitters and affectors of the item's system.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "effect/BoxEmitter.h"
#include "effect/CircleAffector.h"
#include "effect/ConcentrationEmitter.h"
#include "effect/EffectBinaryFile.h"
#include "effect/EffectFileSource.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"
#include "effect/SphereEmitter.h"
#include "fixtures/EffectFileWriter.h"

namespace {

// Writes one item to bytes, reads it back and keeps the template that was filled. The settings
// that Read returns belong to that template, so they hold only until the next Read in the same
// test, which replaces it.
class EmitterRecordTest : public ::testing::Test {
protected:
    // One kind-2 item with the given records, read as the reader reads it.
    const EmitterSystemSettings& Read(const std::vector<fixtures::EbfEmitter>& emitters,
                                      const std::vector<fixtures::EbfAffector>& affectors = {}) {
        fixtures::EbfItem item;
        item.emitters = emitters;
        item.affectors = affectors;
        item.dataBlock = "\x01\x02";
        // The four extra bytes stand for whatever follows the item. If exactly 4 remain
        // afterwards, the reader has consumed the whole item and has not run into its neighbour.
        const std::string bytes = fixtures::WriteItem(2, item) + "tail";
        EffectFileSource file(bytes.data(), bytes.size());
        read = std::make_unique<EmitterSystemPartTemplate>();
        ReadEmitterSystemPartTemplate(&file, read.get());
        left = file.Remaining();
        return read->GetSystem();
    }

    // Emitters and affectors are made only while a manager is installed, so it has to exist before
    // the first Read. Declared before the template, it is also destroyed after it.
    std::unique_ptr<ParticleSystemManager> manager{InstallParticleSystemManager(nullptr)};
    std::unique_ptr<EmitterSystemPartTemplate> read;
    size_t left = 0;
};

// Nearly every field gets a value of its own, so that two fields swapped in the record layout show
// up as a mismatch.
TEST_F(EmitterRecordTest, APointEmitterTakesEveryCommonSettingAndNoTypeSetting) {
    fixtures::EbfEmitter e;
    e.type = "Point";
    e.offset = {1, 2, 3};
    e.emissionRate = 12;
    e.direction = {0, 0, 1};
    e.angle = 90;
    e.minSpeed = 2;
    e.maxSpeed = 4;
    e.minLife = 0.5f;
    e.maxLife = 1.5f;
    e.flagA = 1;
    e.colourStart = {10, 20, 30, 40};
    e.colourEnd = {50, 60, 70, 80};
    e.texture = "spark.dds";
    e.endingPhase = 0.75f;
    e.bone = "Bip01";
    e.targetBone = "Struck_bone";
    e.burstCount = 3;
    e.burstSize = 9;
    e.secondRate = 6;
    e.lifetimeBySystemAge = 1;
    e.subImages = 4;
    e.blendNormal = 1;
    e.blendEnding = 10;
    e.pathFile = "ring.pth";
    e.pathTimeOffset = 0.25f;
    e.frameColumns = 4;
    e.frameRows = 2;
    e.lastFrame = 7;
    e.frameInterval = 0.1f;
    e.typeBlock.fill(0x41);  // a type block that a point emitter never reads
    // A second record directly behind the first is read correctly only if the first was taken at
    // its exact size. The two are otherwise equal, so the index is what tells the results apart.
    fixtures::EbfEmitter second = e;
    second.type = "Point";
    const EmitterSystemSettings& system = Read({e, second});
    EXPECT_EQ(left, 4u) << "every record consumed, nothing more";
    ASSERT_EQ(system.emitters.size(), 2u);
    const ParticleEmitter& p = *system.emitters[0];
    EXPECT_EQ(p.TypeName(), "Point");
    EXPECT_EQ(p.GetIndex(), 0);
    EXPECT_EQ(system.emitters[1]->GetIndex(), 1);
    EXPECT_EQ(p.GetOffset(), HalixVector3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.GetEmissionRate(), 12.0f);
    EXPECT_EQ(p.GetEmitDirection(), HalixVector3(0, 0, 1));
    EXPECT_NEAR(p.GetAngle(), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.GetMinSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(p.GetMaxSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(p.GetMinLifetime(), 0.5f);
    EXPECT_FLOAT_EQ(p.GetMaxLifetime(), 1.5f);
    EXPECT_EQ(p.GetParticleFlagA(), 1);
    // Left unset in the record: the 1 stored for the first flag must not spill into the second.
    EXPECT_EQ(p.GetParticleFlagB(), 0);
    EXPECT_EQ(p.GetColourStart(), EffectColour(10, 20, 30, 40));
    EXPECT_EQ(p.GetColourEnd(), EffectColour(50, 60, 70, 80));
    EXPECT_EQ(p.GetTextureName(), "spark.dds");
    EXPECT_FLOAT_EQ(p.GetEndingPhaseFraction(), 0.75f);
    EXPECT_EQ(p.GetBoneName(), "Bip01");
    EXPECT_EQ(p.GetTargetBoneName(), "Struck_bone");
    EXPECT_EQ(p.GetBurstCount(), 3u);
    EXPECT_EQ(p.GetBurstSize(), 9u);
    EXPECT_FLOAT_EQ(p.GetSecondEmissionRate(), 6.0f);
    EXPECT_TRUE(p.GetLifetimeBySystemAge());
    EXPECT_EQ(p.GetSubImageCount(), 4u);
    EXPECT_EQ(p.GetBlendNormal(), 1);
    EXPECT_EQ(p.GetBlendEnding(), 10);
    EXPECT_EQ(p.GetPathFileName(), "ring.pth");
    EXPECT_FLOAT_EQ(p.GetPathTimeOffset(), 0.25f);
    EXPECT_EQ(p.GetFrameColumns(), 4);
    EXPECT_EQ(p.GetFrameRows(), 2);
    EXPECT_EQ(p.GetLastFrame(), 7);
    EXPECT_FLOAT_EQ(p.GetFrameInterval(), 0.1f);
}

TEST_F(EmitterRecordTest, ColourChannelsOutsideTheByteRangeAreClampedAndPickedWithin) {
    fixtures::EbfEmitter e;
    e.type = "Point";
    // Red starts at the lowest 32-bit number and must end at 0, not wrap round; 300 becomes 255
    // and, in the end colour, -1 becomes 0. Blue therefore runs downwards, from 255 to 0, and
    // picking has to cope with a start above its end.
    e.colourStart = {INT32_MIN, 0, 300, 255};
    e.colourEnd = {63, INT32_MAX, -1, 255};
    const EmitterSystemSettings& system = Read({e});
    ASSERT_EQ(system.emitters.size(), 1u);
    ParticleEmitter& p = *system.emitters[0];
    EXPECT_EQ(p.GetColourStart(), EffectColour(0, 0, 255, 255));
    EXPECT_EQ(p.GetColourEnd(), EffectColour(63, 255, 0, 255));
    // The picks are random, so the check is on bounds: red stays within 0 to 63, and alpha, whose
    // two ends are equal, is 255 each time.
    for (int i = 0; i < 50; ++i) {
        EffectColour c;
        p.PickColour(&c);
        EXPECT_TRUE(c.red >= 0 && c.red <= 63 && c.green >= 0 && c.green <= 255 && c.blue >= 0 &&
                    c.blue <= 255 && c.alpha == 255);
    }
}

// Takes offsets counted from the start of the record, as the reader's layout does, and turns them
// into places in the type block, which begins at 932. With 112 bytes in the block, 1040 is the
// last offset at which a float fits: 1040 - 932 + 4 = 112. An offset below 932 would wrap round,
// since the subtraction is unsigned.
void PutFloat(std::array<uint8_t, 112>& block, size_t recordOffset, float value) {
    std::memcpy(block.data() + (recordOffset - 932), &value, 4);
}

// All types share one block and each reads only its own part of it, so every record here fills
// just the places its type should look at, plus one stray value for the box.
TEST_F(EmitterRecordTest, TypeSettingsComeFromTheirOwnOffsets) {
    fixtures::EbfEmitter box;
    box.type = "Box";
    PutFloat(box.typeBlock, 932, 10);
    PutFloat(box.typeBlock, 936, 20);
    PutFloat(box.typeBlock, 940, 30);
    PutFloat(box.typeBlock, 1040, 99);  // the sphere's field: not for a box
    fixtures::EbfEmitter concentration;
    concentration.type = "Concentration";
    // The mode text begins 16 bytes into the block, behind the three floats of a box and four
    // bytes more.
    std::memcpy(concentration.typeBlock.data() + (948 - 932), "inward", 6);
    fixtures::EbfEmitter sphere;
    sphere.type = "Sphere";
    PutFloat(sphere.typeBlock, 1040, 55);
    const EmitterSystemSettings& system = Read({box, concentration, sphere});
    ASSERT_EQ(system.emitters.size(), 3u);
    // The cast proves that the type name in the record chose the class; the assertion after it
    // stops the test before a null pointer is used.
    const auto* b = dynamic_cast<const BoxEmitter*>(system.emitters[0].get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetWidth(), 10.0f);
    EXPECT_EQ(b->GetHeight(), 20.0f);
    EXPECT_EQ(b->GetDepth(), 30.0f);
    const auto* c = dynamic_cast<const ConcentrationEmitter*>(system.emitters[1].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetMode(), "inward");
    const auto* s = dynamic_cast<const SphereEmitter*>(system.emitters[2].get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRadius(), 55.0f);
}

// An affector record has room for the fields of several types at once. The first one carries both
// a linear and a random force with different numbers, and only the random pair may arrive: force
// (1, 2, 3) with application 0, not (9, 9, 9) with 2.
TEST_F(EmitterRecordTest, AffectorsTakeOnlyTheirOwnFields) {
    fixtures::EbfAffector rand;
    rand.type = "RandForce";
    rand.stored = 77;
    rand.linearForce = {9, 9, 9};
    rand.linearApplication = 2;
    rand.randForce = {1, 2, 3};
    rand.randApplication = 0;
    fixtures::EbfAffector circle;
    circle.type = "Circle";
    // The three numbers are pull, lift and speed, in that order.
    circle.circle = {0.5f, 1.5f, 2.5f};
    const EmitterSystemSettings& system = Read({}, {rand, circle});
    ASSERT_EQ(system.affectors.size(), 2u);
    const ParticleAffector& r = *system.affectors[0];
    EXPECT_EQ(r.GetForce(), HalixVector3(1, 2, 3));
    EXPECT_EQ(r.GetApplication(), 0);
    EXPECT_EQ(r.GetStoredValue(), 77);
    const auto* c = dynamic_cast<const CircleAffector*>(system.affectors[1].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetPull(), 0.5f);
    EXPECT_EQ(c->GetLift(), 1.5f);
    EXPECT_EQ(c->GetSpeed(), 2.5f);
}

// The unknown record comes first in both lists, so the known one behind it is read correctly only
// if the reader steps over the full size of a record it cannot use.
TEST_F(EmitterRecordTest, UnknownTypesAreSkippedWithTheirBytes) {
    fixtures::EbfEmitter unknown, point;
    unknown.type = "Comet";
    point.type = "Point";
    point.emissionRate = 3;
    fixtures::EbfAffector strange, fader;
    strange.type = "Gravity";
    fader.type = "ColourFader";
    const EmitterSystemSettings& system = Read({unknown, point}, {strange, fader});
    EXPECT_EQ(left, 4u);
    ASSERT_EQ(system.emitters.size(), 1u);
    EXPECT_EQ(system.emitters[0]->TypeName(), "Point");
    // Indices count the emitters that were made, not the records: the point emitter is second in
    // the file but gets index 0.
    EXPECT_EQ(system.emitters[0]->GetIndex(), 0);
    EXPECT_FLOAT_EQ(system.emitters[0]->GetEmissionRate(), 3.0f);
    ASSERT_EQ(system.affectors.size(), 1u);
    EXPECT_EQ(system.affectors[0]->GetTypeName().GetString(), "ColourFader");
    EXPECT_EQ(read->GetEmitterRecords().size(), 2u) << "the records themselves are kept";

    // Without a manager nothing is made, and the records are still read past.
    manager.reset();
    // This Read replaces the template, so the settings reference taken above must not be used from
    // here on.
    const EmitterSystemSettings& none = Read({point}, {fader});
    EXPECT_TRUE(none.emitters.empty());
    EXPECT_TRUE(none.affectors.empty());
    EXPECT_EQ(left, 4u);
}

}  // namespace
