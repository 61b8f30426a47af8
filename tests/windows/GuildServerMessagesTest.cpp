// The guild family through the real dispatcher: member list, joins and leaves, the member tree, the war
// lists and their requests, own guild info, the message pages' requests, and the result texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "fixtures/GuildMessageBuilders.h"
#include "fixtures/SocialMessageBuilders.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "item/SkillTables.h"
#include "net/messages/GuildMessages.h"
#include "shell/GuildWiring.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/GuildRankBuilders.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/ChatTestWorld.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guild/GuildServerMessages.h"
#include "windows/hud/CPlayerFloatMenu.h"
#include "windows/quest/QuestWorld.h"

namespace {

using chattest::Tx;
using fixtures::GuildMemberEntry;

// The fixture sets up what each test here relies on: the result texts, the guild handlers, the
// guild wiring and the in-world flag. A test then delivers a built message body by its id and
// looks at the effects in the guild store, on the hero, in the printed lines and among the sent
// requests. The store is the shared GuildDataManager::Instance() and not an object of the
// fixture's own, so tests set the values they depend on first.
class GuildServerMessages : public chattest::ChatWorld {
protected:
    void SetUp() override {
        ChatWorld::SetUp();
        // Each id is given the text Tx makes of it, so an expected line can be written as Tx(id)
        // without knowing any wording. A test that prints an id outside this list adds it itself,
        // as the warehouse refusal does with 60086.
        for (int32_t id : {1626, 7546, 7563, 7566,  7591,  60020, 7605,  7631,  7638,    7647,   7712,
                           7613, 7741, 7752, 12046, 12047, 12048, 60082, 60083, 1903101, 1903103})
            AddText(id, Tx(id));
        // A lower bound leaves room for further handlers. ASSERT rather than EXPECT, because
        // googletest then skips the test body, which would otherwise fail at every delivered
        // message.
        ASSERT_GT(RegisterGuildMessages(), 40);
        InstallGuildWiring();
        g_InWorldFlag = true;
    }
    void TearDown() override {
        // The flag is a global that outlives the fixture, so it is lowered again before the base
        // world is taken down.
        g_InWorldFlag = false;
        ChatWorld::TearDown();
    }

    // Picks out one message id and keeps the sending order. Tests can then assert an exact count
    // and index the result, whatever other requests went out in between.
    std::vector<testsupport::FakeMessage> SentWithId(uint16_t id) {
        std::vector<testsupport::FakeMessage> out;
        for (const testsupport::FakeMessage& m : Sent())
            if (m.id == id) out.push_back(m);
        return out;
    }

    // The four-byte body of a request that carries one id, also used as the leading field of
    // longer bodies.
    static std::string I32(int32_t v) {
        ByteWriter w;
        w.I32(v);
        return w.Str();
    }

