/*
 * Checks the particle system manager against its real built-in factories: lookup by name, the log
 * left by a miss, replacement of a factory, and the values new emitters and affectors start with.
 * The fixture installs a fresh manager for each test and collects log lines in a vector, so a test
 * can assert on both results and silence. Objects come back from the manager as raw pointers that
 * the caller owns, and the fixture's two helpers wrap them at once. Two tests drop the manager
 * midway to see what survives it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "effect/BoneTraceLineEmitter.h"
#include "effect/ConcentrationEmitter.h"
#include "effect/FortopEmitter.h"
#include "effect/LinearForceAffector.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"
#include "effect/PointEmitter.h"
#include "effect/RotationEmitter.h"
#include "effect/SphereEmitter.h"

namespace {

class ManagerTest : public ::testing::Test {
protected:
    // The sink is set before the manager is installed, so a line logged during installation would
    // also land in m_Lines.
    void SetUp() override {
        ResetClientLogOnceForTesting();
        SetClientLogSink([this](std::string_view line) { m_Lines.emplace_back(line); });
        m_Manager.reset(InstallParticleSystemManager(nullptr));
    }
    // The manager goes first, while the sink can still take a line. The sink captures this
    // fixture, so it must be cleared before the fixture dies.
    void TearDown() override {
        m_Manager.reset();
        SetClientLogSink(nullptr);
    }
    // An unknown name yields an empty pointer, which the tests compare with nullptr.
    std::unique_ptr<ParticleEmitter> Emitter(const char* name) {
        return std::unique_ptr<ParticleEmitter>(m_Manager->CreateEmitter(EffectTypeName(name)));
    }
    std::unique_ptr<ParticleAffector> Affector(const char* name) {
        return std::unique_ptr<ParticleAffector>(m_Manager->CreateAffector(EffectTypeName(name)));
    }

    std::unique_ptr<ParticleSystemManager> m_Manager;
    std::vector<std::string> m_Lines;
};

// Makes Spheres under the name "Point".
class PointAsSphereFactory : public ParticleEmitterFactory {
public:
    // Shares its name with a built-in kind, so adding it hits an existing entry instead of growing
    // the table.
    EffectTypeName GetName() const override { return EffectTypeName("Point"); }
    ParticleEmitter* CreateEmitter() const override { return new SphereEmitter; }
};

}  // namespace

TEST_F(ManagerTest, InstallingRegistersEveryBuiltInKindUnderItsExactName) {
    EXPECT_EQ(m_Manager.get(), ParticleSystemManager::GetInstance());
    // The totals match the lengths of the two name lists below, so an extra or missing
    // registration fails even if the listed names resolve.
    EXPECT_EQ(10u, m_Manager->GetEmitterFactoryCount());
    EXPECT_EQ(5u, m_Manager->GetAffectorFactoryCount());
    for (const char* name : {"Point", "Box", "Rotation", "Concentration", "SerialShot", "Fortop", "Sphere",
                             "Soul", "Splinter", "BoneTraceLineEmitter"}) {
        auto e = Emitter(name);
        ASSERT_NE(nullptr, e) << name;
        EXPECT_EQ(name, e->GetTypeName().GetString());
    }
    // The names are matched exactly, so their spelling here is part of the contract.
    for (const char* name :
         {"LinearForce", "ColourFader", "Circle", "RandForce", "CheckCollisionToTerrian"}) {
        auto a = Affector(name);
        ASSERT_NE(nullptr, a) << name;
        EXPECT_EQ(name, a->TypeName());
    }
    EXPECT_TRUE(m_Lines.empty());
    // Destroying the manager must also clear the global pointer, or GetInstance would hand out a
    // dead object.
    m_Manager.reset();
    EXPECT_EQ(nullptr, ParticleSystemManager::GetInstance());
}

TEST_F(ManagerTest, UnknownNamesGiveNullAndOneLogLineEach) {
    // Near misses: wrong case, a shortened name, a trailing space, nothing at all, and a name that
    // exists only among the affectors.
    for (const char* name : {"point", "BoneTraceLine", "Point ", "", "LinearForce"})
        EXPECT_EQ(nullptr, Emitter(name)) << name;
    for (const char* name : {"linearforce", "Point"}) EXPECT_EQ(nullptr, Affector(name)) << name;
    EXPECT_EQ(nullptr, Emitter("point"));
    // Five emitter misses and two affector misses make 7; the repeated "point" adds no line.
    ASSERT_EQ(7u, m_Lines.size());
    EXPECT_EQ(
        "  point \xb4\xc2 \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 \xbe\xca\xb4\xc2 Paticle Emitter "
        "\xc5\xb8\xc0\xd4\xc0\xd4\xb4\xcf\xb4\xd9",
        m_Lines[0]);
    // Indices 0 to 4 hold the emitter misses, so 5 is the first affector miss.
    EXPECT_NE(std::string::npos, m_Lines[5].find("Paticle Affector"));
    // A name that is a format is only text.
    EXPECT_EQ(nullptr, Emitter("%s%n%s"));
    EXPECT_NE(std::string::npos, m_Lines.back().find("%s%n%s"));
}

TEST_F(ManagerTest, ALaterFactoryReplacesAndEveryCreationIsANewObject) {
    auto first = Emitter("Point");
    auto second = Emitter("Point");
    EXPECT_NE(first.get(), second.get());
    first->SetEmissionRate(99.0f);
    EXPECT_EQ(10.0f, second->GetEmissionRate());
    EXPECT_NE(nullptr, dynamic_cast<PointEmitter*>(first.get()));

    // Passed as a raw pointer because the manager takes ownership of it.
    auto* later = new PointAsSphereFactory;
    m_Manager->AddEmitterFactory(later);
    EXPECT_EQ(10u, m_Manager->GetEmitterFactoryCount());
    // The temporary emitter lives until the end of the full expression, so the cast pointer is
    // still valid when compared.
    EXPECT_NE(nullptr, dynamic_cast<SphereEmitter*>(Emitter("Point").get()));
    // The same factory registered again is kept, not deleted under its own entry.
    m_Manager->AddEmitterFactory(later);
    EXPECT_NE(nullptr, dynamic_cast<SphereEmitter*>(Emitter("Point").get()));
    // Objects already made outlive the manager.
    m_Manager.reset();
    EXPECT_EQ(99.0f, first->GetEmissionRate());
}

TEST_F(ManagerTest, EmittersStartWithTheirKindsDirectionsAndTheSharedDefaults) {
    const HalixVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        const char* name;
        HalixVector3 direction, up;
    } cases[] = {
        {"Point", x, z},         {"Splinter", x, z},   {"Box", z, y},      {"BoneTraceLineEmitter", z, y},
        {"Sphere", z, z},        {"Soul", z, z},       {"Rotation", z, z}, {"Fortop", z, z},
        {"Concentration", z, z}, {"SerialShot", z, z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Emitter(c.name);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(c.direction, e->GetDirection());
        EXPECT_EQ(c.up, e->GetUp());
        EXPECT_EQ(10.0f, e->GetEmissionRate());
        EXPECT_EQ(1.0f, e->GetMinSpeed());
        EXPECT_EQ(1.0f, e->GetMaxSpeed());
        EXPECT_EQ(5.0f, e->GetMinLifetime());
        EXPECT_EQ(5.0f, e->GetMaxLifetime());
        EXPECT_EQ(0.0f, e->GetAngle());
        EXPECT_EQ(EffectColour(255, 255, 255, 255), e->GetColourStart());
        EXPECT_EQ(EffectColour(255, 255, 255, 255), e->GetColourEnd());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((ResHandle{0xFFFFFFFFu, 0xFFFFFFFFu}), e->GetTextureHandle());
        EXPECT_EQ(1, e->GetFrameColumns());
        EXPECT_EQ(1, e->GetFrameRows());
        EXPECT_EQ(1.0f, e->GetFrameInterval());
        EXPECT_EQ(0u, e->GetBurstCount());
    }
    // Casting to a reference throws on a wrong type, so a mismatch fails the test instead of
    // reading through null.
    EXPECT_EQ(3.0f, dynamic_cast<SphereEmitter&>(*Emitter("Sphere")).GetRadius());
    EXPECT_EQ(3.0f, dynamic_cast<RotationEmitter&>(*Emitter("Rotation")).GetRadius());
    EXPECT_EQ(3.0f, dynamic_cast<FortopEmitter&>(*Emitter("Fortop")).GetRadius());
    auto concentration = Emitter("Concentration");
    EXPECT_EQ(300.0f, dynamic_cast<ConcentrationEmitter&>(*concentration).GetRadius());
    EXPECT_EQ("in", dynamic_cast<ConcentrationEmitter&>(*concentration).GetMode());
    auto force = Affector("LinearForce");
    EXPECT_EQ(HalixVector3(0, -100, 0), force->GetForce());
    EXPECT_EQ(ParticleAffector::APPLY_ADD, force->GetApplication());
}
