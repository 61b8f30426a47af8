/*
 * Writes region, room and sound region records into a temporary directory and checks what
 * CRegionTable makes of them. The table takes the directory, reads its files during construction
 * and is then queried by id, by key name or for a place name. A room refers to its region by a key
 * name text, which FindRegionByKeyName resolves. Files therefore have to be written before the
 * table is constructed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CRegionTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;
using namespace testsupport::tables;

namespace {

// The music text is derived from the id (id 7 gives "music7"), so a result can be tied to its
// record even where ids or keys repeat.
void AddRegion(TableWriter& w, uint32_t id, const std::string& key, const std::string& name,
               const std::string& ambience = "", int32_t layer = 0) {
    RegionFields f;
    f.id = id;
    f.keyName = key;
    f.displayName = name;
    f.music = "music" + std::to_string(id);
    f.ambience = ambience;
    f.randomMusic = "rnd";
    f.mapLayer = layer;
    w.AppendRecord(RegionRecord(f));
}

// Ambience is left unset here, so it has to read back as an empty text.
void AddRoom(TableWriter& w, uint32_t id, const std::string& name, const std::string& parent) {
    RoomFields f;
    f.id = id;
    f.displayName = name;
    f.parentRegionKey = parent;
    f.music = "roommusic";
    f.mapLayer = -2;
    f.flag1 = 1;
    f.flag3 = 7;
    w.AppendRecord(RoomRecord(f));
}

}  // namespace

// Every field of each record kind carries its own text, so a field read from a neighbour's offset
// (music and ambience swapped, a text shifted by one) shows.
TEST(RegionTable, EveryFieldComesFromItsOwnOffset) {
    TempDir dir;
    RegionFields region;
    // Four different bytes, so an id read in the wrong byte order or only in part would make the
    // lookup miss.
    region.id = 0x01020304;
    region.keyName = "R_KEY";
    region.text1 = "t1";
    region.displayName = "Display";
    // Slot i holds text number i + 3, so slot 0 is "t3".
    for (size_t i = 0; i < region.texts3To10.size(); ++i) region.texts3To10[i] = "t" + std::to_string(i + 3);
    region.music = "region_music.mp3";
    region.ambience = "region_ambi.wav";
    region.randomMusic = "1";
    region.mapLayer = -5;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    regions.AppendRecord(RegionRecord(region));
    regions.WriteTo(dir.Join("Region.bin"));

    RoomFields room;
    room.id = 0x11223344;
    room.text0 = "r0";
    room.displayName = "Room";
    room.text2 = "r2";
    room.parentRegionKey = "R_KEY";
    room.music = "room_music.mp3";
    room.ambience = "room_ambi.wav";
    room.randomMusic = "rr";
    room.mapLayer = 9;
    room.flag1 = 1;
    room.flag2 = 2;
    room.flag3 = 3;
    TableWriter rooms(CRegionTable::kRoomRecordSize);
    rooms.AppendRecord(RoomRecord(room));
    rooms.WriteTo(dir.Join("Room.bin"));

    SoundRegionFields sound;
    sound.id = 77;
    sound.texts0To2 = {"s0", "s1", "s2"};
    sound.music = "sound_music.mp3";
    sound.ambience = "sound_ambi.wav";
    sound.text5 = std::string(50, 'z');  // a full field has no terminator
    TableWriter sounds(CRegionTable::kSoundRegionRecordSize);
    sounds.AppendRecord(SoundRegionRecord(sound));
    sounds.WriteTo(dir.Join("RegionDefForSound.bin"));

    CRegionTable t(dir.Path().c_str());
    const RegionEntry* r = t.GetRegion(region.id);
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->keyName, region.keyName);
    EXPECT_EQ(r->text1, region.text1);
    EXPECT_EQ(r->displayName, region.displayName);
    EXPECT_EQ(r->texts3To10, region.texts3To10);
    EXPECT_EQ(r->music, region.music);
    EXPECT_EQ(r->ambience, region.ambience);
    EXPECT_EQ(r->randomMusic, region.randomMusic);
    EXPECT_EQ(r->mapLayer, region.mapLayer);

    const RoomEntry* m = t.GetRoom(room.id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text0, room.text0);
    EXPECT_EQ(m->displayName, room.displayName);
    EXPECT_EQ(m->text2, room.text2);
    EXPECT_EQ(m->parentRegionKey, room.parentRegionKey);
    EXPECT_EQ(m->music, room.music);
    EXPECT_EQ(m->ambience, room.ambience);
    EXPECT_EQ(m->randomMusic, room.randomMusic);
    EXPECT_EQ(m->mapLayer, room.mapLayer);
    EXPECT_EQ(m->flag1, 1);
    EXPECT_EQ(m->flag2, 2);
    EXPECT_EQ(m->flag3, 3);

    const SoundRegionEntry* s = t.GetSoundRegion(sound.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texts0To2, sound.texts0To2);
    EXPECT_EQ(s->music, sound.music);
    EXPECT_EQ(s->ambience, sound.ambience);
    // All 50 characters have to come back, so the read must stop at the field's width and not look
    // for a terminator.
    EXPECT_EQ(s->text5, sound.text5);
}

TEST(RegionTable, LoadsLooksUpAndFallsBack) {
    TempDir dir;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    // Ids are written out of order, one is repeated, and 0 is an ordinary id.
    AddRegion(regions, 255, "R_LAST", "Last", "last.wav", 3);
    AddRegion(regions, 0, "R_ZERO", "Zero");
    AddRegion(regions, 7, "R_SEVEN", "Seven", "wind.wav");
    AddRegion(regions, 7, "R_DUP", "Duplicate");
    // Key R_SEVEN now belongs to ids 7 and 9, which the key name search below has to decide
    // between.
    AddRegion(regions, 9, "R_SEVEN", "Second seven");
    regions.WriteTo(dir.Join("Region.bin"));
    TableWriter rooms(CRegionTable::kRoomRecordSize);
    AddRoom(rooms, 3, "Cellar", "R_SEVEN");
    // No region has this key, so the attic's parent search has to end in null.
    AddRoom(rooms, 4, "Attic", "R_NONE");
    rooms.WriteTo(dir.Join("Room.bin"));

    CRegionTable t(dir.Path().c_str());
    ASSERT_NE(t.GetRegion(7), nullptr);
    EXPECT_EQ(t.GetRegion(7)->displayName, "Seven") << "first record wins";
    EXPECT_EQ(t.GetRegion(7)->ambience, "wind.wav");
    EXPECT_EQ(t.GetRegion(7)->music, "music7");
    EXPECT_EQ(t.GetRegion(255)->mapLayer, 3);
    EXPECT_EQ(t.GetRegion(0)->keyName, "R_ZERO");
    // Id 1 falls in the gap between 0 and 7 and gives null, not a neighbour.
    EXPECT_EQ(t.GetRegion(1), nullptr);

    const RoomEntry* cellar = t.GetRoom(3);
    ASSERT_NE(cellar, nullptr);
    EXPECT_EQ(cellar->music, "roommusic");
    EXPECT_TRUE(cellar->ambience.empty());
    ASSERT_NE(t.FindRegionByKeyName(cellar->parentRegionKey), nullptr);
    EXPECT_EQ(t.FindRegionByKeyName(cellar->parentRegionKey)->id, 7u) << "lowest id first";
    EXPECT_EQ(t.FindRegionByKeyName(cellar->parentRegionKey)->ambience, "wind.wav");
    EXPECT_EQ(t.FindRegionByKeyName(t.GetRoom(4)->parentRegionKey), nullptr);
    // A prefix of an existing key is no match; the whole text has to agree.
    EXPECT_EQ(t.FindRegionByKeyName("R_SEVE"), nullptr);

    // The room's name comes first, then the region's, then an empty text: room 3 gives "Cellar",
    // unknown room 99 falls back to region 7, and two unknown ids give "".
    EXPECT_EQ(t.GetPlaceName(7, 3), "Cellar");
    EXPECT_EQ(t.GetPlaceName(7, 99), "Seven");
    EXPECT_EQ(t.GetPlaceName(99, 99), "");

    // The 42 has to vanish, as the call replaces the vector's contents instead of appending. The
    // ids come out ascending, with the repeated 7 listed once.
    std::vector<uint32_t> ids = {42};
    t.GetRegionIds(ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 7, 9, 255}));
    t.GetRoomIds(ids);
    EXPECT_EQ(ids, (std::vector<uint32_t>{3, 4}));
    // No sound region file was written, so the result is empty and the room ids still in the
    // vector are dropped.
    t.GetSoundRegionIds(ids);
    EXPECT_TRUE(ids.empty());
}

TEST(RegionTable, OneBadFileLeavesTheOthers) {
    TempDir dir;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    AddRegion(regions, 1, "R", "One");
    // Five extra bytes leave a partial record at the end. The whole file is then refused, so even
    // the complete record of region 1 is not found.
    regions.Append("short");
    regions.WriteTo(dir.Join("Region.bin"));
    TableWriter rooms(CRegionTable::kRoomRecordSize);
    AddRoom(rooms, 1, "Room", "R");
    rooms.WriteTo(dir.Join("Room.bin"));
    CRegionTable t(dir.Path().c_str());
    EXPECT_EQ(t.GetRegion(1), nullptr);
    // Room 1 came from its own file, so it still names the place although region 1 is gone.
    EXPECT_EQ(t.GetPlaceName(1, 1), "Room");
    EXPECT_EQ(t.GetSoundRegion(0), nullptr);
}

TEST(RegionTable, AnEmptyKeyNameIsFoundLikeAnyOther) {
    TempDir dir;
    TableWriter regions(CRegionTable::kRegionRecordSize);
    // Ids 9 and 8 both have an empty key, with 9 earlier in the file, so a search in file order
    // would return 9.
    AddRegion(regions, 9, "", "Later nameless");
    AddRegion(regions, 5, "R_A", "A");
    AddRegion(regions, 8, "", "Nameless");
    regions.WriteTo(dir.Join("Region.bin"));
    CRegionTable t(dir.Path().c_str());
    ASSERT_NE(t.FindRegionByKeyName(""), nullptr);
    EXPECT_EQ(t.FindRegionByKeyName("")->id, 8u) << "lowest id first, not file order";
    // No rooms were written, so the name comes from the region.
    EXPECT_EQ(t.GetPlaceName(8, 1), "Nameless");
}
