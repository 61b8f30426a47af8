/*
 * Drives entities through their states frame by frame and checks the states they enter, the
 * animations they show and the reports and side effects they ask for. A case spawns entities on
 * flat ground, sends state or animation-end messages and runs frames: the clock advances 0.1 s,
 * due messages are delivered, then one entity updates. Hooks and fakes write into the fixture's
 * lists, which the cases read and clear between rows. Later cases cover mounts, gathering,
 * footprints, traps and borrowed model instances; hooks that the fixture does not reset have to be
 * put back by the case that sets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/HalixTrap.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "entity/RotationHelpers.h"
#include "entity/TransformedActorInstManager.h"
#include "net/CNetCommandManager.h"
#include "net/CPendingProtocolList.h"
#include "support/BugReportCapture.h"
#include "support/EntityModelBase.h"
#include "support/FakeActorModel.h"
#include "support/FlatEntityWorld.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/AnimationNameTable.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "world/SceneGraphClass.h"

namespace {

// An entity of class Base that walks at a fixed speed and records the states it enters and the
// states whose animation it asks for.
template <class Base>
struct Recorder : Base {
    // Only an enter event for the entity's current state is recorded, told apart by address
    // because the handler also receives other state variables. It then calls NetEntityClass2
    // directly and not Base, so a state handler of Base itself does not run in these entities.
    bool HandleStateEvent(int event, EntityMessage* m, StateID* s) override {
        if (event == kStateEventEnter && s == &this->m_CurState) entered.push_back(s->Get());
        return NetEntityClass2::HandleStateEvent(event, m, s);
    }
    // The request is noted before it is passed on, so the list holds what the state asked for even
    // if the class shows something else.
    void ChangeAnimation(uint32_t state, uint32_t argument) override {
        animated.push_back(state);
        Base::ChangeAnimation(state, argument);
    }
    // 500 units a second at 0.1 s a frame make 50 units a frame. The frame counts of the walking
    // and running cases rest on this number.
    float GetMoveSpeed() override { return 500.0f; }
    std::vector<uint32_t> entered;
    std::vector<uint32_t> animated;
};
using Monster = Recorder<HalixMonsterClass>;
using Player = Recorder<CPlayer>;
using Npc = Recorder<CNpc>;

// The entities stand on a flat page at height kY, away from its edges.
constexpr float kX = 1000.0f, kY = testsupport::FlatEntityWorld::kGround, kZ = 1000.0f;
// Offsets count from the common standing point, so a case can place entities near (0, 0, 0) and
// still stay away from the page's edges.
D3DXVECTOR3 At(float x, float y, float z) {
    return D3DXVECTOR3(kX + x, kY + y, kZ + z);
}

// Which fields are filled depends on the id: 0x8003 carries raw bytes and leaves mode at 0, any
// other report carries the move mode and leaves raw empty.
struct Sent {
    uint16_t id;
    int32_t mode;
    std::vector<uint8_t> raw;
};

// A small world: a scene graph the entities are registered in, the message router finding them
// there, a fake model layer whose actors load at once, a manual clock at 10 frames a second, and
// recording hooks for messages sent and side effects asked of the layers above.
struct StateWorld : ::testing::Test, testsupport::EntityModelBase {
    StateWorld() {
        // Matches the 0.1 s by which Frame advances the clock, so a step covers the same time as
        // the frame it belongs to.
        system.SetStep(0.1);
        // Scripts for the player, monster and NPC types most cases use. A case with another type
        // has to add its script before it spawns one.
        for (uint32_t type : {0x30104u, 0x40001u, 0x50001u}) AddScript(type);
        UseScripts();
        SceneGraphClass::SetInstance(&graph);
        // The graph owns the entities: Spawn creates them with new, and this releaser deletes
        // them. A case must not delete an entity itself.
        graph.SetEntityReleaser([](SceneGraphEntity* e) { delete e; });
        DeliverEntityMessagesToScene(router);

        // What would go to the server is recorded.
        NetEntityStateHooks& h = GetNetEntityStateHooks();
        h.send = [this](uint16_t id, const void* payload) {
            Sent s{id, 0, {}};
            if (id == 0x8003) {
                const auto* b = static_cast<const uint8_t*>(payload);
                // 22 bytes are the whole record: two 32-bit serials, a 16-bit skill and three
                // floats, 4 + 4 + 2 + 12. The payload is copied because it need not outlive the
                // call.
                s.raw.assign(b, b + 22);
            } else {
                // The report writers store what they sent as the server placement.
                auto* e = static_cast<NetEntityClass2*>(const_cast<void*>(payload));
                s.mode = e->GetMoveMode();
                // Without this the server position would stay at the start and the player would go
                // on lagging behind it. The stored heading is kept, so a turn stays unreported in
                // the eyes of the entity.
                e->SetServerPlacement(e->GetPosition(), e->GetServerRotation());
            }
            sent.push_back(s);
            return 0;
        };
        h.hasSkillEffect = [this](const NetEntityClass2* e, uint32_t skill) {
            // Matches the entity and the skill together, so an effect given to one entity does not
            // show on another in the same case.
            for (auto& [who, id] : effects)
                if (who == e && id == skill) return true;
            return false;
        };
        // A restriction is reported once, as the skill state does when it requests its state.
        h.sendEffectStateMessage = [this](NetEntityClass2*) { return std::exchange(restriction, 0); };
    }
    ~StateWorld() override {
        // The hooks capture this fixture, and some cases add hooks that capture their local
        // variables, so none of them may survive the case.
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        // The table belongs to the fixture, while the pointer to it is shared by the whole
        // program.
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetPerformanceTime();
    }

    // The default state 0x60006 is rest. Set-up comes before the entity joins the graph, and only
    // the entered list is cleared afterwards: animations asked for during set-up stay recorded,
    // and so do reports in the sent list.
    template <class T>
    T* Spawn(uint32_t type, uint32_t serial, D3DXVECTOR3 pos, uint32_t state = 0x60006) {
        auto* e = new T;
        HalixID2 id(type, serial);
        e->Setup(&id, "e", &pos, nullptr, nullptr, 0, StateID(state));
        graph.AddEntity(e);
        e->entered.clear();  // set-up enters the initial state from the constructed one
        return e;
    }
    // One frame: queued messages, then the entity's update event.
    void Frame(NetEntityClass2* e, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(0.1);
            router.DeliverDueMessages();
            e->ProcessUpdateEvent();
        }
    }
    // The entity is its own sender and receiver. The message takes effect at once: cases check the
    // new state right after it, with no frame between.
    void Message(NetEntityClass2* e, int id, uint32_t payload = 0x10002) {
        router.SendEntityMessage(id, e->GetID(), e->GetID(), StateID(payload));
    }
    // The names since the instance was created, including the stand that set-up plays, so an
    // expected list has to begin with it.
    static std::vector<std::string> Played(NetEntityClass2* e) {
        return testsupport::FakeActorModel::I(e->GetActor()->GetActorInstance())->played;
    }
    // Compares the kind of notice only and ignores its argument. Notices pile up over a case, so
    // one that asks again has to clear the list first.
    bool Noticed(EntityStateNotice n) const {
        for (auto& [what, arg] : notices)
            if (what == n) return true;
        return false;
    }

    AnimationNameTable names;
    testsupport::FlatGround ground;
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};

    std::vector<Sent> sent;
    std::vector<std::pair<EntityStateNotice, uint32_t>> notices;
    bool keyboard = false;
    bool walkMode = false;
    // Pairs of an entity and a skill id, read by the hasSkillEffect hook; a case adds and clears
    // them as effects begin and end.
    std::vector<std::pair<const NetEntityClass2*, uint32_t>> effects;
    // Only this entity is told of an attackable target; for every other one the fake returns an
    // empty id. Walks therefore end in plain rest unless a case sets both fields.
    const NetEntityClass2* attacker = nullptr;
    HalixID2 attackable;
    int restriction = 0;

    // Stands in for the skill layer, which takes the side effects the handlers ask for.
    struct Notices : testsupport::FakeSkills {
        explicit Notices(StateWorld& w) : world(w) {}
        void Notice(NetEntityClass2*, EntityStateNotice n, uint32_t arg) override {
            world.notices.push_back({n, arg});
        }
        StateWorld& world;
    } noticeTaker{*this};
    // Stands in for the targeting state and the user-control manager.
    struct Targeting : testsupport::FakeTargeting {
        explicit Targeting(StateWorld& w) : world(w) {}
        bool IsKeyboardMoving() override { return world.keyboard; }
        bool IsWalkMode(const NetEntityClass2*) override { return world.walkMode; }
        HalixID2 GetAttackableTarget(const NetEntityClass2* e) override {
            return e == world.attacker ? world.attackable : HalixID2();
        }
        StateWorld& world;
    } targeting{*this};
};

// The resume state picks how the entity goes: 0x60006 makes it run, 0x60005 makes it walk. On
// arrival it rests in 0x60006, or in the combat stance 0x50003 if it has a target it can attack.
TEST_F(StateWorld, AMovementTargetMakesTheEntityGoAndRestWhereItArrives) {
    struct Case {
        const char* name;
        uint32_t resume;
        bool withTarget;
        std::vector<uint32_t> states;
        std::vector<std::string> animations;
    } cases[] = {
        // The model's set-up stands it first.
        {"run, then stand", 0x60006, false, {0x60001, 0x60006}, {"ani_stand", "ani_run", "ani_stand"}},
        {"walk resumed", 0x60005, false, {0x60005, 0x60006}, {"ani_stand", "ani_walk", "ani_stand"}},
        {"an attackable target: combat stance",
         0x60006,
         true,
         {0x60001, 0x50003},
         {"ani_stand", "ani_run", "ani_attackmode"}},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        auto* m = Spawn<Monster>(0x40001, serial++, At(0, 0, 0));
        Monster* other = Spawn<Monster>(0x40001, serial++, At(0, 0, 3000));
        if (c.withTarget) {
            attacker = m;
            attackable = other->GetID();
        }
        m->SetResumeState(StateID(c.resume));
        m->SetMoveTarget(kX + 600.0f, kY, kZ, 0, 1);
        // 600 units take 12 frames at 50 each; the other three leave room for entering the run and
        // for the rest at its end.
        Frame(m, 15);  // 50 units a frame
        EXPECT_EQ(m->entered, c.states) << c.name;
        EXPECT_EQ(Played(m), c.animations) << c.name;
        EXPECT_FLOAT_EQ(m->GetPosition().x, kX + 600.0f) << c.name;
        // Cleared so that the next row's entity is not given this row's target.
        attacker = nullptr;
    }
}

// No local player is set in this case, so the monster counts as remote. The change from 0x60001 to
// 0x60007 comes first in the frame, before a step, as the unchanged x shows.
TEST_F(StateWorld, ARemoteRunnerFollowsItsWalkResumeStateAtOnce) {
    auto* m = Spawn<Monster>(0x40001, 1, At(0, 0, 0), 0x60001);
    m->SetResumeState(StateID(0x60007));
    m->SetMoveTarget(kX + 600.0f, kY, kZ, 0, 1);
    Frame(m);
    EXPECT_EQ(m->GetState().Get(), 0x60007u);
    EXPECT_FLOAT_EQ(m->GetPosition().x, kX) << "no step taken in the run state";
}

TEST_F(StateWorld, TheLocalPlayerReportsStartLagAndStopOfItsMovement) {
    // 1500 units at 50 a frame; the sink stores each report's position as the server's.
    struct Case {
        // Without walk mode the reports are start, lag and stop. Keyboard movement uses 0x1211
        // with a mode of its own, a click uses 0x1207; in walk mode the target's flag decides
        // which of them goes out.
        const char* name;
        bool keyboard;
        bool walk;
        uint8_t targetFlag;
        std::vector<std::pair<uint16_t, int32_t>> reports;  // id, moveMode of 0x1211
    } cases[] = {
        {"run, keyboard", true, false, 0, {{0x1211, 2}, {0x1211, 2}, {0x1211, 1}}},
        {"run, clicked", false, false, 0, {{0x1207, 1}, {0x1207, 1}, {0x1207, 1}}},
        // Arriving stops with flag 0 before the stop report.
        {"walk, own target", false, true, 1, {{0x1207, 1}, {0x1211, 2}, {0x1211, 2}, {0x1207, 1}}},
        {"walk, server target", false, true, 0, {{0x1207, 1}, {0x1207, 1}, {0x1207, 1}, {0x1207, 1}}},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        sent.clear();
        keyboard = c.keyboard;
        walkMode = c.walk;
        auto* p = Spawn<Player>(0x30104, serial++, At(0, 0, 0));
        // Set only after the spawn, so set-up runs for an entity that is not yet the local player
        // and sends nothing in its name.
        graph.SetLocalPlayerKey(p->GetID());
        D3DXVECTOR3 east = DirectionToYawRotation(D3DXVECTOR3(1, 0, 0));
        p->SetRotation(east);
        // The player already faces the way it will go, and the server knows it. Otherwise a
        // heading report 0x120F could mix with the movement reports.
        p->SetServerPlacement(p->GetPosition(), east);
        p->SetMoveTarget(kX + 1500.0f, kY, kZ, c.targetFlag, 1);
        // 1500 units need 30 frames; 40 make sure that the stop report is included.
        Frame(p, 40);
        std::vector<std::pair<uint16_t, int32_t>> got;
        // The mode matters only for 0x1211; for the other ids a fixed 1 is put in, so that the
        // rows can state them simply.
        for (const Sent& s : sent) got.emplace_back(s.id, s.id == 0x1211 ? s.mode : 1);
        EXPECT_EQ(got, c.reports) << c.name;
        EXPECT_EQ(p->GetState().Get(), 0x60006u) << c.name;
        EXPECT_FLOAT_EQ(p->GetPosition().x, kX + 1500.0f) << c.name;
    }
}

TEST_F(StateWorld, LeavingARunReportsTheHeadingOnlyWhenItMovedEnough) {
    struct Case {
        float turn;
        size_t reports;
    } cases[] = {{0.034f, 1}, {0.03f, 0}};
    uint32_t serial = 1;
    for (const Case& c : cases) {
        sent.clear();
        auto* p = Spawn<Player>(0x30104, serial++, At(0, 0, 0), 0x60001);
        graph.SetLocalPlayerKey(p->GetID());
        EXPECT_TRUE(sent.empty()) << "at the reported position with no target: nothing to report";
        // The extra 0.0001 moves the first row off the limit: 0.0341 is reported, 0.0301 is not.
        // With 0.034 exactly, rounding could decide the result.
        p->SetRotation(D3DXVECTOR3(0, c.turn + 0.0001f, 0));
        Message(p, kMsgStateChange, 0x60006);
        ASSERT_EQ(sent.size(), c.reports) << c.turn;
        if (c.reports) {
            EXPECT_EQ(sent[0].id, 0x120F);
        }
    }
}

// A running player shows the sprint while its effect holds and the hiding walk while hidden and
// translucent, and goes back to the plain run when either ends, without stopping.
TEST_F(StateWorld, ARunningPlayerLeavesTheSprintOrHidingPoseWhenItsEffectEnds) {
    // The hook captures this flag by reference, so hiding can begin and end during the case while
    // the hook stays installed.
    bool hiddenBySetA = false;
    GetNetEntityStateHooks().hasEffectFromSet = [&](const NetEntityClass2*, char set) {
        return set == 'A' && hiddenBySetA;
    };
    struct Case {
        const char* what;
        bool sprint, hidden;
        int32_t pose;
    } cases[] = {{"sprint", true, false, 447}, {"hiding", false, true, 449}};
    uint32_t serial = 1;
    for (const Case& c : cases) {
        auto* p = Spawn<Player>(0x30104, serial++, At(0, 0, 0), 0x60001);
        // 5000 units are far more than three frames cover, so the run can't end by arrival while
        // the pose is checked.
        p->SetMoveTarget(kX, kY, kZ + 5000.0f, 0, 1);
        // The hiding pose needs the actor to be translucent as well as hidden. The lock is set in
        // both rows, which also shows that it alone does not change the sprint pose.
        p->GetActor()->GetFade().m_bLocked = 1;
        if (c.sprint) effects.push_back({p, 576});
        hiddenBySetA = c.hidden;
        Frame(p);
        ASSERT_EQ(p->GetState().Get(), 0x60001u) << c.what;
        EXPECT_EQ(p->GetActor()->GetCurrentAnimation(), c.pose) << c.what;
        effects.clear();
        hiddenBySetA = false;
        // Animation 133 is the plain run. The state has to stay 0x60001 throughout: the pose
        // changes within the run and the movement is not interrupted.
        Frame(p, 2);
        ASSERT_EQ(p->GetState().Get(), 0x60001u) << c.what;
        EXPECT_EQ(p->GetActor()->GetCurrentAnimation(), 133) << c.what;
    }
}

TEST_F(StateWorld, TheLocalPlayerReportsABendOfItsPathOnlyWithKeyboardMovement) {
    for (bool kb : {true, false}) {
        sent.clear();
        keyboard = kb;
        auto* p = Spawn<Player>(0x30104, kb ? 1 : 2, At(100, 0, 0), 0x60001);
        graph.SetLocalPlayerKey(p->GetID());
        // The last reported place lies 100 units to the side of the path, so the straight line
        // from there to the target is not the one the player walks.
        p->SetServerPlacement(At(0, 0, 0), p->GetRotation());
        p->SetMoveTarget(kX + 100.0f, kY, kZ + 1000.0f, 0, 1);
        // Cleared a second time: what the spawn in the run state or the new target may have sent
        // is not the report this case is about.
        sent.clear();
        Frame(p);
        ASSERT_EQ(sent.size(), kb ? 1u : 0u);
        if (kb) {
            EXPECT_EQ(sent[0].id, 0x1211);
        }
        if (kb) {
            EXPECT_EQ(sent[0].mode, 2);
        }
    }
}

// The first frame only fixes a wait of some 30 seconds or more; the fidget state 0x50002 comes in
// a later frame once the wait is over. Both entities get the same time, so only effect 4132
// separates them.
TEST_F(StateWorld, StandingEntitiesFidgetAfterTheirIdleWaitUnlessEffect4132HoldsAPlayer) {
    auto* npc = Spawn<Npc>(0x50001, 1, At(0, 0, 0));
    auto* player = Spawn<Player>(0x30104, 2, At(500, 0, 0));
    effects.emplace_back(player, 4132);
    for (NetEntityClass2* e : {static_cast<NetEntityClass2*>(npc), static_cast<NetEntityClass2*>(player)}) {
        Frame(e);  // starts the wait
        EXPECT_GT(e->GetIdleActionDelay(), 29.9);
        // 61 seconds exceed the wait, so a player that still rests is held by its effect and not
        // by a delay that has not run out.
        clock.Advance(61.0);
        Frame(e);
    }
    EXPECT_EQ(npc->GetState().Get(), 0x50002u);
    EXPECT_EQ(player->GetState().Get(), 0x60006u);
    // The end of the fidget animation leads back to rest, which makes exactly two entries after
    // the spawn.
    Message(npc, kMsgAnimationEnd);
    EXPECT_EQ(npc->entered, (std::vector<uint32_t>{0x50002, 0x60006}));
}

// A row whose expected state equals its start shows a message that is refused, such as 0x120010,
// which ignores 0x60006 yet accepts 0x12000F. The exception is 0x150005: it ends in the same state
// but enters it again.
TEST_F(StateWorld, MessagesMoveOnlyTheStatesThatTakeThem) {
    struct Case {
        uint32_t start;
        int message;
        uint32_t payload;
        uint32_t expected;
    } cases[] = {
        {0x50002, kMsgAnimationEnd, 0, 0x60006},         {0x70001, kMsgAnimationEnd, 0, 0x60006},
        {0xD0001, kMsgAnimationEnd, 0, 0xD0002},         {0xD0002, kMsgAnimationEnd, 0, 0xD0002},
        {0xD0003, kMsgAnimationEnd, 0, 0x60006},         {0x100001, kMsgAnimationEnd, 0, 0x60006},
        {0x12000E, kMsgAnimationEnd, 0, 0x120010},       {0x120010, kMsgStateChange, 0x60006, 0x120010},
        {0x120010, kMsgStateChange, 0x12000F, 0x12000F}, {0x12000F, kMsgStateChange, 0x120010, 0x12000F},
        {0x120011, kMsgAnimationEnd, 0, 0x60006},        {0x80003, kMsgStateChange, 0x60006, 0x80003},
        {0x80002, kMsgStateChange, 0xC0001, 0xC0001},    {0xC0001, kMsgAnimationEnd, 0, 0x60006},
        {0x150005, kMsgAnimationEnd, 0, 0x150005},       {0xE0005, kMsgStateChange, 0x60006, 0xE0005},
        {0x120001, kMsgAnimationEnd, 0, 0x120001},       {0x120001, kMsgStateChange, 0x60006, 0x60006},
        {0x60001, kMsgAnimationEnd, 0, 0x60001},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        auto* m = Spawn<Monster>(0x40001, serial++, At(0, 0, 0), c.start);
        // Makes sure the spawn really rests in the start state. Otherwise a row could pass
        // although its message was handled by some other state.
        ASSERT_EQ(m->GetState().Get(), c.start) << std::hex << c.start;
        size_t enters = m->entered.size();
        Message(m, c.message, c.payload);
        EXPECT_EQ(m->GetState().Get(), c.expected) << std::hex << c.start << " " << c.payload;
        if (c.start == 0x150005) {
            // The state id alone can't show the repeat, so the number of enter events is compared
            // with the one before the message.
            EXPECT_EQ(m->entered.size(), enters + 1) << "the use repeats";
        }
    }
}

// Follows one player through sitting down, sitting, its store seat and getting up. The final list
// shows that no other state was entered between these four.
TEST_F(StateWorld, SittingDownStopsMovementAndTheStoreSeatClosesTheStoreWindow) {
    auto* p = Spawn<Player>(0x30104, 1, At(0, 0, 0));
    graph.SetLocalPlayerKey(p->GetID());
    p->SetMoveTarget(kX + 900.0f, kY, kZ, 0, 1);
    Message(p, kMsgStateChange, 0xD0001);
    // The target falls back to where the player stands, so it does not walk on once it gets up.
    EXPECT_FLOAT_EQ(p->GetMoveTarget().x, kX);
    EXPECT_TRUE(Noticed(EntityStateNotice::kHandItemsRefresh));
    Message(p, kMsgAnimationEnd);
    Message(p, kMsgStateChange, 0xD0006);
    // The store seat has to last over several frames; only a state change ends it.
    Frame(p, 3);
    EXPECT_EQ(p->GetState().Get(), 0xD0006u);
    int storeClosed = 0;
    // Installed just before the player leaves, so the count covers the leaving alone. It must be
    // exactly one, since the window would otherwise be closed twice.
    GetNetEntityStateHooks().ownStoreLeftSelling = [&] { ++storeClosed; };
    Message(p, kMsgStateChange, 0x60006);
    EXPECT_EQ(storeClosed, 1);
    EXPECT_EQ(p->entered, (std::vector<uint32_t>{0xD0001, 0xD0002, 0xD0006, 0x60006}));
}

TEST_F(StateWorld, ARestrictionThatArrivedWhileSeatedPullsAtOnce) {
    auto* m = Spawn<Monster>(0x40001, 1, At(0, 0, 0), 0xD0002);
    // Set after the spawn, so it meets the entity already seated. The hook hands the value out
    // once and then returns 0, so entering 0x6001C does not start a second pull.
    restriction = 4;
    Message(m, kMsgStateChange, 0xD0003);
    EXPECT_EQ(m->GetState().Get(), 0x6001Cu) << "the exit's restriction check replaces the destination";
}

// ---- network-command states ----

TEST_F(StateWorld, ACastPlaysOnlyWithACommandAndALivingOrRaisableTarget) {
    // A cast without a command just leaves the entity at rest, with nothing to cancel. A dead
    // target is accepted for skill 300; for skill 100 it cancels the command and gives the
    // end-of-skill notice.
    struct Case {
        const char* name;
        bool command;
        uint16_t skill;
        bool deadTarget;
        uint32_t state;
        bool cancelled;
    } cases[] = {
        {"no command", false, 100, false, 0x60006, false},
        {"living target", true, 100, false, 0xE0001, false},
        {"dead target, skill 300", true, 300, true, 0xE0001, false},
        {"dead target, other skill", true, 100, true, 0x60006, true},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        auto* caster = Spawn<Monster>(0x40001, serial++, At(0, 0, 0));
        // Network entities are looked up by a serial with a top bit set.
        auto* target =
            Spawn<Monster>(0x40001, 0x80000000u | serial++, At(0, 0, 500), c.deadTarget ? 0x80002 : 0x60006);
        NetCommandRecord cmd;
        cmd.m_SkillId = c.skill;
        cmd.m_SkillTargetCount = 1;
        cmd.m_SkillTargets[0] = target->GetID();
        // The record lives on the stack of this row. The check below that the caster no longer
        // holds it also means that no pointer to it is left behind.
        if (c.command) caster->SetCurrentCommand(&cmd);
        notices.clear();
        Message(caster, kMsgStateChange, 0xE0001);
        EXPECT_EQ(caster->GetState().Get(), c.state) << c.name;
        EXPECT_EQ(caster->GetCurrentCommand(), nullptr) << c.name << ": the cast never keeps its command";
        EXPECT_EQ(cmd.m_bCancel, c.cancelled ? 1 : 0) << c.name;
        EXPECT_EQ(Noticed(EntityStateNotice::kSkillEnd), c.cancelled) << c.name;
        if (c.state == 0xE0001) {
            // The target stands 500 units along +z, which is yaw 0.
            EXPECT_NEAR(caster->GetRotation().y, 0.0f, 1e-5f) << c.name << ": faces +z";
        }
    }
}

TEST_F(StateWorld, AChargeEndsByReachByItsTimeLimitAndLeadsSkill2060ToItsHit) {
    // Frames count in tenths of a second. The restricted monster never reaches its target: after
    // 19 frames, 1.9 s, it still charges with its command, and after 22 it has given up and
    // dropped it. Skill 2060 goes on to 0xE0003 and keeps the command for its hit.
    struct Case {
        const char* name;
        uint16_t skill;
        bool restricted;
        int frames;
        uint32_t state;
        bool keepsCommand;
    } cases[] = {
        {"reaches the target", 100, false, 6, 0x50003, false},
        {"2060 follows with its hit", 2060, false, 6, 0xE0003, true},
        {"restricted: gives up after 2 s", 100, true, 19, 0xE0005, true},
        {"restricted: gives up after 2 s", 100, true, 22, 0x60006, false},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        auto* m = Spawn<Monster>(0x40001, serial++, At(0, 0, 0));
        auto* target = Spawn<Monster>(0x40001, serial++, At(1000, 0, 0));
        NetCommandRecord cmd;
        cmd.m_SkillId = c.skill;
        cmd.m_SkillTargetCount = 1;
        cmd.m_SkillTargets[0] = target->GetID();
        m->SetCurrentCommand(&cmd);
        // The stance holds only while the target can still be attacked.
        attacker = c.state == 0x50003 ? m : nullptr;
        attackable = target->GetID();
        GetNetEntityStateHooks().hasRestrictingEffect = [&](const NetEntityClass2*) { return c.restricted; };
        Message(m, kMsgStateChange, 0xE0005);
        // The end of the animation does not end the charge: the 19-frame row is still in 0xE0005
        // afterwards.
        Message(m, kMsgAnimationEnd);
        Frame(m, c.frames);
        EXPECT_EQ(m->GetState().Get(), c.state) << c.name;
        EXPECT_EQ(m->GetCurrentCommand() != nullptr, c.keepsCommand) << c.name;
        // Two of the rows end with the command still held, and the record dies with this row, so
        // it has to be taken away here.
        m->SetCurrentCommand(nullptr);
    }
}

// Clients see the same slide, but only the one whose local player did the pushing reports its end.
// The second round repeats the push from another player and expects silence.
TEST_F(StateWorld, AKnockBackEndsWithOnePushReportOnlyFromThePushersClient) {
    auto* local = Spawn<Player>(0x30104, 7, At(0, 0, 0));
    auto* other = Spawn<Player>(0x30104, 8, At(0, 0, 100));
    graph.SetLocalPlayerKey(local->GetID());
    for (NetEntityClass2* pusher :
         {static_cast<NetEntityClass2*>(local), static_cast<NetEntityClass2*>(other)}) {
        sent.clear();
        auto* m = Spawn<Monster>(0x40001, pusher == local ? 1 : 2, At(100, 0, 0));
        // The knock-back message moves both the slide's end and the movement target there.
        m->SetPush(pusher->GetID(), 1234);
        // The slide's end lies 200 units along x and 40 along z from the start; three frames have
        // to be enough to arrive and rest.
        m->SetPushDestination(kX + 300.0f, kY, kZ + 40.0f);
        m->SetMoveTarget(kX + 300.0f, kY, kZ + 40.0f, 0, 1);
        Message(m, kMsgStateChange, 0x6000A);
        Frame(m, 3);
        EXPECT_EQ(m->GetState().Get(), 0x60006u);
        EXPECT_FLOAT_EQ(m->GetPosition().x, kX + 300.0f);
        if (pusher != local) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x8003);
        ByteWriter want;
        // The order is the pusher's serial 7, the pushed monster's serial 1, the skill 1234 given
        // to SetPush, and the place where the slide ended.
        want.U32(7).U32(1).I16(1234).F32(kX + 300.0f).F32(kY).F32(kZ + 40.0f);
        EXPECT_EQ(sent[0].raw, want.Bytes());
    }
}

// The player in 0xE0006 sends one report per frame while its target is in the pulled state
// 0x6001C. When the target leaves that state, the next frame sends nothing, drops the command and
// ends the pull.
TEST_F(StateWorld, APullReportsTheDraggedMonsterEachFrameUntilItIsFree) {
    auto* p = Spawn<Player>(0x30104, 7, At(0, 0, 0));
    graph.SetLocalPlayerKey(p->GetID());
    auto* m = Spawn<Monster>(0x40001, 9, At(0, 0, 500), 0x6001C);
    NetCommandRecord cmd;
    cmd.m_SkillId = 1072;
    cmd.m_SkillTargetCount = 1;
    cmd.m_SkillTargets[0] = m->GetID();
    p->SetCurrentCommand(&cmd);
    Message(p, kMsgStateChange, 0xE0006);
    // Entering the pull may already have reported, so the count starts here: two frames, two
    // reports.
    sent.clear();
    Frame(p, 2);
    ASSERT_EQ(sent.size(), 2u);
    ByteWriter want;
    // Pusher serial 7, monster serial 9, the command's skill 1072 and the place where the monster
    // is now, 500 units along z.
    want.U32(7).U32(9).I16(1072).F32(kX).F32(kY).F32(kZ + 500.0f);
    EXPECT_EQ(sent[1].id, 0x8003);
    EXPECT_EQ(sent[1].raw, want.Bytes());

    Message(m, kMsgStateChange, 0x60006);
    Frame(p);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(p->GetState().Get(), 0x50003u) << "a living target that is free again: combat stance";
    EXPECT_EQ(p->GetCurrentCommand(), nullptr);
}

TEST_F(StateWorld, PulledEntitiesRestByTheirMountAndRestrictionsShowTheirPose) {
    // 0x6001D leads back to the mounted rest 0x60014, 0x6001C to the rest on foot. Neither has a
    // pull going on, so one frame is enough.
    auto* on = Spawn<Monster>(0x40001, 1, At(0, 0, 0), 0x6001D);
    auto* off = Spawn<Monster>(0x40001, 2, At(0, 0, 0), 0x6001C);
    Frame(on);
    Frame(off);
    EXPECT_EQ(on->GetState().Get(), 0x60014u);
    EXPECT_EQ(off->GetState().Get(), 0x60006u);

    auto* stunned = Spawn<Monster>(0x40001, 3, At(0, 0, 0));
    stunned->SetMoveTarget(kX + 800.0f, kY, kZ, 0, 1);
    Message(stunned, kMsgStateChange, 0x120002);
    // The state has no animation of its own, so the request recorded last names the stand state
    // and not 0x120002.
    EXPECT_EQ(stunned->animated.back(), 0x60006u) << "restriction kind 2 shows the stand animation";
    EXPECT_FLOAT_EQ(stunned->GetMoveTarget().x, kX) << "held in place";
}

TEST_F(StateWorld, AMeleeSkillHitReleasesItsCommandAtTheAnimationEndAndChecksRestrictionsOnExit) {
    auto* m = Spawn<Monster>(0x40001, 1, At(0, 0, 0));
    // Straight behind the attacker along -z. The yaw may come out as plus or minus half a turn,
    // which is why its absolute value is compared.
    auto* target = Spawn<Monster>(0x40001, 2, At(0, 0, -300));
    NetCommandRecord cmd;
    cmd.m_SkillId = 500;
    cmd.m_TargetCount = 1;
    cmd.m_Targets[0].m_Target = target->GetID();
    m->SetCurrentCommand(&cmd);
    Message(m, kMsgStateChange, 0xE0003);
    EXPECT_NEAR(std::fabs(m->GetRotation().y), 3.14159f, 1e-4f) << "faces its target";
    EXPECT_EQ(m->GetActor()->GetCurrentAnimation(), 11);
    Frame(m);
    // The command has to stay during the animation, because its hits are still read from it. Only
    // the end of the animation releases it.
    EXPECT_EQ(m->GetCurrentCommand(), &cmd);
    // Set only now, so that it is met on the way out of the skill state and not when entering it.
    restriction = 4;
    Message(m, kMsgAnimationEnd);
    EXPECT_EQ(m->GetCurrentCommand(), nullptr);
    // The skill's animation (11) gave way to the pull's stand, which starts the swing timing over.
    EXPECT_EQ(m->GetActor()->GetCurrentAnimation(), 0);
    EXPECT_EQ(m->GetAniSF()->GetNearHitPhase(), 0);
    EXPECT_EQ(m->GetState().Get(), 0x6001Cu) << "the pull of the restriction check replaces the stance";
}

// A command's hits are shown once: at their moment in the animation, or all at once when it ends (or
// the entity is held) before they were.
TEST_F(StateWorld, AMonstersSkillHitsAreShownOnceWhetherAtTheirMomentOrAtTheEnd) {
    int shown = 0;
    // Counts how often a hit is shown. This hook table is not reset by the fixture and the lambda
    // captures a local counter, so the case puts the table back at its end.
    GetProjectileHandOffHooks().playCommandHitEffect = [&](NetCommandRecord&, int, NetEntityClass2&) {
        ++shown;
    };
    auto* m = Spawn<Monster>(0x40001, 1, At(0, 0, 0));
    auto* target = Spawn<Monster>(0x40001, 2, At(0, 0, -300));
    NetCommandRecord cmd;
    cmd.m_SkillId = 500;
    cmd.m_TargetCount = 1;
    cmd.m_Targets[0].m_State = HitResult::kHit;
    cmd.m_Targets[0].m_Target = target->GetID();
    cmd.m_Targets[0].m_HitPointsLeft = 50;
    // At progress 95 the hit's moment has passed and the frame shows it; at 10 it has not. The end
    // of the animation then shows only what is still due, so both rounds total one.
    for (float progress : {95.0f, 10.0f}) {
        shown = 0;
        m->SetCurrentCommand(&cmd);
        Message(m, kMsgStateChange, 0xE0003);
        model.m_Progress = progress;
        Frame(m);
        EXPECT_EQ(shown, progress > 90.0f ? 1 : 0) << progress;
        Message(m, kMsgAnimationEnd);
        EXPECT_EQ(shown, 1) << progress;
        EXPECT_EQ(m->GetCurrentCommand(), nullptr);
        Frame(m);
    }

    // Held by a set-C effect after its action: hits not yet shown are shown, shown ones are not.
    GetNetEntityStateHooks().hasEffectFromSet = [](const NetEntityClass2*, char set) { return set == 'C'; };
    // Phase 3 stands for hits already shown and phase 0 for none yet, so finishing the action adds
    // a hit only for phase 0.
    for (int32_t phase : {3, 0}) {
        shown = 0;
        m->SetCurrentCommand(&cmd);
        m->GetAniSF()->SetNearHitPhase(phase);
        m->OnActionFinished();
        EXPECT_EQ(shown, phase == 3 ? 0 : 1) << phase;
    }
    m->SetCurrentCommand(nullptr);
    GetProjectileHandOffHooks() = ProjectileHandOffHooks{};
}

TEST_F(StateWorld, AMultiTargetCommandWithMoreTargetsThanSlotsIsBounded) {
    auto* m = Spawn<Monster>(0x40001, 1, At(0, 0, 0));
    NetCommandRecord cmd;
    cmd.m_SkillId = 1074;
    cmd.m_TargetCount = 1;
    // The count claims 200 targets, more than the record has slots for. The code must stop at the
    // slots whatever the count says; going by the count would read past the array.
    cmd.m_SkillTargetCount = 200;
    m->SetCurrentCommand(&cmd);
    Message(m, kMsgStateChange, 0xE0007);
    EXPECT_EQ(m->GetState().Get(), 0xE0007u);
    // Entering the state starts at the first hit, and the state still ends normally: combat
    // stance, command released.
    EXPECT_EQ(m->GetHitIndex(), 0);
    Message(m, kMsgAnimationEnd);
    EXPECT_EQ(m->GetState().Get(), 0x50003u);
    EXPECT_EQ(m->GetCurrentCommand(), nullptr);
}

}  // namespace

namespace {

// The player's vehicle use-item as the item windows would answer it.
struct RiderItems : testsupport::FakeItemWindows {
    bool GetUseItem(CPlayer*, PlayerUseItem* use) override {
        if (script.empty()) return false;
        use->m_ScriptName = script;
        use->m_UseState = 2;
        return true;
    }
    bool IsUseItemCasting(const NetEntityClass2*) override { return true; }
    bool IsUseItemIdle(const NetEntityClass2*) override { return false; }
    std::string script;
};

}  // namespace

// A set-C effect turns the mounted rest 0x60014 into 0x12000C within a frame. The runner is not
// reported as riding at that point, so it gets 0x120002, the restriction for those on foot.
TEST_F(StateWorld, MountedStatesGiveWayToTheirRestrictionsUnderASetCEffect) {
    RiderItems rider;
    bool setC = true;
    GetNetEntityStateHooks().hasEffectFromSet = [&](const NetEntityClass2*, char set) {
        return setC && set == 'C';
    };
    auto* standing = Spawn<Player>(0x30104, 1, At(0, 0, 0));
    Message(standing, kMsgStateChange, 0x60014);
    Frame(standing);
    EXPECT_EQ(standing->GetState().Get(), 0x12000Cu);
    auto* running = Spawn<Player>(0x30104, 2, At(0, 0, 0));
    running->SetMoveTarget(kX + 800.0f, kY, kZ, 0, 1);
    Message(running, kMsgStateChange, 0x60015);
    Frame(running);
    EXPECT_EQ(running->GetState().Get(), 0x120002u) << "the unmounted group's restriction";

    // Without it the rider runs to its goal and rests mounted; the dust runs only while running.
    setC = false;
    GetNetEntityStateHooks().isRiding = [](const NetEntityClass2*) { return true; };
    auto* free = Spawn<Player>(0x30104, 3, At(0, 0, 0));
    free->SetMoveTarget(kX + 400.0f, kY, kZ, 0, 1);
    Message(free, kMsgStateChange, 0x60015);
    EXPECT_TRUE(free->IsRidingRunEffectOn());
    // 400 units take 8 frames; the remaining ones let the rider settle in the mounted rest.
    Frame(free, 12);
    EXPECT_EQ(free->GetState().Get(), 0x60014u);
    EXPECT_FALSE(free->IsRidingRunEffectOn());
    EXPECT_FLOAT_EQ(free->GetPosition().x, kX + 400.0f);
}

TEST_F(StateWorld, TheMountAppearsWithTheSoundOfItsItemOrOfTheRidersRace) {
    testsupport::RecordingSound sound;
    RiderItems rider;
    // The item's name decides the sound only while its feature is on. With 82 off, the tiger item
    // of 0x30104 falls back to the horse that goes with the type. With no item the type alone
    // decides, and 0x31004 has no sound.
    struct Case {
        uint32_t type;
        int32_t tiger;  // feature switches 82 and 112
        int32_t horse;
        const char* script;
        const char* heard;  // null: nothing
    } cases[] = {
        {0x30104, 1, 1, "IN_ETC_RIDING_TIGER", "chr\\appear\\tiger.wav"},
        {0x30804, 0, 1, "IN_ETC_RIDING_HORSE_ALL", "chr\\appear\\horse.wav"},
        {0x30104, 0, 0, "IN_ETC_RIDING_TIGER", "chr\\appear\\horse.wav"},
        {0x30804, 0, 0, "", "chr\\appear\\frog.wav"},
        {0x30204, 0, 0, "", "chr\\appear\\unicon.wav"},
        {0x30404, 0, 0, "", "chr\\appear\\wolf.wav"},
        {0x38004, 0, 0, "", "chr\\appear\\dragon.wav"},
        {0x31004, 0, 0, "", nullptr},
    };
    uint32_t serial = 10;
    for (const Case& c : cases) {
        // Lives for one row and gives the switches back at its end, so no row inherits the setting
        // of another.
        testsupport::ScopedFeatures features{{82, c.tiger}, {112, c.horse}};
        rider.script = c.script;
        sound.entitySounds.clear();
        AddScript(c.type);
        auto* p = Spawn<Player>(c.type, serial++, At(0, 0, 0));
        // 0x12000B is the state in which the mount appears; the sound belongs to entering it, so
        // no frame is needed.
        Message(p, kMsgStateChange, 0x12000B);
        EXPECT_EQ(p->GetState().Get(), 0x12000Bu);
        if (c.heard)
            EXPECT_EQ(sound.entitySounds, std::vector<std::string>{c.heard}) << std::hex << c.type;
        else
            EXPECT_TRUE(sound.entitySounds.empty()) << std::hex << c.type;
    }
}

TEST_F(StateWorld, TheFirstMountedRestrictionPutsItsCommandDownAndLeavesItQueued) {
    NetCommandPool pool;
    CNetCommandManager manager(pool);
    auto* p = Spawn<Player>(0x30104, 1, At(0, 0, 0));
    NetCommandRecord* cmd = pool.Acquire();
    cmd->m_Entity = p->GetID();
    manager.AddCommand(cmd);
    p->SetCurrentCommand(cmd);
    // Counted after the record was taken out. The same number later means the state did not return
    // it to the pool, although the player no longer points to it.
    const int freeBefore = pool.FreeCount();
    Message(p, kMsgStateChange, 0x12000A);
    EXPECT_EQ(p->GetState().Get(), 0x12000Au);
    EXPECT_EQ(p->GetCurrentCommand(), nullptr);
    EXPECT_EQ(manager.CountCommands(p->GetID()), 1) << "still queued, for the next command start";
    EXPECT_EQ(pool.FreeCount(), freeBefore);
    // Takes the record out of the queue while manager and pool still exist, so neither is
    // destroyed with a command of this player pending.
    manager.RemoveAllCommands(p->GetID());
}

// The local player reports its start when it sets off from where it last reported, mounted or not.
TEST_F(StateWorld, TheLocalPlayerReportsTheStartOfARunMountedOrNot) {
    RiderItems rider;
    bool riding = false;
    GetNetEntityStateHooks().isRiding = [&](const NetEntityClass2*) { return riding; };
    uint32_t serial = 1;
    for (uint32_t run : {0x60001u, 0x60015u}) {
        // The hook's answer has to match the run state of the row, since the mounted run 0x60015
        // belongs to a player that rides.
        riding = run == 0x60015u;
        auto* p = Spawn<Player>(0x30104, serial++, At(0, 0, 0));
        graph.SetLocalPlayerKey(p->GetID());
        // The server place equals the player's own, so there is no lag: a report can only be the
        // one for the start.
        p->SetServerPlacement(p->GetPosition(), p->GetRotation());
        p->SetMoveTarget(kX + 800.0f, kY, kZ, 0, 1);
        sent.clear();
        Message(p, kMsgStateChange, run);
        ASSERT_EQ(p->GetState().Get(), run);
        ASSERT_FALSE(sent.empty()) << std::hex << run;
        // Only the first report is fixed; later ones may follow without breaking the rule that the
        // start comes first.
        EXPECT_EQ(sent[0].id, 0x1207) << std::hex << run;
    }
    // From here on no entity is the local player, so tearing the world down does not act for one.
    graph.SetLocalPlayerKey(HalixID2());
}

// A mounted runner steps while its mount's run passes the windows of the rider's class.
TEST_F(StateWorld, AMountedRunnerStepsInTheWindowsOfItsMountsRun) {
    // Both switches are needed for footprints, together with the player's own option set below.
    testsupport::ScopedFeatures features{{97, 1}, {161, 1}};
    RiderItems rider;
    rider.script = "IN_ETC_RIDING_HORSE";
    GetNetEntityStateHooks().isRiding = [](const NetEntityClass2*) { return true; };
    GetPlayerHooks().footprintOption = [] { return true; };
    ActorCoreLoadArgs args;
    args.m_ModelName = "horse";
    // One horse instance serves all rows and belongs to this case, not to a player. That is why
    // each rider dismounts before the next one mounts and the horse is destroyed last.
    HalixActorInst* horse = model.CreateInstance(model.CreateCore(args), 0, false);
    GetPlayerHooks().createVehicleModel = [&](int32_t) { return horse; };
    // q is the progress of the mount's run when the single frame comes. For 0x30104 a progress of
    // 16 lies in a window and 22 does not; for 0x30804 23 does and 80 does not. A single frame can
    // lay at most the one step.
    struct Case {
        uint32_t type;
        float q;
        size_t steps;
    } cases[] = {
        {0x30104, 16.0f, 1}, {0x30104, 22.0f, 0}, {0x30184, 60.0f, 1}, {0x30204, 30.0f, 0},
        {0x30404, 30.0f, 1}, {0x30484, 18.0f, 0}, {0x30804, 23.0f, 1}, {0x30884, 78.0f, 1},
        {0x30804, 80.0f, 0}, {0x38004, 18.0f, 0},
    };
    uint32_t serial = 1;
    for (const Case& c : cases) {
        AddScript(c.type);
        auto* p = Spawn<Player>(c.type, serial++, At(0, 0, 0));
        ASSERT_TRUE(p->MountVehicle(0, p->GetActor()->GetActorInstance())) << std::hex << c.type;
        // Far enough that the player is still running in the frame that is checked.
        p->SetMoveTarget(kX + 3000.0f, kY, kZ, 0, 1);
        Message(p, kMsgStateChange, 0x60015);
        ASSERT_EQ(p->GetState().Get(), 0x60015u);
        model.m_Progress = c.q;
        Frame(p);
        EXPECT_EQ(p->GetFootprints().size(), c.steps) << std::hex << c.type << " " << c.q;
        p->DismountVehicle();
    }
    // The hook that hands out the horse goes before the horse itself, so nobody can be given a
    // destroyed instance.
    GetPlayerHooks() = PlayerHooks{};
    model.DestroyInstance(horse);
}

TEST_F(StateWorld, AMountedRunnerReportsItsHeadingWhenItStopsOffItsReportedOne) {
    RiderItems rider;
    GetNetEntityStateHooks().isRiding = [](const NetEntityClass2*) { return true; };
    auto* p = Spawn<Player>(0x30104, 1, At(0, 0, 0));
    graph.SetLocalPlayerKey(p->GetID());
    // The run leads along +x while the last reported heading is still the one from the spawn, so
    // the stop finds them a quarter turn apart.
    p->SetMoveTarget(kX + 300.0f, kY, kZ, 0, 1);
    Message(p, kMsgStateChange, 0x60015);
    Frame(p, 10);
    EXPECT_EQ(p->GetState().Get(), 0x60014u);
    bool heading = false;
    // The heading report may stand anywhere among the movement reports, so the whole list is
    // searched.
    for (const Sent& s : sent) heading = heading || s.id == 0x120F;
    EXPECT_TRUE(heading);
    graph.SetLocalPlayerKey(HalixID2());
}

namespace {

// Gathering objects of a type and time, the local player's equipment attributes and the target window's
// notice, as the gathering asks for them.
struct GatherWorld : StateWorld {
    GatherWorld() {
        // The folder does not exist, so the table holds just the three texts added here, and a
        // refusal can be recognised by its number.
        texts.emplace("no-such-data-folder");
        for (int32_t id : {6500, 6501, 6502}) testsupport::AddText(*texts, id, "T" + std::to_string(id));
        previousTexts = g_pTextTable;
        g_pTextTable = &*texts;
        NetEntityStateHooks& h = GetNetEntityStateHooks();
        h.send = [this](uint16_t id, const void* payload) {
            const auto* b = static_cast<const uint8_t*>(payload);
            // The gathering reports carry plain bytes, 8 for 0x2302 and 1 for the other, so this
            // sink has to replace the base one, which would take the payload for an entity.
            gatherSent.push_back({id, std::vector<uint8_t>(b, b + (id == 0x2302 ? 8 : 1))});
            return 0;
        };
        // -1 means no such attribute. The tool type comes from slot 21 and the time reduction from
        // slot 22; any other combination is answered with -1 too.
        h.equippedAttribute = [this](int slot, int32_t attribute) -> int32_t {
            if (slot == 21 && attribute == 116) return tool;
            if (slot == 22 && attribute == 104) return reduction;
            return -1;
        };
        // Hands the notice out once and clears it, so a repeated refusal stays silent until a case
        // sets it again.
        h.takeTargetNotice = [this] { return std::exchange(notice, false); };
        h.hasGauge = [this](int index) { return index == 1 && gauge > 0.0f; };
        h.createGauge = [this](int, float seconds) { gauge = seconds; };
        h.removeGauge = [this](int) { gauge = 0.0f; };
        player = Spawn<Player>(0x30104, 1, At(0, 0, 0));
        graph.SetLocalPlayerKey(player->GetID());
    }
    ~GatherWorld() override {
        graph.SetLocalPlayerKey(HalixID2());
        // The table is a member of this fixture and dies right after this body, so the shared
        // pointer must be put back first.
        g_pTextTable = previousTexts;
    }
    // The script is registered by type, so nodes that differ in kind or time need different types.
    // The serial comes from the type's low byte: 0x4C0001 gives 501. The object stands 200 units
    // ahead of the player.
    NetEntityClass2* Node(uint32_t type, int32_t gatherType, int32_t timeMs) {
        auto s = std::make_unique<CraftResourceScript>();
        s->m_Text4 = "model_76";
        s->m_Value2 = 40.0f;
        s->m_Ints300[0] = gatherType;
        s->m_Ints300[1] = timeMs;
        scripts.RegisterScript(type, std::move(s));
        return Spawn<Monster>(type, 500 + (type & 0xFF), At(0, 0, 200));
    }

    std::optional<CTextTable> texts;
    CTextTable* previousTexts = nullptr;
    CPendingProtocolList pending;
    testsupport::RecordingChat chat;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> gatherSent;
    int32_t tool = -1;
    int32_t reduction = -1;
    bool notice = true;
    float gauge = 0.0f;
    Player* player = nullptr;
};

}  // namespace

TEST_F(GatherWorld, TheObjectsTypeTheLearnedTypeAndTheToolDecideWhetherAGatheringStarts) {
    // The object's type must equal both the learned type and the tool's type, and each mismatch
    // has its own text. Type 4 passes with nothing learned and no tool.
    struct Case {
        const char* what;
        int32_t objectType;
        int32_t learned;
        int32_t tool;
        const char* refusal;  // null: 0x2302 goes out
    } cases[] = {
        {"type 4 needs neither", 4, 0, -1, nullptr},
        {"learned type and a tool of it", 2, 2, 2, nullptr},
        {"no tool", 2, 2, -1, "T6500"},
        {"not the learned type", 2, 1, 2, "T6501"},
        {"a tool of another type", 2, 2, 3, "T6502"},
    };
    uint32_t next = 1;
    for (const Case& c : cases) {
        NetEntityClass2* node = Node(0x4C0000 + next++, c.objectType, 3000);
        player->SetGatheringType(c.learned);
        // The phase is put back by hand, because a started gathering stays in phase 1 and would
        // block the next row.
        player->SetGatheringPhase(0);
        tool = c.tool;
        notice = true;
        gatherSent.clear();
        chat.lines.clear();
        // True in every row, even when the gathering is refused: the interaction counts as
        // handled, and the player is asked to rest either way.
        EXPECT_TRUE(player->StartGathering(node)) << c.what;
        EXPECT_EQ(player->GetNextState().Get(), 0x60006u) << c.what;
        if (c.refusal) {
            EXPECT_TRUE(gatherSent.empty()) << c.what;
            EXPECT_EQ(chat.lines, std::vector<std::string>{c.refusal}) << c.what;
            EXPECT_EQ(player->GetGatheringPhase(), 0) << c.what;
            player->StartGathering(node);
            EXPECT_EQ(chat.lines.size(), 1u) << "the notice is given once: " << c.what;
        } else {
            ASSERT_EQ(gatherSent.size(), 1u) << c.what;
            EXPECT_EQ(gatherSent[0].first, 0x2302);
            ByteReader r(gatherSent[0].second.data(), 8);
            // Read in a statement of its own. Two reads within one argument list could run in
            // either order and swap type and serial.
            const uint32_t type = r.U32();
            EXPECT_EQ(HalixID2(type, r.U32()), node->GetID()) << c.what;
            EXPECT_EQ(player->GetGatheringPhase(), 1) << c.what;
            EXPECT_TRUE(pending.IsPending(0x2302));
            // Phase 1 already waits for the answer, so asking again must not send a second
            // request.
            player->StartGathering(node);
            EXPECT_EQ(gatherSent.size(), 1u) << "a second interaction sends nothing: " << c.what;
        }
    }
}

TEST_F(GatherWorld, TheGaugeRunsForTheReducedTimeAndTheEndReportGoesOutOnce) {
    NetEntityClass2* node = Node(0x4C0001, 4, 3000);
    player->SetGatheringObject(node->GetID());
    // The reduction equals the object's 3000 ms, so no time is left and the use goes straight to
    // phase 4.
    reduction = 3000;
    player->SetGatheringPhase(2);
    player->StartTimedUse();
    EXPECT_EQ(player->GetGatheringPhase(), 4) << "no time left: no gauge";
    EXPECT_EQ(gauge, 0.0f);

    reduction = 1000;
    player->SetGatheringPhase(2);
    player->StartTimedUse();
    EXPECT_EQ(player->GetGatheringPhase(), 3);
    // 3000 ms less the tool's 1000 ms leaves 2000 ms, handed to the gauge as 2 seconds.
    EXPECT_FLOAT_EQ(gauge, 2.0f);
    EXPECT_EQ(player->GetReturnPosition(), player->GetPosition());

    // Called repeatedly, as from frame to frame; the first call sends and the others find the
    // report already made.
    for (int i = 0; i < 5; ++i) player->SendTimedUseReport();
    ASSERT_EQ(gatherSent.size(), 1u);
    EXPECT_EQ(gatherSent[0].first, 0x2303);
    // Ending the use resets phase, gauge and the pending entry, and also the mark that the report
    // went out. Without that reset a second gathering would never report its end.
    player->EndTimedUse();
    EXPECT_EQ(player->GetGatheringPhase(), 0);
    EXPECT_EQ(gauge, 0.0f);
    EXPECT_FALSE(pending.IsPending(0x2303));
    player->SendTimedUseReport();
    EXPECT_EQ(gatherSent.size(), 2u) << "the next gathering reports again";
}

TEST_F(StateWorld, FootprintsAlternateKeepSevenAndFadeAfterTwoSeconds) {
    // Both switches and the option have to be on before steps are laid. Drawing is recorded by a
    // hook that captures a local list, which is why the hooks are reset at the end of the case.
    testsupport::ScopedFeatures features{{97, 1}, {161, 1}};
    std::vector<std::pair<int32_t, float>> drawn;  // kind, size
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.footprintOption = [] { return true; };
    hooks.drawFootprint = [&](CPlayer*, const FootprintDecal& f, float size) {
        drawn.push_back({f.m_Kind, size});
    };
    AddScript(0x30184);
    auto* p = Spawn<Player>(0x30184, 1, At(0, 0, 0));
    for (int i = 0; i < 8; ++i) p->AddFootprint(false);
    // The steps alternate between kind 2 at +10 and kind 1 at -10, beginning with 2. The eighth
    // pushes out the first, so the oldest one left is of kind 1.
    ASSERT_EQ(p->GetFootprints().size(), 7u) << "the first of eight steps is gone";
    std::vector<std::pair<int32_t, float>> steps;
    for (const FootprintDecal& f : p->GetFootprints()) steps.push_back({f.m_Kind, f.m_Position.x - kX});
    EXPECT_EQ(steps,
              (std::vector<std::pair<int32_t, float>>{
                  {1, -10.0f}, {2, 10.0f}, {1, -10.0f}, {2, 10.0f}, {1, -10.0f}, {2, 10.0f}, {1, -10.0f}}));
    // Mounted steps start the cycle at 5 and alternate with 4; a frog rider's later steps lie 80 aside.
    struct Case {
        uint32_t type;
        std::vector<std::pair<int32_t, float>> steps;
    } mounted[] = {
        {0x30184, {{5, 20.0f}, {4, -20.0f}, {5, 20.0f}}},
        {0x30884, {{5, 20.0f}, {4, -80.0f}, {5, 80.0f}}},
    };
    uint32_t serial = 2;
    for (const Case& c : mounted) {
        AddScript(c.type);
        auto* rider = Spawn<Player>(c.type, serial++, At(0, 0, 0));
        // One step on foot comes first, to show that the mounted cycle starts at 5 whatever was
        // laid before. The loop that collects the result skips it by starting at index 1.
        rider->AddFootprint(false);
        for (size_t i = 0; i < c.steps.size(); ++i) rider->AddFootprint(true);
        std::vector<std::pair<int32_t, float>> got;
        for (size_t i = 1; i < rider->GetFootprints().size(); ++i)
            got.push_back({rider->GetFootprints()[i].m_Kind, rider->GetFootprints()[i].m_Position.x - kX});
        EXPECT_EQ(got, c.steps) << std::hex << c.type;
    }

    // One footprint: drawn at 1.9 s, gone at 2.0 s.
    auto* walker = Spawn<Player>(0x30184, 9, At(0, 0, 0));
    walker->AddFootprint(false);
    // At 1.9 s the step is still drawn, at size 64. Another 0.1 s reaches the 2 seconds, and the
    // update removes it instead of drawing it.
    clock.Advance(1.9);
    drawn.clear();
    walker->UpdateFootprints();
    EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, float>>{{2, 64.0f}}));
    clock.Advance(0.1);
    drawn.clear();
    walker->UpdateFootprints();
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(walker->GetFootprints().empty());

    // A race without footprints on foot lays them but draws none; its mounted ones are drawn at 64.
    AddScript(0x31004);
    auto* other = Spawn<Player>(0x31004, 10, At(0, 0, 0));
    other->AddFootprint(false);
    other->AddFootprint(true);
    drawn.clear();
    other->UpdateFootprints();
    // Two steps were laid but only the mounted one is drawn, so laying and drawing are decided
    // separately.
    EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, float>>{{5, 64.0f}}));
    // The option off clears them.
    hooks.footprintOption = [] { return false; };
    // Laying a step with the option off adds none and also drops those already there.
    other->AddFootprint(false);
    EXPECT_TRUE(other->GetFootprints().empty());
    EXPECT_FALSE(other->AreFootprintsOn());
    // This is a reference to the shared hooks, so the assignment resets them for later cases too.
    hooks = PlayerHooks{};
}

namespace {

// A trap that keeps its own state handler and records the states it animates.
struct RecordingTrap : HalixTrap {
    void ChangeAnimation(uint32_t state, uint32_t argument) override {
        animated.push_back(state);
        HalixTrap::ChangeAnimation(state, argument);
    }
    // Stays empty, as nothing here records entries; it exists because Spawn clears a list of this
    // name.
    std::vector<uint32_t> entered;
    std::vector<uint32_t> animated;
};

}  // namespace

TEST_F(StateWorld, TrapsAttackOnlyAsAttackersAndBreakIntoRuins) {
    using Trap = RecordingTrap;
    testsupport::BugReportCapture reports;
    AddScript(0x410009);
    AddScript(0x410001);
    auto* attacker = Spawn<Trap>(0x410009, 1, At(0, 0, 0));
    auto* statue = Spawn<Trap>(0x410001, 2, At(0, 0, 0));
    auto* victim = Spawn<Monster>(0x40001, 3, At(0, 0, 300));
    // Both traps get the same command and the same attack state. Type 0x410009 plays animation 11;
    // type 0x410001 stays at 0 and leaves one bug report.
    for (Trap* t : {attacker, statue}) {
        NetCommandRecord cmd;
        cmd.m_TargetCount = 1;
        cmd.m_Targets[0].m_Target = victim->GetID();
        t->SetCurrentCommand(&cmd);
        Message(t, kMsgStateChange, 0x20004);
        // The record ends with this round of the loop, so the trap must let go of it first.
        t->SetCurrentCommand(nullptr);
    }
    EXPECT_EQ(attacker->GetActor()->GetCurrentAnimation(), 11);
    EXPECT_EQ(statue->GetActor()->GetCurrentAnimation(), 0);
    EXPECT_EQ(reports.Count("must be scarecrow or doom_guardian"), 1u);

    // A cast without a command does nothing on entry but still goes back to idle at its end.
    Message(attacker, kMsgStateChange, 0xE0002);
    // The last request is still the one from the attack, which proves that entering 0xE0002
    // without a command asked for nothing.
    EXPECT_EQ(attacker->animated.back(), 0x20004u) << "no animation of its own";
    Message(attacker, kMsgAnimationEnd);
    Frame(attacker);
    EXPECT_EQ(attacker->GetState().Get(), 0x60006u);
    // With a command its skill goes off with the fire presentation.
    {
        NetCommandRecord cmd;
        cmd.m_SkillId = 77;
        attacker->SetCurrentCommand(&cmd);
        // Cleared so that only this entry counts. The trap gives the fire notice and not the cast
        // notice, as it skips the cast's preparation.
        notices.clear();
        Message(attacker, kMsgStateChange, 0xE0002);
        EXPECT_TRUE(Noticed(EntityStateNotice::kSkillFireEffectsStart));
        EXPECT_FALSE(Noticed(EntityStateNotice::kSkillCastEffectsStart));
        attacker->SetCurrentCommand(nullptr);
        Message(attacker, kMsgStateChange, 0x60006);
    }

    // Destroyed: life 0, then the ruin, whichever way it leaves.
    Message(attacker, kMsgStateChange, 0x80001);
    // Entering the state already takes the life, before a frame has run. Animation 19 shows the
    // collapse, and its end leads to 0x80002, whose animation 20 is the ruin.
    EXPECT_EQ(attacker->GetHP(), 0);
    EXPECT_EQ(attacker->GetActor()->GetCurrentAnimation(), 19);
    Message(attacker, kMsgAnimationEnd);
    Frame(attacker);
    EXPECT_EQ(attacker->GetState().Get(), 0x80002u);
    EXPECT_EQ(attacker->GetActor()->GetCurrentAnimation(), 20);
}

TEST_F(StateWorld, TransformedPlayersBorrowPooledInstancesUntilTheTimerEndsTheirTime) {
    ActorCoreLoadArgs args;
    args.m_ModelName = "dd_s.gbf";
    HalixActorCoreClass* core = ActorModelPort::Get()->CreateCore(args);
    TransformedActorInstManager manager;
    manager.Init(core);
    // The pool starts with ten instances; lent and pooled ones are counted apart from here on.
    ASSERT_EQ(manager.PoolSize(), 10u);
    std::vector<HalixID2> ended;
    TransformedActorHooks& hooks = TransformedActorInstManager::Hooks();
    // Forms above 6 are refused, which the case uses to see that an instance taken for form 9
    // returns to the pool at once.
    hooks.applyLook = [](uint32_t, uint32_t, HalixActorInst* instance, uint32_t form) {
        return instance != nullptr && form <= 6;
    };
    hooks.endTransformation = [&](const HalixID2& key, uint32_t, uint32_t) {
        ended.push_back(key);
        // False says that the skill side did not take over the ending, so the manager has to
        // release the instance itself.
        return false;
    };

    manager.Alloc(0x30104, 1, 1090, 2, 5000, 1000);  // no bit 0x8000: never
    EXPECT_EQ(manager.LentCount(), 0u);
    manager.Alloc(0x38104, 1, 1090, 9, 5000, 1000);  // a form the look refuses: back to the pool
    EXPECT_EQ(manager.LentCount(), 0u);
    EXPECT_EQ(manager.PoolSize(), 10u);
    // Lent at time 1000 for 5000 ms; the timer calls below count from these two numbers.
    manager.Alloc(0x38104, 1, 1090, 2, 5000, 1000);
    ASSERT_NE(manager.Find(HalixID2(0x38104, 1)), nullptr);
    EXPECT_EQ(manager.PoolSize(), 9u);
    // Pooled instances start with clean render data and get it cleaned again on their way back.
    const auto resets = [](HalixActorInst* inst) {
        const auto& calls = testsupport::FakeActorModel::I(inst)->calls;
        return std::count(calls.begin(), calls.end(), "reset render data");
    };
    HalixActorInst* borrowed = manager.Find(HalixID2(0x38104, 1));
    // Taken while the instance is lent, so exactly one more reset is expected after its return.
    const auto lentResets = resets(borrowed);
    EXPECT_GE(lentResets, 1);

    // The player's drawn instance is the borrowed one.
    AddScript(0x38104);
    // Spawned after the loan, so set-up already finds the borrowed instance and draws it in place
    // of the player's own.
    auto* p = Spawn<Player>(0x38104, 1, At(0, 0, 0));
    EXPECT_EQ(p->GetActor()->GetActorInstance(), manager.Find(p->GetID()));

    // Released, the player's own instance catches up the time it stood still; then it borrows again.
    manager.Release(p->GetID());
    EXPECT_EQ(manager.LentCount(), 0u);
    // Fetched only after the release, since before it the actor returned the borrowed instance.
    // The reference stays on the player's own instance through the second loan.
    const auto& ownCalls = testsupport::FakeActorModel::I(p->GetActor()->GetActorInstance())->calls;
    EXPECT_EQ(std::count(ownCalls.begin(), ownCalls.end(), "advance x100"), 1);
    EXPECT_EQ(resets(borrowed), lentResets + 1);
    manager.Alloc(0x38104, 1, 1090, 2, 5000, 1000);
    ASSERT_EQ(manager.LentCount(), 1u);

    manager.OnTimer(1000 + 5006);
    // The limit is exclusive: at 5006 ms after the start nothing happens, at 5007 the time is
    // over.
    EXPECT_TRUE(ended.empty()) << "not before duration + 6 ms";
    manager.OnTimer(1000 + 5007);
    EXPECT_EQ(ended, std::vector<HalixID2>{HalixID2(0x38104, 1)});
    EXPECT_EQ(manager.LentCount(), 0u) << "the skills did not take it: released at once";
    EXPECT_EQ(std::count(ownCalls.begin(), ownCalls.end(), "advance x100"), 2)
        << "and the own model catches up";

    // An empty pool grows by three beside the record it gives; an idle pool above ten loses one a minute.
    for (uint32_t serial = 10; serial < 21; ++serial) manager.Alloc(0x38104, serial, 1090, 1, 100000, 0);
    EXPECT_EQ(manager.PoolSize(), 3u);
    manager.ReleaseAll();
    EXPECT_EQ(manager.PoolSize(), 14u);
    // Nineteen ticks change nothing and the twentieth removes one instance. An idle pool thus
    // shrinks one by one and not all at once down to ten.
    for (int tick = 0; tick < 19; ++tick) manager.OnTimer(0);
    EXPECT_EQ(manager.PoolSize(), 14u);
    manager.OnTimer(0);
    EXPECT_EQ(manager.PoolSize(), 13u);
    // The hooks capture the list of this case and the fixture does not reset them, so it happens
    // here.
    hooks = TransformedActorHooks{};
}

TEST_F(StateWorld, TheTransformationModelComesFromTheProgramsPlayerModels) {
    // The folder is shared by the whole program, so its old value is kept and written back at the
    // end.
    const std::string before = EntityTemplateDb::GetProgramFolder();
    EntityTemplateDb::SetProgramFolder("/opt/game");
    TransformedActorInstManager::Hooks().applyLook = [](uint32_t, uint32_t, HalixActorInst*, uint32_t) {
        return true;
    };
    {
        TransformedActorInstManager manager;
        // Here no core is passed in, as Init took one in the case before; the manager has to find
        // the model by itself through the program folder.
        manager.Start();
        manager.Alloc(0x38104, 1, 1090, 2, 5000, 1000);
        HalixActorInst* borrowed = manager.Find(HalixID2(0x38104, 1));
        ASSERT_NE(borrowed, nullptr);
        const testsupport::FakeActorModel::Core* core = testsupport::FakeActorModel::I(borrowed)->core;
        EXPECT_EQ(core->name, "dd_s.gbf");
        // The parts are joined with backslashes whatever separator the folder itself uses, and the
        // expected text has to follow that.
        EXPECT_EQ(core->folder, "/opt/game\\model\\player");
    }
    TransformedActorInstManager::Hooks() = TransformedActorHooks{};
    EntityTemplateDb::SetProgramFolder(before);
}
