#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "effect/BoneTraceLineEmitter.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"
#include "effect/PointEmitter.h"
#include "effect/SphereEmitter.h"

namespace {

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClientLogOnceForTesting();
        SetClientLogSink([this](std::string_view line) { m_Lines.emplace_back(line); });
        m_Manager.reset(InstallParticleSystemManager(nullptr));
    }
    void TearDown() override {
        m_Manager.reset();
        SetClientLogSink(nullptr);
    }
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
    EffectTypeName GetName() const override { return EffectTypeName("Point"); }
    ParticleEmitter* CreateEmitter() const override { return new SphereEmitter; }
};

}  // namespace

TEST_F(ManagerTest, InstallingRegistersEveryBuiltInKindUnderItsExactName) {
    EXPECT_EQ(m_Manager.get(), ParticleSystemManager::GetInstance());
    EXPECT_EQ(10u, m_Manager->GetEmitterFactoryCount());
    EXPECT_EQ(5u, m_Manager->GetAffectorFactoryCount());
    for (const char* name : {"Point", "Box", "Rotation", "Concentration", "SerialShot", "Fortop", "Sphere",
                             "Soul", "Splinter", "BoneTraceLineEmitter"}) {
        auto e = Emitter(name);
        ASSERT_NE(nullptr, e) << name;
        EXPECT_EQ(name, e->GetTypeName().GetString());
    }
    for (const char* name :
         {"LinearForce", "ColourFader", "Circle", "RandForce", "CheckCollisionToTerrian"}) {
        auto a = Affector(name);
        ASSERT_NE(nullptr, a) << name;
        EXPECT_EQ(name, a->TypeName());
    }
    EXPECT_TRUE(m_Lines.empty());
    m_Manager.reset();
    EXPECT_EQ(nullptr, ParticleSystemManager::GetInstance());
}

TEST_F(ManagerTest, UnknownNamesGiveNullAndOneLogLineEach) {
    for (const char* name : {"point", "BoneTraceLine", "Point ", "", "LinearForce"})
        EXPECT_EQ(nullptr, Emitter(name)) << name;
    for (const char* name : {"linearforce", "Point"}) EXPECT_EQ(nullptr, Affector(name)) << name;
    EXPECT_EQ(nullptr, Emitter("point"));
    ASSERT_EQ(7u, m_Lines.size());
    EXPECT_EQ(
        "  point \xb4\xc2 \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 \xbe\xca\xb4\xc2 Paticle Emitter "
        "\xc5\xb8\xc0\xd4\xc0\xd4\xb4\xcf\xb4\xd9",
        m_Lines[0]);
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

    m_Manager->AddEmitterFactory(new PointAsSphereFactory);
    EXPECT_EQ(10u, m_Manager->GetEmitterFactoryCount());
    EXPECT_NE(nullptr, dynamic_cast<SphereEmitter*>(Emitter("Point").get()));
    // Objects already made outlive the manager.
    m_Manager.reset();
    EXPECT_EQ(99.0f, first->GetEmissionRate());
}
