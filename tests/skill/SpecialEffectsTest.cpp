// The scripted effects the synthesizer hands to effect lists: the walk of step effects from caster to
// target, the meteor shower and the sealing square, created by request kind and driven by the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/ClientLog.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/CPlayer.h"
#include "fixtures/GameEffectFileWriter.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "skill/CMeteoEffect.h"
#include "skill/CSealingSquareEffect.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CStraightEffect.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectTable.h"
#include "skill/SkillSlotHooks.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"
#include "support/FlatEntityWorld.h"
#include "support/TempDir.h"

namespace {

// The skill id is also the owner of the step entry in the game-effect table; the entry's own id,
// 77, later shows up in the high 16 bits of each step effect's handle.
constexpr uint32_t kWalkSkill = 189;
constexpr uint32_t kStepEntryId = 77;
constexpr float kGround = testsupport::FlatEntityWorld::kGround;
const D3DXVECTOR3 kMeteorCentre(2000.0f, kGround, 2000.0f);

// Every effect the tests start loops until it is stopped, so the lists keep them.
std::unique_ptr<EffectTemplate> SpecialLoopingTemplate() {
    auto effect = std::make_unique<EffectTemplate>();
    auto sound = std::make_unique<SoundPartTemplate>();
    // A key on the loop track keeps the instance alive, which lets the tests count started effects
    // without losing finished ones.
    sound->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
    effect->AddItem(std::move(sound));
    effect->NumberItems();
    return effect;
}

// Reads the track of the first sound part, which is the template's sole part. A stopped effect has
// moved to its end track but may still be in its list.
bool SpecialStopped(const EffectInstance& instance) {
    return instance.GetSoundParts().at(0)->GetTrack() == EffectPartTemplate::kEndTrack;
}

// A flat world (ground 50 from 0 to 51200, nothing loaded beyond) with a local player, a caster that
// has learned the walk skill at level 1 with bonus 1, a camera looking at the meteor centre, the
// game-effect table with the walk's step entry and the three templates.
struct SpecialEffectsTest : ::testing::Test {
    SpecialEffectsTest() {
        SetClientLogToStderr(false);
        InstallSkillSlotHooks();
        // A fixed seed makes the random jitter and drop placement the same on every run.
        win32::CrtSrand(7);
        for (const char* name : {"fx_step", CMeteoEffect::kFallingEffect, CMeteoEffect::kLandingEffect})
            library.Add(EffectTypeName(name), SpecialLoopingTemplate());

        fixtures::GameEffectFileRecord step;
        step.effectId = kStepEntryId;
        step.owner = static_cast<int32_t>(kWalkSkill);
        step.type = "GAMEEFFECT_TYPE_SKILL";
        step.subtype = GameEffectTable::GetSubtypeName(CStraightEffect::kStepSubtype);
        step.effectName = "fx_step";
        dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile({step}));
        // Keep this between writing the file and building the table, so the lookup works from the
        // directory as it now is.
        win32::FlushPathIndex();
        table = std::make_unique<GameEffectTable>(dir.Join("data"));

