/*
 * Keeps an entity's learned skills, the skills now active, the current toggle and stance, and the
 * effects lying on it. The learned and effect maps own their objects; the active list and the two
 * current pointers merely borrow from the learned map, so a skill must be unlisted before it is
 * deleted. One recursive mutex guards these containers. Removals detach objects under the lock,
 * release it, then call the virtual hooks and delete, so a hook may call back in and already sees
 * the object gone. Activation runs from ActivateSkill through CanActivate to AddToActiveList, and
 * StopSkill undoes it.
 */
#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "skill/CSkillSlotManager.h"

namespace {

// Effects refused while effect 193 lies on the entity.
constexpr uint16_t kBlockedUnder193[] = {130,   133,   177,   178,   259,   275,   306,   308,   544,   1031,
                                         1081,  2093,  4105,  4129,  4150,  16411, 16412, 16415, 16430, 32772,
                                         32780, 32785, 32787, 32825, 32831, 32836, 36933, 40965};

bool IsBlockedUnderSkill193(uint32_t id) {
    return std::find(std::begin(kBlockedUnder193), std::end(kBlockedUnder193), id) !=
           std::end(kBlockedUnder193);
}

// Kind 0 stands for a missing skill or missing info and matches none of the kinds tested in this
// class.
uint8_t SkillSlotKindOf(const LearnedSkill* skill) {
    const SkillInfo* info = skill ? skill->GetSkillInfo() : nullptr;
    return info ? info->kind : 0;
}

}  // namespace

// Longer input is accepted and the rest ignored. Parsing goes into a local record, so on failure
// the caller's one is left untouched. The fields are packed: skillId, level and startTime take 2 +
// 1 + 4 bytes, which puts carried7 at offset 7.
bool SkillEffectRecord::Read(const uint8_t* data, size_t size, SkillEffectRecord* out) {
    if (!data || !out || size < kSize) return false;
    ByteReader r(data, kSize);
    SkillEffectRecord rec;
    rec.skillId = r.U16();
    rec.level = r.U8();
    rec.startTime = r.U32();
    r.ReadBytes(rec.carried7, sizeof rec.carried7);
    rec.kind = r.U8();
    rec.durationMs = r.U32();
    rec.casterId = r.U32();
    r.ReadBytes(rec.carried20, sizeof rec.carried20);
    if (!r.Ok()) return false;
    *out = rec;
    return true;
}

// Must list the fields in the same order and widths as Read. The caller provides room for the
// whole record.
void SkillEffectRecord::Write(uint8_t* out) const {
    ByteWriter w;
    w.U16(skillId)
        .U8(level)
        .U32(startTime)
        .Bytes(carried7, sizeof carried7)
        .U8(kind)
        .U32(durationMs)
        .U32(casterId)
        .Bytes(carried20, sizeof carried20);
    std::memcpy(out, w.Bytes().data(), w.Size());
}

// True for 40961 to 41043 and 36865 to 36925, less the exceptions: 36871 is guarded, 36870 and
// 40990 are not. The clearing methods spare guarded ids unless told to take all.
bool CSkillSlot::IsGuardedId(uint32_t id) {
    if (id >= 40961 && id <= 41043) return id != 40990 && id != 40995;
    if (id < 36865 || id > 36925) return false;
    switch (id) {
        case 36870:
        case 36875:
        case 36878:
        case 36886:
        case 36893:
        case 36894:
        case 36906:
        case 36915:
        case 36924:
            return false;
        default:
            return true;
    }
}

CSkillSlot::CSkillSlot() = default;

CSkillSlot::~CSkillSlot() {
    // Derived hooks are gone by now; the maps only need emptying.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto& [id, rec] : m_SkillEffects) delete rec;
    m_SkillEffects.clear();
    // The active list and the current pointers refer to learned skills, so they are emptied before
    // those are deleted.
    m_ActiveSkills.clear();
    m_pCurrentToggle = m_pCurrentStance = nullptr;
    for (auto& [id, skill] : m_LearnedSkills) delete skill;
    m_LearnedSkills.clear();
}

