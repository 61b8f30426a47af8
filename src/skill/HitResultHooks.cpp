/*
 * Fills the entity layer's hit hooks so that a hit can read skill level data, classify a skill and
 * change the receiver's effect records. The hooks capture nothing and fetch the skill manager anew
 * at each call, so they keep no entity alive and hold no stale pointer.
 */
#include "skill/HitResultHooks.h"

#include "entity/NetEntityClass2.h"
#include "entity/NetEntityHitHooks.h"
#include "item/SkillTables.h"
#include "platform/win32/Time.h"
#include "skill/CSkillSlotManager.h"

namespace {

bool HitHooksLevelValue(uint32_t skill, int level, int offset, uint32_t* value) {
    const SkillLevelInfo* info = GetSkillLevelInfo(skill, level);
    // The sign is tested before the cast: -1 would become the largest size_t, and adding 4 would
    // wrap it to 3 and pass the size test.
    if (info == nullptr || value == nullptr || offset < 0 ||
        static_cast<size_t>(offset) + 4 > SkillLevelInfo::kSize)
        return false;
    // Joined byte by byte, lowest first, so the offset need not be aligned: 10 27 00 00 gives
    // 10000.
    const uint8_t* b = info->bytes + offset;
    *value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

bool HitHooksIsRegular(uint32_t skill) {
    const SkillInfo* info = FindSkillInfo(skill);
    // A skill without a table entry counts as regular.
    if (info == nullptr) return true;
    const uint8_t kind = info->kind;
    if (kind == 8 || kind == 48 || kind == 80) return false;
    if (kind == 16 || kind == 144) return !CSkillSlotManager::IsOffensiveKind16Or144(skill);
    return true;
}

}  // namespace

void InstallHitResultHooks() {
    NetEntityHitHooks& hooks = GetNetEntityHitHooks();
    hooks.levelValue = HitHooksLevelValue;
    hooks.isSkillInSet = [](uint32_t skill, char set) {
        if (set == 'B') return CSkillSlotManager::IsInSetB(skill);
        if (set == 'C') return CSkillSlotManager::IsInSetC(skill);
        return false;
    };
    hooks.isRegularSkill = HitHooksIsRegular;
    hooks.addSkillEffect = [](NetEntityClass2* receiver, uint32_t skill, int level, uint32_t durationMs,
                              uint32_t casterSerial) {
        CSkillSlotManager* m = receiver ? receiver->GetSkillSlotManager() : nullptr;
        // A running effect wins: a second hit with the same skill neither restarts its time nor
        // changes its level.
        if (m == nullptr || m->HasSkillEffect(skill)) return;
        SkillEffectRecord record;
        record.skillId = static_cast<uint16_t>(skill);
        record.level = static_cast<uint8_t>(level);
        record.startTime = static_cast<uint32_t>(win32::timeGetTime());
        record.durationMs = durationMs;
        record.casterId = casterSerial;
        m->InsertEffectRecord(record);
    };
    hooks.clearEffectsOnDeath = [](NetEntityClass2* entity) {
        if (CSkillSlotManager* m = entity ? entity->GetSkillSlotManager() : nullptr) m->EndEffectsOnDeath();
    };
}
