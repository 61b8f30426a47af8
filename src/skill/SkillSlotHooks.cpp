#include "skill/SkillSlotHooks.h"

#include <new>

#include "entity/CBiotic.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityClass2.h"
#include "skill/CSkillSlotManager.h"

void InstallSkillSlotHooks() {
    SkillSlotHooks hooks;
    hooks.create = [](CBiotic* owner) -> CSkillSlotManager* {
        return new (std::nothrow) CSkillSlotManager(owner);
    };
    hooks.destroy = [](CSkillSlotManager* manager) { delete manager; };
    hooks.update = [](CSkillSlotManager* manager) { manager->Update(); };
    CBiotic::SetSkillSlotHooks(hooks);

    // Movement: the effects' speed multiplier, effect queries and the restriction state.
    EntityMovementHooks& movement = GetEntityMovementHooks();
    movement.skillMoveBonus = [](NetEntityClass2& e) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        return m ? m->CalcSkillStatBonus() : 1.0f;
    };
    movement.hasSkillEffect = [](NetEntityClass2& e, uint32_t id) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        return m != nullptr && m->HasSkillEffect(id);
    };
    movement.hasEffectFromSetA = [](NetEntityClass2& e) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        return m != nullptr && m->HasEffectFromSetA();
    };
    movement.sendEffectStateMessage = [](NetEntityClass2& e) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        return m ? m->SendEffectStateMessage() : 0;
    };
}