// Detaches the matching records and hands their ownership to the caller, who passes them to
// FinishRemovedEffects. Null entries are taken whatever the predicate says. The predicate runs
// with the lock held.
std::vector<SkillEffectRecord*> CSkillSlot::TakeEffects(
    const std::function<bool(const SkillEffectRecord&)>& take) {
    std::vector<SkillEffectRecord*> removed;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto it = m_SkillEffects.begin(); it != m_SkillEffects.end();) {
        if (!it->second || take(*it->second)) {
            removed.push_back(it->second);
            it = m_SkillEffects.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

// Call without holding m_Lock. Each record is still valid during its hook although the map no
// longer has it, and is freed right after. The vector ends up empty, which is why callers read its
// size beforehand.
void CSkillSlot::FinishRemovedEffects(std::vector<SkillEffectRecord*>& removed, int32_t a, int32_t b) {
    for (SkillEffectRecord* rec : removed) {
        if (rec) OnSkillEffectEvent(kEffectRemoved, rec, a, b);
        delete rec;
    }
    removed.clear();
}

// Returns ids, not pointers, because hooks run before and between the stops. A skill deleted by
// one of them is simply not found by StopSkill, where a kept pointer would dangle.
std::vector<uint16_t> CSkillSlot::ActiveIdsWhere(const std::function<bool(const LearnedSkill&)>& pick) const {
    std::vector<uint16_t> ids;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (const LearnedSkill* skill : m_ActiveSkills)
        if (skill && pick(*skill)) ids.push_back(skill->m_SkillId);
    return ids;
}

void CSkillSlot::StopSkills(const std::vector<uint16_t>& ids, int32_t arg) {
    for (uint16_t id : ids) StopSkill(id, arg);
}

// The caller holds m_Lock. Compares pointers instead of kinds, so it also works for a skill
// without info; leaving one of these references behind would dangle once the skill is deleted.
void CSkillSlot::UnlistLocked(LearnedSkill* skill) {
    m_ActiveSkills.remove(skill);
    if (m_pCurrentToggle == skill) m_pCurrentToggle = nullptr;
    if (m_pCurrentStance == skill) m_pCurrentStance = nullptr;
}

// Forgets an ordinary toggle or stance as current but does not stop it; it stays in the active
// list until StopSkill, which ClearOrdinarySkills goes on to call. Returns the number of effects
// removed.
int CSkillSlot::ClearOrdinaryEffects(int32_t arg) {
    std::vector<SkillEffectRecord*> removed =
        TakeEffects([](const SkillEffectRecord& r) { return IsNormalEffectId(r.skillId); });
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (m_pCurrentToggle && IsNormalSkillId(m_pCurrentToggle->m_SkillId)) m_pCurrentToggle = nullptr;
        if (m_pCurrentStance && IsNormalSkillId(m_pCurrentStance->m_SkillId)) m_pCurrentStance = nullptr;
    }
    int count = static_cast<int>(removed.size());
    FinishRemovedEffects(removed, arg, 0);
    return count;
}

// Effects go first, then the skills. The count covers effects alone, not stopped skills.
int CSkillSlot::ClearOrdinarySkills(int32_t arg) {
    int count = ClearOrdinaryEffects(arg);
    StopSkills(ActiveIdsWhere([](const LearnedSkill& s) { return IsNormalSkillId(s.m_SkillId); }), arg);
    return count;
}

int CSkillSlot::ClearAll(int32_t arg) {
    std::vector<SkillEffectRecord*> removed = TakeEffects([](const SkillEffectRecord&) { return true; });
    // Collected before any hook runs, so a skill that a removal hook activates is not stopped by
    // this call.
    std::vector<uint16_t> stop = ActiveIdsWhere([](const LearnedSkill&) { return true; });
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_pCurrentToggle = m_pCurrentStance = nullptr;
    }
    int count = static_cast<int>(removed.size());
    FinishRemovedEffects(removed, arg, 0);
    StopSkills(stop, arg);
    return count;
}

