/*
 * Feeds hand-built message bodies to the social and PvP readers and checks what reaches the player
 * finder, the PvP state and the login chain. Readers find those neighbours through the global
 * SocialMessageHooks, which the fixture points at its own recording objects for each test. Bodies
 * that announce more entries than they carry, or more than a list can hold, check that the readers
 * trust neither count. Login chain replies must also move the request index on, even when they
 * report an error or find no window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/InitialRequestChain.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/SocialMessages.h"
#include "support/MinimalSocialReceivers.h"
#include "support/RecordingPlayerFinder.h"
#include "support/RecordingServices.h"

namespace {

using fixtures::BlockFields;
using fixtures::FriendFields;

class SocialMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording stand-ins for the player-finder pages and the PvP state, the neighbours this isolates
        // (chat and social, guild war: not built yet); the map login chain's next request is counted
        // from the chain's index.
        SocialMessageHooks& hooks = GetSocialMessageHooks();
        // Evaluated at each lookup, so a test can clear finderPresent halfway through and the
        // readers then get a null finder.
        hooks.playerFinder = [this] { return finderPresent ? &finder : nullptr; };
        hooks.pvpState = [this] { return &pvp; };
        stepBase = GetInitialRequestStep();
    }
    void TearDown() override {
        // The installed hooks capture this fixture, so they must not outlive it.
        GetSocialMessageHooks() = SocialMessageHooks();
        ResetInitialRequestStep();
    }
    // The chain's index moves on with every step the readers send, whether or not a request goes out.
    int ChainSteps() const { return GetInitialRequestStep() - stepBase; }

    // Runs one reader over exactly body.size() bytes, so cutting the string short is how a test
    // imitates a truncated message. The reader's answer is passed back, though most tests look
    // only at the side effects.
    static int Feed(int (*fn)(CPacketReader*), const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        return fn(&reader);
    }

    testsupport::RecordingPlayerFinder finder;
    MinimalPvPState pvp;
    bool finderPresent = true;
    int32_t stepBase = 0;
};

TEST_F(SocialMessagesTest, FriendListEntriesAreReadFromTheirOffsets) {
    FriendFields a{7, 0x30101, "Alpha", 42, 1, 3, 9};
    FriendFields b{8, 0x30202, std::string(21, 'N'), 7, 0, 0, 0};  // name fills its field: no NUL
    ASSERT_EQ(Feed(Unflat_1001, fixtures::FriendListBody(0, 2, {a, b})), 0);
    ASSERT_EQ(finder.m_Friends.size(), 2u);
    const FriendEntry& f = finder.m_Friends[0];
    EXPECT_EQ(f.id, 7u);
    EXPECT_EQ(f.classId, 0x30101u);
    EXPECT_EQ(f.name, "Alpha");
    EXPECT_EQ(f.level, 42);
    EXPECT_EQ(f.online, 1);
    EXPECT_EQ(f.region[0], 3u);
    EXPECT_EQ(f.region[1], 9u);
    EXPECT_EQ(finder.m_Friends[1].name, std::string(21, 'N'));
}

TEST_F(SocialMessagesTest, HostileAndShortListCountsAreBounded) {
    std::vector<FriendFields> friends(80, FriendFields{1, 1, "x", 1, 0, 0, 0});
    // Expected counts are the smallest of announced, present and capacity. The cut friend list
    // holds a 2 byte header, three 40 byte entries and 39 bytes of a fourth, 161 in all; the
    // incomplete fourth entry is dropped and 3 remain.
    struct Case {
        const char* what;
        int (*fn)(CPacketReader*);
        std::string body;
        size_t friends, blocks;
    } cases[] = {
        {"255 friends in a full block", Unflat_1001, fixtures::FriendListBody(0, 255, friends), 80, 0},
        {"80 friends announced, 3 in the body", Unflat_1001,
         fixtures::FriendListBody(0, 80, friends).substr(0, 2 + 3 * 40 + 39), 3, 0},
        {"200 blocks", Unflat_D10D,
         fixtures::BlockListBody(0, 200, std::vector<BlockFields>(50, {2, "b", "m"})), 0, 50},
        {"blocks in an empty body", Unflat_D10D, std::string(), 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh finder for each case, so that entries from the one before cannot satisfy its
        // counts.
        finder = testsupport::RecordingPlayerFinder();
        Feed(c.fn, c.body);
        EXPECT_EQ(finder.m_Friends.size(), c.friends) << c.what;
        EXPECT_EQ(finder.m_Blocks.size(), c.blocks) << c.what;
    }
}

TEST_F(SocialMessagesTest, ChainRepliesContinueTheLoginEvenOnErrorOrWithoutTheWindow) {
    Feed(Unflat_D10C, fixtures::FriendListBody(3, 0, {}));
    Feed(Unflat_D10D, fixtures::BlockListBody(4, 0, {}));
    finderPresent = false;
    Feed(Unflat_D10C, fixtures::FriendListBody(0, 1, {{1, 1, "a", 1, 0, 0, 0}}));
    Feed(Unflat_D10D, fixtures::BlockListBody(0, 0, {}));
    Feed(Unflat_D10F, std::string(1, '\0'));
    // Five replies give five steps: two with error codes, then three without a finder. Only the
    // first two could be recorded, hence the two PrintError calls below.
    EXPECT_EQ(ChainSteps(), 5);
    EXPECT_EQ(finder.m_Calls, (std::vector<std::string>{"PrintError 3 0", "PrintError 4 0"}));
    // 0x1001 is not a chain step.
    Feed(Unflat_1001, fixtures::FriendListBody(0, 0, {}));
    EXPECT_EQ(ChainSteps(), 5);
}

TEST_F(SocialMessagesTest, ChainRepliesAnswerTheLoadingSheetAndAdvanceTheChainWithoutItsSender) {
    testsupport::RecordingScreens screens;  // the frame manager, with the loading sheet current
    screens.sheetId = kLoadingSheetId;
    BuildInitialRequestChain();
    // Read after the chain is built, so the two steps are counted from whatever index building
    // leaves. The empty 0xD10C body advances it as well.
    int32_t before = GetInitialRequestStep();
    Feed(Unflat_D10F, std::string(1, '\0'));
    Feed(Unflat_D10C, std::string());
    EXPECT_EQ(screens.steps, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(GetInitialRequestStep(), before + 2);
    ResetInitialRequestStep();
}

TEST_F(SocialMessagesTest, FullListsRefuseTheNextEntryWithTheirCodes) {
    // The lists are filled to their limits of 80 and 50. Both replies carry result 0, so codes 6
    // and 12 come from the reader's own capacity check and not from the message.
    finder.m_Friends.resize(80);
    finder.m_Blocks.resize(50);
    Feed(Unflat_1002, fixtures::FriendAddedBody(0, {81, 1, "late", 1, 1, 0, 0}));
    Feed(Unflat_1006, fixtures::BlockAddedBody(0, {51, "late", "memo"}));
    EXPECT_EQ(finder.m_Friends.size(), 80u);
    EXPECT_EQ(finder.m_Blocks.size(), 50u);
    EXPECT_EQ(finder.m_Calls, (std::vector<std::string>{"PrintError 6 0", "PrintError 12 0"}));
}

TEST_F(SocialMessagesTest, SingleEntryRepliesTable) {
    // The cases run in order on the same lists. Friend 5 and block 9 are seeded so the removals
    // find something; friend 77 and block 66 are added along the way and are all that is left at
    // the end.
    finder.m_Friends.push_back(FriendEntry{});
    finder.m_Friends[0].id = 5;
    finder.m_Blocks.push_back(BlockEntry{9, "n", "m"});
    struct Case {
        int (*fn)(CPacketReader*);
        std::string body;
        std::string call;
    } cases[] = {
        {Unflat_1003, fixtures::FriendAddedBody(0, {77, 1, "Beta", 1, 1, 0, 0}), "AddFriend 77 0"},
        {Unflat_1002, fixtures::FriendAddedBody(9, {}), "PrintError 9 0"},
        {Unflat_1004, fixtures::FriendRequestBody(0x01020304, "Asker"), "ShowFriendInvite 16909060 0 Asker"},
        {Unflat_1005, fixtures::ResultIdBody(0, 5), "RemoveFriend 5 0"},
        {Unflat_1005, fixtures::ResultIdBody(2, 5), "PrintError 2 0"},
        {Unflat_1006, fixtures::BlockAddedBody(0, {66, "Mute", "noisy"}), "AddBlock 66 0"},
        {Unflat_1008, fixtures::ResultIdBody(0, 9), "RemoveBlock 9 0"},
        {Unflat_1009, std::string(1, '\x0F'), "PrintError 15 0"},
        {Unflat_100A, std::string("\0\1", 2), "SetSearchOption 1 0"},
        {Unflat_100B, std::string("\0\1", 2), "SetSearchOption 1 1"},
        {Unflat_100B, std::string("\x11\1", 2), "PrintError 17 0"},
    };
    for (const Case& c : cases) {
        finder.m_Calls.clear();
        Feed(c.fn, c.body);
        ASSERT_FALSE(finder.m_Calls.empty()) << c.call;
        // Only the first recorded call is compared, so a reply may make further calls, as the
        // failed 0x1003 below does.
        EXPECT_EQ(finder.m_Calls.front(), c.call);
    }
    EXPECT_TRUE(finder.m_Friends.size() == 1 && finder.m_Friends[0].id == 77);  // 5 removed, 77 added
    EXPECT_EQ(finder.m_Blocks.size(), 1u);
    EXPECT_EQ(finder.m_Blocks[0].memo, "noisy");
    // A failed add also closes the friend request box.
    finder.m_Calls.clear();
    Feed(Unflat_1003, fixtures::FriendAddedBody(4, {}));
    EXPECT_EQ(finder.m_Calls, (std::vector<std::string>{"PrintError 4 0", "CloseFriendInviteBox 0 0"}));
}

TEST_F(SocialMessagesTest, SearchResultsAreBoundedByCapacityAndBody) {
    // Each reply replaces the results instead of adding to them: 2, then 50, then 4. An announced
    // 250 is capped at 50, and the last body is cut to 6 + 37 * 4 = 154 bytes, which leaves room
    // for four 37 byte records. Indexes 0 and 36 are the first and last byte of a record.
    Feed(Unflat_100C, fixtures::SearchResultsBody(0, 0xABCD, 2, 2));
    EXPECT_EQ(finder.m_SearchValue, 0xABCDu);
    ASSERT_EQ(finder.m_Results.size(), 2u);
    EXPECT_EQ(finder.m_Results[1][0], 2);
    EXPECT_EQ(finder.m_Results[1][36], 2);
    Feed(Unflat_100C, fixtures::SearchResultsBody(0, 1, 250, 50));
    EXPECT_EQ(finder.m_Results.size(), 50u);
    Feed(Unflat_100C, fixtures::SearchResultsBody(0, 1, 50, 0).substr(0, 6 + 37 * 4));
    EXPECT_EQ(finder.m_Results.size(), 4u);
}

TEST_F(SocialMessagesTest, WritersCopyExactlyTheirRecord) {
    std::vector<uint8_t> record(120);
    // Byte i holds i, so Buffer()[55] == 55 shows that the last of the 56 bytes came from its own
    // offset. The record is longer than either writer needs, which would expose an oversized copy.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i);
    CPacketWriter memo(1024), search(1024), empty(1024);
    EXPECT_EQ(Flat_1009(&memo, record.data()), 0);
    EXPECT_EQ(Flat_100C(&search, record.data()), 0);
    // Its message has no body, so a null record is fine here, while Flat_1009 needs one and
    // answers 1 without it.
    EXPECT_EQ(Flat_D10D(&empty, nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(memo.Buffer(), memo.Buffer() + memo.Length()),
              std::vector<uint8_t>(record.begin(), record.begin() + 45));
    EXPECT_EQ(search.Length(), 56);
    EXPECT_EQ(search.Buffer()[55], 55);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(Flat_1009(&memo, nullptr), 1);
}

TEST_F(SocialMessagesTest, PvPRecordsReplaceTheSelectedListOnlyOnSuccess) {
    // The second argument selects the list, 1 for m_Killed and 0 for m_KilledBy, and the third is
    // the announced count. A count of 1000 is cut to 50 entries, but 0xFFFFFFFF yields none, even
    // though the body carries one. All four replies refresh, which gives the final 4.
    Feed(Unflat_1A01, fixtures::PvPRecordsBody(0, 1, 2, {11, 12}));
    ASSERT_EQ(pvp.m_Killed.size(), 2u);
    EXPECT_EQ(pvp.m_Killed[1].OtherPlayerId(), 12u);
    Feed(Unflat_1A01, fixtures::PvPRecordsBody(0, 0, 0xFFFFFFFF, {21}));
    EXPECT_TRUE(pvp.m_KilledBy.empty());  // a hostile count reads nothing
    Feed(Unflat_1A01, fixtures::PvPRecordsBody(0, 0, 1000, std::vector<uint32_t>(50, 3)));
    EXPECT_EQ(pvp.m_KilledBy.size(), 50u);
    Feed(Unflat_1A01, fixtures::PvPRecordsBody(5, 1, 1, {99}));
    EXPECT_EQ(pvp.m_Killed.size(), 2u);  // a failure keeps the list but still refreshes
    EXPECT_EQ(pvp.m_Refreshes, 4);
}

TEST_F(SocialMessagesTest, PkStateTakesTheBodySecondsOnlyInStateThree) {
    // A value that neither body contains, so the source of m_StateSeconds is visible: state 3
    // takes 120 from the body, state 2 takes this 17. m_StampedSeconds follows the body in both
    // cases.
    pvp.m_TimerSeconds = 17;
    Feed(Unflat_1A02, fixtures::PkStateBody(500, 3, 120));
    EXPECT_EQ(pvp.m_Points, 500u);
    EXPECT_EQ(pvp.m_StateSeconds, 120u);
    EXPECT_EQ(pvp.m_StampedSeconds, 120u);
    Feed(Unflat_1A02, fixtures::PkStateBody(501, 2, 300));
    EXPECT_EQ(pvp.m_State, 2);
    EXPECT_EQ(pvp.m_StateSeconds, 17u);
    EXPECT_EQ(pvp.m_StampedSeconds, 300u);
}

// A developer's debug print (2: the chat line) shows each PK state as it came; off, nothing.
TEST_F(SocialMessagesTest, PkStateWritesItsDebugLineOnlyWhenTheDebugPrintIsOn) {
    CVariableManagerClass variables;
    CVariableManagerClass* saved = CVariableManagerClass::GetInstance();
    // Installed while KwibPrint is still unset, so the first reply shows the silent default and
    // the second the line at 2.
    CVariableManagerClass::SetInstance(&variables);
    testsupport::RecordingChat chat;
    Feed(Unflat_1A02, fixtures::PkStateBody(500, 3, 120));
    EXPECT_TRUE(chat.lines.empty());
    variables.SetFloat("KwibPrint", 2.0f);
    Feed(Unflat_1A02, fixtures::PkStateBody(501, 2, 300));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"pkpoint:501,   pkstate:2,   pkstatesecond:300"});
    EXPECT_EQ(chat.kinds, std::vector<int>{12});
    // The local manager is destroyed when the test returns, so the global pointer has to leave it
    // first.
    CVariableManagerClass::SetInstance(saved);
}

}  // namespace
