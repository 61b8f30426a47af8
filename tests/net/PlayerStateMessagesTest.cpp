/*
 * Feeds raw message bodies to the player-state handlers and compares what they do to a recording
 * player state. The handlers are plain functions that find that state through the global social
 * message hooks, so the fixture must install the hooks before a body is fed and reset them
 * afterwards. Most effects show up as lines in the state's call list, in call order; others land
 * in its fields or in the bug reporter. Texts come from a lookup that prints their ids, which
 * makes a chat line show which texts it was built from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/messages/PlayerStateMessages.h"
#include "support/BugReportScope.h"
#include "support/MinimalSocialReceivers.h"

namespace {

// GoogleTest builds a new fixture for each test, so recorded calls, rankings and player options
// never carry over from one test to another.
class PlayerStateMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A recording target stands in for the player-state messages' neighbours (entities, windows, chat:
        // the shell installs a minimal one until those land); the local hour replaces the clock.
        SocialMessageHooks& hooks = GetSocialMessageHooks();
        // The hooks are global but capture this fixture, so they must not outlive it; TearDown
        // replaces them with default ones.
        hooks.playerState = [this] { return &state; };
        hooks.localHour = [this] { return hour; };
        // Text n reads "<n>", so a line shows which texts it was made of; "%d" proves a text is no format.
        disposer.SetTextLookup(
            [](int id) { return id == 2341 ? std::string("%d%s") : "<" + std::to_string(id) + ">"; });
        // Penalty messages compare the name in the body with this one: a match changes the local
        // player's state, any other name only prints a chat line.
        state.m_LocalName = "Me";
    }
    void TearDown() override { GetSocialMessageHooks() = SocialMessageHooks(); }

    // The reader works on the string's own bytes, which stay alive because the handler finishes
    // before this returns.
    static int Feed(int (*fn)(CPacketReader*), const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        return fn(&reader);
    }

    CDisposer disposer{0};
    MinimalPlayerState state;
    // A fixed hour keeps the expected play-time lines independent of when the tests run.
    int hour = 20;
};

TEST_F(PlayerStateMessagesTest, NoticesPenaltiesAndPlayTimeTable) {
    // Bodies with embedded zero bytes are built with an explicit length, since a plain literal
    // would end at the first zero. Numbers are little-endian: 03 00 03 00 in the state bytes case
    // is 0x00030003, or 196611. In the minutes case 125 becomes 2 whole hours. A name of 29
    // characters leaves no room for its terminator and is printed as empty.
    struct Case {
        const char* what;
        int (*fn)(CPacketReader*);
        std::string body;
        // The exact calls expected, in order. An empty list means the handler must stay silent, as
        // for notice code 0 or a play time of 8.
        std::vector<std::string> calls;
    } cases[] = {
        {"notice code 0", Unflat_0201, std::string(1, '\0'), {}},
        {"notice code 3", Unflat_0201, std::string(1, '\x03'), {"ShowNoticeBox 3 0 <500003> (3)"}},
        {"notice code 9", Unflat_0201, std::string(1, '\x09'), {"ShowNoticeBox 9 0 <500007> (9)"}},
        {"GM penalty on another",
         Unflat_1B16,
         fixtures::TimedPenaltyBody(0, 15, "Other"),
         {"PrintChat 12 0 Other<2338> 15 <2339>"}},
        {"GM penalty on me", Unflat_1B16, fixtures::TimedPenaltyBody(0, 15, "Me"), {"SetTimedPenalty 15 0"}},
        {"GM penalty failed",
         Unflat_1B16,
         fixtures::TimedPenaltyBody(1, 15, "Other"),
         {"PrintChat 12 0 Other%d%s"}},
        {"GM penalty failed, name fills its field",
         Unflat_1B16,
         fixtures::TimedPenaltyBody(1, 15, std::string(29, 'L')),
         {"PrintChat 12 0 %d%s"}},
        {"flag lifted on another",
         Unflat_1B17,
         fixtures::PenaltyFlagBody(0, 1, "Other"),
         {"PrintChat 12 0 Other  <1065>"}},
        {"flag set on another",
         Unflat_1B17,
         fixtures::PenaltyFlagBody(0, 0, "Other"),
         {"PrintChat 12 0 Other<1063>"}},
        {"flag lifted on me", Unflat_1B17, fixtures::PenaltyFlagBody(0, 1, "Me"), {"SetPenaltyFlag 0 0"}},
        {"flag failed", Unflat_1B17, fixtures::PenaltyFlagBody(1, 0, "X"), {"PrintChat 12 0 X<1066>"}},
        {"penalty notice",
         Unflat_1B18,
         std::string("\1\1\1\x05\0\0\0\x07\0\0\0", 11),
         {"StartMute 5 0", "SetTimedPenalty 7 0", "SetPenaltyFlag 1 0"}},
        {"penalty notice, mute only",
         Unflat_1B18,
         std::string("\1\0\0\x05\0\0\0\x07\0\0\0", 11),
         {"StartMute 5 0"}},
        {"play time 3 days",
         Unflat_0202,
         fixtures::PlayTimeBody("<500016>", 3, 0),
         {"PrintChat 12 0 <500008> 3<500019> 4<500020>"}},
        {"play time 0", Unflat_0202, fixtures::PlayTimeBody("<500016>", 0, 0), {"PrintChat 12 0 <500018>"}},
        {"play time 8", Unflat_0202, fixtures::PlayTimeBody("<500016>", 8, 0), {}},
        {"minutes",
         Unflat_0202,
         fixtures::PlayTimeBody("other", 125, 0),
         {"PrintChat 12 0 <500014> 2<500015>"}},
        {"quiet", Unflat_0202, fixtures::PlayTimeBody("other", 125, 1), {}},
        {"demerit", Unflat_1B25, std::string("\0\x2A\0\0\0", 5), {"ShowDemeritPoints 42 0"}},
        {"demerit failed", Unflat_1B25, std::string("\1\x2A\0\0\0", 5), {}},
        {"water temple", Unflat_1824, std::string(1, '\x04'), {"OnWaterTempleAnswer 4 0"}},
        {"server time", Unflat_1826, std::string("\x10\0\0\0", 4), {"SetServerTime 16 0"}},
        {"PvP event kind 1",
         Unflat_1310,
         std::string("\0\0\0\0\x09\0\0\0", 8) + std::string(8, '\0') + std::string("\1\0\0\0\0", 5),
         {"OnPvPEvent 9 1"}},
        {"PvP event kind 2",
         Unflat_1310,
         std::string("\0\0\0\0\x09\0\0\0", 8) + std::string(8, '\0') + std::string("\2\0\0\0\0", 5),
         {}},
        {"state bytes",
         Unflat_1820,
         std::string("\3\0\3\0\x0B\0\0\0", 8) + std::string(4, '\0') + "\x05\x06",
         {"SetEntityStates 196611 11 5 6"}},
        {"kill points",
         Unflat_1311,
         std::string("\1\0\0\0\3\0\0\0\4\0\0\0\1\0\0\0\2\0\0\0", 20),
         {"SetKillPoints 1 1 2 3 4"}},
        {"rank notice", Unflat_1313, std::string("\1\0\0\0\2\0\0\0", 8), {"ShowRankNotice 1 2"}},
    };
    for (const Case& c : cases) {
        // All cases share one state, so the calls of the previous case have to go first. Clearing
        // the list leaves the other fields alone, which is why the flag set by the quiet case can
        // still be checked after the loop.
        state.m_Calls.clear();
        EXPECT_EQ(Feed(c.fn, c.body), 0);
        EXPECT_EQ(state.m_Calls, c.calls) << c.what;
    }
    EXPECT_TRUE(state.m_PlayTimeNoticeFlag);  // the quiet notice sets it
}

TEST_F(PlayerStateMessagesTest, KillRankingKeepsOnlyPlausibleEntries) {
    // Each entry is rank, player id, value A, value B. Only the first is accepted; rank 4 lies
    // beyond the three places and the last entry has a value A of 0, so their slots keep player id
    // 0.
    Feed(Unflat_1312, fixtures::KillRankingBody({{1, 100, 5, 6}, {4, 101, 5, 6}, {3, 102, 0, 6}}));
    EXPECT_EQ(state.m_Ranking[0].playerId, 100u);
    EXPECT_EQ(state.m_Ranking[0].valueB, 6);
    EXPECT_EQ(state.m_Ranking[1].playerId, 0u);  // rank 4
    EXPECT_EQ(state.m_Ranking[2].playerId, 0u);  // value A of 0
}

TEST_F(PlayerStateMessagesTest, CharacterInformationFields) {
    // The body is laid out by hand at fixed offsets, so the test pins the position of each field.
    // The zero fill also ends the two names, which are copied in without a terminator.
    std::string body(163, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) body[at + i] = static_cast<char>(v >> (8 * i));
    };
    put32(1, 11);
    put32(5, 22);
    body[21] = 5;
    body[65] = 6;
    std::memcpy(&body[73], "Guildname", 9);
    // The low word comes first, so the two halves read back as 2 * 2^32 + 1 = 0x200000001.
    put32(113, 1);  // the fourth money value: low word 1, high word 2
    put32(117, 2);
    body[121] = 3;
    std::memcpy(&body[125], "Checked", 7);
    // One day, one hour, one minute and one second: 86400 + 3600 + 60 + 1.
    put32(150, 90061);
    // The last four bytes of the body, 159 to 162. All bits set must read back as -1, which shows
    // the field is signed.
    put32(159, 0xFFFFFFFF);
    Feed(Unflat_1B19, body);
    const GmCharacterInfo& i = state.m_CharacterInfo;
    EXPECT_EQ(i.valueA, 11);
    EXPECT_EQ(i.valueB, 22);
    EXPECT_EQ(i.at21, 5);
    EXPECT_EQ(i.at65, 6);
    EXPECT_EQ(i.guildName, "Guildname");
    EXPECT_EQ(i.money[3], 0x200000001ull);
    EXPECT_EQ(i.guildRank, 3);
    EXPECT_EQ(i.name, "Checked");
    EXPECT_EQ(i.seconds, 90061);
    EXPECT_EQ(i.at159, -1);
    state.m_Calls.clear();
    // A nonzero first byte marks a failed request, and the handler must then make no call on the
    // state.
    body[0] = 1;
    Feed(Unflat_1B19, body);
    EXPECT_TRUE(state.m_Calls.empty());
}

TEST_F(PlayerStateMessagesTest, CostumeBroadcastForAMissingPlayerIsReported) {
    testsupport::BugReportScope reports;
    // Having an entry here is what makes player 5 known. Player 6 has none, so the second
    // broadcast is reported instead of applied.
    state.m_PlayerOptions[5] = 0;
    Feed(Unflat_CharOptionBroadCast, std::string("\x05\0\0\0\x10\0\0\0", 8));
    EXPECT_EQ(state.m_PlayerOptions[5], 0x10u);
    EXPECT_EQ(reports.reporter.GetReportCount(), 0);
    Feed(Unflat_CharOptionBroadCast, std::string("\x06\0\0\0\x10\0\0\0", 8));
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
}

// A body one byte short is dropped whole: nothing reaches the player state, no broadcast is reported
// missing, no notice is raised.
// A body one byte short acts as the whole body with that byte zero.
TEST_F(PlayerStateMessagesTest, ACutBodyIsAppliedWithItsMissingByteAsZero) {
    using S = PlayerStateMessageSizes;
    const struct {
        const char* what;
        int (*fn)(CPacketReader*);
        // Length of the whole body in bytes; the cut body is one byte shorter.
        int size;
    } cases[] = {
        {"0x1A17", Unflat_CharOptionBroadCast, S::kCharOption},
        {"0x1310", Unflat_1310, S::kPvPEvent},
        {"0x1820", Unflat_1820, S::kEntityStates},
        {"0x1311", Unflat_1311, S::kKillPoints},
        {"0x1312", Unflat_1312, S::kKillRanking},
        {"0x1313", Unflat_1313, S::kRankNotice},
        {"0x1824", Unflat_1824, 1},
        {"0x1826", Unflat_1826, S::kServerTime},
        {"0x1B16", Unflat_1B16, S::kTimedPenalty},
        {"0x1B17", Unflat_1B17, S::kPenaltyFlag},
        {"0x1B18", Unflat_1B18, S::kPenaltyNotice},
        {"0x1B19", Unflat_1B19, S::kCharacterInfo},
        {"0x1B25", Unflat_1B25, S::kDemerit},
        {"0x0201", Unflat_0201, 1},
        {"0x0202", Unflat_0202, S::kPlayTime},
        {"0x0501", Unflat_0501, S::kCritical},
    };
    // The 0x1A17 body names player 0x01010101, who has no entry in this test, so its report is
    // collected here.
    testsupport::BugReportScope reports;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string whole(static_cast<size_t>(c.size), '\x01');
        // The last byte is zero in the whole body, so a handler that reads the missing byte as
        // zero must make the same calls for both. The ones before it give the other fields nonzero
        // values.
        whole.back() = '\0';
        state.m_Calls.clear();
        EXPECT_EQ(Feed(c.fn, whole), 0);
        // This has to be a copy, because the list is cleared before the cut body is fed.
        const auto expected = state.m_Calls;
        state.m_Calls.clear();
        EXPECT_EQ(Feed(c.fn, whole.substr(0, whole.size() - 1)), 0);
        EXPECT_EQ(state.m_Calls, expected);
    }
}

TEST_F(PlayerStateMessagesTest, TheStandInKeepsOnlyItsLatestCallsAndLogsItsFirstUse) {
    std::vector<std::string> log;
    // The first-use line is logged once per process, so an earlier test may have used it up. The
    // reset must come before the first message.
    ResetClientLogOnceForTesting();
    // The sink gets a view of the line, so the text is copied into the vector.
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    for (int i = 0; i < 200; ++i) Feed(Unflat_1B16, fixtures::TimedPenaltyBody(0, i, "Other"));
    // The sink refers to the local vector and must be removed before that goes away. Doing it
    // ahead of the ASSERT covers the early return as well.
    SetClientLogSink(nullptr);
    ASSERT_EQ(state.m_Calls.size(), kStandInRecentCalls) << "a session's worth of messages adds nothing";
    // The messages were numbered 0 to 199, so finding 199 at the end shows that the oldest calls
    // are dropped, not the newest.
    EXPECT_EQ(state.m_Calls.back(), "PrintChat 12 0 Other<2338> 199 <2339>");
    size_t uses = 0;
    for (const std::string& line : log)
        uses += line.find("MinimalPlayerState: stand-in") != std::string::npos;
    EXPECT_EQ(uses, 1u);
}

}  // namespace