    GuildDataManager& guilds = GuildDataManager::Instance();
};

// Several codes share a text: 0, 194 and 255 print 7638, and 44 and 47 print 7631. Code 114 still
// prints a line, but an empty one, so the test counts lines as well as comparing them.
TEST_F(GuildServerMessages, ResultCodesPrintTheirTexts) {
    struct Case {
        uint32_t code;
        std::string line;
    };
    // Code 119 joins three texts around the numbers 1 and 100. The same line is expected from
    // DeclareGuildWar when its value lies outside that range.
    const std::string formatted = Tx(12046) + " 1 " + Tx(12047) + " 100 " + Tx(12048);
    for (const Case& c : {Case{0, Tx(7638)}, Case{194, Tx(7638)}, Case{255, Tx(7638)}, Case{1, Tx(1626)},
                          Case{44, Tx(7631)}, Case{47, Tx(7631)}, Case{81, Tx(60082)}, Case{92, Tx(60083)},
                          Case{114, ""}, Case{119, formatted}, Case{20, Tx(7613)}}) {
        SCOPED_TRACE(c.code);
        // Cleared for each code, so that a size of one proves this code printed exactly one line.
        main.lines.clear();
        EXPECT_EQ(guilds.ShowResultMessage(c.code), 1);
        ASSERT_EQ(main.lines.size(), 1u);
        EXPECT_EQ(main.lines[0].text, c.line);
    }
    // Code 20 is asked again with switch 93 at 1, and its text changes from 7613 to 7712. The
    // object is declared after the loop so that the table above runs without this setting.
    testsupport::ScopedFeatures features{{{93, 1}}};
    main.lines.clear();
    guilds.ShowResultMessage(20);
    EXPECT_EQ(main.lines.at(0).text, Tx(7712));
}

// The dissolution confirmed: the guild's skills leave the local player; a refusal only says why.
TEST_F(GuildServerMessages, ADissolvedGuildTakesItsSkillsAlong) {
    // A master made with the skill library's slot managers stands in for the hero.
    InstallSkillSlotHooks();
    // The hooks are installed before this player is set up, so that it comes with the skill slot
    // manager asserted below.
    CPlayer master;
    // One past the hero's id, so both players can stand in the graph at once under different keys.
    const HalixID2 key(kHeroType, kHeroId + 1);
    const D3DXVECTOR3 at(1000, 50, 1000), rot(0, 0, 0), scale(1, 1, 1);
    master.Setup(&key, "Master", &at, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&master);
    world.graph.SetLocalPlayerKey(key);
    CSkillSlotManager* skills = master.GetSkillSlotManager();
    ASSERT_NE(skills, nullptr);
    // 36880 lies between 36865 and 36934, ids the skill tab's tests use as guild skills. The
    // record is handed to the slot manager and not deleted here.
    skills->AddLearnedSkill(new LearnedSkill(36880, 1, 0));
    main.lines.clear();
    // Result 1 is the refusal. The skill must still be there afterwards, which also shows that its
    // removal below is due to result 0 and not to the message as such.
    Deliver(0x2102, std::string(1, '\x01'));
    EXPECT_NE(skills->FindSkill(36880), nullptr);
    ASSERT_EQ(main.lines.size(), 1u);
    // The count-and-character constructor matters here: a string made from the literal "\0" would
    // be empty and would carry no result byte.
    Deliver(0x2102, std::string(1, '\0'));
    EXPECT_EQ(skills->FindSkill(36880), nullptr);
    // The graph holds the address of a local object, so the hero becomes the local player again
    // and the master is taken out before it goes out of scope.
    world.graph.SetLocalPlayerKey(hero.GetID());
    world.graph.RemoveEntity(&master);
}

// The guild wiring gives the warehouse store its refusal texts (a partial merge is code 90).
// 0x1C03: result, page, that guild's id, name, master, member count, notice, alliance name.
TEST_F(GuildServerMessages, AnInfoPageStoresTheIdOfTheGuildItDescribes) {
    // Both ids start at values found in neither message, so an overwritten id can be told from one
    // left alone. Page 0 turns 111 into 4242 and keeps 222; page 1 turns 222 into 5353 and keeps
    // 4242.
    guilds.SetGuildId(111);
    guilds.SetAllianceGuildId(222);
    Deliver(0x1C03, fixtures::GuildInfoBody({0, 0, 4242, "Lions", "Leo", "hello", "Pride", 12}));
    EXPECT_EQ(guilds.GetGuildId(), 4242);
    EXPECT_EQ(guilds.GetGuildName(), "Lions");
    EXPECT_EQ(guilds.GetAllianceId(), 222);
    Deliver(0x1C03, fixtures::GuildInfoBody({0, 1, 5353, "Pride", "Rex", "hi", "", 30}));
    EXPECT_EQ(guilds.GetAllianceId(), 5353);
    EXPECT_EQ(guilds.GetAllianceMemberCount(), 30);
    EXPECT_EQ(guilds.GetGuildId(), 4242);
}

// No message is delivered here. The refusal is called through the item storage link, as the
// warehouse store would call it, and code 90 has to come out as text 60086.
TEST_F(GuildServerMessages, WarehouseRefusalsPrintTheGuildResultText) {
    AddText(60086, Tx(60086));
    main.lines.clear();
    GetItemStorageLinks().showGuildResult(90);
    ASSERT_EQ(main.lines.size(), 1u);
    EXPECT_EQ(main.lines[0].text, Tx(60086));
}

// A fixed record cut short is not applied as zeros: no guild made up for the player, no page count, rate
// or points wiped, no line printed.
TEST_F(GuildServerMessages, AFixedRecordCutShortChangesNothing) {
    // The values start away from zero because the short bodies are all zeros: a handler that
    // applied one would turn 3, 40 or 900 into 0 and be noticed.
    guilds.SetWareHousePages(3);
    guilds.SetGuildRate(40);
    guilds.SetGuildPoints(900);
    const size_t members = guilds.GetMembers().size();
    // The size is that of the whole record, and the loop sends one byte less. 0x2101 takes 5
    // bytes, a result and a 32-bit quest id, and gets 4; 0x2126 takes a single byte and gets an
    // empty body.
    const struct {
        uint16_t id;
        size_t size;
    } cases[] = {{0x2101, 5}, {0x2126, 1}, {0x2121, 4}, {0x2129, 8}, {0x2110, 1}, {0x2105, 26}, {0x2114, 6}};
    main.lines.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Deliver(c.id, std::string(c.size - 1, '\0'));
    }
    EXPECT_EQ(guilds.GetWareHousePages(), 3);
    EXPECT_EQ(guilds.GetGuildRate(), 40);
    EXPECT_EQ(guilds.GetGuildPoints(), 900u);
    EXPECT_EQ(guilds.GetMembers().size(), members);
    EXPECT_TRUE(main.lines.empty());
}

TEST_F(GuildServerMessages, MemberListTakesOnlyTheEntriesThatArrived) {
    // This entry carries the hero's own id, so its grade and authority must also reach the hero
    // and the store's local authority, not just the member list.
    GuildMemberEntry self{.id = kHeroId, .name = "Hero", .grade = 4, .authority = 0x42, .online = 1};
    GuildMemberEntry other{.id = 9, .name = "Ann", .online = 0};
    // A count of 200 over a body holding two entries: two members, no garbage.
    Deliver(0x2104, fixtures::GuildMemberListBody(200, 1, {self, other}, false));
    ASSERT_EQ(guilds.GetMembers().size(), 2u);
    EXPECT_EQ(guilds.GetMembers()[1].name, "Ann");
    EXPECT_EQ(hero.GetGuildGrade(), 4);
    EXPECT_EQ(guilds.GetLocalAuthority(), 0x42);
    EXPECT_TRUE(guilds.GetMembers()[0].gradeFlags[1]) << "grade 4 sets the second grade flag";
    EXPECT_EQ(guilds.GetMemberCount(), 1) << "the rebuilt tree counts the members online";
    // A full page of 160 with a count of 200: 160.
    std::vector<GuildMemberEntry> many;
    // The ids run from 1000 to 1159, distinct from each other and from the two members already
    // listed, so no entry can merge with another.
    for (uint32_t i = 0; i < 160; ++i) many.push_back({.id = 1000 + i, .name = "m"});
    Deliver(0x2104, fixtures::GuildMemberListBody(200, 0, many));
    // This page adds to the list instead of replacing it: the 2 members from the first message and
    // the 160 that arrived make 162, although the count claimed 200.
    EXPECT_EQ(guilds.GetMembers().size(), 162u);
}

