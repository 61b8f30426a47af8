#pragma once
// The per-entity queues of network commands in arrival order: attack results and actions wait here
// until the entity's state machine plays them, shows their hits and releases them. Players and other
// kinds have a queue map each; the manager owns the records it holds and returns them to the pool.
#include <cstdint>
#include <map>

#include "core/HalixID2.h"
#include "net/NetCommand.h"

class NetEntityLink;

class CNetCommandManager {
public:
    static constexpr uint32_t kPlayerKind = 3;

    explicit CNetCommandManager(NetCommandPool& pool = NetCommandPool::Global());
    virtual ~CNetCommandManager();
    CNetCommandManager(const CNetCommandManager&) = delete;
    CNetCommandManager& operator=(const CNetCommandManager&) = delete;

    static CNetCommandManager* GetInstance() { return s_pInstance; }
    NetCommandPool& Pool() { return m_Pool; }

    void AddCommand(NetCommandRecord* command);
    int CountCommands(const HalixID2& entity) const;
    NetCommandRecord* GetFrontCommand(const HalixID2& entity);
    // The entity code passes two zero words after the command.
    void RemoveCommand(NetCommandRecord* command, int = 0, int = 0);
    // Every queued command of the entity back to the pool, none applied (the entity is released).
    void RemoveAllCommands(const HalixID2& entity);
    void ApplyCommand(NetCommandRecord* command);
    void ApplyAllCommands(const HalixID2& entity);
    // The names the entity code uses for the two above.
    void CompleteCommand(NetCommandRecord* command) { ApplyCommand(command); }
    void CompleteEntityCommands(const HalixID2& entity) { ApplyAllCommands(entity); }
    // The body holds the u16 action code at byte 8.
    void CancelSkillCommand(const HalixID2& entity, const uint8_t* body, int length);
    bool HasPendingKillOnEffectTarget(const HalixID2& entity) const;
    // One target's result shown to the local player: floating numbers over the target and the combat
    // lines of the chat window. The hit presentation calls it by the first name.
    void ShowAttackResult(NetCommandRecord* command, int index);
    void ShowHitResult(NetCommandRecord* command, int index) { ShowAttackResult(command, index); }

private:
    using Queue = std::multimap<HalixID2, NetCommandRecord*>;
    Queue& QueueOf(const HalixID2& entity);
    const Queue& QueueOf(const HalixID2& entity) const;
    Queue::iterator Find(NetCommandRecord* command);
    void Release(Queue::iterator it);
    void Apply(NetCommandRecord* command, bool all, NetEntityLink& link);
    void AutoTarget(const HalixID2& attacker, NetEntityLink& link);

    inline static CNetCommandManager* s_pInstance = nullptr;
    NetCommandPool& m_Pool;
    Queue m_Players;
    Queue m_Others;
};

// Turns the body of an attack result message into a queued command of its attacker.
class AttackResultInfo {
public:
    static constexpr int kBodySize = 368;
    static constexpr int kEntrySize = 35;
    static constexpr int kEntriesOffset = 18;

    AttackResultInfo() = default;
    void QueueFromMessage(const uint8_t* body, int length);

    HalixID2 m_Attacker;
    HalixID2 m_Second;
};