        // Level 1 reaches 300 and level 2 (with the bonus) 600.
        using namespace testsupport::skills;
        SkillFields skill;
        skill.id = kWalkSkill;
        skill.kind = 1;
        testsupport::TableRecordBuilder levels = SkillLevelRecord(kWalkSkill);
        // Each level's reach goes into values[3] as 300 times its index, so index 0 gives 0, index
        // 1 gives 300 and index 2 gives 600. A different length in a test therefore shows which
        // level was read.
        for (int level = 0; level < SkillInfo::kLevelCount; ++level) {
            SkillLevelFields f;
            f.values[3] = static_cast<uint32_t>(300 * level);
            SetLevel(levels, level, f);
        }
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, {SkillRecord(skill)})
                .c_str(),
            testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, {levels})
                .c_str()));

        const HalixID2 id(0x30000, 77);
        const D3DXVECTOR3 at(500.0f, kGround, 500.0f), rotation(0, 0, 0), scale(1, 1, 1);
        player.Setup(&id, "Arden", &at, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
        world.graph.SetLocalPlayerKey(id);
        caster = world.Add(0x30000, 78, D3DXVECTOR3(1000.0f, kGround, 1000.0f));
        // Offset from the caster by 300 and 400, a distance of 500, so a walk between them heads
        // along (0.6, 0, 0.8).
        target = world.Add(0x40007, 79, D3DXVECTOR3(1300.0f, kGround, 1400.0f));
        LearnedSkillRecord learned;
        learned.skillId = kWalkSkill;
        learned.level = 1;
        learned.bonusLevel = 1;
        // Level 1 plus bonus 1 reads level 2, which is where the expected walk length of 600 comes
        // from.
        caster->GetSkillSlotManager()->CreateSkill(learned);

        system.CreateCamera(0.8f, 800, 600, 10.0f, 100000.0f);
        LookAtMeteor(true);
        Halix3DClass::SetInstance(&system);
    }
    ~SpecialEffectsTest() override {
        // The global pointer refers to a member, so it is cleared before the members go. The
        // player is declared after the world and is destroyed first, so it must also leave the
        // graph here.
        Halix3DClass::SetInstance(nullptr);
        world.graph.RemoveEntity(&player);
        LoadSkillTables(nullptr, nullptr);
        SetClientLogToStderr(true);
    }

    // The eye stays 4000 behind the centre on x and 1200 above it. Looking at the centre's x faces
    // the meteor; looking at 9000 behind the centre turns the camera the opposite way.
    void LookAtMeteor(bool towards) {
        const D3DXVECTOR3& c = kMeteorCentre;
        system.GetCamera()->SetLookAt(c.x - 4000.0f, c.y + 1200.0f, c.z, towards ? c.x : c.x - 9000.0f,
                                      c.y + 1200.0f, c.z);
    }
    // Scripted effects live in the caster's list, while the ordinary effects they start go to the
    // local player's list. Tests drive the first and count in the second.
    EntityEffectList& Casters() { return *caster->GetEffectList(); }
    EntityEffectList& Locals() { return *player.GetEffectList(); }
    template <class T>
    T* Only() {
        // Gives null when the list holds none, several or another type, so one null check covers
        // both the count and the type.
        const auto& specials = Casters().GetSpecialEffects();
        return specials.size() == 1 ? dynamic_cast<T*>(specials.front().get()) : nullptr;
    }
    // A bare walk over the caster's list, as the synthesizer makes it.
    CStraightEffect* AddWalk(uint32_t skill, float sx, float sz, float tx, float tz, float length,
                             int steps) {
        auto walk = std::make_unique<CStraightEffect>();
        walk->SetSkillId(skill);
        walk->Setup(sx, kGround, sz, tx, kGround, tz, length, steps);
        walk->SetActive(true);
        walk->SetShown(true);
        CStraightEffect* raw = walk.get();
        // The list takes a named pointer of the base type, so ownership moves in two steps. The
        // raw pointer returned stays valid until the list drops the walk.
        std::unique_ptr<CSpecialEffectBaseInstance> base = std::move(walk);
        Casters().AddSpecialEffect(base);
        return raw;
    }

    testsupport::FakeEffectTimer timer;
    testsupport::FlatEntityWorld world;
    testsupport::TempDir dir;
    testsupport::FakeEffectWorld externModule;
    EffectTemplateLibrary library;
    std::unique_ptr<GameEffectTable> table;
    Halix3DClass system;
    CPlayer player;
    testsupport::FlatWorldEntity* caster = nullptr;
    testsupport::FlatWorldEntity* target = nullptr;
};

