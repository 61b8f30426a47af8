/*
 * Puts a local player and its targets on flat ground and checks how the entity methods choose
 * attack requests, refusal codes, chase states and queued commands. The fixture fills the global
 * hook tables with lambdas that read and write its own fields, so a test sets fields, calls an
 * entity method and then reads the fields or the recorded messages. Because the tables are global,
 * the fixture's destructor has to put the defaults back. A second fixture adds a command manager
 * on top and starts queued skill and attack records, partly against a clock that the test moves by
 * hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entity/EntityMovement.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityHitHooks.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/AttackRequestReader.h"
#include "net/CNetCommandManager.h"
#include "support/BugReportCapture.h"
#include "support/FlatEntityWorld.h"
#include "support/PageAttributes.h"
#include "support/RecordingServices.h"

namespace {

using testsupport::FlatWorldEntity;

// The upper 16 bits of a type are its kind: 0x330001 >> 16 is 51 and 0x410001 >> 16 is 65, as the
// permission table below names them. These three are kinds 3, 4 and 5.
constexpr uint32_t kPlayer = 0x30104, kMonster = 0x40001, kNpc = 0x50001;
constexpr float kRange = 150.0f;  // the template range of monsters and the player's weapon

// One recorded message. The body is a copy, so it can be read after the sender's payload is gone;
// it stays empty for ids without an entry in kSizes.
struct PursuitSent {
    uint16_t id;
    std::vector<uint8_t> body;
};

// The local player on flat ground, with the targeting state, the item, guild and party answers and
// the messages sent all held by the test.
struct PursuitTest : ::testing::Test {
    PursuitTest() {
        me = world.Add(kPlayer, 1, At(0));
        world.SetLocalPlayer(me);
        // Level 40 passes the level checks; the tests drop one side to 29 to be refused.
        me->GetStats()->m_Level = 40;

        GetNetEntityStateHooks().send = [this](uint16_t id, const void* payload) {
            // The hook gets a bare pointer with no length, so the byte count must come from this
            // table. An entry larger than the real payload would read past its end. An id not
            // listed, such as 0x1308, is still recorded, but without a body.
            static const std::map<uint16_t, size_t> kSizes = {{0x1307, 25}, {0x1407, 8}, {0x1D0C, 4}};
            PursuitSent s{id, {}};
            auto size = kSizes.find(id);
            if (size != kSizes.end()) {
                const auto* b = static_cast<const uint8_t*>(payload);
                s.body.assign(b, b + size->second);
            }
            sent.push_back(s);
            return 0;
        };
        GetNetEntityStateHooks().hasSkillEffect = [this](const NetEntityClass2* e, uint32_t skill) {
            return e == me && effects.count(skill) != 0;
        };
        NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
        // Only the local player has a targeting state here: other entities read 0, and the setter
        // below drops what is written for them.
        h.targetState = [this](const NetEntityClass2* e) { return e == me ? targetState : 0; };
        h.setTargetState = [this](NetEntityClass2* e, int32_t s) {
            if (e == me) targetState = s;
        };
        h.setMarkTarget = [this](NetEntityClass2*, const HalixID2& id) { mark = id; };
        h.isForceAttack = [this] { return force; };
        // Every entity gets the same weapon answer, so the reach in these tests is 150 whoever
        // asks.
        h.weapon = [this](const NetEntityClass2*, float* range, bool* isRanged) {
            *range = kRange;
            *isRanged = ranged;
            return true;
        };
        h.checkAmmo = [this](const NetEntityClass2*) { return ammoError; };
        // Membership and grade are matched on the serial alone, not the type. Entities in one test
        // therefore need distinct serials, and 0 in the matching field means nobody.
        h.isPartyMember = [this](const NetEntityClass2* e) { return e->GetID().m_ID == partyMember; };
        h.isMyGuild = [this](const NetEntityClass2* e) { return e->GetID().m_ID == guildMember; };
        h.sendPickUp = [this](const HalixID2& id) { pickUps.push_back(id); };
        // A set counts as held when its letter occurs in the string, so an empty string holds
        // none.
        GetNetEntityStateHooks().hasEffectFromSet = [this](const NetEntityClass2*, char set) {
            return sets.find(set) != std::string::npos;
        };
        h.skillCastTimeMs = [this](const NetEntityClass2*, uint16_t, int) { return castMs; };
        h.skillAnimation = [this](NetEntityClass2*, uint16_t, bool) { return animation; };
        GetEntityMovementHooks().playerGrade = [this](NetEntityClass2& e) {
            return e.GetID().m_ID == gradedSerial ? grade : 0;
        };
        GetEntityMovementHooks().isAutoMode = [this] { return autoMode; };
    }
    // The lambdas hold a pointer to this fixture. Left in the global tables they would be called
    // on a destroyed object by the next test. The body runs before the members are destroyed, so
    // the hooks go first.
    ~PursuitTest() override {
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        GetNetEntityPursuitHooks() = NetEntityPursuitHooks{};
        GetNetEntityHitHooks() = NetEntityHitHooks{};
        GetEntityMovementHooks() = EntityMovementHooks{};
    }

    // The player stands at offset 0 and the offset runs along x only, so the argument is also the
    // distance to the player.
    static D3DXVECTOR3 At(float dx) { return D3DXVECTOR3(1000.0f + dx, 50.0f, 1000.0f); }
    // Adds an entity and makes it the current target. Earlier targets stay in the world, so
    // callers pass a new serial each time.
    FlatWorldEntity* Target(uint32_t type, uint32_t serial, float distance) {
        FlatWorldEntity* t = world.Add(type, serial, At(distance));
        t->GetStats()->m_Level = 40;
        targeting.target = t->GetID();
        return t;
    }
    // Marks the page's cell under a position as a safe zone.
    void SafeZoneAt(const D3DXVECTOR3& p) {
        // One byte per cell of 100 units, 512 cells to a row. The player at (1000, 1000) is in
        // cell 10 + 512 * 10 = 5130, and a target 100 away is in 5131, so either can be in a safe
        // zone without the other. The position must lie on page (0, 0).
        std::vector<uint8_t> bits(512 * 512, 0);
        bits[static_cast<size_t>(p.x / 100.0f) + 512 * static_cast<size_t>(p.z / 100.0f)] = 2;
        testsupport::LoadPageAttributes(*world.ground.terrain.PeekPage(0, 0), bits);
    }
    std::vector<uint16_t> SentIds() const {
        std::vector<uint16_t> ids;
        for (const PursuitSent& s : sent) ids.push_back(s.id);
        return ids;
    }

    testsupport::FlatEntityWorld world;
    FlatWorldEntity* me = nullptr;
    std::vector<PursuitSent> sent;
    std::set<uint32_t> effects;
    // As the tests use it: 1 an attack is wanted, 2 the request is sent, 3 chasing, 4 a pick-up is
    // pending, 6 a use is pending, 0 nothing left to do.
    int32_t targetState = 1;
    HalixID2 mark;
    bool force = false, ranged = false, autoMode = false;
    int ammoError = 0;
    uint32_t partyMember = 0, guildMember = 0, gradedSerial = 0;
    int32_t grade = 0;
    std::vector<HalixID2> pickUps;
    std::string sets = "C";
    int32_t castMs = 0;
    // Any value from 0 up is used as an animation; -1 stands for none.
    int32_t animation = 0;

    // The targeting state of the local player and the use item.
    struct Targeting : testsupport::FakeTargeting {
        HalixID2 GetTarget(const NetEntityClass2*) override { return target; }
        HalixID2 GetSelectedTarget(const NetEntityClass2*) override { return selected; }
        void SetTarget(NetEntityClass2*, const HalixID2& id) override { target = id; }
        // Drops the target but keeps the selection, and counts the calls so that a test can tell a
        // chase that was given up from one that goes on.
        void ClearTargets(NetEntityClass2*) override {
            target.Reset();
            ++clears;
        }
        bool HasUserControl() override { return true; }
        HalixID2 target, selected;
        int clears = 0;
    } targeting;
    struct Items : testsupport::FakeItemWindows {
        bool IsUseItemIdle(const NetEntityClass2*) override { return idle; }
        bool IsUseItemCasting(const NetEntityClass2*) override { return riding; }
        bool idle = true, riding = false;
    } items;
    testsupport::FakeSkills skills;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
};

// The wolf stands at 200, outside the weapon range of 150 but inside the margin that the
// permission check allows, so the request still goes out.
TEST_F(PursuitTest, TheAttackRequestCarriesTargetKindPositionAndForceByteAndMarksTheTarget) {
    FlatWorldEntity* wolf = Target(kMonster, 7, 200.0f);
    force = true;
    ASSERT_TRUE(me->SendAttackRequest());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1307);
    fixtures::AttackRequestFields f;
    ASSERT_TRUE(fixtures::ReadAttackRequest(sent[0].body.data(), sent[0].body.size(), &f));
    EXPECT_EQ(f.targetType, kMonster);
    EXPECT_EQ(f.targetSerial, 7u);
    EXPECT_EQ(f.attackKind, 1);
    // The position sent is the player's own: the wolf's x would be 1200.
    EXPECT_FLOAT_EQ(f.x, 1000.0f);
    EXPECT_FLOAT_EQ(f.z, 1000.0f);
    EXPECT_EQ(f.forceAttack, 1);
    EXPECT_EQ(targetState, 2);
    EXPECT_EQ(mark, wolf->GetID());

    // A ranged weapon asks kind 2; an ammunition error sends nothing and ends the pursuit.
    sent.clear();
    // The first request moved the state to 2; it goes back to 1 so that this one starts from the
    // same situation.
    targetState = 1;
    ranged = true;
    ASSERT_TRUE(me->SendAttackRequest());
    ASSERT_TRUE(fixtures::ReadAttackRequest(sent[0].body.data(), sent[0].body.size(), &f));
    EXPECT_EQ(f.attackKind, 2);
    sent.clear();
    targetState = 1;
    ammoError = 3;
    EXPECT_FALSE(me->SendAttackRequest());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(targeting.target.IsNull());
}

TEST_F(PursuitTest, PermissionCodesFollowTheirOrder) {
    // One row is one changed condition. The setup runs after the target exists, so it can use the
    // target's serial or position; a null setup leaves the plain state. Code 0 means the attack is
    // allowed.
    struct Case {
        const char* name;
        uint32_t type;
        float distance;
        std::function<void(PursuitTest&, FlatWorldEntity*)> setup;
        uint8_t code;
    };
    using W = FlatWorldEntity*;
    // Distances traced: 150 + 500 = 650, so 649 passes and 651 gives 13; inside a fence 150 + 100
    // = 250, so 300 gives 13 as well. Another player needs a cause, either being selected or the
    // force flag, while an NPC stays refused even with force.
    const Case cases[] = {
        {"monster in reach", kMonster, 100, nullptr, 0},
        {"use item busy", kMonster, 100, [](PursuitTest& t, W) { t.items.idle = false; }, 25},
        {"own grade", kMonster, 100, [](PursuitTest& t, W) { t.gradedSerial = 1, t.grade = 11; }, 19},
        {"own grade 200", kMonster, 100, [](PursuitTest& t, W) { t.gradedSerial = 1, t.grade = 200; }, 0},
        {"not attack state", kMonster, 100, [](PursuitTest& t, W) { t.targetState = 5; }, 16},
        {"held effect", kMonster, 100, [](PursuitTest& t, W) { t.effects.insert(32789); }, 27},
        // Reach is 150; the margin is 500, 100 inside a fence.
        {"just inside margin", kMonster, 649, nullptr, 0},
        {"beyond margin", kMonster, 651, nullptr, 13},
        {"fence margin", kMonster, 300, [](PursuitTest& t, W) { t.effects.insert(1070); }, 13},
        {"target in safe zone first", kMonster, 100,
         [](PursuitTest& t, W w) { t.SafeZoneAt(w->GetPosition()); }, 18},
        {"own safe zone", kMonster, 300, [](PursuitTest& t, W) { t.SafeZoneAt(t.me->GetPosition()); }, 12},
        {"own level", kPlayer, 100, [](PursuitTest& t, W) { t.me->GetStats()->m_Level = 29; }, 20},
        {"party member", kPlayer, 100, [](PursuitTest& t, W w) { t.partyMember = w->GetID().m_ID; }, 6},
        {"target grade", kPlayer, 100,
         [](PursuitTest& t, W w) { t.gradedSerial = w->GetID().m_ID, t.grade = 11; }, 10},
        {"target level", kPlayer, 100, [](PursuitTest&, W w) { w->GetStats()->m_Level = 29; }, 11},
        {"own guild", kPlayer, 100, [](PursuitTest& t, W w) { t.guildMember = w->GetID().m_ID; }, 21},
        {"player without cause", kPlayer, 100, nullptr, 14},
        {"selected player", kPlayer, 100, [](PursuitTest& t, W w) { t.targeting.selected = w->GetID(); }, 0},
        {"forced player", kPlayer, 100, [](PursuitTest& t, W) { t.force = true; }, 0},
        {"npc even when forced", kNpc, 100, [](PursuitTest& t, W) { t.force = true; }, 14},
        {"kind 51 without force", 0x330001, 100, nullptr, 14},
        {"kind 51 with force", 0x330001, 100, [](PursuitTest& t, W) { t.force = true; }, 0},
        {"own guild building", 0x470001, 100, [](PursuitTest& t, W w) { t.guildMember = w->GetID().m_ID; },
         32},
        {"kind 65", 0x410001, 100, nullptr, 0},
    };
    // Raised before use, so the targets begin at 11 and cannot be mistaken for the player's serial
    // 1 in the grade, party and guild answers.
    uint32_t serial = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatWorldEntity* target = Target(c.type, ++serial, c.distance);
        if (c.setup) c.setup(*this, target);
        EXPECT_EQ(me->CheckAttackPermission(), c.code);
        // Back to the plain state for the next case; the target steps out of everyone's way.
        world.graph.SetEntityPosition(target, 40000, 50, 40000);
        // The attributes belong to the terrain page, not to the target, so a safe zone set by one
        // row would otherwise stay for the rows after it.
        testsupport::LoadPageAttributes(*world.ground.terrain.PeekPage(0, 0), {});
        effects.clear();
        items.idle = true;
        targetState = 1;
        force = false;
        // The grade itself keeps its last value; with gradedSerial at 0 it no longer applies to
        // anyone.
        partyMember = guildMember = gradedSerial = 0;
        targeting.selected.Reset();
        me->GetStats()->m_Level = 40;
    }
    // An id that no entity in the world has: the target is set but cannot be found.
    targeting.target = HalixID2(kMonster, 404);
    EXPECT_EQ(me->CheckAttackPermission(), 17);
    FlatWorldEntity* other = world.Add(kPlayer, 5, At(50));
    // The fake targeting ignores who asks, so this player has the same missing target, and its
    // targeting state reads 0. The answer is still 15, so the check for the local player comes
    // before codes 16 and 17.
    EXPECT_EQ(other->CheckAttackPermission(), 15);
}

TEST_F(PursuitTest, RefusalsPrintTheirTextAndEndThePursuitExceptOutOfReach) {
    // At 2000 the target is far beyond 650, which is code 13. This refusal is silent and keeps the
    // target, so the player can still walk up to it.
    FlatWorldEntity* far = Target(kMonster, 2, 2000);
    EXPECT_FALSE(me->SendAttackRequest());
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_EQ(targeting.target, far->GetID());

    FlatWorldEntity* young = Target(kPlayer, 3, 100);
    young->GetStats()->m_Level = 29;
    EXPECT_FALSE(me->SendAttackRequest());
    ASSERT_EQ(chat.lines.size(), 1u);
    // The text begins with the level limit, which the target's level 29 just misses.
    EXPECT_EQ(chat.lines[0].substr(0, 2), "30");
    EXPECT_EQ(chat.kinds[0], 12);
    EXPECT_TRUE(targeting.target.IsNull());

    // The refusal above cleared the target, so a new one is needed to get as far as the safe zone
    // check.
    Target(kMonster, 4, 100);
    SafeZoneAt(me->GetPosition());
    EXPECT_FALSE(me->SendAttackRequest());
    // Stops here if no voice was played, because back() on an empty vector is undefined.
    ASSERT_FALSE(sound.voices.empty());
    EXPECT_EQ(sound.voices.back(), "SystemVoice\\sys_voice31.wav");
    EXPECT_TRUE(sent.empty());
}

TEST_F(PursuitTest, TheAutomaticChaseGivesUpAtReachPlus3000) {
    autoMode = true;
    // Reach is the 150 range (no collision radii here).
    FlatWorldEntity* wolf = Target(kMonster, 2, 150 + 2999);
    targetState = 3;
    me->UpdateTargetPursuit();
    EXPECT_EQ(targeting.clears, 0);
    EXPECT_EQ(targetState, 3);

    // x = 4150 puts the wolf exactly 3150 from the player: the limit itself already ends the
    // chase.
    world.graph.SetEntityPosition(wolf, 1000 + 150 + 3000, 50, 1000);
    me->UpdateTargetPursuit();
    EXPECT_EQ(targeting.clears, 1);

    // Back in reach the attack is wanted again.
    Target(kMonster, 3, 100);
    targetState = 3;
    me->UpdateTargetPursuit();
    EXPECT_EQ(targetState, 1);

    // A sent request whose target walked off starts the chase and tells the server (0x1308).
    Target(kMonster, 4, 500);
    targetState = 2;
    me->UpdateTargetPursuit();
    EXPECT_EQ(targetState, 3);
    // Compares everything sent during the test, so it also shows that the three updates before
    // this one sent nothing.
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x1308});
}

// A pick-up sets the state back to 0, so it has to be asked for again. The one-second limit counts
// from the last pick-up sent.
TEST_F(PursuitTest, PendingActionsPickUpOncePerSecondAndUseTheTarget) {
    FlatWorldEntity* coin = Target(0xB0001, 8, 50);
    targetState = 4;
    EXPECT_TRUE(me->RunPendingAction());
    ASSERT_EQ(pickUps.size(), 1u);
    EXPECT_EQ(pickUps[0], coin->GetID());
    EXPECT_EQ(targetState, 0);

    targeting.target = coin->GetID();
    targetState = 4;
    // Half a second after the first pick-up the call still returns true, but nothing is sent.
    world.clock.Advance(0.5);
    EXPECT_TRUE(me->RunPendingAction());
    EXPECT_EQ(pickUps.size(), 1u);
    // Now 1.1 seconds after the first pick-up. State and target are not set again here, so the
    // call that came too early must have left both in place.
    world.clock.Advance(0.6);
    EXPECT_TRUE(me->RunPendingAction());
    EXPECT_EQ(pickUps.size(), 2u);

    // Use (state 6): the serial goes to the server; with a busy use item only a message shows.
    Target(0x310001, 0x01020304, 50);
    targetState = 6;
    items.idle = false;
    EXPECT_FALSE(me->RunPendingAction());
    EXPECT_EQ(chat.kinds, std::vector<int>{6});
    EXPECT_TRUE(sent.empty());
    // Only the use item changes between the two calls, so the refused use has stayed pending.
    items.idle = true;
    EXPECT_TRUE(me->RunPendingAction());
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{0x1D0C});
    EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(targetState, 0);
}

TEST_F(PursuitTest, AFinishedActionAttacksAgainOnlyWithinReachPlus200) {
    // With no set held, the finished action requests state 0x50003; the attacks below need the set
    // back.
    sets = "";
    me->OnActionFinished();
    EXPECT_EQ(me->GetNextState().Get(), 0x50003u);

    sets = "C";
    // The limit is 150 + 200 = 350, so 349 attacks and 351 does not. Both lie well inside the 650
    // of the permission check, so it is this narrower limit that decides.
    Target(kMonster, 2, 150 + 199);
    EXPECT_TRUE(me->OnActionFinished());
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{0x1307});
    sent.clear();
    Target(kMonster, 3, 150 + 201);
    targetState = 1;
    EXPECT_FALSE(me->OnActionFinished());
    EXPECT_TRUE(sent.empty());
}

// Commands queued for an entity, taken by StartNextCommand.
struct CommandStartTest : PursuitTest {
    CommandStartTest() { link.Install(); }
    // Fills a record from the manager's pool and queues it for the entity. The skill goes into
    // both the action id and the skill id. The wolf is entered as the one target hit, so the
    // command has a target that exists. The returned pointer can still be used to change the
    // queued record.
    NetCommandRecord* Queue(NetEntityClass2* e, int32_t kind, uint16_t skill, uint8_t actionCode,
                            uint8_t phase = 0) {
        NetCommandRecord* c = manager.Pool().Acquire();
        c->m_FirstWord = kind;
        c->m_Entity = e->GetID();
        c->m_ActionId = skill;
        c->m_ActionKind = actionCode;
        c->m_SkillId = skill;
        c->m_SkillPhase = phase;
        c->m_TargetCount = 1;
        c->m_Targets[0].m_State = HitResult::kHit;
        c->m_Targets[0].m_Target = wolf->GetID();
        manager.AddCommand(c);
        return c;
    }
    FlatWorldEntity* Monster(uint32_t serial) { return world.Add(kMonster, serial, At(100)); }

    CNetCommandManager manager;
    SceneNetEntityLink link;
    // Members are set up after the base fixture, so the world already exists here. The other
    // monsters use serials above 100 and do not collide with 50.
    FlatWorldEntity* wolf = world.Add(kMonster, 50, At(100));
};

// Without a skill the action code decides: 1 gives state 0x20001 and 2 gives 0x20004 with attack
// kind 2. Skill 1025 also ends in 0x20004, but with kind 1. For skill 500 the code picks the
// state: 2 gives 0xE0004 and 4 gives 0xE0003.
TEST_F(CommandStartTest, AttackAndSkillActionsRequestTheirStates) {
    struct Case {
        uint16_t skill;
        uint8_t actionCode;
        uint32_t state;
        uint8_t attackKind;
    };
    // Monsters keep their action code; players get theirs from the weapon.
    const Case cases[] = {
        {0, 1, 0x20001, 1},    {0, 2, 0x20004, 2},   {1025, 2, 0x20004, 1}, {2060, 1, 0xE0005, 1},
        {1074, 1, 0xE0007, 1}, {258, 2, 0xE0003, 1}, {500, 2, 0xE0004, 1},  {500, 4, 0xE0003, 1},
    };
    uint32_t serial = 100;
    for (const Case& c : cases) {
        // Puts both inputs into one number for the failure message: skill 1025 with code 2 shows
        // as 10252.
        SCOPED_TRACE(c.skill * 10 + c.actionCode);
        FlatWorldEntity* m = Monster(++serial);
        Queue(m, NetCommandRecord::kAttackResult, c.skill, c.actionCode);
        EXPECT_TRUE(m->StartNextCommand());
        EXPECT_EQ(m->GetNextState().Get(), c.state);
        EXPECT_EQ(m->GetAttackKind(), c.attackKind);
    }
}

// Phase 3 is the cast. If the time or the animation is missing, the command is not kept for later
// but leaves the queue, so the count is 0. A cast that starts becomes current and stays in the
// queue, so the count is 1.
TEST_F(CommandStartTest, ACastPhaseEntersTheCastStateOnlyWithACastTimeAndAnAnimation) {
    struct Case {
        int32_t castMs;
        int32_t animation;
        bool cast;
    };
    uint32_t serial = 300;
    for (const Case& c : {Case{500, 0, true}, Case{0, 0, false}, Case{500, -1, false}}) {
        SCOPED_TRACE(serial);
        castMs = c.castMs;
        animation = c.animation;
        FlatWorldEntity* m = Monster(++serial);
        Queue(m, 0, 900, 1, 3);
        EXPECT_EQ(m->StartNextCommand(), c.cast);
        EXPECT_EQ(m->GetCurrentCommand() != nullptr, c.cast);
        EXPECT_EQ(manager.CountCommands(m->GetID()), c.cast ? 1 : 0);
        if (c.cast) {
            EXPECT_EQ(m->GetNextState().Get(), 0xE0001u);
        }
    }
}

TEST_F(CommandStartTest, TheFireWaitsForTheCastInWholeSeconds) {
    for (int32_t ms : {1999, 2000}) {
        SCOPED_TRACE(ms);
        castMs = ms;
        FlatWorldEntity* m = Monster(200 + static_cast<uint32_t>(ms));
        m->Enter(0xE0001);  // the cast begins now
        Queue(m, 0, 900, 1, 4);
        world.clock.Advance(0.999);
        EXPECT_FALSE(m->StartNextCommand());
        world.clock.Advance(0.002);
        EXPECT_EQ(m->StartNextCommand(), ms == 1999);
        world.clock.Advance(1.0);
        if (ms == 2000) {
            EXPECT_TRUE(m->StartNextCommand());
        }
        EXPECT_EQ(m->GetNextState().Get(), 0xE0002u);
    }
}

TEST_F(CommandStartTest, APlayersFireWithoutAnimationEndsAtOnceAndAnotherCommandWaits) {
    animation = -1;
    NetCommandRecord* fire = Queue(me, 0, 2060, 1, 4);
    // Without an animation there is nothing to wait for: the call succeeds, the command leaves the
    // queue at once and the player is sent to state 0x60006.
    EXPECT_TRUE(me->StartNextCommand());
    EXPECT_EQ(me->GetNextState().Get(), 0x60006u);
    EXPECT_EQ(me->GetCurrentCommand(), nullptr);
    EXPECT_EQ(manager.CountCommands(me->GetID()), 0);
    (void)fire;

    animation = 3;
    Queue(me, 0, 2060, 1, 4);
    Queue(me, 1, 0, 1);
    EXPECT_TRUE(me->StartNextCommand());
    EXPECT_EQ(me->GetNextState().Get(), 0xE0002u);
    // The front command is the fire that is already running, since a current command keeps its
    // place in the queue. Starting a skill is refused while one is current, and both records
    // remain.
    EXPECT_FALSE(me->StartSkillCommand(manager.GetFrontCommand(me->GetID())));
    EXPECT_EQ(manager.CountCommands(me->GetID()), 2);
}

TEST_F(CommandStartTest, ARidingPlayersSkillIsReportedWithThePlaceAndStaysCurrent) {
    items.riding = true;
    SafeZoneAt(me->GetPosition());
    NetCommandRecord* cast = Queue(me, 0, 900, 1, 3);
    // Must exist before the command starts, or the report would not be captured.
    testsupport::BugReportCapture capture;
    EXPECT_FALSE(me->StartNextCommand());
    // The start returns false, yet the record is not given back, unlike a cast that lacks its time
    // or animation.
    EXPECT_EQ(me->GetCurrentCommand(), cast);
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].subject, "Riding State Skill Casting!");
    EXPECT_EQ(reports[0].body,
              "1 In Safe Zone Me(x:1000.000000, y:50.000000, z:1000.000000), Bug(x:1000.000000, y:50.000000, "
              "z:1000.000000)");
}

TEST_F(CommandStartTest, ACommandWhoseTargetsAreAllGoneIsReturned) {
    // The target is swapped after queueing for an id that no entity has. The target count stays 1,
    // so the command is dropped because its target cannot be found, not because its list is empty.
    Queue(me, 1, 0, 1)->m_Targets[0].m_Target = HalixID2(kMonster, 404);
    EXPECT_FALSE(me->StartNextCommand());
    EXPECT_EQ(manager.CountCommands(me->GetID()), 0);
    EXPECT_EQ(me->GetCurrentCommand(), nullptr);
}

}  // namespace