TEST_F(GuildServerMessages, JoinsAndLeavesKeepTheMemberList) {
    // The hero and the store are given the same guild, since the messages below name guild 500 and
    // have to be taken as news of the player's own guild.
    hero.SetGuild(500, "Lions");
    guilds.SetGuildId(500);
    guilds.SetGuildNameText("Lions");
    Deliver(0x2106, fixtures::GuildMemberJoinedBody(9, 0x30100, "Ann", 33, 500, ""));
    ASSERT_NE(guilds.FindMember(9), nullptr);
    // Grade 1 and authority 4 are not among the arguments of the body above; they are what a
    // newcomer starts with.
    EXPECT_EQ(guilds.FindMember(9)->grade, 1);
    EXPECT_EQ(guilds.FindMember(9)->authority, 4);
    EXPECT_EQ(main.lines.back().text, "Ann" + Tx(7546));
    // The local player's own join is announced, not listed.
    Deliver(0x2106, fixtures::GuildMemberJoinedBody(kHeroId, kHeroType, "Hero", 40, 500, "Lions"));
    EXPECT_EQ(guilds.FindMember(kHeroId), nullptr);

    Deliver(0x2107, fixtures::MemberLeftBody(9, "Ann", 500, "Lions", true));
    EXPECT_EQ(guilds.FindMember(9), nullptr);
    EXPECT_EQ(main.lines.back().text, "Ann" + Tx(7566));

    // Bo joins so that the list is not empty when the hero leaves. Without him, the check that
    // leaving empties the list would prove nothing.
    Deliver(0x2106, fixtures::GuildMemberJoinedBody(10, 0x30100, "Bo", 20, 500, ""));
    Deliver(0x2107, fixtures::MemberLeftBody(kHeroId, "Hero", 500, "Lions", false));
    EXPECT_TRUE(guilds.GetMembers().empty());
    EXPECT_EQ(main.lines.back().text, Tx(7563));
    EXPECT_EQ(hero.GetGuildId(), 0u);
    // After leaving, the store's guild id is the hero's own id while the hero's guild id is 0. A
    // non-zero id in the store is therefore no proof of membership; HasGuild is what answers that.
    EXPECT_EQ(guilds.GetGuildId(), static_cast<int32_t>(kHeroId));
    EXPECT_FALSE(guilds.HasGuild());
}

TEST_F(GuildServerMessages, TreePlacesOutsideTheTreeAreRefused) {
    Deliver(0x2104, fixtures::GuildMemberListBody(1, 0, {{.id = 9, .name = "Ann", .level = 30}}));
    struct Case {
        uint8_t depth;
        int16_t position;
        bool taken;
    };
    // Depths run from 1 to 10, and depth d has 2^(d-1) places numbered from 1. Depth 3 has 4
    // places, so position 5 is refused, while depth 10 has 512 and takes position 512. The refused
    // cases come first and the two valid ones last.
    for (const Case& c : {Case{11, 1, false}, Case{3, 0, false}, Case{3, 5, false}, Case{2, -1, false},
                          Case{255, 300, false}, Case{10, 512, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.depth) << "," << c.position);
        // A copy, not a reference: the message changes the record in the store, and a reference
        // would end up being compared with itself.
        const GuildMemberRecord before = *guilds.FindMember(9);
        Deliver(0x2112, fixtures::GuildTreePlaceBody(9, c.depth, c.position));
        const GuildMemberRecord& after = *guilds.FindMember(9);
        EXPECT_EQ(after.treeDepth, c.taken ? c.depth : before.treeDepth);
        EXPECT_EQ(after.treePosition, c.taken ? c.position : before.treePosition);
    }
}

