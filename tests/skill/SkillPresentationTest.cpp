// The phases of an entity's skill action shown through the skill service's notices: the cast effect
// and its stop on the caster, the fire effect, the impact on every target, and the table's names.
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/GameEffectFileWriter.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillRecordBuilders.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
#include "net/CNetCommandManager.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Paths.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "skill/SkillRecordMessages.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillUseRecord.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

namespace {

using testsupport::FlatWorldEntity;

// The skill tables the fixture writes hold only the aura, so the bolt exists purely as an owner
// number in the effect file. The number after it, 121, must stay without an entry there, because
// one test uses it for the failed lookup.
constexpr uint16_t kPresentedBolt = 120;
constexpr uint16_t kPresentedAura = 125;
// These ids are compared with the upper 16 bits of an instance's handle, so each must be distinct
// and fit in 16 bits.
constexpr uint32_t kFireEffect = 301, kCastEffect = 302, kImpactEffect = 303, kAuraEffect = 304,
                   kAuraTargetEffect = 305, kAuraEndEffect = 306, kMonsterFireEffect = 307,
                   kMonsterEndEffect = 308;

// Builds a small world with one effect template, an effect file whose rows share that template, a
// caster and two monsters. Since the rows differ only in effect id, the tests tell effects apart
// by id and not by name.
struct SkillPresentationTest : ::testing::Test {
    testsupport::TempDir dir;
    EffectTemplateLibrary library;
    // Held by pointer because the table can be opened only after its file has been written, and
    // because one test drops it early to see what happens when no table exists.
    std::unique_ptr<GameEffectTable> table;
    testsupport::FlatEntityWorld world;
    testsupport::RecordingSound sound;
    ClientSkillServices skills;
    FlatWorldEntity* caster = nullptr;
    FlatWorldEntity* first = nullptr;
    FlatWorldEntity* second = nullptr;
    // The caster holds a bare pointer to this record. The notices pass only an entity and a skill
    // id, so the phase and the targets have to come from here.
    NetCommandRecord command;

