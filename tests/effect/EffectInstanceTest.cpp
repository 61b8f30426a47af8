// Effect instances and entity effect lists: the update clock, part lists, the same-effect rule, stops
// by handle, drawing order, and the sound part.
#include <gtest/gtest.h>

#include "effect/CSpecialEffectBaseInstance.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectTemplate.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/EntityEffectList.h"
#include "effect/InertPartTemplate.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ProgramaticPart.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SoundPart.h"
#include "effect/SoundPartTemplate.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"
#include "support/RecordingServices.h"

namespace {

// A part that records its steps and lives as long as `alive` says.
class StepPart final : public EffectPart {
public:
    // The vector is borrowed, so it has to outlive the instance that owns the part. Parts given
    // the same vector interleave their steps in it in the order they run.
    StepPart(const EffectPartTemplate* item, EffectInstance* instance, std::vector<float>* steps)
        : EffectPart(item, instance), m_Steps(steps) {}
    void LoadResources() override {}
    void ReleaseResources() override {}
    // The step is recorded before `alive` is returned, so a part that ends still leaves one entry
    // for its last update. Tests that count steps depend on this.
    bool Update(float dt) override {
        m_Steps->push_back(dt);
        return alive;
    }
    // Public so that a test can end the part through a raw pointer after its ownership has moved
    // into an instance.
    bool alive = true;

private:
    std::vector<float>* m_Steps;
};

// A programmatic part that reports the order it is drawn in.
class DepthPart final : public ProgramaticPart {
public:
    DepthPart(const ProgramaticPartTemplate* item, EffectInstance* instance, float depth,
              std::vector<float>* drawn)
        : ProgramaticPart(item, instance), m_Depth(depth), m_Drawn(drawn) {}
    // The sort key is written here and not in the constructor, so the drawing-order test passes
    // only if parts are prepared before they are sorted.
    void Prepare() override { SortDepth = m_Depth; }
    void Draw() override { m_Drawn->push_back(m_Depth); }

private:
    float m_Depth;
    std::vector<float>* m_Drawn;
};

// Reports through a counter owned by the test, because the list takes ownership of the effect and
// the test keeps no pointer to it.
class CountingSpecialEffect final : public CSpecialEffectBaseInstance {
public:
    explicit CountingSpecialEffect(int* draws) : m_Draws(draws) {}
    void Render() override { ++*m_Draws; }

private:
    int* m_Draws;
};

class EffectInstanceTest : public ::testing::Test {
protected:
    // The makers are one global set, and a test installs a lambda there that captures a local by
    // reference. Putting back a default set keeps that lambda from being called in a later test,
    // after the local is gone.
    void TearDown() override { GetEffectPartMakers() = EffectPartMakers(); }

    // Builds an instance with one StepPart in its sound list. That part keeps the instance alive
    // during updates and gives Stopped something to read. All parts made here write to the
    // fixture's shared `steps`.
    std::unique_ptr<EffectInstance> Instance(const EffectTemplate* effect, uint32_t handle = 0) {
        auto instance = std::make_unique<EffectInstance>(effect);
        instance->SetHandle(handle);
        instance->AddSoundPart(std::make_unique<StepPart>(&item, instance.get(), &steps));
        return instance;
    }
    // A stop shows as the end track on the instance's first sound part. The instance must have at
    // least one sound part, since the index is not checked; Instance() provides it.
    static bool Stopped(const EffectInstance& instance) {
        return instance.GetSoundParts()[0]->GetTrack() == EffectPartTemplate::kEndTrack;
    }

