// The typed particle-system part as the client runs it: installed makers give particle items their
// part, the part feeds its system the owner's place, its particles are queued by the effect lists'
// drawing and flushed after all lists; a stopped part lives until its particles are gone.
#include <gtest/gtest.h>

#include <memory>

#include "effect/EffectBinaryFile.h"
#include "effect/EffectEngine.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartKey.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ParticleSystemPart.h"
#include "fixtures/ParticleDescWriter.h"
#include "render/HalixParticleRender.h"
#include "render/RenderTestSupport.h"
#include "support/FakeEffectClock.h"
#include "support/RecordingQuadQueue.h"
#include "support/SampleEffects.h"
#include "support/TempDir.h"

namespace {

class ParticleSystemPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 3D instance is global, so it is cleared on both sides of a test; only the drawing
        // test below creates one.
        Halix3DClass::SetInstance(nullptr);
        pools.reset(InstallTypedParticleSystems());
        fixtures::ParticleDescFields f;
        f.rate = 20.0f;
        // Equal minimum and maximum take the randomness out of lifetime and speed, so the tests
        // can reason about when particles expire.
        f.lifeMin = f.lifeMax = 0.3f;
        f.speedMin = f.speedMax = 100.0f;
        f.directionWeight = 1.0f;
        auto item = std::make_unique<ParticlePartTemplate>();
        item->SetDescBlock(fixtures::WriteParticleDesc(f));
        // Offsets the system from its owner; the first test expects particles above y = 50 because
        // of it.
        item->m_Vector = D3DXVECTOR3(0.0f, 50.0f, 0.0f);
        item->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
        effect.AddItem(std::move(item));
    }
    void TearDown() override {
        // The makers are global. Resetting them keeps the typed particle maker from leaking into
        // tests that did not install it.
        GetEffectPartMakers() = EffectPartMakers();
        Halix3DClass::SetInstance(nullptr);
    }
    // Time moves before the update, so the update sees 0.05 elapsed. At a rate of 20 that is about
    // one new particle a step, and a lifetime of 0.3 spans about six steps.
    void Step(EffectInstance& instance) {
        timer.Advance(0.05);
        instance.Update();
    }

    // Members are destroyed in reverse order: the template first, then the pools, then the timer.
    // Instances are locals of the tests, so they are gone before any of these.
    testsupport::FakeEffectTimer timer;
    std::unique_ptr<EffectObjectPools> pools;
    EffectTemplate effect;
};

TEST_F(ParticleSystemPartTest, ParticleItemsGetARunningSystemThatEndsWithItsParticles) {
    testsupport::RecordingQuadQueue queue;
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(&effect);
    ASSERT_EQ(instance->GetParticleParts().size(), 1u);
    auto* part = dynamic_cast<ParticleSystemPart*>(instance->GetParticleParts()[0].get());
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->GetSystem(), nullptr);
    instance->Attach(nullptr, 3, 100.0f, 0.0f, 0.0f, 0, 0);
    for (int i = 0; i < 4; ++i) Step(*instance);
    TypedParticleSystem& system = *part->GetSystem();
    EXPECT_EQ(system.Active, 1);
    // A lower bound, not an exact count, so the test does not depend on which step emits the first
    // particle.
    EXPECT_GE(system.ParticleIndices.size(), 2u);
    // The system holds indices, not particles; the particles themselves live in the shared pool.
    const Particle& first = *ParticlePool::GetInstance()->Get(system.ParticleIndices[0]);
    EXPECT_NEAR(first.Position.x, 100.0f, 1e-3f) << "born at the owner's place";
    EXPECT_GT(first.Position.y, 50.0f) << "and the template's position, moving up";

    instance->PrepareRender();
    // One quad is queued for each live particle.
    EXPECT_EQ(queue.quads.size(), system.ParticleIndices.size());

    instance->Stop();
    const size_t alive = system.ParticleIndices.size();
    Step(*instance);
    EXPECT_LE(system.ParticleIndices.size(), alive) << "a stopped part emits no more";
    // Twenty steps cover 1.0 of time, more than three lifetimes. The bound makes a part that never
    // ends fail the check below instead of hanging the test.
    for (int i = 0; i < 20 && !instance->GetParticleParts().empty(); ++i) Step(*instance);
    EXPECT_TRUE(instance->GetParticleParts().empty());
    int quads = 0, triangles = 0, particles = 0;
    GetEffectPoolFreeCounts(&quads, &triangles, &particles);
    // The whole pool is free again, so the ended part gave back each particle it had taken.
    EXPECT_EQ(particles, 500);
}

