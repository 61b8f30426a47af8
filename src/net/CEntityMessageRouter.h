#pragma once
// Small messages between entities' state machines, delivered at once or at the entity code's
// next delivery pass. Receivers are looked up by id at delivery, never held.
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "core/HalixID2.h"
#include "core/StateID.h"

struct EntityMessage {
    int m_nMessage = 0;
    HalixID2 m_Sender;
    HalixID2 m_Receiver;
    uint8_t m_bDelivered = 0;
    float m_fTime = 0.0f;
    StateID m_Data;
};

// What the router delivers to: the entity subsystem's state machines implement this one entry point.
class EntityMessageReceiver {
public:
    static constexpr int kMessageEvent = 2;
    virtual ~EntityMessageReceiver() = default;
    virtual int ProcessEvent(int event, EntityMessage* message) = 0;
};

class EntityMessagePool {
public:
    static constexpr size_t kReserved = 5244;
    static constexpr int kGrowCount = 30;
    static constexpr int kStartCount = 200;

    explicit EntityMessagePool(int initialCount = kStartCount);
    ~EntityMessagePool();
    EntityMessagePool(const EntityMessagePool&) = delete;
    EntityMessagePool& operator=(const EntityMessagePool&) = delete;

    EntityMessage* Acquire();
    void Release(EntityMessage* message);
    int FreeCount() const { return m_nFreeCount; }

private:
    std::vector<EntityMessage*> m_Free;
    int m_nFreeCount = 0;
};

class CEntityMessageRouter {
public:
    static constexpr int kStateMessage = 513;
    using Finder = std::function<EntityMessageReceiver*(const HalixID2&)>;

    explicit CEntityMessageRouter(EntityMessagePool& pool);
    ~CEntityMessageRouter();
    CEntityMessageRouter(const CEntityMessageRouter&) = delete;
    CEntityMessageRouter& operator=(const CEntityMessageRouter&) = delete;

    // The last one constructed, while it lives.
    static CEntityMessageRouter* GetInstance() { return s_pInstance; }

    void SendEntityMessage(int message, const HalixID2& receiver, const HalixID2& sender,
                           const StateID& data);
    // A positive delay defers the message to the next delivery pass (the delay's length is not kept),
    // once per identical message.
    void SendDelayedEntityMessage(float delay, int message, const HalixID2& receiver, const HalixID2& sender,
                                  const StateID& data);
    void DeliverDueMessages();
    size_t PendingCount() const { return m_Pending.size(); }
    // Leaving the world: what was still pending was meant for entities that are gone.
    void DiscardPending();

    // Where receivers are found (the entity code installs it). Messages are stamped with the system
    // clock's elapsed time (0 while there is no system clock).
    void SetFinder(Finder finder) { m_Finder = std::move(finder); }

private:
    EntityMessage* Make(int message, const HalixID2& receiver, const HalixID2& sender, const StateID& data);
    void Deliver(EntityMessage* message);
    float Now() const;

    inline static CEntityMessageRouter* s_pInstance = nullptr;
    EntityMessagePool& m_Pool;
    std::list<EntityMessage*> m_Pending;
    Finder m_Finder;
};