    SkillPresentationTest() {
        InstallSkillSlotHooks();
        testsupport::skills::SkillFields aura;
        aura.id = kPresentedAura;
        aura.kind = 16;
        testsupport::skills::SkillLevelFields level;
        level.requiredLevel = 1;
        testsupport::TableRecordBuilder levels = testsupport::skills::SkillLevelRecord(kPresentedAura, level);
        // The aura gets a row in both the skill table and the level table, because its tests go
        // through the slot manager, which refuses a skill the tables don't hold.
        LoadSkillTables(
            testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize,
                                             {testsupport::skills::SkillRecord(aura)})
                .c_str(),
            testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, {levels})
                .c_str());
        auto effect = std::make_unique<EffectTemplate>();
        auto loop = std::make_unique<SoundPartTemplate>();
        // The template has a loop key and nothing else, so a started effect stays off the end
        // track until something stops it. That is what lets Running tell a live effect from a
        // stopped one.
        loop->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
        effect->AddItem(std::move(loop));
        effect->NumberItems();
        // The key must be built from the same text the rows carry in effectName, or the rows would
        // find no template to start.
        library.Add(EffectTypeName("fx_loop"), std::move(effect));
        auto skill = [](uint32_t id, const char* subtype, int32_t owner = kPresentedBolt) {
            fixtures::GameEffectFileRecord r;
            r.effectId = id;
            r.owner = owner;
            r.type = "GAMEEFFECT_TYPE_SKILL";
            r.subtype = subtype;
            r.effectName = "fx_loop";
            return r;
        };
        // The bolt's entries under monster number 1, the targets' kind.
        auto monster = [&skill](uint32_t id, const char* subtype) {
            // A monster row keeps the bolt as owner, but its subtype column only marks it as a
            // monster skill. The monster number goes into extra and the real phase subtype into
            // distance. So effect 307 is owner 120, extra 1, with the active subtype in distance.
            fixtures::GameEffectFileRecord r = skill(id, "GAEMEFFECT_SUBTYPE_SE_MONSTERSKILL");
            r.extra = "1";
            r.distance = subtype;
            return r;
        };
        dir.Write("data/GameEffect.bin",
                  fixtures::WriteGameEffectFile({
                      skill(kFireEffect, "GAMEEFFECT_SUBTYPE_SE_ACTIVE"),
                      skill(kCastEffect, "GAMEEFFECT_SUBTYPE_SE_CASTING"),
                      skill(kImpactEffect, "GAMEEFFECT_SUBTYPE_SE_SKILLSTRUCT"),
                      skill(kAuraEffect, "GAMEEFFECT_SUBTYPE_SE_BEGINAFFECT", kPresentedAura),
                      skill(kAuraTargetEffect, "GAMEEFFECT_SUBTYPE_SE_BEGINENDAFFECT", kPresentedAura),
                      skill(kAuraEndEffect, "GAMEEFFECT_SUBTYPE_SE_ENDAFFECT", kPresentedAura),
                      monster(kMonsterFireEffect, "GAMEEFFECT_SUBTYPE_SE_ACTIVE"),
                      monster(kMonsterEndEffect, "GAMEEFFECT_SUBTYPE_SE_END"),
                  }));
        // The order matters: write the file, flush the path index, then open the table on the
        // directory, so that the lookup sees the file just written.
        win32::FlushPathIndex();
        table = std::make_unique<GameEffectTable>(dir.Join("data"));
        // The caster has player type 0x30081. Both targets have type 0x40001, whose low part is
        // the 1 used in the monster rows, so only the targets have monster entries.
        caster = world.Add(0x30081, 9, D3DXVECTOR3(100, 50, 100));
        first = world.Add(0x40001, 3, D3DXVECTOR3(300, 50, 100));
        second = world.Add(0x40001, 4, D3DXVECTOR3(300, 50, 300));
        // The casts give the braced list one element type; three pointers to the derived type
        // would not convert to the base pointer by themselves here.
        for (EntityObjectClass* e :
             {static_cast<EntityObjectClass*>(caster), static_cast<EntityObjectClass*>(first),
              static_cast<EntityObjectClass*>(second)})
            e->SetActor(new HalixActorClass(e, nullptr));
        // The command starts as a cast, phase 3, aimed at both monsters in the order first,
        // second. Tests change the phase in place, and the caster sees it through its pointer.
        command.m_FirstWord = NetCommandRecord::kAction;
        command.m_Entity = caster->GetID();
        command.m_SkillId = kPresentedBolt;
        command.m_SkillPhase = 3;
        command.m_SkillTargetCount = 2;
        command.m_SkillTargets[0] = first->GetID();
        command.m_SkillTargets[1] = second->GetID();
        caster->SetCurrentCommand(&command);
    }
    // The caster lets go of the command first, and the entities leave the graph before they are
    // destroyed, since the graph knows them by raw pointer. The slot hooks and skill tables are
    // global, so they are emptied for the next test.
    ~SkillPresentationTest() override {
        caster->SetCurrentCommand(nullptr);
        for (auto& e : world.entities) world.graph.RemoveEntity(e.get());
        world.entities.clear();
        CBiotic::SetSkillSlotHooks({});
        LoadSkillTables(nullptr, nullptr);
    }

    // Lists the ids of effects still playing. A stopped instance may remain in the entity's list,
    // so membership alone proves nothing; the track of its first sound part decides. The id is the
    // handle shifted right by 16, and at(0) throws for an effect without a sound part.
    static std::list<uint32_t> Running(const EntityObjectClass* e) {
        std::list<uint32_t> ids;
        for (const auto& instance : e->GetEffectList()->GetEffects())
            if (instance->GetSoundParts().at(0)->GetTrack() != EffectPartTemplate::kEndTrack)
                ids.push_back(instance->GetHandle() >> 16);
        return ids;
    }
};

TEST_F(SkillPresentationTest, CastFireAndHitNoticesShowTheSkillsEffects) {
    skills.Notice(caster, EntityStateNotice::kSkillCastEffectsStart, kPresentedBolt);
    EXPECT_EQ(Running(caster), std::list<uint32_t>{kCastEffect});
    skills.Notice(caster, EntityStateNotice::kSkillCastEffectsStop, kPresentedBolt);
    EXPECT_TRUE(Running(caster).empty()) << "a cast broken off stops its effect";

    // The command moves on to phase 4, which maps to subtype 12, where phase 3 gave 13. The
    // expected list holds the fire effect alone because the cast effect has already reached its
    // end track.
    command.m_SkillPhase = 4;
    skills.Notice(caster, EntityStateNotice::kSkillFireEffectsStart, kPresentedBolt);
    EXPECT_EQ(Running(caster), std::list<uint32_t>{kFireEffect});
    skills.Notice(caster, EntityStateNotice::kSkillHitEffectsStart, kPresentedBolt);
    EXPECT_EQ(Running(first), std::list<uint32_t>{kImpactEffect});
    EXPECT_EQ(Running(second), std::list<uint32_t>{kImpactEffect});

    // Targets are started in order up to the first one that has left.
    world.graph.RemoveEntity(first);
    // The impact from the notice above must go first, or the second target would look as if it had
    // been started again.
    second->GetEffectList()->DeleteAll();
    skills.Notice(caster, EntityStateNotice::kSkillHitEffectsStart, kPresentedBolt);
    EXPECT_TRUE(Running(second).empty());
    world.graph.AddEntity(first);

    // A direct call reports 1 when the impact starts and -1 when nothing can be shown, be it a
    // skill without a row (121) or a null target.
    EXPECT_EQ(EffectSynthesizer::PresentSkillImpact(kPresentedBolt, caster, second), 1);
    EXPECT_EQ(EffectSynthesizer::PresentSkillImpact(kPresentedBolt + 1, caster, second), -1) << "no entry";
    EXPECT_EQ(EffectSynthesizer::PresentSkillImpact(kPresentedBolt, caster, nullptr), -1);
}

