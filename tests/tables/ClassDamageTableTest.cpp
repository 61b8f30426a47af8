#include <gtest/gtest.h>

#include "fixtures/ItemTableWriter.h"
#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CPlayerClassDamageTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TableWriter;
using testsupport::TempDir;

TEST(ClassDamageTable, RatesByIdLaterRecordWins) {
    TempDir dir;
    TableWriter w(36);
    w.Add().I32(0, 0x30181).U16(30, 1).U16(32, 2).U16(28, 5);
    auto& rec = w.Add().I32(0, 0x30181).U16(30, 150).U16(32, 0xFFFF).U16(28, 0);
    for (int k = 0; k < 13; ++k) rec.U16(4 + 2 * static_cast<size_t>(k), static_cast<uint16_t>(10 + k));
    rec.U16(30, 150).U16(32, 0xFFFF).U16(28, 0);
    w.Add().I32(0, 0x30282).U16(28, 44);
    w.WriteTo(dir.Join("PlayerClassDamage.bin"));
    CPlayerClassDamageTable table(dir.Path().c_str());
    EXPECT_EQ(table.GetRateA(0x30181), 150);
    EXPECT_EQ(table.GetRateB(0x30181), 0xFFFF);
    EXPECT_EQ(table.GetAttr18Rate(0x30181), 0) << "stored 0, the same as absent";
    EXPECT_EQ(table.GetAttr18Rate(0x30282), 44);
    EXPECT_EQ(table.GetRateA(0x12345), 0);
    const ClassDamageRates* r = table.Find(0x30181);
    ASSERT_NE(r, nullptr);
    const std::pair<int32_t, uint16_t> ids[] = {{1, 10},  {5, 14},  {8, 15}, {7, 16}, {6, 17},
                                                {11, 18}, {12, 19}, {9, 20}, {10, 21}};
    for (auto [id, rate] : ids) EXPECT_EQ(r->m_Rates.at(id), rate) << "rate id " << id;
}

TEST(ClassDamageTable, MissingOrShortFileLeavesItEmpty) {
    TempDir dir;
    EXPECT_EQ(CPlayerClassDamageTable(dir.Path().c_str()).GetRateA(1), 0);
    TableWriter w(36);
    w.Add().I32(0, 1).U16(30, 9);
    w.Append("short");
    w.WriteTo(dir.Join("PlayerClassDamage.bin"));
    EXPECT_EQ(CPlayerClassDamageTable(dir.Path().c_str()).GetRateA(1), 0);
}
