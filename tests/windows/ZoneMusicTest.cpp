// The zone music player as the client runs it: the real region attribute map and region table read
// from files written field by field, the local player in the scene graph, the main interface with its
// region-name display reached through the shell's zone music wiring, and the feature switches. Faked: the
// sound system (a recorder that keeps which streams play until the test ends them) and the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/NeutralServices.h"
#include "entity/CPlayer.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "net/CPacketWriter.h"
#include "shell/DisplayOptionsWiring.h"
#include "shell/ZoneMusicWiring.h"
#include "sound/CZoneBgmPlayer.h"
#include "support/FlatEntityWorld.h"
#include "support/TempDir.h"
#include "tables/CRegionTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guildwar/AreaOccupyMessages.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CRegionNameDisplayer.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/RegionSystem.h"

namespace {

using testsupport::TableWriter;

// Music streams play until the test ends them; every call is logged with its loop and fade.
class ZoneSound final : public NeutralSoundServices {
public:
    // Registers itself as the process-wide sound service and remembers the one it displaced. The
    // destructor puts that one back, so recorders must be destroyed in reverse order of creation.
    ZoneSound() : m_Previous(Services().InstalledSound()) { Services().SetSound(this); }
    ~ZoneSound() override { Services().SetSound(m_Previous); }
    // The service registry holds a plain pointer to this object, and a copy would restore the
    // previous service a second time, so copying is ruled out.
    ZoneSound(const ZoneSound&) = delete;
    ZoneSound& operator=(const ZoneSound&) = delete;

    bool PlayMusic(const char* name, bool loop, float fade) override {
        // Tests compare these strings in full, so the format is part of their expectations: a
        // looping track with a fade of 2.2 reads "play x.mp3 loop fade 2.2".
        log.push_back("play " + std::string(name) + (loop ? " loop" : "") + Fade(fade));
        playing.insert(name);
        return true;
    }
    bool IsMusicPlaying(const char* name) override { return playing.count(name) != 0; }
    // The name leaves the set at once, whatever the fade, so a stream that is fading out already
    // counts as silent. The call is logged even if nothing by that name was playing.
    bool StopMusic(const char* name, float fade) override {
        log.push_back("stop " + std::string(name) + Fade(fade));
        playing.erase(name);
        return true;
    }
    // Channels count up from 1 and are never reused, so a test can match an "end" entry to the
    // very loop it started, and -1 stays free to mean no loop. These sounds never enter the
    // playing set.
    int PlayInterfaceSound(const char* name, bool loop, float fade) override {
        log.push_back("loop " + std::string(name) + (loop ? "" : " once") + Fade(fade));
        return ++m_Channel;
    }
    bool StopInterfaceSound(int channel, float fade) override {
        log.push_back("end " + std::to_string(channel) + Fade(fade));
        return true;
    }
    bool SetReverbPreset(unsigned index) override {
        log.push_back("reverb " + std::to_string(index));
        return true;
    }
    void ResetReverb() override { log.push_back("reverb off"); }
    void SetMusicVolume(float volume) override { volumes.push_back(volume); }
    void SetEntitySoundsEnabled(bool on) override { entitySounds = on; }
    // As the client's own services answer it: from the zone player.
    std::string GetCurrentBackgroundMusic() override { return ::GetCurrentBackgroundMusic(); }

