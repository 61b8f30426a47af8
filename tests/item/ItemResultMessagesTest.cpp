/*
 * Feeds hand-built reply bodies to the item reply readers and checks what they change. The usual
 * path is to put an item in a slot, hold it with a request, deliver a body, then look at the
 * stack, the slot, the pending request and the values passed to hooks. The fixture joins the gtest
 * base with a kit that owns the player, the scene graph and the slot manager. Hooks live in global
 * structures that the kit resets on destruction, so a test installs its own before delivering.
 * Bytes a test does not set are zero, which makes result 0, success, the default.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ItemResultsKit.h"
#include "entity/HalixActorClass.h"
#include "entity/HalixMonsterClass.h"
#include "item/GatheringMessages.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/ScopedFeatures.h"

using itemtest::Deliver;
using itemtest::ItemResultsKit;
using itemtest::ResultBody;

namespace {

constexpr uint32_t kMsgPlain = 0x500001;
constexpr uint32_t kMsgBuffScroll = 0x5A0001;

// The kit is a base class, so its player and slot manager exist before this constructor adds the
// two item scripts that Put relies on.
class ItemResultMessagesTest : public ::testing::Test, public ItemResultsKit {
protected:
    ItemResultMessagesTest() {
        kit.AddScript(kMsgPlain, 80);
        kit.AddScript(kMsgBuffScroll, 90);
    }
};

TEST_F(ItemResultMessagesTest, EveryReplyTakesItsReadFunction) {
    EXPECT_EQ(RegisterItemResultMessages(), 22);
    const std::pair<uint16_t, int (*)(CPacketReader*)> expected[] = {
        {0x1438, Unflat_1438}, {0x1417, Unflat_1417}, {0x150C, Unflat_150C}, {0x181B, Unflat_181B}};
    for (const auto& [id, read] : expected) {
        bool found = false;
        // The search goes on after a match, so a second entry for the same id with another
        // function fails too.
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if (e.id == id) {
                EXPECT_EQ(e.read, read) << std::hex << id;
                found = true;
            }
        EXPECT_TRUE(found) << std::hex << id;
    }
    // The message functions are global; resetting them keeps this registration from reaching other
    // tests.
    ResetMessageFunctions();
}

// 0x1438: result, id at 8, skill id at 14; only the buff-skill item ids are ours.
TEST_F(ItemResultMessagesTest, BuffSkillReplyTakesOnlyItsSkillRange) {
    struct Case {
        uint16_t skill;
        bool ours;
    };
    // Both ends of the range and their outer neighbours: 0xA001 and 0xA053 belong to it, 0xA000
    // and 0xA054 do not.
    const Case cases[] = {{0xA000, false}, {0xA054, false}, {0xA001, true}, {0xA053, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        HalixItem* item = Put(kMsgBuffScroll, 0x38, 1, 0, 2);
        Hold(item);
        // The body carries no stack count, so a successful use takes one off: 2 becomes 1. A skill
        // outside the range must leave the stack, the hold and the request alone.
        Deliver(Unflat_1438, ResultBody(16).U32(8, 0x38).U16(14, c.skill).Bytes());
        EXPECT_EQ(item->GetCurStack(), c.ours ? 1 : 2);
        EXPECT_EQ(items.IsRequestPending(), !c.ours);
        EXPECT_EQ(item->IsInUse(), !c.ours);
        // A foreign reply leaves the request open, so it is ended here before the next pass holds
        // its own item.
        items.FinishRequest();
        // EmptySlot takes the item out without freeing it, so the test owns it again. The slot has
        // to be emptied first, or the manager would keep a pointer to a deleted item.
        items.EmptySlot(1, 0);
        delete item;
    }
}

// A reply shorter than its layout is applied with the missing bytes as zero: a stack left that did not
// come is 0, so the item is used up and the request it answers ends.
TEST_F(ItemResultMessagesTest, AReplyCutBeforeItsStackUsesTheItemUp) {
    CPendingProtocolList pending;
    testsupport::ScopedFeatures on({{57, 1}});
    const struct {
        const char* what;
        int (*fn)(CPacketReader*);
        size_t keyAt;  // item type, then item id
        size_t cut;    // the stack left's offset: the body ends before it
    } cases[] = {{"teleport scroll", Unflat_1435, 1, 11}, {"skill reinforce item", Unflat_1613, 5, 13}};
    uint32_t id = 0x60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Added in both passes, so the teleport scroll's reply is also shown to leave a request
        // alone that it does not answer.
        pending.AddPending(0x1613);
        HalixItem* item = Put(kMsgPlain, ++id, 1, 0, 2);
        Hold(item);
        // For the scroll the body is 11 bytes: the key fills 1 to 8, and the stack at 11 is the
        // first byte that did not come. The reinforce item has its key at 5 to 12 and its stack at
        // 13.
        Deliver(c.fn, ResultBody(c.cut).Id(c.keyAt, HalixID2(kMsgPlain, id)).Bytes());
        // The item is looked up by place and by id, not through its pointer, because a used-up
        // item may no longer exist.
        EXPECT_EQ(items.GetItem(1, 0), nullptr);
        EXPECT_EQ(items.FindItemByID(id), nullptr);
        EXPECT_FALSE(items.IsRequestPending());
        EXPECT_TRUE(BrokenLocks().empty());
        EXPECT_EQ(pending.IsPending(0x1613), c.fn != Unflat_1613);
        pending.RemovePending(0x1613);
    }
}

// The end report answers one start request and the stop request: a second start still waiting stays
// pending, whatever the report says and even when it came cut short.
TEST_F(ItemResultMessagesTest, GatheringEndAnswersOneStartAndTheStop) {
    CPendingProtocolList pending;
    const struct {
        const char* what;
        std::string body;
    } cases[] = {{"granted", ResultBody(3).U16(1, 40).Bytes()},
                 {"refused", ResultBody(3).U8(0, 7).U16(1, 40).Bytes()},
                 {"cut short", std::string(1, '\0')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pending.AddPending(0x2302);
        // The same id is added twice because the list keeps duplicates, and one answer must take
        // off a single entry.
        pending.AddPending(0x2302);
        pending.AddPending(0x2303);
        Deliver(Unflat_2303, c.body);
        EXPECT_FALSE(pending.IsPending(0x2303));
        EXPECT_TRUE(pending.IsPending(0x2302));
        // Three entries went in; the report ends the stop request and one start, which leaves one.
        EXPECT_EQ(pending.Count(), 1u);
        pending.RemovePending(0x2302);
    }
}

// A failure still ends the request and frees the item, but the stack stays at 2 and the code goes
// to the skill error hook. The skill 0xA010 lies inside the accepted range, so the reply is not
// ignored.
TEST_F(ItemResultMessagesTest, BuffSkillFailureGoesToTheSkillErrors) {
    std::vector<int32_t> errors;
    GetItemResultHooks().reportSkillError = [&](int32_t code) { errors.push_back(code); };
    HalixItem* item = Put(kMsgBuffScroll, 0x39, 1, 0, 2);
    Hold(item);
    Deliver(Unflat_1438, ResultBody(16).U32(0, 17).U32(8, 0x39).U16(14, 0xA010).Bytes());
    EXPECT_EQ(errors, std::vector<int32_t>{17});
    EXPECT_EQ(item->GetCurStack(), 2);
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_TRUE(BrokenLocks().empty());
}

// The two stat-point reset replies carry the six stats in different places; the status page gets them in
// its own order.
TEST_F(ItemResultMessagesTest, StatResetRepliesFeedTheStatusPage) {
    struct Case {
        const char* name;
        int (*read)(CPacketReader*);
        ResultBody body;
        uint16_t second;  // skill points (0x1417) or the class number (0x1433)
    };
    // The three values differ from each other and from the stats, so a value that lands in the
    // wrong place on the page shows up.
    Stats().m_SkillPoints = 5;
    Stats().m_ClassNumber = 3;
    Stats().m_Level = 44;
    const std::array<uint32_t, 6> s = {11, 12, 13, 14, 15, 16};
    ResultBody b1417(79);
    b1417.Id(1, HalixID2(kMsgPlain, 0x17)).U8(9, 1).U8(10, 0).U8(11, 0).U32(62, 9).U8(66, 1);
    for (int i = 0; i < 6; ++i) b1417.U16(67 + 2 * i, s[i]);
    ResultBody b1433(78);
    // This form has its stack left at 10, not 11, so what follows sits one byte earlier than in
    // 0x1417: the points at 61 instead of 62, the flag at 65 instead of 66, the stats from 66
    // instead of 67.
    b1433.Id(1, HalixID2(kMsgPlain, 0x17)).U8(9, 1).U8(10, 0).U32(61, 9).U8(65, 1);
    // This form is read in record order from 66, 68, 72, 74, 70, 76.
    const int recordOffsets1433[6] = {66, 68, 72, 74, 70, 76};
    for (int i = 0; i < 6; ++i) b1433.U16(recordOffsets1433[i], s[i]);
    // Here the values rise in wire order, so the page shows the reordering: its six places come
    // from 0, 2, 6, 8, 4 and 10 bytes past the first stat. The third place therefore holds 14,
    // read from 67 + 6 = 73. The 0x1433 body was filled through the same offsets from 66, so its
    // page comes out as 11 to 16 in order.
    const uint16_t record1417[6] = {11, 12, 14, 15, 13, 16};
    const uint16_t record1433[6] = {11, 12, 13, 14, 15, 16};
    const Case cases[] = {{"0x1417", Unflat_1417, b1417, 5}, {"0x1433", Unflat_1433, b1433, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int32_t, bool>> window;
        std::vector<std::array<uint16_t, 9>> pages;
        // Both hooks capture vectors local to this pass, so they are set again in each pass before
        // the reply is delivered.
        GetItemResultHooks().pointResetResult = [&](int32_t r, bool done) { window.emplace_back(r, done); };
        GetItemResultHooks().setCharacterStats = [&](const uint16_t(&v)[9]) {
            // The hook receives a reference to an array, so the values are copied to outlive the
            // call. The nine places are the stat points, the second value, six stats and the
            // level.
            std::array<uint16_t, 9> copy{};
            std::copy(std::begin(v), std::end(v), copy.begin());
            pages.push_back(copy);
        };
        // A single piece with a stack left of 0 in the reply, so the slot must end up empty.
        HalixItem* item = Put(kMsgPlain, 0x17, 1, 0);
        Hold(item);
        Deliver(c.read, c.body.Bytes());
        EXPECT_EQ(items.GetItem(1, 0), nullptr);
        EXPECT_EQ(Stats().m_StatPoints, 9);
        ASSERT_EQ(window.size(), 1u);
        EXPECT_EQ(window[0], std::make_pair(0, true));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0][0], 9);
        EXPECT_EQ(pages[0][1], c.second);
        const uint16_t* expected = c.read == Unflat_1417 ? record1417 : record1433;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pages[0][2 + i], expected[i]) << i;
        EXPECT_EQ(pages[0][8], 44);
        EXPECT_TRUE(BrokenLocks().empty());
    }
}

// 0x1A0B: result, stat block at 1, stat points at 51, six stats from 55; only a success changes anything.
TEST_F(ItemResultMessagesTest, NpcStatResetStoresThePoints) {
    std::vector<std::array<uint16_t, 9>> pages;
    GetItemResultHooks().setCharacterStats = [&](const uint16_t(&v)[9]) {
        std::array<uint16_t, 9> copy{};
        std::copy(std::begin(v), std::end(v), copy.begin());
        pages.push_back(copy);
    };
    Stats().m_SkillPoints = 4;
    Stats().m_Level = 20;
    ResultBody body(67);
    body.U32(51, 12);
    for (int i = 0; i < 6; ++i) body.U16(55 + 2 * i, 21 + i);
    // The refusal is sent first, as a copy of the body with result 5, while the stat points are
    // still 0. Sent after the success, it could change them to the same 12 and go unnoticed.
    Deliver(Unflat_1A0B, ResultBody(body).U8(0, 5).Bytes());
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(Stats().m_StatPoints, 0);
    Deliver(Unflat_1A0B, body.Bytes());
    EXPECT_EQ(Stats().m_StatPoints, 12);
    ASSERT_EQ(pages.size(), 1u);
    // The stats follow the same reordering as 0x1417: 23, sent third, moves to the fifth stat
    // place, while 24 and 25 each move up one. Around them stand 12 stat points, 4 skill points
    // and level 20.
    EXPECT_EQ(pages[0], (std::array<uint16_t, 9>{12, 4, 21, 22, 24, 25, 23, 26, 20}));
}

TEST_F(ItemResultMessagesTest, StatResetWithoutTheResetDoneChangesNoStats) {
    int pages = 0;
    std::vector<std::pair<int32_t, bool>> window;
    GetItemResultHooks().pointResetResult = [&](int32_t r, bool done) { window.emplace_back(r, done); };
    GetItemResultHooks().setCharacterStats = [&](const uint16_t(&)[9]) { ++pages; };
    HalixItem* item = Put(kMsgPlain, 0x18, 1, 0, 2);
    Hold(item);
    // The result is one byte, so 999 & 0xFF = 231 is what the window must get. The stack byte at
    // 11 is 0 here, yet the item stays, because a failed reply must not apply its stack.
    Deliver(Unflat_1417, ResultBody(79).U8(0, 999 & 0xFF).Id(1, HalixID2(kMsgPlain, 0x18)).U8(9, 1).Bytes());
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0], std::make_pair(999 & 0xFF, false));
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(items.GetItem(1, 0), item);
    EXPECT_FALSE(items.IsRequestPending());
}

TEST_F(ItemResultMessagesTest, SkillResetItemClearsTheSkillsByKind) {
    std::vector<bool> cleared;
    GetItemResultHooks().clearAllSkills = [&](bool erase) { cleared.push_back(erase); };
    // The last body byte is the kind: 0 must reach the hook as false, 1 as true. The hook is set
    // once, outside the loop, so that the vector also proves the order and that each reply clears
    // once.
    for (int kind : {0, 1}) {
        HalixItem* item = Put(kMsgPlain, 0x20 + kind, 1, 0);
        Hold(item);
        Deliver(Unflat_1418, ResultBody(68)
                                 .Id(1, HalixID2(kMsgPlain, 0x20 + kind))
                                 .U8(9, 1)
                                 .U32(62, 33)
                                 .U8(66, 1)
                                 .U8(67, kind)
                                 .Bytes());
        EXPECT_EQ(items.GetItem(1, 0), nullptr);
    }
    // The points at 62 go to the skill points here, whereas the same offset in 0x1417 feeds the
    // stat points.
    EXPECT_EQ(cleared, (std::vector<bool>{false, true}));
    EXPECT_EQ(Stats().m_SkillPoints, 33);
}

TEST_F(ItemResultMessagesTest, ClassChangeItemGivesTheNewClass) {
    int resets = 0;
    GetItemResultHooks().resetSkillSlots = [&] { ++resets; };
    HalixItem* item = Put(kMsgPlain, 0x1C, 1, 0, 2);
    Hold(item);
    // 0x30080 | 0x4 = 0x30084: still a player type, with a different class part.
    const uint32_t newType = kPlayerType | 0x4;
    Deliver(Unflat_141C,
            ResultBody(70).Id(1, HalixID2(kMsgPlain, 0x1C)).U8(11, 1).U16(62, 6).U32(66, newType).Bytes());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(player.GetID().m_Type, newType);
    // The scene graph knows its local player by key. Changing the player's type changes that key,
    // so both must move together or the lookup would lose the player.
    EXPECT_EQ(CPlayer::GetLocalPlayer(), &player) << "still the local player under its new key";
    EXPECT_EQ(Stats().m_ClassNumber, 6);
    EXPECT_EQ(item->GetCurStack(), 1);
    EXPECT_TRUE(BrokenLocks().empty());
    // A type word of another kind (a monster's) is no class change: the player keeps its own.
    Hold(item);
    Deliver(Unflat_141C, ResultBody(70).Id(1, HalixID2(kMsgPlain, 0x1C)).U32(66, 0x40001).Bytes());
    EXPECT_EQ(player.GetID().m_Type, newType);
    EXPECT_EQ(CPlayer::GetLocalPlayer(), &player);
}

// 0x1617: an item handed out by a skill; 0x1452: a recipe opened into a new item.
TEST_F(ItemResultMessagesTest, ItemsFromRepliesNeverGoAstray) {
    HalixItem* held = Put(kMsgPlain, 0x61, 1, 0, 2);
    // The id is already in the slot manager, so the record updates that item's stack to 7. The
    // inventory 1, slot 5 it names is not used, and the item stays in slot 0.
    Deliver(Unflat_1617, ResultBody(59).Record(0, HalixID2(kMsgPlain, 0x61), 1, 5, 7).Bytes());
    EXPECT_EQ(held->GetCurStack(), 7);
    EXPECT_EQ(items.GetItem(1, 5), nullptr) << "no second item";

    Deliver(Unflat_1617, ResultBody(59).Record(0, HalixID2(kMsgPlain, 0x62), 1, 5, 1).Bytes());
    ASSERT_NE(items.GetItem(1, 5), nullptr);
    EXPECT_EQ(items.GetItem(1, 5)->GetID().m_ID, 0x62u);

    // The record names an occupied place: the new item takes a free one.
    Deliver(Unflat_1617, ResultBody(59).Record(0, HalixID2(kMsgPlain, 0x63), 1, 0, 1).Bytes());
    EXPECT_EQ(items.GetItem(1, 0), held);
    EXPECT_NE(items.FindItemByID(0x63), nullptr);

    HalixItem* recipe = Put(kMsgPlain, 0x64, 1, 9, 3);
    Hold(recipe);
    // The reply does not name the recipe. It holds the stack left at 1 and the new item's 55-byte
    // record at 5, so the recipe has to be known from what was set up before the delivery.
    items.SetConfirmItem(recipe);
    Deliver(Unflat_1452, ResultBody(60).U32(1, 2).Record(5, HalixID2(kMsgPlain, 0x65), 1, 10, 1).Bytes());
    EXPECT_EQ(recipe->GetCurStack(), 2);
    ASSERT_NE(items.GetItem(1, 10), nullptr);
    EXPECT_EQ(items.GetItem(1, 10)->GetID().m_ID, 0x65u);
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_TRUE(BrokenLocks().empty());
}

TEST_F(ItemResultMessagesTest, FireCrackerRepliesWaitForTheirFeature) {
    HalixItem* item = Put(kMsgPlain, 0x21, 1, 0, 2);
    Hold(item);
    // Bytes returns a reference into a temporary body, so the string is stored by value to survive
    // this statement.
    const std::string used = ResultBody(12).Id(1, HalixID2(kMsgPlain, 0x21)).U8(9, 1).U8(11, 1).Bytes();
    {
        // This scope closes before the feature is switched on, so the two overrides do not
        // overlap. The item stays held throughout: the second half works only if the ignored
        // replies left the request open.
        testsupport::ScopedFeatures off({{57, 0}});
        Deliver(Unflat_1421, used);
        Deliver(Unflat_1422, ResultBody(16).Id(0, player.GetID()).Id(8, HalixID2(kMsgPlain, 0x21)).Bytes());
        EXPECT_EQ(item->GetCurStack(), 2);
        EXPECT_TRUE(items.IsRequestPending());
    }
    testsupport::ScopedFeatures on({{57, 1}});
    Deliver(Unflat_1421, used);
    EXPECT_EQ(item->GetCurStack(), 1);
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_TRUE(BrokenLocks().empty());
}

TEST_F(ItemResultMessagesTest, NpcResetAnswersGoToTheResetWindowWhole) {
    std::vector<std::pair<uint16_t, std::string>> seen;
    GetItemResultHooks().npcResetResult = [&](uint16_t id, const uint8_t* record, size_t size) {
        // Copies the record during the call, so the later comparison does not depend on the
        // pointer staying valid.
        seen.emplace_back(id, std::string(reinterpret_cast<const char*>(record), size));
    };
    ResultBody skill(57);
    // Marks the first byte and the last, 56 of 57, so a shifted or shortened record would not
    // compare equal. The other body sets its last four bytes for the same reason.
    skill.U8(0, 3).U8(2, 1).U8(56, 9);
    Deliver(Unflat_1817, skill.Bytes());
    ResultBody stat(72);
    stat.U32(68, 0x55);
    Deliver(Unflat_181B, stat.Bytes());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 0x1817);
    EXPECT_EQ(seen[0].second, skill.Bytes());
    EXPECT_EQ(seen[1].first, 0x181B);
    EXPECT_EQ(seen[1].second, stat.Bytes());
}

// An empty reply is an all-zero block: result 0 with zero fields, its item record empty. The answers
// end their waits; an empty record is skipped, not created and not reported.
TEST_F(ItemResultMessagesTest, EmptyRepliesAreAppliedAsAllZeroBlocks) {
    CPendingProtocolList pending;
    std::vector<int32_t> reinforce, returned;
    GetItemResultHooks().skillReinforceResult = [&](int32_t result, int32_t, std::optional<int32_t>) {
        reinforce.push_back(result);
    };
    GetItemResultHooks().skillReturnResult = [&](int32_t result, int32_t) { returned.push_back(result); };
    HalixItem* item = Put(kMsgPlain, 0x77, 1, 0, 2);
    for (uint16_t id : {0x1613, 0x1616}) pending.AddPending(id);
    // These four readers share one pass because none of them may touch the item in the slot, whose
    // key is not zero.
    for (auto read : {Unflat_1613, Unflat_1616, Unflat_1617, Unflat_1452}) Deliver(read, std::string());
    EXPECT_FALSE(pending.IsPending(0x1613));
    EXPECT_FALSE(pending.IsPending(0x1616));
    EXPECT_EQ(reinforce, std::vector<int32_t>{0});
    EXPECT_EQ(returned, std::vector<int32_t>{0});
    EXPECT_EQ(item->GetCurStack(), 2);
    EXPECT_EQ(items.GetItem(1, 0), item);
    EXPECT_EQ(items.GetItem(0, 0), nullptr) << "no item from an empty record";
    // The message part is evaluated on failure alone, so front is not called on an empty vector.
    EXPECT_TRUE(chat.lines.empty()) << chat.lines.front();
}

// A record cut inside keeps its place empty: the item never lands at inventory 0, slot 0.
TEST_F(ItemResultMessagesTest, AnItemRecordCutBeforeItsPlaceHasNoPlace) {
    // The place is at 44 and 45, so 20 bytes end well before it. Filling it with zeros would name
    // inventory 0, slot 0, which is a real place.
    Deliver(Unflat_1617, ResultBody(47).Record(0, HalixID2(kMsgPlain, 0x81), 1, 4, 3).Bytes().substr(0, 20));
    EXPECT_EQ(items.GetItem(0, 0), nullptr);
    // 47 bytes reach exactly through the stack at 46, enough to place the item; the last 8 bytes
    // of a full record are missing.
    Deliver(Unflat_1617, ResultBody(47).Record(0, HalixID2(kMsgPlain, 0x82), 1, 4, 3).Bytes());
    ASSERT_NE(items.GetItem(1, 4), nullptr) << "the attributes after the stack read as zero";
    EXPECT_EQ(items.GetItem(1, 4)->GetCurStack(), 3);
}

// 0x142C names any entity: the effect (0, 133) plays on a monster as on a player, once the local player
// has its actor.
TEST_F(ItemResultMessagesTest, EntityEffectPlaysOnTheEntityNamed) {
    struct Effects : testsupport::FakeSkills {
        bool StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) override {
            // Packs both numbers into one: (0, 133) gives 133, while (1, 133) would give 1133 and
            // fail the comparison.
            started.push_back({entity, id * 1000 + subtype});
            return true;
        }
        std::vector<std::pair<SceneGraphEntity*, uint32_t>> started;
    } effects;
    HalixMonsterClass wolf;
    const HalixID2 wolfId(0x40001, 31);
    const D3DXVECTOR3 origin(0, 0, 0), rotation(0, 0, 0), scale(1, 1, 1);
    wolf.Setup(&wolfId, "wolf", &origin, &rotation, &scale, 0, StateID(0x60006));
    graph.AddEntity(&wolf);
    effects.started.clear();  // the wolf's own state effects
    const std::string body = ResultBody(8).Id(0, wolfId).Bytes();
    HalixActorClass* actor = player.GetActor();
    // Makes sure there is an actor, then takes it off the player, so the first delivery runs
    // without one and the later ones can put the same actor back.
    if (!actor) actor = new HalixActorClass(&player, nullptr);
    player.SetActor(nullptr);
    Deliver(Unflat_142C, body);
    EXPECT_TRUE(effects.started.empty()) << "no actor yet";
    player.SetActor(actor);
    Deliver(Unflat_142C, body);
    Deliver(Unflat_142C, ResultBody(8).Id(0, player.GetID()).Bytes());
    // No entity with id 32 is in the graph, so this delivery must add nothing to the two expected
    // effects.
    Deliver(Unflat_142C, ResultBody(8).Id(0, HalixID2(0x40001, 32)).Bytes());
    const std::vector<std::pair<SceneGraphEntity*, uint32_t>> expected = {{&wolf, 133}, {&player, 133}};
    EXPECT_EQ(effects.started, expected);
    // The wolf is a local variable and the graph belongs to the fixture, so it must leave the
    // graph before it is destroyed.
    graph.RemoveEntity(&wolf);
}

}  // namespace
