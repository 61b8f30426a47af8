#include <gtest/gtest.h>

#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CRegionTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;

namespace {

void AddRegion(TableWriter& w, uint32_t id, const std::string& key, const std::string& name,
               const std::string& ambience = "", int32_t layer = 0) {
    w.Add()
        .U32(0, id)
        .Text(4, 50, key)
        .Text(104, 50, name)
        .Text(554, 50, ambience)
        .Text(604, 50, "music" + std::to_string(id))
        .Text(654, 50, "rnd")
        .I32(704, layer);
}

void AddRoom(TableWriter& w, uint32_t id, const std::string& name, const std::string& parent) {
    w.Add()
        .U32(0, id)
        .Text(54, 50, name)
        .Text(154, 50, parent)
        .Text(254, 50, "roommusic")
        .I32(356, -2)
        .U8(360, 1)
        .U8(361, 0)
        .U8(362, 7);
}

}  // namespace

TEST(RegionTable, LoadsLooksUpAndFallsBack) {
    TempDir dir;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    AddRegion(regions, 255, "R_LAST", "Last", "last.wav", 3);
    AddRegion(regions, 0, "R_ZERO", "Zero");
    AddRegion(regions, 7, "R_SEVEN", "Seven", "wind.wav");
    AddRegion(regions, 7, "R_DUP", "Duplicate");
    AddRegion(regions, 9, "R_SEVEN", "Second seven");
    regions.WriteTo(dir.Join("Region.bin"));
    TableWriter rooms(CRegionTable::kRoomRecordSize);
    AddRoom(rooms, 3, "Cellar", "R_SEVEN");
    AddRoom(rooms, 4, "Attic", "R_NONE");
    rooms.WriteTo(dir.Join("Room.bin"));
    TableWriter sound(CRegionTable::kSoundRegionRecordSize);
    sound.Add().U32(0, 2).Text(154, 50, "a.wav").Text(204, 50, "s.ogg").Text(254, 50, std::string(50, 'z'));
    sound.WriteTo(dir.Join("RegionDefForSound.bin"));

    CRegionTable t(dir.Path().c_str());
    ASSERT_NE(t.GetRegion(7), nullptr);
    EXPECT_EQ(t.GetRegion(7)->displayName, "Seven") << "first record wins";
    EXPECT_EQ(t.GetRegion(7)->ambience, "wind.wav");
    EXPECT_EQ(t.GetRegion(7)->music, "music7");
    EXPECT_EQ(t.GetRegion(255)->mapLayer, 3);
    EXPECT_EQ(t.GetRegion(0)->keyName, "R_ZERO");
    EXPECT_EQ(t.GetRegion(1), nullptr);

    const RoomEntry* cellar = t.GetRoom(3);
    ASSERT_NE(cellar, nullptr);
    EXPECT_EQ(cellar->mapLayer, -2);
    EXPECT_EQ(cellar->flag1, 1);
    EXPECT_EQ(cellar->flag3, 7);
    EXPECT_EQ(cellar->music, "roommusic");
    EXPECT_TRUE(cellar->ambience.empty());
    ASSERT_NE(t.FindRegionByKeyName(cellar->parentRegionKey), nullptr);
    EXPECT_EQ(t.FindRegionByKeyName(cellar->parentRegionKey)->id, 7u) << "lowest id first";
    EXPECT_EQ(t.FindRegionByKeyName(t.GetRoom(4)->parentRegionKey), nullptr);
    EXPECT_EQ(t.FindRegionByKeyName("R_SEVE"), nullptr);

    EXPECT_EQ(t.GetPlaceName(7, 3), "Cellar");
    EXPECT_EQ(t.GetPlaceName(7, 99), "Seven");
    EXPECT_EQ(t.GetPlaceName(99, 99), "");

    ASSERT_NE(t.GetSoundRegion(2), nullptr);
    EXPECT_EQ(t.GetSoundRegion(2)->music, "s.ogg");
    EXPECT_EQ(t.GetSoundRegion(2)->ambience, "a.wav");
    EXPECT_EQ(t.GetSoundRegion(2)->text5, std::string(50, 'z'));

    std::vector<uint32_t> ids = {42};
    t.GetRegionIds(ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 7, 9, 255}));
    t.GetRoomIds(ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{3, 4}));
    t.GetSoundRegionIds(ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{2}));
}

TEST(RegionTable, OneBadFileLeavesTheOthers) {
    TempDir dir;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    AddRegion(regions, 1, "R", "One");
    regions.Append("short");
    regions.WriteTo(dir.Join("Region.bin"));
    TableWriter rooms(CRegionTable::kRoomRecordSize);
    AddRoom(rooms, 1, "Room", "R");
    rooms.WriteTo(dir.Join("Room.bin"));
    CRegionTable t(dir.Path().c_str());
    EXPECT_EQ(t.GetRegion(1), nullptr);
    EXPECT_EQ(t.GetPlaceName(1, 1), "Room");
    EXPECT_EQ(t.GetSoundRegion(0), nullptr);
}

TEST(RegionTable, AnEmptyKeyNameIsFoundLikeAnyOther) {
    TempDir dir;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    AddRegion(regions, 9, "", "Later nameless");
    AddRegion(regions, 5, "R_A", "A");
    AddRegion(regions, 8, "", "Nameless");
    regions.WriteTo(dir.Join("Region.bin"));
    CRegionTable t(dir.Path().c_str());
    ASSERT_NE(t.FindRegionByKeyName(""), nullptr);
    EXPECT_EQ(t.FindRegionByKeyName("")->id, 8u) << "lowest id first, not file order";
    EXPECT_EQ(t.GetPlaceName(8, 1), "Nameless");
}
