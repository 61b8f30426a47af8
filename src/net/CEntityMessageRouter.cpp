/*
 * Passes small messages between entity state machines, using records recycled through a pool. An
 * immediate send fills and stamps a record, looks up the receiver, calls it and returns the record
 * in one go. A delayed send parks the record in the pending list, and the next delivery pass
 * handles it the same way. Records still pending go back to the pool when the router is destroyed,
 * so the pool must outlive the router.
 */
#include "net/CEntityMessageRouter.h"

#include "core/HalixSystemClass.h"

EntityMessagePool::EntityMessagePool(int initialCount) {
    m_Free.reserve(kReserved);
    for (int i = 0; i < initialCount; ++i) m_Free.push_back(new EntityMessage());
    m_nFreeCount = static_cast<int>(m_Free.size());
}

EntityMessagePool::~EntityMessagePool() {
    for (EntityMessage* m : m_Free) delete m;
}

// An empty pool adds 30 records to the free list and returns one more made on the spot, so 31 are
// allocated and 30 counted free. A recycled record still holds its old contents; Make overwrites
// all its fields.
EntityMessage* EntityMessagePool::Acquire() {
    if (m_nFreeCount < 1) {
        for (int i = 0; i < kGrowCount; ++i) m_Free.push_back(new EntityMessage());
        m_nFreeCount += kGrowCount;
        return new EntityMessage();
    }
    EntityMessage* m = m_Free.back();
    m_Free.pop_back();
    --m_nFreeCount;
    return m;
}

void EntityMessagePool::Release(EntityMessage* message) {
    if (!message) return;
    m_Free.push_back(message);
    // The count must change together with m_Free, because Acquire relies on it before calling
    // back(), which is undefined on an empty vector.
    ++m_nFreeCount;
}

CEntityMessageRouter::CEntityMessageRouter(EntityMessagePool& pool) : m_Pool(pool) {
    s_pInstance = this;
}

CEntityMessageRouter::~CEntityMessageRouter() {
    if (s_pInstance == this) s_pInstance = nullptr;
    DiscardPending();
}

void CEntityMessageRouter::DiscardPending() {
    for (EntityMessage* m : m_Pending) m_Pool.Release(m);
    m_Pending.clear();
}

// The clock the entity code compares the stamps with.
float CEntityMessageRouter::Now() const {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

EntityMessage* CEntityMessageRouter::Make(int message, const HalixID2& receiver, const HalixID2& sender,
                                          const StateID& data) {
    EntityMessage* m = m_Pool.Acquire();
    m->m_nMessage = message;
    m->m_Sender = sender;
    m->m_Receiver = receiver;
    m->m_fTime = Now();
    m->m_Data = data;
    m->m_bDelivered = 0;
    return m;
}

// With no finder or no receiver the message is dropped silently; the caller releases the record
// either way.
void CEntityMessageRouter::Deliver(EntityMessage* message) {
    EntityMessageReceiver* target = m_Finder ? m_Finder(message->m_Receiver) : nullptr;
    if (target && !message->m_bDelivered) {
        message->m_bDelivered = 1;
        target->ProcessEvent(EntityMessageReceiver::kMessageEvent, message);
    }
}

void CEntityMessageRouter::SendEntityMessage(int message, const HalixID2& receiver, const HalixID2& sender,
                                             const StateID& data) {
    EntityMessage* m = Make(message, receiver, sender, data);
    Deliver(m);
    // The record can be reused from here on, so a receiver must not keep the pointer after
    // ProcessEvent returns.
    m_Pool.Release(m);
}

void CEntityMessageRouter::SendDelayedEntityMessage(float delay, int message, const HalixID2& receiver,
                                                    const HalixID2& sender, const StateID& data) {
    if (delay <= 0.0f) {
        SendEntityMessage(message, receiver, sender, data);
        return;
    }
    for (const EntityMessage* m : m_Pending) {
        if (!m->m_bDelivered && m->m_nMessage == message && m->m_Receiver == receiver &&
            m->m_Sender == sender && m->m_Data == data)
            return;
    }
    m_Pending.push_back(Make(message, receiver, sender, data));
}

void CEntityMessageRouter::DeliverDueMessages() {
    const float now = Now();
    // Take the due messages out first: a state machine may send new ones while it handles these.
    std::vector<EntityMessage*> due;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        // The stamp is the time of sending, not a due time, so a parked message is normally due at
        // the very next pass.
        if ((*it)->m_fTime <= now) {
            due.push_back(*it);
            it = m_Pending.erase(it);
        } else {
            ++it;
        }
    }
    for (EntityMessage* m : due) {
        Deliver(m);
        m_Pool.Release(m);
    }
}
