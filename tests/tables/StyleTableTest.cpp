/*
 * Tests CStyleTable, which loads style rows from a file, groups them by key and sorts each group
 * by its order number. Rows with key 0 are kept apart as common rows. Row lookups need only the
 * loaded file, while part and race lookups also depend on the script table given to the
 * constructor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CStyleTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;

namespace {

constexpr uint32_t kDekanType = 0x3803C;

// Race columns hold 1000 to 1015 and part columns 2000 to 2008, so a returned value tells which
// column was read.
void AddRow(TableWriter& w, uint32_t key, int32_t order, const std::string& name, int32_t price,
            uint8_t skip = 0) {
    auto& r = w.Add().U8(0, skip).I32(4, order).Text(58, 50, name).U32(108, key).I32(112, price);
    for (int i = 0; i < 16; ++i) r.I32(116 + 4 * i, 1000 + i);
    for (int i = 0; i < 9; ++i) r.I32(180 + 4 * i, 2000 + i);
}

// Declare it before the style table, which receives a raw pointer to the scripts: locals are
// destroyed in reverse order, so the scripts then outlive the table.
struct Fixture {
    TempDir dir;
    std::unique_ptr<CEntityScriptTable> scripts;
    std::string path;

    Fixture() {
        scripts = std::make_unique<CEntityScriptTable>(dir.Path().c_str());
        auto player = std::make_unique<PlayerScript>();
        player->m_ModelCode = 0x178000;
        scripts->RegisterScript(kDekanType, std::move(player));
        auto monster = std::make_unique<EntityScript>();
        scripts->RegisterScript(0x40001, std::move(monster));

        TableWriter w(CStyleTable::kRecordSize);
        AddRow(w, 1, 5, "five", 50);
        AddRow(w, 1, -1, "minus one", -10);
        AddRow(w, 1, 3, "three", 30);
        AddRow(w, 2, 0, "skipped", 1, 1);
        AddRow(w, 3, 0, "key three", 300);
        AddRow(w, 0, 2, "common b", 22);
        AddRow(w, 0, 1, "common a", 11);
        AddRow(w, 5, 0, "key five", 500);
        path = w.WriteTo(dir.Join("data/Style.bin"));
    }
};

}  // namespace

TEST(StyleTable, LoadsSortsAndCounts) {
    Fixture f;
    CStyleTable t(f.scripts.get());
    // Constructing a table is enough to set the global pointer, even before Load.
    EXPECT_EQ(g_pStyleTable, &t);
    ASSERT_TRUE(t.Load(f.path.c_str()));
    // Key 1 has three rows, keys 3 and 5 one each. The two rows with key 0 count only as common
    // rows.
    EXPECT_EQ(t.KeyedRowCount(), 5);
    EXPECT_EQ(t.CommonRowCount(), 2);
    EXPECT_EQ(t.GetStyleCount(), 3) << "keys 1, 3, 5; the skipped row's key 2 never appears";

    EXPECT_EQ(t.GetRowName(1, 0), "minus one");
    EXPECT_EQ(t.GetRowName(1, 1), "three");
    EXPECT_EQ(t.GetRowName(1, 2), "five");
    EXPECT_EQ(t.GetRowPrice(1, 0), -10) << "widened with its sign";
    EXPECT_EQ(t.GetCommonRowPrice(0), 11);
    EXPECT_EQ(t.GetCommonRowPrice(2), 0);

    StyleRow row;
    t.GetRow(1, 2, row);
    EXPECT_EQ(row.order, 5);
    EXPECT_EQ(row.partValues[8], 2008);
    // The row still holds the previous result; an index past the end has to reset it, not leave it
    // as it was.
    t.GetRow(1, 3, row);
    EXPECT_EQ(row.order, -1);
    EXPECT_EQ(row.name, "");

    // The shop walks keys 0 to count - 1; key 0 is added empty, after which key 3 is reachable.
    EXPECT_EQ(t.GetRowCount(3), -1);
    // A key that isn't below the style count gives -1. Three keys make the count 3, so key 3 is
    // refused until asking for key 0 raises it to 4. These calls depend on their order.
    EXPECT_EQ(t.GetRowCount(0), 0);
    EXPECT_EQ(t.GetStyleCount(), 4);
    EXPECT_EQ(t.GetRowCount(3), 1);
    EXPECT_EQ(t.GetRowCount(1), 3);
    EXPECT_EQ(t.GetRowCount(4), -1);
    EXPECT_EQ(t.GetRowCount(2), 0) << "a key below the count without rows";
    EXPECT_EQ(t.GetRowName(0, 0), "");
    EXPECT_EQ(t.GetRowPrice(0, 0), 0);

    // A failed load drops the earlier rows, and with a count of 0 even key 0 is out of range.
    EXPECT_FALSE(t.Load((f.dir.Path() + "\\none.bin").c_str()));
    EXPECT_EQ(t.GetStyleCount(), 0);
    EXPECT_EQ(t.GetRowCount(0), -1);
}

TEST(StyleTable, PartAndRaceValues) {
    Fixture f;
    CStyleTable t(f.scripts.get());
    ASSERT_TRUE(t.Load(f.path.c_str()));
    // Kinds 149 and 150 share column 8. Kinds 151 and 152 have a price but no part value, and 65
    // and 153 lie outside the range and have neither.
    struct Case {
        int32_t kind;
        int32_t value;
        int64_t price;
    } cases[] = {{66, 2000, 300},  {67, 2001, 300}, {93, 2003, 300}, {148, 2007, 300}, {149, 2008, 300},
                 {150, 2008, 300}, {151, 0, 300},   {152, 0, 300},   {65, 0, 0},       {153, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.GetPartValue(c.kind, 3, 0), c.value) << c.kind;
        EXPECT_EQ(t.GetPartPrice(c.kind, 3, 0), c.price) << c.kind;
    }
    EXPECT_EQ(CStyleTable::GetPartIndex(66), 0);
    EXPECT_EQ(CStyleTable::GetPartIndex(150), 8);
    // Kind 66 also has index 0, so the index alone doesn't show that a kind lacks a part value;
    // GetPartValue does tell them apart.
    EXPECT_EQ(CStyleTable::GetPartIndex(151), 0);
    EXPECT_EQ(t.GetPartValue(66, 3, 1), 0);

    // The race columns have their own order: GetRaceSexIndex gives 15 for this model code, not 9.
    EXPECT_EQ(t.GetRaceValue(kDekanType, 3, 0), 1009) << "model 0x178000 reads column 9";
    EXPECT_EQ(t.GetCommonRaceValue(kDekanType, 1), 1009);
    // Only two common rows exist, so index 2 is past the end.
    EXPECT_EQ(t.GetCommonRaceValue(kDekanType, 2), 0);
    EXPECT_EQ(t.GetRaceValue(0x40001, 3, 0), 0) << "not a player script";
    EXPECT_EQ(t.GetRaceValue(0x30104, 3, 0), 0) << "no script";

    CStyleTable noScripts(nullptr);
    ASSERT_TRUE(noScripts.Load(f.path.c_str()));
    // Without a script table the part lookups give 0, while the row's price stays readable.
    EXPECT_EQ(noScripts.GetPartValue(66, 3, 0), 0);
    EXPECT_EQ(noScripts.GetPartPrice(66, 3, 0), 0);
    EXPECT_EQ(noScripts.GetRowPrice(3, 0), 300);
}

TEST(StyleTable, RaceSexIndexAndTabs) {
    struct Case {
        int32_t code;
        int index;
    } cases[] = {{0x170180, 0},  {0x170100, 1},  {0x170800, 7},  {0x171080, 8}, {0x174000, 13},
                 {0x178080, 14}, {0x178000, 15}, {0x170000, -1}, {0x170181, -1}};
    for (const Case& c : cases) EXPECT_EQ(GetRaceSexIndex(c.code), c.index) << std::hex << c.code;
    // Types 1 to 4 map to tabs 0 to 3, types 5 to 7 share tab 0, and 0 and 8 have none.
    const int32_t tabs[] = {-1, 0, 1, 2, 3, 0, 0, 0, -1};
    for (int type = 0; type <= 8; ++type) EXPECT_EQ(CStyleTable::GetTabIndex(type), tabs[type]) << type;
}