    // Stands for a track running out by itself: IsMusicPlaying turns false but nothing is logged,
    // so the log holds only what the code under test asked for.
    void Finish(const std::string& name) { playing.erase(name); }
    // The log since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::set<std::string> playing;
    // Kept apart from the log so that the ramp test can count one entry per volume step.
    std::vector<float> volumes;
    bool entitySounds = true;

private:
    // A fade of exactly zero adds nothing, so calls without a fade stay short in the expectations.
    // Other values are rounded to one decimal, for example " fade 1.8".
    static std::string Fade(float fade) {
        if (fade == 0.0f) return "";
        char text[32];
        std::snprintf(text, sizeof(text), " fade %.1f", fade);
        return text;
    }
    SoundServices* m_Previous;
    int m_Channel = 0;
};

// Tile (1, 1) in eight bands of 64 cell columns, each one place; the server cells number the bands.
struct Band {
    // Region and area are packed into one 16-bit map cell, region in the high byte: {2, 69}
    // becomes 2 * 256 + 69 = 581.
    uint8_t region;
    uint8_t area;
};
// Only six entries are listed for the eight bands; the map builder repeats the last one for the
// remaining columns.
constexpr Band kBands[] = {{1, 10}, {2, 20}, {2, 69}, {2, 70}, {3, 195}, {1, 11}};
// Each name is both an index into kBands and the band number given to InBand, so the order here
// must follow kBands.
enum { kMeadow, kHarbour, kHall69, kHall70, kArea195, kMeadowEast };
constexpr float kTile = CRegionAttrMap::kTileSize;

// Gives a point 1000 units past the band's left edge, clear of the border. Band 2 starts at cell
// column 128 of tile (1, 1), hence the added kTile on both axes.
D3DXVECTOR3 InBand(int band) {
    return {kTile + static_cast<float>(band * 64) * CRegionAttrMap::kCellSize + 1000.0f, 0.0f,
            kTile + 1000.0f};
}
// The guild-war zone (tile (4, 0), area 181) and map tile (4, 4) with a reverb room.
const D3DXVECTOR3 kGuildWarZone{4 * kTile + 1000.0f, 0.0f, 1000.0f};
// Its map has area 69, the same area number as kHall69, but under region 6, which has no region
// record. A different reverb result here therefore comes from the place and not from the room's
// data.
const D3DXVECTOR3 kTile44{4 * kTile + 1000.0f, 0.0f, 4 * kTile + 1000.0f};

// Writes one fixed-size region record. The first number of each field is its byte offset in the
// record, so these must agree with the layout CRegionTable reads.
void AddRegion(TableWriter& w, uint32_t id, const char* key, const char* name, const char* ambience,
               const char* random) {
    w.Add().U32(0, id).Text(4, 50, key).Text(104, 50, name).Text(604, 50, ambience).Text(654, 50, random);
}

// Mind the order: the parameters take ambience before music, while the record holds music at 204
// and ambience at 254. parentKey names a region by the key given to AddRegion, which is how a room
// finds its region's ambience.
void AddRoom(TableWriter& w, uint32_t id, const char* parentKey, const char* ambience, const char* music,
             uint8_t marked, uint8_t reverb) {
    w.Add()
        .U32(0, id)
        .Text(154, 50, parentKey)
        .Text(204, 50, music)
        .Text(254, 50, ambience)
        .U8(360, marked)
        .U8(361, reverb);
}

class ZoneMusicTest : public ::testing::Test {
protected:
    // Map and table files are written first, then the region system is created over them. The zone
    // player comes last, once the HUD exists and the local player can be found in the scene graph.
    ZoneMusicTest() {
        const auto band = [](int x, int) {
            // Column 130 gives 130 / 64 = band 2. Columns from 384 on would give 6 or 7, past the
            // end of the table, and are held at index 5.
            const Band& b = kBands[std::min<size_t>(static_cast<size_t>(x / 64), std::size(kBands) - 1)];
            return static_cast<uint16_t>(b.region << 8 | b.area);
        };
        regions.Write("1-1.rdf", testsupport::BuildRdf(band));
        // Server cells start at 1: columns 0 to 63 are cell 1 and columns 128 to 191 are cell 3.
        // The sound region records below use these numbers as their ids, not the region numbers.
        regions.Write("1-1_s.nrd",
                      testsupport::BuildNrd([](int x, int) { return static_cast<uint16_t>(x / 64 + 1); }));
        regions.Write("4-0.rdf",
                      testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(5 << 8 | 181); }));
        regions.Write("4-4.rdf",
                      testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(6 << 8 | 69); }));

        TableWriter regionTable(CRegionTable::kRegionRecordSize);
        AddRegion(regionTable, 1, "R_MEADOW", "Meadow", "", "");
        // The only region with a stream of its own; rooms 20, 69 and 70 refer to it by key and
        // have no ambience themselves.
        AddRegion(regionTable, 2, "R_HARBOUR", "Harbour", "waves.mp3", "1");
        AddRegion(regionTable, 3, "R_HALL", "Hall", "", "");
        AddRegion(regionTable, 5, "R_WAR", "Battlefield", "", "");
        regionTable.WriteTo(data.Join("Region.bin"));
        TableWriter rooms(CRegionTable::kRoomRecordSize);
        // The only marked room, on which the tests of the toggle and of hidden players rely.
        AddRoom(rooms, 10, "", "", "", 1, 0);
        AddRoom(rooms, 11, "", "crickets.mp3", "", 0, 0);
        AddRoom(rooms, 20, "R_HARBOUR", "", "", 0, 0);
        AddRoom(rooms, 69, "R_HARBOUR", "", "room69.mp3", 0, 1);
        AddRoom(rooms, 70, "R_HARBOUR", "", "room70.mp3", 0, 0);
        // Has its reverb value set, so that silence from the reverb in area 195 shows the place
        // being excluded and not an empty field.
        AddRoom(rooms, 195, "", "", "", 0, 1);
        rooms.WriteTo(data.Join("Room.bin"));
        TableWriter soundRegions(CRegionTable::kSoundRegionRecordSize);
        soundRegions.Add().U32(0, 1).Text(204, 50, "birds.wav");
        // Ids 1 and 3 leave server cell 2, the harbour band, without a loop on purpose.
        soundRegions.Add().U32(0, 3).Text(204, 50, "hall.wav");
        soundRegions.WriteTo(data.Join("RegionDefForSound.bin"));
        CreateRegionSystem(data.Path().c_str(), regions.Path().c_str());

        CUIWindowMgr::ClearWindowClasses();
        InstallZoneMusicWiring();
        hud = std::make_unique<CMainInterface>();
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30000, 77);
        const D3DXVECTOR3 at = InBand(kMeadow), rotation(0, 0, 0), scale(1, 1, 1);
        player->Setup(&id, "Arden", &at, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        // The key must equal the id given to Setup, since it is the only link between the graph's
        // local player and this entity.
        world.graph.SetLocalPlayerKey(id);
        zone = std::make_unique<CZoneBgmPlayer>();
    }
    ~ZoneMusicTest() override {
        // The zone player goes first, while the region system, the player and the recorder still
        // exist; the recorder is a member and outlives this body.
        zone.reset();
        // The graph was given a raw pointer, and the player member is destroyed before world, so
        // the entity has to be taken out here.
        world.graph.RemoveEntity(player.get());
        hud.reset();
        DestroyRegionSystem();
    }

    // Frames of a quarter second: the player ticks every fifth frame, with 1.25 seconds.
    void Run(float seconds) {
        // A quarter is exact in binary, so the frame count is predictable: 1.25 seconds make five
        // frames and one tick. The 0.01 keeps a slightly rounded duration from adding a frame.
        for (float t = 0.0f; t < seconds - 0.01f; t += 0.25f) {
            // Time moves before the updates, so both objects see the new clock value in the same
            // frame. The player entity itself is not updated here.
            world.clock.Advance(0.25);
            zone->Update(0.25f);
            hud->Update(0.25f);
        }
    }
    // Only the position changes; the zone player notices the new place on its next tick, so a Run
    // must follow.
    void MoveTo(const D3DXVECTOR3& p) { player->SetPosition(p); }
    // Enters the world in a band and lets the first region change settle; the first song is ended.
    void Settle(int band) {
        MoveTo(InBand(band));
        Run(10.0f);
        // Ends the background track only. An ambience stream such as the harbour's waves.mp3 goes
        // on playing after Settle.
        sound.Finish(GetCurrentBackgroundMusic());
        sound.Take();
    }
    // Text left in a hidden display counts as no name, so an empty result means nothing is on
    // screen.
    std::string ShownName() const {
        const CRegionNameDisplayer* names = hud->GetRegionNameDisplayer();
        return names->IsShowing() ? names->GetText() : "";
    }

    // Members are destroyed from the bottom up, so world, env and the recorder outlast the HUD,
    // the player and the zone player that use them.
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    ZoneSound sound;
    testsupport::TempDir regions, data;
    std::unique_ptr<CMainInterface> hud;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CZoneBgmPlayer> zone;
};

