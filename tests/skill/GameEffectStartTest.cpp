// Starting game effects on effect lists: the handles the starts make, the stops by handle and family,
// the distance rule, the skill services' starts by (id, subtype), and the sample's marker effects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "anim/HalixModelLayer.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectResourceMgr.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/SEP_Model.h"
#include "effect/SoundPartTemplate.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "fixtures/GameEffectFileWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixTexture.h"
#include "skill/ClientSkillServices.h"
#include "skill/EffectSystem.h"
#include "skill/GameEffectStart.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"
#include "support/SampleEffects.h"
#include "support/TempDir.h"

namespace {

// Serves both as the library key and as the effect name in the table records; a start finds the
// template only when the two match.
constexpr const char* kTemplate = "fx_ring";

// One template whose sound part loops until stopped, and a table with two ETC entries and one skill
// entry naming it.
struct GameEffectStartTest : ::testing::Test {
    testsupport::TempDir dir;
    EffectTemplateLibrary library;
    // Held by pointer so that a test can destroy the table early and check what starts and stops
    // do without one.
    std::unique_ptr<GameEffectTable> table;
    EntityEffectList list;
    // Only the address is used, as an opaque owner; the fake world looks up positions by the same
    // pointer.
    int owner = 0;

    GameEffectStartTest() {
        auto effect = std::make_unique<EffectTemplate>();
        auto sound = std::make_unique<SoundPartTemplate>();
        // The looping key keeps the sound part from finishing by itself, so reaching the end track
        // can be taken as proof of a stop.
        sound->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
        effect->AddItem(std::move(sound));
        effect->NumberItems();
        library.Add(EffectTypeName(kTemplate), std::move(effect));
        auto record = [](uint32_t id, int32_t owner, const char* type, const char* subtype) {
            fixtures::GameEffectFileRecord r;
            r.effectId = id;
            r.owner = owner;
            r.type = type;
            r.subtype = subtype;
            r.effectName = kTemplate;
            return r;
        };
        dir.Write("data/GameEffect.bin",
                  fixtures::WriteGameEffectFile({
                      record(11, 0, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY"),
                      record(12, 0, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_TARGETFRIENDS"),
                      record(13, 1077, "GAMEEFFECT_TYPE_SKILL", "GAMEEFFECT_SUBTYPE_SE_BEGINAFFECT"),
                  }));
        // Flushed after the file is written and before the table looks for it.
        win32::FlushPathIndex();
        table = std::make_unique<GameEffectTable>(dir.Join("data"));
        // The counter is shared by the whole process and feeds into new handles, so the exact
        // values expected below need a known start.
        SetGameEffectCounter(0);
    }

    // Builds an entry without going through the table. The name is cut to the field's size and
    // terminated, which the test of an unterminated name later undoes on purpose.
    static GameEffectEntry Entry(uint32_t id, const char* name = kTemplate) {
        GameEffectEntry e;
        e.m_EffectId = id;
        std::snprintf(e.m_EffectName, sizeof e.m_EffectName, "%s", name);
        return e;
    }
    // Works for instances with at least one sound part, since at(0) throws when there is none.
    static bool Stopped(const EffectInstance& instance) {
        return instance.GetSoundParts().at(0)->GetTrack() == EffectPartTemplate::kEndTrack;
    }
};

// A handle holds the entry id in its high 16 bits and a running number below 10000 in the low
// ones.
TEST_F(GameEffectStartTest, HandlesCarryTheEntryIdAndFollowTheLastStoredCounter) {
    const int32_t first = CreateEntityGameEffect(&owner, 0, Entry(5), &list);
    EXPECT_EQ(first, 5 * 65536 + 1);
    EXPECT_EQ(GetGameEffectCounter(), 5u * 65536 + 1);
    // The counter keeps the whole last handle, not just its running number. After 327681 the next
    // low part is 327682 % 10000 = 7682, which gives the handle 335362.
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, Entry(5), &list), 5 * 65536 + (5 * 65536 + 2) % 10000);
    EXPECT_EQ(list.GetEffects().front()->GetHandle(), static_cast<uint32_t>(first));

