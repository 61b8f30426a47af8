/*
 * Tests what a landed blow or skill does to the entities involved: points, reactions, knock-back,
 * stuns, pushes, death and the notices to the skill state. A test builds a command record, sets it
 * as the attacker's current command and applies it; the resulting state change shows after the
 * target's update, in some cases only once the router has delivered its message. The fixture
 * stands in for the skill side through global hooks whose answers come from its own lists, so a
 * test steers behaviour by filling levels and effects. Records live on the stack while entities
 * live in the world, so the command pointer is cleared before the record goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "entity/CBioticTarget.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityHitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "entity/StateMachine.h"
#include "net/CEntityMessageRouter.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "world/EntityCollisionBase.h"

namespace {

using testsupport::FlatWorldEntity;

constexpr uint32_t kPlayerType = 0x30104;
constexpr uint32_t kMonsterType = 0x40001;
// The tests work around this point instead of the origin, and its height is that of the flat
// ground, so an expected y can be compared with kHitY.
constexpr float kHitX = 1000.0f, kHitZ = 1000.0f, kHitY = testsupport::FlatEntityWorld::kGround;

// Takes offsets from the hit point, so At(0, 100) is 100 units along z from it and on the ground.
D3DXVECTOR3 At(float x, float z) {
    return D3DXVECTOR3(kHitX + x, kHitY, kHitZ + z);
}

// Entities on flat ground whose state messages go through the program's router and reach them at
// the next frame; a skill table whose level records the test fills; the skill state's effects as a
// list of (entity, skill) pairs.
struct HitWorld : ::testing::Test {
    HitWorld() {
        DeliverEntityMessagesToScene(router);
        NetEntityHitHooks& hit = GetNetEntityHitHooks();
        // Looks for the first record that matches skill, level and offset. Without a match it
        // returns false and leaves the value untouched, which is how a test plays a skill level
        // that has no record.
        hit.levelValue = [this](uint32_t skill, int level, int offset, uint32_t* value) {
            for (const Level& l : levels)
                if (l.skill == skill && l.level == level && l.offset == offset) {
                    *value = l.value;
                    return true;
                }
            return false;
        };
        // Two skills stand for whole sets: 100 is in B and gives the stun, 200 is in C and gives
        // the hold.
        hit.isSkillInSet = [](uint32_t skill, char set) {
            return (set == 'B' && skill == 100) || (set == 'C' && skill == 200);
        };
        hit.isRegularSkill = [](uint32_t) { return true; };
        // Keeps only entity, skill and duration; the level and the last argument are dropped
        // because no test looks at them.
        hit.addSkillEffect = [this](NetEntityClass2* e, uint32_t skill, int, uint32_t duration, uint32_t) {
            added.push_back({e, skill, duration});
        };
        // Holding effect 200 is what counts as being under set C. Every other set is answered with
        // no, so a test that needs set A installs its own answer.
        GetNetEntityStateHooks().hasEffectFromSet = [this](const NetEntityClass2* e, char set) {
            return set == 'C' && Holds(e, 200);
        };
        GetNetEntityStateHooks().hasSkillEffect = [this](const NetEntityClass2* e, uint32_t s) {
            return Holds(e, s);
        };
        // Message ids are recorded and the payload is ignored.
        GetNetEntityStateHooks().send = [this](uint16_t id, const void*) {
            sent.push_back(id);
            return 0;
        };
    }
    ~HitWorld() override {
        // The hooks are global and their lambdas capture this fixture. Putting default ones back
        // keeps the next test from calling into a destroyed object.
        GetNetEntityHitHooks() = NetEntityHitHooks{};
        GetNetEntityStateHooks() = NetEntityStateHooks{};
    }

    // Compares the entity pointer as well as the skill, so effects left over from earlier cases of
    // a loop do not touch the entities of later ones.
    bool Holds(const NetEntityClass2* e, uint32_t skill) const {
        for (auto& [who, id] : effects)
            if (who == e && id == skill) return true;
        return false;
    }
    // Each entity gets a new serial, so ids stay unique within a test even when the same type is
    // added again. The radius is 0 unless given, and every entity starts with 100 points, the
    // value later checks compare against.
    FlatWorldEntity* Add(uint32_t type, D3DXVECTOR3 p, float radius = 0.0f) {
        FlatWorldEntity* e = world.Add(type, serial++, p);
        auto* base = new EntityCollisionBase;  // the entity owns it
        base->m_fCollisionRadius = radius;
        e->SetCollisionBase(base);
        e->SetHP(100);
        return e;
    }
    // An attack result of `attacker` on one target.
    static NetCommandRecord Blow(const NetEntityClass2* attacker, const NetEntityClass2* target,
                                 int32_t hpLeft, uint32_t reaction = 257, uint16_t skill = 0) {
        NetCommandRecord c;
        c.m_FirstWord = NetCommandRecord::kAttackResult;
        c.m_ActionId = skill;
        c.m_Entity = attacker->GetID();
        c.m_TargetCount = 1;
        HitResult& hit = c.m_Targets[0];
        hit.m_State = HitResult::kHit;
        hit.m_Target = target->GetID();
        hit.m_ResultCode = reaction;
        hit.m_Sequence = 1;
        hit.m_HitPointsLeft = hpLeft;
        hit.m_ManaLeft = 5;
        hit.m_Flag = 1;
        return c;
    }
    // The order inside a frame matters: the clock moves first so that messages become due, the
    // router then hands them over, and the entities handle them in the same frame. With the update
    // first, a test that runs one frame would still see the old state.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.clock.Advance(testsupport::FlatEntityWorld::kFrameStep);
            router.DeliverDueMessages();
            for (auto& e : world.entities) e->ProcessUpdateEvent();
        }
    }

    // One value of the skill table, found by skill, level and offset together. For example {143,
    // 3, 21, 300} gives 300 at offset 21 of skill 143, level 3.
    struct Level {
        uint32_t skill;
        int level;
        int offset;
        uint32_t value;
    };
    struct Added {
        NetEntityClass2* who;
        uint32_t skill;
        uint32_t duration;
    };
    testsupport::FlatEntityWorld world;
    // The router is built on this pool, so the pool has to be declared before it and outlives it.
    EntityMessagePool pool{32};
    CEntityMessageRouter router{pool};
    testsupport::FakeSkills skills;
    // The stance holds while its fighter has something to attack.
    struct Targeting : testsupport::FakeTargeting {
        // The id returned while fighting belongs to no entity in the world; it only has to be
        // non-null for the stance to hold.
        HalixID2 GetAttackableTarget(const NetEntityClass2*) override {
            return fighting ? HalixID2(kMonsterType, 4242) : HalixID2();
        }
        bool fighting = false;
    } targeting;
    std::vector<Level> levels;
    std::vector<Added> added;
    std::vector<std::pair<const NetEntityClass2*, uint32_t>> effects;
    // Ids of the messages sent through the state hook, in order. Tests clear it before the step
    // they measure.
    std::vector<uint16_t> sent;
    uint32_t serial = 1;
};

TEST_F(HitWorld, APlainBlowPlaysTheStruckReactionItsReactionCodeNames) {
    struct Case {
        uint32_t type;
        uint32_t reaction;
        std::vector<int32_t> animations;  // any of them; empty: no reaction
    } cases[] = {
        {kPlayerType, 257, {200, 201}}, {kMonsterType, 257, {14, 15}}, {kPlayerType, 258, {202}},
        {kMonsterType, 258, {16}},      {kMonsterType, 259, {}},
    };
    FlatWorldEntity* attacker = Add(kMonsterType, At(0, 0));
    for (const Case& c : cases) {
        FlatWorldEntity* target = Add(c.type, At(0, 100));
        NetCommandRecord own;  // the target's own command is handed back by a reaction
        own.m_FirstWord = NetCommandRecord::kAttackResult;
        target->SetCurrentCommand(&own);
        NetCommandRecord blow = Blow(attacker, target, 60, c.reaction);
        attacker->SetCurrentCommand(&blow);
        // Code 6 comes back for an applied result, also for reaction 259, which lowers the points
        // but plays nothing.
        EXPECT_EQ(attacker->ApplyTargetResult(0, target), 6);
        // One frame is enough for the reaction to be delivered and entered.
        Frames(1);
        EXPECT_EQ(target->GetHP(), 60);
        if (c.animations.empty()) {
            // Without a reaction the target stays in its initial state and keeps its own command,
            // though its points still fell to 60.
            EXPECT_EQ(target->GetState().Get(), 0x60006u) << c.reaction;
            EXPECT_EQ(target->GetCurrentCommand(), &own);
        } else {
            EXPECT_EQ(target->GetState().Get(), 0xA0001u) << c.reaction;
            EXPECT_NE(std::find(c.animations.begin(), c.animations.end(), target->GetStruckAnimation()),
                      c.animations.end())
                << target->GetStruckAnimation();
            EXPECT_EQ(target->GetCurrentCommand(), nullptr);
        }
        // Both records are locals of this loop body while the entities stay in the world, so the
        // pointers must not outlive the pass.
        target->SetCurrentCommand(nullptr);
        attacker->SetCurrentCommand(nullptr);
    }
}

TEST_F(HitWorld, TheLastBlowKillsEarlierOnesOnlyMakeTheTargetFlinch) {
    FlatWorldEntity* attacker = Add(kMonsterType, At(0, 0));
    struct Case {
        int32_t phase;
        uint32_t state;
    } cases[] = {{2, 0x80001}, {1, 0xA0001}, {0, 0x60006}};
    for (const Case& c : cases) {
        FlatWorldEntity* target = Add(kMonsterType, At(0, 100));
        NetCommandRecord blow = Blow(attacker, target, 0);
        attacker->SetCurrentCommand(&blow);
        // The phase decides what a blow that leaves 0 points does: 2 lets the target die, 1 makes
        // it flinch, 0 shows nothing. The points are 0 in all three cases.
        attacker->GetAniSF()->SetNearHitPhase(c.phase);
        EXPECT_EQ(attacker->ApplyTargetResult(0, target), 6);
        Frames(1);
        EXPECT_EQ(target->GetState().Get(), c.state) << c.phase;
        EXPECT_EQ(target->GetHP(), 0);
        attacker->SetCurrentCommand(nullptr);
    }
    // An older record than the one already shown changes no points; a dead target is skipped.
    FlatWorldEntity* target = Add(kMonsterType, At(0, 100));
    NetCommandRecord blow = Blow(attacker, target, 40);
    blow.m_Targets[0].m_Sequence = 5;
    attacker->SetCurrentCommand(&blow);
    attacker->ApplyTargetResult(0, target);
    // Sequence 4 arrives after 5 was applied, so its 90 points are ignored and the target stays at
    // 40.
    blow.m_Targets[0].m_Sequence = 4;
    blow.m_Targets[0].m_HitPointsLeft = 90;
    attacker->ApplyTargetResult(0, target);
    EXPECT_EQ(target->GetHP(), 40);
    // The record has a single target, so index 1 names none of its results and the call answers 4
    // instead of 6.
    EXPECT_EQ(attacker->ApplyTargetResult(1, target), 4);
    // The target now lies dead, and the same record that was accepted before is answered with 0.
    target->Enter(0x80002);
    EXPECT_EQ(attacker->ApplyTargetResult(0, target), 0);
    attacker->SetCurrentCommand(nullptr);
}

TEST_F(HitWorld, AKnockBackSkillSendsTheTargetItsLevelsDistanceAway) {
    // Only level 3 of skill 143 has a distance, which is why the case with level 4 falls back to
    // the plain flinch.
    levels.push_back({143, 3, 21, 300});
    struct Case {
        const char* name;
        uint16_t skill;
        uint8_t level;
        bool knocked;
        float attackerRise = 0.0f;  // above the target
        float endZ = 400.0f;
    } cases[] = {
        {"level 3: 300 units", 143, 3, true},
        {"no level record: a plain flinch", 143, 4, false},
        {"not a knock-back skill", 144, 3, false},
        // The way from the attacker slopes down 3 in 4: the push keeps the 4/5 of it that lies flat.
        {"from above: the flat share of 300", 143, 3, true, 75.0f, 340.0f},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 from = At(0, 0);
        // With a rise of 75 over 100 units of ground the way is 125 long, so 300 * 100 / 125 = 240
        // of the push lies flat. The target starts at 100 and ends at 340; without a rise it ends
        // at 100 + 300 = 400.
        from.y += c.attackerRise;
        FlatWorldEntity* attacker = Add(kMonsterType, from);
        FlatWorldEntity* target = Add(kMonsterType, At(0, 100));
        NetCommandRecord blow = Blow(attacker, target, 60, 257, c.skill);
        blow.m_SkillLevel = c.level;
        attacker->SetCurrentCommand(&blow);
        // Starts the destination at the target's own place, so a changed value can only come from
        // the blow.
        target->SetPushDestination(kHitX, kHitY, kHitZ + 100.0f);
        attacker->ApplyTargetResult(0, target);
        D3DXVECTOR3 end;
        // Read before the frame runs, because a slide that ends replaces the destination with the
        // place it reached.
        target->GetPushDestination(&end);
        Frames(1);
        if (c.knocked) {
            EXPECT_NE(target->GetState().Get(), 0xA0001u) << c.name;
            EXPECT_GT(target->GetPosition().z, kHitZ + 100.0f) << c.name << ": the slide has begun";
            EXPECT_FLOAT_EQ(end.x, kHitX) << c.name;
            EXPECT_FLOAT_EQ(end.y, kHitY) << c.name;
            EXPECT_NEAR(end.z, kHitZ + c.endZ, 0.01f) << c.name;
            EXPECT_EQ(target->GetPushSource(), attacker->GetID());
        } else {
            EXPECT_EQ(target->GetState().Get(), 0xA0001u) << c.name;
        }
        attacker->SetCurrentCommand(nullptr);
    }
}

TEST_F(HitWorld, StunAndHoldSkillsRestrictTheirTargetsUnlessImmune) {
    FlatWorldEntity* attacker = Add(kMonsterType, At(0, 0));
    struct Case {
        const char* name;
        uint16_t skill;
        // Effect 193 spares a target both the stun and the hold, and 40981 spares it the stun as
        // well. Skill 174 restricts its target even under 193.
        uint32_t immunity;  // effect held by the target, 0 none
        uint8_t flag;
        int32_t hpLeft;
        uint32_t state;
    } cases[] = {
        {"stun", 100, 0, 1, 50, 0x120001},
        {"stun, immune", 100, 193, 1, 50, 0x60006},
        {"stun, other immunity", 100, 40981, 1, 50, 0x60006},
        {"stun, no effect flag", 100, 0, 0, 50, 0x60006},
        {"hold", 200, 0, 1, 50, 0x120002},
        {"hold, immune", 200, 193, 1, 50, 0x60006},
        {"dash", 174, 193, 1, 50, 0x120001},
        {"a killed target", 100, 0, 1, 0, 0x60006},
    };
    for (const Case& c : cases) {
        FlatWorldEntity* target = Add(kMonsterType, At(0, 100));
        if (c.immunity) effects.push_back({target, c.immunity});
        // Reaction code 0 keeps a struck reaction out of the way, so a state other than 0x60006
        // comes from the skill.
        NetCommandRecord blow = Blow(attacker, target, c.hpLeft, 0, c.skill);
        // With the flag at 0 the blow still lands but brings no stun.
        blow.m_Targets[0].m_Flag = c.flag;
        attacker->SetCurrentCommand(&blow);
        attacker->ApplySkillResult(c.skill);
        // The target's own update is enough to show the state; neither the clock nor the router is
        // moved here.
        target->ProcessUpdateEvent();
        EXPECT_EQ(target->GetState().Get(), c.state) << c.name;
        attacker->SetCurrentCommand(nullptr);
    }
}

TEST_F(HitWorld, OnlyEffect193SparesASkillsPrimaryTargetTheHold) {
    FlatWorldEntity* caster = Add(kMonsterType, At(0, 0));
    struct Case {
        uint16_t skill;
        uint32_t immunity;
        uint32_t state;
    } cases[] = {{200, 40981, 0x120002}, {200, 193, 0x60006}, {100, 40981, 0x60006}, {100, 0, 0x120001}};
    for (const Case& c : cases) {
        FlatWorldEntity* target = Add(kMonsterType, At(0, 100));
        // The last case adds an entry with effect 0, which matches neither immunity and so counts
        // as none.
        effects.push_back({target, c.immunity});
        NetCommandRecord skill;
        // Here the target stands in the list of skill targets of an action command, not among the
        // hit results as in the test before. On this path 40981 no longer spares it the hold,
        // while 193 still does; the stun is held off by 40981 as before.
        skill.m_FirstWord = NetCommandRecord::kAction;
        skill.m_ActionId = skill.m_SkillId = c.skill;
        skill.m_SkillTargetCount = 1;
        skill.m_SkillTargets[0] = target->GetID();
        caster->SetCurrentCommand(&skill);
        caster->ApplySkillResult(c.skill);
        target->ProcessUpdateEvent();
        EXPECT_EQ(target->GetState().Get(), c.state) << c.skill << " on a holder of " << c.immunity;
        caster->SetCurrentCommand(nullptr);
    }
}

TEST_F(HitWorld, SlowingSkillLastsLongerTheMoreTheCasterOutranksItsTarget) {
    FlatWorldEntity* caster = Add(kMonsterType, At(0, 0));
    caster->GetStats()->m_Level = 60;
    // The base duration of 2000 comes from this record; the lead in level is added to it.
    levels.push_back({259, 1, 9, 2000});
    struct Case {
        uint8_t level;
        // A lead of 10 levels adds 5000, which is 500 a level. A lead of 40 adds 15000 and not
        // 20000, so the gain does not keep that rate. An equal or higher target level adds nothing
        // and takes nothing off the 2000.
        uint32_t duration;
    } cases[] = {{50, 7000}, {20, 17000}, {60, 2000}, {70, 2000}};
    for (const Case& c : cases) {
        // The list belongs to the fixture, so it is emptied for each case to keep the count at
        // one.
        added.clear();
        FlatWorldEntity* target = Add(kMonsterType, At(0, 100));
        target->GetStats()->m_Level = c.level;
        NetCommandRecord skill;
        skill.m_FirstWord = NetCommandRecord::kAction;
        skill.m_ActionId = skill.m_SkillId = 259;
        skill.m_SkillLevel = 1;
        skill.m_Entity = caster->GetID();
        skill.m_SkillTargetCount = 1;
        skill.m_SkillTargets[0] = target->GetID();
        caster->SetCurrentCommand(&skill);
        caster->ApplySkillResult(259);
        // Stops the test here if nothing was added, as the next lines read the first element.
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].who, target);
        EXPECT_EQ(added[0].duration, c.duration) << int(c.level);
        caster->SetCurrentCommand(nullptr);
    }
}

TEST_F(HitWorld, TheKillingSkillFellsItsTargetsAtTheNextDeliveryPass) {
    FlatWorldEntity* caster = Add(kMonsterType, At(0, 0));
    FlatWorldEntity* victim = Add(kMonsterType, At(0, 100));
    NetCommandRecord skill;
    skill.m_FirstWord = NetCommandRecord::kAction;
    skill.m_ActionId = skill.m_SkillId = 1077;
    skill.m_SkillTargetCount = 2;
    skill.m_SkillTargets[0] = victim->GetID();  // not its caster: refused
    skill.m_SkillTargets[1] = victim->GetID();
    caster->SetCurrentCommand(&skill);
    caster->ApplySkillResult(1077);
    // Ten frames leave room for a delayed kill to show, so the unchanged points mean that the
    // skill was refused and not just late.
    Frames(10);
    EXPECT_EQ(victim->GetHP(), 100);
    EXPECT_EQ(caster->GetHP(), 100);

    // With the caster in the first slot the skill is accepted, and it kills the caster along with
    // the victim in the second slot.
    skill.m_SkillTargets[0] = caster->GetID();
    caster->ApplySkillResult(1077);
    // The points are gone as soon as the skill is applied; the change of state travels as a
    // message and needs the next router pass.
    EXPECT_EQ(victim->GetHP(), 0);
    EXPECT_EQ(caster->GetHP(), 0);
    EXPECT_EQ(victim->GetState().Get(), 0x60006u) << "still standing until the router's next pass";
    Frames(1);
    EXPECT_EQ(victim->GetState().Get(), 0x80001u) << "not half a second later";
    EXPECT_EQ(caster->GetState().Get(), 0x80001u);
    // No message may be left over that would reach the dead later.
    EXPECT_EQ(router.PendingCount(), 0u);
    caster->SetCurrentCommand(nullptr);
}

TEST_F(HitWorld, TheDeadLieFifteenSecondsBeforeTheyAreTakenAwayButPlayersStay) {
    struct Case {
        // Monsters and type 0x50001 are taken away; players and type 0x310001 keep lying.
        uint32_t type;
        bool removed;
    } cases[] = {{kMonsterType, true}, {0x50001, true}, {kPlayerType, false}, {0x310001, false}};
    for (const Case& c : cases) {
        FlatWorldEntity* e = Add(c.type, At(0, 0));
        e->Enter(0x80001);
        EXPECT_EQ(e->GetHP(), 0) << "dying sets no life left";
        // Ends the dying animation by hand. The next update takes the entity from dying, 0x80001,
        // to lying dead, 0x80002, where the waiting time begins.
        router.SendEntityMessage(kMsgAnimationEnd, e->GetID(), e->GetID(), StateID(0));
        e->ProcessUpdateEvent();
        ASSERT_EQ(e->GetState().Get(), 0x80002u);
        // 149 steps of 0.1 make 14.9 seconds, just short of the limit.
        for (int i = 0; i < 149; ++i) {
            world.clock.Advance(0.1);
            e->ProcessUpdateEvent();
        }
        EXPECT_EQ(e->GetState().Get(), 0x80002u) << std::hex << c.type;
        // Three more steps reach 15.2 seconds. Going a little past 15 keeps rounding in the summed
        // steps from deciding the result.
        for (int i = 0; i < 3; ++i) {
            world.clock.Advance(0.1);
            e->ProcessUpdateEvent();
        }
        EXPECT_EQ(e->GetState().Get(), c.removed ? 0x80003u : 0x80002u) << std::hex << c.type;
    }
}

// The local player's death-sensitive effects end when it lies dead, also when the server puts it there
// without the dying state first.
TEST_F(HitWorld, TheLocalPlayerLyingDeadEndsItsDeathSensitiveEffects) {
    std::vector<const NetEntityClass2*> ended;
    GetNetEntityHitHooks().clearEffectsOnDeath = [&](NetEntityClass2* e) { ended.push_back(e); };
    FlatWorldEntity* me = Add(kPlayerType, At(0, 0));
    FlatWorldEntity* other = Add(kPlayerType, At(300, 0));
    world.SetLocalPlayer(me);
    // Enters the lying state directly, skipping 0x80001, to cover the case where the dying state
    // never ran.
    me->Enter(0x80002);
    other->Enter(0x80002);
    // The other player went through the same state and must not appear, so the whole list is
    // compared and not just its first entry.
    EXPECT_EQ(ended, std::vector<const NetEntityClass2*>{me});
}

TEST_F(HitWorld, AMeleeAttackerStepsInAndPushesATargetThatStandsTooClose) {
    // Reach: the two radii of 50 (a plain attack reaches no further than touching).
    struct Case {
        const char* name;
        // Measured between centres, with a reach of 50 + 50 = 100. At 150.5 nobody moves, at 100
        // only the attacker steps in, at 50 the target is pushed too.
        float distance;
        bool own;
        bool target;
    } cases[] = {
        {"beyond reach + 40", 150.5f, false, false},
        {"at reach", 100.0f, true, false},
        {"50 inside reach", 50.0f, true, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        FlatWorldEntity* a = Add(kPlayerType, At(x, 0), 50.0f);
        FlatWorldEntity* t = Add(kMonsterType, At(x, c.distance), 50.0f);
        // Every pair gets its own place 1000 units further along x, so entities of earlier cases
        // do not stand in its way.
        x += 1000.0f;
        // Only works out the two pushes and marks them pending; nobody moves until ApplyPushes is
        // called.
        a->ComputePushes(1, t);
        EXPECT_EQ(a->IsOwnPushPending(), c.own) << c.name;
        EXPECT_EQ(a->IsTargetPushPending(), c.target) << c.name;
        if (c.own) {
            EXPECT_NEAR(a->GetOwnPushPoint().z - a->GetPosition().z, 40.0f, 0.01f) << c.name;
        }
        // The remaining checks need a pending target push, which just the closest case has.
        if (!c.target) continue;
        EXPECT_NEAR(a->GetTargetPushPoint().z - t->GetPosition().z, 40.0f, 0.01f);
        const float targetZ = t->GetPosition().z;
        // The two pushes are used up by two calls. The first moves the attacker from 0 to 40 and
        // leaves the target at 50; the second, standing for the hit, moves the target to 90 and
        // clears its pending mark.
        a->ApplyPushes(t);
        EXPECT_NEAR(a->GetPosition().z, kHitZ + 40.0f, 0.01f) << "the attacker steps at once";
        EXPECT_FLOAT_EQ(t->GetPosition().z, targetZ) << "the target waits for the hit";
        a->ApplyPushes(t);
        EXPECT_NEAR(t->GetPosition().z, targetZ + 40.0f, 0.01f);
        EXPECT_FALSE(a->IsTargetPushPending());
    }
}

// A player's plain blow pushes a monster whatever effects the monster holds; only the fences (the skill
// state's answer for the attacker) keep it back. The skill state refuses a monster held by set B.
TEST_F(HitWorld, APlainBlowPushesAMonsterWhateverItHoldsUnlessAFenceHoldsTheAttacker) {
    struct Pushes : testsupport::FakeSkills {
        explicit Pushes(HitWorld& w) : world(w) {}
        // The answer for a target holding 100 is no, yet the first case expects a push, so the
        // test fails if a plain blow lets the target's effects decide. With a null target the
        // first check is skipped and only effect 1070 on the attacker counts.
        bool MayPush(const NetEntityClass2* attacker, const NetEntityClass2* target) override {
            if (target && world.Holds(target, 100)) return false;
            return !world.Holds(attacker, 1070);
        }
        HitWorld& world;
    } pushes{*this};
    struct Case {
        const char* name;
        // 0 stands for no effect and is not added to the list.
        uint32_t attackerEffect, targetEffect;
        bool pushed;
    } cases[] = {{"a held monster", 0, 100, true}, {"a fenced attacker", 1070, 0, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        FlatWorldEntity* a = Add(kPlayerType, At(x, 0), 50.0f);
        FlatWorldEntity* t = Add(kMonsterType, At(x, 50.0f), 50.0f);
        x += 1000.0f;
        if (c.attackerEffect) effects.push_back({a, c.attackerEffect});
        if (c.targetEffect) effects.push_back({t, c.targetEffect});
        NetCommandRecord blow = Blow(a, t, 50);
        a->SetCurrentCommand(&blow);
        // Entering the attack state is what triggers the step. The message takes effect during the
        // call, as the state is checked right after it without a frame.
        router.SendEntityMessage(kMsgStateChange, a->GetID(), a->GetID(), StateID(0x20001));
        ASSERT_EQ(a->GetState().Get(), 0x20001u) << c.name;
        // The attacker started at kHitZ, so more than one unit along z means that it stepped
        // towards the target; the margin keeps tiny shifts from counting.
        EXPECT_EQ(a->GetPosition().z > kHitZ + 1.0f, c.pushed) << c.name << ": the attacker steps in";
        a->SetCurrentCommand(nullptr);
    }
}

TEST_F(HitWorld, EntitiesStandingInsideEachOtherAreSeparated) {
    FlatWorldEntity* a = Add(kPlayerType, At(0, 0), 50.0f);
    FlatWorldEntity* t = Add(kMonsterType, At(0, 10), 50.0f);
    // No pushes were computed before, so this call does nothing but separate the two. They start
    // 10 apart and end 60 apart, which is less than the 100 of their radii together.
    a->ApplyPushes(t);
    EXPECT_NEAR(t->GetPosition().z - a->GetPosition().z, 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(t->GetPosition().y, kHitY);
    // At 60 apart the distance is already enough, so repeated calls do not drive the two further
    // away from each other.
    a->ApplyPushes(t);
    EXPECT_NEAR(t->GetPosition().z - a->GetPosition().z, 60.0f, 0.01f) << "apart: nothing more";
}

TEST_F(HitWorld, AKnockBackSlideEndsShortOfItsDestinationOrAtOnceWhenItHasNoWay) {
    FlatWorldEntity* e = Add(kMonsterType, At(0, 0), 20.0f);
    e->SetPushDestination(kHitX, kHitY, kHitZ + 120.0f);
    // 500 units a second for 0.1 seconds is a step of 50. Of the 120 units 70 are left, under the
    // limit of 100, so the slide reports its end.
    EXPECT_TRUE(e->UpdateKnockbackSlide(500.0f, 0.1));
    EXPECT_NEAR(e->GetPosition().z, kHitZ + 50.0f, 0.5f) << "less than 100 left after the step";
    D3DXVECTOR3 end;
    e->GetPushDestination(&end);
    // The destination is pulled back to the place reached, so no later step tries to cover the
    // remaining 70.
    EXPECT_FLOAT_EQ(end.z, e->GetPosition().z);

    FlatWorldEntity* far = Add(kMonsterType, At(2000, 0), 20.0f);
    far->SetPushDestination(kHitX + 2000.0f, kHitY, kHitZ + 1000.0f);
    // Here 950 units are left after the same step, so the slide goes on and returns false.
    EXPECT_FALSE(far->UpdateKnockbackSlide(500.0f, 0.1));
    EXPECT_NEAR(far->GetPosition().z, kHitZ + 50.0f, 0.5f);

    FlatWorldEntity* steep = Add(kMonsterType, At(6000, 0), 20.0f);
    // The destination is 3000 up over 1000 along the ground. The step still covers the full 50 on
    // the flat, so the height does not slow the slide.
    steep->SetPushDestination(kHitX + 6000.0f, kHitY + 3000.0f, kHitZ + 1000.0f);
    EXPECT_FALSE(steep->UpdateKnockbackSlide(500.0f, 0.1)) << "a steep way still slides";
    EXPECT_NEAR(steep->GetPosition().z, kHitZ + 50.0f, 0.5f);

    FlatWorldEntity* up = Add(kMonsterType, At(4000, 0), 20.0f);
    // The destination is straight above the entity, so there is no flat way to go. The slide ends
    // at once, the entity stays on the ground and the destination's height is reset to it.
    up->SetPushDestination(kHitX + 4000.0f, kHitY + 300.0f, kHitZ);
    EXPECT_TRUE(up->UpdateKnockbackSlide(500.0f, 0.1));
    EXPECT_FLOAT_EQ(up->GetPosition().y, kHitY);
    up->GetPushDestination(&end);
    EXPECT_FLOAT_EQ(end.y, kHitY);
}

TEST_F(HitWorld, AMonsterStopsToStrikeAndTheLocalPlayerReportsAStanceAwayFromTheServersPlace) {
    FlatWorldEntity* m = Add(kMonsterType, At(0, 0));
    FlatWorldEntity* victim = Add(kMonsterType, At(0, 100));
    // Gives the monster a way to walk, so the test can show that striking cancels it.
    m->SetMoveTarget(At(0, 900), 0, 1);
    NetCommandRecord blow = Blow(m, victim, 50);
    m->SetCurrentCommand(&blow);
    router.SendEntityMessage(kMsgStateChange, m->GetID(), m->GetID(), StateID(0x20001));
    ASSERT_EQ(m->GetState().Get(), 0x20001u);
    // Entering the attack state sets both the move target and the server position to the place
    // where the monster stands, so neither pulls it on during the blow.
    EXPECT_EQ(m->GetMoveTarget(), m->GetPosition());
    EXPECT_EQ(m->GetServerPosition(), m->GetPosition());
    m->SetCurrentCommand(nullptr);

    struct Case {
        // The distance between the player and the place the server gave it. Exactly 50 is still
        // tolerated; 50.5 causes one report.
        float away;
        size_t reports;
    } cases[] = {{50.0f, 0}, {50.5f, 1}};
    for (const Case& c : cases) {
        // Cleared for each case, so reports from an earlier one are not counted again.
        sent.clear();
        FlatWorldEntity* p = Add(kPlayerType, At(3000, 0));
        world.SetLocalPlayer(p);
        p->SetServerPlacement(At(3000, c.away), 0.0f);
        p->Enter(0x50003);
        // Counts only id 0x1207, so other messages sent while entering the stance do not disturb
        // the result.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x1207), static_cast<long>(c.reports)) << c.away;
    }
}

TEST_F(HitWorld, AttacksEndInTheStanceOrTheHoldAndEffect4132KeepsAPlayerFromFlinching) {
    // Without a target to attack the stance would not hold, and the checks for 0x50003 below
    // depend on it.
    targeting.fighting = true;
    for (bool held : {false, true}) {
        FlatWorldEntity* m = Add(kMonsterType, At(0, 0));
        if (held) effects.push_back({m, 200});
        NetCommandRecord blow = Blow(m, m, 50);
        // The blow was built with the monster as its own target. Pointing it at an id that nobody
        // has lets the attack run without hitting anyone.
        blow.m_Targets[0].m_Target = HalixID2(kMonsterType, 999);  // gone
        m->SetCurrentCommand(&blow);
        router.SendEntityMessage(kMsgStateChange, m->GetID(), m->GetID(), StateID(0x20001));
        ASSERT_EQ(m->GetState().Get(), 0x20001u);
        router.SendEntityMessage(kMsgAnimationEnd, m->GetID(), m->GetID(), StateID(0));
        m->ProcessUpdateEvent();
        // An attacker under effect 200 goes from its attack into the hold, 0x120002; otherwise it
        // goes into the stance, 0x50003. Either way its command is released.
        EXPECT_EQ(m->GetState().Get(), held ? 0x120002u : 0x50003u);
        EXPECT_EQ(m->GetCurrentCommand(), nullptr);
    }
    for (bool guarded : {false, true}) {
        FlatWorldEntity* p = Add(kPlayerType, At(2000, 0));
        if (guarded) effects.push_back({p, 4132});
        // Starts in the struck state directly, without a blow.
        p->Enter(0xA0001);
        router.SendEntityMessage(kMsgAnimationEnd, p->GetID(), p->GetID(), StateID(0));
        p->ProcessUpdateEvent();
        // The end of the animation takes a player without effect 4132 to the stance; a player that
        // holds it is still in 0xA0001 after the same message.
        EXPECT_EQ(p->GetState().Get(), guarded ? 0xA0001u : 0x50003u);
    }
}

TEST_F(HitWorld, TheRecallSkillTakesOnlyTheLocalPlayerToItsGroundedRecallPoint) {
    FlatWorldEntity* me = Add(kPlayerType, At(0, 0));
    FlatWorldEntity* other = Add(kPlayerType, At(200, 0));
    world.SetLocalPlayer(me);
    D3DXVECTOR3 recall = At(500, 700);
    recall.y = 900.0f;  // the skill state keeps the point as it was sent
    // Captures the point by reference, so the later change to a zero point reaches the hook
    // without installing it again.
    GetNetEntityHitHooks().groundTargetPoint = [&](const NetEntityClass2*, uint32_t skill, D3DXVECTOR3* p) {
        if (skill != 279) return false;
        *p = recall;
        return true;
    };
    NetCommandRecord skill;
    skill.m_FirstWord = NetCommandRecord::kAction;
    skill.m_ActionId = skill.m_SkillId = 279;
    // The other player goes first and uses the same command and the same point, so being the local
    // player is the only difference.
    for (FlatWorldEntity* e : {other, me}) {
        e->SetCurrentCommand(&skill);
        e->ApplySkillResult(279);
        e->SetCurrentCommand(nullptr);
    }
    EXPECT_EQ(other->GetPosition(), At(200, 0)) << "another player's recall moves nobody here";
    // The recall point was sent with a height of 900, but the player has to land on the ground
    // below it, so y is expected at kHitY.
    const D3DXVECTOR3 landed(recall.x, kHitY, recall.z);
    EXPECT_EQ(me->GetPosition(), landed);
    // The move target has to follow the jump, or the player would walk back towards its old place.
    EXPECT_EQ(me->GetMoveTarget(), landed);
    // After the jump the graph must still find the player under its id.
    EXPECT_EQ(world.graph.FindEntity(me->GetID()), me);

    recall = D3DXVECTOR3(0, 0, 0);  // no recall point
    me->SetCurrentCommand(&skill);
    me->ApplySkillResult(279);
    me->SetCurrentCommand(nullptr);
    EXPECT_EQ(me->GetPosition(), landed);
    EXPECT_TRUE(added.empty()) << "the recall adds no effect";
}

// What a landed hit hands to the skill states: the reflection record of a target whose reflecting
// effect turned it back, and the end of a hidden local player's hiding.
TEST_F(HitWorld, AHitTurnedBackOrLandingOnAHiddenPlayerReachesTheSkillState) {
    struct Skills : testsupport::FakeSkills {
        // Answers with 1028 for every entity, whether it is hidden or not, so the code that
        // applies the hit has to tell hidden local players from others.
        int GetHidingEffect(const NetEntityClass2*) override { return 1028; }
        void Notice(NetEntityClass2* e, EntityStateNotice notice, uint32_t arg) override {
            if (notice == EntityStateNotice::kHidingEffectEnd) ended.push_back({e, arg});
        }
        std::vector<std::pair<NetEntityClass2*, uint32_t>> ended;
    } hiding;
    std::vector<std::pair<NetEntityClass2*, NetEntityClass2*>> reflected;
    GetNetEntityHitHooks().reflectHit = [&](NetEntityClass2* attacker, NetEntityClass2* target) {
        reflected.push_back({attacker, target});
    };
    // Replaces the fixture's answer for this test: set A now means holding 1028, and set C is
    // answered with no.
    GetNetEntityStateHooks().hasEffectFromSet = [this](const NetEntityClass2* e, char set) {
        return set == 'A' && Holds(e, 1028);
    };
    struct Case {
        uint32_t effect;
        // Goes into the total damage field of the result. Effects 1030 and 4125 reflect only when
        // it is not 0, and effect 305 does not reflect even with 7.
        int32_t reflectedValue;
        int32_t hpLeft;
        bool local, projectile;
        bool reflects, hidingEnds;
    } cases[] = {{1030, 7, 50, false, false, true, false},  {4125, 1, 50, false, true, true, false},
                 {1030, 0, 50, false, false, false, false}, {305, 7, 50, false, false, false, false},
                 {1028, 0, 50, true, false, false, true},   {1028, 0, 50, true, true, false, true},
                 {1028, 0, 0, true, false, false, false},   {1028, 0, 50, false, false, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        // Adds the index of the case to a failure message, as the cases have no names.
        SCOPED_TRACE(n++);
        reflected.clear();
        hiding.ended.clear();
        FlatWorldEntity* attacker = Add(kMonsterType, At(0, 0));
        FlatWorldEntity* target = Add(kPlayerType, At(0, 100));
        // The local player is not reset between cases. The last case relies on its target being a
        // new entity, so that the local player of the case before is someone else.
        if (c.local) world.SetLocalPlayer(target);
        effects.push_back({target, c.effect});
        NetCommandRecord blow = Blow(attacker, target, c.hpLeft);
        blow.m_Targets[0].m_TotalDamage = c.reflectedValue;
        attacker->SetCurrentCommand(&blow);
        // Projectile hits take the record as an argument and go through another method, but have
        // to reach the skill state in the same way.
        if (c.projectile)
            attacker->ApplyProjectileResult(&blow, 0, target);
        else
            attacker->ApplyTargetResult(0, target);
        attacker->SetCurrentCommand(nullptr);
        EXPECT_EQ(reflected.size(), c.reflects ? 1u : 0u);
        if (c.reflects && !reflected.empty()) {
            EXPECT_EQ(reflected[0].first, attacker);
            EXPECT_EQ(reflected[0].second, target);
        }
        // The hiding ends only for a local player that survives the hit; with 0 points left no
        // notice is sent.
        EXPECT_EQ(hiding.ended.size(), c.hidingEnds ? 1u : 0u);
        if (c.hidingEnds && !hiding.ended.empty()) {
            EXPECT_EQ(hiding.ended[0].first, target);
            EXPECT_EQ(hiding.ended[0].second, 1028u);
        }
    }
}

TEST_F(HitWorld, ADyingPlayersProjectilesAreDropped) {
    std::vector<HalixID2> dropped;
    GetProjectileHandOffHooks().removeEntityProjectiles = [&](const HalixID2& id) { dropped.push_back(id); };
    FlatWorldEntity* archer = Add(kPlayerType, At(0, 0));
    FlatWorldEntity* monster = Add(kMonsterType, At(0, 300));
    monster->Enter(0x80001);
    EXPECT_TRUE(dropped.empty()) << "only players";
    archer->Enter(0x80001);
    EXPECT_EQ(dropped, (std::vector<HalixID2>{archer->GetID()}));
    // The fixture's destructor does not restore these hooks, and the lambda refers to a local
    // list, so the test has to put the defaults back itself.
    GetProjectileHandOffHooks() = ProjectileHandOffHooks{};
}

TEST_F(HitWorld, DeathClearsTheLocalPlayersPendingTarget) {
    FlatWorldEntity* me = Add(kPlayerType, At(0, 0));
    FlatWorldEntity* monster = Add(kMonsterType, At(0, 300));
    FlatWorldEntity* other = Add(kMonsterType, At(300, 0));
    world.SetLocalPlayer(me);
    CBioticTarget& mine = me->GetBioticTarget();
    // Points at an entity that stays alive, so the monster's death below has no reason to clear
    // it.
    mine.SetPendingTarget(other->GetID());
    monster->Enter(0x80001);
    EXPECT_EQ(mine.GetPendingTarget(), other->GetID()) << "another entity's death keeps it";
    mine.SetPendingTarget(monster->GetID());
    // The monster is already dying from the step before. Going back to 0x60006 makes the next call
    // a fresh entry into the dying state, now with the monster as pending target.
    monster->Enter(0x60006);
    monster->Enter(0x80001);
    EXPECT_TRUE(mine.GetPendingTarget().IsNull()) << "the pending target died";
    // Set again to a living entity, so that only the player's own death can clear it.
    mine.SetPendingTarget(other->GetID());
    me->Enter(0x80001);
    EXPECT_TRUE(mine.GetPendingTarget().IsNull()) << "the local player died";
}

TEST_F(HitWorld, TheLocalPlayerCountsTheMonstersItKillsButNotAMissedResult) {
    FlatWorldEntity* me = Add(kPlayerType, At(0, 0));
    FlatWorldEntity* other = Add(kPlayerType, At(300, 0));
    world.SetLocalPlayer(me);
    ASSERT_NE(me->GetStats(), nullptr);
    // Builds three results: a monster with the given state and 10 points left, a killed monster
    // and a killed player. At most the second can count as a kill, since the first still lives and
    // the third is no monster.
    auto result = [](uint32_t firstState, int32_t kind) {
        NetCommandRecord c;
        c.m_FirstWord = kind;
        c.m_TargetCount = 3;
        const HalixID2 targets[] = {{kMonsterType, 91}, {kMonsterType, 92}, {kPlayerType, 93}};
        for (int i = 0; i < 3; ++i) {
            c.m_Targets[i].m_State = i == 0 ? firstState : HitResult::kKilled;
            c.m_Targets[i].m_Target = targets[i];
            c.m_Targets[i].m_ResultCode = 257;
            c.m_Targets[i].m_HitPointsLeft = i == 0 ? 10 : 0;
        }
        return c;
    };
    struct Case {
        uint32_t firstState;
        int32_t kind;
        // A suppressed first result in an attack record voids the count for the whole record, so
        // the kill in second place is lost. In an action record the same first result has no such
        // effect.
        int added;
    } cases[] = {{HitResult::kHit, NetCommandRecord::kAttackResult, 1},
                 {HitResult::kSuppressed, NetCommandRecord::kAttackResult, 0},
                 {HitResult::kSuppressed, NetCommandRecord::kAction, 1}};
    for (const Case& c : cases) {
        NetCommandRecord command = result(c.firstState, c.kind);
        // The counter runs on through the cases, so each one is measured as a difference.
        const int32_t before = me->GetStats()->m_MonsterKills;
        me->CountMonsterKills(&command);
        other->CountMonsterKills(&command);
        EXPECT_EQ(me->GetStats()->m_MonsterKills - before, c.added) << c.firstState << " " << c.kind;
    }
    EXPECT_EQ(other->GetStats()->m_MonsterKills, 0) << "only the local player counts";
}

}  // namespace
