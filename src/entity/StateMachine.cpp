/*
 * Runs an event through the virtual handler first and only then carries out the change it asked
 * for: exit, switch, enter. Requests leave just a pending state and a flag, which ProcessEvent
 * consumes.
 */
#include "entity/StateMachine.h"

#include <cstdio>

#include "core/CBugReport.h"
#include "core/HalixSystemClass.h"
#include "world/SceneGraphClass.h"

float StateMachine::Now() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

void StateMachine::SetNextState(StateID next) {
    // From family 8 only another family 8 state, revive or removal is accepted; other requests are
    // dropped silently.
    if (m_CurState.Family() != 8 || next.Family() == 8 || next.Get() == kReviveState ||
        next.Get() == kRemovalState) {
        m_NextState = next;
        m_bChange = 1;
    }
}

bool StateMachine::HandleStateEvent(int, EntityMessage*, StateID*) {
    return true;
}

bool StateMachine::OnStateMessage(EntityMessage* message) {
    if (!message) return true;
    uint32_t want = message->m_Data.Get();
    // Stricter than SetNextState: a message cannot move the dead state even to another family 8
    // state, removal aside.
    if (m_CurState.Get() == kDeadState && want != kReviveState && want != kRemovalState) return true;
    SetNextState(message->m_Data);
    return true;
}

int StateMachine::ProcessEvent(int event, EntityMessage* message) {
    if (!HandleStateEvent(event, message, &m_CurState)) {
        StateID global(kGlobalState);
        HandleStateEvent(event, message, &global);
    }
    if (!m_bChange) return 1;
    int guard = kMaxChangesPerEvent;
    while (m_bChange) {
        // With the limit of 50, pass 50 reports and still applies its change; pass 51 stops with
        // the flag set, so the next event resumes there.
        if (--guard < 0) break;
        if (guard == 0) {
            char body[96];
            std::snprintf(body, sizeof(body), "cur_state = %x , next_state = %x", m_CurState.Get(),
                          m_NextState.Get());
            SendBugReport(100, "State are in an Infinite loop.", body);
        }
        // Cleared before the handlers run, so a request made while entering gives another pass
        // instead of being lost.
        m_bChange = 0;
        HandleStateEvent(kStateEventExit, nullptr, &m_CurState);
        m_CurState = m_NextState;
        m_fStateTime = Now();
        HandleStateEvent(kStateEventEnter, nullptr, &m_CurState);
    }
    return 1;
}

float StateMachine::GetTimeInState() const {
    return Now() - m_fStateTime;
}

StateMachine* FindStateMachineByID(HalixID2 id) {
    if (id.IsNull()) return nullptr;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<StateMachine*>(graph->FindEntity(id)) : nullptr;
}

void DeliverEntityMessagesToScene(CEntityMessageRouter& router) {
    router.SetFinder([](const HalixID2& key) -> EntityMessageReceiver* { return FindStateMachineByID(key); });
}
