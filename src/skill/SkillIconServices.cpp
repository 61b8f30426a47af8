// What a skill icon asks of the skills: its state and its cool-down overlay. The icon's skill is looked
// up by id on every call, since the record it was made with can be removed between frames.
#include "core/HalixSystemClass.h"
#include "entity/CPlayer.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "ui/CIconBase.h"
#include "ui/CUICoolingTimeImage.h"

namespace {

const LearnedSkill* IconSkill(const CSkillIcon& icon) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    return skills ? skills->FindSkill(static_cast<uint32_t>(icon.m_SkillId)) : nullptr;
}

}  // namespace

bool ClientSkillServices::IsSkillLocked(const CSkillIcon& icon) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    return skills && skills->GetCastingSkill() != 0 && skills->GetCastingSkill() == icon.m_SkillId;
}

int ClientSkillServices::SkillState(const CSkillIcon& icon) {
    const LearnedSkill* skill = IconSkill(icon);
    return skill ? skill->m_State : 0;
}

void ClientSkillServices::DrawSkillCoolDown(const CSkillIcon& icon) {
    const LearnedSkill* skill = IconSkill(icon);
    CUICoolingTimeImage* overlay = CUICoolingTimeImage::Find();
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    if (!skill || skill->m_State != LearnedSkill::kCooling || !overlay || !system) return;
    const float total = static_cast<float>(skill->GetSkillCoolTime());
    const float elapsed = static_cast<float>(
        (system->GetElapsedTime() - static_cast<double>(skill->m_fCoolDownStart)) * 1000.0);
    if (total > elapsed) overlay->DrawSkillCoolTime(total, elapsed, icon.m_X, icon.m_Y);
}