    // Time moves only when a test calls Advance, so the elapsed times in the tests are exact steps
    // and not real time.
    testsupport::FakeEffectTimer timer;
    InertPartTemplate item;
    std::vector<float> steps;
};

// The cases form one timeline and their order matters. The first 0.02 s is under the 30 ms limit,
// so nothing steps and the time is carried over; the next 0.02 s brings the gap to 0.04 s, which
// is passed on. A gap of 0.2 s is cut to 0.05 s, while 0.035 s goes through unchanged.
TEST_F(EffectInstanceTest, UpdatesComeAtMostEvery30MillisecondsWithAClampedStep) {
    EffectInstance instance;
    instance.SetTimes(0, 0, 0);
    std::vector<float> particleSteps;
    instance.AddSoundPart(std::make_unique<StepPart>(&item, &instance, &steps));
    // Records nothing, so the count of two steps below still comes from the sound and
    // emitter-system parts alone. It also shows that a part can be built and updated without a
    // template.
    instance.AddProgramaticPart(std::make_unique<ProgramaticPart>(nullptr, &instance));
    instance.AddEmitterSystemPart(std::make_unique<StepPart>(&item, &instance, &steps));
    // Gets its own vector because its step differs from that of the other parts.
    instance.AddParticlePart(std::make_unique<StepPart>(&item, &instance, &particleSteps));

    struct Case {
        double advance;
        bool steps;
        float dt;
    };
    for (const Case& c : {Case{0.02, false, 0}, Case{0.02, true, 0.04f}, Case{0.2, true, 0.05f},
                          Case{0.035, true, 0.035f}, Case{0.05, true, 0.05f}}) {
        // Both records are emptied before the clock moves, so each case sees only the steps of its
        // own update.
        steps.clear();
        particleSteps.clear();
        timer.Advance(c.advance);
        // The result is true even when the update comes too early to step anything: a skipped
        // update must not look like a finished instance.
        EXPECT_TRUE(instance.Update());
        if (!c.steps) {
            EXPECT_TRUE(steps.empty());
            continue;
        }
        ASSERT_EQ(steps.size(), 2u) << c.advance;  // the sound and the emitter-system part
        EXPECT_NEAR(steps[0], c.dt, 1e-4f) << c.advance;
        EXPECT_NEAR(steps[1], c.dt, 1e-4f) << c.advance;
        // Particle parts get a fixed 0.05 s whatever the gap was, for instance also in the case
        // where the other parts get 0.035 s.
        EXPECT_EQ(particleSteps, std::vector<float>{0.05f});
    }
}

// Removing a part while the list is being walked must not skip its neighbour. Two recorded steps
// show that both parts ran, and one remaining part shows that only the ended one was removed.
TEST_F(EffectInstanceTest, APartThatEndsIsDeletedAndTheNextOneStillSteps) {
    EffectInstance instance;
    auto first = std::make_unique<StepPart>(&item, &instance, &steps);
    first->alive = false;
    instance.AddSoundPart(std::move(first));
    instance.AddSoundPart(std::make_unique<StepPart>(&item, &instance, &steps));
    // Well past the 30 ms limit, so the update below is not skipped.
    timer.Advance(1.0);
    EXPECT_TRUE(instance.Update());
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(instance.GetSoundParts().size(), 1u);
}

TEST_F(EffectInstanceTest, EmitterSystemPartsRunOnlyBesideAPartThatKeepsTheInstance) {
    EffectInstance instance;
    // With no parts at all the instance is finished at once, without the clock having to move.
    EXPECT_FALSE(instance.Update());
    instance.AddEmitterSystemPart(std::make_unique<StepPart>(&item, &instance, &steps));
    timer.Advance(1.0);
    EXPECT_FALSE(instance.Update()) << "emitter-system parts alone: finished at the first update";
    EXPECT_TRUE(steps.empty());
    auto sound = std::make_unique<StepPart>(&item, &instance, &steps);
    // Ownership moves to the instance on the next line. The raw pointer is good only until the
    // update in which the part ends, so it is not used after that.
    StepPart* keeper = sound.get();
    instance.AddSoundPart(std::move(sound));
    timer.Advance(1.0);
    EXPECT_TRUE(instance.Update());
    EXPECT_EQ(steps.size(), 2u) << "the sound part, then the emitter-system part";
    // Ending the last keeping part does not finish the instance in the same update. That update
    // still returns true, and the one after it, which finds only the emitter-system part, returns
    // false.
    keeper->alive = false;
    timer.Advance(1.0);
    EXPECT_TRUE(instance.Update()) << "the sound part goes during this update";
    timer.Advance(1.0);
    EXPECT_FALSE(instance.Update()) << "the emitter-system part left alone does not hold it";
}

// Seven items go in, but only two programmatic parts and one sound part come out. A maker is
// installed for quads only, so the sphere item yields no part, and neither does the inert item; an
// item without a part does not make the creation fail.
TEST_F(EffectInstanceTest, CreatedInstancesGetAPartPerKnownItem) {
    EffectTemplate effect;
    for (const char* kind : {"SEP_Quad", "SEP_Sphere", "SEP_Quad"}) {
        auto p = std::make_unique<ProgramaticPartTemplate>();
        p->m_TypeName = kind;
        effect.AddItem(std::move(p));
    }
    effect.AddItem(std::make_unique<SoundPartTemplate>());
    effect.AddItem(std::make_unique<InertPartTemplate>());
    effect.AddItem(std::make_unique<EmitterSystemPartTemplate>());
    effect.AddItem(std::make_unique<ParticlePartTemplate>());
    int quads = 0;
    GetEffectPartMakers().quad = [&quads](const ProgramaticPartTemplate& p, EffectInstance& i) {
        ++quads;
        return std::make_unique<ProgramaticPart>(&p, &i);
    };
    // Moves the clock off zero, so the time checks below can tell a stamped time from a default
    // one.
    timer.Advance(2.0);
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(&effect);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(quads, 2);
    EXPECT_EQ(instance->GetProgramaticParts().size(), 2u);
    EXPECT_EQ(instance->GetSoundParts().size(), 1u);
    // No maker for the particle-system kinds yet: the rest of the instance is built.
    EXPECT_TRUE(instance->GetEmitterSystemParts().empty());
    EXPECT_TRUE(instance->GetParticleParts().empty());
    EXPECT_FLOAT_EQ(instance->GetCreationTime(), 2.0f);
    EXPECT_FLOAT_EQ(instance->GetLastUpdateTime(), 2.0f);
    EXPECT_EQ(instance->GetHandle(), 0u);
    EXPECT_EQ(CreateEffectInstance(nullptr), nullptr);
}

// Each fire beyond the second stops the oldest one still playing: the third stops fires[0], the
// fourth stops fires[1]. Stopped instances stay in the list, so the count is four fires and one
// ice, 5. The ice goes in between two fires and has another name, so it does not count as a copy.
TEST_F(EffectInstanceTest, AtMostTwoCopiesOfAnEffectPlayOnOneOwner) {
    EffectTemplate fire, ice;
    fire.SetName(EffectTypeName("fire"));
    ice.SetName(EffectTypeName("ice"));
    EntityEffectList list;
    // Raw pointers are kept because AddEffect takes the instances over. They stay valid here since
    // the list is never updated, and so deletes nothing, before the checks.
    std::vector<EffectInstance*> fires;
    for (int i = 0; i < 4; ++i) {
        auto instance = Instance(&fire);
        fires.push_back(instance.get());
        if (i == 1) {
            auto other = Instance(&ice);
            EXPECT_TRUE(list.AddEffect(other));
        }
        EXPECT_TRUE(list.AddEffect(instance));
        // An accepted instance is moved out of the caller's pointer, which is left null.
        EXPECT_EQ(instance, nullptr);
        if (i == 2) {
            EXPECT_TRUE(Stopped(*fires[0]));
            EXPECT_FALSE(Stopped(*fires[1]));
        }
    }
    EXPECT_TRUE(Stopped(*fires[1]));
    EXPECT_FALSE(Stopped(*fires[2]));
    EXPECT_FALSE(Stopped(*fires[3]));
    EXPECT_EQ(list.GetEffectCount(), 5u);
}

// The upper 16 bits of a handle are its family and the lower 16 its number. The second case asks
// for family 5 with number 1, which no instance has, and still stops 5/7, since the number is
// ignored. Handle -1 stops every instance, also the one with handle 0, while 0 is an ordinary
// exact match.
TEST_F(EffectInstanceTest, StopsByHandleFamilyOrAll) {
    const uint32_t family5number7 = (5u << 16) | 7u, family6number1 = (6u << 16) | 1u;
    struct Case {
        int32_t handle;
        bool family;
        std::vector<bool> stopped;
    };
    for (const Case& c : {Case{-1, false, {true, true, true}},
                          Case{static_cast<int32_t>((5u << 16) | 1u), true, {true, false, false}},
                          Case{static_cast<int32_t>(family6number1), false, {false, true, false}},
                          Case{0, false, {false, false, true}}}) {
        EntityEffectList list;
        EffectTemplate effects[3];
        for (uint32_t handle : {family5number7, family6number1, 0u}) {
            // The list's size before the insertion is the index of the next template. Each
            // template gets its own name, so the limit on copies of one effect cannot be what
            // stops an instance.
            EffectTemplate& effect = effects[list.GetEffects().size()];
            effect.SetName(EffectTypeName(std::to_string(handle)));
            auto instance = Instance(&effect, handle);
            list.InsertEffect(std::move(instance));
        }
        list.StopEffects(c.handle, c.family);
        std::vector<bool> stopped;
        for (const auto& instance : list.GetEffects()) stopped.push_back(Stopped(*instance));
        EXPECT_EQ(stopped, c.stopped) << c.handle;
    }
}

TEST_F(EffectInstanceTest, ADisabledListRefusesEffectsButTakesSpecialOnes) {
    EntityEffectList list;
    list.SetEnabled(false);
    EffectTemplate effect;
    auto instance = Instance(&effect);
    EXPECT_FALSE(list.AddEffect(instance));
    EXPECT_NE(instance, nullptr);  // still the caller's
    std::unique_ptr<EffectInstance> none;
    // Enabled for this one check, so that the refusal comes from the null pointer and not from the
    // disabled state.
    list.SetEnabled(true);
    EXPECT_FALSE(list.AddEffect(none));
    list.SetEnabled(false);
    int draws = 0;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CSpecialEffectBaseInstance> special = std::make_unique<CountingSpecialEffect>(&draws);
        EXPECT_TRUE(list.AddSpecialEffect(special));
    }
    std::unique_ptr<CSpecialEffectBaseInstance> nothing;
    EXPECT_FALSE(list.AddSpecialEffect(nothing));
    EXPECT_EQ(list.GetEffectCount(), 2u);
    // Drawing does not depend on the enabled state: the list is disabled here and both special
    // effects are drawn once each.
    list.Render();
    EXPECT_EQ(draws, 2);
    list.DeleteAll();
    EXPECT_EQ(list.GetEffectCount(), 0u);
    // Deleting the contents leaves the enabled flag as it was.
    EXPECT_FALSE(list.IsEnabled());
}

