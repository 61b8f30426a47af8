// The fixed skill-id sets of the skill manager, the questions asked with them and the speed factors.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/CFeatureSwitch.h"
#include "entity/CBiotic.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillIdList.h"
#include "skill/SkillUseCheckHooks.h"

namespace {

// The owner's kind is the upper 16 bits of its type word; the constants below are bits tested in
// the same word.
constexpr uint32_t kEffectSetPlayerKind = 3;
constexpr uint32_t kEffectSetTypeBit400 = 0x400;
constexpr uint32_t kEffectSetTypeBit800 = 0x800;
constexpr uint32_t kEffectSetTypeTransformed = 0x8000;

bool SkillFeatureOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Widens before subtracting, so 3 minus 5 is -2 and does not wrap round as it would in 32 unsigned
// bits.
int64_t SkillValueDifference(uint32_t a, uint32_t b) {
    return static_cast<int64_t>(a) - static_cast<int64_t>(b);
}

}  // namespace

bool CSkillSlotManager::IsInSetA(uint32_t id) {
    return IsSkillIdIn(id, {566, 1028, 1102, 16405, 36882, 36886, 40974});
}

bool CSkillSlotManager::IsInSetB(uint32_t id) {
    return IsSkillIdIn(id, {130,   133,   177,   178,   306,   308,   544,   1031,  1081,  2081,
                            2093,  4105,  4148,  4150,  16411, 16412, 16415, 16430, 32772, 32785,
                            32800, 32825, 32831, 32833, 32834, 32836, 36933, 40965});
}

bool CSkillSlotManager::IsInSetC(uint32_t id) {
    return IsSkillIdIn(id, {172, 187, 259, 275, 543, 567, 2069, 4098, 4129, 32780, 32787});
}

bool CSkillSlotManager::IsInSetD(uint32_t id) {
    return IsSkillIdIn(id, {174, 192, 295, 1072, 2060});
}

bool CSkillSlotManager::IsInSetE(uint32_t id) {
    return IsSkillIdIn(id, {269, 526, 565, 1087, 4101, 16421, 40972});
}

bool CSkillSlotManager::IsInSetF(uint32_t id) {
    return IsSkillIdIn(id, {139, 167, 184, 2050, 2083, 16386});
}

bool CSkillSlotManager::IsInSetG(uint32_t id) {
    return IsSkillIdIn(id, {305, 1030, 4113, 4125});
}

bool CSkillSlotManager::IsInExclusiveGroup(uint32_t id) {
    return IsSkillIdIn(id, {1078, 1079, 1080, 1082, 1093, 1094, 1095, 1096, 1100, 2090, 2092, 2095, 2098});
}

bool CSkillSlotManager::IsResurrectionSkill(uint32_t id) {
    return IsSkillIdIn(id, {264, 300, 313, 16400, 16418});
}

// All three ids are also in set B, so these skills count as restricting effects too.
bool CSkillSlotManager::IsPendingTargetSkill(uint32_t id) {
    return IsSkillIdIn(id, {4105, 4150, 16415});
}

// ClassifyEffectIcon asks this only for kinds 16 and 144, where the kind alone does not settle the
// answer.
bool CSkillSlotManager::IsOffensiveKind16Or144(uint32_t id) {
    return (id >= 32819 && id <= 32824) ||
           IsSkillIdIn(id, {174, 192, 16429, 32780, 32784, 32785, 32816, 32826, 36931, 36932});
}

// The ranges include both ends. Of set C only 172, 187 and 567 are listed, the same three that
// IsEffectSuppressed exempts.
bool CSkillSlotManager::IsServerAddableEffect(uint32_t id) {
    return (id >= 181 && id <= 183) || (id >= 297 && id <= 299) || (id >= 2054 && id <= 2056) ||
           IsSkillIdIn(id, {129,  131,   132,   136,   138,   156,   164,   166,   168,   172,  185,  187,
                            193,  260,   262,   270,   303,   312,   314,   318,   513,   516,  517,  520,
                            527,  545,   547,   550,   551,   562,   567,   570,   1027,  1032, 1037, 1039,
                            1040, 1058,  1065,  1068,  1069,  1085,  1099,  2052,  2061,  2064, 2065, 2067,
                            2071, 2080,  2082,  2085,  2087,  2089,  4099,  4104,  4116,  4119, 4135, 4138,
                            4147, 16387, 16401, 16403, 16408, 16409, 16419, 16422, 16427, 16428});
}

