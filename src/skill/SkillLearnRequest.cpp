// The learn request the skill window's "+" buttons send. Minimal for now: the reply (0x1601) is read by
// the learning subsystem, which also writes the request's body.
#include <cstdint>

#include "entity/CBiotic.h"
#include "entity/NetEntityStateHooks.h"
#include "skill/CSkillSlotManager.h"

namespace {
constexpr uint16_t kLearnMessage = 0x1601;
}  // namespace

int CSkillSlotManager::LearnSkill(uint32_t skillId) {
    const EntityStatRecord* stats = m_pOwner ? m_pOwner->GetStats() : nullptr;
    if (!stats || stats->m_SkillPoints == 0 || m_bLearnRequestPending || skillId == 0 || skillId > 0xFFFF)
        return 0;
    const LearnedSkill* learned = FindSkill(skillId);
    const int nextLevel = learned ? learned->m_Level + 1 : 0;
    if (!CheckSkillPrerequisite(OwnerTypeWord(), static_cast<uint16_t>(skillId), nextLevel, stats->m_Level))
        return 0;
    const uint16_t body = static_cast<uint16_t>(skillId);
    if (EntitySend(kLearnMessage, &body) != 0) return 0;
    m_bLearnRequestPending = 1;
    return 1;
}