TEST_F(ZoneMusicTest, ARegionNameShowsSecondsAfterTheCrossingAndACrossingBackShowsTheLastRegion) {
    // The first tick (at 1.25 s) sees region 1 after the start's region 0 and plays the next song.
    Run(1.25f);
    // Neither room 10 nor region 1 has an ambience, so the one stream can only be the song.
    ASSERT_EQ(sound.playing.size(), 1u);
    EXPECT_TRUE(sound.playing.count(GetCurrentBackgroundMusic()));
    Run(2.5f);
    // The crossing was seen at 1.25 seconds and the time is now 3.75, so 2.5 seconds have passed.
    // The next tick makes it 3.75 and the name appears.
    EXPECT_EQ(ShownName(), "") << "not before three seconds";
    Run(1.25f);
    EXPECT_EQ(ShownName(), "Meadow");

    Run(6.0f);
    ASSERT_EQ(ShownName(), "");
    MoveTo(InBand(kHarbour));
    // Two ticks are enough for the harbour to be noticed and its name scheduled, but too few for
    // it to be shown.
    Run(2.5f);
    MoveTo(InBand(kMeadow));
    // Looks after every tick for 7.5 seconds, because a single check at the end would miss a name
    // that had come and gone.
    for (int tick = 0; tick < 6; ++tick) {
        Run(1.25f);
        EXPECT_NE(ShownName(), "Harbour") << "the crossing back replaced the scheduled name";
    }
    EXPECT_EQ(ShownName(), "Meadow");
}