TEST_F(EffectInstanceTest, TheListDeletesFinishedInstances) {
    EffectTemplate effect;
    EntityEffectList list;
    auto ending = Instance(&effect);
    // The cast holds because Instance() puts a StepPart first in the sound list.
    static_cast<StepPart*>(ending->GetSoundParts()[0].get())->alive = false;
    list.InsertEffect(std::move(ending));
    list.InsertEffect(Instance(&effect));
    timer.Advance(1.0);
    list.Update();  // the ending part goes; its instance is empty now
    // Needs no further clock step: an instance without parts reports itself finished even inside
    // the 30 ms limit, while the other instance just skips its step and stays.
    list.Update();
    EXPECT_EQ(list.GetEffects().size(), 1u);
}

// Depths 5, 1 and 9, 1, 3 have to come out as one merged sequence. Sorting within each instance
// alone would give 5, 1, 9, 3, 1.
TEST_F(EffectInstanceTest, PartsAreDrawnFarthestFirstAcrossTheListsInstances) {
    ProgramaticPartTemplate quad;
    std::vector<float> drawn;
    EntityEffectList list;
    for (std::vector<float> depths : {std::vector<float>{5, 1}, std::vector<float>{9, 1, 3}}) {
        auto instance = std::make_unique<EffectInstance>();
        for (float d : depths)
            instance->AddProgramaticPart(std::make_unique<DepthPart>(&quad, instance.get(), d, &drawn));
        list.InsertEffect(std::move(instance));
    }
    list.Render();
    EXPECT_EQ(drawn, (std::vector<float>{9, 5, 3, 1, 1}));
}