// Without an owner the word is 0, so every type bit test on it fails.
uint32_t CSkillSlotManager::OwnerTypeWord() const {
    return m_pOwner ? m_pOwner->GetID().m_Type : 0;
}

// For example 198811 is 3 * 65536 + 2203, so its upper half is 3 and the owner counts as a player.
bool CSkillSlotManager::OwnerIsPlayer() const {
    return m_pOwner && (OwnerTypeWord() >> 16) == kEffectSetPlayerKind;
}

// 0 means no stance, so callers can compare the result with a stance id without a null check.
uint16_t CSkillSlotManager::CurrentStanceId() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_pCurrentStance ? m_pCurrentStance->m_SkillId : 0;
}

// A missing level record gives 0, which the sums and maxima below take as no contribution.
uint32_t CSkillSlotManager::EffectValue(const SkillEffectRecord& record, int n) const {
    const SkillLevelInfo* level = GetSkillLevelInfo(record.skillId, record.level);
    return level ? level->Value(n) : 0;
}

uint32_t CSkillSlotManager::StanceValue(int n) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const SkillLevelInfo* level = m_pCurrentStance ? m_pCurrentStance->GetLevelInfo() : nullptr;
    return level ? level->Value(n) : 0;
}

// A player with type bit 0x800 also qualifies through the active skill 1028, even when no effect
// of the set is held.
bool CSkillSlotManager::HasEffectFromSetA() const {
    if (AnyEffect(IsInSetA)) return true;
    return OwnerIsPlayer() && (OwnerTypeWord() & kEffectSetTypeBit800) && FindActiveSkillLocked(1028);
}

// The same question as HasEffectFromSetA, but 40974 alone does not count.
bool CSkillSlotManager::HasEffectFromSetA2() const {
    if (AnyEffect([](uint32_t id) { return id != 40974 && IsInSetA(id); })) return true;
    return OwnerIsPlayer() && (OwnerTypeWord() & kEffectSetTypeBit800) && FindActiveSkillLocked(1028);
}

int CSkillSlotManager::GetSetAEffect() const {
    if (!HasEffectFromSetA()) return -1;
    if (FindActiveSkillLocked(1028)) return 1028;
    // The order of this list is the priority when several are held: 1102 is reported before 566,
    // although its id is higher.
    for (uint32_t id : {1102u, 566u, 16405u, 36882u, 36886u, 40974u})
        if (HasSkillEffect(id)) return static_cast<int>(id);
    return -1;
}

// Unlike GetSetAEffect this also accepts 1028 as a held effect and does not look at the owner's
// type. -1 means none is held.
int CSkillSlotManager::GetHidingEffect() const {
    if (FindActiveSkillLocked(1028) || HasSkillEffect(1028)) return 1028;
    for (uint32_t id : {1102u, 566u, 16405u, 36882u, 36886u, 40974u})
        if (HasSkillEffect(id)) return static_cast<int>(id);
    return -1;
}

bool CSkillSlotManager::IsSupportSkill(uint32_t skillId) {
    // Id 0 is turned away before the table lookup, and an id without a table entry is not a
    // support skill.
    const SkillInfo* info = skillId != 0 ? FindSkillInfo(skillId) : nullptr;
    return info != nullptr && IsBeneficialSkill(info);
}

bool CSkillSlotManager::HasEffectFromSetB() const {
    return AnyEffect(IsInSetB);
}

bool CSkillSlotManager::HasEffectFromSetC() const {
    return AnyEffect(IsInSetC);
}

bool CSkillSlotManager::HasEffectFromSetD() const {
    return AnyEffect(IsInSetD);
}

bool CSkillSlotManager::HasEffectFromSetE() const {
    return AnyEffect(IsInSetE);
}

float CSkillSlotManager::GetAuraRadius() const {
    // The switch lets the 40972 aura spread; without it the first other aura effect held decides.
    const bool wide = SkillFeatureOn(105);
    // The first effect held ends the search even when its value is 0; later ids are not tried and
    // radii are not compared.
    for (uint32_t id : {40972u, 269u, 526u, 565u, 1087u, 4101u, 16421u}) {
        if (id == 40972 && !wide) continue;
        if (const SkillEffectRecord* effect = FindSkillEffect(id))
            return static_cast<float>(EffectValue(*effect, 4));
    }
    return 0.0f;
}

bool CSkillSlotManager::HasEffectFromSetF() const {
    return AnyEffect(IsInSetF);
}

bool CSkillSlotManager::HasEffectFromSetG() const {
    return AnyEffect(IsInSetG);
}

