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

    // Entity command states (stand-in bodies until the queue is built)
    void RemoveCommand(NetCommandRecord* command, int = 0, int = 0);
    int CountCommands(const HalixID2& entity) const;
    void CompleteEntityCommands(const HalixID2& entity);

private:
    inline static CNetCommandManager* s_pInstance = nullptr;
};