// With all false the guarded ids survive, both as effects and as active skills: effect 36871
// stays, 36870 goes. With all true it takes the same things as ClearAll.
int CSkillSlot::ClearEffectsAndSkills(int32_t arg, bool all) {
    std::vector<SkillEffectRecord*> removed =
        TakeEffects([all](const SkillEffectRecord& r) { return all || !IsGuardedId(r.skillId); });
    std::vector<uint16_t> stop =
        ActiveIdsWhere([all](const LearnedSkill& s) { return all || !IsGuardedId(s.m_SkillId); });
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (m_pCurrentToggle && (all || !IsGuardedId(m_pCurrentToggle->m_SkillId)))
            m_pCurrentToggle = nullptr;
        if (m_pCurrentStance && (all || !IsGuardedId(m_pCurrentStance->m_SkillId)))
            m_pCurrentStance = nullptr;
    }
    int count = static_cast<int>(removed.size());
    FinishRemovedEffects(removed, arg, 0);
    StopSkills(stop, arg);
    return count;
}

// Selects effects as ClearEffectsAndSkills does, but stops just the toggle and the stance; other
// active skills run on.
int CSkillSlot::ClearEffectsAndCurrent(int32_t arg, bool all) {
    std::vector<SkillEffectRecord*> removed =
        TakeEffects([all](const SkillEffectRecord& r) { return all || !IsGuardedId(r.skillId); });
    std::vector<uint16_t> stop;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (LearnedSkill** current : {&m_pCurrentToggle, &m_pCurrentStance}) {
            if (*current && (all || !IsGuardedId((*current)->m_SkillId))) {
                // The id has to be saved before the pointer is cleared, since the stop happens
                // later, outside the lock.
                stop.push_back((*current)->m_SkillId);
                *current = nullptr;
            }
        }
    }
    int count = static_cast<int>(removed.size());
    FinishRemovedEffects(removed, arg, 0);
    StopSkills(stop, arg);
    return count;
}

// Id 36897 is exempt both from the effects taken and from the skills stopped.
int CSkillSlot::RemoveSpecialEffects(int32_t arg) {
    std::vector<SkillEffectRecord*> removed =
        TakeEffects([](const SkillEffectRecord& r) { return IsSpecialId(r.skillId) && r.skillId != 36897; });
    std::vector<uint16_t> stop = ActiveIdsWhere(
        [](const LearnedSkill& s) { return IsSpecialId(s.m_SkillId) && s.m_SkillId != 36897; });
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (m_pCurrentToggle && IsSpecialId(m_pCurrentToggle->m_SkillId)) m_pCurrentToggle = nullptr;
        if (m_pCurrentStance && IsSpecialId(m_pCurrentStance->m_SkillId)) m_pCurrentStance = nullptr;
    }
    int count = static_cast<int>(removed.size());
    FinishRemovedEffects(removed, arg, 0);
    StopSkills(stop, arg);
    return count;
}

// Returns false, with no event, when the effect is not there. Otherwise a and b are passed on to
// the removal hook.
bool CSkillSlot::RemoveSkillEffect(uint16_t skillId, int32_t a, int32_t b) {
    std::vector<SkillEffectRecord*> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        auto it = m_SkillEffects.find(skillId);
        if (it == m_SkillEffects.end()) return false;
        removed.push_back(it->second);
        m_SkillEffects.erase(it);
    }
    FinishRemovedEffects(removed, a, b);
    return true;
}

