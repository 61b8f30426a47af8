/*
 * Feeds hand-built message bodies straight to the guild readers, without a connection, and checks
 * what they do to a recording guild. The readers reach that guild through the social message
 * hooks; it keeps the parsed data in fields and each call as a text line with its arguments. Some
 * tests compare stored fields, the table tests compare the call lines. The hooks and the index of
 * the initial request chain are process-wide, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/InitialRequestChain.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/GuildMessages.h"
#include "support/BugReportScope.h"
#include "support/MinimalSocialReceivers.h"

namespace {

using fixtures::MemberFields;

class GuildMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The guild windows (not built yet) are the neighbour this isolates: a recording guild stands in;
        // the map login chain's next request is counted from the chain's index.
        SocialMessageHooks& hooks = GetSocialMessageHooks();
        // The lambda looks at guildPresent on each call, so a test can take the guild away halfway
        // through and feed further messages.
        hooks.guild = [this] { return guildPresent ? &guild : nullptr; };
        stepBase = GetInitialRequestStep();
    }
    void TearDown() override {
        // The installed hook captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        GetSocialMessageHooks() = SocialMessageHooks();
        ResetInitialRequestStep();
    }
    // The chain's index moves on with every step the readers send, whether or not a request goes out.
    int ChainSteps() const { return GetInitialRequestStep() - stepBase; }

    // The reader gets the body's exact size, so a body cut short really ends there. The returned
    // value is the reader function's own result.
    static int Feed(int (*fn)(CPacketReader*), const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        return fn(&reader);
    }

    MinimalGuildData guild;
    bool guildPresent = true;
    int32_t stepBase = 0;
};

TEST_F(GuildMessagesTest, MemberRecordsAreReadFromTheirOffsets) {
    // The 21 letters probe the end of the name field: a name cut early or running on into the next
    // field would fail the comparison. The -3 checks that the value is read as signed.
    MemberFields m{0x30101, 0xA0B0C0D0, std::string(21, 'Q'), -3, 4, 5, 1};
    Feed(Unflat_1C26, fixtures::MemberListBody(0, 0x1234, 0x5678, 2, {m, {0x30000, 2, "Two", 9, 0, 0, 0}}));
    const auto& list = guild.m_Members[0];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, 0x30101u);
    EXPECT_EQ(list[0].id, 0xA0B0C0D0u);
    EXPECT_EQ(list[0].name, std::string(21, 'Q'));
    EXPECT_EQ(list[0].value, -3);
    EXPECT_EQ(list[0].valueA, 4);
    EXPECT_EQ(list[0].valueB, 5);
    EXPECT_TRUE(list[0].flag);
    EXPECT_FALSE(list[1].flag);
    EXPECT_EQ(guild.m_MemberValues[0][0], 0x1234);
    EXPECT_EQ(guild.m_MemberValues[0][1], 0x5678);
    // The second list is its own.
    Feed(Unflat_1C1D, fixtures::MemberListBody(0, 1, 2, 1, {m}));
    EXPECT_EQ(guild.m_Members[1].size(), 1u);
    EXPECT_EQ(guild.m_Members[0].size(), 2u);
}

TEST_F(GuildMessagesTest, MemberPagesAppendAndRefreshOnlyOnTheLastPage) {
    std::vector<MemberFields> three(3, MemberFields{0x30000, 1, "m", 0, 0, 0, 0});
    // The five entries must disappear when page 1 arrives; otherwise the size after it would be 8
    // and not 3.
    guild.m_Members[0].resize(5);  // from an earlier list
    Feed(Unflat_1C17, fixtures::MemberPageBody(0, 1, 2, 0, 0, 3, three));
    EXPECT_EQ(guild.m_Members[0].size(), 3u);
    // The body holds three records but claims two, and the count decides: 3 from the first page
    // plus 2 makes 5.
    Feed(Unflat_1C17, fixtures::MemberPageBody(0, 2, 2, 0, 0, 2, three));
    EXPECT_EQ(guild.m_Members[0].size(), 5u);
    // Counted over both pages, so a refresh after page 1 would show up here as a second one.
    EXPECT_EQ(std::count(guild.m_Calls.begin(), guild.m_Calls.end(), "RefreshMembers 0 0"), 1);
    EXPECT_EQ(guild.m_Calls.back(), "RefreshMembers 0 0");
    guild.m_Calls.clear();
    // Result 40 is a failure: its code is shown, and the three records that follow in the body are
    // ignored.
    Feed(Unflat_1C17, fixtures::MemberPageBody(40, 1, 1, 0, 0, 3, three));
    EXPECT_EQ(guild.m_Calls, (std::vector<std::string>{"ShowResultMessage 40 0"}));
    EXPECT_EQ(guild.m_Members[0].size(), 5u);
}

TEST_F(GuildMessagesTest, HostileAndShortGuildCountsAreBounded) {
    std::vector<MemberFields> hundred(100, MemberFields{});
    // Each row has a count larger than what may be taken, or a body that ends early. In "members
    // cut short" the body is 6 + 34 * 7 + 20 bytes: seven whole records and 20 bytes of an eighth,
    // which is dropped. Lists A and B claim 255 guilds and yield 770 / 77 = 10 and 3320 / 83 = 40.
    // The directory stops at 50 entries when 200 are claimed.
    struct Case {
        const char* what;
        int (*fn)(CPacketReader*);
        std::string body;
        std::string call;
    } cases[] = {
        {"255 members", Unflat_1C26, fixtures::MemberListBody(0, 0, 0, 255, hundred), "AppendMembers 0 100"},
        {"members cut short", Unflat_1C1D,
         fixtures::MemberListBody(0, 0, 0, 100, hundred).substr(0, 6 + 34 * 7 + 20), "AppendMembers 1 7"},
        {"255 on a page", Unflat_1C17, fixtures::MemberPageBody(0, 1, 1, 0, 0, 255, hundred),
         "AppendMembers 0 100"},
        {"200 directory entries", Unflat_1C20, fixtures::DirectoryBody(0, 1, 200, {}, 3),
         "SetGuildList 1 50 of 3"},
        {"directory cut short", Unflat_1C20, fixtures::DirectoryBody(0, 1, 50, {}).substr(0, 6 + 73 * 2),
         "SetGuildList 1 2 of 0"},
        {"list A", Unflat_1C21, std::string("\0\1\xFF", 3) + std::string(770, '\0'), "UpdateGuilds 0 1 10"},
        {"list B", Unflat_1C22, std::string("\0\0\xFF", 3) + std::string(3320, '\0'), "UpdateGuilds 1 0 40"},
        {"list B cut short", Unflat_1C22, std::string("\0\0\x05", 3) + std::string(83 * 2, '\0'),
         "UpdateGuilds 1 0 2"},
    };
    for (const Case& c : cases) {
        guild.m_Calls.clear();
        Feed(c.fn, c.body);
        // The expected call is searched for among all the recorded ones, so other calls by the
        // same reader do not fail the row.
        EXPECT_NE(std::find(guild.m_Calls.begin(), guild.m_Calls.end(), c.call), guild.m_Calls.end())
            << c.what;
    }
}

TEST_F(GuildMessagesTest, DirectoryAndAlliances) {
    fixtures::DirectoryFields d{77, "Wolves", 300, "Pack", 5, 88};
    Feed(Unflat_1C20, fixtures::DirectoryBody(0, 1, 1, {d}));
    ASSERT_EQ(guild.m_Directory.count(77), 1u);
    const GuildDirectoryEntry& e = guild.m_Directory[77];
    EXPECT_EQ(e.name, "Wolves");
    EXPECT_EQ(e.value, 300);
    EXPECT_EQ(e.secondName, "Pack");
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.alliedGuildId, 88u);

    Feed(Unflat_D10B, fixtures::AllianceBody(2, {{10, 100}, {11, 110}}));
    EXPECT_EQ(guild.m_Alliances, (std::vector<std::pair<uint32_t, uint32_t>>{{10, 100}, {11, 110}}));
    Feed(Unflat_D10B, fixtures::AllianceBody(255, {}));
    // A claimed 255 alliances is held to 20 entries.
    EXPECT_EQ(guild.m_Alliances.size(), 20u);
    guildPresent = false;
    // Neither a guild nor any body bytes this time, yet this is the third of the three steps
    // counted below.
    Feed(Unflat_D10B, std::string());
    EXPECT_EQ(ChainSteps(), 3);  // the chain goes on in every case
}

TEST_F(GuildMessagesTest, InfoPageFieldsAndUnknownPages) {
    // Result 0 and page 1 make this a page that gets stored. The third text is 101 characters long
    // to check that the field is read to its end.
    fixtures::GuildInfoFields f{0, 1, 4242, "A-text", "B-text", std::string(101, 'C'), "D-text", 99};
    Feed(Unflat_1C03, fixtures::GuildInfoBody(f));
    const GuildInfoPage& p = guild.m_InfoPages[1];
    EXPECT_EQ(p.guildId, 4242u);
    EXPECT_EQ(p.textA, "A-text");
    EXPECT_EQ(p.textB, "B-text");
    EXPECT_EQ(p.textC, std::string(101, 'C'));
    EXPECT_EQ(p.textD, "D-text");
    EXPECT_EQ(p.value, 99u);
    guild.m_Calls.clear();
    // Two ways to be ignored: page 2 with a good result, then page 0 with result 3. Neither may
    // cause a call on the guild.
    f.page = 2;
    Feed(Unflat_1C03, fixtures::GuildInfoBody(f));
    f.page = 0;
    f.result = 3;
    Feed(Unflat_1C03, fixtures::GuildInfoBody(f));
    EXPECT_TRUE(guild.m_Calls.empty());
}

TEST_F(GuildMessagesTest, GuildMarks) {
    testsupport::BugReportScope reports;
    // Guild id 0 stores nothing, even though the body carries a mark.
    Feed(Unflat_GetGuildMark, fixtures::GuildMarkBody(0, 1));
    EXPECT_TRUE(guild.m_Marks.empty());
    Feed(Unflat_GetGuildMark, fixtures::GuildMarkBody(5, 1));
    Feed(Unflat_GetGuildMark, fixtures::GuildMarkBody(5, 2));
    ASSERT_EQ(guild.m_Marks[5].size(), 1068u);
    // The last of the 1068 bytes shows both that the whole mark was copied and that the later
    // mark, filled with 2, did not replace it.
    EXPECT_EQ(guild.m_Marks[5][1067], 1);  // the first mark stays
    guildPresent = false;
    Feed(Unflat_GetGuildMark, fixtures::GuildMarkBody(6, 1));
    // One report in total: it comes from the mark that found no guild, while the ignored id 0 and
    // the repeated mark stay silent.
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
}

TEST_F(GuildMessagesTest, GuildMessagesTable) {
    // Bodies are built with explicit lengths because many contain zero bytes, which would end a
    // plain C string. Ids are little-endian, so 09 00 00 00 is guild 9. A zero result means
    // success in many rows, but 0x1C13 is the other way round: 1 prints its line and 0 shows a
    // result message. Code 28 is replaced per message, by 97 for 0x1C10, 99 for 0x1C11 and 98 for
    // 0x1C12.
    struct Case {
        int (*fn)(CPacketReader*);
        std::string body;
        std::vector<std::string> calls;
    } cases[] = {
        {Unflat_1C04, std::string("\xFF\xFF\xFF\xFF\x07\0\0\0", 8), {"ShowInvitation 7 0"}},
        {Unflat_1C05,
         std::string("\0\1\x09\0\0\0", 6),
         {"ClearInvitationPending 0 0", "OnInvitationAnswer 9 1"}},
        {Unflat_1C05,
         std::string("\x21\1\x09\0\0\0", 6),
         {"ClearInvitationPending 0 0", "ShowResultMessage 33 0", "CloseFirstBox 13 0"}},
        {Unflat_1C06, std::string(9, '\0'), {"OnGuildCreated 0 0"}},
        {Unflat_1C07, std::string(9, '\0'), {}},
        {Unflat_1C07, std::string("\x05", 1), {"ShowResultMessage 5 0"}},
        {Unflat_1C09, std::string("\0\x0C\0\0\0\x02\0", 7), {"UpdateMemberRank 12 2"}},
        {Unflat_1C0D,
         std::string("\x08\x0C\0\0\0\x02\0", 7),
         {"OnMemberResult 8 12 2", "ShowResultMessage 8 0"}},
        {Unflat_1C0E, std::string("\x06\0", 2), {"ShowResultMessage 6 0"}},
        {Unflat_1C15, std::string("\x03", 1), {"SetLocalGuildRank 3 0"}},
        {Unflat_1C18, std::string(483, '\0'), {"ClearGuildPageWaiting 0 0", "ShowGuildPage 0 482"}},
        {Unflat_1C19, std::string(483, '\0'), {"ShowGuildPage 1 482"}},
        {Unflat_1C1A, std::string(1, '\0'), {"OnGuildJoined 0 0"}},
        {Unflat_1C1B, std::string(9, '\x01'), {}},
        // Short guild results: a success line or the result text, some codes replaced first.
        {Unflat_1C01, std::string(1, '\0'), {"PrintText 7542 0"}},
        {Unflat_1C02, std::string(1, '\x04'), {"ShowResultMessage 4 0"}},
        {Unflat_1C08, std::string(9, '\0'), {"PrintText 7516 0"}},
        {Unflat_1C10, std::string("\0\1", 2), {"PrintText 7551 0"}},
        {Unflat_1C10, std::string("\0\0", 2), {"PrintText 7552 0"}},
        {Unflat_1C10, std::string("\x1C\0", 2), {"CloseFirstBox 19 0", "ShowResultMessage 97 0"}},
        {Unflat_1C11, std::string(1, '\0'), {"PrintAllianceLine 7525 0", "ClearAlliance 0 0"}},
        {Unflat_1C11, std::string(1, '\x1C'), {"ShowResultMessage 99 0"}},
        {Unflat_1C12, fixtures::ResultAmountBody(28, 0), {"ShowResultMessage 98 0"}},
        {Unflat_1C12, fixtures::ResultAmountBody(0, 0), {"PrintText 7553 0"}},
        {Unflat_1C12,
         fixtures::ResultAmountBody(72, 700000),
         {"ShowResultMessage 72 0", "PrintMoneyLine 60073 700000 60074", "SetMyGuildValue 7 0"}},
        {Unflat_1C13, std::string(1, '\x01'), {"PrintText 7554 0"}},
        {Unflat_1C13, std::string(1, '\0'), {"ShowResultMessage 0 0"}},
        {Unflat_1C14, fixtures::ResultAmountBody(0, 0), {"PrintText 7532 0"}},
        {Unflat_1C14,
         fixtures::ResultAmountBody(73, 250000),
         {"ShowResultMessage 73 0", "PrintMoneyLine 60076 250000 60074", "SetMyGuildValue 2 0"}},
        {Unflat_1C14,
         fixtures::ResultAmountBody(73, 0x100000000ull + 5),
         {"ShowResultMessage 73 0", "PrintMoneyLine 60076 4294967301 60074", "SetMyGuildValue 42949 0"}},
    };
    // The value passed to SetMyGuildValue is the amount divided by 100000 and rounded down: 700000
    // gives 7 and 250000 gives 2. The amount is 64 bits wide, so 4294967301 prints in full and
    // gives 42949, where 32 bits would have left 5.
    for (const Case& c : cases) {
        guild.m_Calls.clear();
        // A reader returns 0 for a refused request too; the refusal shows just in the calls.
        EXPECT_EQ(Feed(c.fn, c.body), 0);
        // The whole list is compared, so an extra call or a different order fails. The label
        // avoids calling front() on rows that expect no calls.
        EXPECT_EQ(guild.m_Calls, c.calls) << (c.calls.empty() ? "(none)" : c.calls.front());
    }
}

TEST_F(GuildMessagesTest, GuildRequestWriterCopiesItsRecord) {
    std::vector<uint8_t> record(200, 0x5A);
    // Marks the last byte that belongs to the message. The writer must copy 101 of the 200 bytes:
    // one fewer loses the 0x11, one more adds a 0x5A.
    record[100] = 0x11;
    CPacketWriter writer(1024);
    EXPECT_EQ(Flat_1C0B(&writer, record.data()), 0);
    EXPECT_EQ(std::vector<uint8_t>(writer.Buffer(), writer.Buffer() + writer.Length()),
              std::vector<uint8_t>(record.begin(), record.begin() + 101));
}

}  // namespace