TEST_F(ZoneMusicTest, OnlySomeRoomsCutIntoPlayingMusic) {
    const struct {
        int band;
        std::vector<std::string> calls;
    } cases[] = {
        {kHall69, {"stop zone05.mp3 fade 1.8", "play room69.mp3 fade 2.2"}},
        {kHall70, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        zone->Reset();
        Settle(kHarbour);
        // Gives the room change a playing track to meet; Settle has just left the background
        // silent. The play entry is then dropped from the log.
        ChangeBackgroundMusic("zone05.mp3", 0);
        sound.Take();
        MoveTo(InBand(c.band));
        // Three ticks stay below the five-second wait, and the 5.0 seconds below bring the total
        // to 8.75, well past it.
        Run(3.75f);
        EXPECT_TRUE(sound.playing.count("zone05.mp3")) << "room music waits five seconds";
        Run(5.0f);
        std::vector<std::string> music;
        // Reverb entries are left out of the comparison. The harbour and both halls share
        // waves.mp3, so the ambience adds no play or stop of its own.
        for (const std::string& call : sound.Take())
            if (call.rfind("play", 0) == 0 || call.rfind("stop", 0) == 0) music.push_back(call);
        EXPECT_EQ(music, c.calls);
        sound.Finish(GetCurrentBackgroundMusic());
    }
    // A room whose track differs plays it at once when nothing plays.
    zone->Reset();
    Settle(kHarbour);
    MoveTo(InBand(kHall70));
    Run(7.5f);
    EXPECT_EQ(GetCurrentBackgroundMusic(), "room70.mp3");
    EXPECT_TRUE(sound.playing.count("room70.mp3"));
}

TEST_F(ZoneMusicTest, TheCardGamesStopTheAreaStreamAndTheRoomTrackForTheirChannelMusic) {
    Settle(kHarbour);
    MoveTo(InBand(kHall70));
    Run(7.5f);
    ASSERT_TRUE(sound.playing.count("room70.mp3"));
    ASSERT_TRUE(sound.playing.count("waves.mp3"));

    CUIWindowMgr windows;
    CUICardGame root(&windows);
    root.ShowScreen(1);
    // Comparing the whole set shows both that the two world streams ended and that nothing but the
    // channel music took their place.
    EXPECT_EQ(sound.playing, std::set<std::string>{"MiniCardGame\\channel_bgm.mp3"});
    EXPECT_FALSE(sound.entitySounds);
    // While the games are open, a world track that starts again is stopped on the next frame.
    ChangeBackgroundMusic("zone05.mp3", 0);
    // Only the card game is updated, not the zone player, so the stop has to come from the game
    // window.
    root.Update(0.25f);
    EXPECT_FALSE(sound.playing.count("zone05.mp3"));
    EXPECT_TRUE(sound.playing.count("MiniCardGame\\channel_bgm.mp3"));
}

TEST_F(ZoneMusicTest, TheGuildWarZoneFillsSilenceWithItsThreeTracksInTurn) {
    MoveTo(kGuildWarZone);
    Run(1.25f);
    sound.Finish(GetCurrentBackgroundMusic());
    // The war start plays its fanfare and starts the silence count over.
    const std::string warStart(5, '\0');
    // The length is passed explicitly because the payload consists of zero bytes and would read as
    // empty if taken as a C string.
    CPacketReader startReader(static_cast<int>(warStart.size()), warStart.data());
    Unflat_2209(&startReader);
    EXPECT_EQ(GetCurrentBackgroundMusic(), "guildwar_bgm_start.mp3");
    EXPECT_EQ(zone->GetGuildWarSilenceTime(), 0.0f);
    sound.Finish("guildwar_bgm_start.mp3");
    sound.Take();
    std::vector<std::string> started;
    // The fourth pass shows the wrap from the third track back to the first.
    for (int track = 0; track < 4; ++track) {
        const size_t before = sound.log.size();
        // 24 ticks add up to exactly 30.0 seconds, which must not trigger yet. The next tick
        // reaches 31.25 and starts the track, so the limit is strictly more than thirty.
        Run(30.0f);
        EXPECT_EQ(sound.log.size(), before) << "thirty seconds of silence are not yet enough";
        Run(2.5f);
        started.push_back(GetCurrentBackgroundMusic());
        sound.Finish(GetCurrentBackgroundMusic());
    }
    EXPECT_EQ(started, (std::vector<std::string>{"guildwar_bgm1.mp3", "guildwar_bgm2.mp3",
                                                 "guildwar_bgm3.mp3", "guildwar_bgm1.mp3"}));

    // The start fanfare ends with a two-second fade once the player leaves the zone.
    ChangeBackgroundMusic("guildwar_bgm_start.mp3", 0);
    sound.Take();
    MoveTo(InBand(kMeadow));
    Run(1.25f);
    const std::vector<std::string> calls = sound.Take();
    ASSERT_FALSE(calls.empty());
    // The log was emptied just before the move, so the fade-out must be the very first call made
    // on leaving.
    EXPECT_EQ(calls.front(), "stop guildwar_bgm_start.mp3 fade 2.0");
    EXPECT_NE(GetCurrentBackgroundMusic(), "guildwar_bgm_start.mp3");
}

TEST_F(ZoneMusicTest, ReverbFollowsTheRoomOutsideTheExcludedPlaces) {
    const struct {
        D3DXVECTOR3 at;
        bool feature;
        const char* expected;
    } cases[] = {
        {InBand(kHall69), true, "reverb 7"},   {InBand(kHall69), false, "reverb off"},
        {InBand(kHall70), true, "reverb off"}, {InBand(kArea195), true, "reverb off"},
        {kTile44, true, "reverb off"},
    };
    for (const auto& c : cases) {
        world.SetFeature(CZoneBgmPlayer::kFeatureReverb, c.feature);
        // The first two cases stand at the same spot and differ only in the feature, so without a
        // reset the second would involve no crossing.
        zone->Reset();
        MoveTo(c.at);
        Run(1.25f);
        std::vector<std::string> reverb;
        for (const std::string& call : sound.Take())
            if (call.rfind("reverb", 0) == 0) reverb.push_back(call);
        // A list of one also checks the number of calls: each case may set or clear the reverb
        // only once.
        EXPECT_EQ(reverb, std::vector<std::string>{c.expected})
            << c.at.x << " " << c.at.z << " " << c.feature;
    }
}

TEST_F(ZoneMusicTest, LongSilencePicksBattleTracksInCombatAndSongsAtRest) {
    Run(1.25f);
    const std::string firstSong = GetCurrentBackgroundMusic();
    // The first song is looked up and not assumed, so that the later check can ask for its
    // successor whichever one was picked.
    int song = 0;
    while (song < CZoneBgmPlayer::kSongTrackCount && firstSong != CZoneBgmPlayer::SongTrack(song)) ++song;
    ASSERT_LT(song, CZoneBgmPlayer::kSongTrackCount);
    sound.Finish(firstSong);

    // 144 ticks make exactly 180.0 seconds. The pick needs more, and comes on the next tick at
    // 181.25. The current name still reads as the finished song until then.
    Run(180.0f);
    EXPECT_EQ(GetCurrentBackgroundMusic(), firstSong) << "three minutes of silence are not yet enough";
    Run(2.5f);
    // Run never updates the player, so its time out of combat stands still and the pick takes the
    // battle list, however long the silence lasts.
    const std::string battle = GetCurrentBackgroundMusic();
    int index = 0;
    while (index < CZoneBgmPlayer::kBattleTrackCount && battle != CZoneBgmPlayer::BattleTrack(index)) ++index;
    ASSERT_LT(index, CZoneBgmPlayer::kBattleTrackCount);
    EXPECT_TRUE(sound.playing.count(battle));
    // Music that plays is never replaced; once it ends the next battle track follows.
    Run(200.0f);
    EXPECT_EQ(GetCurrentBackgroundMusic(), battle);
    sound.Finish(battle);
    Run(185.0f);
    // The list is taken in order and wraps at twelve: index 11 is followed by index 0.
    EXPECT_EQ(GetCurrentBackgroundMusic(), CZoneBgmPlayer::BattleTrack((index + 1) % 12));
    sound.Finish(GetCurrentBackgroundMusic());

    // A minute out of combat turns to the songs.
    player->AdvanceOutOfCombatTime(61.0f);
    Run(185.0f);
    // The songs continue from the one heard at the start, for example from 4 back to 0; the battle
    // tracks in between did not move that position.
    EXPECT_EQ(GetCurrentBackgroundMusic(), CZoneBgmPlayer::SongTrack((song + 1) % 5));
    sound.Finish(GetCurrentBackgroundMusic());

    // With the baccarat feature the pick waits for a baccarat room outside its game; there is none.
    world.SetFeature(CZoneBgmPlayer::kFeatureBaccarat, true);
    sound.Take();
    Run(185.0f);
    EXPECT_TRUE(sound.playing.empty());
    // The count runs past 180 at 181.25 seconds and starts over although no track was found. The
    // three ticks left of the 185 seconds then bring it to about 3.75.
    EXPECT_LT(zone->GetSilenceTime(), 180.0f) << "the silence restarts all the same";
}

TEST_F(ZoneMusicTest, AmbienceComesFromTheRoomOrItsRegionAndSoundRegionsLoopUnderAmbi) {
    // Streams: the harbour room has none of its own and takes its region's.
    Settle(kHarbour);
    EXPECT_EQ(GetCurrentAmbience(), "waves.mp3");
    EXPECT_TRUE(sound.playing.count("waves.mp3"));
    // Same region as the meadow but a room with its own stream, so the change comes from the room
    // alone.
    MoveTo(InBand(kMeadowEast));
    Run(1.25f);
    EXPECT_EQ(GetCurrentAmbience(), "crickets.mp3");
    EXPECT_FALSE(sound.playing.count("waves.mp3"));
    MoveTo(InBand(kMeadow));
    Run(1.25f);
    EXPECT_EQ(GetCurrentAmbience(), "");
    EXPECT_FALSE(sound.playing.count("crickets.mp3"));
    // Leaving the world stops the stream that still loops.
    MoveTo(InBand(kHarbour));
    Run(1.25f);
    ASSERT_TRUE(sound.playing.count("waves.mp3"));
    zone->Reset();
    EXPECT_FALSE(sound.playing.count("waves.mp3"));
    EXPECT_EQ(GetCurrentAmbience(), "");

    // Loops by server cell with feature 62: band 0 is cell 1, band 2 cell 3, band 1 cell 2 (none).
    world.SetFeature(CZoneBgmPlayer::kFeatureSoundRegions, true);
    MoveTo(InBand(kMeadow));
    Run(1.25f);
    std::vector<std::string> calls = sound.Take();
    // Searched for and not compared by position, since other calls may stand around it in the log.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "loop Ambi\\birds.wav fade 4.0"), calls.end());
    // Remembered so that the stop entry can be checked against this very loop and not just any
    // channel.
    const int birds = zone->GetAmbienceChannel();
    EXPECT_NE(birds, -1);
    MoveTo(InBand(kHall69));
    Run(1.25f);
    calls = sound.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "end " + std::to_string(birds) + " fade 8.0"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "loop Ambi\\hall.wav fade 4.0"), calls.end());
    MoveTo(InBand(kHarbour));
    Run(1.25f);
    EXPECT_EQ(zone->GetAmbienceChannel(), -1);
    // Region 2 still lists waves.mp3, but with the sound region feature on the stream is not used,
    // even in a cell that has no loop.
    EXPECT_EQ(GetCurrentAmbience(), "");
}

