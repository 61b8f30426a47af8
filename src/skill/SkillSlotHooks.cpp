#include "skill/SkillSlotHooks.h"

#include <new>

#include "entity/CBiotic.h"
#include "skill/CSkillSlotManager.h"

void InstallSkillSlotHooks() {
    SkillSlotHooks hooks;
    hooks.create = [](CBiotic* owner) -> CSkillSlotManager* {
        return new (std::nothrow) CSkillSlotManager(owner);
    };
    hooks.destroy = [](CSkillSlotManager* manager) { delete manager; };
    hooks.update = [](CSkillSlotManager* manager) { manager->Update(); };
    CBiotic::SetSkillSlotHooks(hooks);
}
