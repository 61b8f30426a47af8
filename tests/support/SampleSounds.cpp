/*
 * Fills the sound, music and region folders with generated tones and with the region data that
 * leads the client to play them. The sounds are plain tones at the file names the client looks up,
 * with pitches that tell many of them apart. The region tile, Region.bin and Room.bin share the
 * numbers in SampleSounds, so the codes in the tile find their records in the two tables.
 */
#include "support/SampleSounds.h"

#include <cstdio>
#include <filesystem>

#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "platform/win32/Paths.h"
#include "support/SoundFiles.h"
#include "tables/CRegionTable.h"

namespace testsupport {
namespace {

constexpr size_t kText = CRegionTable::kTextSize;

}  // namespace

void WriteSampleSounds(const std::string& folder) {
    const std::string interfaceFolder = folder + "/sound/interface";
    win32::CreateDirectories(interfaceFolder);
    const struct {
        const char* name;
        double hz, seconds;
    } clicks[] = {{"click.wav", 880.0, 0.08},
                  {"openwindow.wav", 660.0, 0.12},
                  {"chat_up.wav", 990.0, 0.08},
                  {"killcount.wav", 520.0, 0.2},
                  {"koong01.wav", 220.0, 0.2}};
    // The rows hold pitch before length, but the writer takes the length first: click.wav is 0.08
    // seconds at 880 Hz.
    for (const auto& c : clicks) WriteToneWav(interfaceFolder + "/" + c.name, c.seconds, c.hz, 1, 22050);

    win32::CreateDirectories(folder + "/sound/entity/monster");
    WriteToneWav(folder + "/sound/entity/monster/wolf_growl.wav", 0.4, 140.0, 1, 22050);

    // The lists the zone music player chooses from: songs at the first region change, zone tracks for
    // regions marked for them, battle tracks after a long silence.
    const std::string music = folder + "/music/background";
    win32::CreateDirectories(music);
    const char* songs[] = {"song17master.mp3", "song19master.mp3", "song20master.mp3", "song21master.mp3",
                           "song26master.mp3"};
    for (int i = 0; i < 5; ++i)
        WriteToneMp3(music + "/" + songs[i], SampleSounds::kSongSeconds, 330.0 + 40.0 * i, 1, 22050);
    // Writes zone01.mp3 to zone22.mp3, the number padded to two digits, with the pitch rising from
    // 210 to 420 Hz. They last 4 seconds, against 40 for the songs.
    for (int i = 1; i <= 22; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "/zone%02d.mp3", i);
        WriteToneMp3(music + name, 4.0, 200.0 + 10.0 * i, 1, 22050);
    }
    const char* battles[] = {"battle_requiem.mp3",  "BloodRain.mp3",     "heaven_help_me.mp3",
                             "prologueofzerav.mp3", "song16master.mp3",  "song18master.mp3",
                             "song22master.mp3",    "song23master.mp3",  "fundamentum.mp3",
                             "guildwar_bgm1.mp3",   "guildwar_bgm2.mp3", "guildwar_bgm3.mp3"};
    for (const char* battle : battles) WriteToneMp3(music + "/" + battle, 4.0, 440.0, 1, 22050);

    win32::CreateDirectories(folder + "/world/region");
    // The callback ignores the position, so the whole tile carries one code: region 1 in the high
    // byte and area 3 in the low byte, 0x0103.
    const std::string rdf = BuildRdf([](int, int) {
        return static_cast<uint16_t>(SampleSounds::kRegionId << 8 | SampleSounds::kAreaCode);
    });
    if (std::FILE* file = std::fopen((folder + "/world/region/1-1.rdf").c_str(), "wb")) {
        std::fwrite(rdf.data(), 1, rdf.size(), file);
        std::fclose(file);
    }
    win32::CreateDirectories(folder + "/data");
    // Region: id, then 50-byte texts from offset 4 (text n at 4 + 50 n): the key, the name shown on
    // entry (2) and the mark that the region plays random zone tracks (13).
    TableWriter regions(CRegionTable::kRegionRecordSize);
    // With 50-byte texts, the shown name (text 2) lands at offset 104 and the zone track mark
    // (text 13) at 654.
    regions.Add()
        .U32(0, SampleSounds::kRegionId)
        .Text(4, kText, "aurora")
        .Text(4 + 2 * kText, kText, SampleSounds::kRegionName)
        .Text(4 + 13 * kText, kText, "1");
    regions.WriteTo(folder + "/data/Region.bin");
    TableWriter rooms(CRegionTable::kRoomRecordSize);
    // A room keeps its name in text 1, at offset 54, not in text 2 as a region does.
    rooms.Add().U32(0, SampleSounds::kAreaCode).Text(4 + kText, kText, "Lakeside");
    rooms.WriteTo(folder + "/data/Room.bin");
}

}  // namespace testsupport