TEST_F(SpecialEffectsTest, WalkPointsLieAlongTheHeadingJitteredByThirtyAndOnTheGround) {
    // Beyond the first page no terrain is loaded, so the points keep their computed height.
    const D3DXVECTOR3 start(60000.0f, 0.0f, 60000.0f);
    CStraightEffect walk;
    // Length 600 over 6 steps spaces the points 100 apart. The target height of 999 has no effect,
    // since the heading is taken in the ground plane.
    walk.Setup(start.x, start.y, start.z, start.x + 300.0f, 999.0f, start.z + 400.0f, 600.0f, 6);
    const D3DXVECTOR3 heading(0.6f, 0.0f, 0.8f);
    for (int i = 0; i < CStraightEffect::kMaxSteps; ++i) {
        // Point i sits 100 * i + 1 along the heading before jitter, so the first is at 1 and the
        // third at 201. Points are filled up to kMaxSteps, beyond the six steps asked for.
        const float s = 100.0f * static_cast<float>(i) + 1.0f;
        const D3DXVECTOR3 jitter = walk.GetStepPoint(i) - (start + heading * s);
        EXPECT_NEAR(D3DXVec3Length(&jitter), 30.0f, 1e-2f) << i;
        // The jitter leans a tenth of pi, 18 degrees, off the heading: of its 30 units about 28.5
        // point forward.
        EXPECT_NEAR(D3DXVec3Dot(&jitter, &heading), 30.0f * std::cos(0.31415927f), 2e-2f) << i;
    }

    // The start height is 500 here, but over loaded terrain each point takes the ground's height
    // exactly. The first point already lies below z 1000, because its offset of 1 and the jitter
    // both lead forward.
    walk.Setup(1000.0f, 500.0f, 1000.0f, 1000.0f, 0.0f, 200.0f, 600.0f, 6);
    for (int i = 0; i < CStraightEffect::kMaxSteps; ++i) {
        EXPECT_EQ(walk.GetStepPoint(i).y, kGround) << "on the terrain " << i;
        EXPECT_LT(walk.GetStepPoint(i).z, 1000.0f) << "heading -z " << i;
    }
}

TEST_F(SpecialEffectsTest, WalkStepsEveryUpdateAtWholeSecondIntervalsAndCatchesUpAfterALongFrame) {
    struct Frame {
        double advance;
        size_t started;
    };
    const struct {
        int steps;
        double interval;
        std::vector<Frame> frames;
    } walks[] = {
        // Five seconds over six steps is 0 whole seconds: one step per update, however long the frame.
        {6, 0.0, {{0.0, 0}, {0.02, 1}, {0.02, 2}, {3.0, 3}, {0.02, 4}, {0.02, 5}, {0.02, 6}}},
        {7, 0.0, {{0.02, 1}, {0.02, 2}}},
        // Three steps: one second each; a long frame starts every step it owes.
        {3, 1.0, {{0.5, 0}, {0.6, 1}, {0.5, 1}, {2.5, 3}}},
    };
    for (const auto& w : walks) {
        // Both lists are emptied so that counts belong to the current walk alone.
        Casters().DeleteAll();
        Locals().DeleteAll();
        CStraightEffect* walk = AddWalk(kWalkSkill, 1000.0f, 1000.0f, 1300.0f, 1400.0f, 600.0f, w.steps);
        ASSERT_DOUBLE_EQ(walk->GetStepInterval(), w.interval) << w.steps;
        std::vector<D3DXVECTOR3> points;
        // Copied before the updates, because the walk is freed once the list drops it.
        for (int i = 0; i < w.steps; ++i) points.push_back(walk->GetStepPoint(i));
        for (const Frame& f : w.frames) {
            timer.Advance(f.advance);
            Casters().Update();
            EXPECT_EQ(Locals().GetEffects().size(), f.started) << w.steps << " steps, after " << f.advance;
        }
        size_t i = 0;
        for (const auto& step : Locals().GetEffects()) {
            EXPECT_EQ(step->GetHandle() >> 16, kStepEntryId);
            EXPECT_EQ(step->GetPosition(), points[i++]);
        }
        // The seven-step row stops after two steps, so its walk is not finished and the ending is
        // not checked.
        if (Locals().GetEffects().size() != static_cast<size_t>(w.steps)) continue;
        // The update that starts the last step leaves the walk in the list; the following one
        // removes it.
        ASSERT_EQ(Casters().GetSpecialEffects().size(), 1u);
        timer.Advance(0.02);
        Casters().Update();
        EXPECT_TRUE(Casters().GetSpecialEffects().empty()) << "all steps made: the list drops the walk";
    }
}