// Returns the first match in the container's order, or -1 when no effect of the set is held.
int CSkillSlotManager::GetEffectFromSetG() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (const auto& [id, rec] : m_SkillEffects)
        if (IsInSetG(id)) return static_cast<int>(id);
    return -1;
}

bool CSkillSlotManager::HasRestrictingEffect() const {
    // 1056 is in none of the three sets and has to be named. ClassifySkillEffect gives it a result
    // of its own.
    return AnyEffect([](uint32_t id) { return IsInSetD(id) || IsInSetB(id) || IsInSetC(id) || id == 1056; });
}

bool CSkillSlotManager::HasExclusiveGroupEffect() const {
    return AnyEffect(IsInExclusiveGroup);
}

// The first list counts by id alone. The second also needs the skill learned here with level plus
// bonus of at least 1, so level 0 with a bonus of 1 passes.
bool CSkillSlotManager::IsImmunityEffect(uint32_t id) const {
    if (IsSkillIdIn(id, {563, 2068, 2086, 4119, 4138, 16399})) return true;
    if (!IsSkillIdIn(id, {307, 1083, 16404, 16423})) return false;
    const LearnedSkill* learned = FindSkill(id);
    return learned && learned->m_Level + learned->m_BonusLevel >= 1;
}

bool CSkillSlotManager::HasImmunityEffect() const {
    for (uint16_t id : GetSkillEffectIds())
        if (IsImmunityEffect(id)) return true;
    return false;
}

bool CSkillSlotManager::IsQueuedSkillImmunity() const {
    // A negative head means there is no queued skill, and must be ruled out before the cast to
    // unsigned.
    const int head = GetFirstQueuedSkill();
    return head >= 0 && IsImmunityEffect(static_cast<uint32_t>(head));
}

bool CSkillSlotManager::HasFenceEffect() const {
    return HasSkillEffect(1070) || HasSkillEffect(1089) || !m_AreaMembers.empty();
}

// Looks only at sets B and D; a set C effect from the same caster does not count. Entries without
// a record are skipped, as they name no caster.
bool CSkillSlotManager::IsRestrictedBy(uint32_t casterId) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (const auto& [id, rec] : m_SkillEffects)
        if (rec && (IsInSetB(id) || IsInSetD(id)) && rec->casterId == casterId) return true;
    return false;
}

bool CSkillSlotManager::IsSetBOrCWithEffects(uint32_t id) const {
    return GetSkillEffectCount() != 0 && (IsInSetB(id) || IsInSetC(id));
}

// For example 178, a set B id, is suppressed while 193 is held, but not once any set D effect is
// held as well. The exempt ids 172, 187 and 567 all belong to set C.
bool CSkillSlotManager::IsEffectSuppressed(uint32_t id) const {
    return !HasEffectFromSetD() && IsSetBOrCWithEffects(id) &&
           (HasSkillEffect(193) || HasSkillEffect(40981)) && id != 172 && id != 187 && id != 567;
}

// Decides whether the local player may see the owner, from the level gap and the owner's hiding
// effects. An entity is never hidden from itself, and missing stats count as level 0.
bool CSkillSlotManager::ShouldHideEntity(const CBiotic* localPlayer) const {
    if (!m_pOwner || !localPlayer || m_pOwner == localPlayer) return false;
    auto levelOf = [](const CBiotic* e) {
        return e->GetStats() ? static_cast<int>(e->GetStats()->m_Level) : 0;
    };
    // Positive when the local player is the higher one. With levels 50 and 45 the gap is 5 and the
    // owner stays hidden; at 51 it is 6 and the usual limit is passed. A higher owner gives a
    // negative gap, which is within every limit.
    const int d = levelOf(localPlayer) - levelOf(m_pOwner);
    const uint32_t type = OwnerTypeWord();
    if (OwnerIsPlayer()) {
        // The type bits are tried in this order and only the first match is examined: an owner
        // with 0x800 is not checked for 16405 or 566 even if it holds them.
        if (type & kEffectSetTypeBit800) {
            if (CurrentStanceId() == 1028) {
                int64_t hideDistance = 5;
                // Effect 1065 widens the limit by its third value: with 3, a gap of up to 8 still
                // hides.
                if (const SkillEffectRecord* e1065 = FindSkillEffect(1065))
                    hideDistance += EffectValue(*e1065, 3);
                if (d <= hideDistance) return true;
            }
        } else if (type & kEffectSetTypeTransformed) {
            if (HasSkillEffect(16405) && d <= 5) return true;
        } else if ((type & kEffectSetTypeBit400) && HasSkillEffect(566) && d <= 5) {
            return true;
        }
    }
    // From here on the checks apply to owners of any kind. 36886 hides whatever the gap.
    if (HasSkillEffect(1102) && d <= 5) return true;
    if (HasSkillEffect(36882) && d <= 5) return true;
    if (HasSkillEffect(36886)) return true;
    if (SkillFeatureOn(105) && HasSkillEffect(40974) && d <= 5) return true;
    return false;
}