    // For entity starts, kinds 7, 8 and 9 shift the id by 10000, 10001 and 10002, and the sum
    // wraps at 16 bits: 60000 + 10002 = 70002 becomes 4466. A position start with kind 8 leaves
    // the id at 3.
    const struct {
        int32_t kind;
        uint32_t id;
        bool position;
        uint32_t high;
    } cases[] = {{8, 3, false, 10004}, {9, 60000, false, 4466}, {7, 1, false, 10001}, {8, 3, true, 3}};
    for (const auto& c : cases) {
        const int32_t handle = c.position ? CreatePositionGameEffect(1, 2, 3, c.kind, Entry(c.id), &list)
                                          : CreateEntityGameEffect(&owner, c.kind, Entry(c.id), &list);
        EXPECT_EQ(static_cast<uint32_t>(handle) >> 16, c.high) << c.kind << " " << c.id;
    }

    // A start by name has no entry id, so its result stays below 10000 even when the counter holds
    // a large handle. The instance itself keeps handle 0, so the returned number does not identify
    // it in the list.
    SetGameEffectCounter(7 * 65536 + 9999);
    const int32_t named = CreateNamedEffect(&owner, 0, kTemplate, &list);
    EXPECT_GE(named, 0);
    EXPECT_LT(named, 10000);
    EXPECT_EQ(list.GetEffects().back()->GetHandle(), 0u);
}

TEST_F(GameEffectStartTest, FailedStartsReturnMinusOneAndRefusedInstancesStillAdvance) {
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, Entry(5, ""), &list), -1);
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, Entry(5, "fx_none"), &list), -1);
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, Entry(5), nullptr), -1);
    EXPECT_EQ(CreateNamedEffect(&owner, 0, "fx_none", &list), -1);
    // Starts that fail before an instance is made use up no number.
    EXPECT_EQ(GetGameEffectCounter(), 0u);

    list.SetEnabled(false);
    // A disabled list refuses the instance, yet the caller still gets a handle and the counter
    // advances. A result other than -1 therefore does not prove that something is showing; the
    // position start reports the refusal as null.
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, Entry(5), &list), 5 * 65536 + 1);
    EXPECT_EQ(CreatePositionEffectIfVisible(0, 0, 0, 3, Entry(5), &list), nullptr);
    EXPECT_TRUE(list.GetEffects().empty());

    GameEffectEntry unterminated = Entry(5);
    // Fills the entire name field and leaves no terminator. The list is still disabled, which
    // alone would have returned a handle, so the -1 comes from the name.
    std::memset(unterminated.m_EffectName, 'x', sizeof unterminated.m_EffectName);
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, unterminated, &list), -1);
}

// The template is shared by its instances, so an offset has to be stored in the instance. Writing
// it into the template's particle items would move other effects of the same name.
TEST_F(GameEffectStartTest, AnOffsetStartKeepsItsOffsetToItsOwnInstance) {
    auto beam = std::make_unique<EffectTemplate>();
    beam->AddItem(std::make_unique<ParticlePartTemplate>());
    beam->AddItem(std::make_unique<ParticlePartTemplate>());
    beam->NumberItems();
    // Taken before the move; the pointer stays valid because the library then owns the same
    // object.
    const EffectTemplate* shared = beam.get();
    library.Add(EffectTypeName("fx_beam"), std::move(beam));
    // Two starts with different offsets would expose a shared value, as the second would overwrite
    // the first.
    CreateEntityEffectWithOffset(&owner, 0, D3DXVECTOR3(300, 100, 0), "fx_beam", &list);
    CreateEntityEffectWithOffset(&owner, 0, D3DXVECTOR3(0, 100, -50), "fx_beam", &list);
    ASSERT_EQ(list.GetEffects().size(), 2u);
    EXPECT_EQ(list.GetEffects().front()->GetParticleOffset(), D3DXVECTOR3(300, 100, 0));
    EXPECT_EQ(list.GetEffects().back()->GetParticleOffset(), D3DXVECTOR3(0, 100, -50));
    EXPECT_TRUE(list.GetEffects().back()->HasParticleOffset());
    for (int i = 0; i < shared->GetParticleItemCount(); ++i)
        EXPECT_EQ(shared->GetParticleItem(i)->m_WorldPosition, D3DXVECTOR3(0, 0, 0))
            << "the template is shared";
    EXPECT_EQ(GetGameEffectCounter(), 2u);

    // A template without particle items starts nothing.
    CreateEntityEffectWithOffset(&owner, 0, D3DXVECTOR3(1, 1, 1), kTemplate, &list);
    // The ring template has just a sound part, so the count stays at the two beams.
    EXPECT_EQ(list.GetEffects().size(), 2u);
}

