/*
 * Tests several small binary tables, each read from records written at fixed offsets. Some take a
 * directory in the constructor, others a file path through Load. They differ in what a repeated
 * key does: the experience table keeps the last record, the sound, crime, minimap and conversion
 * lookups keep the first, and the bank list keeps every record by position.
 */
#include <gtest/gtest.h>

#include "core/CFeatureSwitch.h"
#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/BankCostList.h"
#include "tables/CBinTableReader.h"
#include "tables/CBlackPointTable.h"
#include "tables/CConversionOptionInfoTable.h"
#include "tables/CExpTable.h"
#include "tables/CMinimapRegistDetailTable.h"
#include "tables/CMonsterSoundTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;

namespace {

// Besides level and experience, two numbers are derived from the level: level 6 gets 60 at offset
// 16 and -6 at offset 36.
TableWriter ExpFile(std::initializer_list<std::pair<int16_t, int64_t>> levels) {
    TableWriter w(CExpTable::kRecordSize);
    for (auto [level, exp] : levels) w.Add().I16(0, level).I64(8, exp).I32(16, level * 10).I32(36, -level);
    return w;
}

}  // namespace

TEST(ExpTable, LaterRecordWinsAndLevelOneIsTheFallback) {
    TempDir dir;
    // Level 5 comes twice, so four records make three entries. Its second experience needs more
    // than 32 bits, which would expose a truncated read.
    ExpFile({{1, 0}, {5, 100}, {5, 0x123456789LL}, {6, 300}}).WriteTo(dir.Join("Exp.bin"));
    CExpTable t(dir.Path().c_str());
    ASSERT_EQ(t.Count(), 3u);
    ASSERT_NE(t.GetLevelRecord(5), nullptr);
    EXPECT_EQ(t.GetLevelRecord(5)->Experience(), 0x123456789LL);
    // Word i comes from offset 8 + 4 * i: word 2 from 16 and word 7 from 36. The words are
    // unsigned, hence the cast below.
    EXPECT_EQ(t.GetLevelRecord(6)->words[2], 60u);
    EXPECT_EQ(static_cast<int32_t>(t.GetLevelRecord(6)->words[7]), -6);
    // Levels 99 and -3 both get the record of level 1, so only its level field shows that the
    // request wasn't met.
    EXPECT_EQ(t.GetLevelRecord(99)->level, 1);
    EXPECT_EQ(t.GetLevelRecord(-3)->level, 1);
    t.Clear();
    EXPECT_EQ(t.GetLevelRecord(1), nullptr);

    TempDir noOne;
    ExpFile({{2, 5}}).WriteTo(noOne.Join("Exp.bin"));
    EXPECT_EQ(CExpTable(noOne.Path().c_str()).GetLevelRecord(3), nullptr) << "no level 1: no answer";
}

TEST(ExpTable, ReadsTheModeVariant) {
    TempDir dir;
    ExpFile({{1, 10}}).WriteTo(dir.Join("Exp.bin"));
    ExpFile({{1, 20}}).WriteTo(dir.Join("Exp_Drop.bin"));
    // The mode is global and takes effect when a table is constructed: 4 selects Exp_Drop.bin, 2
    // selects Exp_Normal.bin. It goes back to 0 before the ASSERT, which could otherwise end the
    // test with the mode still set.
    SetTableMode(4);
    CExpTable drop(dir.Path().c_str());
    SetTableMode(2);
    CExpTable normal(dir.Path().c_str());
    SetTableMode(0);
    ASSERT_NE(drop.GetLevelRecord(1), nullptr);
    EXPECT_EQ(drop.GetLevelRecord(1)->Experience(), 20);
    // Exp.bin exists in the directory, yet a missing variant doesn't fall back to it.
    EXPECT_EQ(normal.Count(), 0u) << "Exp_Normal.bin is missing";
}

TEST(MonsterSoundTable, FirstWinsAndNeverTranslated) {
    TempDir data, trans;
    TableWriter w(CMonsterSoundTable::kRecordSize);
    auto& r = w.Add().I32(0, 7);
    // Thirteen texts of 50 bytes start at offset 4, so the last begins at 604.
    for (int i = 0; i < 13; ++i) r.Text(4 + 50 * i, 50, "s" + std::to_string(i) + ".wav");
    w.Add().I32(0, 7).Text(4, 50, "later.wav");
    w.WriteTo(data.Join("MonsterSound.bin"));
    TableWriter other(CMonsterSoundTable::kRecordSize);
    // Id 8 exists only in the translation directory, so finding it would prove that this file was
    // read.
    other.Add().I32(0, 8);
    other.WriteTo(trans.Join("data/MonsterSound.bin"));

    CFeatureSwitch& fs = CFeatureSwitch::Instance();
    fs.ClearValues();
    fs.ResetValueNames();
    fs.SetInt("TRANSMODE", 1);
    fs.SetString("TRANSMODEDIR", trans.Path());
    CMonsterSoundTable t(data.Path().c_str());
    // The switches are shared by the whole process, so they are cleared before an ASSERT can end
    // the test.
    fs.ClearValues();

    ASSERT_NE(t.Find(7), nullptr);
    EXPECT_EQ(t.Find(7)->sounds[0], "s0.wav");
    EXPECT_EQ(t.Find(7)->sounds[12], "s12.wav");
    EXPECT_EQ(t.Find(8), nullptr);
}

