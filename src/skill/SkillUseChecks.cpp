#include "skill/CSkillSlotManager.h"

// Placeholder bodies; the checks are being written.
int CSkillSlotManager::ReportSkillError(int32_t) {
    return 0;
}
bool CSkillSlotManager::IsBeneficialSkill(const SkillInfo* skill) {
    return skill == nullptr || IsBeneficialSkillId(skill->skillId);
}
bool CSkillSlotManager::IsBeneficialSkillId(uint32_t) {
    return true;
}
bool CSkillSlotManager::CheckUseState(LearnedSkill*, NetEntityClass2*) {
    return true;
}
bool CSkillSlotManager::CheckTarget(LearnedSkill*, NetEntityClass2*) {
    return true;
}
bool CSkillSlotManager::CheckPlayerTarget(LearnedSkill*, NetEntityClass2*) {
    return true;
}
bool CSkillSlotManager::CheckMonsterTarget(LearnedSkill*, NetEntityClass2*) {
    return true;
}
bool CSkillSlotManager::CheckRange(LearnedSkill*, NetEntityClass2*) {
    return true;
}
bool CSkillSlotManager::CheckMana(LearnedSkill*) {
    return true;
}
bool CSkillSlotManager::CheckOwnPosition(LearnedSkill*) {
    return true;
}
bool CSkillSlotManager::CheckTargetPosition(LearnedSkill*, NetEntityClass2*) {
    return true;
}
bool CSkillSlotManager::CheckPartyUse(LearnedSkill*) {
    return true;
}
bool CSkillSlotManager::CheckFenceTarget(uint8_t) {
    return true;
}
bool CSkillSlotManager::CheckSpecialModeSkill(uint32_t) {
    return true;
}
bool CSkillSlotManager::CheckWeaponRequirement(uint32_t) {
    return true;
}
bool CSkillSlotManager::CheckAmmunition(LearnedSkill*) {
    return true;
}
bool CSkillSlotManager::CheckGuildEffectLimit(uint32_t) {
    return true;
}
bool CSkillSlotManager::CheckGuildWarZone(uint32_t) {
    return true;
}
bool CSkillSlotManager::CheckGuildSkillCost(uint32_t) {
    return true;
}
