#include "shell/SkillUseWiring.h"

#include "entity/CPlayer.h"
#include "shell/GameDocFrameClass.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIQuickSlotMgr.h"

namespace {

CSkillSlotManager* LocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

}  // namespace

void InstallSkillUseWiring() {
    CUIWindowMgr::RegisterWindowClass("CUIQuickSlotMgr", [](CUIWindowMgr& manager, int32_t,
                                                            const CUIWindowMgr::WindowRect& rect, uint32_t) {
        return new CUIQuickSlotMgr(&manager, rect.x, rect.y, rect.width, rect.height);
    });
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