TEST_F(SpecialEffectsTest, WalksThatCannotAdvanceEndOrWaitForTheLocalPlayer) {
    struct Case {
        const char* what;
        uint32_t skill;
        int steps;
        bool localPlayer;
        bool alive;
    } cases[] = {
        {"no step entry for the skill", 190, 6, true, false},
        {"skill id 0", 0, 6, true, false},
        {"no steps", kWalkSkill, 0, true, false},
        {"no local player yet", 190, 6, false, true},
    };
    for (const Case& c : cases) {
        Casters().DeleteAll();
        world.graph.SetLocalPlayerKey(c.localPlayer ? player.GetID() : HalixID2());
        CStraightEffect* walk = AddWalk(c.skill, 1000.0f, 1000.0f, 1000.0f, 2000.0f, 600.0f, c.steps);
        // Read before the update, which may free the walk. With zero steps the spacing must not
        // turn into an infinite or undefined coordinate.
        EXPECT_TRUE(std::isfinite(walk->GetStepPoint(9).x)) << c.what;
        timer.Advance(1.0);
        Casters().Update();
        EXPECT_EQ(Casters().GetSpecialEffects().size(), c.alive ? 1u : 0u) << c.what;
        EXPECT_TRUE(Locals().GetEffects().empty()) << c.what;
    }
}

TEST_F(SpecialEffectsTest, MeteorOutOfViewDropsEverythingAndEndsOnTheSecondUpdate) {
    LookAtMeteor(false);
    EffectSynthesizer::CreateSpecialEffect(319, 4, kMeteorCentre.x, kMeteorCentre.y, kMeteorCentre.z,
                                           &Casters(), caster, target);
    CMeteoEffect* meteor = Only<CMeteoEffect>();
    ASSERT_NE(meteor, nullptr);
    ASSERT_EQ(meteor->GetDrops().size(), 8u);
    for (const auto& drop : meteor->GetDrops()) EXPECT_EQ(drop.active, 0);
    EXPECT_TRUE(Locals().GetEffects().empty());

    // The first update removes the eight inactive drops but keeps the effect, and the second finds
    // no drops left and ends it. The pointer is valid up to that point.
    Casters().Update();
    ASSERT_EQ(Only<CMeteoEffect>(), meteor);
    EXPECT_TRUE(meteor->GetDrops().empty());
    Casters().Update();
    EXPECT_TRUE(Casters().GetSpecialEffects().empty());
}