int CSkillSlotManager::ClassifySkillEffect() const {
    // The lowest restricting effect id decides.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // With 130 and 1056 both held, 130 comes first and the result is kNoAttack; with 1056 and 2060
    // it is kNoAction1056.
    for (const auto& [id, rec] : m_SkillEffects) {
        if (id == 1056) return kNoAction1056;
        if (IsInSetB(id)) return kNoAttack;
        // 1072 belongs to set D but has its own result, for which SendEffectStateMessage sets no
        // state.
        if (id == 1072) return kNoAttack1072;
        if (IsInSetC(id)) return kNoMove;
        if (IsSkillIdIn(id, {174, 192, 295, 2060})) return kNoAttack;
    }
    return kNoRestriction;
}

// Turns the classification into the owner's next state and returns it. An owner with less than 1
// HP gets 0 and no state change; without an owner the kind is still returned.
int CSkillSlotManager::SendEffectStateMessage() {
    if (m_pOwner && m_pOwner->GetHP() < 1) return 0;
    const int kind = ClassifySkillEffect();
    if (!m_pOwner) return kind;
    const auto& casting = UseItemCastingQuery();
    // True only for a player, and only when a casting query is installed and says yes; each
    // restriction then has a separate state for that case.
    const bool u = OwnerIsPlayer() && casting && casting(m_pOwner);
    uint32_t next = 0;
    switch (kind) {
        case kNoAttack:
            next = u ? 0x12000A : 0x120001;
            break;
        case kNoMove:
            next = u ? 0x12000C : 0x120002;
            break;
        case kNoAction1056:
            next = u ? 0x12000D : 0x120004;
            break;
        default:
            return kind;
    }
    m_pOwner->SetNextState(StateID(next));
    return kind;
}

// The tests run in order: kinds below 3 give -255 and kinds above 144 give 1 before single kinds
// are compared. An unknown id gives 0, the same as the listed kinds.
int CSkillSlotManager::ClassifyEffectIcon(uint32_t id) {
    const SkillInfo* info = FindSkillInfo(id);
    if (!info) return 0;
    const uint8_t kind = info->kind;
    if (kind < 3) return -255;
    if (kind > 144) return 1;
    if (kind == 3 || kind == 5 || kind == 8 || kind == 48 || kind == 80) return 0;
    if (kind == 16 || kind == 144) return IsOffensiveKind16Or144(id) ? 0 : 1;
    return 1;
}

// Fills at most max entries and returns how many were written; the rest of the array is left
// untouched. The lock is held throughout because the learned skills are read through their
// pointers.
int CSkillSlotManager::CollectEffectIcons(SkillIconEntry* out, int max, uint8_t mask) const {
    if (!out || max <= 0) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int n = 0;
    for (const LearnedSkill* skill : m_ActiveSkills) {
        if (n >= max) break;
        const SkillInfo* info = skill->GetSkillInfo();
        if (!info || !(info->kind == 3 || info->kind == 5 || info->kind == 144)) continue;
        // Any one shared bit is enough, so a mask with several bits collects skills in any of
        // those states.
        if (!(skill->m_State & mask)) continue;
        SkillIconEntry& e = out[n++];
        e.skillId = skill->m_SkillId;
        e.level = skill->m_Level;
        e.points = skill->m_NextLevel;
        e.state = skill->m_State;
        e.stateTime = skill->m_StateTime;
        e.bonusLevel = skill->m_BonusLevel;
        e.expiry = skill->m_Value;
    }
    return n;
}