// Returns 0 when the effect is refused and 1 when it is stored. A higher or equal level replaces
// the present record: over level 3, a level 2 is refused and another level 3 goes in. The replaced
// record gets its removal event; the new one raises none here.
int CSkillSlot::InsertSkillEffect(const SkillEffectRecord& record) {
    if (IsBlockedUnderSkill193(record.skillId) && FindSkillEffect(193)) return 0;
    std::vector<SkillEffectRecord*> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        auto it = m_SkillEffects.find(record.skillId);
        if (it != m_SkillEffects.end()) {
            if (it->second && record.level < it->second->level) return 0;
            removed.push_back(it->second);
            m_SkillEffects.erase(it);
        }
    }
    // Runs outside the lock, so the map may have changed by the time the new record is stored.
    FinishRemovedEffects(removed, 0, 0);
    auto* copy = new SkillEffectRecord(record);
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto [it, inserted] = m_SkillEffects.emplace(record.skillId, copy);
    if (!inserted) {
        // A hook inserted the same id meanwhile; the newer record wins.
        delete it->second;
        it->second = copy;
    }
    return 1;
}

// Hands out copies, so the caller can read them without the lock. Null entries take up no place in
// the output, and at most max records are written.
int CSkillSlot::GetSkillEffects(SkillEffectRecord* out, int max) {
    if (!out || max < 1) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int n = 0;
    for (const auto& [id, rec] : m_SkillEffects) {
        if (n >= max) break;
        if (!rec) continue;
        out[n++] = *rec;
    }
    return n;
}

// Returns -1 when the skill is not learned or Deactivate refuses, and then raises no event. The
// state after Deactivate decides the rest.
int32_t CSkillSlot::StopSkill(uint16_t skillId, int32_t arg) {
    LearnedSkill* skill = FindSkill(skillId);
    if (!skill) return -1;
    if (!skill->Deactivate()) return -1;
    skill->m_TargetValue = 0;
    // An idle skill leaves the active list, while a cooling one stays listed.
    if (skill->m_State == LearnedSkill::kIdle) {
        RemoveFromActiveList(skill);
        OnSkillStateEvent(kEventIdle, skill, arg);
    } else if (skill->m_State == LearnedSkill::kCooling) {
        OnSkillStateEvent(kEventCooling, skill, arg);
    }
    return 0;
}

// Returns 0 when the skill may start, otherwise a negative code. The checks run in a fixed order,
// so a skill failing several reports the first: one that is busy and too costly gives -93, not
// -100.
int32_t CSkillSlot::CanActivate(LearnedSkill* skill) {
    if (!skill) return -94;
    if (skill->m_State != LearnedSkill::kIdle) return -93;
    if (GetManaPoints() < skill->GetCost()) return -100;
    // Skill 1034 needs stance 1028 or any one of six effects.
    if (skill->m_SkillId == 1034) {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        bool ok = m_pCurrentStance && m_pCurrentStance->m_SkillId == 1028;
        for (uint32_t id : {1086u, 566u, 1102u, 16405u, 36882u, 36886u})
            ok = ok || m_SkillEffects.count(id) != 0;
        if (!ok) return -89;
    }
    if (skill->m_SkillId == 2049) {
        const SkillLevelInfo* level = skill->GetLevelInfo();
        // Health must be above a percentage of the maximum. With a maximum of 1000 and a level
        // value of 30 the limit is 300: 300 health is refused, 301 passes. The product is formed
        // in 64 bits so a large maximum cannot overflow it.
        int64_t limit = static_cast<int64_t>(GetMaxHealthPoints()) * (level ? level->Value(2) : 0) / 100;
        if (limit >= GetHealthPoints()) return -87;
    }
    const uint8_t kind = SkillSlotKindOf(skill);
    // Skills of these kinds that have a cast time cannot start while another is casting; instant
    // ones pass.
    if ((kind == 8 || kind == 16 || kind == 48 || kind == 80) && skill->GetCastTimeMs() != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (const LearnedSkill* active : m_ActiveSkills)
            if (active->m_State == LearnedSkill::kCasting) return -92;
    }
    return 0;
}