TEST(SoundPartTest, PlaysOnceAtStartWithTheVolumeOfItsNameAndCountsOn) {
    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    testsupport::RecordingSound sound;
    SoundPart::ResetCounterForTesting();
    // Only the address matters; it identifies the owner to the fake world and to the instance.
    int owner = 0;
    world.At(&owner).position = {3, 4, 5};
    SoundPartTemplate loud, soft;
    loud.SetSoundName(EffectTypeName("h_vol_bang.wav"));
    soft.SetSoundName(EffectTypeName("hiss.wav"));
    // Holds the second sound back until the instance's age passes 0.1 s. The age is set to 0.2 s
    // further down.
    soft.m_StartDelay = 0.1f;
    EffectInstance instance;
    instance.Attach(&owner, 0, 0, 0, 0, 0, 0);
    SoundPart first(&loud, &instance), second(&soft, &instance);
    EXPECT_TRUE(second.Update(0.05f));  // waiting for its delay
    EXPECT_TRUE(sound.entitySounds.empty());
    first.Update(0.05f);
    // A second update must not play the sound again; the recorded list below has the name only
    // once.
    first.Update(0.05f);
    instance.SetTimes(0, 0.2f, 0);
    second.Update(0.05f);
    ASSERT_EQ(sound.entitySounds, (std::vector<std::string>{"spell\\h_vol_bang.wav", "spell\\hiss.wav"}));
    EXPECT_EQ(sound.entitySoundVolumes, (std::vector<float>{1.0f, 0.7f}));
    EXPECT_EQ(sound.entitySoundPositions[0], D3DXVECTOR3(3, 4, 5));
    EXPECT_EQ(first.GetSoundKey(), 8080);
    EXPECT_EQ(first.GetSoundNumber(), 1);
    EXPECT_EQ(second.GetSoundNumber(), 2);

    // The number wraps from 5999 to 0.
    for (int i = 0; i < 5997; ++i) SoundPart(&loud, &instance).Update(0.05f);
    // Two numbers were used above and the loop's 5997 parts take 3 to 5999, so this part is the
    // first one past the top.
    SoundPart wrapped(&loud, &instance);
    wrapped.Update(0.05f);
    EXPECT_EQ(wrapped.GetSoundNumber(), 0);
}