TEST_F(ParticleSystemPartTest, AStoppedPartsLingeringParticlesFollowAMovingOwner) {
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(&effect);
    auto* part = dynamic_cast<PolygonEffectElement*>(instance->GetParticleParts()[0].get());
    ASSERT_TRUE(part && part->GetSystem());
    TypedParticleSystem& system = *part->GetSystem();
    instance->Attach(nullptr, 3, 100.0f, 0.0f, 0.0f, 0, 0);
    for (int i = 0; i < 4; ++i) Step(*instance);
    // _41 is the x translation of a D3DX matrix, so it shows directly where the system believes
    // its owner is.
    EXPECT_NEAR(system.WorldMatrix._41, 100.0f, 1e-3f);
    instance->Stop();
    // Moved after the stop on purpose: the part must keep reading the owner's place while it only
    // waits for its particles.
    instance->Attach(nullptr, 3, 900.0f, 0.0f, 0.0f, 0, 0);
    // Five steps in all make 0.25, still under the lifetime of 0.3, so even the oldest particle is
    // alive and the part has to linger.
    Step(*instance);
    ASSERT_FALSE(instance->GetParticleParts().empty()) << "the part lingers for its particles";
    EXPECT_EQ(system.StopEmitting, 1);
    EXPECT_NEAR(system.WorldMatrix._41, 900.0f, 1e-3f);
}

TEST_F(ParticleSystemPartTest, AnItemOfAnUnknownKindMakesAPartThatEndsAtOnce) {
    fixtures::ParticleDescFields f;
    f.systemType = 4;
    // The block is swapped before the instance is created, so the part is built from the unknown
    // kind.
    static_cast<ParticlePartTemplate*>(effect.GetParticleItem(0))
        ->SetDescBlock(fixtures::WriteParticleDesc(f));
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(&effect);
    // The part is still made and listed; it is the first update that removes it.
    ASSERT_EQ(instance->GetParticleParts().size(), 1u);
    Step(*instance);
    EXPECT_TRUE(instance->GetParticleParts().empty());
}

TEST_F(ParticleSystemPartTest, TheFramesEffectDrawingFlushesTheQueuedParticles) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    headless.system->GetCamera()->SetLookAt(0.0f, 100.0f, -300.0f, 0.0f, 50.0f, 0.0f);
    EntityEffectList list;
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(&effect);
    instance->Attach(nullptr, 3, 0.0f, 0.0f, 0.0f, 0, 0);
    // Ownership moves into the list on the next line, so a plain pointer is kept for stepping the
    // instance.
    EffectInstance* running = instance.get();
    list.InsertEffect(std::move(instance));
    for (int i = 0; i < 4; ++i) Step(*running);
    HalixParticleRender* particles = headless.system->GetParticles();
    // Taken as a baseline, so the check counts only the flush made by this drawing.
    const int frames = particles->FramesRendered();
    // The list is registered by address and must stay alive until the drawing below has run.
    RegisterEffectListForRender(&list);
    RenderRegisteredEffectLists();
    EXPECT_EQ(particles->FramesRendered(), frames + 1);
    // An empty queue shows that the particles were flushed within the same call and not left for a
    // later frame.
    EXPECT_EQ(particles->QueuedCount(), 0u);
}

TEST_F(ParticleSystemPartTest, TheSamplesSparksAreATypedSystem) {
    testsupport::TempDir dir;
    testsupport::WriteSampleEffectFile(dir.Path());
    // Declared before the instance, so the template found in the library outlives the instance
    // built from it.
    EffectTemplateLibrary library;
    EffectFileSource file;
    ASSERT_TRUE(file.Open(dir.Join("data/ZeravEffectFile.ebf")));
    // The target marker, the sparks, the death, the bolt and the ground marker.
    EXPECT_EQ(LoadEffectBinaryFile(&file, &library), 5);
    const EffectTemplate* sparks = library.Find(testsupport::kSampleParticleEffect);
    ASSERT_NE(sparks, nullptr);
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(sparks);
    ASSERT_EQ(instance->GetParticleParts().size(), 1u);
    auto* part = static_cast<ParticleSystemPart*>(instance->GetParticleParts()[0].get());
    ASSERT_NE(part->GetSystem(), nullptr);
    EXPECT_EQ(part->GetDesc().SystemType, ParticleSystemDesc::kSpray);
    EXPECT_EQ(part->GetDesc().TextureName, testsupport::kSampleEffectPicture);
    for (int i = 0; i < 4; ++i) Step(*instance);
    EXPECT_FALSE(part->GetSystem()->ParticleIndices.empty());
}

}  // namespace