// Tests the new skill before stopping the old toggle or stance, so a refusal leaves the old one
// running. The result is the code from CanActivate: zero means that the checks passed, not that
// BeginUse succeeded.
int32_t CSkillSlot::ActivateSkill(uint16_t skillId, int32_t targetValue) {
    LearnedSkill* skill = FindSkill(skillId);
    if (!skill) return kFail;
    int32_t code = CanActivate(skill);
    if (code < 0) return code;
    const uint8_t kind = SkillSlotKindOf(skill);
    LearnedSkill* running = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (kind == 3) running = m_pCurrentToggle;
        if (kind == 5 || kind == 144) running = m_pCurrentStance;
    }
    // Kind 3 displaces the toggle, kinds 5 and 144 the stance. This must come before
    // AddToActiveList, which overwrites the current pointer without stopping anything.
    if (running && running != skill) StopSkill(running->m_SkillId, 0);
    if (skill->BeginUse(targetValue)) {
        // Listed before the events, so the hooks find the skill active.
        AddToActiveList(skill);
        OnSkillStateEvent(kEventListed, skill, targetValue);
        if (skill->m_State == LearnedSkill::kCasting) OnSkillStateEvent(kEventCasting, skill, targetValue);
        if (skill->m_State == LearnedSkill::kUsed) OnSkillStateEvent(kEventUsed, skill, targetValue);
    }
    return code;
}

// Stops upkeep skills the mana cannot carry; it charges nothing itself. Each pass stops at most
// one skill, so two passes cover toggle and stance. With 10 mana, toggle cost 8 and stance cost 5,
// the sum 13 is too much and the toggle stops; the second pass finds 5 affordable and returns.
void CSkillSlot::Update() {
    for (int i = 0; i < 2; ++i) {
        LearnedSkill* toggle = nullptr;
        LearnedSkill* stance = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Lock);
            toggle = m_pCurrentToggle;
            stance = m_pCurrentStance;
        }
        int toggleCost = toggle ? toggle->GetUpkeepCost() : 0;
        int stanceCost = stance ? stance->GetUpkeepCost() : 0;
        if (!toggle && !stance) return;
        if (GetManaPoints() >= toggleCost + stanceCost) return;
        // The dearer one is stopped, and on equal costs the toggle.
        LearnedSkill* stop = (!stance || (toggle && toggleCost >= stanceCost)) ? toggle : stance;
        uint16_t id = stop->m_SkillId;
        {
            // Cleared here because StopSkill may refuse or leave the skill cooling, still current;
            // the second pass would then pick the same one again.
            std::lock_guard<std::recursive_mutex> lock(m_Lock);
            if (m_pCurrentToggle == stop) m_pCurrentToggle = nullptr;
            if (m_pCurrentStance == stop) m_pCurrentStance = nullptr;
        }
        StopSkill(id, 0);
    }
}

int CSkillSlot::AddToActiveList(LearnedSkill* skill) {
    if (!skill) return 0;
    const SkillInfo* info = skill->GetSkillInfo();
    if (!info) return 0;
    // Kind 128 counts as success but is never listed.
    if (info->kind == 128) return 1;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // A skill already listed is not added twice, though it still becomes current below.
    if (std::find(m_ActiveSkills.begin(), m_ActiveSkills.end(), skill) == m_ActiveSkills.end())
        m_ActiveSkills.push_back(skill);
    if (info->kind == 3) m_pCurrentToggle = skill;
    if (info->kind == 5 || info->kind == 144) m_pCurrentStance = skill;
    return 1;
}