TEST_F(SkillPresentationTest, PhasesMapToSubtypesAndNamesComeFromTheTable) {
    const struct {
        // Phases 1 to 4 and 6 to 8 are translated, and both 2 and 3 lead to 13. Other numbers,
        // here 5 and 23, pass through unchanged, which lets a caller hand over a subtype directly.
        int32_t phase, subtype;
    } phases[] = {{1, 17}, {2, 13}, {3, 13}, {4, 12}, {6, 14}, {7, 16}, {8, 15}, {5, 5}, {23, 23}};
    for (const auto& c : phases) EXPECT_EQ(EffectSynthesizer::PhaseSubtype(c.phase), c.subtype) << c.phase;
    EXPECT_EQ(EffectSynthesizer::GetSkillEffectName(kPresentedBolt, 23), "fx_loop");
    EXPECT_EQ(EffectSynthesizer::GetSkillEffectName(kPresentedBolt, 21), "NoEffectFile");
    // Monster 1 does have rows, but they are filed as skill rows of the bolt, so a plain lookup
    // under the monster falls back to the placeholder name.
    EXPECT_EQ(EffectSynthesizer::GetMonsterEffectName(1, 4), "NoEffectFile");
    GameEffectEntry entry;
    EffectSynthesizer::GetSkillPhaseEffect(kPresentedBolt, 4, &entry);
    EXPECT_EQ(entry.m_EffectId, kFireEffect);
    // Dropping the table leaves the synthesizer without one. The command is still a phase 3 cast
    // that has an entry, so the -1 comes from the absent table and not from the lookup.
    table.reset();
    EXPECT_EQ(EffectSynthesizer::PresentSkillCast(command, caster->GetEffectList()), -1) << "no table";
}

// An aura effect from the server starts its effect and its target effect on the entity, and its end
// (a skill with an end entry) stops both.
TEST_F(SkillPresentationTest, AnAuraEffectShowsWhileItLastsThroughTheSkillRecords) {
    // This local hides the fixture member of the same name: the test drives the monster's slot
    // manager, not the service that takes notices.
    CSkillSlotManager* skills = first->GetSkillSlotManager();
    ASSERT_NE(skills, nullptr);
    SkillEffectRecord effect;
    effect.skillId = kPresentedAura;
    effect.durationMs = 5000;
    ASSERT_EQ(skills->AddSkillEffect(effect), 1);
    std::list<uint32_t> running = Running(first);
    // Sorted because the order in which the two effects start is not part of the rule. Effect 306,
    // the end entry, must not be among them yet.
    running.sort();
    EXPECT_EQ(running, (std::list<uint32_t>{kAuraEffect, kAuraTargetEffect}));
    EXPECT_TRUE(skills->EndSkillEffect(kPresentedAura));
    for (uint32_t id : Running(first)) ADD_FAILURE() << "still running " << id;
}

// An end event the server answers with a failure is queued for the entity; when the entity takes that
// command it shows the effect's end: the effect's own entries stop.
TEST_F(SkillPresentationTest, AQueuedEffectEndShowsTheEndWhenTheEntityTakesIt) {
    // The fixture doesn't register the packet readers, so this test does it, and it also resets
    // the message functions and pursuit hooks in its last lines.
    ASSERT_EQ(RegisterSkillRecordMessages(), 5);
    CNetCommandManager commands;
    SkillEffectRecord effect;
    effect.skillId = kPresentedAura;
    effect.durationMs = 5000;
    ASSERT_EQ(first->GetSkillSlotManager()->AddSkillEffect(effect), 1);
    ASSERT_EQ(Running(first).size(), 2u);
    fixtures::EffectEventFields end;
    end.event = 7;
    end.entity = {first->GetID().m_Type, first->GetID().m_ID};
    end.effect.skillId = kPresentedAura;
    end.effect.durationMs = 5000;
    // With result 0 an end event ends the effect at once; a nonzero result such as this 4 leaves
    // it running until the queued command is taken.
    end.result = 4;
    const std::string body = fixtures::EffectEventBody(end);
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    Unflat_1604(&reader);
    const NetCommandRecord* queued = commands.GetFrontCommand(first->GetID());
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->m_ItemSkillFlag, 1);
    // False here does not mean the command was left alone: it has been consumed, as the empty
    // queue on the next line shows.
    EXPECT_FALSE(first->StartNextCommand());
    EXPECT_EQ(commands.GetFrontCommand(first->GetID()), nullptr) << "the command is given back";
    for (uint32_t id : Running(first)) ADD_FAILURE() << "still running " << id;
    GetNetEntityPursuitHooks() = NetEntityPursuitHooks{};
    ResetMessageFunctions();
}

