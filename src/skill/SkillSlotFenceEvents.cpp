// The skill slot manager's effect events that raise and drop circle fences: whatever adds effect
// 1070 or 1089 to an entity raises its fence, and the effect's end drops it.
#include "entity/CBiotic.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"

int CSkillSlotManager::InsertSkillEffect(const SkillEffectRecord& record) {
    const int inserted = CSkillSlot::InsertSkillEffect(record);
    if (inserted && m_pOwner && CircleFenceManager::IsFenceSkill(record.skillId))
        if (CircleFenceManager* fences = CircleFenceManager::GetInstance())
            fences->CreateFence(*m_pOwner, record.skillId, record.level, record.startTime);
    return inserted;
}

void CSkillSlotManager::OnSkillEffectEvent(int kind, SkillEffectRecord* record, int32_t, int32_t) {
    if (kind != kEffectRemoved || !record || !m_pOwner || !CircleFenceManager::IsFenceSkill(record->skillId))
        return;
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance())
        fences->RemoveFence(m_pOwner->GetID());
}