// Returns 0 for a skill that is not listed and then leaves the current pointers alone.
int CSkillSlot::RemoveFromActiveList(LearnedSkill* skill) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = std::find(m_ActiveSkills.begin(), m_ActiveSkills.end(), skill);
    if (it == m_ActiveSkills.end()) return 0;
    m_ActiveSkills.erase(it);
    const uint8_t kind = SkillSlotKindOf(skill);
    if (kind == 3 && m_pCurrentToggle == skill) m_pCurrentToggle = nullptr;
    if ((kind == 5 || kind == 144) && m_pCurrentStance == skill) m_pCurrentStance = nullptr;
    return 1;
}

// Takes ownership of the skill. Another object under the same id is unlisted under the lock and
// then deleted; adding the same object again deletes nothing. A skill that arrives casting, used
// or cooling is listed and announced as if it had got there here.
int CSkillSlot::AddLearnedSkill(LearnedSkill* skill) {
    if (!skill) return 0;
    LearnedSkill* old = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        auto [it, inserted] = m_LearnedSkills.emplace(skill->m_SkillId, skill);
        if (!inserted && it->second != skill) {
            old = it->second;
            UnlistLocked(old);
            it->second = skill;
        }
    }
    if (old) {
        OnLearnedSkillDeleting(old);
        delete old;
    }
    switch (skill->m_State) {
        case LearnedSkill::kCasting:
            AddToActiveList(skill);
            OnSkillSlotEvent(kEventCasting, skill, 0);
            OnSkillStateEvent(kEventCasting, skill, 0);
            break;
        case LearnedSkill::kUsed:
            AddToActiveList(skill);
            OnSkillSlotEvent(kEventUsed, skill, 0);
            OnSkillStateEvent(kEventUsed, skill, 0);
            break;
        // Cooling raises the state event alone, without the slot event of the two cases above.
        case LearnedSkill::kCooling:
            AddToActiveList(skill);
            OnSkillStateEvent(kEventCooling, skill, 0);
            break;
        default:
            break;
    }
    return 1;
}

int CSkillSlot::AddLearnedSkillFromEntry(const LearnedSkillRecord& record) {
    LearnedSkillRecord copy = record;
    // A stored cast is not resumed: the skill comes back idle, so it is neither listed nor
    // announced. Used and cooling states are kept.
    if (copy.state == LearnedSkill::kCasting) copy.state = LearnedSkill::kIdle;
    return AddLearnedSkill(new LearnedSkill(copy));
}

// Ownership passes to the caller, and no hook runs; ForgetSkill adds the hook and the deletion.
LearnedSkill* CSkillSlot::RemoveLearnedSkill(uint16_t skillId) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_LearnedSkills.find(skillId);
    if (it == m_LearnedSkills.end()) return nullptr;
    LearnedSkill* skill = it->second;
    UnlistLocked(skill);
    m_LearnedSkills.erase(it);
    return skill;
}

void CSkillSlot::ForgetSkill(uint16_t skillId) {
    LearnedSkill* skill = RemoveLearnedSkill(skillId);
    if (!skill) return;
    OnLearnedSkillDeleting(skill);
    delete skill;
}

void CSkillSlot::DeleteLearnedSkills() {
    // Stops come first, because StopSkill finds skills through the learned map that is emptied
    // next.
    ClearAll(1);
    std::vector<LearnedSkill*> doomed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (auto& [id, skill] : m_LearnedSkills) doomed.push_back(skill);
        m_LearnedSkills.clear();
        m_ActiveSkills.clear();
        m_pCurrentToggle = m_pCurrentStance = nullptr;
    }
    for (LearnedSkill* skill : doomed) {
        OnLearnedSkillDeleting(skill);
        delete skill;
    }
}

// With erase the ordinary skills are deleted; without it they stay learned at level 0 with next
// level 1. The count is the same either way.
int CSkillSlot::ResetLearnedSkills(bool erase) {
    ClearOrdinarySkills(1);
    std::vector<LearnedSkill*> doomed;
    int count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (auto it = m_LearnedSkills.begin(); it != m_LearnedSkills.end();) {
            LearnedSkill* skill = it->second;
            if (!IsNormalSkillId(skill->m_SkillId)) {
                ++it;
                continue;
            }
            ++count;
            if (erase) {
                UnlistLocked(skill);
                doomed.push_back(skill);
                it = m_LearnedSkills.erase(it);
            } else {
                skill->m_Level = 0;
                skill->m_NextLevel = 1;
                ++it;
            }
        }
    }
    for (LearnedSkill* skill : doomed) {
        OnLearnedSkillDeleting(skill);
        delete skill;
    }
    return count;
}

