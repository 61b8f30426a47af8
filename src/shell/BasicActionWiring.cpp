#include "shell/BasicActionWiring.h"

#include "entity/CBioticTarget.h"
#include "ui/CIconBase.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/skill/CBasicAction.h"

void InstallBasicActionWiring() {
    CIconBase::Hooks().doAction = [](int32_t action) { CBasicAction::Get().DoAction(action); };
    CUIQuickSlotMgr::Hooks().actionIcon = [](int32_t action) {
        return CBasicAction::Get().GetActionIcon(action);
    };
    TargetingHooks& targeting = GetTargetingHooks();
    targeting.actOnTarget = [](const HalixID2&) { CBasicAction::Get().ActOnTarget(); };
    targeting.resetActionTarget = [] { CBasicAction::Get().ClearActing(); };
}
