/*
 * Takes quests through their life in the client, from offer to hand-in, refusal, give-up or
 * time-over, and checks both the requests that go out and the state that stays behind. The
 * builders at the top make a fixed book of quests, and the fixture loads it into the one shared
 * manager, records what the manager sends and feeds it replies built byte by byte. A request and
 * its answer are separate steps, so a test must deliver the reply before it can expect the next
 * state. Two plain tests at the end need no loaded book: they check reward choices and text
 * formatting on records built in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "entity/CNpc.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FlatEntityWorld.h"
#include "support/QuestFileWriter.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/quest/QuestMessages.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/RegionSystem.h"

namespace questtest {

using questfile::Quest;
using questfile::SubQuest;

constexpr int32_t kGiver = 0x50001;
constexpr int32_t kEndNpc = 0x50002;
constexpr int32_t kOtherNpc = 0x50003;
constexpr int32_t kMonster = 0x6001;
constexpr int32_t kToken = 0x350001;  // a quest item
constexpr int32_t kHide = 0x300010;

// The ids return as raw little-endian bytes in the expected request bodies: 100 is \x64, 200 is
// \xC8 and 600 is \x58\x02. Changing an id here means changing those literals too.
constexpr int32_t kKillQuest = 100;
constexpr int32_t kTalkQuest = 200;
constexpr int32_t kTimedQuest = 300;
constexpr int32_t kTimeAttackQuest = 400;
constexpr int32_t kValueQuest = 500;
constexpr int32_t kGuildValueQuest = 600;
constexpr int32_t kZoneQuest = 700;
constexpr int32_t kFillerBase = 1000;

SubQuest Sub(uint8_t kind, uint8_t index) {
    SubQuest s;
    s.kind = kind;
    s.index = index;
    s.name = "step " + std::to_string(index);
    return s;
}

// Each quest shares the same giver and end NPC, so a talk to kEndNpc concerns every active quest
// at once. The timer test relies on this.
Quest MakeQuest(int32_t id) {
    Quest q;
    q.questId = id;
    q.name = "quest " + std::to_string(id);
    q.startNpc = kGiver;
    q.endNpc = kEndNpc;
    return q;
}

// The manager must load exactly 28 quests from this book: seven with sub-quests and 21 fillers.
// SetUp asserts that number, so adding a quest here means raising it there.
std::vector<Quest> QuestBook() {
    Quest kill = MakeQuest(kKillQuest);
    SubQuest wolves = Sub(2, 0);
    wolves.monsters = {kMonster};
    wolves.requiredCount = 3;
    kill.subQuests = {wolves};
    // One choice out of three rewards, so the completion request has to carry which reward was
    // picked. The kill test picks position 2.
    kill.rewardChoiceCount = 1;
    for (int32_t type : {0x100, 0x101, 0x102}) {
        questfile::Reward reward;
        reward.itemType = type;
        kill.rewards.push_back(reward);
    }

    Quest talk = MakeQuest(kTalkQuest);
    SubQuest first = Sub(0, 0);
    first.targetNpc = kOtherNpc;
    // The hand-in asks for the same item and amount that the third sub-quest counts. That ties the
    // two together: handing the tokens over also marks the counting sub-quest as handed in.
    first.handIn = {{kToken, 2}};
    SubQuest second = Sub(0, 1);
    second.targetNpc = kOtherNpc;
    SubQuest tokens = Sub(3, 2);
    tokens.valueKind = 101;
    tokens.valueA = kToken;
    tokens.valueB = 2;
    talk.subQuests = {first, second, tokens};

    Quest timed = MakeQuest(kTimedQuest);
    // Limits are written in minutes and read back in seconds: 1 here gives 60 remaining seconds,
    // and the time-attack limit of 2 below gives 120.
    timed.timeLimit = 1;
    timed.subQuests = {Sub(3, 0)};

    Quest attack = MakeQuest(kTimeAttackQuest);
    attack.timeAttack = 1;
    attack.timeAttackLimit = 2;
    attack.subQuests = {Sub(3, 0)};

    Quest value = MakeQuest(kValueQuest);
    SubQuest hides = Sub(3, 0);
    hides.valueKind = 101;
    hides.valueA = kHide;
    hides.valueB = 2;
    value.subQuests = {hides};

    Quest guild = MakeQuest(kGuildValueQuest);
    SubQuest points = Sub(3, 0);
    points.valueKind = 107;
    points.valueA = 5;
    guild.subQuests = {points};

    Quest zone = MakeQuest(kZoneQuest);
    SubQuest reach = Sub(4, 0);
    // Region 1 and area 10 are the ones the zone test puts in its tables; 9 and 99 stay unknown.
    // The four pairs therefore cover both known, area only, region only and neither.
    reach.zones = {{1, 10}, {9, 10}, {1, 99}, {9, 99}};
    zone.subQuests = {reach};

    std::vector<Quest> book = {kill, talk, timed, attack, value, guild, zone};
    // The fillers have no sub-quests and serve to fill the active list up to its limit of twenty.
    for (int32_t i = 0; i < 21; ++i) book.push_back(MakeQuest(kFillerBase + i));
    return book;
}

// The body is kept as a string of raw bytes, zeros included, so expected values need an explicit
// length: std::string("\x64\0\0\0\0", 5) and not the bare literal, which would end at the first
// zero.
struct Sent {
    uint16_t id;
    std::string body;
};

// A 58-byte (short) or 95-byte (long) in-progress entry: id, skip byte, elapsed seconds, then per
// sub-quest position {count, done, remaining seconds}.
struct RunningEntry {
    explicit RunningEntry(int32_t id) : questId(id) {}

    int32_t questId;
    uint16_t elapsed = 0;
    // Takes five bytes in the entry. The fields are written one by one because the struct in
    // memory may hold padding that the entry does not have.
    struct Block {
        uint16_t count = 0;
        uint8_t done = 0;
        uint16_t remaining = 0;
    };
    std::vector<Block> blocks;
    // Reaches the bytes only in the long form; the short form has no place for it.
    uint32_t endValue = 0;

    // The head takes 4 + 1 + 2 = 7 bytes and each block 5, so ten blocks end at byte 57 and still
    // fit the short form of 58. The resize pads missing blocks with zeros and would silently cut
    // surplus ones. The end value is copied in after the resize, because before it the buffer may
    // not reach that offset.
    std::vector<uint8_t> Bytes(bool longForm) const {
        ByteWriter w;
        w.I32(questId).U8(0).U16(elapsed);
        for (const Block& b : blocks) w.U16(b.count).U8(b.done).U16(b.remaining);
        std::vector<uint8_t> bytes = w.Bytes();
        bytes.resize(longForm ? QuestSystemManager::kLongEntrySize : QuestSystemManager::kShortEntrySize, 0);
        if (longForm) std::memcpy(bytes.data() + QuestSystemManager::kLongEntryEndValue, &endValue, 4);
        return bytes;
    }
};

// The quest manager over a quest.bin written for the test, with the client's own message readers; the
// server lies outside (requests are captured at the send hook, replies delivered as bodies).
class QuestSystemTest : public ::testing::Test {
protected:
    // The order matters: the text table and quest.bin must be on disk before they are loaded, and
    // the readers must be registered before a test calls Deliver. The item slots are made local
    // before the manager starts, since item-counting sub-quests look at them.
    void SetUp() override {
        testsupport::tables::WriteTextTable(dir.Join("data/Text.bin"), {{1100019, "accept failed"},
                                                                        {1100021, "completion failed"},
                                                                        {1600022, "too many quests"},
                                                                        {7579, "guild value"},
                                                                        {6303, " reached"}});
        textTable = std::make_unique<CTextTable>(dir.Join("data").c_str());
        g_pTextTable = textTable.get();
        ASSERT_TRUE(questfile::WriteFile(dir.Join("data/quest.bin"), 23, QuestBook()));
        GetQuestHooks().send = [this](uint16_t id, const void* payload, size_t size) {
            // The payload is copied at once, as the pointer is the sender's and need not outlive
            // the call.
            sent.push_back({id, std::string(static_cast<const char*>(payload), size)});
            return 0;
        };
        RegisterQuestMessages();
        kit.AddScript(kToken, 1, {}, "token");
        kit.AddScript(kHide, 1, {}, "hide");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        manager().Initialize(dir.Join("data/quest.bin"), nullptr, true);
        ASSERT_EQ(manager().GetTable().Count(), 28u);
    }
    // The manager, the hook, the local slots and the text table pointer are global and outlive the
    // fixture. The hook captures this fixture, and the pointers lead to its members, so each is
    // cleared here before those members are destroyed. The manager is reset first, while
    // everything it might use is still in place.
    void TearDown() override {
        manager().Reset();
        GetQuestHooks().send = nullptr;
        HalixItemSlotManager::SetLocal(nullptr);
        g_pTextTable = nullptr;
    }

    static QuestSystemManager& manager() { return QuestSystemManager::Instance(); }

    // A reply read by the function the client registered for it.
    static void Deliver(uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        // Takes the first catalogue entry with this id that has a read function; entries without
        // one are passed over. An id nobody reads marks the test as failed but does not stop it.
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) {
                entry.read(&reader);
                return;
            }
        ADD_FAILURE() << "no reader for " << id;
    }
    // Each field is a pair of byte width and value, with widths 1, 2 and 4 known and others adding
    // nothing. The result is then forced to the given size: AcceptReply gives one byte and pads to
    // 5, while a size below the sum of the widths cuts the tail, which some tests use on purpose.
    static std::string Reply(std::initializer_list<std::pair<int, uint32_t>> fields, size_t size) {
        ByteWriter w;
        for (const auto& [width, value] : fields) {
            if (width == 1) w.U8(static_cast<uint8_t>(value));
            if (width == 2) w.U16(static_cast<uint16_t>(value));
            if (width == 4) w.U32(value);
        }
        std::string s = w.Str();
        s.resize(size, '\0');
        return s;
    }
    static std::string AcceptReply(int result) { return Reply({{1, static_cast<uint32_t>(result)}}, 5); }
    static std::string SubDone(int32_t quest, int index) {
        return Reply({{1, 0}, {4, static_cast<uint32_t>(quest)}, {1, static_cast<uint32_t>(index)}}, 6);
    }
    static std::string KillCount(int32_t quest, int index, int count) {
        return Reply({{4, static_cast<uint32_t>(quest)},
                      {1, static_cast<uint32_t>(index)},
                      {2, static_cast<uint32_t>(count)}},
                     7);
    }
    static std::string CompleteReply(int result, int32_t quest) {
        return Reply({{1, static_cast<uint32_t>(result)}, {4, static_cast<uint32_t>(quest)}}, 5);
    }
    int CountSent(uint16_t id) const {
        int n = 0;
        for (const Sent& s : sent) n += s.id == id;
        return n;
    }
    // Offers and accepts a quest through the server's reply.
    QuestSystem* Accept(int32_t id) {
        // The accept reply holds a result and zeros but no quest id, so the manager applies it to
        // the offer it is holding. OpenQuest must therefore come first. The result is null when
        // the quest did not become active, and the object belongs to the manager.
        manager().OpenQuest(id);
        Deliver(0x1A03, AcceptReply(0));
        return manager().FindActiveQuest(id);
    }
    static int32_t I32At(const std::string& body, size_t at) {
        int32_t v;
        // Copied and not cast, because an offset into a character buffer need not be aligned for
        // an int32_t. The caller has to know that four bytes exist at the offset.
        std::memcpy(&v, body.data() + at, 4);
        return v;
    }

    // Must stay usable for the whole test, as the guild test loads quest.bin from it again after a
    // reset.
    testsupport::TempDir dir;
    std::unique_ptr<CTextTable> textTable;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    testsupport::RecordingChat chat;
    std::vector<Sent> sent;
};

// With no dialog to page through, opening the quest sends the accept request by itself. While that
// request is unanswered, neither a second offer nor an explicit accept may send another.
TEST_F(QuestSystemTest, OfferWithoutDialogsIsAcceptedWithOneRequest) {
    manager().OpenQuest(kKillQuest);
    ASSERT_NE(manager().GetOfferedQuest(), nullptr);
    ASSERT_EQ(CountSent(0x1A03), 1);
    EXPECT_EQ(sent.back().body.size(), 4u);
    EXPECT_EQ(I32At(sent.back().body, 0), kKillQuest);
    manager().OpenQuest(kTalkQuest);
    manager().RequestAccept();
    EXPECT_EQ(CountSent(0x1A03), 1) << "an offer exists and its request waits";

    Deliver(0x1A03, AcceptReply(0));
    EXPECT_EQ(CountSent(0x1A03), 1) << "the reply does not ask to accept again";
    EXPECT_EQ(manager().GetOfferedQuest(), nullptr);
    EXPECT_FALSE(manager().IsRequestPending());
    QuestSystem* quest = manager().FindActiveQuest(kKillQuest);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->GetState(), QuestSystem::kRunning);
}

TEST_F(QuestSystemTest, RefusedAcceptDropsTheOfferAndTooManyQuestsMakeNone) {
    manager().OpenQuest(kKillQuest);
    Deliver(0x1A03, AcceptReply(19));
    EXPECT_EQ(manager().GetOfferedQuest(), nullptr);
    EXPECT_FALSE(manager().IsRequestPending());
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back(), "accept failed");
    EXPECT_EQ(chat.kinds.back(), 12);

    // Nineteen restored quests plus one accepted make twenty. Restored entries count toward the
    // limit just like accepted ones. The temporary byte vector lives until the call returns, so
    // passing its data pointer is valid.
    for (int32_t i = 0; i < 19; ++i)
        manager().RestoreQuest(RunningEntry(kFillerBase + i).Bytes(false).data(), 58);
    ASSERT_EQ(manager().GetActiveQuests().size(), 19u);
    EXPECT_NE(Accept(kKillQuest), nullptr) << "the twentieth is offered";
    manager().OpenQuest(kTalkQuest);
    EXPECT_EQ(manager().GetOfferedQuest(), nullptr) << "none beyond twenty";
}

TEST_F(QuestSystemTest, KillQuestRunsToCompletionWithTheChosenReward) {
    QuestSystem* quest = Accept(kKillQuest);
    ASSERT_NE(quest, nullptr);
    sent.clear();
    // The reply carries the running total, not an increase: 2 and then 3 leave the last count at
    // 3, not 5. The report goes out when the total reaches the required 3.
    Deliver(0x1A06, KillCount(kKillQuest, 0, 2));
    EXPECT_EQ(quest->GetSubQuest(0)->GetProgress(), 2);
    EXPECT_EQ(CountSent(0x1A04), 0);
    Deliver(0x1A06, KillCount(kKillQuest, 0, 3));
    ASSERT_EQ(CountSent(0x1A04), 1);
    EXPECT_EQ(sent.back().body, std::string("\x64\0\0\0\0", 5));
    EXPECT_EQ(manager().GetLastKillCount(kKillQuest, 0), 3);
    Deliver(0x1A06, KillCount(kKillQuest, 9, 3));  // no such position
    // Reaching the count only makes the client ask; this confirmation from the server sets the
    // done flag and completes the quest's last sub-quest.
    Deliver(0x1A04, SubDone(kKillQuest, 0));
    EXPECT_TRUE(quest->AreAllSubQuestsComplete());
    EXPECT_TRUE(manager().IsSubQuestDoneFlagSet(kKillQuest, 0));

    EXPECT_FALSE(manager().TalkToNpc(kOtherNpc));
    // Flags are indexed by reward position, so the 1 in third place selects reward 2. In the
    // request body the quest id sits at offset 0, the choice at 4, and unused places hold -1.
    const uint8_t flags[6] = {0, 0, 1, 0, 0, 0};
    quest->SetChosenRewardsFromFlags(flags, 6);
    EXPECT_TRUE(manager().TalkToNpc(kEndNpc));
    ASSERT_EQ(CountSent(0x1A09), 1);
    const std::string& body = sent.back().body;
    ASSERT_EQ(body.size(), 32u);
    EXPECT_EQ(I32At(body, 0), kKillQuest);
    EXPECT_EQ(I32At(body, 4), 2);
    EXPECT_EQ(I32At(body, 8), -1);
    EXPECT_EQ(I32At(body, 28), -1);
    EXPECT_TRUE(manager().TalkToNpc(kEndNpc));
    EXPECT_EQ(CountSent(0x1A09), 1) << "nothing more while the completion waits";

    // From here the quest is looked up by id again and the old pointer is left alone, since the
    // manager no longer lists that object.
    Deliver(0x1A09, CompleteReply(0, kKillQuest));
    EXPECT_EQ(manager().FindActiveQuest(kKillQuest), nullptr);
    EXPECT_TRUE(manager().IsQuestCompleted(kKillQuest));
    EXPECT_FALSE(manager().IsRequestPending());
}

// A confirmed sub-quest is enough to reach the completion request; no kill count has to come
// first. Unlike a refused accept, which drops the offer, a refused completion keeps the quest, and
// the pending request is cleared so that another can follow.
TEST_F(QuestSystemTest, RefusedCompletionMovesToStateSix) {
    QuestSystem* quest = Accept(kKillQuest);
    Deliver(0x1A04, SubDone(kKillQuest, 0));
    manager().TalkToNpc(kEndNpc);
    Deliver(0x1A09, CompleteReply(17, kKillQuest));
    EXPECT_EQ(quest->GetState(), QuestSystem::kCompletionRefused);
    EXPECT_FALSE(manager().IsRequestPending());
    EXPECT_EQ(chat.lines.back(), "completion failed");
}

TEST_F(QuestSystemTest, TalkHandsInItemsOneTalkSubQuestAtATime) {
    QuestSystem* quest = Accept(kTalkQuest);
    ASSERT_NE(quest, nullptr);
    sent.clear();
    // The first talk sub-quest wants two tokens; refused, it leaves the talk to the second.
    EXPECT_TRUE(manager().TalkToNpc(kOtherNpc));
    ASSERT_EQ(CountSent(0x1A04), 1);
    EXPECT_EQ(sent.back().body, std::string("\xC8\0\0\0\x01", 5));

    // Two tokens satisfy the counting sub-quest, which reports as the second request. No reply to
    // the earlier talk report was delivered, so sub-quest 1 is still open when the next talk
    // starts.
    kit.Put(slots, kToken, 1, 1, 0, 2);
    manager().UpdateSubQuests(3, -1);
    EXPECT_TRUE(quest->GetSubQuest(2)->IsComplete());
    ASSERT_EQ(CountSent(0x1A04), 2);
    // Both talk sub-quests are open now; one talk completes only the first.
    manager().TalkToNpc(kOtherNpc);
    ASSERT_EQ(CountSent(0x1A04), 3);
    EXPECT_EQ(sent.back().body, std::string("\xC8\0\0\0\0", 5));
    EXPECT_TRUE(quest->GetSubQuest(2)->IsHandedIn());
}

// Progress on held items can go backwards. With the stack at 2 the sub-quest reports and is
// confirmed; with the stack at 1 it is incomplete again, and the quest leaves the refused state
// for kRestored.
TEST_F(QuestSystemTest, ValueSubQuestCountsItemsAndFallsBackWhenTheyDrop) {
    QuestSystem* quest = Accept(kValueQuest);
    SubQuestSystem* hides = quest->GetSubQuest(0);
    HalixItem* held = kit.Put(slots, kHide, 7, 1, 0, 2);
    sent.clear();
    manager().UpdateSubQuests(3, -1);
    EXPECT_EQ(CountSent(0x1A04), 1);
    Deliver(0x1A04, SubDone(kValueQuest, 0));
    // Set directly, without a refused completion reply, so that the fall back to kRestored can be
    // seen as a change.
    quest->StoreState(QuestSystem::kCompletionRefused);
    held->SetAttribute(kItemAttrStack, 1);
    manager().UpdateSubQuests(3, -1);
    EXPECT_FALSE(hides->IsComplete());
    EXPECT_EQ(quest->GetState(), QuestSystem::kRestored);
}

// When an item count reported reached drops again, every NPC of the quest gets its mark again, the talk
// targets as well as the giver and the end NPC.
TEST_F(QuestSystemTest, ADroppedItemCountRefreshesTheTalkTargetsMarkToo) {
    testsupport::FlatEntityWorld world;
    CEntityScriptTable scripts{""};
    auto script = std::make_unique<NpcScript>();
    // The script type, the registration key and the type in the entity id below must be the same
    // number, so that this NPC is recognised as the talk target.
    script->m_Type = kOtherNpc;
    scripts.RegisterScript(kOtherNpc, std::move(script));
    EntityTemplateDb::SetScriptTable(&scripts);
    CNpc npc;
    const HalixID2 key(kOtherNpc, 900);
    D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    npc.Setup(&key, "npc", &pos, &rot, &scale, 0, StateID(0x10001));
    world.graph.AddEntity(&npc);

    QuestSystem* quest = Accept(kTalkQuest);
    ASSERT_NE(quest, nullptr);
    HalixItem* held = kit.Put(slots, kToken, 1, 1, 0, 2);
    manager().UpdateSubQuests(3, -1);
    Deliver(0x1A04, SubDone(kTalkQuest, 2));
    ASSERT_EQ(quest->GetSubQuest(2)->GetState(), SubQuestSystem::kReported);
    // Only needs to differ from any mark the refresh may write. The test checks that the mark was
    // rewritten, not which one it became.
    constexpr int32_t kStale = -7;
    npc.SetQuestMark(kStale);
    held->SetAttribute(kItemAttrStack, 1);
    manager().UpdateSubQuests(3, -1);
    EXPECT_NE(npc.GetQuestMark(), kStale);

    // The graph holds a pointer to a local object, and the template database one to a local table,
    // so both are detached before the locals go out of scope.
    world.graph.RemoveEntity(&npc);
    EntityTemplateDb::SetScriptTable(nullptr);
}

TEST_F(QuestSystemTest, AGuildValueSubQuestFollowsTheGuildValueAndReportsOnceItIsReached) {
    GuildDataManager& guild = GuildDataManager::Instance();
    // The guild data is another shared instance that TearDown does not reset, so the old value is
    // kept and put back at the end.
    const int32_t keptRanked = guild.GetRankedMemberCount();
    guild.SetRankedMemberCount(3);
    QuestSystem* quest = Accept(kGuildValueQuest);
    ASSERT_NE(quest, nullptr);
    SubQuestSystem* points = quest->GetSubQuest(0);
    sent.clear();
    manager().UpdateSubQuests(3, -1);
    EXPECT_EQ(points->GetProgress(), 3);
    EXPECT_EQ(CountSent(0x1A04), 0);
    std::string shown;
    points->GetProgressText(shown);
    EXPECT_NE(shown.find("( 3 / 5 )"), std::string::npos) << shown;

    guild.SetRankedMemberCount(9);
    manager().UpdateSubQuests(3, -1);
    EXPECT_EQ(points->GetProgress(), 5) << "held at the required value";
    ASSERT_EQ(CountSent(0x1A04), 1);
    EXPECT_EQ(sent.back().body, std::string("\x58\x02\0\0\0", 5));
    Deliver(0x1A04, SubDone(kGuildValueQuest, 0));
    EXPECT_TRUE(quest->AreAllSubQuestsComplete());

    // A restored long-form entry whose guild value is reached reports at game start; a short one waits.
    manager().Reset();
    manager().Initialize(dir.Join("data/quest.bin"), nullptr, true);
    sent.clear();
    RunningEntry running(kGuildValueQuest);
    running.blocks = {{0, 0, 0}};
    manager().RestoreQuest(running.Bytes(false).data(), QuestSystemManager::kShortEntrySize);
    manager().OnEnterGame();
    EXPECT_EQ(CountSent(0x1A04), 0);
    manager().Reset();
    manager().Initialize(dir.Join("data/quest.bin"), nullptr, true);
    manager().RestoreQuestEx(running.Bytes(true).data(), QuestSystemManager::kLongEntrySize);
    manager().OnEnterGame();
    EXPECT_EQ(CountSent(0x1A04), 1);
    guild.SetRankedMemberCount(keptRanked);
}

TEST_F(QuestSystemTest, GiveUpAndTimeOverRemoveTheQuest) {
    QuestSystem* quest = Accept(kTalkQuest);
    sent.clear();
    manager().RequestGiveUp(quest);
    ASSERT_EQ(CountSent(0x1A05), 1);
    // This reply has the quest id first and the result after it, the reverse of the completion
    // reply.
    Deliver(0x1A05, Reply({{4, kTalkQuest}, {1, 0}}, 5));
    EXPECT_EQ(manager().FindActiveQuest(kTalkQuest), nullptr);

    Accept(kKillQuest);
    sent.clear();
    // No request precedes this message: the server ends the quest on its own, and the client must
    // remove it without answering.
    Deliver(0x1A0A, Reply({{4, kKillQuest}, {2, 0xFFFF}, {2, 30}, {1, 1}}, 9));
    EXPECT_EQ(manager().FindActiveQuest(kKillQuest), nullptr);
    EXPECT_TRUE(sent.empty()) << "the time-over removal sends no give-up";
}

TEST_F(QuestSystemTest, OneSecondTimerRunsQuestLimitsAndWaitsForTimeAttackStart) {
    testsupport::ScopedFeatures features({{QuestIds::kFeatureTimeAttack, 1}});
    QuestSystem* timed = Accept(kTimedQuest);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->GetRemainingSeconds(), 60);
    QuestSystem* attack = Accept(kTimeAttackQuest);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetRemainingSeconds(), 120);
    manager().AdvanceTimer(0.5);
    // Time adds up across frames: 0.5 alone gives no tick, and 0.5 + 0.6 = 1.1 gives one, so 60
    // becomes 59. The time-attack quest stands still until StartTimer.
    manager().AdvanceTimer(0.6);
    EXPECT_EQ(timed->GetRemainingSeconds(), 59);
    EXPECT_EQ(attack->GetRemainingSeconds(), 120) << "its countdown has not started";
    EXPECT_FALSE(manager().TalkToNpc(kEndNpc)) << "an unstarted time-attack quest blocks the talk";
    attack->StartTimer();
    // Sixty more ticks use up the 59 seconds left on the timed quest and take the started one from
    // 120 to 60. The huge frame that follows counts as ten ticks, 60 to 50.
    for (int i = 0; i < 60; ++i) manager().AdvanceTimer(1.0);
    EXPECT_EQ(timed->GetState(), QuestSystem::kTimeOver);
    EXPECT_EQ(attack->GetRemainingSeconds(), 60);
    manager().AdvanceTimer(1e9);
    EXPECT_EQ(attack->GetRemainingSeconds(), 50) << "a long frame ticks at most ten times";
}

TEST_F(QuestSystemTest, LoginRestoreReportsReachedSubQuestsOnceAtGameStart) {
    // Duplicates and ids that the book does not know are dropped, so 200, 200 and 777 leave one
    // completed quest.
    manager().SetCompletedQuests({kTalkQuest, kTalkQuest, 777});
    EXPECT_TRUE(manager().IsQuestCompleted(kTalkQuest));
    EXPECT_EQ(manager().GetCompletedQuests().size(), 1u);

    RunningEntry reached(kKillQuest);
    // Count 3 with the done byte at 0 means reached but not yet confirmed, the case that still has
    // to be reported. The value quest below has the done byte at 1 and comes back as reported, so
    // nothing is sent for it.
    reached.blocks = {{3, 0, 0}};
    manager().RestoreQuestEx(reached.Bytes(true).data(), QuestSystemManager::kLongEntrySize);
    RunningEntry unknown(4242);
    manager().RestoreQuest(unknown.Bytes(false).data(), QuestSystemManager::kShortEntrySize);
    RunningEntry done(kValueQuest);
    done.blocks = {{0, 1, 0}};
    manager().RestoreQuest(done.Bytes(false).data(), QuestSystemManager::kShortEntrySize);
    manager().RestoreQuest(done.Bytes(false).data(), 20);  // cut short

    ASSERT_EQ(manager().GetActiveQuests().size(), 2u);
    QuestSystem* kill = manager().FindActiveQuest(kKillQuest);
    EXPECT_EQ(kill->GetState(), QuestSystem::kRestored);
    EXPECT_EQ(kill->GetSubQuest(0)->GetProgress(), 3);
    EXPECT_EQ(manager().FindActiveQuest(kValueQuest)->GetSubQuest(0)->GetState(), SubQuestSystem::kReported);
    EXPECT_TRUE(sent.empty());

    // Restoring sends nothing by itself; the report waits for the start of the game. A second
    // start must not repeat it.
    manager().OnEnterGame();
    ASSERT_EQ(CountSent(0x1A04), 1);
    EXPECT_EQ(sent.back().body, std::string("\x64\0\0\0\0", 5));
    manager().OnEnterGame();
    EXPECT_EQ(CountSent(0x1A04), 1);
}

// A zone step's line names the region and the area of each zone apart: either may be known without the
// other.
TEST_F(QuestSystemTest, AZoneStepNamesEachKnownRegionAndAreaOfItsZones) {
    testsupport::TableWriter regions(CRegionTable::kRegionRecordSize);
    regions.Add().U32(0, 1).Text(104, 50, "Meadow");
    regions.WriteTo(dir.Join("regions/Region.bin"));
    testsupport::TableWriter rooms(CRegionTable::kRoomRecordSize);
    rooms.Add().U32(0, 10).Text(54, 50, "Fields");
    rooms.WriteTo(dir.Join("regions/Room.bin"));
    // Both table files must be written before the region system is created from their folder. It
    // is needed until the line is built; the line is a string of its own and can be compared after
    // the system is gone.
    CreateRegionSystem(dir.Join("regions").c_str(), "");
    QuestSystem* quest = Accept(kZoneQuest);
    ASSERT_NE(quest, nullptr);
    std::string line;
    quest->GetSubQuest(0)->GetProgressText(line);
    DestroyRegionSystem();
    // Each zone gets its own brackets and a trailing blank. The dash belongs to the area name, so
    // it stays when only the area is known and is absent when only the region is.
    EXPECT_EQ(line, "step 0[Meadow-Fields] [-Fields] [Meadow] [] ");
}

TEST_F(QuestSystemTest, ForeignBodiesChangeNothing) {
    QuestSystem* quest = Accept(kKillQuest);
    // These name a sub-quest position or a quest that does not exist here, or carry nothing
    // usable. The time-over body is forced to 8 bytes, which cuts off its final 1; unlike the full
    // 9-byte message in the give-up test, it leaves the quest active.
    const std::vector<std::pair<uint16_t, std::string>> bodies = {
        {0x1A04, SubDone(kKillQuest, 200)}, {0x1A04, SubDone(999, 0)},
        {0x1A09, CompleteReply(0, 999)},    {0x1A0A, Reply({{4, kKillQuest}, {2, 0}, {2, 0}, {1, 1}}, 8)},
        {0x1511, std::string(59, '\0')},
    };
    for (const auto& [id, body] : bodies) Deliver(id, body);
    EXPECT_EQ(manager().FindActiveQuest(kKillQuest), quest);
    EXPECT_EQ(quest->GetSubQuest(0)->GetState(), SubQuestSystem::kOpen);
    EXPECT_EQ(quest->GetSubQuest(0)->GetProgress(), 0);
}

// A cut body is applied with its missing tail as zeros: the sub-quest index that did not come is 0.
TEST_F(QuestSystemTest, ACutBodyIsAppliedWithItsTailAsZeros) {
    QuestSystem* quest = Accept(kKillQuest);
    // Five bytes hold the result and the quest id, and the index byte is gone.
    Deliver(0x1A04, SubDone(kKillQuest, 0).substr(0, 5));
    ASSERT_EQ(manager().FindActiveQuest(kKillQuest), quest);
    EXPECT_NE(quest->GetSubQuest(0)->GetState(), SubQuestSystem::kOpen);
}

// The quest keeps a pointer to the record, so a changed choice count takes effect at the next
// call. The set flags are 0, 1 and 3 to 7. A count of 0 keeps none, 2 keeps the first two, and 40
// is held to six slots, so 7 is dropped. Free slots read -1.
TEST(QuestRewardChoices, BoundToTheChoiceCountAndSixSlots) {
    QuestDataRecord record;
    record.m_Rewards.resize(8);
    QuestSystem quest(&record);
    const uint8_t flags[8] = {1, 1, 0, 1, 1, 1, 1, 1};
    int32_t out[6];
    for (const auto& [choiceCount, expected] : std::vector<std::pair<int32_t, std::vector<int32_t>>>{
             {0, {-1, -1, -1, -1, -1, -1}}, {2, {0, 1, -1, -1, -1, -1}}, {40, {0, 1, 3, 4, 5, 6}}}) {
        record.m_RewardChoiceCount = choiceCount;
        quest.SetChosenRewardsFromFlags(flags, 8);
        quest.GetRewardChoices(out);
        EXPECT_EQ(std::vector<int32_t>(out, out + 6), expected) << choiceCount;
    }
    // Bit n stands for reward n: 0x82 is 128 + 2, so bits 7 and 1 are set. The list replaces the
    // earlier choice, comes in ascending order and has no -1 padding.
    const uint32_t bits[1] = {0x82};
    quest.SetChosenRewardsFromBits(bits, 1);
    EXPECT_EQ(quest.GetChosenRewards(), (std::vector<int32_t>{1, 7}));
}

}  // namespace questtest

namespace questtest {

TEST(QuestTexts, TitlesLinesAndTimeWindows) {
    CTextTable texts{"nodata"};
    for (const auto& [id, text] : std::vector<std::pair<int32_t, std::string>>{{11009, "[party]"},
                                                                               {518, "h"},
                                                                               {5036, "m"},
                                                                               {8012, "s"},
                                                                               {600001, "from"},
                                                                               {600002, "to"},
                                                                               {600025, "h"},
                                                                               {600004, "days"},
                                                                               {600012, "daily"},
                                                                               {600003, "limit"},
                                                                               {600005, "Mon"},
                                                                               {600007, "Wed"}})
        testsupport::AddText(texts, id, text);
    // The formatting functions are static and read their words through the global table, so it is
    // swapped for the test and put back at the end, before the local table is destroyed.
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &texts;

    QuestDataRecord record;
    record.m_Name = "ab\xB0\xA1\xB0\xA1";  // two 2-byte characters after two 1-byte ones
    record.m_Tag11009 = 1;
    std::string title;
    QuestSystemManager::BuildTitle(record, title, 0);
    EXPECT_EQ(title, "ab\xB0\xA1\xB0\xA1 [party]");
    // A limit of 0 above means no cut. Here 3 bytes would end after the first half of a two-byte
    // character, so the cut moves on to byte 4 before the dots are added, and the tag no longer
    // shows.
    QuestSystemManager::BuildTitle(record, title, 3);
    EXPECT_EQ(title, "ab\xB0\xA1...") << "a cut inside a character keeps the whole character";

    std::vector<std::string> lines;
    // An empty line in the middle is kept, but a newline at the very end does not open another
    // line.
    QuestSystemManager::SplitLines("one\n\nthree", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "three"}));
    lines.clear();
    QuestSystemManager::SplitLines("one\n", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"one"});

    std::string time;
    // 3723 is 3600 + 2 * 60 + 3, and each part is padded to two digits.
    QuestSystemManager::FormatHms(3723, time);
    EXPECT_EQ(time, "01h 02m 03s");

    testsupport::ScopedFeatures features({{QuestIds::kFeatureTimeAttack, 1}});
    record.m_TimeAttack = 1;
    // The window starts at 23:30 and lasts 90 minutes, so its end wraps past midnight: 1410 + 90 =
    // 1500, less 1440 is 60, shown as 1h 0m. These times are not zero-padded.
    record.m_TimeAttackValue1 = 23;
    record.m_TimeAttackValue2 = 30;
    record.m_TimeAttackValue3 = 90;
    record.m_TimeAttackLimit = 15;
    record.m_TimeAttackDays = {1, 0, 1, 0, 0, 0, 0};
    // The list still holds a line from the split above, and the expected result shows that this
    // call replaces the contents and does not add to them.
    QuestSystemManager::BuildTimeAttackInfo(record, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"days: Mon,Wed", "from: 23h 30m", "to: 1h 0m", "limit: 15m"}));
    // With all seven days set, the single word for daily stands in place of the list of names.
    record.m_TimeAttackDays.fill(1);
    QuestSystemManager::BuildTimeAttackInfo(record, lines);
    EXPECT_EQ(lines.front(), "days: daily");
    g_pTextTable = saved;
}

}  // namespace questtest