TEST_F(ZoneMusicTest, TheVoiceRampDucksTheMusicThenBringsItBack) {
    world.SetFeature(CZoneBgmPlayer::kFeatureMusicRamp, true);
    zone->StartMusicRamp(3, 1, 1);
    Run(2.5f);
    // One volume call per tick: 1 - 0.55 = 0.45, then 0.45 - 0.55 = -0.10, which is held at 0.
    EXPECT_EQ(sound.volumes.size(), 2u);
    EXPECT_NEAR(sound.volumes.back(), 0.0f, 1e-6f) << "1 - 0.55 - 0.55 stops at 0";
    while (zone->IsRampActive() && sound.volumes.size() < 40) Run(1.25f);
    // The loop above also gives up at forty volumes, so this check tells a finished ramp from an
    // abandoned one.
    EXPECT_FALSE(zone->IsRampActive());
    EXPECT_FLOAT_EQ(sound.volumes.back(), 1.0f);
    // Eleven steps of 0.09 from 0 reach 0.99; the twelfth would give 1.08 and is held at 1.0, so
    // 0.99 is the last value but one.
    EXPECT_NEAR(sound.volumes[sound.volumes.size() - 2], 0.99f, 0.02f) << "it rises by 0.09 a tick";
}

TEST_F(ZoneMusicTest, TheSceneDrawsNoOtherPlayersWhileTheSwitchIsOnInAMarkedRoom) {
    world.SetFeature(1, true);
    Run(1.25f);
    ASSERT_TRUE(zone->IsCurrentRegionMarked());
    auto drawCap = [] {
        // 99 and false are starting values that show whether the call wrote anything: getting them
        // back means drawing is left alone.
        std::pair<int, bool> cap{99, false};
        ApplyZoneHidePlayers(&cap.first, &cap.second);
        return cap;
    };
    EXPECT_EQ(drawCap(), std::make_pair(99, false)) << "switch off";
    zone->SetToggle(true);
    EXPECT_EQ(drawCap(), std::make_pair(0, true));
    world.SetFeature(1, false);
    EXPECT_EQ(drawCap(), std::make_pair(0, false)) << "without feature 1 the rest get no info sprites";
    MoveTo(InBand(kHarbour));
    Run(1.25f);
    ASSERT_FALSE(zone->IsCurrentRegionMarked());
    EXPECT_EQ(drawCap(), std::make_pair(99, false));
    // The drawCap call above is what clears the switch, so the order matters. In the next test the
    // same move and tick without it leave the toggle on.
    EXPECT_FALSE(zone->GetToggle()) << "leaving the marked room turns the switch off";
}

TEST_F(ZoneMusicTest, MarkedRoomsAndResetClearTheToggle) {
    // The manager is a shared singleton that may already have counted events, so only the
    // difference is checked.
    const uint32_t events = QuestSystemManager::Instance().GetEventCount();
    Run(1.25f);
    EXPECT_EQ(QuestSystemManager::Instance().GetEventCount() - events, 2u)
        << "one for the region, one for the area";
    EXPECT_TRUE(zone->IsCurrentRegionMarked());
    zone->FlipToggle();
    MoveTo(InBand(kHarbour));
    Run(1.25f);
    EXPECT_FALSE(zone->IsCurrentRegionMarked());
    // Leaving the marked room changes the mark but not the toggle; a tick alone does not clear it,
    // while Reset does.
    EXPECT_TRUE(zone->GetToggle());
    zone->Reset();
    EXPECT_FALSE(zone->GetToggle());
    // Region 0 is the value before any region has been seen, so the next tick in the world counts
    // as a crossing again.
    EXPECT_EQ(zone->GetCurrentRegion(), 0);
    for (int i = 0; i < CZoneBgmPlayer::kSlotCount; ++i) EXPECT_FALSE(zone->GetSlot(i).active);
}

}  // namespace