// Two calls at 0.25 move U by 0.5, so the left corners go from 0 to -0.5 and the right ones from 1
// to 0.5. The step is per call and is not scaled by time. V has a speed but its flag is not set,
// so it stays put.
TEST(ProgramaticPartTest, CornersScrollOnlyWithTheirFlag) {
    testsupport::FakeEffectTimer timer;
    ProgramaticPartTemplate item;
    item.m_bScrollU = 1;
    item.AddKey(1)->m_ScrollSpeedU = 0.25f;
    item.AddKey(1)->m_ScrollSpeedV = 0.5f;
    EffectInstance instance;
    ProgramaticPart part(&item, &instance);
    instance.SetTimes(0, 1, 0);
    ASSERT_TRUE(part.TryStart());
    part.AnimateKeys(0.01f);
    part.ScrollUV();
    part.ScrollUV();
    EXPECT_FLOAT_EQ(part.GetU(0), -0.5f);
    EXPECT_FLOAT_EQ(part.GetU(2), 0.5f);
    EXPECT_FLOAT_EQ(part.GetV(0), 1.0f);
    EXPECT_FLOAT_EQ(part.GetV(1), 0.0f);
    item.m_bScrollU = 0;
    // With the flag cleared, the call puts the unscrolled corners back instead of leaving them
    // where scrolling had taken them.
    part.ScrollUV();
    EXPECT_EQ((std::vector<float>{part.GetU(0), part.GetU(1), part.GetU(2), part.GetU(3)}),
              (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(part.GetTextureHandle(), (ResHandle{0xFFFFFFFFu, 0xFFFFFFFFu}));
}

}  // namespace