// Returns a factor around 1.0, with the values taken as percent: 20 up and 30 down give 0.9.
// Switch 143 chooses between plain sums and the older rules, where smaller values can be dropped.
float CSkillSlotManager::CalcSkillStatBonus() const {
    int64_t up = 0, down = 0, stance = 0;
    const uint16_t stanceId = CurrentStanceId();
    const bool setA = HasEffectFromSetA();
    std::vector<SkillEffectRecord> effects;
    {
        // The records are copied under the lock, so the calculation below works on one fixed set
        // even if the effects change meanwhile.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (const auto& [id, rec] : m_SkillEffects)
            if (rec) effects.push_back(*rec);
    }
    // With the switch on every listed effect adds up, whatever its size or order. Two slows of 10
    // and 20 make 30 down.
    if (SkillFeatureOn(143)) {
        if (stanceId == 1028) down = SkillValueDifference(StanceValue(1), StanceValue(2));
        if (stanceId == 16436) up = SkillValueDifference(StanceValue(1), StanceValue(2));
        for (const SkillEffectRecord& e : effects) {
            const uint32_t id = e.skillId;
            if (IsSkillIdIn(id, {171, 2091, 4108})) down += EffectValue(e, 2);
            if (IsSkillIdIn(id, {514, 19074})) down += EffectValue(e, 3);
            if (IsSkillIdIn(id, {528, 2066, 32819, 36932})) down += EffectValue(e, 1);
            if (IsSkillIdIn(id, {516, 576, 1032, 2067, 2085, 36889, 40977})) up += EffectValue(e, 1);
            if (id == 1102 || id == 16405) down += SkillValueDifference(EffectValue(e, 1), EffectValue(e, 2));
        }
        return static_cast<float>(up - down) * 0.01f + 1.0f;
    }
    // The 1028 difference is kept apart from down, so it does not raise the threshold that each
    // slow has to reach below.
    if (stanceId == 1028) stance = SkillValueDifference(StanceValue(1), StanceValue(2));
    if (stanceId == 16436) up = SkillValueDifference(StanceValue(1), StanceValue(2));
    const bool stealthedPlayer =
        OwnerIsPlayer() && (OwnerTypeWord() & kEffectSetTypeBit800) && stanceId == 1028;
    for (const SkillEffectRecord& e : effects) {
        const uint32_t id = e.skillId;
        // -1 marks an effect that is no slow; a real value of 0 or more replaces it.
        int64_t slow = -1;
        if (id == 171 || id == 4108) slow = EffectValue(e, 2);
        if (id == 514 || id == 19074) slow = EffectValue(e, 3);
        // 16405 is a slow up to level 4, read from its first value; from level 5 it is a gain,
        // read from its second.
        if (IsSkillIdIn(id, {528, 2066, 2091, 32819, 36932}) || (id == 16405 && e.level <= 4))
            slow = EffectValue(e, 1);
        // A smaller slow than the running total does not add up.
        if (slow >= 0 && slow >= down) down += slow;
        // Skipped for a 0x800 player in stance 1028, whose own difference is already in the stance
        // total.
        if (id == 1102 && !stealthedPlayer)
            stance += SkillValueDifference(EffectValue(e, 1), EffectValue(e, 2));
        if (id == 16405 && e.level > 4) {
            const int64_t v = EffectValue(e, 2);
            if (v >= up) up += v;
        }
        // These gains are ignored while a set A effect is present. Otherwise each must reach the
        // running total: 10 then 20 gives 30, while 20 then 10 stays at 20.
        if (!setA && IsSkillIdIn(id, {516, 576, 1032, 2067, 2085, 36889, 40977})) {
            const int64_t v = EffectValue(e, 1);
            if (v >= up) up += v;
        }
    }
    return static_cast<float>(up - down - stance) * 0.01f + 1.0f;
}

