#pragma once
// The per-entity queue of network commands.
// Minimal for now: holds nothing.
#include "core/HalixID2.h"

struct NetCommandRecord;

class CNetCommandManager {
public:
    CNetCommandManager();
    virtual ~CNetCommandManager();
    CNetCommandManager(const CNetCommandManager&) = delete;
    CNetCommandManager& operator=(const CNetCommandManager&) = delete;

    static CNetCommandManager* GetInstance() { return s_pInstance; }

    // Taking commands back from entities (stand-in bodies until the queue is built)
    // Takes a command back from its entity and recycles it; the entity clears its pointer.
    void RemoveCommand(NetCommandRecord* command, int = 0, int = 0);
    int CountCommands(const HalixID2& entity) const;
    // Applies a command at once, then recycles it.
    void CompleteCommand(NetCommandRecord* command);
    // Applies every queued command of the entity at once; the entity's current command is null after.
    void CompleteEntityCommands(const HalixID2& entity);

private:
    inline static CNetCommandManager* s_pInstance = nullptr;
};
