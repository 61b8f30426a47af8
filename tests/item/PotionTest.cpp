/*
 * Potion use is played through from request to reply. A test puts a potion in a slot, scripts the
 * server's answer to message 0x1413, calls UseItem and then pumps the server, and only the pump
 * applies stack, hit points, mana, chat, sound and effect. Tests of the reply handling alone skip
 * the request and call the result methods or deliver the bytes directly. Cool-down, request and
 * in-use marks carry over between uses within a test, so several tests clear them or move the
 * clock on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "core/DebugTrace.h"
#include "support/BugReportCapture.h"
#include "support/ScopedFeatures.h"

namespace reply = testsupport::itemreply;
using testsupport::FakeItemDisposer;

namespace potiontest {

// The upper 16 bits of a type hold the class: 0x2B is 43. The kind is not part of the number;
// SetUp gives it to the script.
constexpr uint32_t kLifePotion = 0x2B0001;  // class 43, kind 24
constexpr uint32_t kManaPotion = 0x2B0002;  // class 43, kind 25
constexpr uint32_t kLatePotion = 0x2B0003;  // class 43, kind 24, levels 1 to 50
constexpr int32_t kAttrCoolTime = 23;
constexpr int32_t kAttrLowestLevel = 27;
constexpr int32_t kAttrHighestLevel = 46;
constexpr int32_t kEffectLife = 118;
constexpr int32_t kEffectMana = 119;

class PotionTest : public itemtest::ItemUseFixture {
protected:
    // Level 60 lies above the late potion's top level of 50, so that potion is out of range unless
    // a test lowers the level. The maxima of 200 and 100 differ from the 210 and 110 in the first
    // test's reply, which shows that the reply's values replace them.
    void SetUp() override {
        ItemUseFixture::SetUp();
        kit.AddScript(kLifePotion, 24, {{kAttrCoolTime, 5000}}, "red").m_Sound1 = "drink.wav";
        kit.AddScript(kManaPotion, 25, {{kAttrCoolTime, 5000}}, "blue");
        kit.AddScript(kLatePotion, 24, {{kAttrLowestLevel, 1}, {kAttrHighestLevel, 50}}, "old");
        player.GetStats()->m_Level = 60;
        player.SetMaxHP(200);
        player.SetMaxMP(100);
    }
    // Keeps the order of play and drops effects played on anyone else.
    std::vector<int32_t> EffectsOnPlayer() const {
        std::vector<int32_t> out;
        for (const auto& [who, effect] : effects.played)
            if (who == &player) out.push_back(effect);
        return out;
    }

    // Chat expectations rely on these entries: text 1108 reads T1108.
    itemtest::ScopedTexts texts{{1108, 1503, 2314, 3509, 3513, 4102, 4103, 4104, 5002, 1400019}};
};

TEST_F(PotionTest, UseSendsTheRecordAppliesTheReplyAndCoolsTheGroup) {
    HalixItem* potion = Put(kLifePotion, 0x01020304, 1, 7, 3);
    HalixItem* other = Put(kLifePotion, 0x99, 1, 8, 2);
    reply::PotionValues v;
    v.sequence = 5;
    v.hp = 150;
    v.maxHp = 210;
    v.hpRestored = 50;
    v.mp = 80;
    v.maxMp = 110;
    server.Script(0x1413, reply::PotionUsed(0, potion->GetID(), 1, 7, v, 2));

    ASSERT_TRUE(items.UseItem(potion));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x1413);
    // Type and id go out low byte first: 0x2B0001 becomes 01 00 2B 00 and 0x01020304 becomes 04 03
    // 02 01, followed by inventory 1 and slot 7. The length 10 has to be given because the zero
    // bytes would otherwise end the string early.
    EXPECT_EQ(server.sent[0].body, std::string("\x01\x00\x2B\x00\x04\x03\x02\x01\x01\x07", 10));
    EXPECT_TRUE(items.IsRequestPending());
    EXPECT_TRUE(potion->IsInUse());

    server.Pump();
    EXPECT_EQ(potion->GetCurStack(), 2);
    EXPECT_EQ(player.GetHP(), 150);
    EXPECT_EQ(player.GetMaxHP(), 210);
    EXPECT_EQ(player.GetMP(), 80);
    EXPECT_EQ(player.GetMaxMP(), 110);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T4102 50 T4103"}) << "no mana line for 0 restored";
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"drink.wav"});
    EXPECT_EQ(EffectsOnPlayer(), std::vector<int32_t>{kEffectLife});
    ExpectLocksHold();

    // The group, not the item, cools: the other red potion waits too.
    chat.lines.clear();
    server.sent.clear();
    EXPECT_FALSE(items.UseItem(other));
    EXPECT_TRUE(server.sent.empty());
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1108"});
    EXPECT_EQ(sound.voices, std::vector<std::string>{"SystemVoice\\sys_voice07.wav"});
    EXPECT_FALSE(other->IsInUse());

    // The cool time of 5000 is in milliseconds, so 5.1 seconds is just past its end.
    clock.Advance(5.1);
    EXPECT_TRUE(items.UseItem(other));
    EXPECT_EQ(server.sent.size(), 1u);

    // The first potion sent in a run is traced, once.
    const std::string trace = ActivityTraceText();
    // Two potions have been sent by now, yet the line may stand in the trace only once.
    const size_t first = trace.find("Try use portion \n");
    EXPECT_NE(first, std::string::npos) << trace;
    EXPECT_EQ(trace.find("Try use portion \n", first + 1), std::string::npos) << trace;
}

TEST_F(PotionTest, TheLastPotionIsDeletedAndShowsTheLifeEffect) {
    // stackReplied is the count the server says is left. It decides the outcome: 0 empties the
    // slot, anything higher keeps the same item with that stack.
    struct Case {
        uint32_t type;
        int stackBefore;
        int stackReplied;
        bool kept;
        int32_t effect;
    } cases[] = {
        {kManaPotion, 1, 0, false, kEffectLife},  // used up: 118 even for mana
        {kManaPotion, 3, 2, true, kEffectMana},
        {kLifePotion, 2, 1, true, kEffectLife},
    };
    uint32_t id = 1;
    for (const Case& c : cases) {
        HalixItem* potion = Put(c.type, id++, 1, 3, c.stackBefore);
        effects.played.clear();
        server.Script(0x1413, reply::PotionUsed(0, potion->GetID(), 1, 3, {}, c.stackReplied));
        ASSERT_TRUE(items.TryUsePotion(potion));
        server.Pump();
        if (c.kept) {
            EXPECT_EQ(items.GetItem(1, 3), potion);
            EXPECT_EQ(potion->GetCurStack(), c.stackReplied);
            // Every case uses slot 3, so a potion that was kept has to make room for the next.
            items.DeleteSlotItem(potion, __LINE__, __FILE__, nullptr);
        } else {
            EXPECT_EQ(items.GetItem(1, 3), nullptr);
        }
        EXPECT_EQ(EffectsOnPlayer(), std::vector<int32_t>{c.effect}) << c.type << "/" << c.stackReplied;
        ExpectLocksHold();
        // The first two cases share kind 25, and the second would be refused while the 5 second
        // cool-down of the first still ran.
        clock.Advance(10.0);
    }
}

TEST_F(PotionTest, APotionWithoutItsScriptShowsNoEffectEvenWhenUsedUp) {
    testsupport::BugReportCapture reports;
    for (const int32_t left : {2, 0}) {
        // No script was added for type 0x2B00FF, so the item is built by hand. The stack left also
        // makes the ids differ: 42, then 40.
        const HalixID2 key(0x2B00FF, 40u + static_cast<uint32_t>(left));
        auto* potion = new HalixItem(key, nullptr);
        potion->SetAttribute(kItemAttrStack, 3);
        ASSERT_EQ(items.SetItem(1, 4, potion, nullptr), 1);
        effects.played.clear();
        // The result is applied directly, without a request. Zero left would normally show the
        // life effect, but here neither round may show one.
        ASSERT_TRUE(items.UsePotionResult(&player, 1, 150, 200, 50, 60, 100, 0, 1, 4, key.m_Type, key.m_ID,
                                          true, left));
        EXPECT_TRUE(EffectsOnPlayer().empty()) << "stack left " << left;
        if (left > 0) items.DeleteSlotItem(potion, __LINE__, __FILE__, nullptr);
    }
    EXPECT_EQ(player.GetHP(), 150) << "the values still apply";
}

// One potion serves all the cases, so each must be undone before the next. A refusal has to leave
// no request pending and send nothing; the item already marked as in use is refused without even a
// chat line.
TEST_F(PotionTest, RefusalsSendNothingAndLeaveNoMark) {
    HalixItem* potion = Put(kLatePotion, 5, 1, 4, 5);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> lines;
    } cases[] = {
        {"level above the range", [] {}, {"T1503"}},
        {"trade window", [&] { openWindows.insert(33); }, {"T2314"}},
        {"busy window", [&] { openWindows.insert(32); }, {"T3513"}},
        {"trading state", [&] { player.ForceState(0xD0002); }, {"T1400019"}},
        {"marked item", [&] { potion->SetInUse(true); }, {}},
    };
    for (const Case& c : cases) {
        // The expected text picks the setup. Only the T1503 case switches feature 19 on and uses
        // level 60; the others run at level 20 with it off, so the level cannot be what refuses
        // them.
        testsupport::ScopedFeatures range({{19, c.lines == std::vector<std::string>{"T1503"} ? 1 : 0}});
        player.GetStats()->m_Level = c.lines == std::vector<std::string>{"T1503"} ? 60 : 20;
        c.arrange();
        chat.lines.clear();
        EXPECT_FALSE(items.UseItem(potion)) << c.what;
        EXPECT_TRUE(server.sent.empty()) << c.what;
        EXPECT_EQ(chat.lines, c.lines) << c.what;
        EXPECT_FALSE(items.IsRequestPending()) << c.what;
        // Windows, player state and mark are put back, or the next case would be refused for the
        // wrong reason.
        openWindows.clear();
        player.ForceState(0x60006);
        potion->SetInUse(false);
    }
    // Without the range switch only the lowest level counts: level 60 may drink it.
    testsupport::ScopedFeatures noRange({{19, 0}});
    player.GetStats()->m_Level = 60;
    // Success here also shows that the five refusals started no cool-down for the potion.
    EXPECT_TRUE(items.UseItem(potion));
    EXPECT_EQ(server.sent.size(), 1u);
}

TEST_F(PotionTest, AFailedSendOrAnErrorReplyLeavesThePotionFree) {
    HalixItem* potion = Put(kLifePotion, 9, 1, 2, 4);
    // Only the first send fails. The next UseItem works without moving the clock, so the failure
    // left neither a pending request nor a cool-down.
    server.FailSends(1);
    EXPECT_FALSE(items.UseItem(potion));
    ExpectLocksHold();

    // Result code 69 is an error, so the stack of 3 in the reply is ignored and the potion keeps
    // its 4.
    server.Script(0x1413, reply::PotionUsed(69, potion->GetID(), 1, 2, {}, 3));
    ASSERT_TRUE(items.UseItem(potion));
    chat.lines.clear();
    server.Pump();
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T3509"});
    EXPECT_EQ(potion->GetCurStack(), 4);
    EXPECT_FALSE(items.IsCoolingDown(24)) << "only a confirmed use starts the cool-down";
    ExpectLocksHold();
}

TEST_F(PotionTest, NegativeValuesAreReportedAndStillApplied) {
    testsupport::BugReportCapture reports;
    HalixItem* potion = Put(kLifePotion, 9, 1, 2, 4);
    reply::PotionValues v;
    v.sequence = 3;
    // One negative value is enough for the report; the mana of 10 in the same reply is taken over
    // normally.
    v.hp = -5;
    v.maxHp = 100;
    v.mp = 10;
    v.maxMp = 100;
    server.Script(0x1413, reply::PotionUsed(0, potion->GetID(), 1, 2, v, 3));
    ASSERT_TRUE(items.UseItem(potion));
    server.Pump();
    EXPECT_EQ(player.GetHP(), 0) << "applied as it came (hit points never go below 0)";
    EXPECT_EQ(player.GetMP(), 10);
    EXPECT_EQ(reports.Count("error lifemana"), 1u);
    ExpectLocksHold();
}

TEST_F(PotionTest, AReplyForAPotionWeDoNotHoldChangesNothing) {
    testsupport::BugReportCapture reports;
    reply::PotionValues v;
    v.hp = 1;
    v.maxHp = 1;
    // Delivered without a request, for id 404, which is in no slot. The reply's 1 hit point must
    // not reach the player.
    FakeItemDisposer::Deliver(0x1413, reply::PotionUsed(0, HalixID2(kLifePotion, 404), 1, 2, v, 1).Bytes());
    EXPECT_NE(player.GetHP(), 1);
    EXPECT_EQ(reports.Count("Portion item use NULL"), 1u);
    // A cut reply is applied as well, its missing tail as zero: the same potion is still not held.
    FakeItemDisposer::Deliver(
        0x1413, reply::PotionUsed(0, HalixID2(kLifePotion, 404), 1, 2, v, 1).Bytes().substr(0, 39));
    // The count runs on from the first delivery, so 2 means one report for each reply.
    EXPECT_EQ(reports.Count("Portion item use NULL"), 2u);
}

TEST_F(PotionTest, LifeManaOfAnotherPlayer) {
    itemtest::UsePlayer other;
    other.SetKey(HalixID2(kPlayerType, 900));
    struct Case {
        int32_t kind;
        int32_t effect;
    } cases[] = {{24, kEffectLife}, {25, kEffectMana}, {83, kEffectMana}, {84, kEffectLife}};
    // The number rises with each call, 10 to 13, so that every case is accepted. The last call
    // then uses 1, which is older, and its 5 hit points must not replace the 40.
    uint32_t sequence = 10;
    for (const Case& c : cases) {
        effects.played.clear();
        // The kind alone picks the effect: 24 and 84 show life, 25 and 83 show mana, whatever the
        // values are.
        items.LifeManaResult(&other, sequence++, 40, 90, 30, 60, c.kind);
        EXPECT_EQ(other.GetHP(), 40);
        EXPECT_EQ(other.GetMaxHP(), 90);
        EXPECT_EQ(other.GetMP(), 30);
        EXPECT_EQ(other.GetMaxMP(), 60);
        ASSERT_EQ(effects.played.size(), 1u);
        EXPECT_EQ(effects.played[0].first, &other);
        EXPECT_EQ(effects.played[0].second, c.effect) << c.kind;
    }
    // An older sequence number is stale.
    items.LifeManaResult(&other, 1, 5, 90, 5, 60, 24);
    EXPECT_EQ(other.GetHP(), 40);
}

}  // namespace potiontest
