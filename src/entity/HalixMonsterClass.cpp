/*
 * Chooses what a monster plays, how fast it moves and how it is drawn. ChangeAnimation gives up
 * unless the actor is loaded, asks MonsterAnimationForState for an id and a loop flag, and hands
 * both to the actor. The skill states read their id from the current command, so that command has
 * to be set before the state's animation is chosen. TemplateSpeedRule and RenderAsMonster are
 * static and work on a passed entity, so other entity kinds can share them.
 */
#include "entity/HalixMonsterClass.h"

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/EntityKindHooks.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SkillAnimationTables.h"
#include "world/EnviornmentSystemClass.h"

float HalixMonsterClass::TemplateSpeedRule(const NetEntityClass2& entity, float catchUp) {
    HalixActorClass* actor = entity.GetActor();
    // Without an actor there is no script to read, so the speed is 0 in every state.
    float base = actor ? static_cast<float>(GetTemplateMoveSpeed(actor->GetScript())) : 0.0f;
    uint32_t state = entity.GetState().Get();
    float factor = state == 0x60001 ? 5.0f : state == 0x60008 ? 10.0f : 1.0f;
    // For example a template speed of 120 in 0x60001 with a catch-up factor of 1.5 gives 120 * 5 *
    // 1.5 = 900.
    return base * factor * catchUp;
}

float HalixMonsterClass::GetMoveSpeed() {
    return TemplateSpeedRule(*this, m_fCatchUpFactor);
}

int32_t HalixMonsterClass::MonsterAnimationForState(uint32_t state, bool* loop) {
    *loop = true;
    auto skillAnimation = [&](int32_t skillId, int32_t step) {
        return GetMonsterSkillAnimation(skillId, step, this);
    };
    switch (state) {
        case 0x20001:
        case 0x20003:
            *loop = false;
            return RandomInRange(1, 2) == 1 ? 12 : 11;
        case 0x20004:
            return RandomInRange(1, 2) == 1 ? 12 : 11;
        case 0x30001:
        case 0x30002:
        case 0x30003:
            *loop = false;
            return 0;
        case 0x50002:
            // A target that can be attacked wins over the idle variant: 9 with one, otherwise 3 if
            // feature 33 is on and the model has that animation, otherwise 0.
            if (!Services().Targeting().GetAttackableTarget(this).IsNull()) return 9;
            if (CFeatureSwitch::Instance().IsEnabled(33) && HasAnimation(3)) return 3;
            return 0;
        case 0x50003:
            return 9;
        case 0x60001:
        case 0x60008:
            return 2;
        case 0x60002:
        case 0x60003:
        case 0x60004:
        case 0x60005:
            return 1;
        case 0x6000A:
            return 16;
        case 0x80001:
            *loop = false;
            return 19;
        case 0x80002:
            return 20;
        case 0x80004:
            *loop = false;
            return 14;
        case 0xA0001:
        case 0xB0005:
            *loop = false;
            // Zero means no struck animation was chosen, and 14 stands in for it.
            return m_nStruckAnimation != 0 ? m_nStruckAnimation : 14;
        case 0xD0001:
            *loop = false;
            return 5;
        case 0xD0002:
            return 6;
        case 0xE0001:
            // Without a command there is no skill to look up; the -1 makes ChangeAnimation leave
            // the running animation alone.
            return m_pCurrentCommand
                       ? skillAnimation(m_pCurrentCommand->m_SkillId, m_pCurrentCommand->m_SkillPhase)
                       : -1;
        case 0xE0002:
        case 0xE0003:
        case 0xE0004:
        case 0xE0007: {
            *loop = false;
            const NetCommandRecord* cmd = m_pCurrentCommand;
            // A nonzero m_FirstWord makes the action id the lookup key instead of the skill id;
            // the step is fixed at 4 for these states.
            return cmd ? skillAnimation(cmd->m_FirstWord != 0 ? cmd->m_ActionId : cmd->m_SkillId, 4) : -1;
        }
        default:
            return 0;
    }
}

void HalixMonsterClass::ChangeAnimation(uint32_t state, uint32_t argument) {
    (void)argument;
    if (!m_pActor) {
        SendBugReport(123, "actor null", "HalixMonsterClass::ChangeAnimation");
        return;
    }
    // Nothing is remembered here for later, so a state entered before loading has finished needs
    // another call to get its animation.
    if (!m_pActor->CheckLoaded()) return;
    bool loop = true;
    int32_t id = MonsterAnimationForState(state, &loop);
    // A skill without an animation in the tables plays nothing.
    if (id >= 0) m_pActor->PlayAnimation(id, loop, nullptr);
}

void HalixMonsterClass::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType,
                               uint32_t mountFlag) {
    RenderAsMonster(*this, first, collisionFlag, renderType, mountFlag);
}

void HalixMonsterClass::RenderAsMonster(NetEntityClass2& entity, uint32_t first, uint32_t collisionFlag,
                                        uint32_t renderType, uint32_t mountFlag) {
    HalixActorClass* actor = entity.GetActor();
    if (!actor || !actor->CheckLoaded()) return;
    if (entity.IsExtraPass()) {
        // The qualified call bypasses virtual dispatch. A plain entity.Render would land in the
        // override that called this function and recurse without end.
        entity.NetEntityClass2::Render(0, collisionFlag, renderType, mountFlag);
        return;
    }
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (first && hooks.drawInfoSprite) {
        bool all = hooks.showAllMonsterInfo && hooks.showAllMonsterInfo();
        const HalixID2 pickedId = Services().Targeting().PickedEntity();
        // The null test comes first because a null picked id would otherwise match an entity whose
        // own id is null.
        bool picked = !pickedId.IsNull() && pickedId == entity.GetID();
        if (all || picked) hooks.drawInfoSprite(&entity);
    }
    // Unlike the extra pass above, the main pass drops the caller's mount flag and passes 0.
    entity.NetEntityClass2::Render(0, collisionFlag, renderType, 0);
}
