// Minimal for now: the manager queues nothing yet, so taking a command back or applying it has nothing to
// release or apply.
#include "net/CNetCommandManager.h"

void CNetCommandManager::RemoveCommand(NetCommandRecord* /*command*/) {}

void CNetCommandManager::CompleteCommand(NetCommandRecord* /*command*/) {}

void CNetCommandManager::CompleteEntityCommands(const HalixID2& /*entity*/) {}