// A skill ending on a caster whose record names a monster target stops the monster entry kept under the
// ending phase's subtype, not the fire entry.
TEST_F(SkillPresentationTest, AnEndingSkillStopsTheMonsterEntryOfTheEndingPhase) {
    SkillUseRecord record;
    record.owner = caster->GetID();
    record.skillId = kPresentedBolt;
    record.target = first->GetID();
    record.phase = SkillUseRecord::kTakeEffect;
    EffectSynthesizer::PresentSkillEvent(record);
    // The record's target is a monster with its own row, so the caster gets 307 and not the bolt's
    // general fire effect 301.
    ASSERT_EQ(Running(caster), std::list<uint32_t>{kMonsterFireEffect});
    GameEffectEntry ending;
    table->GetMonsterSkillEffect(1, EffectSynthesizer::PhaseSubtype(1), kPresentedBolt, &ending);
    ASSERT_EQ(ending.m_EffectId, kMonsterEndEffect);
    // The ending effect is started by hand so that the end has something to stop. Phase 1 maps to
    // subtype 17, under which monster 1 keeps 308, and the caster now plays 307 and 308.
    ASSERT_GE(CreateEntityGameEffect(caster, 0, ending, caster->GetEffectList()), 0);
    record.phase = SkillUseRecord::kEnd;
    EffectSynthesizer::PresentSkillEvent(record);
    EXPECT_EQ(Running(caster), std::list<uint32_t>{kMonsterFireEffect});
}

// A monster's skill that ends is shown with the monster as its first target, so its own end entry is the
// one stopped whoever the record named.
TEST_F(SkillPresentationTest, AMonstersEndingSkillFindsItsEntriesByTheMonsterItself) {
    GameEffectEntry ending;
    table->GetMonsterSkillEffect(1, EffectSynthesizer::PhaseSubtype(1), kPresentedBolt, &ending);
    ASSERT_GE(CreateEntityGameEffect(first, 0, ending, first->GetEffectList()), 0);
    ASSERT_EQ(Running(first), std::list<uint32_t>{kMonsterEndEffect});
    SkillUseRecord record;
    record.owner = first->GetID();
    record.skillId = kPresentedBolt;
    record.target = caster->GetID();  // a player: no monster entries under its number
    record.phase = SkillUseRecord::kEnd;
    // The record names the caster, whose number has no monster rows. If the lookup followed that
    // target, 308 would be left playing; it stops because the owner takes the target's place.
    first->GetSkillSlotManager()->HandleSkillEnd(record);
    EXPECT_TRUE(Running(first).empty());
}

// Another player who stands in a fishing zone shows no skill effects; the local player always does.
TEST_F(SkillPresentationTest, OtherPlayersWhoFishShowNoSkillEffects) {
    bool fishing = true;
    // The hook captures the local flag by reference, so each case can flip it, and the hook has to
    // be removed before the test returns.
    GetGameEffectUtilityHooks().inFishingZone = [&fishing](NetEntityClass2*) { return fishing; };
    SkillUseRecord record;
    record.owner = caster->GetID();
    record.skillId = kPresentedBolt;
    record.target = first->GetID();
    record.phase = SkillUseRecord::kCast;
    const struct {
        const char* what;
        bool fishing, local;
        bool shown;
    } cases[] = {
        {"another player fishing", true, false, false},
        {"another player not fishing", false, false, true},
        {"the local player fishing", true, true, true},
    };
    for (const auto& c : cases) {
        caster->GetEffectList()->DeleteAll();
        fishing = c.fishing;
        // A default id stands for nobody, which makes the caster another player. In the third case
        // the zone hook still answers true, yet the effect is shown because the caster's id is the
        // local key.
        world.graph.SetLocalPlayerKey(c.local ? caster->GetID() : HalixID2());
        EffectSynthesizer::PresentSkillEvent(record);
        EXPECT_EQ(Running(caster), c.shown ? std::list<uint32_t>{kCastEffect} : std::list<uint32_t>{})
            << c.what;
    }
    world.graph.SetLocalPlayerKey(HalixID2());
    GetGameEffectUtilityHooks().inFishingZone = nullptr;
}

}  // namespace