// The list holds two effects of family 5 and one of family 6, and a second list has another of
// family 5. Stopped effects remain in their list, so each step checks a growing total.
TEST_F(GameEffectStartTest, StopsEndOneEffectItsFamilyOrAll) {
    EntityEffectList other;
    const int32_t a1 = CreateEntityGameEffect(&owner, 0, Entry(5), &list);
    CreateEntityGameEffect(&owner, 0, Entry(5), &list);
    CreateEntityGameEffect(&owner, 0, Entry(6), &list);
    CreateEntityGameEffect(&owner, 0, Entry(5), &other);
    auto stoppedCount = [](const EntityEffectList& l) {
        int n = 0;
        // Adds 1 for each stopped instance, since the bool converts to a number.
        for (const auto& e : l.GetEffects()) n += Stopped(*e);
        return n;
    };
    StopGameEffect(&list, a1, false);
    EXPECT_EQ(stoppedCount(list), 1);
    EXPECT_TRUE(Stopped(*list.GetEffects().front()));
    // With the family flag set, the high 16 bits decide. Both effects of id 5 match, but the first
    // has already ended, so the total rises from 1 to 2.
    StopGameEffect(&list, 5 << 16, true);
    EXPECT_EQ(stoppedCount(list), 2);
    EXPECT_EQ(stoppedCount(other), 0);
    // A handle of -1 stands for the whole list and also reaches the effect of id 6.
    StopGameEffect(&list, -1, false);
    EXPECT_EQ(stoppedCount(list), 3);
    EXPECT_NE(StopGameEffect(nullptr, -1, false), 0);

    table.reset();
    // Without a table the call returns 0 and leaves the effects running, whereas a null list gives
    // a nonzero result.
    EXPECT_EQ(StopGameEffect(&other, -1, false), 0);
    EXPECT_EQ(stoppedCount(other), 0) << "nothing stops before the table exists";
}

// Distances are measured from the camera at the origin. An entity start reaches 3 times the
// entry's maximum distance and a position start 8 times, with the limit itself included: for 1000
// they end at 3000 and 8000.
TEST_F(GameEffectStartTest, DistanceFlaggedEntriesStartOnlyWithinTheirReach) {
    Halix3DClass system;
    system.CreateCamera(0.8f, 800, 600, 10.0f, 100000.0f);
    system.GetCamera()->SetLookAt(0, 0, 0, 1, 0, 0);
    Halix3DClass::SetInstance(&system);
    GameEffectEntry entry = Entry(5);
    entry.m_DistanceFlag = 1;
    entry.m_MaxDistance = 1000.0f;
    EXPECT_EQ(CreateEntityGameEffect(&owner, 0, entry, &list), -1) << "no extern module";
    {
        // Lives in an inner block, after the check that a flagged entry fails when no world can
        // supply the owner's position.
        testsupport::FakeEffectWorld world;
        world.At(&owner).position = {3000.0f, 0, 0};
        EXPECT_NE(CreateEntityGameEffect(&owner, 0, entry, &list), -1);
        world.At(&owner).position = {3000.5f, 0, 0};
        EXPECT_EQ(CreateEntityGameEffect(&owner, 0, entry, &list), -1);
        world.At(&owner).position = {8000.0f, 0, 0};
        EXPECT_NE(CreatePositionEffectIfVisible(8000, 0, 0, 3, entry, &list), nullptr);
        EXPECT_EQ(CreatePositionEffectIfVisible(8001, 0, 0, 3, entry, &list), nullptr);
    }
    // The camera system is a local object, so the global pointer is cleared before it goes out of
    // scope.
    Halix3DClass::SetInstance(nullptr);
}

