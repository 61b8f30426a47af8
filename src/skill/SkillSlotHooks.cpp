#include "skill/SkillSlotHooks.h"

#include <new>

#include "entity/CBiotic.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "skill/CSkillSlotManager.h"

void InstallSkillSlotHooks() {
    SkillSlotHooks hooks;
    hooks.create = [](CBiotic* owner) -> CSkillSlotManager* {
        return new (std::nothrow) CSkillSlotManager(owner);
    };
    hooks.destroy = [](CSkillSlotManager* manager) { delete manager; };
    hooks.update = [](CSkillSlotManager* manager) { manager->Update(); };
    CBiotic::SetSkillSlotHooks(hooks);

    // What the entity state handlers ask of an entity's skill state.
    NetEntityStateHooks& state = GetNetEntityStateHooks();
    state.hasSkillEffect = [](const NetEntityClass2* e, uint32_t skill) {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        return m && m->HasSkillEffect(skill);
    };
    state.hasEffectFromSetA = [](const NetEntityClass2* e) {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        return m && m->HasEffectFromSetA();
    };
    state.hasRestrictingEffect = [](const NetEntityClass2* e) {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        return m && m->HasRestrictingEffect();
    };
    state.sendEffectStateMessage = [](NetEntityClass2* e) {
        CSkillSlotManager* m = e->GetSkillSlotManager();
        return m ? m->SendEffectStateMessage() : 0;
    };
    state.effectCaster = [](const NetEntityClass2* e, uint32_t skill, uint32_t* caster) {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        const SkillEffectRecord* r = m ? m->FindSkillEffect(skill) : nullptr;
        if (!r) return false;
        *caster = r->casterId;
        return true;
    };

    // Movement: the effects' speed multiplier (it reads the effect queries above).
    GetEntityMovementHooks().skillMoveBonus = [](NetEntityClass2& e) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        return m ? m->CalcSkillStatBonus() : 1.0f;
    };
}
