/*
 * Writes a small monster sound table to a temporary data folder and checks that the manager loads
 * it on Init and is reachable through GetInstance only during its lifetime.
 */
#include <gtest/gtest.h>

#include "fixtures/TableWriter.h"
#include "sound/ZeravSoundScriptManager.h"
#include "support/TempDir.h"
#include "tables/CMonsterSoundTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;

TEST(ZeravSoundScriptManager, InitLoadsTheMonsterSoundsOfTheDataFolder) {
    TempDir dir;
    TableWriter w(CMonsterSoundTable::kRecordSize);
    auto& first = w.Add().I32(0, 11);
    // Names are 50-byte fields after the 4-byte id, so 4 + 12 * 50 = 604 is where sounds[12]
    // starts.
    first.Text(4, 50, "m_attack.wav").Text(4 + 12 * 50, 50, "m_die.wav");
    // With all 50 bytes used, the name must end at the field's width and not run into the next
    // field.
    w.Add().I32(0, -3).Text(4, 50, std::string(50, 'a'));  // a field without its zero
    w.WriteTo(dir.Join("data/MonsterSound.bin"));

    {
        ZeravSoundScriptManager manager;
        EXPECT_EQ(ZeravSoundScriptManager::GetInstance(), &manager);
        EXPECT_EQ(manager.GetTable(), nullptr);
        manager.Init((dir.Path() + "\\data").c_str());
        ASSERT_NE(manager.GetTable(), nullptr);
        const CMonsterSoundTable& table = *manager.GetTable();
        EXPECT_EQ(table.Count(), 2u);
        ASSERT_NE(table.Find(11), nullptr);
        EXPECT_EQ(table.Find(11)->sounds[0], "m_attack.wav");
        EXPECT_EQ(table.Find(11)->sounds[12], "m_die.wav");
        ASSERT_NE(table.Find(-3), nullptr);
        EXPECT_EQ(table.Find(-3)->sounds[0], std::string(50, 'a'));

        // A folder without the file replaces the loaded table with an empty one, not with null.
        manager.Init((dir.Path() + "\\nowhere").c_str());
        ASSERT_NE(manager.GetTable(), nullptr);
        EXPECT_EQ(manager.GetTable()->Count(), 0u);
    }
    EXPECT_EQ(ZeravSoundScriptManager::GetInstance(), nullptr);
}
