#include "shell/SkillUseWiring.h"

#include "entity/CPlayer.h"
#include "shell/GameDocFrameClass.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "ui/CUIWindowMgr.h"

namespace {

CSkillSlotManager* LocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

}  // namespace

void InstallSkillUseWiring() {
    GetSkillRequestHooks().openWindow = [](int32_t id) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(id, 0);
    };
    GameDocFrameClass::MouseHooks().castGroundSkill = [](const D3DXVECTOR3& point) {
        if (CSkillSlotManager* skills = LocalSkills()) {
            skills->SetQueuedPosition(point);
            skills->SendGroundRequest();
        }
    };
}