namespace {

// Moves the ordinary skills found in the tree into doomed and returns the sum of m_NextLevel over
// the ordinary ones kept: two kept with 3 and 5 give 8. Without a tree nothing is removed and all
// ordinary skills are summed. The unlist callback runs under the lock taken here; the caller
// deletes the doomed skills afterwards.
int RemoveSkillsOfTree(std::map<uint32_t, LearnedSkill*>& learned, std::recursive_mutex& lock, int position,
                       std::vector<uint16_t>* removedIds, std::vector<LearnedSkill*>* doomed,
                       const std::function<void(LearnedSkill*)>& unlist) {
    const SkillTree* tree = GetSkillTree(position);
    int keptPoints = 0;
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto it = learned.begin(); it != learned.end();) {
        LearnedSkill* skill = it->second;
        if (!CSkillSlot::IsNormalSkillId(skill->m_SkillId)) {
            ++it;
            continue;
        }
        if (tree && tree->GetRecord(skill->m_SkillId)) {
            unlist(skill);
            doomed->push_back(skill);
            if (removedIds) removedIds->push_back(skill->m_SkillId);
            it = learned.erase(it);
        } else {
            keptPoints += skill->m_NextLevel;
            ++it;
        }
    }
    return keptPoints;
}

}  // namespace

// The ordinary effects and active skills are cleared even if bit 2 is missing from the class code;
// then no skill is removed and the result is 0. Removed ids are appended to the vector, which may
// be null.
int CSkillSlot::RemoveTreeSkills(uint32_t classCode, std::vector<uint16_t>* removedIds) {
    ClearOrdinarySkills(1);
    if (!(classCode & 2)) return 0;
    std::vector<LearnedSkill*> doomed;
    int kept = RemoveSkillsOfTree(m_LearnedSkills, m_Lock, ClassPosition(classCode), removedIds, &doomed,
                                  [this](LearnedSkill* s) { UnlistLocked(s); });
    for (LearnedSkill* skill : doomed) {
        OnLearnedSkillDeleting(skill);
        delete skill;
    }
    return kept;
}

// Differs from RemoveTreeSkills in having no test of bit 2 and in taking the position from
// MaskedClassPosition.
int CSkillSlot::RemoveTreeSkillsMasked(uint32_t classCode, std::vector<uint16_t>* removedIds) {
    ClearOrdinarySkills(1);
    std::vector<LearnedSkill*> doomed;
    int kept = RemoveSkillsOfTree(m_LearnedSkills, m_Lock, MaskedClassPosition(classCode), removedIds,
                                  &doomed, [this](LearnedSkill* s) { UnlistLocked(s); });
    for (LearnedSkill* skill : doomed) {
        OnLearnedSkillDeleting(skill);
        delete skill;
    }
    return kept;
}

// Skills picked by IsSpecialId are unlisted and deleted without StopSkill, so a running one gets
// the deleting hook but no state event.
int CSkillSlot::RemoveGuildSkills() {
    std::vector<LearnedSkill*> doomed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (auto it = m_LearnedSkills.begin(); it != m_LearnedSkills.end();) {
            if (IsSpecialId(it->second->m_SkillId)) {
                UnlistLocked(it->second);
                doomed.push_back(it->second);
                it = m_LearnedSkills.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (LearnedSkill* skill : doomed) {
        OnLearnedSkillDeleting(skill);
        delete skill;
    }
    return static_cast<int>(doomed.size());
}

// Reaches just the skills learned at the time of the call; the count includes those already
// enabled.
int CSkillSlot::MarkGuildSkillsEnabled() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int count = 0;
    for (auto& [id, skill] : m_LearnedSkills) {
        if (!IsSpecialId(skill->m_SkillId)) continue;
        skill->m_Enabled = 1;
        ++count;
    }
    return count;
}

// The map keeps ownership, so the pointer is good only until the skill is removed or replaced.
LearnedSkill* CSkillSlot::FindSkill(uint32_t skillId) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_LearnedSkills.find(skillId);
    return it == m_LearnedSkills.end() ? nullptr : it->second;
}