TEST_F(GuildServerMessages, TreePlacementSetsRightsAndRanks) {
    Deliver(0x2104, fixtures::GuildMemberListBody(3, 0,
                                                  {{.id = 1, .name = "A", .level = 70},
                                                   {.id = 2, .name = "B", .level = 15},
                                                   {.id = 3, .name = "C", .level = 15}}));
    // Depth 2 is filled before the root at depth 1, so a placement does not depend on its parent
    // being there.
    Deliver(0x2112, fixtures::GuildTreePlaceBody(2, 2, 1));
    EXPECT_EQ(guilds.FindMember(2)->authority, 0x44) << "a first placement adds 0x40";
    EXPECT_EQ(guilds.FindMember(2)->grade, 2);
    EXPECT_TRUE(guilds.FindMember(2)->authorityFlags[2]);
    Deliver(0x2112, fixtures::GuildTreePlaceBody(1, 1, 1));
    Deliver(0x2112, fixtures::GuildTreePlaceBody(3, 2, 2));
    // Two children of rank 1 under the root: the root earns 2.
    EXPECT_EQ(guilds.FindMember(1)->rank, 2);
    EXPECT_EQ(guilds.FindMember(2)->rank, 1);
    EXPECT_EQ(guilds.GetRankedMemberCount(), 3);
    // The tree comes back as a flat array with the root at index 0 and each level after the one
    // above it. Depth 2, position 2 is index 1 + 1 = 2, which is where member 3 stands.
    const std::vector<uint32_t> nodes = guilds.RebuildMemberTree();
    EXPECT_EQ(nodes[0], 1u);
    EXPECT_EQ(nodes[2], 3u);

    // Depth 0 with position 0 is not refused like the places outside the tree: it takes the member
    // out. The 0x40 added by the placement goes again, 0x44 becoming 0x04, and the grade falls
    // from 2 to 1.
    Deliver(0x2112, fixtures::GuildTreePlaceBody(2, 0, 0));
    EXPECT_EQ(guilds.FindMember(2)->authority, 0x04);
    EXPECT_EQ(guilds.FindMember(2)->grade, 1);
    EXPECT_EQ(main.lines.back().text, Tx(7647));

    // The level caps a node's rank: level 9 reaches none of the thresholds past the first.
    const auto levels = [](int node) { return node < 3 ? 1 : -1; };
    EXPECT_EQ(GuildMemberTree::ComputeNodeRank(1, 0, levels), 0);
    EXPECT_EQ(GuildMemberTree::ComputeNodeRank(0, 0, levels), 2) << "the root is not capped";
}

TEST_F(GuildServerMessages, WarListRequestsAreAskedOnceBackedOffAndTimedOut) {
    ASSERT_TRUE(guilds.RequestGuildWarList(600));
    EXPECT_FALSE(guilds.RequestGuildWarList(601)) << "one request at a time";
    auto sent = SentWithId(0x1C25);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, I32(600));

    // An error reply: the guild is not asked again before its back-off ends, another guild is.
    Deliver(0x1C25, fixtures::GuildWarListBody(5, 600, 0, {}, 0, 0, {}));
    // The error reply ends the pending state, so the refusal that follows comes from the back-off
    // of guild 600. Guild 601 is accepted at the same moment, which shows that the back-off is
    // kept per guild.
    EXPECT_FALSE(guilds.IsWarListPending());
    EXPECT_FALSE(guilds.RequestGuildWarList(600));
    EXPECT_TRUE(guilds.RequestGuildWarList(601));

    // A lost reply: after the time-out the next guild may ask.
    world.clock.Advance(GuildDataManager::kWarListTimeoutMs / 1000.0 + 0.5);
    // Guild 601 gets no reply, and its request would block all others. The constants are in
    // milliseconds and the clock advances in seconds, hence the division; the extra half second
    // puts the time past the limit.
    EXPECT_TRUE(guilds.RequestGuildWarList(602));
    // The whole back-off passes before the list arrives, so the refusal at the end cannot be put
    // down to it.
    world.clock.Advance(GuildDataManager::kWarListBackOffMs / 1000.0);
    // The reply names guild 600 although 602 was asked last: the list is stored under the id in
    // the message, not under the one requested.
    Deliver(0x1C25, fixtures::GuildWarListBody(0, 600, 1, {{700, 0}}, 0, 0, {}));
    EXPECT_TRUE(guilds.FindGuild(600)->warListKnown);
    EXPECT_FALSE(guilds.RequestGuildWarList(600)) << "a known war list is not asked for";
}

TEST_F(GuildServerMessages, WarListsAreBoundedToTheirRoom) {
    // 0x1C25: a count of 255 reads the 20 pairs the block holds, then the partner's list.
    fixtures::GuildWarPairs pairs;
    // Twenty pairs fill the block completely, so a reader that trusted the count of 255 would run
    // on into the partner's part.
    for (int32_t i = 0; i < 20; ++i) pairs.push_back({700 + i, 0});
    Deliver(0x1C25, fixtures::GuildWarListBody(0, 600, 255, pairs, 650, 1, {{800, 801}}));
    EXPECT_EQ(guilds.FindGuild(600)->opponents.size(), 20u);
    EXPECT_TRUE(guilds.FindGuild(650)->HasOpponent(800));
    // A pair names an opponent and that opponent's partner, so 800 gets 801. The two guilds the
    // message describes, 600 and 650, are linked to each other in both directions.
    EXPECT_EQ(guilds.FindGuild(800)->partner, 801);
    EXPECT_EQ(guilds.FindGuild(600)->partner, 650);
    EXPECT_EQ(guilds.FindGuild(650)->partner, 600);

    // 0xD10B: the alliance's list starts at 161, not after the 21st own pair.
    hero.SetGuild(500, "Lions");
    guilds.SetGuildNameText("Lions");
    guilds.SetAllianceGuildId(510);
    Deliver(0xD10B, fixtures::MyWarListBody(40, {{900, 0}}, 1, {{910, 0}}));
    // The count says 40 but one pair is filled in, and the empty pairs behind it add no opponent.
    EXPECT_EQ(guilds.FindGuild(500)->opponents, std::vector<int32_t>({900}));
    EXPECT_EQ(guilds.FindGuild(510)->opponents, std::vector<int32_t>({910}));
    EXPECT_TRUE(guilds.IsAlliedWithMyGuild(910));
}

