/*
 * Feeds hand-built reply bodies straight to the map login readers and checks what they pass on to
 * the receivers, which a recorder replaces. A small helper wraps each body in a packet reader and
 * returns the reader's result: 0 for a reply that was taken, 1 for a failure. The step index, the
 * item part counter, the wait step and the quit flag live outside the fixture, so they are reset
 * both before and after each test. The tests then read those values back along with the recorder's
 * counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "core/InitialRequestChain.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/MapLoginBuilders.h"
#include "net/CDisposer.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapLoginReceivers.h"
#include "support/RecordingServices.h"

namespace map_login_replies_test {

// The chain's readers in front of a recorder in the receivers' place: what the real receivers make of
// the records is MapLoginReceiversTest's and the road test's.
struct RepliesRecorder : MapLoginReceivers {
    // Keeps a copy, so the fields can still be checked after the reader has returned; true reports
    // the player as created.
    bool CreateLocalPlayer(const MapLoginCharacter& c) override {
        character = c;
        return true;
    }
    // Counts the call without looking at the record's bytes, so a test may send records with no
    // meaningful content.
    void AddItem(const uint8_t*) override { ++items; }
    void AddSkillSlot(const MapLoginSkillSlot& s) override { skills.push_back(s); }
    // Overwrites instead of adding up: the value is the size of the last list, as with the
    // finished quests below, while items, skills and castles accumulate and must be cleared
    // between feeds.
    void SetActiveEffects(const std::vector<MapLoginEffect>& e) override { effects = e.size(); }
    void AddFinishedQuests(const std::vector<MapLoginFinishedQuest>& q) override { finished = q.size(); }
    // Keeps only the first byte of the record, which tells the quests apart as long as the test
    // ids differ in their low byte.
    void AddRunningQuest(const uint8_t* r, int) override { running.push_back(r[0]); }
    void RefreshTimedQuests() override { ++timedRefreshes; }
    void CreateCastle(const MapLoginCastle& c) override { castles.push_back(c); }
    void StartGame(const MapLoginStartGame&) override { ++starts; }

    MapLoginCharacter character;
    int items = 0;
    std::vector<MapLoginSkillSlot> skills;
    size_t effects = 0;
    size_t finished = 0;
    std::vector<uint8_t> running;
    int timedRefreshes = 0;
    std::vector<MapLoginCastle> castles;
    int starts = 0;
};

// Replies fed straight to their readers; no connection, so each "next step" only moves the index.
class MapLoginRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        screens.sheetId = kLoadingSheetId;  // the frame manager stands in, the loading sheet current
        g_bQuitGame = false;
        MapLoginChain::Build();
        // Puts the step index back to 0, the value from which the expected step numbers in the
        // tests are counted.
        MapLoginChain::Reset();
        ResetMapLoginState();
    }
    // Some tests end with the quit flag set or the chain part-way through; clearing both here
    // keeps that from reaching whatever runs next in the same program.
    void TearDown() override {
        g_bQuitGame = false;
        ResetMapLoginState();
        MapLoginChain::Reset();
    }

    // The reader gets the body's exact size, so a body cut short with substr is seen as a short
    // packet. A temporary body lives until the end of the calling expression, long enough for the
    // reader.
    static int Feed(int (*reader)(CPacketReader*), const std::string& body) {
        CPacketReader r(static_cast<int>(body.size()), body.data());
        return reader(&r);
    }

    testsupport::RecordingScreens screens;
    // No line hands the recorder to the readers: being a live MapLoginReceivers is all the fixture
    // does to put it in their way.
    RepliesRecorder recorder;
    // These references only shorten the names in the tests. Members are initialised in declaration
    // order, so they have to stay below the recorder they point into.
    MapLoginCharacter& character = recorder.character;
    int& items = recorder.items;
    std::vector<MapLoginSkillSlot>& skills = recorder.skills;
    size_t& effects = recorder.effects;
    size_t& finished = recorder.finished;
    std::vector<uint8_t>& running = recorder.running;
    int& timedRefreshes = recorder.timedRefreshes;
    std::vector<MapLoginCastle>& castles = recorder.castles;
    int& starts = recorder.starts;
};

TEST_F(MapLoginRepliesTest, CharacterReplyFillsTheLocalCharacter) {
    // Presence 10 and 11 are both stored as 1, while 2 stays 2; the other fields must come out the
    // same for all three.
    for (uint8_t presence : {uint8_t{10}, uint8_t{11}, uint8_t{2}}) {
        fixtures::CharacterReplyFields f;
        f.presence = presence;
        f.serialId = 77;
        f.name = std::string(21, 'N');  // fills its field: the name is cut, not run on
        f.typeWord = 0x30204;
        f.appearance1 = 0x1234;
        f.appearance2 = 0x5678;
        f.style1 = 3;
        f.style2 = 4;
        f.statPoints = 9;
        f.skillPoints = 8;
        f.baseStats = {1, 2, 3, 4, 5, 6};
        f.level = 1;
        f.hp = 350;
        f.mp = 120;
        f.position = {1.5f, -2.0f, 300.25f};
        f.pkState = 3;
        f.pkCount1 = -4;
        f.pkCount2 = 6;
        f.timer3 = 0xAB;
        f.craftLevel = 7;
        f.clock = {13, 14, 15};
        // Needs more than 32 bits: a reader that took only four bytes would give 0x23456789.
        f.money = 0x123456789ull;
        f.noticeWindow = 1;
        ASSERT_EQ(Feed(Unflat_RCM_MAP_GETCHARACTER, fixtures::CharacterReplyBody(f)), 0);
        EXPECT_EQ(character.presence, presence == 2 ? 2u : 1u);
        EXPECT_EQ(character.serialId, 77u);
        EXPECT_EQ(std::string(character.name), std::string(20, 'N'));
        EXPECT_EQ(character.typeWord, 0x30204u);
        EXPECT_EQ(character.appearance1, 0x1234);
        EXPECT_EQ(character.appearance2, 0x5678);
        EXPECT_EQ(character.style2, 4);
        EXPECT_EQ(character.baseStats[5], 6);
        EXPECT_EQ(character.hp, 350u);
        // The test sets no maximum and expects 100 for both; the 350 hp above are kept and not cut
        // down to it.
        EXPECT_EQ(character.maxHp, 100u);
        EXPECT_EQ(character.maxMp, 100u);
        EXPECT_FLOAT_EQ(character.position[2], 300.25f);
        // The reply carried -4: a negative count is stored as 0, while the 6 of the second count
        // passes unchanged.
        EXPECT_EQ(character.pkCount1, 0);
        EXPECT_EQ(character.pkCount2, 6);
        EXPECT_EQ(character.timers[2], 0xABu);
        EXPECT_EQ(character.craftLevel, 7);
        EXPECT_EQ(character.clock[2], 15);
        EXPECT_EQ(character.money, 0x123456789ull);
        EXPECT_EQ(character.openNoticeWindow, 1u);
    }
    EXPECT_EQ(GetMapLoginItemPart(), 0u);
}

TEST_F(MapLoginRepliesTest, ItemPartsAdvanceTheCounterAndAnUnknownPartStopsTheChain) {
    const std::string item = testsupport::GrItemBuilder(0x10001, 5).Bytes();
    for (uint32_t part = 0; part < 5; ++part)
        ASSERT_EQ(Feed(Unflat_RCM_MAP_GETITEMOFCHARACTER, fixtures::ItemPartBody(0, part, 1, {item})), 0);
    // The counter holds the number of the last part, not how many came: parts 0 to 4 leave it at
    // 4, while the step index has moved five times.
    EXPECT_EQ(GetMapLoginItemPart(), 4u);
    EXPECT_EQ(GetInitialRequestStep(), 5);
    // Part 5 is still read and returns 0, and its item is handed on as the sixth, but the step
    // index stays at 5.
    ASSERT_EQ(Feed(Unflat_RCM_MAP_GETITEMOFCHARACTER, fixtures::ItemPartBody(0, 5, 1, {item})), 0);
    EXPECT_EQ(GetInitialRequestStep(), 5);
    EXPECT_EQ(items, 6);
}

// Counts beyond the block or beyond what arrived are clamped; records past them are never read.
TEST_F(MapLoginRepliesTest, ServerCountsAreBoundedByCapacityAndBody) {
    const std::string item = testsupport::GrItemBuilder(0x10001, 5).Bytes();
    // Claims 200 items; the block holds 30, so the receiver is called 30 times.
    Feed(Unflat_RCM_MAP_GETITEMOFCHARACTER, fixtures::ItemPartBody(0, 0, 200, {}));
    EXPECT_EQ(items, 30);
    items = 0;
    // Says 30, but the body ends after two records.
    Feed(Unflat_RCM_MAP_GETITEMOFCHARACTER,
         fixtures::ItemPartBody(0, 1, 30, {item, item}).substr(0, 6 + 2 * 55));
    // The cut leaves 6 bytes ahead of the records and two records of 55 bytes, 116 in all, so the
    // count of 30 comes down to 2.
    EXPECT_EQ(items, 2);

    std::vector<fixtures::SkillSlotFields> slots(100, fixtures::SkillSlotFields{0x201, 0, 0, 1, 0, 0, 0});
    slots[3].skillId = 0;  // logged, still added
    Feed(Unflat_RCM_SKILL_GETSKILLLIST, fixtures::SkillListBody(0, 250, slots));
    ASSERT_EQ(skills.size(), 100u);
    EXPECT_EQ(skills[0].state, 0);  // 1 is stored as 0
    EXPECT_EQ(skills[3].skillId, 0);
    skills.clear();
    // A negative count means no records. Taken as unsigned it would look like a very large one and
    // be clamped to 100 instead.
    Feed(Unflat_RCM_SKILL_GETSKILLLIST, fixtures::SkillListBody(0, -3, slots));
    EXPECT_TRUE(skills.empty());

    Feed(Unflat_RCM_SKILL_GETAFFECTSKILLLIST, fixtures::EffectListBody(0, 1000, {}));
    EXPECT_EQ(effects, 100u);
    Feed(Unflat_D107, fixtures::FinishedQuestBody(0, 100000, {}));
    EXPECT_EQ(finished, 437u);
    // Keeps 5 leading bytes, three records of 8 and half of a fourth; the half record is not
    // counted.
    Feed(Unflat_D107, fixtures::FinishedQuestBody(0, 100000, {}).substr(0, 5 + 8 * 3 + 4));
    EXPECT_EQ(finished, 3u);
    // The count byte says 255, but only two records of 191 bytes follow. They are filled with 1s
    // because a main status of 0 would get them skipped.
    Feed(Unflat_RCM_MAP_GETCASTLEINFO, std::string(1, '\xFF') + std::string(191 * 2, '\x01'));
    EXPECT_EQ(castles.size(), 2u);
}

TEST_F(MapLoginRepliesTest, RunningQuestsSkipEmptyAndStartedRecordsAndRefreshAtLevelOne) {
    fixtures::CharacterReplyFields f;
    // The refresh expected below goes with level 1, so the character reply has to be read before
    // the quests.
    f.level = 1;
    Feed(Unflat_RCM_MAP_GETCHARACTER, fixtures::CharacterReplyBody(f));
    // Of the four, the id 0xFFFFFFFF marks an empty record and the 2 after id 12 a started one,
    // which leaves 11 and 13.
    const std::vector<fixtures::RunningQuestFields> quests = {
        {11, 0, 0}, {0xFFFFFFFFu, 0, 0}, {12, 2, 0}, {13, 0, 0}};
    Feed(Unflat_D108, fixtures::RunningQuestBody(0, 4, 9, quests));
    EXPECT_EQ(running, (std::vector<uint8_t>{11, 13}));
    EXPECT_EQ(timedRefreshes, 1);
    running.clear();
    Feed(Unflat_RCM_MAP_CHAR_QUEST_LIST, fixtures::RunningQuestBody(0, 4, 0, quests, true));
    EXPECT_EQ(running, (std::vector<uint8_t>{11, 13}));
}

TEST_F(MapLoginRepliesTest, CastlesWithoutMainCenterAreSkippedAndBrokenDoorsMarkedAbsent) {
    fixtures::CastleFields kept;
    kept.value = 9;
    kept.index = 2;
    kept.type = 1;
    kept.mainStatus = 3;
    // The third value decides: door 0 with 7 comes out absent, door 1 with 1 does not.
    kept.doors[0] = {0x320001, 5, 7};
    kept.doors[1] = {0x320002, 6, 1};
    fixtures::CastleFields none = kept;
    none.mainStatus = 0;
    fixtures::CastleFields gone = kept;
    gone.mainStatus = 7;
    // Main status 0 and 7 both drop the castle, so of three records only the middle one arrives,
    // as the first in the list.
    Feed(Unflat_RCM_MAP_GETCASTLEINFO, fixtures::CastleBody(3, {none, kept, gone}));
    ASSERT_EQ(castles.size(), 1u);
    EXPECT_EQ(castles[0].value, 9u);
    EXPECT_EQ(castles[0].index, 2u);
    EXPECT_TRUE(castles[0].doors[0].absent);
    EXPECT_FALSE(castles[0].doors[1].absent);
    EXPECT_EQ(castles[0].doors[1].id, 6u);
}

TEST_F(MapLoginRepliesTest, StartGameWithoutAnOutstandingRequestChangesNothing) {
    CDisposer disposer{0};
    const std::string body = fixtures::StartGameBody(1, 0, std::string(50, '\0'), 0.5f, 2, 3);
    EXPECT_EQ(Feed(Unflat_RCM_MAP_STARTGAME, body), 0);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(g_bGameStarted, 0);
    // Set by hand in place of a sent request. The reader clears it when it takes the reply, so the
    // same body starts the game once: before this line it returned 0 and did nothing.
    disposer.m_bStartGameWait = 1;
    EXPECT_EQ(Feed(Unflat_RCM_MAP_STARTGAME, body), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(g_bGameStarted, 1);
    EXPECT_EQ(disposer.m_bStartGameWait, 0);
}

TEST_F(MapLoginRepliesTest, WithoutTheLoadingSheetChainFunctionsFailAndQuit) {
    screens.sheetId = 0;
    CPacketWriter writer(CPacketWriter::kPoolCapacity);
    const uint32_t id = 5;
    EXPECT_EQ(Flat_RCM_MAP_GETCHARACTER(&writer, &id), 1);
    EXPECT_TRUE(g_bQuitGame);
    // Cleared so that the next check sees the flag set by the reader and not the one left by the
    // request function.
    g_bQuitGame = false;
    EXPECT_EQ(Feed(Unflat_RCM_MAP_GETGUILD, fixtures::GuildBody(1, 2, 3, 4, 5, "G")), 1);
    EXPECT_TRUE(g_bQuitGame);
    EXPECT_EQ(GetInitialRequestStep(), 0);
    // These two do without the sheet.
    EXPECT_EQ(Feed(Unflat_D111, fixtures::ServerTimeBody(0, 1)), 0);
    EXPECT_EQ(Feed(Unflat_D112, fixtures::DivorceBody(0x20)), 0);
    // Both failures above left the index at 0; these two replies moved it by one each.
    EXPECT_EQ(GetInitialRequestStep(), 2);
}

TEST_F(MapLoginRepliesTest, ChainRequestsWriteTheirLayouts) {
    CPacketWriter writer(CPacketWriter::kPoolCapacity);
    const uint32_t part = 0x103;  // only the low byte goes out
    ASSERT_EQ(Flat_RCM_MAP_GETITEMOFCHARACTER(&writer, &part), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.Buffer()), writer.Length()),
              std::string(1, '\x03'));
    // Writing the request also notes the step being waited for, here the item request.
    EXPECT_EQ(GetMapLoginWaitStep(), 0xD102);
    CPacketWriter full(0);
    const uint32_t id = 5;
    EXPECT_EQ(Flat_RCM_MAP_GETCHARACTER(&full, &id), 1);  // no room: not sent as if written
}

}  // namespace map_login_replies_test