SkillEffectRecord* CSkillSlot::FindSkillEffect(uint32_t skillId) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_SkillEffects.find(skillId);
    return it == m_SkillEffects.end() ? nullptr : it->second;
}

// Takes no lock: the caller must hold m_Lock while it searches. FindActiveSkillLocked takes the
// lock itself, the reverse of UnlistLocked, whose caller must hold it.
LearnedSkill* CSkillSlot::FindActiveSkill(uint32_t skillId) const {
    for (LearnedSkill* skill : m_ActiveSkills)
        if (skill->m_SkillId == skillId) return skill;
    return nullptr;
}

LearnedSkill* CSkillSlot::FindActiveSkillLocked(uint32_t skillId) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return FindActiveSkill(skillId);
}

// An id without a stored target gives a default position, so the result alone does not tell
// whether one was set.
SkillPosition CSkillSlot::GetGroundTargetPosition(uint16_t skillId) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_GroundTargets.find(skillId);
    return it == m_GroundTargets.end() ? SkillPosition{} : it->second;
}

void CSkillSlot::SetGroundTargetPosition(uint16_t skillId, const SkillPosition& position) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_GroundTargets[skillId] = position;
}

// Looks up each effect's info by its id and compares the info's skillId with the group; effects
// without info do not count.
int CSkillSlot::CountEffectsOfGroup(uint16_t group) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int count = 0;
    for (const auto& [id, rec] : m_SkillEffects) {
        const SkillInfo* info = FindSkillInfo(id);
        if (info && info->skillId == group) ++count;
    }
    return count;
}

// Counts effects from 36865 to 36924 outside its own exception list, which is not that of
// IsGuardedId: 36871 is guarded there but not counted here. With 36865, 36871 and 36880 present
// and exceptId 36880, the result is 1.
int CSkillSlot::CountGuildSkillEffects(uint32_t exceptId) const {
    static constexpr uint32_t kNotCounted[] = {36870, 36871, 36878, 36886, 36893, 36894, 36906, 36914, 36915};
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int count = 0;
    for (const auto& [id, rec] : m_SkillEffects) {
        if (id < 36865 || id > 36924 || id == exceptId) continue;
        if (std::find(std::begin(kNotCounted), std::end(kNotCounted), id) != std::end(kNotCounted)) continue;
        ++count;
    }
    return count;
}

size_t CSkillSlot::GetLearnedSkillCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_LearnedSkills.size();
}

size_t CSkillSlot::GetActiveSkillCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_ActiveSkills.size();
}

size_t CSkillSlot::GetSkillEffectCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_SkillEffects.size();
}

LearnedSkill* CSkillSlot::GetCurrentToggle() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_pCurrentToggle;
}

LearnedSkill* CSkillSlot::GetCurrentStance() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_pCurrentStance;
}

std::vector<uint16_t> CSkillSlot::GetActiveSkillIds() const {
    return ActiveIdsWhere([](const LearnedSkill&) { return true; });
}

// A snapshot, so the caller can remove effects while walking the ids.
std::vector<uint16_t> CSkillSlot::GetSkillEffectIds() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::vector<uint16_t> ids;
    for (const auto& [id, rec] : m_SkillEffects) ids.push_back(static_cast<uint16_t>(id));
    return ids;
}