TEST_F(SpecialEffectsTest, DropFallsFasterEachUpdateAndLandsWithItsBurst) {
    EffectSynthesizer::CreateSpecialEffect(319, 4, kMeteorCentre.x, kMeteorCentre.y, kMeteorCentre.z,
                                           &Casters(), caster, target);
    CMeteoEffect* meteor = Only<CMeteoEffect>();
    ASSERT_NE(meteor, nullptr);
    ASSERT_EQ(Locals().GetEffects().size(), 8u) << "every drop in view starts its falling effect";
    auto& drops = meteor->Drops();
    for (size_t i = 0; i < drops.size(); ++i) {
        const CMeteoEffect::Drop& d = drops[i];
        EXPECT_EQ(d.active, 1);
        // Drops start scattered: up to 250 from the centre on x, between 750 and 1650 above it,
        // and already falling at 70 to 100 per update.
        EXPECT_NEAR(std::fabs(d.position.x - kMeteorCentre.x), 0.0f, 250.0f);
        EXPECT_NEAR(d.position.y - kMeteorCentre.y, 1200.0f, 450.0f);
        EXPECT_TRUE(d.velocity >= -100.0f && d.velocity <= -70.0f) << d.velocity;
        EXPECT_EQ(d.falling->GetPosition(), d.position);
    }
    // One drop 1200 above the ground at -85; no time passes between updates.
    drops.resize(1);
    drops[0].position = D3DXVECTOR3(2000.0f, kGround + 1200.0f, 2000.0f);
    drops[0].velocity = -85.0f;
    // Kept aside because the drop is erased on landing, while its effect instance remains in the
    // list and can still be inspected.
    const EffectInstance* falling = drops[0].falling;

    std::vector<float> falls;
    int updates = 0;
    // The limit of 30 keeps a drop that never lands from hanging the test.
    while (!meteor->GetDrops().empty() && updates < 30) {
        const float before = meteor->GetDrops()[0].position.y;
        Casters().Update();
        ++updates;
        if (!meteor->GetDrops().empty()) {
            falls.push_back(before - meteor->GetDrops()[0].position.y);
            EXPECT_EQ(falling->GetPosition(), meteor->GetDrops()[0].position);
        }
    }
    ASSERT_GE(falls.size(), 3u);
    // Each update first adds 4 to the speed and then moves the drop, so a start of 85 falls 89, 93
    // and 97. After n updates the fall is 87n + 2n², independent of elapsed time.
    EXPECT_FLOAT_EQ(falls[0], 89.0f);
    EXPECT_FLOAT_EQ(falls[1], 93.0f);
    EXPECT_FLOAT_EQ(falls[2], 97.0f);
    // Eleven updates fall 1199, one unit short of the ground; the twelfth brings the total to 1332
    // and lands the drop.
    EXPECT_EQ(updates, 12);
    EXPECT_TRUE(SpecialStopped(*falling));
    // The burst was added last, so it is at the back of the local player's list.
    const EffectInstance& burst = *Locals().GetEffects().back();
    EXPECT_EQ(burst.GetTemplate(), library.Find(CMeteoEffect::kLandingEffect));
    EXPECT_EQ(burst.GetHandle() >> 16, 1u);
    EXPECT_LE(burst.GetPosition().y, kGround);

    Casters().Update();
    EXPECT_TRUE(Casters().GetSpecialEffects().empty());
}

TEST_F(SpecialEffectsTest, DropsWhoseFallingEffectTheListFreedAreDroppedUntouched) {
    EffectSynthesizer::CreateSpecialEffect(319, 4, kMeteorCentre.x, kMeteorCentre.y, kMeteorCentre.z,
                                           &Casters(), caster, target);
    ASSERT_EQ(Locals().GetEffects().size(), 8u);
    // The drops now point at freed instances. The next update has to discard them without reading
    // through those pointers or starting a landing burst.
    Locals().DeleteAll();
    Casters().Update();
    ASSERT_NE(Only<CMeteoEffect>(), nullptr);
    EXPECT_TRUE(Only<CMeteoEffect>()->GetDrops().empty());
    EXPECT_TRUE(Locals().GetEffects().empty()) << "no burst for a drop whose effect is gone";
}

TEST_F(SpecialEffectsTest, SealingSquareBuildsItsDecalOnlyWhileActiveAndShown) {
    EffectSynthesizer::CreateSpecialEffect(0, 1, 1500.0f, kGround, 1500.0f, &Casters(), caster, nullptr);
    CSealingSquareEffect* square = Only<CSealingSquareEffect>();
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->GetDecal().IsEnabled());
    EXPECT_TRUE(square->IsActive());
    EXPECT_FALSE(square->IsShown());
    // A new square is active but hidden, and Process refuses until both flags are set. The decal
    // is therefore not built by creation itself.
    EXPECT_FALSE(square->Process()) << "hidden";
    EXPECT_FALSE(square->GetDecal().IsBuilt());

    square->SetShown(true);
    EXPECT_TRUE(square->Process());
    // A second decal built with the same centre and size serves as the expectation, so the test
    // does not fix whether this terrain yields a built decal.
    ZeravTerrainDecalPlane reference;
    reference.SetEnabled(true);
    reference.Build(D3DXVECTOR3(1500.0f, kGround, 1500.0f), 32.0f, 32.0f, false);
    EXPECT_EQ(square->GetDecal().IsBuilt(), reference.IsBuilt());
    square->Render();
    square->SetActive(false);
    EXPECT_FALSE(square->Process());
}

