/*
 * Tests CQuestDataTable by building quest files in memory, loading them and reading the records
 * back. The first word of a file is its version, 0 to 23, and decides which fields follow; fields
 * a version lacks keep their defaults. A load returns a code for a complete, a malformed or an
 * unopenable file, and a malformed one still leaves the quests read before the fault. Two tests go
 * the other way and write sub-quest records out, comparing the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBinaryFile.h"
#include "support/QuestFileWriter.h"
#include "support/TempDir.h"
#include "tables/QuestDataRecord.h"

namespace {

using questfile::Quest;
using questfile::SubQuest;

// Callers hand in temporaries and read the records afterwards, so a table must copy what it needs
// from the bytes.
int LoadString(CQuestDataTable& table, const std::string& bytes) {
    return table.LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The stored option count is given apart from the pairs, so a test can write a count that does not
// match them, such as 11 or -3 with no pairs.
questfile::Reward MakeReward(int32_t type, uint16_t count, int32_t optionCount = 0,
                             std::vector<std::pair<int32_t, int32_t>> options = {}) {
    questfile::Reward r;
    r.itemType = type;
    r.count = count;
    r.optionCount = optionCount;
    r.options = std::move(options);
    return r;
}

SubQuest Sub(uint8_t kind, uint8_t index) {
    SubQuest s;
    s.kind = kind;
    s.index = index;
    return s;
}

Quest MakeQuest(int32_t id, int32_t startNpc = 100) {
    Quest q;
    q.questId = id;
    q.startNpc = startNpc;
    return q;
}

// One quest that uses every part of the layout.
Quest RichQuest() {
    Quest q = MakeQuest(7, 500);
    q.name = "Wolves";
    q.endNpc = 501;
    q.expReward = 1000;
    q.moneyReward = 50;
    q.rewardChoiceCount = 1;
    q.rewards = {MakeReward(0x100, 300, 2, {{3, 4}, {5, 6}}), MakeReward(0x101, 2)};
    q.rewards[0].flag = 1;
    q.rewards[0].value = 9;
    q.requiredItems = {{0x200, 3}, {0x200, 8}, {0x201, 1}};
    // State 0 is kept, state 5 is dropped although its name is long enough, and state 7 is dropped
    // for its four-character name.
    q.stateDialogs = {{0, "offer.txt"}, {5, "ignored.txt"}, {7, "done"}};
    SubQuest talk = Sub(0, 0);
    talk.targetNpc = 501;
    talk.handIn = {{0x350001, 2}};
    talk.talkDialog = "talk.txt";
    talk.retalkDialog = "again.txt";
    SubQuest get = Sub(1, 1);
    get.prerequisites = {0};
    get.targetItem = 0x300;
    get.groups = {{0x300, 0}, {-5}};
    get.requiredCount = 4;
    SubQuest kill = Sub(2, 2);
    kill.questId = 99;
    kill.monsters = {0x6001, 0, -1, 0x6002};
    kill.requiredCount = 3;
    SubQuest value = Sub(3, 3);
    value.timeLimit = 5;
    value.valueKind = 101;
    value.valueA = 0x300;
    value.valueB = 2;
    SubQuest zone = Sub(4, 4);
    zone.zones = {{10, -1}, {11, 7}};
    SubQuest listen = Sub(6, 5);
    listen.texts = {"a", "b"};
    q.subQuests = {talk, get, kill, value, zone, listen};
    q.timeLimit = 0;
    q.oldRewardFlag = 1;
    q.oldRewardValue = 77;
    q.conditions = {{15, 1, 10, 20}, {16, 2, 0, 0xFFFFFFFFu}, {15, 3, 0, 0},
                    {15, 4, 0, 0},   {15, 5, 0, 0},           {15, 6, 0, 0}};
    q.specialKind = 204;
    q.specialValue = 4;
    q.typeCode = 12;
    q.timeAttack = 1;
    q.timeAttackLimit = 30;
    q.days[2] = 1;
    questfile::RankReward first;
    first.rank = 1;
    first.money = 10;
    first.exp = 20;
    first.item = MakeReward(0x400, 2);
    first.item.value = 8;
    first.hasValue = true;
    // Repeats rank 1 with other money: the record maps ranks to rewards, and here the later entry
    // replaces the earlier, unlike required items, where the first stays.
    questfile::RankReward again;
    again.rank = 1;
    again.money = 11;
    q.rankRewards = {first, again};
    q.timeAttackDialogs[1] = "ta1.txt";
    q.newDialogs = 1;
    q.tag7578 = 1;
    // The record defaults to 1 for this flag and to 0 for m_ExtraFlag6, so the file stores the
    // opposite of both and a field that was not read shows up.
    q.extraFlag3 = 0;
    q.extraFlag6 = 1;
    return q;
}

class QuestDataFileTest : public ::testing::TestWithParam<uint32_t> {};

// Every version loads the same definition with the fields that version carries, and defaults elsewhere.
TEST_P(QuestDataFileTest, EveryVersionLoadsItsLayout) {
    const uint32_t v = GetParam();
    CQuestDataTable table;
    ASSERT_EQ(LoadString(table, questfile::FileBytes(v, {RichQuest()})), CQuestDataTable::kLoaded);
    EXPECT_EQ(table.GetDataVersion(), v);
    const QuestDataRecord* q = table.Find(7);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->m_Name, "Wolves");
    EXPECT_EQ(q->GetEndNpcId(), 501);
    EXPECT_EQ(q->GetTimeLimit(), -1);

    ASSERT_EQ(q->GetRewardItems().size(), 2u);
    const QuestRewardItem& r0 = q->GetRewardItems()[0];
    // The count is one byte wide before version 22, so 300, which is 0x12C, comes back as 0x2C, or
    // 44.
    EXPECT_EQ(r0.count, v >= 22 ? 300 : 300 & 0xFF);
    // From version 18 a reward has its own value, 9. Versions 1 to 17 have one value for the
    // quest, 77, which is given to the reward, and version 0 has none.
    EXPECT_EQ(r0.rewardValue, v >= 18 ? 9 : (v >= 1 ? 77 : 0));
    EXPECT_EQ(r0.optionCount, v >= 18 ? 2 : 0);
    EXPECT_EQ(r0.options[1],
              (v >= 18 ? std::pair<int32_t, int32_t>{5, 6} : std::pair<int32_t, int32_t>{0, 0}));

    EXPECT_EQ(q->GetRequiredItems().at(0x200), 3) << "first entry per type wins";
    EXPECT_TRUE(q->HasStateDialog(0));
    EXPECT_FALSE(q->HasStateDialog(5));
    EXPECT_FALSE(q->HasStateDialog(7)) << "a 4-character name is no dialog";

    ASSERT_EQ(q->GetSubQuestCount(), 6u);
    // The kind byte decides which class is built, so a null cast here means the wrong record type.
    auto* talk = dynamic_cast<const GotoType_SubQuestDataRecord*>(q->GetSubQuestData(0));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetHandInItems().at(0x350001), 2);
    EXPECT_EQ(talk->GetRetalkDialog(), "again.txt");
    auto* get = dynamic_cast<const GetType_SubQuestDataRecord*>(q->GetSubQuestData(1));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->m_GroupCount, 2);
    EXPECT_EQ(get->m_Groups[0].itemTypes, (std::vector<int32_t>{0x300, 0})) << "item type 0 is kept";
    EXPECT_EQ(get->GetPrerequisites(), std::vector<uint8_t>{0});
    auto* kill = dynamic_cast<const KillType_SubQuestDataRecord*>(q->GetSubQuestData(2));
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->GetQuestId(), 7) << "the quest's id replaces the stored one";
    EXPECT_EQ(kill->GetTimeLimit(), -1);
    EXPECT_EQ(kill->GetRequiredCount(), 3);
    // Before version 19 the entries 0 and -1 do not reach the record, which leaves two of the
    // four; from 19 on the list stays as stored.
    EXPECT_EQ(kill->GetMonsters(),
              (v >= 19 ? std::vector<int32_t>{0x6001, 0, -1, 0x6002} : std::vector<int32_t>{0x6001, 0x6002}));
    EXPECT_EQ(q->GetSubQuestData(3)->GetValueRecord().kind, v >= 2 ? 101 : 0);
    auto* zone = dynamic_cast<const MovementType_SubQuestDataRecord*>(q->GetSubQuestData(4));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetZones().size(), v >= 17 ? 2u : 0u);
    auto* listen = dynamic_cast<const DlgLsnType_SubQuestDataRecord*>(q->GetSubQuestData(5));
    ASSERT_NE(listen, nullptr);
    EXPECT_EQ(listen->m_Texts, (std::vector<std::string>{"a", "b"}));

    // The quest holds six conditions, one more than a record keeps.
    EXPECT_EQ(q->GetConditions().size(), v >= 2 ? 5u : 0u);
    if (v >= 2) {
        EXPECT_EQ(q->GetConditions()[1].maximum, 0xFFFFFFFFu);
    }
    EXPECT_EQ(q->GetSpecialReward().kind, v >= 2 ? 204 : 0);
    // Only version 23 carries this code; elsewhere the default of 255 stands.
    EXPECT_EQ(q->GetAdvancementCode(), v == 23 ? 12 : 255);
    EXPECT_EQ(q->IsScheduledQuest(), v >= 8 ? 1 : 0);
    EXPECT_EQ(q->GetRankRewards().size(), v >= 8 ? 1u : 0u);
    if (v >= 8) {
        const QuestRankReward& rank = q->GetRankRewards().at(1);
        EXPECT_EQ(rank.money, 11) << "a repeated rank overwrites";
        EXPECT_EQ(q->GetScheduledNotices()[1], "ta1.txt");
        EXPECT_EQ(q->m_TimeAttackDays[2], 1);
    }
    EXPECT_EQ(q->GetAltWindowFlag(), v >= 9 ? 1 : 0);
    EXPECT_EQ(q->GetRestrictFlag(), v >= 17 ? 1 : 0);
    EXPECT_EQ(q->m_ExtraFlag3, v >= 20 ? 0 : 1);
    EXPECT_EQ(q->m_ExtraFlag6, v >= 21 ? 1 : 0);
}

// Range leaves out its upper end, so this runs versions 0 to 23.
INSTANTIATE_TEST_SUITE_P(Versions, QuestDataFileTest, ::testing::Range(0u, 24u));

// A prefix of a valid file keeps the whole quests in front of the cut (and only those) and reports
// the file as malformed.
TEST(QuestDataFileTest, AShortFileKeepsTheWholeQuestsBeforeTheCut) {
    for (uint32_t v : {0u, 8u, 17u, 18u, 23u}) {
        const questfile::Header header{3, true, 2.0f};
        const std::string bytes = questfile::FileBytes(v, {RichQuest(), MakeQuest(8)}, header);
        // The header has the same length for one quest as for two, so the length of the one-quest
        // file is the offset at which the second quest starts in the longer one.
        const size_t firstEnd = questfile::FileBytes(v, {RichQuest()}, header).size();
        // Cuts start after the four bytes of the version, without which the layout is not known.
        for (size_t n = 4; n < bytes.size(); ++n) {
            CQuestDataTable table;
            // The full file goes in first so that the table holds both quests. The short load then
            // has to drop them, or quest 8 would still be found and the giver index would still
            // list quest 7 after an early cut.
            ASSERT_EQ(LoadString(table, bytes), CQuestDataTable::kLoaded);
            ASSERT_EQ(LoadString(table, bytes.substr(0, n)), CQuestDataTable::kMalformed)
                << "version " << v << " cut at " << n;
            const bool firstWhole = n >= firstEnd;
            ASSERT_EQ(table.Count(), firstWhole ? 1u : 0u) << "version " << v << " cut at " << n;
            ASSERT_EQ(table.Find(7) != nullptr, firstWhole);
            ASSERT_EQ(table.FindByGiver(500) != nullptr, firstWhole);
            ASSERT_EQ(table.Find(8), nullptr);
        }
    }
}

TEST(QuestDataFileTest, RecordsOutsideTheFormatAreRefused) {
    struct Case {
        const char* what;
        Quest quest;
    };
    Quest longName = MakeQuest(2);
    longName.name.assign(256, 'x');
    Quest kind5 = MakeQuest(2);
    kind5.subQuests = {Sub(5, 0)};
    Quest kind7 = MakeQuest(2);
    kind7.subQuests = {Sub(7, 0)};
    Quest sixGroups = MakeQuest(2);
    sixGroups.subQuests = {Sub(1, 0)};
    sixGroups.subQuests[0].groups = {{1}, {2}, {3}, {4}, {5}, {6}};
    Quest negativeGroups = MakeQuest(2);
    negativeGroups.subQuests = {Sub(1, 0)};
    negativeGroups.subQuests[0].groupCount = -2;
    Quest kindMismatch = MakeQuest(2);
    kindMismatch.subQuests = {Sub(3, 0)};
    // The kind stands twice in the file, in front of the sub-quest and as its first byte, and the
    // two have to agree.
    kindMismatch.subQuests[0].outerKind = 2;
    for (const Case& c : {Case{"name of 256 bytes", longName}, Case{"kind 5", kind5}, Case{"kind 7", kind7},
                          Case{"six item groups", sixGroups}, Case{"negative group count", negativeGroups},
                          Case{"kind bytes differ", kindMismatch}}) {
        CQuestDataTable table;
        // A sound quest comes first, so a count of 1 shows that the load stopped at the bad one
        // and kept what it had.
        EXPECT_EQ(LoadString(table, questfile::FileBytes(23, {MakeQuest(1), c.quest})),
                  CQuestDataTable::kMalformed)
            << c.what;
        EXPECT_EQ(table.Count(), 1u) << c.what;
        EXPECT_NE(table.Find(1), nullptr) << c.what;
    }

    // A negative string length is four bytes and no text: the name stays empty and the file reads on.
    Quest unnamed = MakeQuest(1);
    unnamed.name.clear();
    Quest named = MakeQuest(2);
    named.name = "Second";
    std::string bytes = questfile::FileBytes(23, {unnamed, named});
    const int32_t minusOne = -1;
    // Offset 7 lies behind the four-byte version, one byte of event data and the two-byte quest
    // count, where the first quest starts with its name length. The name is already empty, so
    // changing that length to -1 moves nothing after it.
    std::memcpy(&bytes[4 + 1 + 2], &minusOne, 4);
    CQuestDataTable table;
    EXPECT_EQ(LoadString(table, bytes), CQuestDataTable::kLoaded);
    ASSERT_EQ(table.Count(), 2u);
    ASSERT_NE(table.Find(1), nullptr);
    EXPECT_EQ(table.Find(1)->m_Name, "");
    ASSERT_NE(table.Find(2), nullptr);
    EXPECT_EQ(table.Find(2)->m_Name, "Second");
}

TEST(QuestDataFileTest, HeaderVersionsAndMultiplier) {
    struct Case {
        uint32_t version;
        questfile::Header header;
        int result;
        bool on;
        float factor;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const questfile::Header none{0, false, 1.0f};
    // Version 5 has no event data, so the 9 is ignored. Versions 6 to 15 use the whole number as
    // the factor and switch the event on above 1: 2 gives 2.0, while 1 and -4 leave it off at 1.0.
    // From version 16 a flag and a float take over, and an infinite factor counts as off. Versions
    // from 24 on are refused, and 0xFFFFFFFF must not slip through as a negative number.
    for (const Case& c :
         {Case{5, {9, false, 1.0f}, 1, false, 1.0f}, Case{6, {1, false, 1.0f}, 1, false, 1.0f},
          Case{6, {2, false, 1.0f}, 1, true, 2.0f}, Case{15, {-4, false, 1.0f}, 1, false, 1.0f},
          Case{16, {0, false, 3.0f}, 1, false, 1.0f}, Case{16, {0, true, 1.5f}, 1, true, 1.5f},
          Case{23, {0, true, inf}, 1, false, 1.0f}, Case{24, none, -1, false, 1.0f},
          Case{0xFFFFFFFFu, none, -1, false, 1.0f}}) {
        CQuestDataTable table;
        EXPECT_EQ(LoadString(table, questfile::FileBytes(c.version, {MakeQuest(1)}, c.header)), c.result)
            << c.version;
        EXPECT_EQ(table.IsExpMultiplierOn(), c.on) << c.version;
        EXPECT_EQ(table.GetExpMultiplier(), c.factor) << c.version;
        EXPECT_EQ(table.Count(), c.result == 1 ? 1u : 0u);
    }
}

// The experience reward reads through the table's event: the ceiling of reward x factor while it is on.
TEST(QuestDataFileTest, RewardExpFollowsTheTablesEvent) {
    std::vector<Quest> quests;
    for (uint32_t exp : {3u, 2u, 0u, 0xFFFFFFFFu}) {
        quests.push_back(MakeQuest(static_cast<int32_t>(quests.size()) + 1));
        quests.back().expReward = exp;
    }
    // Looks the quests up anew on each call, since a load replaces the records and pointers from
    // before it must not be used again.
    auto exps = [](const CQuestDataTable& table) {
        std::vector<uint32_t> out;
        for (int32_t id = 1; id <= 4; ++id) out.push_back(table.Find(id)->GetRewardExp());
        return out;
    };
    CQuestDataTable table;
    ASSERT_EQ(LoadString(table, questfile::FileBytes(16, quests, {0, false, 1.5f})), 1);
    EXPECT_EQ(exps(table), (std::vector<uint32_t>{3, 2, 0, 0xFFFFFFFFu})) << "off: the factor is not read";
    ASSERT_EQ(LoadString(table, questfile::FileBytes(16, quests, {0, true, 1.5f})), 1);
    // The factor is applied on reading, and the product is held at the 32-bit maximum: 0xFFFFFFFF
    // x 1.5 stays 0xFFFFFFFF instead of wrapping to a smaller reward.
    EXPECT_EQ(exps(table), (std::vector<uint32_t>{5, 3, 0, 0xFFFFFFFFu})) << "4.5 gives 5, 3.0 stays 3";
    ASSERT_EQ(LoadString(table, questfile::FileBytes(6, quests, {3, false, 1.0f})), 1);
    EXPECT_EQ(exps(table), (std::vector<uint32_t>{9, 6, 0, 0xFFFFFFFFu}));
    // A header without event data leaves the event as the last table set it.
    ASSERT_EQ(LoadString(table, questfile::FileBytes(5, quests)), 1);
    EXPECT_EQ(exps(table), (std::vector<uint32_t>{9, 6, 0, 0xFFFFFFFFu}));
    // A malformed file keeps what the last complete load set.
    EXPECT_EQ(LoadString(table, questfile::FileBytes(16, {}, {0, true, 1.5f}).substr(0, 10)),
              CQuestDataTable::kMalformed);
    // The factor is still the 3 of the version 6 load: the version 5 file had none to offer, and
    // the 1.5 of the cut file was not taken over.
    EXPECT_TRUE(table.IsExpMultiplierOn());
    EXPECT_EQ(table.GetExpMultiplier(), 3.0f);

    CQuestDataTable fresh;
    ASSERT_EQ(LoadString(fresh, questfile::FileBytes(15, quests, {1, false, 1.0f})), 1);
    EXPECT_EQ(exps(fresh), (std::vector<uint32_t>{3, 2, 0, 0xFFFFFFFFu})) << "a factor of 1 is no event";
    QuestDataRecord loose;
    loose.m_ExpReward = 7;
    EXPECT_EQ(loose.GetRewardExp(), 7u) << "a record outside a table reads its stored value";
}

TEST(QuestDataFileTest, WeekdaysCopyIntoTheCallersBufferWithoutTerminator) {
    Quest q = MakeQuest(1);
    q.timeAttack = 1;
    const uint8_t days[7] = {1, 0, 1, 0, 0, 1, 1};
    std::memcpy(q.days, days, sizeof(days));
    CQuestDataTable table;
    ASSERT_EQ(LoadString(table, questfile::FileBytes(23, {q})), 1);
    // Nine bytes for seven days: the 0xEE on each side shows a write before or after the range,
    // such as a closing zero.
    uint8_t buf[9];
    std::memset(buf, 0xEE, sizeof(buf));
    EXPECT_EQ(table.Find(1)->GetWeekdays(buf + 1), buf + 1);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(std::memcmp(buf + 1, days, 7), 0);
    EXPECT_EQ(buf[8], 0xEE);
}

TEST(QuestDataFileTest, DefaultsAndRewardItemCounts) {
    QuestDataRecord empty;
    EXPECT_EQ(empty.GetQuestId(), -1);
    EXPECT_EQ(empty.GetMinLevel(), 0);
    EXPECT_EQ(empty.GetMaxLevel(), 100);
    EXPECT_EQ(empty.GetQuestLevel(), 1);
    EXPECT_EQ(empty.GetAdvancementCode(), 255);
    EXPECT_EQ(empty.GetTimeLimit(), -1);
    EXPECT_EQ(empty.GetRewardItemCount(), 0);
    EXPECT_FALSE(empty.HasRewardItems());

    const QuestRewardItem item;
    EXPECT_EQ(item.itemType, -1);
    EXPECT_EQ(item.count, 0);
    EXPECT_EQ(item.optionCount, 0);
    for (const auto& [id, value] : item.options) EXPECT_TRUE(id == 0 && value == 0);

    Quest q = MakeQuest(1);
    q.rewards = {MakeReward(0x100, 2)};
    q.requiredItems = {{0x200, 3}, {0x201, 1}};
    CQuestDataTable table;
    ASSERT_EQ(LoadString(table, questfile::FileBytes(23, {q})), 1);
    const QuestDataRecord* one = table.Find(1);
    EXPECT_EQ(one->GetRewardItemCount(), 1);
    EXPECT_TRUE(one->HasRewardItems());
    EXPECT_EQ(one->GetRequiredItemCount(), 2u);
}

TEST(QuestDataFileTest, TableKeepsFirstIdAndIndexesVisibleQuestsByGiver) {
    testsupport::TempDir dir;
    const std::string path = dir.Join("quest.bin");
    Quest first = MakeQuest(4, 9);
    first.name = "first";
    Quest second = MakeQuest(4, 9);
    second.name = "second";
    Quest hidden = MakeQuest(3, 9);
    hidden.hidden = 1;
    ASSERT_TRUE(questfile::WriteFile(path, 23, {first, second, MakeQuest(2, 9), hidden}));
    CQuestDataTable table;
    EXPECT_EQ(table.Load(path), CQuestDataTable::kLoaded);
    // Quests 4, 2 and 3 remain: the second 4 is dropped, and the hidden quest still counts as a
    // record.
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Find(4)->m_Name, "first");
    ASSERT_NE(table.FindByGiver(9), nullptr);
    // The giver's list follows file order, 4 before 2, and leaves out the hidden quest 3.
    EXPECT_EQ(*table.FindByGiver(9), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(table.Find(-1), nullptr);
    EXPECT_EQ(table.Load(dir.Join("missing.bin")), CQuestDataTable::kCannotOpen);

    for (int16_t count : {0, -3}) {
        std::string bytes = questfile::FileBytes(0, {});
        // In version 0 the quest count follows the version directly, at offset 4. It is read as
        // signed, and a count below zero means no quests rather than a malformed file.
        std::memcpy(&bytes[4], &count, 2);
        CQuestDataTable empty;
        EXPECT_EQ(LoadString(empty, bytes), CQuestDataTable::kLoaded);
        EXPECT_EQ(empty.Count(), 0u);
    }
}

TEST(QuestDataFileTest, OptionCountsAreClampedAndSubQuestLookupsBounded) {
    Quest q = MakeQuest(1);
    // Counts are pulled into 0 to 10: 11 and 1000 become 10, and -3 becomes 0.
    q.rewards = {MakeReward(1, 1, 11), MakeReward(2, 1, -3)};
    questfile::RankReward rank;
    rank.rank = 2;
    rank.item = MakeReward(3, 1, 1000);
    q.rankRewards = {rank};
    q.subQuests = {Sub(3, 0)};
    CQuestDataTable table;
    ASSERT_EQ(LoadString(table, questfile::FileBytes(23, {q})), 1);
    const QuestDataRecord* r = table.Find(1);
    EXPECT_EQ(r->GetRewardItems()[0].optionCount, 10);
    EXPECT_EQ(r->GetRewardItems()[1].optionCount, 0);
    EXPECT_EQ(r->GetRankRewards().at(2).item.optionCount, 10);
    EXPECT_NE(r->GetSubQuestData(0), nullptr);
    EXPECT_EQ(r->GetSubQuestData(1), nullptr);
    // 0x80 would be negative in a signed byte, so the index has to be compared as unsigned or
    // checked below zero too.
    EXPECT_EQ(r->GetSubQuestData(0x80), nullptr);
    EXPECT_EQ(r->GetStateDialog(5), "");
}

TEST(QuestDataFileTest, ZoneMatchTakesAnyAreaForMinusOneAndZero) {
    MovementType_SubQuestDataRecord zone;
    zone.m_Zones = {{10, -1}, {11, 0}, {12, 7}};
    EXPECT_TRUE(zone.MatchesZone(10, 3));
    EXPECT_TRUE(zone.MatchesZone(11, 3));
    EXPECT_TRUE(zone.MatchesZone(12, 7));
    EXPECT_FALSE(zone.MatchesZone(12, 8));
    // The area matters only for a listed zone: 13 is not in the list, so an area of -1 does not
    // help.
    EXPECT_FALSE(zone.MatchesZone(13, -1));
}

}  // namespace

// Each sub-quest kind writes itself in the newest layout, byte for byte as the file stands.
TEST(QuestDataFileTest, SubQuestRecordsWriteTheNewestLayout) {
    Quest q = MakeQuest(12);
    SubQuest talk = Sub(0, 0);
    talk.targetNpc = 501;
    talk.handIn = {{0x350001, 300}};
    talk.secondItems = {{0x350002, 1}};
    talk.talkDialog = "talk.txt";
    talk.retalkDialog = "again.txt";
    SubQuest get = Sub(1, 1);
    get.prerequisites = {0, 3};
    get.targetItem = 0x300;
    get.groups = {{0x300, 0}, {-5}};
    get.requiredCount = 4;
    SubQuest kill = Sub(2, 2);
    kill.monsters = {0x6001, 0, -1};
    kill.requiredCount = 3;
    SubQuest value = Sub(3, 3);
    value.valueKind = 101;
    value.valueA = 0x300;
    value.valueB = 2;
    SubQuest zone = Sub(4, 4);
    zone.zones = {{10, -1}, {11, 7}};
    SubQuest listen = Sub(6, 5);
    listen.texts = {"a", "bc"};
    q.subQuests = {talk, get, kill, value, zone, listen};
    // A stored limit below 1 reads as -1 and an empty prerequisite list as {255}; every step here carries
    // both as the record keeps them.
    for (SubQuest& sub : q.subQuests) {
        sub.timeLimit = 5 + sub.index;
        if (sub.prerequisites.empty()) sub.prerequisites = {255};
    }
    const std::string file = questfile::FileBytes(23, {q});
    CQuestDataTable table;
    ASSERT_EQ(LoadString(table, file), CQuestDataTable::kLoaded);
    const QuestDataRecord* record = table.Find(12);
    ASSERT_NE(record, nullptr);
    ByteWriter w;
    // The block opens with a two-byte count. Write starts with the record's own kind, so the loop
    // puts the outer kind byte in front, and the search succeeds only if all six records are right
    // and follow one another without a gap.
    w.I16(static_cast<int16_t>(record->GetSubQuests().size()));
    for (const auto& sub : record->GetSubQuests()) {
        w.U8(static_cast<uint8_t>(sub->GetKind()));
        sub->Write(w);
    }
    EXPECT_NE(file.find(w.Str()), std::string::npos)
        << "the written sub-quests stand in the file as they are";
}

namespace {

// Little-endian fields appended one by one.
struct HandLaid {
    std::string bytes;
    HandLaid& Byte(uint8_t v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    HandLaid& Short(uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
    // The low half goes first here and in Short, so 0x01020304 becomes 04 03 02 01.
    HandLaid& Int(uint32_t v) { return Short(v & 0xFFFF).Short(v >> 16); }
    HandLaid& Text(const std::string& t) {
        // A four-byte length comes first and no zero follows the text.
        Int(static_cast<uint32_t>(t.size()));
        bytes += t;
        return *this;
    }
};

}  // namespace

// A kill sub-quest written to its own file: the common part, then the monster list with its count, the
// kill target, the required count, the kill flag and value; counts and flags in their narrow widths.
TEST(QuestDataFileTest, AKillRecordIsWrittenToItsFileFieldByField) {
    KillType_SubQuestDataRecord kill;
    kill.m_Kind = 2;
    kill.m_Index = 1;
    kill.m_Prerequisites = {0};
    kill.m_ExtraFlag = 7;
    kill.m_QuestId = 0x01020304;
    kill.m_Name = "Wolves";
    kill.m_TimeLimit = 30;
    kill.m_ValueRecord.kind = 101;
    kill.m_ValueRecord.a = 0x300;
    kill.m_ValueRecord.b = 2;
    // Marks the last of the twelve bytes in rest, so a tail that is cut short or shifted is
    // noticed.
    kill.m_ValueRecord.rest[11] = 0xAB;
    kill.m_Monsters = {0x6001, 0x6002};
    kill.m_KillTarget = 9;
    kill.m_RequiredCount = 0x1234;
    kill.m_KillFlag = 0;
    kill.m_KillValue = 5;
    testsupport::TempDir dir;
    const std::string path = dir.Join("kill.bin");
    {
        // The file lives in its own block and is closed before it is read back, so nothing the
        // writer still holds is missed; checking Close catches a failure at that last step.
        CBinaryFile file;
        ASSERT_TRUE(file.OpenWrite(path));
        kill.Write(file);
        ASSERT_TRUE(file.Close());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    HandLaid want;
    // Kind, index, a two-byte count with its one prerequisite, the extra flag, the quest id and
    // the name.
    want.Byte(2).Byte(1).Short(1).Byte(0).Byte(7).Int(0x01020304).Text("Wolves");
    // The byte and the two zero words are fields the test does not set; the 30 is the time limit.
    want.Byte(0).Int(0).Int(0).Int(30);
    want.Int(101).Int(0x300).Int(2);
    for (int i = 0; i < 11; ++i) want.Byte(0);
    want.Byte(0xAB);
    // The monster count takes four bytes while the required count, 0x1234, takes two. The whole
    // strings are compared next, so extra bytes at the end fail as well.
    want.Int(2).Int(0x6001).Int(0x6002).Int(9).Short(0x1234).Byte(0).Int(5);
    EXPECT_EQ(written, want.bytes);
}