TEST(BlackPointTable, KeepsRecordsAndFirstCrime) {
    TempDir dir;
    TableWriter bp(CBlackPointTable::kBlackPointSize);
    // The byte at 271 tells the two records with id 3 apart: the lookup returns the first, the
    // list holds both.
    bp.Add().I32(0, 3).U8(271, 0xAB);
    bp.Add().I32(0, 3).U8(271, 0xCD);
    bp.WriteTo(dir.Join("data/BlackPoint.bin"));
    TableWriter crime(CBlackPointTable::kCrimeSize);
    crime.Add().I32(0, 1).I32(4, 10).I32(8, 20);
    crime.Add().I32(0, 1).I32(4, 30).I32(8, 40);
    crime.Add().I32(0, 2).I32(4, -1).I32(8, -2);
    crime.WriteTo(dir.Join("data/Crime.bin"));

    CBlackPointTable t(dir.Path().c_str());
    ASSERT_NE(t.FindBlackPoint(3), nullptr);
    EXPECT_EQ((*t.FindBlackPoint(3))[271], 0xAB);
    ASSERT_EQ(t.BlackPoints().size(), 2u) << "the list keeps every record";
    EXPECT_EQ(t.BlackPoints()[1][271], 0xCD);
    ASSERT_NE(t.FindCrime(1), nullptr);
    EXPECT_EQ(t.FindCrime(1)->first, 10);
    EXPECT_EQ(t.FindCrime(1)->second, 20);
    EXPECT_EQ(t.FindCrime(2)->second, -2);
    EXPECT_EQ(t.FindCrime(9), nullptr);
}

TEST(MinimapRegistDetailTable, ReadsValuesAndText) {
    TempDir dir;
    TableWriter w(CMinimapRegistDetailTable::kRecordSize);
    // The text fills its 52 bytes without a terminator, so its length has to come from the field.
    // The values include the id: values[4] is the integer at offset 16.
    w.Add().I32s(0, {4, 1, 2, 3, -5}).Text(20, 52, std::string(52, 'n'));
    w.Add().I32s(0, {4, 9, 9, 9, 9}).Text(20, 52, "later");
    w.WriteTo(dir.Join("MinimapRegistDetail.bin"));
    CMinimapRegistDetailTable t(dir.Path().c_str());
    ASSERT_NE(t.Find(4), nullptr);
    EXPECT_EQ(t.Find(4)->values[4], -5);
    EXPECT_EQ(t.Find(4)->text, std::string(52, 'n'));
    EXPECT_EQ(t.Count(), 1u);
}

TEST(BankCostList, CostsByPosition) {
    TempDir dir;
    TableWriter w(BankCostList::kRecordSize);
    w.Add().I32(0, 1).I32(4, 100);
    w.Add().I32(0, 2).I32(4, 200);
    w.Add().I32(0, 2).I32(4, 300);
    const std::string path = w.WriteTo(dir.Join("Data/BankCost.bin"));

    BankCostList list;
    EXPECT_EQ(list.Load(nullptr), 0);
    EXPECT_EQ(list.Load(path.c_str()), 1);
    struct Case {
        int position;
        int32_t cost;
    } cases[] = {{0, 100}, {2, 300}, {3, 0}, {-1, 0}};
    // Position 2 is the third record and costs 300, although its first integer equals that of the
    // record before. Positions past the end or below zero cost 0.
    for (const Case& c : cases) EXPECT_EQ(list.GetCost(c.position), c.cost) << c.position;

    BankCostList missing;
    // The result is 1, as for a loaded file, so only Count shows that nothing was read.
    EXPECT_EQ(missing.Load((dir.Path() + "\\none.bin").c_str()), 1) << "an unreadable file is not an error";
    EXPECT_EQ(missing.Count(), 0u);
}

TEST(ConversionOptionInfoTable, KeepsWholeRecordsFirstWins) {
    TempDir dir;
    TableWriter w(CConversionOptionInfoTable::kRecordSize);
    w.Add().I32(0, 5).I32(120, 1);
    w.Add().I32(0, 5).I32(120, 2);
    const std::string path = w.WriteTo(dir.Join("data/ConverstionOptionInfo.bin"));
    CConversionOptionInfoTable t;
    EXPECT_EQ(t.Load(nullptr), 0);
    EXPECT_EQ(t.Load(path.c_str()), 1);
    ASSERT_NE(t.Find(5), nullptr);
    // Find gives the raw record; byte 120 is the low byte of the little-endian integer there.
    EXPECT_EQ((*t.Find(5))[120], 1);
    EXPECT_EQ(t.Count(), 1u);
}
