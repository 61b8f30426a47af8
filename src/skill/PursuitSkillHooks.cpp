/*
 * Fills entries of the shared pursuit hook table with lambdas that answer from an entity's skill
 * slot manager, the level table and the local item slots. Learned skills, held effects and
 * equipment are looked up at each call, so nothing is cached here. A failed lookup comes back as
 * -1, 0 or false, depending on the hook.
 */
#include "skill/PursuitSkillHooks.h"

#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"

namespace {
// Null when the entity has no slot manager, has not learned the skill, or the learned skill has no
// level record.
const SkillLevelInfo* KnownSkillLevel(const NetEntityClass2* e, uint16_t skill) {
    const CSkillSlotManager* m = e->GetSkillSlotManager();
    const LearnedSkill* learned = m ? m->FindSkill(skill) : nullptr;
    return learned ? learned->GetLevelInfo() : nullptr;
}
}  // namespace

void InstallPursuitSkillHooks() {
    NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    h.skillCastTimeMs = [](const NetEntityClass2* e, uint16_t skill, int commandLevel) -> int32_t {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        const SkillLevelInfo* level = KnownSkillLevel(e, skill);
        // The command's level stands in only for a skill that is not learned, capped at 6, so 9
        // reads level 6. A learned skill without a level record still gives -1.
        if (!level && commandLevel >= 0 && m && !m->FindSkill(skill))
            level = GetSkillLevelInfo(skill, commandLevel > 6 ? 6 : commandLevel);
        return level ? level->CastTimeMs() : -1;
    };
    h.skillLevelValue = [](const NetEntityClass2* e, uint16_t skill, int offset) -> int32_t {
        const SkillLevelInfo* level = KnownSkillLevel(e, skill);
        // All four bytes must lie inside the record. They are joined lowest byte first, which
        // needs no aligned offset.
        if (!level || offset < 0 || static_cast<size_t>(offset) + 4 > SkillLevelInfo::kSize) return 0;
        const uint8_t* b = level->bytes + offset;
        return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    };
    h.effectValue = [](const NetEntityClass2* e, uint32_t skill, int32_t* value) {
        const CSkillSlotManager* m = e->GetSkillSlotManager();
        const SkillEffectRecord* effect = m ? m->FindSkillEffect(skill) : nullptr;
        const SkillLevelInfo* level = effect ? GetSkillLevelInfo(effect->skillId, effect->level) : nullptr;
        // On false the caller's value stays unwritten.
        if (!level) return false;
        *value = static_cast<int32_t>(level->Value(1));
        return true;
    };
    // Only the local player's equipment is known to the client.
    h.weapon = [](const NetEntityClass2* e, float* range, bool* ranged) {
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        if (!slots || !e->IsLocalPlayer()) return false;
        const HalixItem* item = slots->GetItem(0, 5);
        if (!item) return false;
        *range = static_cast<float>(item->GetAttribute(16));
        const int32_t type = item->GetAttribute(0);
        *ranged = type >= 9 && type <= 12;
        return true;
    };
}
