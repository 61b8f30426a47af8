/*
 * Drives the skill slot classes through their public calls and checks return codes, remaining ids,
 * states and logged hook events. Most tests use a fixture that writes small skill tables to a
 * temporary directory and loads them first, since kinds, costs, cool-downs and effect values are
 * read from there. A recording subclass of the base slot turns virtual hook calls into strings, so
 * that order can be compared, while the manager class is tested directly or through an entity.
 * Tests that install the entity hooks must do so before building the entity and clear them after
 * it is gone, because the hooks are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CBiotic.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;
using testsupport::skills::SetLevel;
using testsupport::skills::SkillFields;
using testsupport::skills::SkillLevelFields;
using testsupport::skills::SkillLevelRecord;
using testsupport::skills::SkillRecord;
using testsupport::skills::TreeRecord;

namespace {

// Skill ids of the fixture tables, by kind.
constexpr uint16_t kToggle = 10;          // kind 3, cool-down
constexpr uint16_t kToggleNoCool = 11;    // kind 3
constexpr uint16_t kStance = 12;          // kind 5
constexpr uint16_t kPassive = 13;         // kind 128
constexpr uint16_t kCast = 14;            // kind 16, cast time
// Counts as a special skill: DeleteSpecialSkills and RemoveSpecialEffects take it, while
// StopNormalSkills and the skill reset leave it alone.
constexpr uint16_t kGuildToggle = 36865;  // kind 3
constexpr uint16_t kPersistent = 40961;   // kind 3
constexpr uint16_t kUnkept = 40990;       // kind 3: of the persistent range, but not kept

struct EventLog {
    std::vector<std::string> lines;
};

// Records the hooks; mana is settable for the base's activation checks.
class RecordingSlot : public CSkillSlot {
public:
    // Reads the public field, so a test can move a skill across its cost limit between two calls
    // without building an entity.
    int32_t GetManaPoints() override { return mana; }
    int32_t GetHealthPoints() override { return 100; }
    int32_t GetMaxHealthPoints() override { return 100; }
    void OnSkillSlotEvent(int kind, LearnedSkill* skill, int32_t) override {
        Log("slot", kind, skill->m_SkillId);
    }
    void OnSkillStateEvent(int kind, LearnedSkill* skill, int32_t) override {
        Log("state", kind, skill->m_SkillId);
    }
    void OnSkillEffectEvent(int kind, SkillEffectRecord* r, int32_t, int32_t) override {
        // Packs id and level into one number, so effect 500 at level 3 logs as 5003. This stays
        // readable only while levels are below 10.
        Log("effect", kind, r->skillId * 10 + r->level);
    }
    void Log(const char* what, int kind, int id) {
        events.push_back(std::string(what) + " " + std::to_string(kind) + " " + std::to_string(id));
    }
    // Deletes the skills here and not in a base destructor, because once the base destructor runs,
    // virtual calls no longer reach these overrides and the events vector is already destroyed.
    ~RecordingSlot() override { DeleteLearnedSkills(); }

    int32_t mana = 1000;
    std::vector<std::string> events;
};

// Opens up state that CBiotic keeps from outside callers, so a test can choose the type and level
// that the manager reads from its owner.
class TestEntity : public CBiotic {
public:
    void SetType(uint32_t type) { m_ID = HalixID2(type, 1); }
    void SetLevel(uint8_t level) { GetStats()->m_Level = level; }
};

// Defaults to kind 5, which is a kind that expires; kinds 128 and 144 do not. Tests that never
// advance time can leave start and duration at 0.
SkillEffectRecord Effect(uint16_t id, uint8_t level = 0, uint8_t kind = 5, uint32_t start = 0,
                         uint32_t duration = 0) {
    SkillEffectRecord r;
    r.skillId = id;
    r.level = level;
    r.kind = kind;
    r.startTime = start;
    r.durationMs = duration;
    return r;
}

// Returns a bare pointer that the tests hand to a slot and never delete. The state is set
// directly, so the skill arrives as used or cooling without passing the activation checks.
LearnedSkill* Skill(uint16_t id, uint8_t state = LearnedSkill::kIdle) {
    auto* s = new LearnedSkill(id, 1, 0);
    s->m_State = state;
    return s;
}

class SkillSlotTest : public ::testing::Test {
protected:
    // Builds three level profiles and reuses them across the ids: one with a cool-down, one
    // without, one with a cast time. The differences decide later results, such as whether a
    // stopped toggle cools or goes straight to idle.
    void SetUp() override {
        SetClientLogToStderr(false);
        SkillLevelFields cool;
        cool.requiredLevel = 1;
        cool.coolDown = 5000;
        // This value acts as the mana cost in the activation test: 29 mana is refused and the
        // skill starts once mana is raised. The plain profile below costs 10 in the same way.
        cool.furtherTime = 30;
        SkillLevelFields plain;
        plain.requiredLevel = 1;
        plain.furtherTime = 10;
        SkillLevelFields cast;
        cast.requiredLevel = 1;
        cast.castTime = 800;
        std::vector<TableRecordBuilder> skills, levels;
        // Pushes one skill record and one level record per id, so that each id added here can be
        // found in both tables.
        auto add = [&](uint16_t id, uint8_t kind, const SkillLevelFields& f) {
            SkillFields s;
            s.id = id;
            s.kind = kind;
            skills.push_back(SkillRecord(s));
            TableRecordBuilder l = SkillLevelRecord(id, f);
            levels.push_back(l);
        };
        add(kToggle, 3, cool);
        add(kToggleNoCool, 3, plain);
        add(kStance, 5, plain);
        add(kPassive, 128, plain);
        add(kCast, 16, cast);
        add(kGuildToggle, 3, plain);
        add(kPersistent, 3, plain);
        add(kUnkept, 3, plain);
        // A stance whose id also belongs to set A, which lets the set query test match it through
        // the running stance with no effect inserted.
        add(1028, 5, plain);
        for (uint16_t id : {100, 101, 102, 300}) add(id, 1, plain);
        // Effects whose level records carry the values the speed factors read.
        SkillLevelFields slow;
        // The speed test reads this as a slow-down of 10 percent. For 514 and 19074 the amount
        // sits in values[2] instead, so the slot index depends on the effect.
        slow.values[1] = 10;
        add(171, 1, slow);
        SkillLevelFields slow3;
        slow3.values[2] = 5;
        add(514, 1, slow3);
        SkillLevelFields slow15;
        slow15.values[2] = 15;
        add(19074, 1, slow15);
        // The level-raising effect: level record n raises the level by n + 2.
        SkillFields raiseSkill;
        raiseSkill.id = 1099;
        raiseSkill.kind = 1;
        skills.push_back(SkillRecord(raiseSkill));
        TableRecordBuilder raise = SkillLevelRecord(1099);
        // Fills levels 0 to 6 with the values 2 to 8. Level 3 therefore gives 5, and an effect at
        // level 7 finds no record.
        for (int level = 0; level < 7; ++level) {
            SkillLevelFields f;
            f.values[0] = static_cast<uint32_t>(level + 2);
            SetLevel(raise, level, f);
        }
        levels.push_back(raise);
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs on
        // half-loaded tables. The temporary path strings live until the whole call ends, which
        // keeps both c_str() pointers valid during the load.
        ASSERT_TRUE(LoadSkillTables(
            WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
            WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels).c_str()));
    }
    void TearDown() override {
        // The loaders are free functions and not tied to the fixture object, so each test passes
        // null to them at the end. That includes the tree, though only some tests load one.
        LoadSkillTables(nullptr, nullptr);
        LoadSkillTree(nullptr);
        SetClientLogToStderr(true);
    }

    // gtest builds a new fixture object for each test, so the two tests that write skilltree.bin
    // each go through their own TempDir.
    TempDir dir;
};

// InsertSkillEffect returns 1 when the record is taken and 0 when it is refused. With the same id
// already present, a lower level is refused and an equal or higher one replaces it, so the count
// stays at 1.
TEST_F(SkillSlotTest, EffectInsertionKeepsTheStrongerRecordAndHonoursEffect193) {
    RecordingSlot slot;
    ASSERT_EQ(slot.InsertSkillEffect(Effect(500, 3)), 1);
    EXPECT_EQ(slot.InsertSkillEffect(Effect(500, 2)), 0);
    EXPECT_EQ(slot.FindSkillEffect(500)->level, 3);
    EXPECT_TRUE(slot.events.empty());
    EXPECT_EQ(slot.InsertSkillEffect(Effect(500, 3)), 1);
    EXPECT_EQ(slot.InsertSkillEffect(Effect(500, 4)), 1);
    EXPECT_EQ(slot.FindSkillEffect(500)->level, 4);
    // Only replacements raise event 7; the first insertion and the refused one log nothing. The
    // second line reads 5003 although level 4 was inserted, so the hook receives the outgoing
    // record before it is overwritten.
    EXPECT_EQ(slot.events, (std::vector<std::string>{"effect 7 5003", "effect 7 5003"}));
    EXPECT_EQ(slot.GetSkillEffectCount(), 1u);

    // While effect 193 is present the four ids below are turned away at insertion, yet 172 still
    // gets in. Removing 193 lifts this at once, as the later insertion of 2093 shows.
    ASSERT_EQ(slot.InsertSkillEffect(Effect(193)), 1);
    for (uint16_t refused : {2093, 259, 130, 40965})
        EXPECT_EQ(slot.InsertSkillEffect(Effect(refused)), 0) << refused;
    EXPECT_EQ(slot.InsertSkillEffect(Effect(172)), 1);
    EXPECT_TRUE(slot.RemoveSkillEffect(193, 0, 0));
    EXPECT_FALSE(slot.RemoveSkillEffect(193, 0, 0));
    EXPECT_EQ(slot.InsertSkillEffect(Effect(2093)), 1);

    // Three effects remain, 172, 500 and 2093, but the buffer holds two. The call fills it in
    // ascending id order, stops at the capacity and returns the number written, so a capacity of 0
    // gives 0.
    SkillEffectRecord out[2];
    ASSERT_EQ(slot.GetSkillEffects(out, 2), 2);
    EXPECT_EQ(out[0].skillId, 172);
    EXPECT_EQ(out[1].skillId, 500);
    EXPECT_EQ(slot.GetSkillEffects(out, 0), 0);
}

// The record is packed: the 32-bit start time begins at offset 3 and so is unaligned. carried7
// starts at offset 7 and carried20 at offset 20, which makes carried20[11] the last byte, 31.
TEST_F(SkillSlotTest, EffectRecordReadsTheThirtyTwoByteLayout) {
    TableRecordBuilder b(32);
    b.U16(0, 1102).U8(2, 4).U32(3, 777).U8(7, 0xA1).U8(11, 144).U32(12, 60000).U32(16, 4242).U8(31, 0xEE);
    SkillEffectRecord r;
    const auto* data = reinterpret_cast<const uint8_t*>(b.Bytes().data());
    ASSERT_TRUE(SkillEffectRecord::Read(data, 32, &r));
    EXPECT_EQ(r.skillId, 1102);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.startTime, 777u);
    EXPECT_EQ(r.carried7[0], 0xA1);
    EXPECT_EQ(r.kind, 144);
    EXPECT_EQ(r.durationMs, 60000u);
    EXPECT_EQ(r.casterId, 4242u);
    EXPECT_EQ(r.carried20[11], 0xEE);
    uint8_t out[32];
    r.Write(out);
    // Comparing all 32 bytes proves that the carried ranges survive a read and a write as well as
    // the named fields. One byte fewer than 32 makes Read return false.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 32), b.Bytes());
    EXPECT_FALSE(SkillEffectRecord::Read(data, 31, &r));
    EXPECT_EQ(SkillEffectRecord().kind, 5);
}

TEST_F(SkillSlotTest, LearnedSkillsAreListedByStateAndKind) {
    RecordingSlot slot;
    // The five skills cover used, cooling and idle states plus a passive. Only toggles and stances
    // that are used or cooling enter the active list, so the used passive fires its events but is
    // not listed.
    slot.AddLearnedSkill(Skill(kToggle, LearnedSkill::kUsed));
    slot.AddLearnedSkill(Skill(kStance, LearnedSkill::kCooling));
    slot.AddLearnedSkill(Skill(kPassive, LearnedSkill::kUsed));
    slot.AddLearnedSkill(Skill(kToggleNoCool));
    LearnedSkillRecord casting;
    casting.skillId = kCast;
    casting.state = LearnedSkill::kCasting;
    slot.CreateSkill(casting);

    EXPECT_EQ(slot.GetLearnedSkillCount(), 5u);
    EXPECT_EQ(slot.GetActiveSkillIds(), (std::vector<uint16_t>{kToggle, kStance}));
    EXPECT_EQ(slot.GetCurrentToggle(), slot.FindSkill(kToggle));
    EXPECT_EQ(slot.GetCurrentStance(), slot.FindSkill(kStance));
    EXPECT_EQ(slot.FindSkill(kCast)->m_State, LearnedSkill::kIdle) << "a cast from the server starts idle";
    // A used skill logs a slot and a state event of kind 4, a cooling one only state 2. The idle
    // toggle and the cast created from a record log nothing.
    EXPECT_EQ(slot.events,
              (std::vector<std::string>{"slot 4 10", "state 4 10", "state 2 12", "slot 4 13", "state 4 13"}));
}

TEST_F(SkillSlotTest, ReinsertingOrDeletingASkillLeavesNoPointerToIt) {
    RecordingSlot slot;
    slot.InsertSkill(Skill(kToggle, LearnedSkill::kUsed));
    slot.InsertSkill(Skill(kStance, LearnedSkill::kUsed));
    // The same id again replaces the old object, which must leave the list and the toggle.
    auto* fresh = Skill(kToggle);
    // The replacement is idle, so it must not inherit the old object's place in the active list or
    // as current toggle. A pointer left in either would refer to a deleted skill.
    slot.InsertSkill(fresh);
    EXPECT_EQ(slot.FindSkill(kToggle), fresh);
    EXPECT_EQ(slot.GetLearnedSkillCount(), 2u);
    EXPECT_EQ(slot.GetCurrentToggle(), nullptr);
    EXPECT_EQ(slot.GetActiveSkillIds(), (std::vector<uint16_t>{kStance}));

    slot.AddLearnedSkill(Skill(kGuildToggle, LearnedSkill::kUsed));
    // The guild toggle was just added as used, and the toggle pointer has to be cleared with its
    // deletion. One skill is removed here and the two ordinary ones by the reset below.
    EXPECT_EQ(slot.DeleteSpecialSkills(), 1);
    EXPECT_EQ(slot.GetCurrentToggle(), nullptr);
    EXPECT_EQ(slot.ResetNormalSkills(true), 2);
    EXPECT_EQ(slot.GetCurrentStance(), nullptr);
    EXPECT_EQ(slot.GetActiveSkillCount(), 0u);
    EXPECT_EQ(slot.GetLearnedSkillCount(), 0u);
}

TEST_F(SkillSlotTest, StopSkillCoolsOrUnlists) {
    RecordingSlot slot;
    slot.AddLearnedSkill(Skill(kToggle, LearnedSkill::kUsed));
    slot.AddLearnedSkill(Skill(kToggleNoCool));
    // Adding a used toggle already logged two events; they are dropped so that the comparison
    // below covers the stops alone.
    slot.events.clear();
    // Toggle 10 has a cool-down, so the first stop moves it to cooling and keeps it listed. The
    // second stop ends the cooling and unlists it, and a third finds it idle and returns -1.
    EXPECT_EQ(slot.StopSkill(kToggle, 0), 0);
    EXPECT_EQ(slot.FindSkill(kToggle)->m_State, LearnedSkill::kCooling);
    EXPECT_TRUE(slot.IsSkillActive(kToggle));
    EXPECT_EQ(slot.StopSkill(kToggle, 0), 0);
    EXPECT_FALSE(slot.IsSkillActive(kToggle));
    EXPECT_EQ(slot.GetCurrentToggle(), nullptr);
    EXPECT_EQ(slot.events, (std::vector<std::string>{"state 2 10", "state 1 10"}));
    EXPECT_EQ(slot.StopSkill(kToggle, 0), -1) << "idle";
    EXPECT_EQ(slot.StopSkill(999, 0), -1) << "absent";

    ASSERT_EQ(slot.ActivateSkill(kToggleNoCool, 0), 0);
    // Without a cool-down a single stop goes directly to idle and unlists the skill.
    EXPECT_EQ(slot.StopSkill(kToggleNoCool, 0), 0);
    EXPECT_EQ(slot.FindSkill(kToggleNoCool)->m_State, LearnedSkill::kIdle);
    EXPECT_FALSE(slot.IsSkillActive(kToggleNoCool));
}

TEST_F(SkillSlotTest, ActivationChecksAndTheRunningToggle) {
    RecordingSlot slot;
    slot.AddLearnedSkill(Skill(kToggle));
    slot.AddLearnedSkill(Skill(kToggleNoCool));
    slot.AddLearnedSkill(Skill(kCast));
    EXPECT_EQ(slot.StartSkill(999, 0), CSkillSlot::kFail);

    slot.mana = 29;
    EXPECT_EQ(slot.ActivateSkill(kToggle, 0), -100) << "cost 30";
    slot.mana = 1000;
    ASSERT_EQ(slot.ActivateSkill(kToggle, 0), 0);
    // Activating a toggle that already runs is refused with its own code, and it adds nothing to
    // the event list checked next.
    EXPECT_EQ(slot.ActivateSkill(kToggle, 0), -93);
    EXPECT_EQ(slot.events, (std::vector<std::string>{"state 0 10", "state 4 10"}));
    // A second toggle stops the first (which cools down).
    ASSERT_EQ(slot.ActivateSkill(kToggleNoCool, 0), 0);
    EXPECT_EQ(slot.GetCurrentToggle()->m_SkillId, kToggleNoCool);
    EXPECT_EQ(slot.FindSkill(kToggle)->m_State, LearnedSkill::kCooling);

    // The state is forced by hand to get a second skill into casting, then put back to cooling so
    // that the same cast can succeed.
    slot.FindSkill(kToggle)->m_State = LearnedSkill::kCasting;
    EXPECT_EQ(slot.ActivateSkill(kCast, 5), -92) << "another skill is casting";
    slot.FindSkill(kToggle)->m_State = LearnedSkill::kCooling;
    ASSERT_EQ(slot.ActivateSkill(kCast, 5), 0);
    // The cast skill has a cast time of 800, so activation leaves it casting and not used.
    EXPECT_EQ(slot.FindSkill(kCast)->m_State, LearnedSkill::kCasting);

    // The base update stops the dearer running skill while the mana cannot keep both.
    slot.mana = 15;
    slot.AddLearnedSkill(Skill(kStance, LearnedSkill::kUsed));
    // Toggle 11 and stance 12 cost 10 each, so 15 mana covers one but not the total of 20. At
    // equal cost it is the toggle that is stopped and the stance that stays.
    slot.Update();
    EXPECT_EQ(slot.GetCurrentToggle(), nullptr);
    EXPECT_NE(slot.GetCurrentStance(), nullptr);
}

TEST_F(SkillSlotTest, BulkRemovalsKeepTheirIdClasses) {
    // Each case runs one bulk call on a freshly filled slot and lists what must survive. The ids
    // sit on both sides of the class borders: 32769 goes with the ordinary effects, for example,
    // while its neighbours 32768 and 32840 stay.
    struct Case {
        const char* name;
        std::function<void(CSkillSlot&)> run;
        std::vector<uint16_t> effectsLeft;
        std::vector<uint16_t> activeLeft;
    } cases[] = {
        {"ordinary",
         [](CSkillSlot& s) { s.StopNormalSkills(0); },
         {0, 32768, 32840, 36865, 36897, 40961, 40990},
         {kGuildToggle, kPersistent, kUnkept}},
        {"unguarded",
         [](CSkillSlot& s) { s.RemoveUnguardedEffectsAndStop(0, false); },
         {36865, 36897, 40961},
         {kGuildToggle, kPersistent}},
        {"unguarded all", [](CSkillSlot& s) { s.RemoveUnguardedEffectsAndStop(0, true); }, {}, {}},
        {"special",
         [](CSkillSlot& s) { s.RemoveSpecialEffects(0); },
         {0, 130, 32768, 32769, 32840, 36897, 40961, 40990},
         {kToggleNoCool, kPersistent, kUnkept}},
        {"all", [](CSkillSlot& s) { s.RemoveAllEffects(0); }, {}, {}},
    };
    for (const Case& c : cases) {
        RecordingSlot slot;
        for (uint16_t id : {0, 130, 32768, 32769, 32840, 36865, 36897, 40961, 40990})
            slot.InsertSkillEffect(Effect(id));
        slot.AddLearnedSkill(Skill(kToggleNoCool, LearnedSkill::kUsed));
        slot.AddLearnedSkill(Skill(kGuildToggle, LearnedSkill::kUsed));
        slot.AddLearnedSkill(Skill(kPersistent, LearnedSkill::kUsed));
        slot.AddLearnedSkill(Skill(kUnkept, LearnedSkill::kUsed));
        // Cooling keeps the ordinary toggle listed after a stop.
        slot.AddLearnedSkill(Skill(kToggle, LearnedSkill::kCooling));
        c.run(slot);
        std::vector<uint16_t> active = slot.GetActiveSkillIds();
        // The cooling toggle is taken out before comparing, so activeLeft speaks only for the four
        // toggles that were added as used.
        std::erase(active, kToggle);
        EXPECT_EQ(slot.GetSkillEffectIds(), c.effectsLeft) << c.name;
        EXPECT_EQ(active, c.activeLeft) << c.name;
        // Only the special removal leaves the ordinary toggle running. The name is wrapped in a
        // string because comparing two char pointers would compare addresses.
        EXPECT_EQ(slot.FindSkill(kToggleNoCool)->m_State == LearnedSkill::kUsed,
                  std::string(c.name) == "special")
            << c.name;
    }

    RecordingSlot slot;
    slot.InsertSkillEffect(Effect(40990));
    slot.InsertSkillEffect(Effect(40961));
    slot.AddLearnedSkill(Skill(kPersistent, LearnedSkill::kUsed));
    // This variant also acts on the current toggle, even when no effect with that toggle's id is
    // present. Passing true drops the guard, so 40961 is stopped as well.
    slot.RemoveUnguardedEffects(0, false);
    EXPECT_EQ(slot.GetSkillEffectIds(), (std::vector<uint16_t>{40961}));
    EXPECT_EQ(slot.GetCurrentToggle(), slot.FindSkill(kPersistent)) << "a guarded toggle stays";
    slot.RemoveUnguardedEffects(0, true);
    EXPECT_EQ(slot.GetCurrentToggle(), nullptr);
    EXPECT_EQ(slot.FindSkill(kPersistent)->m_State, LearnedSkill::kIdle);

    RecordingSlot other;
    other.AddLearnedSkill(Skill(kUnkept, LearnedSkill::kUsed));
    ASSERT_EQ(other.GetCurrentToggle(), other.FindSkill(kUnkept));
    other.RemoveUnguardedEffects(0, false);
    EXPECT_EQ(other.GetCurrentToggle(), nullptr) << "40990 is not kept as a skill either";
    EXPECT_EQ(other.FindSkill(kUnkept)->m_State, LearnedSkill::kIdle);
}

TEST_F(SkillSlotTest, ResetAndTreeRemovalWorkOnOrdinarySkillsOnly) {
    RecordingSlot slot;
    for (uint16_t id : {100, 101, 102, 300}) slot.AddLearnedSkill(new LearnedSkill(id, 2, 0));
    slot.AddLearnedSkill(new LearnedSkill(kGuildToggle, 3, 0));
    // Passing false keeps the skill objects and only lowers them to level 0 with next level 1. The
    // result counts the four ordinary skills; the guild toggle keeps level 3.
    EXPECT_EQ(slot.ResetLearnedSkills(false), 4);
    EXPECT_EQ(slot.FindSkill(100)->m_Level, 0);
    EXPECT_EQ(slot.FindSkill(100)->m_NextLevel, 1);
    EXPECT_EQ(slot.FindSkill(kGuildToggle)->m_Level, 3);

    // Adding the same ids again replaces the reset objects, which gives the tree removal below
    // skills of level 2 to work on.
    for (uint16_t id : {100, 101, 102, 300}) slot.AddLearnedSkill(new LearnedSkill(id, 2, 0));
    // Class code 0x1A: position ((0x1A >> 3) & 7) * 4 + (0x1A & 3) = 14.
    const std::string path = WriteRecords(dir.Path(), "skilltree.bin", kSkillTreeRecordSize,
                                          {TreeRecord(14, 100, 0), TreeRecord(14, 101, 100),
                                           TreeRecord(13, 102, 0), TreeRecord(14, kGuildToggle, 0)});
    ASSERT_TRUE(LoadSkillTree(path.c_str()));
    std::vector<uint16_t> removed;
    EXPECT_EQ(slot.DeleteSkillsOfClassSet(0x19, &removed), 0) << "bit 1 clear";
    EXPECT_TRUE(removed.empty());
    // The return value is not the number of skills: each of the two removed skills contributes 3
    // at level 2. The guild toggle stands at position 14 too but is passed over.
    EXPECT_EQ(slot.DeleteSkillsOfClassSet(0x1A, &removed), 3 + 3);
    EXPECT_EQ(removed, (std::vector<uint16_t>{100, 101}));
    EXPECT_NE(slot.FindSkill(kGuildToggle), nullptr);
    // The masked variant takes position 13 for the same code.
    EXPECT_EQ(slot.DeleteSkillsOfClassSetMasked(0x1A, &removed), 3);
    // The list is appended to and not cleared, so 100 and 101 from the earlier call are still in
    // front of 102.
    EXPECT_EQ(removed, (std::vector<uint16_t>{100, 101, 102}));
}

TEST_F(SkillSlotTest, EffectsExpireByDurationExceptPermanentKinds) {
    CSkillSlotManager manager;
    manager.InsertSkillEffect(Effect(500, 0, 5, 1000, 2000));
    manager.InsertSkillEffect(Effect(501, 0, 128, 1000, 10));
    manager.InsertSkillEffect(Effect(502, 0, 144, 1000, 10));
    manager.InsertSkillEffect(Effect(503, 0, 5, 1000, 5000));
    // Effect 500 starts at 1000 and lasts 2000, so at 3000 it has run exactly its duration and
    // stays; one unit later it goes. Effects 501 and 502 are long past their duration of 10, but
    // their kinds keep them.
    EXPECT_EQ(manager.ExpireSkillEffects(3000), 0) << "not past the duration yet";
    EXPECT_EQ(manager.ExpireSkillEffects(3001), 1);
    EXPECT_EQ(manager.GetSkillEffectIds(), (std::vector<uint16_t>{501, 502, 503}));

    testsupport::ManualClock clock;
    clock.Advance(10.0);
    // The update takes the time from the clock, which now stands beyond 6000, the end of effect
    // 503.
    manager.Update();
    EXPECT_EQ(manager.GetSkillEffectIds(), (std::vector<uint16_t>{501, 502}));
    // No skill was learned here, yet the manager answers 0, where the base slot returns kFail for
    // an id it does not know.
    EXPECT_EQ(manager.StartSkill(kToggle, 0), 0) << "the server activates skills";
    EXPECT_EQ(manager.GetAvailableCost(), 32767);
}

// Effects are examined in ascending id order and the first one that matches decides. With 1056 and
// 130 present, 130 gives kind 1; with 500, 1072 and 2060, 500 matches nothing and 1072 gives kind
// 4.
TEST_F(SkillSlotTest, RestrictionKindFollowsTheLowestMatchingEffect) {
    struct Case {
        std::vector<uint16_t> effects;
        int kind;
        uint32_t next;
    } cases[] = {
        {{1056, 130}, 1, 0x120001}, {{1056, 2060}, 3, 0x120004}, {{1072}, 4, 0}, {{130}, 1, 0x120001},
        {{172}, 2, 0x120002},       {{174}, 1, 0x120001},        {{500}, 0, 0},  {{}, 0, 0},
        {{1072, 172}, 2, 0x120002}, {{500, 1072, 2060}, 4, 0}};
    for (const Case& c : cases) {
        // A new owner for each case keeps a next state set by one case from showing up in another.
        TestEntity owner;
        CSkillSlotManager manager(&owner);
        for (uint16_t id : c.effects) manager.InsertSkillEffect(Effect(id));
        SCOPED_TRACE(::testing::PrintToString(manager.GetSkillEffectIds()));
        EXPECT_EQ(manager.ClassifySkillEffect(), c.kind);
        EXPECT_EQ(manager.SendEffectStateMessage(), c.kind);
        // Kinds 1 to 3 request a state on the owner. Kind 4 is returned and counts as restricting,
        // but leaves the next state at 0.
        EXPECT_EQ(owner.GetNextState().Get(), c.next) << c.kind;
        EXPECT_EQ(manager.HasRestrictingEffect(), c.kind != 0);
    }
    TestEntity dead;
    // With no hit points left the owner gets no restriction message, even though effect 130 alone
    // would give kind 1.
    dead.SetHP(0);
    CSkillSlotManager manager(&dead);
    manager.InsertSkillEffect(Effect(130));
    EXPECT_EQ(manager.SendEffectStateMessage(), 0);
}

TEST_F(SkillSlotTest, StealthHidesWithinFiveLevels) {
    TestEntity viewer;
    viewer.SetType(0x30080);
    viewer.SetLevel(30);
    struct Case {
        uint16_t effect;
        int level;
        // With the viewer at level 30, effect 1102 hides a target of level 25 or 35 but not one of
        // level 24, which is more than five below. Effect 36886 hides even at level 1, so the
        // level gap does not matter there.
        bool hidden;
    } cases[] = {{1102, 35, true}, {1102, 24, false}, {1102, 25, true}, {36886, 1, true}, {36882, 24, false}};
    for (const Case& c : cases) {
        TestEntity target;
        target.SetType(0x40001);
        target.SetLevel(static_cast<uint8_t>(c.level));
        CSkillSlotManager manager(&target);
        manager.InsertSkillEffect(Effect(c.effect));
        EXPECT_EQ(manager.ShouldHideEntity(&viewer), c.hidden) << c.effect << " " << c.level;
        // Holds for all five cases, including the visible ones: belonging to set A is not enough
        // to be hidden.
        EXPECT_TRUE(manager.HasEffectFromSetA());
    }
    CSkillSlotManager own(&viewer);
    own.InsertSkillEffect(Effect(36886));
    // An entity is not hidden from itself, even with the effect that ignored the level gap above.
    EXPECT_FALSE(own.ShouldHideEntity(&viewer));
}

TEST_F(SkillSlotTest, SpeedDownsAddOnlyWhenNotSmallerThanTheTotal) {
    CSkillSlotManager none;
    EXPECT_FLOAT_EQ(none.CalcSkillStatBonus(), 1.0f);
    CSkillSlotManager smaller;
    smaller.InsertSkillEffect(Effect(171));
    smaller.InsertSkillEffect(Effect(514));
    // Effect 171 brings the total to 10. The 5 of effect 514 is smaller than that and is ignored,
    // which leaves 0.9.
    EXPECT_FLOAT_EQ(smaller.CalcSkillStatBonus(), 0.9f);
    CSkillSlotManager larger;
    larger.InsertSkillEffect(Effect(171));
    larger.InsertSkillEffect(Effect(19074));
    // Here 15 is not smaller than the total of 10, so both add up to 25 and the factor is 0.75.
    EXPECT_FLOAT_EQ(larger.CalcSkillStatBonus(), 0.75f);
    // Level 7 and above has no record and adds nothing.
    CSkillSlotManager noRecord;
    noRecord.InsertSkillEffect(Effect(171, 7));
    EXPECT_FLOAT_EQ(noRecord.CalcSkillStatBonus(), 1.0f);

    TestEntity mover;
    CSkillSlotManager moving(&mover);
    moving.InsertSkillEffect(Effect(171));
    moving.InsertSkillEffect(Effect(19074));
    // SetNextState only queues the state. The factor follows the state already entered, so the
    // slow-downs do not show yet.
    mover.SetNextState(StateID(0x60001));
    EXPECT_FLOAT_EQ(moving.GetActionSpeedFactor(), 1.0f) << "state not entered yet";
}

TEST_F(SkillSlotTest, SetQueriesLookAtEffectsStanceAndLearnedLevels) {
    TestEntity player;
    player.SetType(0x30800);
    CSkillSlotManager m(&player);
    EXPECT_FALSE(m.HasEffectFromSetA());
    EXPECT_EQ(m.GetSetAEffect(), -1);
    m.AddLearnedSkill(Skill(1028, LearnedSkill::kUsed));
    // No effect is present at this point; the running stance alone satisfies the query, and its id
    // is what GetSetAEffect returns.
    EXPECT_TRUE(m.HasEffectFromSetA());
    EXPECT_EQ(m.GetSetAEffect(), 1028);

    m.InsertSkillEffect(Effect(307));
    EXPECT_FALSE(m.HasImmunityEffect()) << "counts only when learned";
    m.AddLearnedSkill(new LearnedSkill(307, 0, 0));
    EXPECT_FALSE(m.HasImmunityEffect()) << "effective level 0";
    // Learning 307 again replaces the entry, and the third constructor argument of 1 lifts the
    // effective level above 0 although the level itself is 0.
    m.AddLearnedSkill(new LearnedSkill(307, 0, 1));
    EXPECT_TRUE(m.HasImmunityEffect());

    SkillEffectRecord stun = Effect(130);
    stun.casterId = 77;
    // This has to come before effect 193 is inserted, because 193 would refuse 130 at the door.
    m.InsertSkillEffect(stun);
    EXPECT_TRUE(m.IsRestrictedBy(77));
    EXPECT_FALSE(m.IsRestrictedBy(78));
    EXPECT_FALSE(m.IsEffectSuppressed(130));
    m.InsertSkillEffect(Effect(193));
    // Suppression covers an effect that was there before 193 as well as one that is absent, such
    // as 259. Effect 172 is exempt, just as it is at insertion.
    EXPECT_TRUE(m.IsEffectSuppressed(130));
    EXPECT_TRUE(m.IsEffectSuppressed(259));
    EXPECT_FALSE(m.IsEffectSuppressed(172));
    m.InsertSkillEffect(Effect(2060));
    EXPECT_FALSE(m.IsEffectSuppressed(130)) << "a set-D effect lifts the suppression";
}

TEST_F(SkillSlotTest, TreeChecksForLearningAndLowering) {
    const std::string path = WriteRecords(dir.Path(), "skilltree.bin", kSkillTreeRecordSize,
                                          {TreeRecord(0, 100, 0), TreeRecord(0, 101, 100)});
    ASSERT_TRUE(LoadSkillTree(path.c_str()));
    CSkillSlotManager m;
    m.AddLearnedSkill(new LearnedSkill(100, 0, 0));
    m.AddLearnedSkill(new LearnedSkill(101, 0, 0));
    EXPECT_TRUE(m.CheckSkillPrerequisite(0, 101, 0, 50));
    // Level records end at 6, so level 7 cannot be learned even with the prerequisite in place.
    EXPECT_FALSE(m.CheckSkillPrerequisite(0, 101, 7, 50));
    // Skill 100 is refused at 0 while 101 is learned, since the tree makes 101 depend on it; 101
    // has no dependant and may go down. The third argument matters: 100 is allowed at 2 and
    // refused at 5, and id 0 is refused.
    EXPECT_FALSE(m.CanLowerSkill(0, 100, 0)) << "101 depends on it";
    EXPECT_TRUE(m.CanLowerSkill(0, 101, 0));
    EXPECT_TRUE(m.CanLowerSkill(0, 100, 2));
    EXPECT_FALSE(m.CanLowerSkill(0, 100, 5));
    EXPECT_FALSE(m.CanLowerSkill(0, 0, 2));
    // Once 100 is gone, the same check for 101 that passed above fails.
    m.ForgetSkill(100);
    EXPECT_FALSE(m.CheckSkillPrerequisite(0, 101, 0, 50));
    EXPECT_EQ(CSkillSlotManager::ClassTreePositions(0x1A), (std::vector<int>{14, 13, 12}));
}

TEST(SkillSetTest, GuildLevelTiers) {
    // The index is the guild level: 2 to 5 give tier 1, 6 to 8 tier 2, and 9 and 10 tier 3. Levels
    // outside 2 to 10, negative ones included, give 0.
    const int expected[] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 0};
    for (int level = 0; level < 12; ++level)
        EXPECT_EQ(CSkillSlotManager::GetGuildLevelTier(level), expected[level]);
    EXPECT_EQ(CSkillSlotManager::GetGuildLevelTier(-1), 0);
}

TEST_F(SkillSlotTest, TheLevelRaisingEffectAddsItsLevelsBonusToTheEffectiveLevel) {
    // Must run before the entity is built, since the manager is attached at construction. The
    // inner block then destroys the entity before the hooks are cleared.
    InstallSkillSlotHooks();
    {
        NetEntityClass2 e;
        ASSERT_NE(e.GetSkillSlotManager(), nullptr);
        e.GetStats()->m_Level = 30;
        EXPECT_EQ(e.GetEffectiveLevel(), 30);
        e.GetSkillSlotManager()->InsertSkillEffect(Effect(1099, 3));
        // Record 3 holds 5, so 30 becomes 35. The level 7 effect inserted next replaces this one
        // because it is higher, and the bonus disappears.
        EXPECT_EQ(e.GetEffectiveLevel(), 35);
        e.GetSkillSlotManager()->InsertSkillEffect(Effect(1099, 7));
        EXPECT_EQ(e.GetEffectiveLevel(), 30) << "no eighth level record";
        EXPECT_EQ(e.GetStats()->m_Level, 30) << "the stored level stays";
    }
    CBiotic::SetSkillSlotHooks({});
}

TEST(SkillSlotHookTest, LivingEntitiesMadeAfterTheInstallOwnAManager) {
    // Built before the install, so it has no manager, and installing the hooks later does not give
    // it one.
    TestEntity before;
    EXPECT_EQ(before.GetSkillSlotManager(), nullptr);
    InstallSkillSlotHooks();
    {
        TestEntity entity;
        ASSERT_NE(entity.GetSkillSlotManager(), nullptr);
        EXPECT_EQ(entity.GetSkillSlotManager()->GetOwner(), &entity);
        // Starts at 0 and lasts 1, so any larger step of the clock expires it. Updating through
        // the entity shows that the hook reaches the manager.
        entity.GetSkillSlotManager()->InsertSkillEffect(Effect(500, 0, 5, 0, 1));
        testsupport::ManualClock clock;
        clock.Advance(1.0);
        entity.UpdateSkillSlots();
        EXPECT_EQ(entity.GetSkillSlotManager()->GetSkillEffectCount(), 0u);
    }
    CBiotic::SetSkillSlotHooks({});
}

TEST(SkillSlotHookTest, StateHandlersTakeRestrictionsFromTheEntitysSkillState) {
    InstallSkillSlotHooks();
    {
        struct Seated : NetEntityClass2 {
            // Writes the current state directly, so the test can begin in 0xD0002 without running
            // the transitions that lead there.
            void Put(uint32_t s) { m_CurState = StateID(s); }
        } e;
        ASSERT_NE(e.GetSkillSlotManager(), nullptr);
        e.GetSkillSlotManager()->InsertSkillEffect(Effect(174));
        e.Put(0xD0002);
        // Queues the change that the restriction must override: effect 174 is of kind 1, so the
        // update ends in 0x120001 and not in 0xD0003.
        e.SetNextState(StateID(0xD0003));
        e.ProcessUpdateEvent();
        EXPECT_EQ(e.GetState().Get(), 0x120001u) << "standing up under a restriction enters it at once";
    }
    // Both hook sets outlive the test, so both are reset, and only after the entity that used them
    // has been destroyed.
    GetNetEntityStateHooks() = NetEntityStateHooks{};
    CBiotic::SetSkillSlotHooks({});
}

}  // namespace