TEST_F(GuildServerMessages, OwnGuildInfoFillsTheStoreAndAsksForBothDirectoryEntries) {
    fixtures::GuildOwnInfoFields info;
    // The number fields get different values, so that two fields read in the wrong order would
    // show up in the checks below.
    info.guildId = 500;
    info.name = "Lions";
    info.notice = "Meet at dawn";
    info.introduction = "We roar";
    info.points = 12;
    info.pages = 2;
    info.rate = 3;
    info.allianceId = 510;
    info.flags = 5;
    Deliver(0x2103, fixtures::GuildOwnInfoBody(info));
    EXPECT_EQ(guilds.GetGuildId(), 500);
    EXPECT_EQ(guilds.GetNotice(), "Meet at dawn");
    EXPECT_EQ(guilds.GetIntroduction(), "We roar");
    EXPECT_EQ(guilds.GetGuildPoints(), 12u);
    EXPECT_EQ(guilds.GetWareHousePages(), 2);
    EXPECT_EQ(guilds.GetGuildRate(), 3);
    EXPECT_EQ(guilds.GetAllianceId(), 510);
    EXPECT_EQ(guilds.GetGuildFlags(), 5);
    // The alliance is asked for first and the player's own guild second; the checks on the two
    // bodies depend on that order.
    const auto asked = SentWithId(0x212A);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].body, I32(510));
    EXPECT_EQ(asked[1].body, I32(500));

    // The entry's id, 510, equals the stored alliance id. That is why its name and master also
    // become the alliance's, besides being kept in the directory.
    Deliver(0x212A, fixtures::GuildDirectoryEntryBody(510, 14, "Owls", "Hoot", 500));
    EXPECT_EQ(guilds.GetAllianceName(), "Owls");
    EXPECT_EQ(guilds.GetAllianceMasterName(), "Hoot");
    EXPECT_EQ(guilds.FindGuild(510)->memberCount, 14);
}

// Guild-value quest steps count the members placed in the formation (the second counter of the member
// summaries), not the points that guild point items bring.
TEST_F(GuildServerMessages, FoundingClearsTheOldValuesAndLeavingClearsRankAndRights) {
    fixtures::GuildOwnInfoFields info;
    info.guildId = 500;
    info.notice = "old";
    info.points = 12;
    info.valueC = 34;
    info.valueD = 56;
    info.rate = 3;
    Deliver(0x2103, fixtures::GuildOwnInfoBody(info));
    // Guards the rest of the test: unless the old values really arrived, finding zeros after the
    // founding would mean nothing.
    ASSERT_EQ(guilds.GetValueC(), 34u);
    // 0x2101: result 0, quest id -1.
    Deliver(0x2101, std::string(1, '\0') + I32(-1));
    EXPECT_EQ(guilds.GetNotice(), std::string());
    EXPECT_EQ(guilds.GetGuildPoints(), 0u);
    EXPECT_EQ(guilds.GetValueC(), 0u);
    EXPECT_EQ(guilds.GetValueD(), 0u);
    EXPECT_EQ(guilds.GetGuildRate(), 0);
    // The founder gets every right bit, 0xFF, and grade 5. The same authority opens all twelve
    // pages in the warehouse rights test.
    EXPECT_EQ(guilds.GetLocalAuthority(), 0xFF);
    EXPECT_EQ(hero.GetGuildGrade(), 5);

    // 0x210B: character id, 23 bytes not read.
    hero.SetGuildId(500);
    hero.SetGuildName("Lions");
    hero.SetGuildRank(3);
    // The 23 trailing bytes are filled with 'x' rather than zeros, so a handler that took a value
    // from them would give itself away.
    Deliver(0x210B, I32(static_cast<int32_t>(hero.GetID().m_ID)) + std::string(23, 'x'));
    EXPECT_EQ(hero.GetGuildId(), 0u);
    EXPECT_EQ(hero.GetGuildName(), std::string());
    EXPECT_EQ(hero.GetGuildRank(), 0);
    EXPECT_EQ(hero.GetGuildGrade(), 0);
    EXPECT_EQ(guilds.GetLocalAuthority(), 0);
    // The store is shared with the tests that follow, so nothing from this one is left in it.
    guilds.Clear();
}

TEST_F(GuildServerMessages, GuildValueQuestStepsFollowTheRankedMemberCount) {
    ByteWriter points;
    // The record is two 32-bit words and the points are the second one. With 40 points and 3
    // ranked members, the quest value below shows which of the two it follows.
    points.U32(0).U32(40);
    Deliver(0x2129, points.Str());
    ASSERT_EQ(guilds.GetGuildPoints(), 40u);
    Deliver(0x1C26, testsupport::RankListBody(9, 3, {}));
    EXPECT_EQ(guilds.GetRankedMemberCount(), 3);
    EXPECT_EQ(questworld::GuildValue(), 3);
    // A negative count gives a quest value of 0, not a negative one. The count is set back to 0
    // afterwards because the store is shared.
    guilds.SetRankedMemberCount(-2);
    EXPECT_EQ(questworld::GuildValue(), 0);
    guilds.SetRankedMemberCount(0);
}

