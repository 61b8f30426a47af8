// Minimal for now: no queued command is taken (the command-start work brings the skill phases and
// the attack and skill states they request).
#include "entity/NetEntityClass2.h"

bool NetEntityClass2::StartNextCommand() {
    return false;
}

void NetEntityClass2::EndSkillCommand() {}
