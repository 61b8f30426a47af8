/*
 * Follows attack results from their 0x1301 body to their effects. QueueFromMessage parses a body
 * into a pooled record and queues it under the attacker; the manager then hands the record out,
 * shows its hits as text or applies it. The effects are read in three places: the record's fields,
 * the call log of the fake link, and the messages the router delivers to a recording receiver.
 * Queueing a kill already logs calls, so several tests empty the log before the step they really
 * check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/FakeNetEntityLink.h"

namespace {

using fixtures::AttackFields;
using fixtures::HitFields;
using nettest::KeyText;

constexpr HalixID2 kMe{0x30101, 1};
constexpr HalixID2 kWolf{0x40001, 50};
constexpr HalixID2 kBear{0x40002, 51};
constexpr HalixID2 kRival{0x30201, 2};

// Records the state messages the router delivers.
class RecordingReceivers {
public:
    // The finder captures this object, so it must stay where it was built for as long as the
    // router delivers.
    explicit RecordingReceivers(CEntityMessageRouter& router) {
        // One receiver serves every key and is relabelled on each lookup, so a line names the key
        // that was looked up last. Since a receiver is found for any key, no message is lost for
        // want of one.
        router.SetFinder([this](const HalixID2& key) -> EntityMessageReceiver* {
            receiver.key = key;
            return &receiver;
        });
    }
    struct Receiver : EntityMessageReceiver {
        HalixID2 key;
        std::vector<std::string> got;
        // A line holds event, message number, receiver, sender and data in hex: "2 513
        // 40002:51<-40001:50 80001" is message 513 for the bear, sent by the wolf, with data
        // 0x80001.
        int ProcessEvent(int event, EntityMessage* m) override {
            char line[96];
            std::snprintf(line, sizeof(line), "%d %d %s<-%s %X", event, m->m_nMessage, KeyText(key).c_str(),
                          KeyText(m->m_Sender).c_str(), m->m_Data.Get());
            got.push_back(line);
            return 0;
        }
    } receiver;
};

class NetCommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        link.Add(kMe, "Me");
        link.Add(kWolf, "Wolf");
        link.Add(kBear, "Bear");
        link.Add(kRival, "Rival");
        // The key has to be in the scene as well, which the first Add above took care of;
        // otherwise the link reports no local player and attack results are not queued.
        link.local = kMe;
    }

    // The order of these members matters: the manager is built from the pool, the router from the
    // message pool and the receivers from the router, and they are destroyed the other way round.
    NetCommandPool pool{4};
    CNetCommandManager manager{pool};
    EntityMessagePool messagePool{8};
    CEntityMessageRouter router{messagePool};
    RecordingReceivers receivers{router};
    nettest::FakeNetEntityLink link;

    // What the attack result reader (entity library) does with a 0x1301 body.
    static void QueueAttackResult(const std::string& body) {
        AttackResultInfo info;
        info.QueueFromMessage(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()));
    }
};

// The fixed values turn up again in the expectations: sequence 7 and mana 40 are the second and
// last numbers in a line like "ApplyLifeMana 40002:51 0 7 0 40".
HitFields Hit(const HalixID2& target, uint32_t result, int32_t base, int32_t hp, int32_t extra = 0) {
    HitFields h;
    h.sequence = 7;
    h.type = target.m_Type;
    h.id = target.m_ID;
    h.result = result;
    h.base = base;
    h.extra = extra;
    h.hp = hp;
    h.mp = 40;
    h.value = 0x1234;
    h.flag = 9;
    return h;
}

// Code 0 stands for a plain attack, and a nonzero code is the skill used.
AttackFields Attack(const HalixID2& attacker, uint16_t code, std::vector<HitFields> hits, uint8_t kind = 1) {
    AttackFields f;
    f.type = attacker.m_Type;
    f.id = attacker.m_ID;
    f.kind = kind;
    f.code = code;
    f.value = 0xAB;
    f.hits = std::move(hits);
    return f;
}

TEST_F(NetCommandManagerTest, AttackResultBodyBecomesAQueuedCommandFieldByField) {
    link.windows.insert(12);
    // Two targets with different outcomes: the first takes 30 and has no hit points left, so it is
    // killed; the second takes 12 + 9 = 21, keeps 80 and is merely hit.
    AttackFields f = Attack(kWolf, 0x0401, {Hit(kMe, 0x101, 30, 0, -5), Hit(kBear, 0x101, 12, 80, 9)}, 3);
    f.aidItem = 0xCAFE;
    f.aidCount = 6;
    QueueAttackResult(fixtures::AttackResultBody(f));

    ASSERT_EQ(manager.CountCommands(kWolf), 1);
    NetCommandRecord* c = manager.GetFrontCommand(kWolf);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), NetCommandRecord::kAttackResult);
    EXPECT_EQ(c->m_Entity, kWolf);
    EXPECT_EQ(c->m_ActionKind, 3);
    EXPECT_EQ(c->m_ActionId, 0x0401);
    EXPECT_EQ(c->m_ActionValue, 0xABu);
    EXPECT_EQ(c->m_AidItemId, 0xCAFEu);
    EXPECT_EQ(c->m_AidItemCount, 6);
    ASSERT_EQ(c->m_TargetCount, 2);
    const HitResult& a = c->m_Targets[0];
    EXPECT_EQ(a.m_Target, kMe);
    EXPECT_EQ(a.m_Sequence, 7u);
    EXPECT_EQ(a.m_ResultCode, 0x101u);
    EXPECT_EQ(a.m_BaseDamage, 30);
    EXPECT_EQ(a.m_ExtraDamage, 0);  // negative extra counts as 0
    EXPECT_EQ(a.m_TotalDamage, 30);
    EXPECT_EQ(a.m_HitPointsLeft, 0);
    EXPECT_EQ(a.m_ManaLeft, 40);
    EXPECT_EQ(a.m_Value, 0x1234);
    // The body carries 9 here, and the record keeps it as a plain yes or no.
    EXPECT_EQ(a.m_Flag, 1);
    EXPECT_EQ(a.m_State, HitResult::kKilled);
    EXPECT_EQ(c->m_Targets[1].m_TotalDamage, 21);
    EXPECT_EQ(c->m_Targets[1].m_State, HitResult::kHit);
    EXPECT_EQ(c->m_Action.m_Actor, kWolf);
    EXPECT_EQ(c->m_Action.m_ActionType, NetCommandAction::kAttackAction);
    EXPECT_EQ(c->m_Action.m_TargetCount, 2);
    EXPECT_EQ(c->m_Action.m_FirstTarget, kMe);
    // These calls come without ApplyCommand having run: a kill of the local player is noted when
    // its message arrives, with the link's clock as the time.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"SetKilledAt 12.5", "AddKillRecord 40001:50 30101:1"}));
}

TEST_F(NetCommandManagerTest, AttackResultEdgesOfTheBody) {
    // The message about an excessive count is logged once until this reset, so an earlier test
    // could otherwise have used it up.
    ResetClientLogOnceForTesting();
    std::vector<std::string> logged;
    SetClientLogSink([&](std::string_view line) { logged.emplace_back(line); });
    std::vector<HitFields> hits;
    for (int i = 0; i < 10; ++i) hits.push_back(Hit(kBear, 0x101, i, 50, 4));
    AttackFields many = Attack(kRival, 0, hits);
    // Claims 200 hits where the body has 10. The record is expected to hold those ten, and the
    // index 9 checks below read the last one.
    many.count = 200;
    QueueAttackResult(fixtures::AttackResultBody(many));
    // The sink writes to a local vector by reference, so it is removed before that vector goes
    // away.
    SetClientLogSink(nullptr);
    NetCommandRecord* c = manager.GetFrontCommand(kRival);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_TargetCount, 10);
    EXPECT_EQ(c->m_Targets[9].m_BaseDamage, 9);
    EXPECT_EQ(c->m_Targets[9].m_ExtraDamage, 0);  // a plain attack has no extra damage
    EXPECT_EQ(logged.size(), 1u);

    // A short body reads as zeros; without a local player nothing is queued.
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0, {Hit(kMe, 0x101, 1, 5)})).substr(0, 30));
    EXPECT_EQ(manager.CountCommands(kWolf), 1);
    link.local = HalixID2();
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0, {Hit(kBear, 0x101, 1, 5)})));
    // Still the one command from the short body: the second attack left no trace in the queue.
    EXPECT_EQ(manager.CountCommands(kWolf), 1);
}

TEST_F(NetCommandManagerTest, BaseAndExtraDamageSaturateInsteadOfWrapping) {
    QueueAttackResult(fixtures::AttackResultBody(
        Attack(kWolf, 0x0401,
               {Hit(kBear, 0x101, INT32_MAX, 80, 9), Hit(kBear, 0x101, 9, 80, INT32_MAX),
                Hit(kBear, 0x101, INT32_MAX, 80, INT32_MAX), Hit(kBear, 0x101, INT32_MIN, 80, INT32_MAX)})));
    NetCommandRecord* c = manager.GetFrontCommand(kWolf);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_TargetCount, 4);
    EXPECT_EQ(c->m_Targets[0].m_TotalDamage, INT32_MAX);
    EXPECT_EQ(c->m_Targets[1].m_TotalDamage, INT32_MAX);
    EXPECT_EQ(c->m_Targets[2].m_TotalDamage, INT32_MAX);
    // INT32_MIN + INT32_MAX is -1, which fits and is kept as it is. A negative base is thus not
    // raised to 0, unlike a negative extra, and just sums beyond INT32_MAX are held at the limit.
    EXPECT_EQ(c->m_Targets[3].m_TotalDamage, -1);
}

TEST_F(NetCommandManagerTest, LocalAttackerSpendsAidItemsAndReselectsItsMarkOnAMiss) {
    // The number is the attribute the link reports: the item with 30 has its count updated, the
    // one with 5 does not.
    link.aidItems = {{0x70, 30}, {0x71, 5}};
    AttackFields aid = Attack(kMe, 0, {Hit(kWolf, 0x101, 1, 9), Hit(kBear, 0x001, 1, 9)}, 2);
    aid.aidItem = 0x70;
    aid.aidCount = 3;
    QueueAttackResult(fixtures::AttackResultBody(aid));
    EXPECT_EQ(link.Take(), std::vector<std::string>{"SetAidItemCount 112 3"});  // only the 0x100 target
    aid.aidItem = 0x71;  // an item of another kind is left alone
    QueueAttackResult(fixtures::AttackResultBody(aid));
    EXPECT_TRUE(link.Take().empty());

    link.markTarget = kBear;
    // The swing at the wolf has result 0x202, so the current target is dropped first and the
    // marked bear selected after it. The order is part of the expectation.
    QueueAttackResult(fixtures::AttackResultBody(Attack(kMe, 0, {Hit(kWolf, 0x202, 0, 9)})));
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"ClearTargets", "SelectTargetChecked 40002:51"}));
    link.scene[kMe].state = StateID(0x20001);  // state family 2 keeps the target
    QueueAttackResult(fixtures::AttackResultBody(Attack(kMe, 0, {Hit(kWolf, 0x202, 0, 9)})));
    EXPECT_TRUE(link.Take().empty());
}

TEST_F(NetCommandManagerTest, FrontCommandKeepsArrivalOrderAndDropsWhatHasNothingToShow) {
    // Result 0x201 has nothing to show, so this oldest command is the one to be dropped.
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0, {Hit(kMe, 0x201, 0, 9)})));
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0, {Hit(kMe, 0x101, 11, 9)})));
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0, {Hit(kMe, 0x101, 22, 9)})));
    ASSERT_EQ(manager.CountCommands(kWolf), 3);
    const int freeBefore = pool.FreeCount();
    // Getting the front command is not a plain read: it takes out leading commands with nothing to
    // show and returns their records to the pool. Here three commands become two, one more record
    // is free, and the hit for 11 comes first.
    NetCommandRecord* first = manager.GetFrontCommand(kWolf);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Targets[0].m_BaseDamage, 11);
    EXPECT_EQ(manager.CountCommands(kWolf), 2);
    EXPECT_EQ(pool.FreeCount(), freeBefore + 1);
    manager.RemoveCommand(first);
    EXPECT_EQ(manager.GetFrontCommand(kWolf)->m_Targets[0].m_BaseDamage, 22);

    // Each row: first target's result, attack kind, action code, target in scene -> presentable.
    struct Row {
        uint32_t result;
        uint8_t kind;
        uint16_t code;
        bool inScene;
        bool presentable;
    } rows[] = {
        {0x101, 1, 0, true, true},      {0x205, 1, 0, true, false}, {0x202, 1, 0, true, false},
        {0x101, 1, 0, false, false},    {0x205, 4, 0, false, true}, {0x202, 3, 0x4A81, true, false},
        {0x10A, 3, 0x4A81, true, true},
    };
    for (const Row& row : rows) {
        NetCommandRecord r{};
        r.m_FirstWord = NetCommandRecord::kAttackResult;
        r.m_ActionKind = row.kind;
        r.m_ActionId = row.code;
        r.m_TargetCount = 1;
        r.m_Targets[0].m_ResultCode = row.result;
        r.m_Targets[0].m_Target = row.inScene ? kBear : HalixID2(0x40009, 999);
        EXPECT_EQ(r.HasPresentableHit(), row.presentable) << std::hex << row.result << " " << row.code;
    }
    NetCommandRecord none{};
    // With no targets the statement holds for want of a counterexample, so it is no proof that
    // anything died.
    EXPECT_TRUE(none.AreAllTargetsKilled());
    EXPECT_FALSE(none.HasPresentableHit());
}

TEST_F(NetCommandManagerTest, LeftoverCommandsWithAnUnlistedSkillStayAtTheFront) {
    // Not presentable, but a skill outside the list still has to be played.
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0x4A81, {Hit(kMe, 0x203, 0, 9)})));
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0x0123, {Hit(kMe, 0x203, 0, 9)})));
    NetCommandRecord* front = manager.GetFrontCommand(kWolf);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->m_ActionId, 0x0123);
    // Code 0x4A81 is on the list, so its command was dropped, while 0x0123 kept its place although
    // its result is the same 0x203.
    EXPECT_EQ(manager.CountCommands(kWolf), 1);
}

TEST_F(NetCommandManagerTest, ShowHitResultLinesPerResultCodeAndSide) {
    // Code 0x0999 is left out on purpose of the name table: its row gets damage numbers but no
    // chat line.
    link.skills = {{0x0123, "Fang"}, {0x4A81, "Claw"}};
    // Each hit has base 30, and skills add 5. A listed skill by the local player prints the parts,
    // "30 + Claw 5", while a skill against the player prints the sum, 35. The last number of a
    // damage line is the code in decimal, 0x4A81 as 19073. A critical hit changes the style from 0
    // to 4, and a fight between others gets numbers without chat.
    struct Case {
        const char* what;
        HalixID2 attacker;
        HalixID2 target;
        uint32_t result;
        uint16_t code;
        std::vector<std::string> calls;
    } cases[] = {
        {"plain hit by me",
         kMe,
         kWolf,
         0x101,
         0,
         {"Damage 40001:50 [30] [] 0 0.12 0", "Chat 9 Wolf<1201> 30%s%n"}},
        {"critical on me",
         kWolf,
         kMe,
         0x102,
         0,
         {"Damage 30101:1 [30] [] 4 0.12 0", "Chat 9 Wolf<1207> 30<1203>", "SetPendingTarget 40001:50",
          "OpenWindow 20 0"}},
        {"listed skill by me",
         kMe,
         kWolf,
         0x101,
         0x4A81,
         {"Damage 40001:50 [30] [5] 0 0.12 19073", "Chat 9 Wolf<1201> 30 + Claw 5 %s%n"}},
        {"skill on me",
         kWolf,
         kMe,
         0x101,
         0x0123,
         {"Damage 30101:1 [30] [5] 0 0.12 291", "Chat 9 Wolf<1205> Fang<1206> 35<1203>",
          "SetPendingTarget 40001:50", "OpenWindow 20 0"}},
        {"unknown skill by me: numbers, no line",
         kMe,
         kWolf,
         0x101,
         0x0999,
         {"Damage 40001:50 [30] [5] 0 0.12 2457"}},
        {"silent skill 308", kMe, kWolf, 0x101, 308, {}},
        {"dodge by me", kMe, kWolf, 0x103, 0, {"Strike 40001:50 [] 1 0.12 0", "Chat 9 Wolf <1603>"}},
        {"block on me",
         kWolf,
         kMe,
         0x104,
         0,
         {"Strike 30101:1 [] 3 0.12 0", "Chat 9 Wolf <1605>", "SetPendingTarget 40001:50",
          "OpenWindow 20 0"}},
        {"0x10A by me",
         kMe,
         kWolf,
         0x10A,
         0,
         {"Damage 40001:50 [30] [] 0 0.12 0", "Chat 9 Wolf<1201> 30%s%n", "Chat 9 Wolf<4313>"}},
        {"between others", kBear, kWolf, 0x101, 0, {"Damage 40001:50 [30] [] 0 0.12 0"}},
    };
    for (const Case& c : cases) {
        // A held target would suppress the SetPendingTarget and OpenWindow lines that the rows
        // with the player as victim expect.
        link.target = HalixID2();
        NetCommandRecord r{};
        r.m_FirstWord = NetCommandRecord::kAttackResult;
        r.m_Entity = c.attacker;
        r.m_ActionId = c.code;
        r.m_TargetCount = 1;
        HitResult& h = r.m_Targets[0];
        h.m_Target = c.target;
        h.m_ResultCode = c.result;
        h.m_BaseDamage = 30;
        h.m_ExtraDamage = c.code ? 5 : 0;
        h.m_TotalDamage = h.m_BaseDamage + h.m_ExtraDamage;
        manager.ShowHitResult(&r, 0);
        EXPECT_EQ(link.Take(), c.calls) << c.what;
        // The flag is set even for rows that print nothing, such as skill 308, so a silent hit
        // counts as shown.
        EXPECT_EQ(r.m_bShown, 1) << c.what;
    }
}

TEST_F(NetCommandManagerTest, ShowHitResultIndexAndShownFlag) {
    link.target = kWolf;  // a held target: no auto-target
    link.hitNotice = 3;
    NetCommandRecord r{};
    r.m_FirstWord = NetCommandRecord::kAttackResult;
    r.m_Entity = kWolf;
    r.m_TargetCount = 2;
    for (HitResult& h : r.m_Targets) {
        h.m_Target = kMe;
        h.m_ResultCode = 0x101;
        h.m_TotalDamage = 4;
    }
    manager.ShowHitResult(&r, 2);  // == target count
    manager.ShowHitResult(&r, -1);
    EXPECT_TRUE(link.Take().empty());
    // Showing the first of two targets leaves the record unfinished; the flag is set when the last
    // index has been shown. The hit on the local player also moves the notice state from 3 to 4.
    manager.ShowHitResult(&r, 0);
    EXPECT_EQ(r.m_bShown, 0);
    EXPECT_EQ(link.hitNotice, 4);
    manager.ShowHitResult(&r, 1);
    EXPECT_EQ(r.m_bShown, 1);
    link.Take();
    // Once the record counts as shown, asking for the same index again prints nothing.
    manager.ShowHitResult(&r, 1);
    EXPECT_TRUE(link.Take().empty());

    NetCommandRecord empty{};
    empty.m_FirstWord = NetCommandRecord::kAttackResult;
    // A record without targets and a null record are both accepted and cause no calls.
    manager.ShowHitResult(&empty, 0);
    manager.ShowHitResult(nullptr, 0);
    // The flag is cleared so that it cannot be what keeps the next call silent. The suppressed
    // state sits on target 0, yet it silences index 1 as well.
    r.m_bShown = 0;
    r.m_Targets[0].m_State = HitResult::kSuppressed;
    manager.ShowHitResult(&r, 1);
    EXPECT_TRUE(link.Take().empty());
}

TEST_F(NetCommandManagerTest, ApplyingAKillSendsTheDeathStateAndExecutesTheSkill) {
    QueueAttackResult(fixtures::AttackResultBody(
        Attack(kWolf, 0x0123, {Hit(kBear, 0x101, 50, 0), Hit(HalixID2(0x40009, 9), 0x101, 1, 0)})));
    NetCommandRecord* c = manager.GetFrontCommand(kWolf);
    ASSERT_NE(c, nullptr);
    // Drops whatever queueing the kill has logged, so the lines below come from ApplyCommand
    // alone.
    link.Take();
    manager.ApplyCommand(c);
    EXPECT_EQ(manager.CountCommands(kWolf), 0);
    // The second target, 40009:9, is not in the scene and gets no line. The skill is executed once
    // for the command, not once per target; 291 is 0x0123.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{"ApplyLifeMana 40002:51 0 7 0 40",
                                                     "ExecuteNetCommand 40001:50 291 kind 1"}));
    // Just the bear is told, since its hit points fell to 0 and it still exists. The attacker is
    // named as the sender.
    EXPECT_EQ(receivers.receiver.got, std::vector<std::string>{"2 513 40002:51<-40001:50 80001"});
    manager.ApplyCommand(c);  // no longer queued
    EXPECT_TRUE(link.Take().empty());
}

TEST_F(NetCommandManagerTest, ApplyAllCommandsRunsEveryKindInOrder) {
    // AddCommand hands the record over to the manager, which returns it to the pool after use, so
    // the caller does not release it.
    auto action = [&](uint16_t code, uint8_t type) {
        NetCommandRecord* r = pool.Acquire();
        r->m_FirstWord = NetCommandRecord::kAction;
        r->m_Entity = kRival;
        r->m_ActionId = code;
        r->m_Action.m_ActionCode = code;
        r->m_Action.m_ActionType = type;
        manager.AddCommand(r);
        return r;
    };
    action(0x0301, NetCommandAction::kAttackAction);
    QueueAttackResult(fixtures::AttackResultBody(Attack(kRival, 0, {Hit(kWolf, 0x101, 3, 60)})));
    action(0x0302, NetCommandAction::kSkillEnd);
    action(0x0303, NetCommandAction::kSkillCommand);
    link.Take();
    manager.ApplyAllCommands(kRival);
    EXPECT_EQ(manager.CountCommands(kRival), 0);
    // Each kind leaves its own trace, in the order of arrival: 769 is 0x0301, the plain hit leaves
    // 60 hit points, 770 is 0x0302. The skill command 0x0303 adds no line, and the current command
    // is cleared once after the whole queue.
    EXPECT_EQ(link.Take(), (std::vector<std::string>{
                               "ExecuteNetCommand 30201:2 769 kind 0", "ApplyLifeMana 40001:50 0 7 60 40",
                               "HandleSkillEnd 30201:2 770", "ClearCurrentCommand 30201:2"}))
        << "the entity's current command went back to the pool with the rest";
    // The target kept 60 hit points, so no death state is sent.
    EXPECT_TRUE(receivers.receiver.got.empty());
}

TEST_F(NetCommandManagerTest, CancelSkillCommandWithdrawsTheFirstMatchingSkillCommand) {
    link.skills = {{0x0555, "Bolt"}};
    // The code goes into m_ActionId alone, so that is the field a cancellation has to match.
    auto add = [&](const HalixID2& who, uint16_t code, uint8_t type) {
        NetCommandRecord* r = pool.Acquire();
        r->m_FirstWord = NetCommandRecord::kAction;
        r->m_Entity = who;
        r->m_ActionId = code;
        r->m_Action.m_ActionType = type;
        manager.AddCommand(r);
    };
    // The same code as an attack action stands first in the queue and must be passed over: the
    // action type has to match too. Of the two skill commands behind it one is withdrawn, which
    // leaves two of three.
    add(kMe, 0x0555, NetCommandAction::kAttackAction);
    add(kMe, 0x0555, NetCommandAction::kSkillCommand);
    add(kMe, 0x0555, NetCommandAction::kSkillCommand);
    std::string body(10, '\0');
    // The skill code is a 16-bit value at offset 8, so ten bytes are the least the message needs.
    // With nine its upper byte is missing.
    fixtures::PutU16(body, 8, 0x0555);
    manager.CancelSkillCommand(kMe, reinterpret_cast<const uint8_t*>(body.data()), 10);
    EXPECT_EQ(manager.CountCommands(kMe), 2);
    EXPECT_EQ(link.Take(), std::vector<std::string>{"ClearPendingSkill"});
    manager.CancelSkillCommand(kMe, reinterpret_cast<const uint8_t*>(body.data()), 9);  // short: nothing
    EXPECT_EQ(manager.CountCommands(kMe), 2);
}

TEST_F(NetCommandManagerTest, PendingKillOnEffectTarget) {
    QueueAttackResult(fixtures::AttackResultBody(Attack(kWolf, 0, {Hit(kBear, 0x101, 3, 0)})));
    // The queued hit is a kill, but the bear is not yet an effect target of the wolf; both
    // conditions are needed. The rival has nothing queued and stays false.
    EXPECT_FALSE(manager.HasPendingKillOnEffectTarget(kWolf));
    link.effectTargets.insert({kWolf, kBear});
    EXPECT_TRUE(manager.HasPendingKillOnEffectTarget(kWolf));
    EXPECT_FALSE(manager.HasPendingKillOnEffectTarget(kRival));
}

TEST(NetCommandPoolTest, HandsOutTheLastReleasedRecordResetAndGrowsByThirty) {
    NetCommandPool pool(1);
    NetCommandRecord* a = pool.Acquire();
    EXPECT_EQ(a->Kind(), NetCommandRecord::kEmpty);
    EXPECT_EQ(pool.FreeCount(), 0);
    NetCommandRecord* b = pool.Acquire();
    // The pool was empty, so it grew by 30 and handed one out, leaving 29. The first record is
    // still used afterwards, so growing must not move the records already given out.
    EXPECT_EQ(pool.FreeCount(), NetCommandPool::kGrowCount - 1);
    // An empty record: kind 2, no owner, no targets, the flag byte 0 and the state byte 5.
    for (const NetCommandRecord* r : {a, b}) {
        EXPECT_EQ(r->Kind(), NetCommandRecord::kEmpty);
        EXPECT_TRUE(r->m_Entity.IsNull());
        EXPECT_EQ(r->m_TargetCount, 0);
        EXPECT_EQ(r->m_Spare, 0);
        EXPECT_EQ(r->m_SkillState, 5);
    }
    EXPECT_EQ(NetCommandRecord().m_SkillState, 5) << "a record is built empty";
    // Spoils the fields that the checks below expect to be empty again, so a value that survives
    // the round trip through the pool is noticed.
    a->m_FirstWord = NetCommandRecord::kAttackResult;
    a->m_Entity = kWolf;
    a->m_TargetCount = 3;
    a->m_Targets[0].m_State = HitResult::kAlwaysShown;
    a->m_bShown = 1;
    a->m_SkillState = 1;
    pool.Release(a);
    NetCommandRecord* again = pool.Acquire();
    // The last record released is the first handed out, ahead of the 29 that were already free.
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Kind(), NetCommandRecord::kEmpty);
    EXPECT_TRUE(again->m_Entity.IsNull());
    EXPECT_EQ(again->m_TargetCount, 0);
    EXPECT_EQ(again->m_Targets[0].m_State, 0u);
    EXPECT_EQ(again->m_bShown, 0);
    EXPECT_EQ(again->m_SkillState, 5);
    pool.Release(again);
    pool.Release(b);
}

}  // namespace
