// Minimal for now: no command state is started (the command-start work brings the skill phases and
// the attack and skill states they request). Queued commands are applied at once instead, so their
// hits still show and the queues do not grow for as long as the client runs.
#include "entity/NetEntityClass2.h"
#include "net/CNetCommandManager.h"

bool NetEntityClass2::StartNextCommand() {
    CNetCommandManager* manager = CNetCommandManager::GetInstance();
    if (!manager) return false;
    while (NetCommandRecord* command = manager->GetFrontCommand(m_ID)) manager->ApplyCommand(command);
    return false;
}

void NetEntityClass2::EndSkillCommand() {}