// The pair of id and subtype selects the record: (0, 57) finds entry 11, (1077, 14) finds the
// skill entry 13, and (0, 58) finds none. Effects go on the target's own list, for which it needs
// an actor.
TEST_F(GameEffectStartTest, SkillServicesPickTheTableBySubtypeAndStopMarkersByTheirSubtype) {
    ClientSkillServices skills;
    EntityObjectClass target, bare;
    EXPECT_FALSE(skills.StartEntityEffect(&bare, 0, 57)) << "an entity without an actor shows nothing";
    target.SetActor(new HalixActorClass(&target, nullptr));
    EXPECT_TRUE(skills.StartEntityEffect(&target, 0, 57));
    EXPECT_TRUE(skills.StartEntityEffect(&target, 1077, 14));
    EXPECT_FALSE(skills.StartEntityEffect(&target, 0, 58));
    EXPECT_FALSE(skills.StartEntityEffect(nullptr, 0, 57));
    // A reference to the live list, so the checks after the stops see the changed instances.
    const auto& effects = target.GetEffectList()->GetEffects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects.front()->GetHandle() >> 16, 11u);
    EXPECT_EQ(effects.back()->GetHandle() >> 16, 13u);

    // A small number is taken as a marker subtype: 57 ends the effects of entry 11 and leaves the
    // skill effect running.
    skills.StopEntityGameEffect(&target, 57);
    EXPECT_TRUE(Stopped(*effects.front()));
    EXPECT_FALSE(Stopped(*effects.back()));
    // A value with an id in the high half ends that family directly, here entry 13.
    skills.StopEntityGameEffect(&target, 13u << 16);
    EXPECT_TRUE(Stopped(*effects.back()));

    table.reset();
    EXPECT_FALSE(skills.StartEntityEffect(&target, 0, 57));
}

}  // namespace

namespace {

// The sample's effect data through the client's own start-up: both target markers ring their entity
// with the sample's effect model.
TEST(SampleGameEffects, TheTargetMarkersPlayTheSampleRing) {
    testsupport::TempDir dir;
    testsupport::WriteSampleEffects(dir.Path());
    // The module path puts the program inside the temp folder, so its folder is the one that holds
    // the sample data.
    win32::SetModuleFileNameForTesting(dir.Path() + "/zerav");
    HalixTexture::RegisterWithFactory();
    HalixModelLayer::RegisterResourceClasses();
    HalixResourceManager resources;
    resources.SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
    Halix3DClass engine;
    Halix3DClass::SetInstance(&engine);
    GemFileSystemConfig config;
    config.baseFolder = dir.Path() + "\\";
    auto files = std::make_unique<GemFileSystem>(config);
    win32::FlushPathIndex();
    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    // Started once the engine, file system, clock and world are in place; the teardown at the end
    // runs in the opposite direction.
    StartEffectSystem(&engine, nullptr, (dir.Path() + "\\data").c_str(), 0);
    {
        // Declared first in this block and so destroyed last, after the entities whose effects may
        // still use its models.
        EffectResourceMgr models;
        ClientSkillServices skills;
        EntityObjectClass boar, innkeeper;
        for (EntityObjectClass* e : {&boar, &innkeeper}) e->SetActor(new HalixActorClass(e, nullptr));
        world.At(&boar).position = {100, 0, 0};
        ASSERT_TRUE(skills.StartEntityEffect(&boar, 0, 57));
        ASSERT_TRUE(skills.StartEntityEffect(&innkeeper, 0, 59));
        const EffectInstance& marker = *boar.GetEffectList()->GetEffects().front();
        EXPECT_EQ(marker.GetHandle() >> 16, testsupport::kSampleMonsterMarkerId);
        ASSERT_EQ(marker.GetProgramaticParts().size(), 1u);
        // The cast gives null when the part is of another type, which the next check turns into a
        // failure before the pointer is used.
        auto* ring = dynamic_cast<SEP_Model*>(marker.GetProgramaticParts()[0].get());
        ASSERT_NE(ring, nullptr);
        // Time passes before the update so that the part is past its start when it looks for its
        // model.
        timer.Advance(0.5);
        EXPECT_TRUE(ring->Update(0.05f));
        EXPECT_NE(ring->GetModelActor(), nullptr) << "the ring model was found";
        // Ends the instances while the model manager and the effect system still exist.
        boar.GetEffectList()->DeleteAll();
        innkeeper.GetEffectList()->DeleteAll();
    }
    // Called after the inner block has closed, so no entity or effect instance from it outlives
    // the system.
    StopEffectSystem();
    files.reset();
    Halix3DClass::SetInstance(nullptr);
    // The module name and the path index are shared by the process; resetting them keeps later
    // tests from looking in the deleted temp folder.
    win32::SetModuleFileNameForTesting("");
    win32::FlushPathIndex();
}

}  // namespace