TEST_F(GuildServerMessages, RequestsAreBuiltByteForByte) {
    // The guild id is the hero's own id, which makes the hero the master. Further down the store's
    // id becomes 500, and the same player counts as an ordinary member.
    hero.SetGuild(static_cast<int32_t>(kHeroId), "Lions");
    guilds.SetGuildId(static_cast<int32_t>(kHeroId));
    guilds.SetGuildNameText("Lions");
    // The rate is brought into the range 0 to 5 and sent as one byte: 9 goes out as 5 and -3 as 0.
    // Neither request is dropped.
    guilds.RequestSetGuildRate(9);
    guilds.RequestSetGuildRate(-3);
    const auto rates = SentWithId(0x1C1F);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0].body, std::string(1, '\5'));
    EXPECT_EQ(rates[1].body, std::string(1, '\0'));

    GuildDirectoryRecord* target = guilds.GetOrCreateGuild(600);
    target->acceptsWar = true;
    // The value must lie between 1 and 100. 0.5 and 100.5 each fall just outside and print the
    // range text; 100.0 is the upper limit itself and goes out.
    guilds.DeclareGuildWar(600, 0.5f);
    guilds.DeclareGuildWar(600, 100.5f);
    EXPECT_EQ(main.lines.back().text, Tx(12046) + " 1 " + Tx(12047) + " 100 " + Tx(12048));
    guilds.DeclareGuildWar(600, 100.0f);
    const auto wars = SentWithId(0x1C12);
    ASSERT_EQ(wars.size(), 1u);
    // Four bytes of guild id, eight zero bytes and the value in one byte, 0x64 for 100. The single
    // entry found also shows that the two values out of range sent nothing.
    EXPECT_EQ(wars[0].body, I32(600) + std::string(8, '\0') + "\x64");

    // A member who is not the master may not declare.
    guilds.SetGuildId(500);
    main.lines.clear();
    guilds.DeclareGuildWar(600, 50.0f);
    EXPECT_EQ(main.lines.at(0).text, Tx(7605));
}

// Window 262's message tab, standing in for the group that owns it. The give slots count only from the
// first slot on, so each placed item is marked in use instead (the inventory then leaves it alone);
// requests free themselves after their time-out.
TEST_F(GuildServerMessages, GiveSlotsMarkTheirItemsCountFromTheFirstAndRequestsTimeOut) {
    HalixItemSlotManager slots;
    slots.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&slots);
    // Puts a new item into the given slot of inventory 1 and checks that the slot took it. The
    // item is handed to the slot manager and not deleted here.
    const auto add = [&slots](uint32_t type, uint32_t id, int slot) {
        auto* item = new HalixItem(HalixID2(type, id), nullptr);
        EXPECT_EQ(slots.SetItem(1, slot, item, nullptr), 1);
        return item;
    };
    HalixItem* given = add(11, 21, 3);
    HalixItem* kept = add(12, 22, 4);
    CUIGuildMsgManager messages;
    // The message handlers have no access to this local object; they reach the page through Find,
    // so it has to be registered from its construction on.
    ASSERT_EQ(CUIGuildMsgManager::Find(), &messages);
    // Give slots 2 and 7 are used on purpose. With slot 0 empty the count stays 0, yet the items
    // are marked and can still be given.
    messages.PlaceGiveItem(2, {.itemType = 11, .itemId = 21, .inventory = 1, .slot = 3});
    messages.PlaceGiveItem(7, {.itemType = 12, .itemId = 22, .inventory = 1, .slot = 4});
    EXPECT_EQ(messages.CountGiveSlots(), 0) << "slot 0 is empty";
    EXPECT_FALSE(messages.HasAttachedEntries());
    EXPECT_TRUE(given->IsInUse());
    EXPECT_TRUE(kept->IsInUse());
    EXPECT_FALSE(messages.PlaceGiveItem(0, {.itemType = 12, .itemId = 22, .inventory = 1, .slot = 4}))
        << "placed already";

    ASSERT_TRUE(messages.GiveItems());
    ByteWriter expected;
    // The entries are packed without the gaps between the give slots: a count byte, then ten bytes
    // each for type, id, inventory and slot. The body has room for twelve, 1 + 12 x 10 = 121
    // bytes, so 21 are filled here and 100 stay zero.
    expected.U8(2).U32(11).U32(21).U8(1).U8(3).U32(12).U32(22).U8(1).U8(4);
    std::string body = expected.Str();
    body.resize(121, '\0');
    const auto gives = SentWithId(0x211C);
    ASSERT_EQ(gives.size(), 1u);
    EXPECT_EQ(gives[0].body, body);
    // The first give is still waiting for its reply, so a second is refused with a system line and
    // sends nothing.
    EXPECT_FALSE(messages.GiveItems());
    EXPECT_EQ(system.lines.back().text, Tx(1903101));

    // The reply: item 22 came back, item 21 went to the guild.
    Deliver(0x211C, fixtures::GiveItemsReplyBody(0, {{12, 22}}, 1));
    // The item that did not come back leaves the inventory, while the returned one stays and is
    // released. Two given less one returned makes the "1/2" of the line.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(11, 21)), nullptr);
    EXPECT_FALSE(kept->IsInUse());
    EXPECT_EQ(system.lines.back().text, "1/2" + Tx(7752));

    // The gift log asked after the reply never answers: the request frees itself.
    EXPECT_TRUE(messages.IsPending(CUIGuildMsgManager::kGiftLog));
    world.clock.Advance(CUIGuildMsgManager::kRequestTimeoutMs / 1000.0 + 1);
    EXPECT_FALSE(messages.IsPending(CUIGuildMsgManager::kGiftLog));
    EXPECT_TRUE(messages.RequestGiftLog());

    // Every returned entry counts against the given ones, even one that names no offered item.
    HalixItem* other = add(13, 23, 5);
    // Item 22 can be placed again because the reply released it; while it was marked, the same
    // call failed as placed already.
    messages.PlaceGiveItem(0, {.itemType = 12, .itemId = 22, .inventory = 1, .slot = 4});
    messages.PlaceGiveItem(1, {.itemType = 13, .itemId = 23, .inventory = 1, .slot = 5});
    EXPECT_EQ(messages.CountGiveSlots(), 2);
    EXPECT_TRUE(messages.HasAttachedEntries());
    ASSERT_TRUE(messages.GiveItems());
    Deliver(0x211C, fixtures::GiveItemsReplyBody(0, {{12, 22}, {99, 98}}, 2));
    // (The gift log asked above is still pending, so its refusal follows the line.)
    ASSERT_GE(system.lines.size(), 2u);
    // Two items were given and two entries came back, so the line reads 0 of 2, although 99/98
    // matches neither item.
    EXPECT_EQ(system.lines[system.lines.size() - 2].text, "0/2" + Tx(7752));
    EXPECT_FALSE(kept->IsInUse());
    (void)other;

    // More returned entries than given items: the line never counts below zero.
    messages.PlaceGiveItem(0, {.itemType = 12, .itemId = 22, .inventory = 1, .slot = 4});
    ASSERT_TRUE(messages.GiveItems());
    system.lines.clear();
    Deliver(0x211C, fixtures::GiveItemsReplyBody(0, {{12, 22}, {99, 98}, {97, 96}}, 3));
    ASSERT_FALSE(system.lines.empty());
    EXPECT_EQ(system.lines.front().text, "0/1" + Tx(7752));
    EXPECT_FALSE(kept->IsInUse());

    // A refused give hands every placed item back.
    messages.PlaceGiveItem(0, {.itemType = 12, .itemId = 22, .inventory = 1, .slot = 4});
    ASSERT_TRUE(messages.GiveItems());
    Deliver(0x211C, fixtures::GiveItemsReplyBody(10, {}, 0));
    EXPECT_FALSE(kept->IsInUse());
    EXPECT_FALSE(messages.GetGiveSlot(0).filled);
    // The local pointer refers to an object on this test's stack, so it is cleared before that
    // object goes.
    HalixItemSlotManager::SetLocal(nullptr);
}

