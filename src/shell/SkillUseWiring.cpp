/*
 * Gives skill requests and the mouse handling their way to the main interface, the windows and the
 * local player's skills, looking each up at call time.
 */
#include "shell/SkillUseWiring.h"

#include "entity/CPlayer.h"
#include "shell/GameDocFrameClass.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CMainInterface.h"

namespace {

// Null before a local player exists, in which case a ground click casts nothing.
CSkillSlotManager* LocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

}  // namespace

void InstallSkillUseWiring() {
    GetSkillRequestHooks().mainInterfaceExists = [] { return CMainInterface::GetInstance() != nullptr; };
    GetSkillRequestHooks().openWindow = [](int32_t id) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(id, 0);
    };
    GameDocFrameClass::MouseHooks().castGroundSkill = [](const D3DXVECTOR3& point) {
        if (CSkillSlotManager* skills = LocalSkills()) {
            // The point must be set first, because the cast takes no position of its own.
            skills->SetGroundTargetPoint(point);
            skills->CastAtGroundTarget();
        }
    };
}