// Gives the factor for the owner's present action: attack and move states read different effects,
// and any other state returns 1.0. Switch 144 chooses between adding all values and taking the
// largest.
float CSkillSlotManager::GetActionSpeedFactor() const {
    if (!m_pOwner) return 1.0f;
    const uint32_t state = m_pOwner->GetState().Get();
    const bool attack = state == 0x20001 || state == 0x20004;
    const bool move = state == 0x60001 || state == 0x60008;
    if (!attack && !move) return 1.0f;
    const uint16_t stanceId = CurrentStanceId();
    std::vector<SkillEffectRecord> effects;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (const auto& [id, rec] : m_SkillEffects)
            if (rec) effects.push_back(*rec);
    }
    if (SkillFeatureOn(144)) {
        int64_t total = 0, sum = 0;
        // Capped at 0, so this stance can only speed up: values 10 and 30 give -20, which is
        // subtracted and adds 0.2 to the factor. Values 30 and 10 count as 0.
        if (stanceId == 1028)
            sum += std::min<int64_t>(SkillValueDifference(StanceValue(1), StanceValue(2)), 0);
        if (stanceId == 16436) total += SkillValueDifference(StanceValue(1), StanceValue(2));
        for (const SkillEffectRecord& e : effects) {
            const uint32_t id = e.skillId;
            if (attack) {
                if (IsSkillIdIn(id, {187, 303, 520, 2067, 16388, 16409, 16416, 16428, 32829, 36888, 41036}))
                    total += EffectValue(e, 1);
                if (id == 190 || id == 4108) sum += EffectValue(e, 1);
                if (id == 19075) sum += EffectValue(e, 3);
            } else {
                if (IsSkillIdIn(id, {171, 2091, 4108})) sum += EffectValue(e, 2);
                if (id == 514 || id == 19074) sum += EffectValue(e, 3);
                if (IsSkillIdIn(id, {528, 2066, 32819, 36932})) sum += EffectValue(e, 1);
                if (IsSkillIdIn(id, {516, 576, 1032, 2067, 2085, 36889, 40977})) total += EffectValue(e, 1);
                if (id == 1102 || id == 16405)
                    sum += SkillValueDifference(EffectValue(e, 1), EffectValue(e, 2));
            }
        }
        return static_cast<float>(total - sum) * 0.01f + 1.0f;
    }
    // With the switch off the strongest gain and the strongest slow count once each: gains of 10
    // and 25 with a slow of 15 give 1.1. Stance 16436 competes with the gains and is not added to
    // them.
    int64_t a = 0, b = 0;
    if (stanceId == 16436) a = SkillValueDifference(StanceValue(1), StanceValue(2));
    for (const SkillEffectRecord& e : effects) {
        const uint32_t id = e.skillId;
        if (attack) {
            if (IsSkillIdIn(id, {187, 520, 567})) a = std::max<int64_t>(a, EffectValue(e, 1));
            if (id == 190) b = std::max<int64_t>(b, EffectValue(e, 1));
            if (id == 19075) b = std::max<int64_t>(b, EffectValue(e, 3));
        } else {
            if (id == 171) b = std::max<int64_t>(b, EffectValue(e, 2));
            if (id == 514 || id == 19074) b = std::max<int64_t>(b, EffectValue(e, 3));
            if (id == 516 || id == 1032) a = std::max<int64_t>(a, EffectValue(e, 1));
        }
    }
    return static_cast<float>(a - b) * 0.01f + 1.0f;
}

float CSkillSlotManager::GetStanceEffectValue() const {
    uint32_t effect = 0;
    const uint32_t type = OwnerTypeWord();
    // The switch replaces the choice by type altogether, and then owners that are not players are
    // covered too.
    if (SkillFeatureOn(105)) {
        effect = 40972;
    } else if (OwnerIsPlayer()) {
        // The first match wins, so the order matters for a word with several of these bits. The
        // two full numbers are compared with the whole type word, not as bits.
        if (type & 0x200)
            effect = 269;
        else if (type == 198811 || type == 198687)
            effect = 1087;
        else if (type & kEffectSetTypeBit400)
            effect = HasSkillEffect(565) ? 565 : 526;
        else if (type & kEffectSetTypeTransformed)
            effect = 16421;
        else if (type & 0x2000)
            effect = 4101;
    }
    if (!effect) return 0.0f;
    const SkillEffectRecord* record = FindSkillEffect(effect);
    return record ? static_cast<float>(EffectValue(*record, 4)) : 0.0f;
}

// Levels 0, 1 and anything above 10 fall in tier 0, the same as no guild.
int CSkillSlotManager::GetGuildLevelTier(int guildLevel) {
    if (guildLevel >= 2 && guildLevel <= 5) return 1;
    if (guildLevel >= 6 && guildLevel <= 8) return 2;
    if (guildLevel >= 9 && guildLevel <= 10) return 3;
    return 0;
}

float CSkillSlotManager::GetGuildBuffRate() const {
    if (!HasSkillEffect(36875)) return 0.0f;
    const auto& query = GetSkillUseCheckHooks().guildLevel;
    // Without an installed query the guild level counts as 0, which leads to tier 0.
    int level = GetGuildLevelTier(query ? query() : 0);
    const SkillLevelInfo* info = GetSkillLevelInfo(36875, level);
    // A tier whose record is missing or has a required level of 0 falls back to record 0. A second
    // value of 15 there gives a rate of 0.15.
    if (!info || info->RequiredLevel() == 0) info = GetSkillLevelInfo(36875, 0);
    return info ? static_cast<float>(info->Value(2)) * 0.01f : 0.0f;
}