TEST_F(GuildServerMessages, PlayerMenuAsksByTheGuildWindowGeneration) {
    for (int32_t id : {60001, 60063, 7735, 60041, 61016, 60042}) AddText(id, Tx(id));
    auto boxes = std::make_unique<CUIMsgBoxMgr>();
    // Character 9 is put near the hero. 5555, used as a target below, is not added, so it stands
    // for a player who is not there.
    world.Add(kHeroType, 9, D3DXVECTOR3(1010, 50, 1000));
    // The menu's hook is called directly, so the test covers what the guild wiring does with an
    // invitation and not the menu itself.
    const auto invite = [](uint32_t type, uint32_t id) {
        CPlayerFloatMenu::Hooks().inviteToGuild(HalixID2(type, id));
    };
    struct Case {
        int32_t switch93;
        bool master;
        uint32_t target;
        int box;       // the question asked, 0 for none
        int32_t text;  // else the line printed
    };
    // With switch 93 at 1 the master gets box 39, and a player without a guild is told 7735. With
    // it at 0 the roles turn round: the player without a guild gets box 12, and the master is told
    // 60063. The hero as target and a missing target both print 60001.
    for (const Case& c :
         {Case{1, true, 9, 39, 0}, Case{1, false, 9, 0, 7735}, Case{1, true, kHeroId, 0, 60001},
          Case{0, false, 9, 12, 0}, Case{0, true, 9, 0, 60063}, Case{0, false, 5555, 0, 60001}}) {
        SCOPED_TRACE(testing::Message() << c.switch93 << " " << c.master << " " << c.target);
        testsupport::ScopedFeatures features{{{93, c.switch93}}};
        // Hero and store change together. The hero's own id as guild id makes a master, and 0 with
        // an empty name means no guild.
        hero.SetGuild(c.master ? static_cast<int32_t>(kHeroId) : 0, c.master ? "Lions" : "");
        guilds.SetGuildId(c.master ? static_cast<int32_t>(kHeroId) : 0);
        guilds.SetGuildNameText(c.master ? "Lions" : "");
        boxes->CloseAll();
        main.lines.clear();
        invite(kHeroType, c.target);
        if (c.box) {
            CUIMsgBox* box = boxes->FindBoxByKind(c.box);
            ASSERT_NE(box, nullptr);
            // The target's id is kept as the key of the box, so the answer can be tied to the
            // player it was asked about.
            EXPECT_EQ(box->GetKey(), HalixID2(kHeroType, c.target));
            EXPECT_TRUE(main.lines.empty());
        } else {
            EXPECT_EQ(boxes->FindBoxByKind(39), nullptr);
            EXPECT_EQ(boxes->FindBoxByKind(12), nullptr);
            ASSERT_EQ(main.lines.size(), 1u);
            EXPECT_EQ(main.lines[0].text, Tx(c.text));
        }
    }
}

