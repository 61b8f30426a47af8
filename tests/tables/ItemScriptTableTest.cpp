/*
 * Fills a temporary folder with item files and checks what a CItemScriptTable makes of them. The
 * constructor does all the loading, so files, table mode and log sink have to be in place before
 * the table is created. The tests cover which record wins when types repeat, when a record or a
 * whole file is dropped, and the side lists and raw records kept next to the main lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/ItemTableWriter.h"
#include "support/TempDir.h"
#include "tables/CBinTableReader.h"
#include "tables/CItemScriptTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TableWriter;
using testsupport::TempDir;
using testsupport::items::ItemRecord;
using testsupport::items::WriteItemFile;
using testsupport::items::WriteRecords;

namespace {

// The kind at offset 108 is what decides whether an Etc record also enters a side index.
TableRecordBuilder Etc(uint32_t type, const char* name, int32_t kind) {
    auto r = ItemRecord(ItemFile::Etc, type, "CODE", name);
    r.I32(108, kind);
    return r;
}

}  // namespace

// The main lookup and the side indexes treat repeated types in opposite ways, so one type can lead
// to two different scripts. A replaced script must therefore stay alive as long as the table does.
TEST(ItemScriptTable, LaterRecordsWinButSideIndexesKeepTheFirst) {
    TempDir dir;
    WriteItemFile(dir.Path(), ItemFile::Etc,
                  {Etc(0x300001, "first", 108), Etc(0x300001, "second", 108), Etc(0x300002, "other", 7)});
    // This fish takes the same type as the Etc record named other, to show that types are shared
    // between files and not kept apart per file.
    auto fish = ItemRecord(ItemFile::Fish, 0x300002, "F", "fish");
    WriteItemFile(dir.Path(), ItemFile::Fish, {fish});
    auto costume = ItemRecord(ItemFile::Costume, 0x370001, "C", "coat");
    costume.I32(108, 117);
    WriteItemFile(dir.Path(), ItemFile::Costume, {costume});
    auto skipped = ItemRecord(ItemFile::Potion, 0x500001, "P", "skipped");
    skipped.U32(0, 1);
    WriteItemFile(dir.Path(), ItemFile::Potion, {skipped});

    std::vector<std::string> log;
    // Resetting has to come before the table is built, because the messages checked below are
    // written during loading.
    ResetClientLogOnceForTesting();
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    CItemScriptTable table(dir.Path().c_str());
    // The sink refers to the local log, so it is removed before that vector goes out of scope, and
    // as soon as loading is done.
    SetClientLogSink(nullptr);

    ASSERT_NE(table.FindScript(0x300001), nullptr);
    EXPECT_EQ(table.FindScript(0x300001)->m_Name, "second");
    ASSERT_EQ(table.m_EtcKind108Scripts.size(), 1u);
    EXPECT_EQ(table.m_EtcKind108Scripts.at(0x300001)->m_Name, "first") << "still alive and still indexed";
    EXPECT_EQ(table.FindScript(0x300002)->m_Name, "fish") << "a later file wins as well";
    EXPECT_EQ(table.m_FishScripts.size(), 1u);
    EXPECT_EQ(table.m_CostumeKind117Scripts.count(0x370001), 1u);
    EXPECT_EQ(table.FindScript(0x500001), nullptr);
    EXPECT_FALSE(log.empty()) << "duplicate types are reported";
}

TEST(ItemScriptTable, MoneyIsStoredLastAndAlwaysWins) {
    TempDir dir;
    WriteItemFile(dir.Path(), ItemFile::Etc, {Etc(CItemScriptTable::kMoneyType, "fake", 5)});
    CItemScriptTable table(dir.Path().c_str());
    const CItemScript* money = table.FindScript(CItemScriptTable::kMoneyType);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->m_Name, "Money");
    EXPECT_EQ(money->m_CodeName, "Money");
    EXPECT_EQ(money->m_Code, 0xB0000);
    EXPECT_EQ(money->m_Sound1, "money_drop.wav");
    EXPECT_EQ(money->m_Sound2, "money_drop.wav");
    EXPECT_EQ(money->m_PickupSound, "item_pickup.wav");
    // The file's record had 5 here, so 0 shows that the built-in script replaces it outright and
    // nothing is merged.
    EXPECT_EQ(money->GetAttribute(0), 0);
    EXPECT_EQ(money->GetAttribute(10), 1);
}

TEST(ItemScriptTable, ShortFilesContributeNothingAndOthersStillLoad) {
    TempDir dir;
    TableWriter potions(GetItemFileInfo(ItemFile::Potion).recordSize);
    potions.AppendRecord(ItemRecord(ItemFile::Potion, 0x500001, "P", "whole"));
    // The extra 100 bytes are not a whole record, so the file's length no longer fits its record
    // size. The complete record before them is lost as well, not just the tail.
    potions.Append(std::string(100, '\0'));
    potions.WriteTo(dir.Join("ItemPotion.bin"));
    WriteItemFile(dir.Path(), ItemFile::Scroll, {ItemRecord(ItemFile::Scroll, 0x310001, "S", "scroll")});
    CItemScriptTable table(dir.Path().c_str());
    EXPECT_EQ(table.FindScript(0x500001), nullptr);
    EXPECT_NE(table.FindScript(0x310001), nullptr);
}

TEST(ItemScriptTable, LookupsByNameRecipeListsAndRawRecords) {
    TempDir dir;
    WriteItemFile(
        dir.Path(), ItemFile::Etc,
        {Etc(0x300009, "Same", 1), Etc(0x300003, "Same", 1), Etc(0x300004, std::string(50, 'N').c_str(), 1)});
    std::vector<TableRecordBuilder> recipes;
    // The types count up from 0x3C0000 in this order, which makes the last recipe, of kind 171,
    // type 0x3C0003. The kind is written a second time at 680, where a recipe has attribute 79.
    for (int32_t kind : {168, 175, 175, 171}) {
        auto r =
            ItemRecord(ItemFile::Recipe, 0x3C0000 + static_cast<uint32_t>(recipes.size()), "R", "recipe");
        r.I32(108, kind).I32(680, kind);
        recipes.push_back(r);
    }
    WriteItemFile(dir.Path(), ItemFile::Recipe, recipes);

    // The first words are nonzero on purpose. In an item file that would skip the record, but
    // these two tables keep it.
    TableRecordBuilder reward(16), mall(108);
    reward.U32(0, 7).I32(12, 99);
    mall.U32(0, 1).I32(104, 3);
    WriteRecords(dir.Path(), "RewardItem.bin", 16, {reward, reward});
    WriteRecords(dir.Path(), "ItemMall.bin", 108, {mall});

    auto weapon = ItemRecord(ItemFile::Weapon, CItemScriptTable::kWeaponAttr15Type);
    // Offset 176 is attribute 15 in the weapon layout. The table copies it from the weapon of this
    // one type into m_WeaponAttr15.
    weapon.I32(176, 42);
    WriteItemFile(dir.Path(), ItemFile::Weapon, {weapon});

    CItemScriptTable table(dir.Path().c_str());
    ASSERT_NE(table.FindScriptByName("Same"), nullptr);
    EXPECT_EQ(table.FindScriptByName("Same")->m_Type, 0x300003u) << "the lower type";
    EXPECT_EQ(table.FindScriptByName(std::string(50, 'N') + "tail"), table.FindScript(0x300004))
        << "compared in the first 50 bytes";
    EXPECT_EQ(table.FindScriptByName("Sam"), nullptr);

    // Null means that the number has no list at all, while number 3 below has a list without
    // recipes.
    EXPECT_EQ(table.GetRecipeList(4), nullptr);
    ASSERT_NE(table.GetRecipeList(10), nullptr);
    // The two recipes of kind 175 share this list, which holds raw record bytes rather than
    // converted scripts.
    ASSERT_EQ(table.GetRecipeList(10)->size(), 2u);
    EXPECT_EQ(table.GetRecipeList(10)->front().size(), CItemScriptTable::kRecipeRecordSize);
    EXPECT_EQ(table.GetRecipeList(1)->size(), 1u);
    EXPECT_TRUE(table.GetRecipeList(3)->empty());
    EXPECT_EQ(table.FindScript(0x3C0003)->GetAttribute(79), 171);

    ASSERT_EQ(table.m_RewardItems.size(), 2u) << "kept whatever their first word";
    EXPECT_EQ(table.m_RewardItems[1][12], 99);
    ASSERT_EQ(table.m_MallItems.size(), 1u);
    EXPECT_EQ(table.m_WeaponAttr15, 42);
}

TEST(ItemScriptTable, EquipmentReadsTheModeVariant) {
    TempDir dir;
    WriteItemFile(dir.Path(), ItemFile::Armor, {ItemRecord(ItemFile::Armor, 0x290001, "A", "plain")});
    WriteRecords(dir.Path(), "ItemArmor_Drop.bin", GetItemFileInfo(ItemFile::Armor).recordSize,
                 {ItemRecord(ItemFile::Armor, 0x290001, "A", "drop")});
    // The mode is shared by the whole process and matters while a table loads. It is set back to 0
    // before the second table, which also keeps later tests from reading the variant files.
    SetTableMode(4);
    CItemScriptTable drop(dir.Path().c_str());
    SetTableMode(0);
    CItemScriptTable plain(dir.Path().c_str());
    ASSERT_NE(drop.FindScript(0x290001), nullptr);
    EXPECT_EQ(drop.FindScript(0x290001)->m_Name, "drop");
    EXPECT_EQ(plain.FindScript(0x290001)->m_Name, "plain");
    // The folder has no weapon file, so the copied value stays at 0.
    EXPECT_EQ(plain.m_WeaponAttr15, 0);
}