TEST_F(SpecialEffectsTest, RequestKindsMakeTheirEffectOwnedByTheCaster) {
    const D3DXVECTOR3 at(1200.0f, kGround, 1200.0f);
    struct Case {
        int32_t kind;
        bool withTarget;
        uint32_t handle;
        bool shown;
        int steps;
    } cases[] = {
        {1, false, 1070u << 16, false, 0},
        {2, true, kWalkSkill << 16, true, 6},
        {3, true, kWalkSkill << 16, true, 7},
        {4, false, 5000u << 16, true, 0},
    };
    for (const Case& c : cases) {
        Casters().DeleteAll();
        EffectSynthesizer::CreateSpecialEffect(kWalkSkill, c.kind, at.x, at.y, at.z, &Casters(), caster,
                                               c.withTarget ? target : nullptr);
        ASSERT_EQ(Casters().GetSpecialEffects().size(), 1u) << c.kind;
        const CSpecialEffectBaseInstance& made = *Casters().GetSpecialEffects().front();
        EXPECT_EQ(made.GetHandle(), c.handle) << c.kind;
        EXPECT_EQ(made.GetOwner(), caster->GetID()) << c.kind;
        EXPECT_TRUE(made.IsActive()) << c.kind;
        EXPECT_EQ(made.IsShown(), c.shown) << c.kind;
        if (const auto* walk = dynamic_cast<const CStraightEffect*>(&made)) {
            EXPECT_EQ(walk->GetStepCount(), c.steps);
            EXPECT_EQ(walk->GetLength(), 600.0f) << "level 1 plus bonus 1";
            // A walk starts at the caster and does not use the point passed in the request.
            EXPECT_EQ(walk->GetStart(), caster->GetPosition());
        }
        if (const auto* meteor = dynamic_cast<const CMeteoEffect*>(&made)) {
            EXPECT_EQ(meteor->GetCentre(), at);
            EXPECT_EQ(meteor->GetDrops().size(), 8u);
        }
    }

    Casters().DeleteAll();
    Locals().DeleteAll();
    // Five refusals: a walk without a target, an unknown kind, a square without a caster, and a
    // meteor without a list or without a caster. The lists were emptied first, so anything found
    // afterwards came from these calls.
    EffectSynthesizer::CreateSpecialEffect(kWalkSkill, 2, 0, 0, 0, &Casters(), caster, nullptr);
    EffectSynthesizer::CreateSpecialEffect(kWalkSkill, 5, 0, 0, 0, &Casters(), caster, target);
    EffectSynthesizer::CreateSpecialEffect(kWalkSkill, 1, 0, 0, 0, &Casters(), nullptr, target);
    EffectSynthesizer::CreateSpecialEffect(kWalkSkill, 4, at.x, at.y, at.z, nullptr, caster, target);
    EffectSynthesizer::CreateSpecialEffect(kWalkSkill, 4, at.x, at.y, at.z, &Casters(), nullptr, target);
    EXPECT_TRUE(Casters().GetSpecialEffects().empty());
    EXPECT_TRUE(Locals().GetEffects().empty()) << "a refused meteor starts no falling effects";

    // A skill the caster has not learned still makes a walk, but with no level to read its length
    // is 0.
    EffectSynthesizer::CreateSpecialEffect(4000, 2, 0, 0, 0, &Casters(), caster, target);
    const auto* unlearned = Only<CStraightEffect>();
    ASSERT_NE(unlearned, nullptr);
    EXPECT_EQ(unlearned->GetLength(), 0.0f);
}

}  // namespace
