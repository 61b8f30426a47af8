/*
 * Checks how state changes are requested, refused and applied, and how delayed messages reach
 * machines found through the scene graph. A scripted subclass records every event with its state
 * and can decline events, chain another request on Enter or queue a message while handling one. A
 * change requested with SetNextState stays pending until an event is processed; then the old state
 * gets Exit and the new one Enter. The tests that measure time install a manual clock and reset
 * the performance time before they create the system object, so that time moves only through their
 * own Advance calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/NetEntityClass2.h"
#include "entity/StateMachine.h"
#include "support/ManualClock.h"
#include "support/PlainSceneEntity.h"
#include "world/SceneGraphClass.h"

namespace {

// Records every handler call; the state to request on Enter can be scripted.
struct Scripted : StateMachine {
    // The state is the one passed to the handler, not the machine's current one, so a fallback to
    // another state shows as a second call with a different number.
    struct Call {
        int event;
        uint32_t state;
    };
    // The call is logged before anything else, so it is on record whatever the handler then does.
    // A state change message returns the base's answer and is therefore not affected by the
    // handles member.
    bool HandleStateEvent(int event, EntityMessage* message, StateID* state) override {
        calls.push_back({event, state->Get()});
        // Cleared before sending, so that message 600 does not queue a further message when it is
        // delivered itself; otherwise the router's queue would never run empty.
        if (event == kStateEventMessage && requeue) {
            requeue = false;
            // Sent through the singleton and not through a router passed in, so the pending count
            // checked later holds only if GetInstance returns the test's own router.
            CEntityMessageRouter::GetInstance()->SendDelayedEntityMessage(0.5f, 600, m_ID, m_ID, StateID(7));
        }
        if (event == kStateEventMessage && message && message->m_nMessage == kMsgStateChange)
            return OnStateMessage(message);
        // Asks for the next higher number from inside Enter, for example 0x60008 on entering
        // 0x60007, which makes a chain with no end of its own.
        if (event == kStateEventEnter && chainEnter) SetNextState(StateID(state->Get() + 1));
        return handles;
    }
    // Writes the current state directly, without a request, an Exit or an Enter, so a test can
    // start in any state without passing the checks of SetNextState.
    void SetState(uint32_t s) { m_CurState = StateID(s); }
    void SetId(HalixID2 id) { m_ID = id; }
    std::vector<Call> calls;
    bool handles = true;
    bool chainEnter = false;
    bool requeue = false;
};

TEST(StateMachine, DeathGroupAcceptsOnlyDeathStatesRevivalAndRemoval) {
    struct Case {
        uint32_t current, requested;
        bool recorded;
    } cases[] = {{0x80002, 0x60006, false}, {0x80002, 0x80001, true}, {0x80002, 0x80003, true},
                 {0x80002, 0xC0001, true},  {0x60006, 0x80001, true}, {0x80001, 0x50003, false}};
    for (const Case& c : cases) {
        Scripted m;
        m.SetState(c.current);
        m.SetNextState(StateID(c.requested));
        EXPECT_EQ(m.IsChangePending(), c.recorded) << std::hex << c.current << " -> " << c.requested;
    }
    // The base state message additionally refuses all but revival and removal in 0x80002.
    Scripted dead;
    // The table above shows that SetNextState accepts 0x80001 from 0x80002, so the refusal here
    // comes from OnStateMessage. The message still counts as handled: the call returns true and
    // leaves no change pending.
    dead.SetState(0x80002);
    EntityMessage msg;
    msg.m_Data = StateID(0x80001);
    EXPECT_TRUE(dead.OnStateMessage(&msg));
    EXPECT_FALSE(dead.IsChangePending());
    // From 0x80001 the same message is taken, although it names the state the machine is already
    // in.
    dead.SetState(0x80001);
    dead.OnStateMessage(&msg);
    EXPECT_TRUE(dead.IsChangePending());
}

TEST(StateMachine, UnhandledEventsFallBackToTheGlobalStateOnce) {
    Scripted m;
    // The machine declines everything, so one update is offered first to the state a new machine
    // starts in, 0x60006, and then to 0x10002. Exactly two calls show that the second refusal is
    // not followed by another try.
    m.handles = false;
    m.ProcessUpdateEvent();
    ASSERT_EQ(m.calls.size(), 2u);
    EXPECT_EQ(m.calls[0].state, 0x60006u);
    EXPECT_EQ(m.calls[1].state, 0x10002u);
}

TEST(StateMachine, ChangesApplyAfterTheHandlerWithExitThenEnter) {
    testsupport::ManualClock clock;
    ResetPerformanceTime();  // count from this clock
    HalixSystemClass system;
    system.GetElapsedTime();
    Scripted m;
    m.SetNextState(StateID(0x60001));
    m.SetNextState(StateID(0x60005));  // the second request wins
    clock.Advance(2.0);
    m.ProcessUpdateEvent();
    // The three calls are the update itself in the old state, Exit with 0x60006 and Enter with
    // 0x60005. The overwritten request 0x60001 is never entered.
    ASSERT_EQ(m.calls.size(), 3u);
    EXPECT_EQ(m.calls[1].event, kStateEventExit);
    EXPECT_EQ(m.calls[1].state, 0x60006u);
    EXPECT_EQ(m.calls[2].event, kStateEventEnter);
    EXPECT_EQ(m.calls[2].state, 0x60005u);
    // Two seconds had passed before the update, so zero here shows that the change restarts the
    // time in state.
    EXPECT_FLOAT_EQ(m.GetTimeInState(), 0.0f);
    clock.Advance(1.5);
    EXPECT_NEAR(m.GetTimeInState(), 1.5f, 1e-4f);
    m.SetNextState(StateID(0x60005));  // the same state restarts the clock
    m.ProcessUpdateEvent();
    EXPECT_FLOAT_EQ(m.GetTimeInState(), 0.0f);
}

TEST(StateMachine, EndlessChainsStopAfterFiftyChangesAndGoOnNextEvent) {
    Scripted m;
    m.chainEnter = true;
    m.SetNextState(StateID(0x60007));
    m.ProcessUpdateEvent();
    int enters = 0;
    for (const auto& c : m.calls) enters += c.event == kStateEventEnter;
    // The chain is cut after 50 Enter calls, and the request left over is kept, not dropped.
    // Starting at 0x60007 the first update ends in 0x60038 (7 + 49 = 56), and the second goes on
    // for 50 more to 0x6006A.
    EXPECT_EQ(enters, 50);
    EXPECT_TRUE(m.IsChangePending());
    uint32_t reached = m.GetState().Get();
    m.ProcessUpdateEvent();
    EXPECT_EQ(m.GetState().Get(), reached + 50);
}

TEST(NetEntityState, DeadTestsAndHandlerGroups) {
    struct Probe : NetEntityClass2 {
        void Set(uint32_t s) { m_CurState = StateID(s); }
    } e;
    for (uint32_t s : {0x80001u, 0x80002u}) {
        e.Set(s);
        EXPECT_TRUE(e.IsDead());
    }
    e.Set(0x80003);
    EXPECT_FALSE(e.IsDead()) << "removal is not dead";
    e.Set(0xE0004);
    EXPECT_TRUE(e.IsInBlockingState());
    // The group does not follow from the upper half of the state alone: 0x5000A belongs to group
    // 3, while 0x50004 has none and gives -1.
    EXPECT_EQ(NetEntityClass2::GetStateHandlerGroup(StateID(0x5000A)), 3);
    EXPECT_EQ(NetEntityClass2::GetStateHandlerGroup(StateID(0x6000C)), 0);
    EXPECT_EQ(NetEntityClass2::GetStateHandlerGroup(StateID(0xE0007)), 2);
    EXPECT_EQ(NetEntityClass2::GetStateHandlerGroup(StateID(0x80002)), 1);
    EXPECT_EQ(NetEntityClass2::GetStateHandlerGroup(StateID(0x50004)), -1);
    // Without the dead-state exception of the base: group 8 still only accepts group 8.
    e.Set(0x80002);
    EntityMessage msg;
    msg.m_Data = StateID(0x80001);
    e.OnStateMessage(&msg);
    EXPECT_EQ(e.GetNextState().Get(), 0x80001u);
}

// A scripted state machine registered in the scene graph as a server-driven entity.
struct SceneScripted : Scripted, testsupport::PlainSceneEntity {
    // The id is stored twice: in the scene entity, where the graph finds it, and in the state
    // machine, which uses it as sender and receiver of the message it queues. The two must match
    // for that message to come back to the same object.
    explicit SceneScripted(HalixID2 id) : PlainSceneEntity(id, D3DXVECTOR3(0, 0, 0)) { SetId(id); }
    uint32_t GetSceneKindClass() const override { return SceneGraphClass::kNetEntityBit; }
};

TEST(EntityMessages, DelayedMessagesReachTheSceneGraphsEntitiesAtTheNextPass) {
    testsupport::ManualClock clock;
    ResetPerformanceTime();  // count from this clock
    HalixSystemClass system;
    system.GetElapsedTime();
    EntityMessagePool pool(4);
    CEntityMessageRouter router(pool);
    DeliverEntityMessagesToScene(router);
    // The fourth entity carries the null id on purpose, to show that a lookup by it fails because
    // of the id and not because nothing is registered.
    SceneScripted a({0x40001, 1}), b({0x40001, 2}), gone({0x40001, 9}), zero({0, 0});
    EXPECT_EQ(FindStateMachineByID(a.GetID()), nullptr) << "no scene graph yet";
    SceneGraphClass graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 100.0f, 10000.0f, 1000.0f, 50.0f);
    SceneGraphClass::SetInstance(&graph);
    for (SceneScripted* e : {&a, &b, &gone, &zero}) graph.AddEntity(e);
    EXPECT_EQ(FindStateMachineByID(a.GetID()), static_cast<StateMachine*>(&a));
    EXPECT_EQ(FindStateMachineByID({0, 0}), nullptr) << "even with an entity registered under it";

    a.requeue = true;
    router.SendDelayedEntityMessage(0.5f, kMsgStateChange, a.GetID(), a.GetID(), StateID(0x60001));
    // Queued between the messages for the other two, so that the pass has to drop a record in the
    // middle and still go on to the next one.
    router.SendDelayedEntityMessage(0.5f, kMsgStateChange, gone.GetID(), a.GetID(), StateID(0x60001));
    router.SendDelayedEntityMessage(0.5f, kMsgStateChange, b.GetID(), a.GetID(), StateID(0x60008));
    graph.RemoveEntity(&gone);
    EXPECT_TRUE(a.calls.empty()) << "nothing before the next pass";
    clock.Advance(0.1);
    router.DeliverDueMessages();
    EXPECT_EQ(a.GetState().Get(), 0x60001u) << "due at the next pass, not after the half second";
    EXPECT_TRUE(gone.calls.empty()) << "removed from the scene before the pass";
    EXPECT_EQ(b.GetState().Get(), 0x60008u) << "a record after a dropped one is still delivered";
    EXPECT_EQ(router.PendingCount(), 1u) << "the message a handler queued mid-pass waits for the next pass";
    // The clock has not moved since the last pass, yet the message queued with a delay of 0.5 is
    // delivered: being in the queue when a pass starts is enough.
    router.DeliverDueMessages();
    EXPECT_EQ(router.PendingCount(), 0u);
    EXPECT_EQ(a.calls.back().event, kStateEventMessage);
    for (SceneScripted* e : {&a, &b, &zero}) graph.RemoveEntity(e);
    // The graph is a local object, so the instance pointer has to be cleared before the test
    // returns.
    SceneGraphClass::SetInstance(nullptr);
}

}  // namespace
