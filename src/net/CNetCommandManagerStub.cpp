// Minimal for now: the queue holds nothing, so there is nothing to count, return or complete.
#include "net/CNetCommandManager.h"

void CNetCommandManager::RemoveCommand(NetCommandRecord*, int, int) {}

int CNetCommandManager::CountCommands(const HalixID2&) const {
    return 0;
}

void CNetCommandManager::CompleteCommand(NetCommandRecord*) {}

void CNetCommandManager::CompleteEntityCommands(const HalixID2&) {}
