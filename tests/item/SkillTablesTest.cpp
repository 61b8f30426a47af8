/*
 * Tests the skill tables and the state a learned skill keeps on top of them. Skill, level and tree
 * records are written to a temporary directory and loaded into global tables, which free functions
 * then look up by id. LearnedSkill reads those tables for its maximum level, its cooldown and the
 * states it passes through, so a test loads the skills before it creates one, unless it wants an
 * unknown skill. Times come from a manual clock, in milliseconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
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

class SkillTablesTest : public ::testing::Test {
protected:
    void SetUp() override { SetClientLogToStderr(false); }
    // The tables are global and would outlast the fixture, so both loaders are called again with
    // null paths. The log returns to stderr last, after those calls.
    void TearDown() override {
        LoadSkillTables(nullptr, nullptr);
        LoadSkillTree(nullptr);
        SetClientLogToStderr(true);
    }

    // The path strings are temporaries that live until the call returns, which keeps the c_str
    // pointers valid. A second Load in the same test writes to the same two file names.
    bool Load(const std::vector<TableRecordBuilder>& skills, const std::vector<TableRecordBuilder>& levels) {
        return LoadSkillTables(
            WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
            WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels).c_str());
    }

    // A skill of the kind whose levels 0 to count-1 are defined.
    static TableRecordBuilder Skill(uint16_t id, uint8_t kind, uint8_t extra = 0) {
        SkillFields f;
        f.id = id;
        f.kind = kind;
        f.extraLevels = extra;
        return SkillRecord(f);
    }
    // Overwrites the required level in its own copy of f: a count of 3 gives levels 0 to 2 the
    // values 10, 11 and 12. Levels from count on are not set.
    static TableRecordBuilder Levels(uint16_t id, int count, SkillLevelFields f = {}) {
        TableRecordBuilder r = SkillLevelRecord(id);
        for (int level = 0; level < count; ++level) {
            f.requiredLevel = static_cast<uint8_t>(10 + level);
            SetLevel(r, level, f);
        }
        return r;
    }

    TempDir dir;
};

TEST_F(SkillTablesTest, LoadsEveryFieldFromItsOffsetAndTheLevelsOfKnownSkills) {
    // Both strings are longer than their fields: the 50 letters come back as 39 and the 30 of the
    // icon as 29, which leaves room for the terminator.
    const std::string longText(50, 'a');
    const std::string longIcon(30, 'i');
    SkillFields f;
    f.id = 0x9001;
    f.textA = longText;
    f.textB = "text B";
    f.textE = "text E";
    f.textF = "text F";
    f.textJ = "text J";
    f.icon1 = "icon1.dds";
    f.icon2 = longIcon;
    f.icon3 = "icon3.dds";
    f.icon4 = "icon4.dds";
    f.kind = 144;
    f.byteC = 7;
    f.valueD = -5;
    f.range = 1250;
    f.valueH = 8;
    f.valueI = 9;
    f.extraLevels = 1;
    f.valueK = 11;
    f.valueL = 12;
    f.valueM = 13;
    // For a repeated id the first record wins, so textB must stay "text B" and the count must be
    // 1.
    SkillFields duplicate;
    duplicate.id = 0x9001;
    duplicate.textB = "second";

    SkillLevelFields lv;
    lv.requiredLevel = 40;
    lv.leadTime = 300;
    lv.castTime = 700;
    lv.castTime2 = 50;
    lv.furtherTime = 25;
    lv.duration = 60000;
    lv.coolDown = 90000;
    lv.values[0] = 1;
    lv.values[3] = 0xFFFFFFF0u;
    TableRecordBuilder levels = SkillLevelRecord(0x9001);
    // Sets just the highest level, so level 0 of the same skill must read a required level of 0,
    // and the indexes 7 and -1 must give null.
    SetLevel(levels, 6, lv);
    ASSERT_TRUE(Load({SkillRecord(f), SkillRecord(duplicate)}, {levels, Levels(77, 3)}));

    EXPECT_EQ(GetSkillInfoCount(), 1u);
    EXPECT_EQ(FindSkillInfo(77), nullptr);
    const SkillInfo* s = FindSkillInfo(0x9001);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->skillId, 0x9001);
    EXPECT_EQ(std::string(s->textA), std::string(39, 'a'));
    EXPECT_STREQ(s->textB, "text B");
    EXPECT_STREQ(s->textE, "text E");
    EXPECT_STREQ(s->textF, "text F");
    EXPECT_STREQ(s->textJ, "text J");
    EXPECT_STREQ(s->iconName1, "icon1.dds");
    EXPECT_EQ(std::string(s->iconName2), std::string(29, 'i'));
    EXPECT_STREQ(s->iconName3, "icon3.dds");
    EXPECT_STREQ(s->iconName4, "icon4.dds");
    EXPECT_EQ(s->kind, 144);
    EXPECT_EQ(s->byteC, 7);
    EXPECT_EQ(s->valueD, -5);
    EXPECT_EQ(s->range, 1250);
    EXPECT_EQ(s->valueH, 8);
    EXPECT_EQ(s->valueI, 9);
    EXPECT_EQ(s->extraLevels, 1);
    EXPECT_EQ(s->valueK, 11);
    EXPECT_EQ(s->valueL, 12);
    EXPECT_EQ(s->valueM, 13);

    EXPECT_EQ(GetSkillLevelInfo(s, 0)->RequiredLevel(), 0);
    const SkillLevelInfo* l6 = GetSkillLevelInfo(0x9001, 6);
    ASSERT_NE(l6, nullptr);
    EXPECT_EQ(l6->RequiredLevel(), 40);
    EXPECT_EQ(l6->LeadTimeMs(), 300);
    EXPECT_EQ(l6->CastTimeMs(), 700);
    EXPECT_EQ(l6->CastTimeMs2(), 50);
    EXPECT_EQ(l6->FurtherTimeMs(), 25);
    EXPECT_EQ(l6->DurationMs(), 60000u);
    EXPECT_EQ(l6->CoolDownMs(), 90000u);
    // Value counts from 1 while the record's array counts from 0, so Value(4) is values[3].
    EXPECT_EQ(l6->Value(1), 1u);
    EXPECT_EQ(l6->Value(4), 0xFFFFFFF0u);
    EXPECT_EQ(GetSkillLevelInfo(s, 7), nullptr);
    EXPECT_EQ(GetSkillLevelInfo(s, -1), nullptr);
}

TEST_F(SkillTablesTest, UnreadableFilesFailAndLeaveTheMapEmpty) {
    // Loads one skill first, so that the zero counts below prove the old content was dropped.
    ASSERT_TRUE(Load({Skill(5, 1)}, {}));
    ASSERT_NE(FindSkillInfo(5), nullptr);
    EXPECT_FALSE(LoadSkillTables(dir.Join("none.bin").c_str(), dir.Join("skilllevel.bin").c_str()));
    EXPECT_EQ(GetSkillInfoCount(), 0u);
    // Here skill.bin is readable and just the level file is missing. The load must still fail as a
    // whole and keep none of the skills it could have read.
    EXPECT_FALSE(LoadSkillTables(dir.Join("skill.bin").c_str(), dir.Join("none.bin").c_str()));
    EXPECT_EQ(GetSkillInfoCount(), 0u);

    // A cut last record is dropped; the whole ones load.
    std::string skills = testsupport::TableWriter(kSkillRecordSize).AppendRecord(Skill(6, 1)).Bytes();
    // Appends the first 100 bytes of a record as an incomplete tail. The level table written next
    // has no records, which is accepted.
    skills += Skill(7, 1).Bytes().substr(0, 100);
    const std::string skillPath = dir.Write("cut/skill.bin", skills);
    const std::string levelPath = WriteRecords(dir.Join("cut"), "skilllevel.bin", kSkillLevelRecordSize, {});
    EXPECT_TRUE(LoadSkillTables(skillPath.c_str(), levelPath.c_str()));
    EXPECT_NE(FindSkillInfo(6), nullptr);
    EXPECT_EQ(FindSkillInfo(7), nullptr);
}

TEST_F(SkillTablesTest, SkillTreeLinksPrerequisitesBothWays) {
    // The arguments are tree, skill, prerequisite and the extra bytes, with prerequisite 0 for a
    // root. Skill 102 appears twice in tree 2, first after 100 and then after 101: four records
    // give three entries, yet 102 has both as parents.
    const std::string path =
        WriteRecords(dir.Path(), "skilltree.bin", kSkillTreeRecordSize,
                     {TreeRecord(2, 100, 0, 3, 4), TreeRecord(2, 101, 100), TreeRecord(2, 102, 100),
                      TreeRecord(2, 102, 101, 9), TreeRecord(32, 200, 0), TreeRecord(33, 300, 0)});
    ASSERT_TRUE(LoadSkillTree(path.c_str()));
    const SkillTree* tree = GetSkillTree(2);
    ASSERT_NE(tree, nullptr);
    const SkillTreeRecord* root = tree->GetRecord(100);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->extra[0], 3);
    EXPECT_EQ(root->extra[1], 4);
    EXPECT_EQ(tree->GetParents(100), nullptr);
    EXPECT_EQ(*tree->GetChildren(100), (std::vector<uint16_t>{101, 102}));
    EXPECT_EQ(*tree->GetParents(102), (std::vector<uint16_t>{100, 101}));
    // The first record of an id stays, later ones still link.
    EXPECT_EQ(tree->GetRecord(102)->prerequisiteId, 100);
    EXPECT_EQ(tree->Records().size(), 3u);
    // Tree 32 is still kept, while the record of tree 33 loads without creating a tree.
    EXPECT_NE(GetSkillTree(32)->GetRecord(200), nullptr);
    EXPECT_EQ(GetSkillTree(33), nullptr);

    EXPECT_FALSE(LoadSkillTree(dir.Join("none.bin").c_str()));
    // A failed load empties the trees but leaves them in place, so the lookup gives an empty tree
    // and not null.
    EXPECT_EQ(GetSkillTree(2)->Records().size(), 0u);
}

TEST_F(SkillTablesTest, MaxLevelCountsDefinedLevelsAndTheExtraLevels) {
    // Without extra levels the maximum is the index of the last defined level: 2 defined levels, 0
    // and 1, give 1, and none give 0. With one extra level it is the defined count plus one: 2
    // gives 3, 3 gives 4 and 0 gives 1.
    struct Case {
        uint16_t id;
        int defined;
        uint8_t extra;
        int max;
    } cases[] = {{1, 2, 0, 1}, {2, 2, 1, 3}, {3, 0, 0, 0}, {4, 0, 1, 1}, {5, 5, 0, 4}, {6, 3, 1, 4}};
    std::vector<TableRecordBuilder> skills, levels;
    for (const Case& c : cases) {
        skills.push_back(Skill(c.id, 1, c.extra));
        levels.push_back(Levels(c.id, c.defined));
    }
    ASSERT_TRUE(Load(skills, levels));
    for (const Case& c : cases) EXPECT_EQ(LearnedSkill(c.id).m_MaxLevel, c.max) << c.id;
    // An unknown skill gets the fixed maximum 4.
    EXPECT_EQ(LearnedSkill(999).m_MaxLevel, 4);
}

TEST_F(SkillTablesTest, LearnedSkillFromTheServerRecord) {
    TableRecordBuilder bytes(LearnedSkillRecord::kSize);
    // The fields are packed without padding, so the time starts at the odd offset 5. Writing the
    // skill back must give the same bytes.
    bytes.U16(0, 1200).U8(2, 3).U8(3, 4).U8(4, 4).U32(5, 123456).U8(9, 2).U32(10, 0xCAFE);
    LearnedSkillRecord record;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.Bytes().data());
    ASSERT_TRUE(LearnedSkillRecord::Read(data, LearnedSkillRecord::kSize, &record));
    EXPECT_FALSE(LearnedSkillRecord::Read(data, LearnedSkillRecord::kSize - 1, &record));

    LearnedSkill skill(record);
    EXPECT_EQ(skill.m_SkillId, 1200);
    EXPECT_EQ(skill.m_Level, 3);
    EXPECT_EQ(skill.m_NextLevel, 4);
    EXPECT_EQ(skill.m_State, LearnedSkill::kCooling);
    EXPECT_EQ(skill.m_StateTime, 123456u);
    EXPECT_EQ(skill.m_BonusLevel, 2);
    EXPECT_EQ(skill.m_Value, 0xCAFEu);
    // The identity type is built from the skill id: 0x1F0000 + 1200 is 0x1F04B0.
    EXPECT_EQ(skill.m_Identity.m_Type, 0x1F0000u + 1200);
    EXPECT_EQ(skill.m_Identity.m_ID, 0u);
    uint8_t out[LearnedSkillRecord::kSize];
    skill.ToRecord().Write(out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), sizeof out), bytes.Bytes());

    LearnedSkill made(1201, 2, 1);
    EXPECT_EQ(made.m_NextLevel, 3);
    EXPECT_EQ(made.m_State, LearnedSkill::kIdle);
    EXPECT_EQ(made.m_StateTime, 0u);
}

TEST_F(SkillTablesTest, UseStatesFollowTheKindAndTheLevelTimes) {
    SkillLevelFields instant;
    instant.coolDown = 0;
    SkillLevelFields cast;
    cast.castTime = 500;
    cast.coolDown = 3000;
    cast.furtherTime = 40;
    cast.leadTime = 0;
    // Where a level record is given, its levels 0 to 6 carry the same times, so the results don't
    // depend on the level a skill starts with. Skill 13 has no level record.
    ASSERT_TRUE(Load({Skill(10, 3), Skill(11, 16), Skill(12, 16), Skill(13, 2), Skill(14, 128)},
                     {Levels(10, 7, instant), Levels(11, 7, cast), Levels(12, 7, instant), Levels(14, 7)}));
    testsupport::ManualClock clock;
    clock.Advance(2.0);

    LearnedSkill toggle(10);
    EXPECT_EQ(toggle.BeginUse(0), 1);
    EXPECT_EQ(toggle.m_State, LearnedSkill::kUsed);
    EXPECT_EQ(toggle.m_StateTime, 2000u);
    clock.Advance(1.0);
    // With a cooldown of 0 a used skill goes straight back to idle. From idle there is nothing to
    // advance, hence the 0 after it.
    EXPECT_EQ(toggle.AdvanceState(), 1);
    EXPECT_EQ(toggle.m_State, LearnedSkill::kIdle);
    EXPECT_EQ(toggle.m_StateTime, 3000u);
    EXPECT_EQ(toggle.AdvanceState(), 0);

    LearnedSkill caster(11);
    EXPECT_EQ(caster.BeginUse(0), 1);
    // The result 1 does not prove that a use began: kind 16 without a target returns 1 and stays
    // idle, so the state has to be checked too.
    EXPECT_EQ(caster.m_State, LearnedSkill::kIdle) << "no target: no change";
    EXPECT_EQ(caster.BeginUse(77), 1);
    EXPECT_EQ(caster.m_State, LearnedSkill::kCasting);
    EXPECT_EQ(caster.m_TargetValue, 77);
    // The total is furtherTime alone; the cast time of 500 is not part of it.
    EXPECT_EQ(caster.GetTotalTimeMs(), 40);
    EXPECT_EQ(caster.BeginUse(78), 0);
    EXPECT_EQ(caster.AdvanceState(), 1);
    EXPECT_EQ(caster.m_State, LearnedSkill::kIdle) << "casting ends idle";
    // Set by hand, because the end of casting leads to idle. From kUsed, the cooldown of 3000
    // leads to kCooling and not to idle.
    caster.SetState(LearnedSkill::kUsed, 5);
    EXPECT_EQ(caster.AdvanceState(), 1);
    EXPECT_EQ(caster.m_State, LearnedSkill::kCooling);
    const uint32_t stamped = caster.m_StateTime;
    // Moves the clock on, so that a refused BeginUse that stamped the time anew would be noticed.
    clock.Advance(1.0);
    EXPECT_EQ(caster.BeginUse(1), 0);
    EXPECT_EQ(caster.m_State, LearnedSkill::kCooling);
    EXPECT_EQ(caster.m_StateTime, stamped);

    LearnedSkill quick(12);
    quick.BeginUse(9);
    EXPECT_EQ(quick.m_State, LearnedSkill::kUsed) << "no lead or cast time";

    LearnedSkill other(13), passive(14), unknown(999);
    EXPECT_EQ(other.BeginUse(1), 1);
    EXPECT_EQ(other.m_State, LearnedSkill::kIdle);
    clock.Advance(1.0);
    EXPECT_EQ(passive.BeginUse(1), 1);
    EXPECT_EQ(passive.m_State, LearnedSkill::kIdle) << "a passive skill only takes the time";
    // The clock went 2, 3, 4 and now 5 seconds, so BeginUse did stamp the passive skill although
    // its state stayed idle.
    EXPECT_EQ(passive.m_StateTime, 5000u);
    EXPECT_EQ(unknown.BeginUse(1), 1);
    EXPECT_EQ(unknown.m_State, LearnedSkill::kIdle);
}

TEST_F(SkillTablesTest, LevelAboveSixUsesTheLastRecord) {
    TableRecordBuilder levels = SkillLevelRecord(20);
    for (int level = 0; level < 7; ++level) {
        SkillLevelFields f;
        f.requiredLevel = 1;
        // The cooldown tells which record was read. Level 5 with bonus 3 is 8, which is held at 6
        // and gives 7000; level 2 with bonus 1 is 3 and gives 4000.
        f.coolDown = 1000u * static_cast<uint32_t>(level + 1);
        SetLevel(levels, level, f);
    }
    ASSERT_TRUE(Load({Skill(20, 1)}, {levels}));
    EXPECT_EQ(LearnedSkill(20, 5, 3).GetSkillCoolTime(), 7000u);
    EXPECT_EQ(LearnedSkill(20, 2, 1).GetSkillCoolTime(), 4000u);
}

}  // namespace