// Rank messages and notices print only while window 262 (its message tab) exists; a rank message is its
// 101-byte text field, the two bytes after it unread.
TEST_F(GuildServerMessages, RankMessagesAndNoticesNeedTheGuildWindow) {
    AddText(7753, Tx(7753));
    AddText(7754, Tx(7754));
    const size_t before = main.lines.size();
    Deliver(0x2122, std::string(103, 'r'));
    Deliver(0x210C, std::string(101, 'n'));
    EXPECT_EQ(main.lines.size(), before) << "no guild window";
    EXPECT_EQ(guilds.GetNotice().substr(0, 10), std::string(10, 'n')) << "the store still takes the notice";

    CUIGuildMsgManager messages;
    Deliver(0x2122, std::string(103, '\0'));
    EXPECT_EQ(main.lines.size(), before) << "an empty text prints nothing";
    // The text fills its field without a terminating zero. All 101 characters must be printed, and
    // the two bytes behind them must not.
    Deliver(0x2122, std::string(103, 'r'));
    ASSERT_FALSE(main.lines.empty());
    EXPECT_EQ(main.lines.back().text, " " + Tx(7754) + " : " + std::string(101, 'r'));
    // Six letters and 95 zeros make up the notice's 101 bytes. The explicit length keeps the
    // literal's own terminator out of the sum, and the printed text ends at the first zero.
    Deliver(0x210C, std::string("Gather", 6) + std::string(95, '\0'));
    EXPECT_EQ(main.lines.back().text, " " + Tx(7753) + " : Gather");
}

TEST_F(GuildServerMessages, BoardReplyKeepsTenEntries) {
    CUIGuildMsgManager window;
    CUIGuildMsgManager* messages = CUIGuildMsgManager::Find();
    ASSERT_TRUE(messages->RequestBoard());
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("n" + std::to_string(i));
    // The count says 250 and the body holds ten names; the reader has to stop at ten.
    Deliver(0x211A, fixtures::GuildBoardBody(250, names));
    ASSERT_EQ(messages->GetBoard().size(), 10u);
    EXPECT_EQ(messages->GetBoard()[9].name, "n9");
    EXPECT_EQ(messages->GetBoard()[9].level, 30);
    EXPECT_FALSE(messages->IsPending(CUIGuildMsgManager::kBoard));
}

}  // namespace

namespace {

// 0x1C23 (guild id, 22-byte name) and 0x1C0F (inviter id, 18-byte name): a 32-bit id, then the zero-padded
// name.
std::string SenderAndName(uint32_t sender, const std::string& name, size_t nameBytes) {
    ByteWriter w;
    w.U32(sender);
    std::string text(nameBytes, '\0');
    // The name is cut to nameBytes - 1 so that the last byte stays zero, and it replaces as many
    // zeros as it has letters, which keeps the field's length. nameBytes must be at least 1, or
    // the subtraction would wrap around.
    text.replace(0, std::min(name.size(), nameBytes - 1), name.substr(0, nameBytes - 1));
    return w.Str() + text;
}

// Boxes that are inactive or already done may still be in the list, so they are left out of the
// count.
int OpenBoxesOfKindAndKey(const CUIMsgBoxMgr& boxes, int32_t kind, const HalixID2& key) {
    int count = 0;
    for (const CUIMsgBox* box : boxes.GetBoxes())
        count += box->m_Active && !box->IsDone() && box->GetKind() == kind && box->GetKey() == key ? 1 : 0;
    return count;
}

TEST_F(GuildServerMessages, AFloodOfProposalsAndInvitationsOpensBoxesUpToTheCap) {
    auto boxes = std::make_unique<CUIMsgBoxMgr>();
    // A repeat from the same guild is a second box: each one is answered.
    Deliver(0x1C23, SenderAndName(7, "Lions", 22));
    Deliver(0x1C23, SenderAndName(7, "Lions", 22));
    EXPECT_EQ(OpenBoxesOfKindAndKey(*boxes, 35, HalixID2(0, 7)), 2);
    Deliver(0x1C0F, SenderAndName(8, "Boss", 18));
    EXPECT_EQ(OpenBoxesOfKindAndKey(*boxes, 19, HalixID2(8, 8)), 1);
    EXPECT_EQ(boxes->OpenBoxCount(), 3u);

    std::vector<testsupport::FakeMessage> flood;
    // Two messages a round make 2000. The proposals come from 300 guild ids, 100 to 399, and so
    // repeat, while the inviters 5000 to 5999 are all different. Neither kind may push the number
    // of boxes past the cap.
    for (uint32_t i = 0; i < 1000; ++i) {
        flood.push_back({0x1C23, SenderAndName(100 + i % 300, "Guild" + std::to_string(i), 22)});
        flood.push_back({0x1C0F, SenderAndName(5000 + i, "Boss" + std::to_string(i), 18)});
    }
    server.Send(flood);
    Deliver(0x1C23, SenderAndName(7, "Lions", 22));
    EXPECT_EQ(boxes->OpenBoxCount(), CUIMsgBoxMgr::kMaxOpenBoxes);
    boxes->UpdateAll(0.0f);
    // This counts the boxes held, not just the open ones: after an update, no surplus box is left
    // over from the flood.
    EXPECT_EQ(boxes->GetBoxes().size(), CUIMsgBoxMgr::kMaxOpenBoxes);

    // The connection's failure is still shown over a full screen.
    boxes->ShowNetworkError(HalixID2(3001, 0), 0);
    EXPECT_NE(boxes->FindBoxByKind(CUIMsgBoxMgr::kCriticalKind), nullptr);
    EXPECT_TRUE(boxes->IsCritical());
}

}  // namespace
