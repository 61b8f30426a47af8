/*
 * Sends hand-packed status message bodies (life, mana, level, money, return point, damage notice,
 * queued action) to the registered readers and compares what they do with expected lists of text
 * lines. The readers ask StatusLink for current values and leave their effects there as log lines,
 * while messages they post go through the router to a recording receiver. Take() merges both into
 * one list, so a test fills the link, delivers, then takes. Whole lists are compared, so a wrong
 * order fails a test just as a wrong value does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "entity/CharacterStatusMessages.h"
#include "entity/EntityDispatch.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/FakeNetEntityLink.h"
#include "support/BugReportScope.h"

namespace character_status_messages_test {

using nettest::KeyText;
using Calls = std::vector<std::string>;

constexpr HalixID2 kMe{0x30101, 1};
constexpr HalixID2 kRival{0x30901, 2};  // a player whose type word has bit 0x800
constexpr HalixID2 kWolf{0x40001, 50};

// The fake scene with the status values the readers ask for.
class StatusLink : public nettest::FakeNetEntityLink {
public:
    // Read with operator[], so a key that was not set reads as 0: the wolf has no mana entry,
    // hence the trailing 0 in its ApplyLifeMana lines. Applied values are not written back here,
    // so a later message still sees what the test stored.
    std::map<HalixID2, int32_t> hp, mp;
    std::map<HalixID2, uint32_t> flags;
    uint64_t money = 0;
    uint16_t statPoints = 0;

    int32_t HitPoints(const HalixID2& k) override { return hp[k]; }
    int32_t Mana(const HalixID2& k) override { return mp[k]; }
    uint64_t LocalMoney() override { return money; }
    uint16_t LocalStatPoints() override { return statPoints; }
    void SetLevelRecord(const HalixID2& k, uint8_t level, uint16_t stat, uint16_t skill) override {
        Log("SetLevelRecord " + KeyText(k) + " " + std::to_string(level) + " " + std::to_string(stat) + " " +
            std::to_string(skill));
    }
    void SetReturnPoint(uint32_t p) override { Log("SetReturnPoint " + std::to_string(p)); }
    void SetLostExperience(int64_t v) override { Log("SetLostExperience " + std::to_string(v)); }
    uint32_t PlayerFlags(const HalixID2& k) override { return flags[k]; }
    void RefreshNpcQuestStates() override { Log("RefreshNpcQuestStates"); }
};

class CharacterStatusMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterStatusMessages();
        link.Add(kMe, "Me");
        link.Add(kRival, "Rival");
        link.Add(kWolf, "Wolf");
        link.local = kMe;
        link.hp[kMe] = 80;
        link.mp[kMe] = 30;
        link.hp[kWolf] = 50;
        // The finder hands out one shared receiver for whichever key is asked and stamps that key
        // on it, so a logged message shows whom the router addressed. It does not check that the
        // entity exists.
        router.SetFinder([this](const HalixID2& key) -> EntityMessageReceiver* {
            receiver.key = key;
            return &receiver;
        });
    }

    // Delivers queued messages first, since until then they are in the router and not in
    // receiver.got. Link lines come before message lines in the result, whatever their real
    // interleaving. The list got is cleared because its strings have been moved from.
    Calls Take() {
        router.DeliverDueMessages();
        Calls out = link.Take();
        for (std::string& m : receiver.got) out.push_back(std::move(m));
        receiver.got.clear();
        return out;
    }

    // Body shared by 0x1812 (hit points) and 0x1813 (mana): three 32-bit words, a reason byte and
    // two 32-bit values, 12 + 1 + 8 = 21 bytes without padding.
    static std::string LifeMana(uint32_t seq, const HalixID2& key, uint8_t reason, int32_t amount,
                                int32_t value) {
        ByteWriter w;
        w.U32(seq).U32(key.m_Type).U32(key.m_ID).U8(reason).I32(amount).I32(value);
        return w.Str();
    }

    struct Receiver : EntityMessageReceiver {
        HalixID2 key;
        Calls got;
        int ProcessEvent(int, EntityMessage* m) override {
            got.push_back("Message " + std::to_string(m->m_nMessage) + " " + KeyText(key) + " " +
                          std::to_string(m->m_Data.Get()));
            return 0;
        }
    } receiver;
    // Declared before the router, which is built on it: members are constructed in declaration
    // order and destroyed in reverse.
    EntityMessagePool messagePool{4};
    CEntityMessageRouter router{messagePool};
    StatusLink link;
    nettest::EntityDispatch dispatch;
    testsupport::BugReportScope reports;
};

// After the key, an expected ApplyLifeMana line holds a number that goes with the reason (2 for
// reasons 1 and 4, 0 for 5 and 6), the sequence 7, the new hit points and the current mana. The
// message carries the new total beside the change, for example 80 + 25 = 105, and the total is
// what gets applied.
TEST_F(CharacterStatusMessagesTest, HitPointChangesByReason) {
    struct Case {
        const char* name;
        HalixID2 key;
        uint8_t reason;
        int32_t amount;
        int32_t value;
        uint32_t state;
        Calls expected;
    };
    const std::string dead = std::to_string(CharacterStatusIds::kDeadState);
    const Case cases[] = {
        {"potion on me",
         kMe,
         1,
         25,
         105,
         0x10001,
         {"Chat 9 <1208> 25 <1209>", "ApplyLifeMana " + KeyText(kMe) + " 2 7 105 30"}},
        {"loss on me",
         kMe,
         1,
         -5,
         75,
         0x10001,
         {"Chat 9 <1210> -5 <1209>", "ApplyLifeMana " + KeyText(kMe) + " 2 7 75 30"}},
        {"regeneration",
         kMe,
         4,
         3,
         83,
         0x10001,
         {"Chat 9 <1213> <4102> 3 <4103>", "ApplyLifeMana " + KeyText(kMe) + " 2 7 83 30"}},
        {"other entity, no line",
         kWolf,
         1,
         25,
         75,
         0x10001,
         {"ApplyLifeMana " + KeyText(kWolf) + " 2 7 75 0"}},
        {"damage that kills",
         kWolf,
         5,
         -50,
         0,
         0x10001,
         {"ApplyLifeMana " + KeyText(kWolf) + " 0 7 0 0", "Message 513 " + KeyText(kWolf) + " " + dead}},
        {"damage on the dying", kWolf, 6, -50, 0, 0x80002, {"ApplyLifeMana " + KeyText(kWolf) + " 0 7 0 0"}},
        {"damage that leaves some",
         kWolf,
         5,
         -10,
         40,
         0x10001,
         {"ApplyLifeMana " + KeyText(kWolf) + " 0 7 40 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh for each case because the death message depends on it: damage down to 0 in
        // state 0x10001 posts message 513 with the dead state, while the same damage in 0x80002
        // posts nothing.
        link.scene[c.key].state = StateID(c.state);
        dispatch.Deliver(0x1812, LifeMana(7, c.key, c.reason, c.amount, c.value));
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(CharacterStatusMessagesTest, DeadOrCutOrUnknownChangesNothing) {
    link.scene[kWolf].dead = true;
    dispatch.Deliver(0x1812, LifeMana(7, kWolf, 5, -5, 0));
    dispatch.Deliver(0x1813, LifeMana(7, kWolf, 1, 5, 10));
    // The wolf's type, but serial 99 was not added to the scene.
    dispatch.Deliver(0x1812, LifeMana(7, HalixID2(0x40001, 99), 2, 5, 10));
    // A body cut short would read as 0 hit points: it is dropped.
    dispatch.Deliver(0x1812, LifeMana(7, kMe, 5, -80, 0).substr(0, 20));
    // One byte short of the 40 that a complete level-up body has.
    dispatch.Deliver(0x180A, std::string(39, '\1'));
    EXPECT_EQ(Take(), Calls{});
}

// The message brings just the new mana, so the hit points for the combined ApplyLifeMana call come
// from the link: 80 appears in both lines.
TEST_F(CharacterStatusMessagesTest, ManaChangeKeepsTheCurrentHitPoints) {
    dispatch.Deliver(0x1813, LifeMana(9, kMe, 1, 12, 42));
    dispatch.Deliver(0x1813, LifeMana(10, kMe, 4, 2, 44));
    EXPECT_EQ(Take(),
              (Calls{"Chat 9 <1211> 12 <1209>", "ApplyLifeMana " + KeyText(kMe) + " 2 9 80 42",
                     "Chat 9 <1213> <4104> 2 <4103>", "ApplyLifeMana " + KeyText(kMe) + " 2 10 80 44"}));
}

TEST_F(CharacterStatusMessagesTest, LevelUpOfTheLocalPlayerAndOfAnother) {
    auto body = [](const HalixID2& key) {
        // The zero runs are padding: 12 bytes of sequence and key, then three smaller fields each
        // filled up to 4 bytes, then four 32-bit values, 12 + 12 + 16 = 40 bytes.
        ByteWriter w;
        w.U32(33).U32(key.m_Type).U32(key.m_ID).U8(21).Zeros(3).U16(14).Zeros(2).U16(6).Zeros(2);
        w.U32(500).U32(520).U32(90).U32(100);
        return w.Str();
    };
    // The chat line reports the gain, not the total: the body says 14 and the player holds 9, so 5
    // is printed.
    link.statPoints = 9;
    link.features.insert(153);
    dispatch.Deliver(0x180A, body(kMe));
    const std::string me = KeyText(kMe);
    EXPECT_EQ(Take(), (Calls{"Chat 12 [21] <9700>", "Chat 12 <9701> 5<9702>", "Chat 12 <9704>",
                             "SetLevelRecord " + me + " 21 14 6", "ApplyLifeMana " + me + " 4 33 500 90",
                             "SetMaxHP " + me + " 520", "SetMaxMP " + me + " 100",
                             "PlayEtcEffect " + me + " 0 112", "RefreshNpcQuestStates", "OpenWindow 307 0"}));
    // For another entity the level record, life, maxima and effect are still applied, but the chat
    // lines, the quest refresh and the window are left out.
    dispatch.Deliver(0x180A, body(kWolf));
    const std::string wolf = KeyText(kWolf);
    EXPECT_EQ(Take(), (Calls{"SetLevelRecord " + wolf + " 21 14 6", "ApplyLifeMana " + wolf + " 4 33 500 90",
                             "SetMaxHP " + wolf + " 520", "SetMaxMP " + wolf + " 100",
                             "PlayEtcEffect " + wolf + " 0 112"}));
}

TEST_F(CharacterStatusMessagesTest, MoneyLines) {
    auto body = [](uint8_t reason, uint64_t amount, uint64_t money) {
        ByteWriter w;
        w.U8(reason).U64(amount).U64(money);
        return w.Str();
    };
    struct Case {
        uint8_t reason;
        uint64_t amount, money;
        Calls expected;
    };
    // Chosen to need more than 32 bits. SetMoney logs the low word, then the high word:
    // 0x100000002 + 1000 is 0x1000003EA, so 1002 and 1, while the chat line prints the full
    // 4294967298.
    const uint64_t big = 0x100000002ull;
    // The reason picks the chat channel and texts. A zero amount gives no line for reason 3 but
    // does for reason 40, reason 20 logs ConsignMoneyChanged in place of a chat line, and -600
    // sent as an unsigned 64-bit word is printed as 600.
    const Case cases[] = {
        {5, 300, 1300, {"Chat 6 <7643> 300 <1501>", "SetMoney 1300 0"}},
        {34, 300, 1300, {"Chat 9 <1900018> 300 <1501>", "SetMoney 1300 0"}},
        {2, big, big + 1000, {"Chat 6 4294967298 <1501>", "SetMoney 1002 1"}},
        {40, 0, 400, {"Chat 9 <1900069>", "SetMoney 400 0"}},
        {28, static_cast<uint64_t>(-600), 400, {"Chat 12 600  <12040>", "SetMoney 400 0"}},
        {3, 0, 1000, {"SetMoney 1000 0"}},
        {20, 500, 500, {"ConsignMoneyChanged", "SetMoney 500 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        link.money = 1000;
        dispatch.Deliver(0x1506, body(c.reason, c.amount, c.money));
        EXPECT_EQ(Take(), c.expected);
    }
}

// One Take() covers all deliveries here, so the expected list also fixes the order across
// messages. Result 0 of 0x180D sets the point 77 and plays an effect; with result 3 the point 78
// is not set.
TEST_F(CharacterStatusMessagesTest, ReturnPointResultsAndLostExperience) {
    ByteWriter point;
    point.U8(0).U32(77);
    dispatch.Deliver(0x180D, point.Str());
    ByteWriter refused;
    refused.U8(3).U32(78);
    dispatch.Deliver(0x180D, refused.Str());
    for (uint8_t result : {0, 39, 5}) dispatch.Deliver(0x180E, std::string(1, static_cast<char>(result)));
    ByteWriter offer;
    offer.I64(4000).F32(1.5f);
    dispatch.Deliver(0x182B, offer.Str());
    ByteWriter none;
    // The same 4000, but with a second value of 0: the amount set is 0, and text 2916 is shown as
    // well.
    none.I64(4000).F32(0.0f);
    dispatch.Deliver(0x182B, none.Str());
    EXPECT_EQ(Take(),
              (Calls{"Chat 12 <140014>", "SetReturnPoint 77", "PlayEtcEffect " + KeyText(kMe) + " 3 82",
                     "Chat 12 <86>", "Chat 12 <2924>", "Chat 12 <7402>", "SetLostExperience 4000",
                     "SetLostExperience 0", "Chat 12 <2916>"}));
}

TEST_F(CharacterStatusMessagesTest, DamageNoticeFloatsOverTheAttacker) {
    auto body = [](const HalixID2& attacker, const HalixID2& target, int32_t damage) {
        ByteWriter w;
        w.U32(attacker.m_Type).U32(attacker.m_ID).U32(target.m_Type).U32(target.m_ID).I32(damage);
        return w.Str();
    };
    dispatch.Deliver(0x130D, body(kWolf, kMe, 17));
    EXPECT_EQ(Take(), (Calls{"Strike " + KeyText(kWolf) + " [17] 0 0.12 0", "Chat 9 Wolf<1215> 17 <1210>"}));
    // With this flag the chat line shows text 2005 in the place where the wolf's line had its
    // name.
    link.flags[kRival] = 1;
    dispatch.Deliver(0x130D, body(kRival, kMe, 4));
    EXPECT_EQ(Take(), (Calls{"Strike " + KeyText(kRival) + " [4] 0 0.12 0", "Chat 9 <2005><1215> 4 <1210>"}));
    // Neither side is the local player, or nothing was lost.
    dispatch.Deliver(0x130D, body(kWolf, kRival, 17));
    dispatch.Deliver(0x130D, body(kWolf, kMe, 0));
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(CharacterStatusMessagesTest, QueuedActionGoesToTheLivingEntitysCommands) {
    CNetCommandManager commands;
    auto body = [](const HalixID2& key) {
        ByteWriter w;
        w.U32(key.m_Type).U32(key.m_ID);
        return w.Str();
    };
    dispatch.Deliver(0x130A, body(kWolf));
    // An ASSERT, since the front command is dereferenced right after it.
    ASSERT_EQ(commands.CountCommands(kWolf), 1);
    const NetCommandRecord* command = commands.GetFrontCommand(kWolf);
    EXPECT_EQ(command->Kind(), 1);
    EXPECT_EQ(command->GetActionCode(), 4);
    EXPECT_EQ(command->TargetCount(), 0);
    // With no hit points left the next delivery queues nothing, which is why the wolf's count is
    // still 1 at the end.
    link.hp[kWolf] = 0;
    dispatch.Deliver(0x130A, body(kWolf));
    link.target = kWolf;
    dispatch.Deliver(0x130A, body(kMe));  // the local player also drops its target
    EXPECT_EQ(commands.CountCommands(kWolf), 1);
    EXPECT_EQ(commands.CountCommands(kMe), 1);
    Take();
}

}  // namespace character_status_messages_test
