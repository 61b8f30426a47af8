/*
 * Exercises ambient sound in two forms: distant sounds scattered around the player from per-region
 * lists, and placed objects that play their own sound. The distant tests write binary tables into
 * a temp folder, load them into the shared effect tables, and drive a generator that picks a file
 * from the player's region and the time of day. The object tests register a script, advance a fake
 * clock and update one object frame by frame. Both kinds read their results from the sound fake of
 * the base fixture, whose record of played sounds grows until a test clears it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/RegionFileWriter.h"
#include "skill/CombatSoundFixture.h"
#include "skill/EtcEffectTables.h"
#include "skill/FarDistanceAmbientSoundGenerator.h"
#include "support/FakeEffectClock.h"
#include "support/SoundTableWriters.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/CRegionAttrMap.h"
#include "world/EnviornmentSystemClass.h"
#include "world/RegionSystem.h"

using combatsound::CombatSoundTest;
namespace tables = testsupport::soundtables;

namespace {

// Region ids of the fixture's map tile (1, 0) by cell column: 20 (own list), 5 (common list), 56 (own
// list).
constexpr float kTileX = 262144.0f;
// Cells are 512 units wide, so an offset of 1000 falls in column 1, while 64 * 512 + 100 falls 100
// units inside column 64, the first one of region 5.
constexpr float kInRegion20 = kTileX + 1000.0f;
constexpr float kInRegion5 = kTileX + 64 * 512.0f + 100.0f;
constexpr float kInRegion56 = kTileX + 128 * 512.0f + 100.0f;

// Builds a region map on disk and starts the region system on it, so that moving the player along
// x is enough to change region.
struct AmbienceTest : CombatSoundTest {
    AmbienceTest() {
        dir.Write("region/1-0.rdf", testsupport::BuildRdf([](int x, int) {
                      // The region id sits in the high byte of the 16-bit cell: column 100 gets 5
                      // << 8 = 1280.
                      return static_cast<uint16_t>((x < 64 ? 20 : x < 128 ? 5 : 56) << 8);
                  }));
        CreateRegionSystem("", dir.Join("region").c_str());
    }
    // The region system and the loaded tables are reached through free functions, not held by this
    // object, so they are dealt with here before the next test builds its own.
    ~AmbienceTest() override {
        DestroyRegionSystem();
        LoadEtcEffectTables(nullptr);
    }
    void StandAt(float x) { player->SetPosition(D3DXVECTOR3(x, 0, 0)); }
    // Attempts until the 0.2 gate has let many through.
    std::set<std::string> Attempt(FarDistanceAmbientSoundGenerator& generator, float dayFraction,
                                  int times = 300) {
        // Clearing first makes the result describe this call alone. The returned set folds
        // repeats, so a test compares which files were heard, while the count stays readable in
        // sound.played.
        sound.played.clear();
        // Calls the generator's inner step directly, which skips the once-per-second pacing and
        // the burst timer of Update.
        for (int i = 0; i < times; ++i) generator.Generate(dayFraction);
        const std::vector<std::string> files = sound.Files();
        return std::set<std::string>(files.begin(), files.end());
    }

    testsupport::TempDir dir;
};

// Covers how records are keyed. A repeated model name keeps its first record, so id 1 wins over id
// 2, and the lookup is case sensitive, so "Tree.gem" is a separate entry. Ambience records are
// grouped by region value in file order, with negative ids and regions kept as they are.
TEST_F(AmbienceTest, TheEtcTablesKeepTheFirstModelAndSplitAmbienceByRegion) {
    // Fifty characters fill the name field completely, so the reader has to stop at the field's
    // width instead of searching for a terminator.
    const std::string fullName(50, 'm');
    tables::WriteEtcEffectFile(dir.Path(), {
                                               {1, "tree.gem", "fx_a", "s.wav", "leaf", 7, 0xFFFFFFFFu},
                                               {2, "tree.gem", "fx_b", "", "", 1, 1},
                                               {-5, "Tree.gem", "", "", "", 0, 0},
                                               {3, fullName, "", "", "", 0, 0},
                                           });
    tables::WriteAmbienceFile(dir.Path(), {
                                              {10, {"a", "", "", ""}, 0},
                                              {11, {"b", "", "", ""}, 20},
                                              {-12, {"c", "", "", ""}, 0},
                                              {13, {"d", "", "", ""}, 20},
                                              {14, {"e", "", "", ""}, -3},
                                          });
    LoadEtcEffectTables(dir.Path().c_str());
    const EtcEffectTables& t = GetEtcEffectTables();

    const EtcEffectRecord* tree = t.FindByModel("tree.gem");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->id, 1);
    EXPECT_EQ(tree->effectName, "fx_a");
    EXPECT_EQ(tree->shiftValue1, 7u);
    EXPECT_EQ(tree->shiftValue2, 0xFFFFFFFFu);
    ASSERT_NE(t.FindByModel("Tree.gem"), nullptr);
    EXPECT_EQ(t.FindByModel("Tree.gem")->id, -5);
    ASSERT_NE(t.FindByModel(fullName), nullptr) << "a name filling its field has no NUL";
    EXPECT_EQ(t.FindByModel("bush.gem"), nullptr);

    // Expected ids per region, in file order. Region 56 has no records and must give a count of 0,
    // with no fallback to the list of region 0.
    struct Case {
        int32_t region;
        std::vector<int32_t> ids;
    } lists[] = {{0, {10, -12}}, {20, {11, 13}}, {-3, {14}}, {56, {}}};
    for (const Case& c : lists) {
        // Must be an ASSERT, because the loop below dereferences the result for each index under
        // this count.
        ASSERT_EQ(t.GetAmbienceCount(c.region), static_cast<int>(c.ids.size())) << c.region;
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(t.GetAmbience(static_cast<int>(i), c.region)->id, c.ids[i]);
        // An index one past the end and a negative one both give null, so callers can probe
        // without checking the count first.
        EXPECT_EQ(t.GetAmbience(static_cast<int>(c.ids.size()), c.region), nullptr);
        EXPECT_EQ(t.GetAmbience(-1, c.region), nullptr);
    }
}

TEST_F(AmbienceTest, AFileEndingInsideARecordAddsNothingAndTheOtherStillLoads) {
    // One whole record is followed by 211 stray bytes. The whole record must be dropped as well,
    // which shows that a damaged file is rejected as a unit.
    dir.Write("EtcEffect.bin",
              tables::JoinRecords({tables::EtcEffectRecord({1, "tree.gem", "", "", "", 0, 0})},
                                  std::string(211, 'x')));
    tables::WriteAmbienceFile(dir.Path(), {{10, {"a", "", "", ""}, 0}});
    LoadEtcEffectTables(dir.Path().c_str());
    EXPECT_EQ(GetEtcEffectTables().FindByModel("tree.gem"), nullptr);
    EXPECT_EQ(GetEtcEffectTables().GetAmbienceCount(0), 1);

    // Loading again starts from empty tables.
    dir.Write("FarDistanceAmbiSound.bin", "");
    // The ambience file is now empty, so a count of 1 here could only be a leftover from the
    // previous load.
    LoadEtcEffectTables(dir.Path().c_str());
    EXPECT_EQ(GetEtcEffectTables().GetAmbienceCount(0), 0);
}

// Slot 0 wraps around midnight: it holds from 20/24 upwards and again below 0.25. A fraction of
// 1.0 is outside the day and gives -1, yet a negative one such as -0.3 gives 1. The region rows
// sit on both sides of the ends of two ranges, 14 to 34 and 55 to 58, whose ids name their own
// list; the other ids tested map to the common list 0.
TEST(FarAmbienceRules, DayFractionsAndRegions) {
    struct Slot {
        float f;
        int slot;
    } slots[] = {{0.0f, 0},    {0.2499f, 0},    {0.25f, 1}, {6.0f / 24, 1}, {0.45f, 2}, {0.6f, 3},
                 {0.8329f, 3}, {20.0f / 24, 0}, {0.99f, 0}, {1.0f, -1},     {-0.3f, 1}};
    for (const Slot& s : slots) EXPECT_EQ(FarDistanceAmbientSoundGenerator::SoundSlotFor(s.f), s.slot) << s.f;
    struct Region {
        int32_t id, list;
    } regions[] = {{13, 0}, {14, 14}, {34, 34}, {35, 0}, {54, 0}, {55, 55}, {58, 58}, {59, 0}, {0, 0}};
    for (const Region& r : regions)
        EXPECT_EQ(FarDistanceAmbientSoundGenerator::AmbientRegion(r.id), r.list) << r.id;
}

// The four texts of a record are indexed by slot, so 0.5 selects the third one, "noon.wav". The
// player's region picks the list first and the slot then picks the text.
TEST_F(AmbienceTest, SoundsComeFromTheRegionsListByTimeOfDayAroundThePlayer) {
    tables::WriteAmbienceFile(dir.Path(), {
                                              {1, {"night.wav", "morning.wav", "noon.wav", "evening.wav"}, 0},
                                              {2, {"cave.wav", "", "", ""}, 56},
                                          });
    LoadEtcEffectTables(dir.Path().c_str());
    FarDistanceAmbientSoundGenerator generator;
    // The last two arguments are the farthest and nearest distance from the player, which the loop
    // below checks as 2000 to 5000.
    generator.Init(6, 5000.0f, 2000.0f);

    StandAt(kInRegion5);
    EXPECT_TRUE(Attempt(generator, 0.5f).empty()) << "not active";
    generator.RequestUpdate();
    EXPECT_EQ(Attempt(generator, 0.5f), std::set<std::string>{"ambi\\noon.wav"});
    for (const combatsound::PlayedSound& p : sound.played) {
        const D3DXVECTOR3 d = p.position - player->GetPosition();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // One unit of slack absorbs rounding: near x = 295000 neighbouring floats are 1/32 apart.
        EXPECT_GE(distance, 1999.0f);
        EXPECT_LE(distance, 5001.0f);
        EXPECT_FALSE(p.loop);
        EXPECT_FLOAT_EQ(p.minDistance, 5.0f);
    }
    // |r1 - r2| / 32767 <= 0.2 holds for 36% of the draw pairs.
    EXPECT_GT(sound.played.size(), 70u);
    // With 300 attempts at 36% about 108 sounds are expected, with a spread near 8, so both limits
    // lie more than four spreads away.
    EXPECT_LT(sound.played.size(), 150u);
    EXPECT_EQ(Attempt(generator, 20.0f / 24), std::set<std::string>{"ambi\\night.wav"});
    EXPECT_TRUE(Attempt(generator, 1.0f).empty());

    StandAt(kInRegion56);
    EXPECT_EQ(Attempt(generator, 0.1f), std::set<std::string>{"ambi\\cave.wav"});
    EXPECT_TRUE(Attempt(generator, 0.5f).empty()) << "an empty text plays nothing";
    StandAt(kInRegion20);
    EXPECT_TRUE(Attempt(generator, 0.5f).empty()) << "region 20 has no list of its own";

    generator.Deactivate();
    // Region 5 at noon was audible earlier, so silence here can come only from the deactivation.
    StandAt(kInRegion5);
    EXPECT_TRUE(Attempt(generator, 0.5f).empty());
}

TEST_F(AmbienceTest, TheGeneratorWorksOncePerSecondAndBurstsOnlyWhenItsSoundsHaveEnded) {
    tables::WriteAmbienceFile(dir.Path(), {{1, {"night.wav", "morning.wav", "", ""}, 0}});
    LoadEtcEffectTables(dir.Path().c_str());
    StandAt(kInRegion5);
    {
        FarDistanceAmbientSoundGenerator idle;
        idle.RequestUpdate();
        // Update takes the hour, not a day fraction: 6.0 is 6/24 = 0.25, slot 1, hence
        // "morning.wav" in the checks below.
        for (int i = 0; i < 100; ++i) idle.Update(1.0f, 6.0f);
        EXPECT_TRUE(sound.played.empty()) << "nothing before Init";
    }
    auto generator = std::make_unique<FarDistanceAmbientSoundGenerator>();
    generator->Init(6, 5000.0f, 2000.0f);
    generator->RequestUpdate();
    ASSERT_FLOAT_EQ(generator->GetBurstTimer(), 0.0f);

    generator->Update(0.4f, 6.0f);
    generator->Update(0.4f, 6.0f);
    EXPECT_FLOAT_EQ(generator->GetBurstTimer(), 0.0f);
    generator->Update(0.4f, 6.0f);
    // Nothing is counted until the passed time reaches a full second. Then the whole sum, 3 * 0.4
    // = 1.2, goes to the burst timer, so the extra 0.2 is not lost.
    EXPECT_NEAR(generator->GetBurstTimer(), 1.2f, 1e-5f);

    // Bursts every 5 seconds until one starts a sound; then none while it plays.
    int seconds = 0;
    // A burst may start nothing because each sound has to pass a random gate. The limit of 500
    // seconds ends the loop if no sound ever starts.
    while (sound.played.empty() && seconds < 500) {
        generator->Update(1.0f, 6.0f);
        ++seconds;
    }
    ASSERT_FALSE(sound.played.empty());
    EXPECT_LE(sound.played.size(), 6u);
    for (const std::string& f : sound.Files()) EXPECT_EQ(f, "ambi\\morning.wav");
    EXPECT_FLOAT_EQ(generator->GetBurstTimer(), 0.0f) << "reset after the burst";
    const size_t first = sound.played.size();
    EXPECT_EQ(generator->GetChannels().size(), first);
    // Sixty seconds would cover twelve burst periods, so an unchanged count shows that live
    // channels hold the next burst back.
    for (int i = 0; i < 60; ++i) generator->Update(1.0f, 6.0f);
    EXPECT_EQ(sound.played.size(), first);
    EXPECT_LT(generator->GetBurstTimer(), 5.0f);

    sound.EndAll();
    for (int i = 0; i < 500 && sound.played.size() == first; ++i) generator->Update(1.0f, 6.0f);
    EXPECT_GT(sound.played.size(), first);

    // Shutting down stops what still plays.
    const std::vector<int> live = generator->GetChannels();
    generator.reset();
    for (int channel : live) EXPECT_FALSE(sound.IsEntitySoundPlaying(channel)) << channel;
}

// Ambient sound objects: kind-17 entities whose script names a sound, an hour window, a minimum
// distance, a volume and a repeat interval.
constexpr uint32_t kAmbientObject = (17u << 16) | 4;

// Places one object at x = 1000 with the camera eye at the origin, and lets each test choose its
// script, clock steps and distances.
struct AmbientObjectTest : CombatSoundTest {
    AmbientObjectTest() {
        EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
        // The hook captures this fixture, so the destructor has to clear it before the fixture is
        // gone.
        hooks.cameraEye = [this](D3DXVECTOR3* eye) {
            *eye = cameraEye;
            return true;
        };
        HalixID2 id(kAmbientObject, 1);
        D3DXVECTOR3 at(1000, 0, 0), rotation(0, 0, 0), scale(1, 1, 1);
        object.Setup(&id, "birds", &at, &rotation, &scale, 0, StateID());
    }
    ~AmbientObjectTest() override {
        EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
        hooks.cameraEye = nullptr;
        // Runs before the members are destroyed, so the template database no longer points at the
        // script table when that is freed.
        EntityTemplateDb::SetScriptTable(nullptr);
    }
    // A fresh script table holding the object's script.
    void Script(float start, float end, float interval) {
        scripts = std::make_unique<CEntityScriptTable>(dir.Path().c_str());
        EntityTemplateDb::SetScriptTable(scripts.get());
        auto script = std::make_unique<EtcSoundScript>();
        script->m_Text104 = "birds.wav";
        script->m_Value7 = start;
        script->m_Value8 = end;
        // These script words are raw 32-bit values, so floats are stored by bit pattern: 250.0f
        // becomes 0x437A0000. A plain conversion would store the integer 250 instead.
        script->m_Words156[0] = std::bit_cast<uint32_t>(250.0f);
        script->m_Words156[1] = std::bit_cast<uint32_t>(0.5f);
        script->m_Words156[2] = std::bit_cast<uint32_t>(interval);
        scripts->RegisterScript(kAmbientObject, std::move(script));
    }
    void Frame(double seconds = 0.5) {
        // Time moves before the update, so the object sees the new time within the same frame.
        clock.Advance(seconds);
        EffectSynthesizer::UpdateAmbientObject(&object);
    }

    testsupport::TempDir dir;
    std::unique_ptr<CEntityScriptTable> scripts;
    EnviornmentSystemClass environment;
    EntityObjectClass object;
    testsupport::FakeEffectTimer clock;
    // Read by the hook at each call, so a test moves the eye by assigning here.
    D3DXVECTOR3 cameraEye{0, 0, 0};
};

TEST_F(AmbientObjectTest, AnIntervalObjectPlaysOnceEachTimeItsTimeIsExceeded) {
    Script(0, 0, 2.0f);
    int frames = 0;
    while (sound.played.empty() && frames < 20) {
        Frame();
        ++frames;
    }
    // The first active frame only stamps the clock; 2.0 seconds are reached on frame 5, exceeded on 6.
    EXPECT_EQ(frames, 7);
    ASSERT_EQ(sound.played.size(), 1u);
    const combatsound::PlayedSound& p = sound.played[0];
    EXPECT_EQ(p.file, "ambi\\birds.wav");
    EXPECT_FALSE(p.loop);
    EXPECT_FLOAT_EQ(p.minDistance, 250.0f);
    EXPECT_FLOAT_EQ(p.volume, 0.5f);
    // Ten frames are 5 seconds, more than two intervals.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(sound.played.size(), 1u) << "nothing more while it plays";

    sound.EndAll();
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(sound.played.size(), 2u);

    // An eye far from the object lets the interval pass in silence.
    sound.EndAll();
    // The player stays near, so the object remains in its activity range; only the eye is 8000
    // units away.
    cameraEye = D3DXVECTOR3(9000, 0, 0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(sound.played.size(), 2u);
}

// Covers looping objects, whose life follows the player's distance, not a timer.
TEST_F(AmbientObjectTest, ALoopStartsAtOnceAndARefusedOneIsRetriedEveryOtherFrame) {
    Script(0, 0, 0.0f);
    Frame();
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_TRUE(sound.played[0].loop);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(sound.played.size(), 1u);

    // Walking away stops the loop; coming back starts it again.
    const int channel = sound.played[0].channel;
    player->SetPosition(D3DXVECTOR3(9000, 0, 0));
    Frame();
    EXPECT_FALSE(object.IsActive());
    EXPECT_EQ(sound.stopped, std::vector<int>{channel});
    player->SetPosition(D3DXVECTOR3(0, 0, 0));
    // The fake records refused requests too, so the one earlier start and three attempts add up to
    // 4.
    sound.refuse = true;
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(sound.played.size(), 4u) << "refused on frames 1, 3 and 5";
}

// The start hour is included and the end hour is not. When start is greater than end the window
// runs over midnight: 18 to 6 holds at 23, 0 and 5 but not at 6.
TEST_F(AmbientObjectTest, TheHourWindowDecidesWhetherTheObjectIsActive) {
    struct Case {
        float start, end;
        int hour;
        bool active;
    } cases[] = {
        {18, 6, 18, true},  {18, 6, 23, true},  {18, 6, 0, true}, {18, 6, 5, true},
        {18, 6, 6, false},  {18, 6, 12, false}, {8, 20, 8, true}, {8, 20, 19, true},
        {8, 20, 20, false}, {8, 20, 7, false},  {0, 0, 3, true},
    };
    // One object goes through the whole list, so the rows also cover switching from active to
    // inactive and back.
    for (const Case& c : cases) {
        Script(c.start, c.end, 0.0f);
        environment.SetHourForTesting(c.hour);
        Frame();
        EXPECT_EQ(object.IsActive(), c.active) << c.start << "-" << c.end << " at " << c.hour;
    }
}

TEST_F(AmbientObjectTest, AnObjectWithoutScriptOrBeyondRangeStaysSilent) {
    Frame();
    EXPECT_FALSE(object.IsActive());
    // A loop in range would start on its first frame, so one silent frame is enough to prove the
    // range limit.
    Script(0, 0, 0.0f);
    object.SetPosition(D3DXVECTOR3(8000, 0, 0));
    Frame();
    EXPECT_FALSE(object.IsActive());
    EXPECT_TRUE(sound.played.empty());
}

}  // namespace
