#include "skill/CSkillSlotManager.h"

// Placeholder bodies; the requests are being written.
int CSkillSlotManager::UseSkill(uint32_t) {
    return 0;
}
int CSkillSlotManager::UseSkillChecked(uint32_t) {
    return 0;
}
bool CSkillSlotManager::ProcessRequestQueue() {
    return false;
}
bool CSkillSlotManager::SendQueuedRequest(const SkillRequest&) {
    return false;
}
bool CSkillSlotManager::SendToggleRequest(const SkillRequest&) {
    return false;
}
bool CSkillSlotManager::SendTargetRequest(const SkillRequest&) {
    return false;
}
bool CSkillSlotManager::SendCastRequest(const SkillRequest&) {
    return false;
}
bool CSkillSlotManager::SendGroundRequest() {
    return false;
}
bool CSkillSlotManager::SendItemSkillRequest(uint32_t, const SkillRequest&) {
    return false;
}
bool CSkillSlotManager::IsQueuedAreaSkill() const {
    return false;
}
bool CSkillSlotManager::IsQueuedGroundSkill() const {
    return false;
}
int32_t CSkillSlotManager::GetQueuedAreaSize() const {
    return -1;
}
float CSkillSlotManager::GetQueuedAreaRadius() const {
    return -1.0f;
}
void CSkillSlotManager::SetQueuedPosition(const D3DXVECTOR3&) {}
void CSkillSlotManager::CancelQueuedSkills() {}
void CSkillSlotManager::HandleUseResult(int32_t, uint16_t) {}
