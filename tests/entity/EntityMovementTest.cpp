/*
 * Exercises the movement of entities on a flat world: which speed they get, how a step moves or
 * stops them, how they turn and what they report. The fixture registers recording writers, so a
 * report ends up as an id in one shared vector that the cases compare. The fakes for targeting,
 * skills and item windows are not handed to the code under test; constructing them is enough for
 * it to use them. Hooks and movement state outlive a case, so the fixture resets them around it.
 * Many rows sit close to a limit on both sides, so a changed comparison shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "entity/CPlayer.h"
#include "entity/EntityMovement.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "render/HalixCamera.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "world/HCamera.h"

namespace {

using testsupport::FlatWorldEntity;

// Both ids go through the same code with different limits: the cases below see a player pulled and
// snapped back at larger distances than a monster.
constexpr uint32_t kMovePlayer = 0x30104;
constexpr uint32_t kMoveMonster = 0x40001;

// Ids in the order of sending. The writers are plain functions without a context, so the list has
// to be file-wide, and the fixture clears it before each case.
std::vector<uint16_t> g_MovementReports;

// Records the report; the heading report also stores the reported heading, as its writer does.
template <uint16_t Id>
int RecordMovementReport(CPacketWriter*, const void* payload) {
    g_MovementReports.push_back(Id);
    if (Id == 0x120F) {
        auto* player = const_cast<NetEntityClass2*>(static_cast<const NetEntityClass2*>(payload));
        // Only the heading changes; the server position is written back as it was. The throttling
        // case relies on this: its next heading is compared with the one last reported, not with
        // the first.
        player->SetServerPlacement(player->GetServerPosition(), player->GetRotation().y);
    }
    return 1;
}

// The members are constructed before the constructor's body runs, so the dispatcher exists when
// the writers are registered. The destructor's body runs before the members go, so the hooks are
// reset while the world still stands.
struct MovementTest : ::testing::Test {
    MovementTest() {
        g_MovementReports.clear();
        ResetEntityMovementState();
        // The movement hooks the cases set stand in for subsystems not built yet: user control, camera
        // and keyboard modes (the mouse handler, UI), automatic mode and queued skills (automation,
        // skills), vehicles (items), the remote bank (NPC services), item errors (item windows), fences
        // (combat effects) and the chat texts (chat).
        GetEntityMovementHooks() = EntityMovementHooks();
        // 0x1207 is the position report the automatic-mode case waits for, 0x120F the heading
        // report. A case that expects another id has to register it here first.
        disposer.RegisterProtocol(0x1207, 0, 0, RecordMovementReport<0x1207>, nullptr, 0, 0, 0, 1023,
                                  3600.0f);
        disposer.RegisterProtocol(0x120F, 0, 0, RecordMovementReport<0x120F>, nullptr, 0, 0, 0, 1023,
                                  3600.0f);
    }
    // Player hooks are reset here too, because a case installs a chat hook that captures its own
    // local variables; left in place, it would point at dead objects in the next case.
    ~MovementTest() override {
        GetEntityMovementHooks() = EntityMovementHooks();
        GetPlayerHooks() = PlayerHooks{};
        ResetEntityMovementState();
    }
    // A running entity whose catch-up factor is the plain 1.0: server position 600 units aside (beyond
    // the pull, within the snap), target here.
    FlatWorldEntity* AddRunner(uint32_t type, uint32_t serial, uint32_t state) {
        FlatWorldEntity* e = world.Add(type, serial, {1003, 50, 1005}, state);
        // 600 units is more than the 399 at which a monster is still pulled and less than the 1000
        // at which it snaps back, so a monster's speed comes out unscaled and its step starts
        // where it stands.
        e->SetServerPlacement({1603, 50, 1005}, 0.0f);
        return e;
    }

    testsupport::FlatEntityWorld world;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    // Stands in for the user-control manager.
    struct Control : testsupport::FakeTargeting {
        bool HasUserControl() override { return userControl; }
        bool IsKeyboardControl() override { return keyboardControl; }
        bool IsCameraMode() override { return cameraMode; }
        bool IsCameraHeld() override { return cameraHeld; }
        bool userControl = false, keyboardControl = false, cameraMode = false, cameraHeld = false;
    } control;
};

// Each row pairs a type and state with the speed it must give, such as 600 in 0x60001 and 240 in
// 0x60002. Feature 72 lifts type 0x30400 from 600 to 660, while kMovePlayer stays at 600 under the
// same switch.
TEST_F(MovementTest, StateSpeedsFollowTheConsoleSpeeds) {
    struct Case {
        uint32_t type;
        uint32_t state;
        bool feature72;
        float speed;
    } cases[] = {
        {kMoveMonster, 0x60001, false, 600.0f},  {kMoveMonster, 0x60002, false, 240.0f},
        {kMoveMonster, 0x60003, false, 240.0f},  {kMoveMonster, 0x6000B, false, 160.0f},
        {kMoveMonster, 0x60008, false, 1200.0f}, {kMoveMonster, 0x60005, false, 240.0f},
        {0x30400, 0x60001, false, 600.0f},       {0x30400, 0x60001, true, 660.0f},
        {kMovePlayer, 0x60001, true, 600.0f},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        world.SetFeature(72, c.feature72);
        FlatWorldEntity* e = AddRunner(c.type, serial++, c.state);
        EXPECT_FLOAT_EQ(e->GetMoveSpeed(), c.speed) << std::hex << c.type << " " << c.state;
    }
    // Feature 72 writes the run speed into the console variable.
    EXPECT_FLOAT_EQ(DefaultCVariables().m_pForwardSpeed->GetValue(), 600.0f);
}

TEST_F(MovementTest, AStatBlockKeepsTheBaseRunSpeedOfTheConsole) {
    const std::vector<uint8_t> block(50, 0);  // its own fields do not matter here
    struct Case {
        uint32_t type;
        bool feature72;
        float console;
        int16_t kept;
    } cases[] = {
        {0x30400, true, 500.0f, 660},
        {kMovePlayer, true, 500.0f, 600},
        {kMoveMonster, true, 700.0f, 600},
        {0x30400, false, 512.75f, 512},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        world.SetFeature(72, c.feature72);
        // Set anew in each row and after the switch, because feature 72 can itself write this
        // variable and a value from the row before would blur the result.
        DefaultCVariables().m_pForwardSpeed->SetValue(c.console);
        // The entity rests in 0x60006, yet the block keeps a run speed: the stored value does not
        // depend on the entity running at that moment.
        FlatWorldEntity* e = world.Add(c.type, serial++, {1003, 50, 1005}, 0x60006);
        e->ApplyStatBlock(block.data(), block.size());
        EXPECT_EQ(e->GetStats()->m_MoveSpeed, c.kept) << std::hex << c.type;
    }
    world.SetFeature(72, false);
}

TEST_F(MovementTest, CatchUpFactorPullsALaggingEntityWithinItsLimit) {
    auto rider = [](NetEntityClass2& e) { return e.GetKind() == 3; };
    // Entities of kind 3 count as riding throughout this case. Under this answer the player rows
    // are still pulled at 799 units, about twice the monsters' reach.
    GetEntityMovementHooks().ridesVehicle = rider;
    struct Case {
        uint32_t type;
        float lag;  // server position this far ahead, toward the target
        float factor;
    } cases[] = {
        {kMoveMonster, 399.0f, 1.2f}, {kMoveMonster, 401.0f, 1.0f},  {kMovePlayer, 799.0f, 1.2f},
        {kMovePlayer, 801.0f, 1.0f},  {kMoveMonster, -300.0f, 0.9f},  // ahead of the server position
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        FlatWorldEntity* e = world.Add(c.type, serial++, {1003, 50, 1005}, 0x60001);
        // The target 2000 units along +x gives the direction in which the lag is measured. A lag
        // of 399 puts the server position ahead on that way, and -300 puts it behind the entity,
        // which then has to slow down.
        e->SetMoveTarget(3003, 50, 1005, 0, 1);
        e->SetServerPlacement({1003 + c.lag, 50, 1005}, 0.0f);
        // The factor multiplies the run speed: 1.2 gives 720, 0.9 gives 540. Beyond the limit, at
        // 401 or 801 units, it falls back to 1.0 and the catch-up counts as inactive.
        EXPECT_FLOAT_EQ(e->GetMoveSpeed(), 600.0f * c.factor) << c.lag;
        EXPECT_EQ(e->IsCatchUpActive(), c.factor != 1.0f) << c.lag;
    }
    // Changing sides resets the stored factor before the new one is chosen.
    FlatWorldEntity* e = world.Add(kMoveMonster, 99, {1003, 50, 1005}, 0x60001);
    e->SetMoveTarget(3003, 50, 1005, 0, 1);
    e->SetServerPlacement({1203, 50, 1005}, 0.0f);
    // The entity has to stand at 1.2 first, so that the 1.0 read below is a real change and not
    // just the initial value.
    EXPECT_FLOAT_EQ(e->GetCatchUpFactor(), 1.2f);
    e->SetServerPlacement({1003, 50, 2005}, 0.0f);  // level, 1000 units off: no pull either way
    EXPECT_FLOAT_EQ(e->GetCatchUpFactor(), 1.0f);
    EXPECT_FLOAT_EQ(e->GetStoredCatchUpFactor(), 1.0f);
    EXPECT_FALSE(e->IsCatchUpActive());
}

// Level 3 stops a player and level 1 takes three tenths of the speed. Feature 142 decides whom
// this touches: off, only the local player; on, remote players as well.
TEST_F(MovementTest, WeightLevelThreeStopsByRule) {
    FlatWorldEntity* local = AddRunner(kMovePlayer, 1, 0x60001);
    FlatWorldEntity* remote = AddRunner(kMovePlayer, 2, 0x60001);
    world.SetLocalPlayer(local);
    // The level comes as the server's setting byte of the player (its record and 0x170B).
    local->SetPartySetting(3);
    remote->SetPartySetting(3);
    // First rule: only the local player's weight counts; its zero speed asks for the rest state.
    EXPECT_FLOAT_EQ(local->GetMoveSpeed(), 0.0f);
    // Reading the speed has a side effect here: the zero result also requests state 0x60006. Code
    // that asks for the speed only to show it would stop the player as well.
    EXPECT_EQ(local->GetNextState().Get(), 0x60006u);
    EXPECT_FLOAT_EQ(remote->GetMoveSpeed(), 600.0f);
    // Second rule: everyone's weight counts.
    world.SetFeature(142, true);
    EXPECT_FLOAT_EQ(remote->GetMoveSpeed(), 0.0f);
    // Replaces the level 3 that came through the setting byte. 600 less 30 percent is 420, and
    // ComputeMoveSpeed must agree with GetMoveSpeed on it.
    remote->SetWeightLevel(1);
    EXPECT_FLOAT_EQ(remote->GetMoveSpeed(), 600.0f - 600.0f * 0.3f);
    EXPECT_FLOAT_EQ(remote->ComputeMoveSpeed(false), 420.0f);
    world.SetFeature(142, false);
}

// The two limits treat their edge differently: a player at exactly 1500 units is not yet far,
// while a monster at exactly 1000 is.
TEST_F(MovementTest, RemoteEntitiesSnapBackWhenTheyDriftTooFar) {
    FlatWorldEntity* local = world.Add(kMovePlayer, 9, {1003, 50, 1005});
    world.SetLocalPlayer(local);
    struct Case {
        uint32_t type;
        float drift;
        bool far;
    } cases[] = {
        {kMovePlayer, 1500.0f, false},
        {kMovePlayer, 1500.01f, true},
        {kMoveMonster, 1000.0f, true},
        {kMoveMonster, 999.9f, false},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        FlatWorldEntity* e = world.Add(c.type, serial++, {1003, 50, 3005}, 0x60001);
        e->SetServerPlacement({1003 + c.drift, 50, 3005}, 0.0f);
        // The target lies 100 units along z from the server position. A snapped entity therefore
        // keeps nearly the server's x during its step, while one that was not snapped is still far
        // short of it, which the comparison of x below uses.
        e->SetMoveTarget(1003 + c.drift, 50, 3105, 0, 1);
        EXPECT_EQ(e->IsFarFromServerPosition(), c.far) << c.drift;
        e->MoveStep(1.0f);
        // A snapped entity starts its step from the server position.
        EXPECT_EQ(e->GetPosition().x > 1003 + c.drift - 1.0f, c.far) << c.drift;
    }
    // 3000 units off, twice a remote player's limit: the local player is never pulled back this
    // way, since the server follows its reports.
    local->SetServerPlacement({4003, 50, 1005}, 0.0f);
    EXPECT_FALSE(local->IsFarFromServerPosition());
}

// MoveStep returns true once the walk is over. An entity that stops gets its own position as
// movement target, so target equal to position is how the cases recognise a standstill.
TEST_F(MovementTest, StepsWalkOverTheGroundAndStopAtTheTarget) {
    FlatWorldEntity* e = AddRunner(kMoveMonster, 1, 0x60001);
    e->SetMoveTarget(1003, 50, 1205, 0, 1);
    // 600 units per second, 0.1 s frames: 60 units a step.
    EXPECT_FALSE(e->MoveStep(1.0f));
    EXPECT_NEAR(e->GetPosition().z, 1065.0f, 0.05f);
    EXPECT_NEAR(e->GetPosition().y, 50.0f, 0.01f);
    EXPECT_NEAR(e->GetMoveDirection().z, 1.0f, 1e-3f);
    int steps = 1;
    while (!e->MoveStep(1.0f) && steps < 10) ++steps;
    // The way is 200 units at 60 a step. The count holds only unfinished steps: after 60, 120 and
    // 180 units there are 20 left, and the fourth call covers them and returns true without being
    // counted.
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(e->GetPosition().z, 1205.0f, 0.05f);
    EXPECT_EQ(e->GetMoveTarget(), e->GetPosition()) << "stopped where it stands";

    // A step that ends 0.3 short of the target stops there.
    FlatWorldEntity* f = AddRunner(kMoveMonster, 2, 0x60001);
    // The step of 60 leaves 0.3 units. The entity is not moved onto the target; the target is
    // drawn back to where it stands, at 1065.
    f->SetMoveTarget(1003, 50, 1005 + 60.3f, 0, 1);
    EXPECT_TRUE(f->MoveStep(1.0f));
    EXPECT_NEAR(f->GetPosition().z, 1065.0f, 0.05f);
    EXPECT_EQ(f->GetMoveTarget(), f->GetPosition());

    // No horizontal way: stopped, but the walk is not over.
    FlatWorldEntity* g = AddRunner(kMoveMonster, 3, 0x60001);
    // The target is 40 units straight above, so there is no direction to walk in. The result is
    // false although the entity was stopped, so a caller can't take false to mean that it still
    // moves.
    g->SetMoveTarget(1003, 90, 1005, 0, 1);
    EXPECT_FALSE(g->MoveStep(1.0f));
    EXPECT_EQ(g->GetMoveTarget(), g->GetPosition());
}

// A refused step returns true, as an arrival does, and cancels the movement. Each part sets one
// obstacle, aims again and then removes the obstacle, so that no two of them act together.
TEST_F(MovementTest, StepRefusalsStopTheEntity) {
    FlatWorldEntity* local = AddRunner(kMovePlayer, 1, 0x60001);
    FlatWorldEntity* remote = AddRunner(kMovePlayer, 2, 0x60001);
    FlatWorldEntity* prey = world.Add(kMoveMonster, 3, {1503, 50, 1005});
    world.SetLocalPlayer(local);
    // Stands in for the inventory's item error texts.
    struct ItemErrors : testsupport::FakeItemWindows {
        void ShowItemError(int32_t code) override { codes.push_back(code); }
        std::vector<int> codes;
    } itemErrors;
    // Stands in for the circle fences.
    struct Fences : testsupport::FakeSkills {
        bool IsHoldingPlayer(NetEntityClass2&) override { return fenced; }
        bool fenced = false;
    } fences;
    std::vector<int> texts;
    bool bankOpen = false;
    EntityMovementHooks& hooks = GetEntityMovementHooks();
    GetPlayerHooks().chatText = [&](int32_t id, int32_t) { texts.push_back(id); };
    hooks.isRemoteBankOpen = [&] { return bankOpen; };
    // Needed before each attempt, because a refusal wipes the movement target. The way leads along
    // +z from wherever the entity now stands, and the prey gives it an attack target to lose.
    auto aim = [&](FlatWorldEntity* e) {
        e->SetMoveTarget(e->GetPosition().x, 50, 2005, 0, 1);
        e->target = prey->GetID();
    };

    aim(local);
    local->SetWeightLevel(3);
    // A speed of 600 over 0.1 s would be a step of 60 units. Weight level 3 refuses it, shows item
    // error 46 once and drops the attack target as well.
    EXPECT_TRUE(local->StepToward(600.0f, 0.1));
    EXPECT_EQ(itemErrors.codes, std::vector<int>{46});
    EXPECT_EQ(local->targetClears, 1);
    EXPECT_EQ(local->GetMoveTarget(), local->GetPosition());
    local->SetWeightLevel(0);

    // The local player's open remote bank holds only the local player.
    bankOpen = true;
    aim(local);
    aim(remote);
    EXPECT_TRUE(local->StepToward(600.0f, 0.1));
    EXPECT_EQ(texts, std::vector<int>{4510});
    EXPECT_FALSE(remote->StepToward(600.0f, 0.1));
    EXPECT_GT(remote->GetPosition().z, 1005.0f);
    bankOpen = false;

    fences.fenced = true;
    aim(remote);
    // Taken only now, since the remote player has already walked a step while the bank was open.
    // The fence holds it although it is not the local player.
    const D3DXVECTOR3 before = remote->GetPosition();
    EXPECT_TRUE(remote->StepToward(600.0f, 0.1));
    EXPECT_EQ(remote->GetPosition(), before);
}

// Once a step of almost no length is asked for, the guard looks at the distance to the last good
// position. 100 and 199 units put the player back; 0.5 is too little to matter and 250 too far to
// undo.
TEST_F(MovementTest, StuckGuardPutsTheLocalPlayerBack) {
    FlatWorldEntity* local = world.Add(kMovePlayer, 1, {1003, 50, 1005});
    FlatWorldEntity* remote = world.Add(kMovePlayer, 2, {1003, 50, 2005});
    world.SetLocalPlayer(local);
    struct Case {
        float away;  // how far the player stands from its last good position
        bool putBack;
    } cases[] = {{100.0f, true}, {0.5f, false}, {250.0f, false}, {199.0f, true}};
    for (const Case& c : cases) {
        // Moves the entity through the graph and not by a step, so the guard doesn't learn the new
        // place as a good one.
        world.graph.SetEntityPosition(local, 1003, 50, 1005);
        EXPECT_FALSE(local->CheckStuckStep(1003, 50, 1015));  // a real step remembers the position
        world.graph.SetEntityPosition(local, 1003 + c.away, 50, 1005);
        // The wanted step is half a unit, which counts as being stuck. The step of 10 units before
        // it counted as real and stored x 1003.
        EXPECT_EQ(local->CheckStuckStep(1003 + c.away, 50, 1005.5f), c.putBack) << c.away;
        EXPECT_FLOAT_EQ(local->GetPosition().x, c.putBack ? 1003.0f : 1003.0f + c.away) << c.away;
    }
    // A step of no length at all, and still no correction: the guard leaves remote players alone.
    EXPECT_FALSE(remote->CheckStuckStep(1003, 50, 2005));
}

// UpdateRoute returns true while the entity is still under way. Arrival is within half the factor:
// factor 10 accepts 4.9 units but not 5.1, factor 1 accepts 0.49 but not 0.51.
TEST_F(MovementTest, RouteReportsArrivalWithinHalfTheFactor) {
    struct Case {
        float factor;
        float distance;
        bool moving;
    } cases[] = {{10.0f, 4.9f, false}, {10.0f, 5.1f, true}, {1.0f, 0.49f, false}, {1.0f, 0.51f, true}};
    uint32_t serial = 1;
    for (const Case& c : cases) {
        FlatWorldEntity* e = world.Add(kMoveMonster, serial++, {1003, 50, 1005}, 0x60001);
        e->SetMoveTarget(1003, 50, 1005 + c.distance, 0, 1);
        EXPECT_EQ(e->UpdateRoute(c.factor), c.moving) << c.factor << " " << c.distance;
        EXPECT_EQ(e->GetMoveTarget() == e->GetPosition(), !c.moving);
    }
    // A dead target ends the route and is dropped.
    FlatWorldEntity* hunter = world.Add(kMoveMonster, 20, {1003, 50, 1005}, 0x60001);
    // State 0x80002 makes this one dead. It lies 500 units off, so the route can't have ended
    // through arrival.
    FlatWorldEntity* dead = world.Add(kMovePlayer, 21, {1003, 50, 1505}, 0x80002);
    hunter->target = dead->GetID();
    hunter->SetMoveTarget(1003, 50, 1505, 0, 1);
    EXPECT_FALSE(hunter->UpdateRoute(1.0f));
    EXPECT_EQ(hunter->targetClears, 1);
}

TEST_F(MovementTest, ApproachStopsRangeUnitsShortOfTheOther) {
    FlatWorldEntity* e = world.Add(kMoveMonster, 1, {1003, 50, 1005});
    FlatWorldEntity* other = world.Add(kMoveMonster, 2, {1003, 50, 1505});
    e->ApproachEntity(other, 100.0f);
    // The other stands 500 units away, so stopping 100 short of it gives z 1505 - 100 = 1405. With
    // a range of 600 the entity is already inside and simply stops.
    EXPECT_NEAR(e->GetMoveTarget().z, 1405.0f, 1e-3f);
    EXPECT_EQ(e->GetMoveMode(), 1);
    e->ApproachEntity(other, 600.0f);  // already within range
    EXPECT_EQ(e->GetMoveTarget(), e->GetPosition());
    // Keyboard control without following leaves the target alone.
    control.keyboardControl = true;
    e->ApproachEntity(other, 100.0f);
    // The target was already the entity's own position after the call before, so equality here
    // shows that nothing was changed under keyboard control.
    EXPECT_EQ(e->GetMoveTarget(), e->GetPosition());
}

TEST_F(MovementTest, TurningFacesTheTargetOrTheWay) {
    FlatWorldEntity* monster = world.Add(kMoveMonster, 1, {1003, 50, 1005});
    FlatWorldEntity* prey = world.Add(kMovePlayer, 2, {1503, 50, 1005});
    monster->target = prey->GetID();
    // The way leads along +z while the prey stands along +x, so the yaw tells which of the two was
    // followed: a quarter turn for the prey, 0 for the way.
    monster->SetMoveTarget(1003, 50, 1505, 0, 1);
    monster->TurnTowardTarget();
    EXPECT_NEAR(monster->GetRotation().y, 1.5707963f, 1e-4f) << "toward +x, the target";
    // No entity with serial 77 exists, so the lookup fails; the stale target is dropped and the
    // way decides the heading.
    monster->target = HalixID2(kMovePlayer, 77);  // gone
    monster->TurnTowardTarget();
    EXPECT_EQ(monster->targetClears, 1);
    EXPECT_NEAR(monster->GetRotation().y, 0.0f, 1e-4f) << "toward +z, the way";
}

TEST_F(MovementTest, RemotePlayersTakeTheServerHeadingOrTheirWay) {
    FlatWorldEntity* local = world.Add(kMovePlayer, 1, {1003, 50, 1005});
    world.SetLocalPlayer(local);
    control.userControl = true;
    // The way heads 0.3 radians off +z.
    struct Case {
        float server;
        float expected;
    } cases[] = {
        {0.8f, 0.3f},    // within 1.57 of the way: the way
        {1.9f, 1.9f},    // up to 1.74: the server heading
        {-1.7f, -0.3f},  // beyond: the way's heading negated
    };
    uint32_t serial = 10;
    for (const Case& c : cases) {
        FlatWorldEntity* e = world.Add(kMovePlayer, serial++, {1003, 50, 2005}, 0x60001);
        // Yaw runs from +z toward +x, so a heading of 0.3 is the offset (sin 0.3, cos 0.3), here
        // 500 units long. The differences to the way are then 0.5, 1.6 and -2.0 for the three
        // rows.
        e->SetMoveTarget(1003 + 500 * std::sin(0.3f), 50, 2005 + 500 * std::cos(0.3f), 1, 2);
        e->SetServerPlacement(e->GetPosition(), c.server);
        e->UpdateHeading(true);
        EXPECT_NEAR(e->GetRotation().y, c.expected, 1e-4f) << c.server;
    }
    // Without a movement there is no way to compare with, so the server's 2.5 is taken as it is.
    FlatWorldEntity* idle = world.Add(kMovePlayer, 30, {1003, 50, 2005});
    idle->SetServerPlacement(idle->GetPosition(), 2.5f);
    idle->UpdateHeading(true);
    EXPECT_FLOAT_EQ(idle->GetRotation().y, 2.5f);
    EXPECT_TRUE(g_MovementReports.empty()) << "only the local player reports";
}

TEST_F(MovementTest, LocalHeadingReportsAreThrottled) {
    FlatWorldEntity* local = world.Add(kMovePlayer, 1, {1003, 50, 1005});
    world.SetLocalPlayer(local);
    control.userControl = true;
    // Ten seconds pass first, so the silence that follows comes from the small turn or the missing
    // request and not from the time limit.
    world.clock.Advance(10.0);
    local->SetRotation({0, 0.03f, 0});
    local->UpdateHeading(true);
    EXPECT_TRUE(g_MovementReports.empty()) << "below 0.034";
    local->SetRotation({0, 0.5f, 0});
    local->UpdateHeading(false);
    EXPECT_TRUE(g_MovementReports.empty()) << "not asked to send";
    local->UpdateHeading(true);
    EXPECT_EQ(g_MovementReports, std::vector<uint16_t>{0x120F});
    // The writer has stored 0.5 as the server heading. The next turn to 1.0 is again large enough,
    // which leaves the clock as the only thing that holds it back.
    EXPECT_FLOAT_EQ(local->GetServerRotation().y, 0.5f);
    local->SetRotation({0, 1.0f, 0});
    world.clock.Advance(5.0);
    local->UpdateHeading(true);
    EXPECT_EQ(g_MovementReports.size(), 1u) << "5 seconds are not more than 5";
    // Six seconds since the last report; the same heading that was held back a moment ago now goes
    // out.
    world.clock.Advance(1.0);
    local->UpdateHeading(true);
    EXPECT_EQ(g_MovementReports.size(), 2u);
}

TEST_F(MovementTest, CameraModeTurnsWithTheCameraAndReportsPastTheRunThreshold) {
    FlatWorldEntity* local = world.Add(kMovePlayer, 1, {1003, 50, 1005}, 0x60001);
    world.SetLocalPlayer(local);
    control.userControl = true;
    control.cameraMode = true;
    HalixCamera engine;
    HCamera camera(HalixID2(0x10000, 1), &engine);
    // Looks from the origin along the wanted yaw, using the same sine and cosine order as the
    // entity headings, so both can be compared directly.
    auto look = [&](float heading) { engine.SetLookAt(0, 0, 0, std::sin(heading), 0, std::cos(heading)); };
    look(0.5f);
    local->UpdateHeading(true);
    EXPECT_NEAR(local->GetRotation().y, 0.5f, 1e-4f);
    EXPECT_TRUE(g_MovementReports.empty()) << "0.5 is below 0.523 while running";
    // Still measured against the server heading of 0, because nothing was reported at 0.5. A drift
    // in small turns thus adds up until it passes 0.523.
    look(0.53f);
    local->UpdateHeading(true);
    EXPECT_EQ(g_MovementReports, std::vector<uint16_t>{0x120F});
    // Held camera: the player keeps its heading.
    control.cameraHeld = true;
    look(2.0f);
    local->UpdateHeading(true);
    EXPECT_NEAR(local->GetRotation().y, 0.53f, 1e-4f);
}

TEST_F(MovementTest, AutomaticModeReportsThePositionBeforeUsingAQueuedSkillInReach) {
    FlatWorldEntity* local = world.Add(kMovePlayer, 1, {1003, 50, 1005}, 0x60001);
    FlatWorldEntity* prey = world.Add(kMoveMonster, 2, {1003, 50, 1305});
    world.SetLocalPlayer(local);
    GetEntityMovementHooks().isAutoMode = [] { return true; };
    // Stands in for the local player's skill queue: skill 101 on the prey, within `reach`.
    struct Queue : testsupport::FakeSkills {
        bool FirstQueuedSkill(NetEntityClass2&, uint16_t* id, HalixID2* target) override {
            *id = 101;
            *target = prey;
            return true;
        }
        bool QueuedSkillInfo(NetEntityClass2&, uint16_t, float* r, bool* takesTarget) override {
            *r = reach;
            *takesTarget = true;
            return true;
        }
        bool UseQueuedSkill(NetEntityClass2&) override { return ++used > 0; }
        HalixID2 prey;
        float reach = 200.0f;
        int used = 0;
    } queue;
    queue.prey = prey->GetID();
    int& used = queue.used;
    float& reach = queue.reach;
    local->SetMoveTarget(1003, 50, 1305, 1, 2);
    local->UpdateRoute(1.0f);
    EXPECT_EQ(used, 0) << "300 units away, reach 150";
    EXPECT_TRUE(g_MovementReports.empty());
    reach = 400.0f;
    local->SetMoveTarget(1003, 50, 1305, 1, 2);
    local->UpdateRoute(1.0f);
    EXPECT_GE(used, 1);
    // Only the first report is checked, because the order is the point: the server has to know
    // where the player stands before the skill arrives.
    EXPECT_EQ(g_MovementReports.front(), 0x1207);
}

}  // namespace
