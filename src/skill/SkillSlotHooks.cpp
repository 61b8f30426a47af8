/*
 * Connects the entity, state handler and movement code to the skill slot manager by filling three
 * sets of hooks with lambdas. The set given to CBiotic creates, deletes, updates and queries a
 * manager it is handed directly. The state and movement sets start from an entity and look its
 * manager up on each call, so an entity without one gets a neutral answer. The lambdas capture
 * nothing; what they report lives in the entity and its manager.
 */
#include "skill/SkillSlotHooks.h"

#include <new>

#include "entity/CBiotic.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "world/SceneGraphClass.h"

namespace {
constexpr uint32_t kLevelRaisingSkill = 1099;
}  // namespace

void InstallSkillSlotHooks() {
    SkillSlotHooks hooks;
    hooks.create = [](CBiotic* owner) -> CSkillSlotManager* {
        // A failed allocation gives a null manager instead of an exception, which is why the
        // entity-based hooks below test for null.
        return new (std::nothrow) CSkillSlotManager(owner);
    };
    hooks.destroy = [](CSkillSlotManager* manager) { delete manager; };
    hooks.update = [](CSkillSlotManager* manager) { manager->Update(); };
    hooks.levelBonus = [](const CSkillSlotManager* manager) -> int32_t {
        // The effect's level picks one of the skill's seven level records; none beyond them.
        const SkillEffectRecord* effect = manager->FindSkillEffect(kLevelRaisingSkill);
        // Two steps can come up empty, the effect and its level record, and either one makes the
        // bonus 0.
        const SkillLevelInfo* level = effect ? GetSkillLevelInfo(effect->skillId, effect->level) : nullptr;
        return level ? static_cast<int32_t>(level->Value(1)) : 0;
    };
    hooks.auraRoles = [](const CSkillSlotManager* manager) -> uint32_t {
        // The roles are joined with OR, so an entity holding both kinds of effect reports both,
        // and 0 means it has neither.
        return (manager->HasEffectFromSetA() ? SceneGraphEntity::kAuraReceiver : 0u) |
               (manager->HasAuraSourceEffect() ? SceneGraphEntity::kAuraSource : 0u);
    };
    hooks.auraRadius = [](const CSkillSlotManager* manager) { return manager->GetAuraRadius(); };
    hooks.setInAura = [](CSkillSlotManager* manager, bool inAura) { manager->SetInAura(inAura); };
    CBiotic::SetSkillSlotHooks(hooks);

    // What the entity state handlers ask of an entity's skill state.
    NetEntityStateHooks& state = GetNetEntityStateHooks();
    state.hasSkillEffect = [](const NetEntityClass2* e, uint32_t skill) {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        return m && m->HasSkillEffect(skill);
    };
    state.hasEffectFromSet = [](const NetEntityClass2* e, char set) {
        // This query accepts a null entity, while its neighbours dereference theirs at once and
        // need a real one.
        const CSkillSlotManager* m = e ? e->GetSkillSlotManager() : nullptr;
        if (!m) return false;
        switch (set) {
            case 'A':
                return m->HasEffectFromSetA();
            case 'B':
                return m->HasEffectFromSetB();
            case 'C':
                return m->HasEffectFromSetC();
            case 'D':
                return m->HasEffectFromSetD();
            default:
                return false;
        }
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
        // The caster is written only when the result is true, so the caller must not read it after
        // false.
        if (!r) return false;
        *caster = r->casterId;
        return true;
    };

    // Movement: the effects' speed multiplier (it reads the effect queries above).
    GetEntityMovementHooks().skillMoveBonus = [](NetEntityClass2& e) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        // The result is a multiplier, so 1.0 leaves the speed of an entity without a manager
        // unchanged.
        return m ? m->CalcSkillStatBonus() : 1.0f;
    };
    GetEntityMovementHooks().skillAnimationRate = [](NetEntityClass2& e) {
        CSkillSlotManager* m = e.GetSkillSlotManager();
        return m ? m->GetActionSpeedFactor() : 1.0f;
    };
}
