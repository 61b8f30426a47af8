#pragma once
// The root of every world object: an identity, a current and a pending state, and one event entry
// point that applies requested changes only after the handler has returned.
#include <cstdint>

#include "core/HalixID2.h"
#include "core/StateID.h"
#include "net/CEntityMessageRouter.h"

enum StateEvent : int {
    kStateEventUpdate = 1,
    kStateEventMessage = 2,
    kStateEventEnter = 3,
    kStateEventExit = 4,
};

enum EntityMessageId : int {
    kMsgClientObjectTick = 259,
    kMsgStateChange = 513,
    kMsgAnimationEnd = 770,
};

class StateMachine : public EntityMessageReceiver {
public:
    static constexpr uint32_t kGlobalState = 0x10002;
    static constexpr uint32_t kInitialState = 0x60006;
    static constexpr uint32_t kDeadState = 0x80002;
    static constexpr uint32_t kRemovalState = 0x80003;
    static constexpr uint32_t kReviveState = 0xC0001;
    static constexpr int kMaxChangesPerEvent = 50;

    StateMachine() = default;
    ~StateMachine() override = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    virtual void SetNextState(StateID next);
    virtual bool HandleStateEvent(int event, EntityMessage* message, StateID* state);
    virtual bool OnStateMessage(EntityMessage* message);
    virtual void CheckState() {}
    virtual void ChangeAnimation(uint32_t /*state*/, uint32_t /*argument*/) {}

    int ProcessEvent(int event, EntityMessage* message) override;
    void ProcessUpdateEvent() { ProcessEvent(kStateEventUpdate, nullptr); }
    void ProcessEnterEvent() { ProcessEvent(kStateEventEnter, nullptr); }
    float GetTimeInState() const;

    const HalixID2& GetID() const { return m_ID; }
    uint32_t GetKind() const { return m_ID.m_Type >> 16; }
    StateID GetState() const { return m_CurState; }
    StateID GetNextState() const { return m_NextState; }
    bool IsChangePending() const { return m_bChange != 0; }
    // The elapsed-time clock of the entity code, 0 without a system clock.
    static float Now();

protected:
    HalixID2 m_ID;
    StateID m_CurState{kInitialState};
    StateID m_NextState{0};
    uint8_t m_bChange = 0;
    float m_fStateTime = 0.0f;
};

// The scene graph's entity of an identity; null for {0, 0}, without a scene graph or when not registered.
StateMachine* FindStateMachineByID(HalixID2 id);
// Makes the router deliver to the scene graph's entities (through FindStateMachineByID).
void DeliverEntityMessagesToScene(CEntityMessageRouter& router);
