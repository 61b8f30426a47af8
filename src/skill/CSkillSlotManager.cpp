/*
 * Times out the local player's skill requests, ends skill effects that have run their duration,
 * and decides whether a skill may be learned or lowered. Update drives the timed part, and expired
 * effects leave through EndSkillEffect. The learning checks change nothing: a class code becomes a
 * chain of tree positions, and one position whose tree passes is enough.
 */
#include "skill/CSkillSlotManager.h"

#include <algorithm>

#include "core/HalixSystemClass.h"
#include "entity/CBiotic.h"
#include "platform/win32/Time.h"
#include "skill/SkillRequestHooks.h"

// The function-local static is built on first call, so a query can be installed before other
// globals are ready. It stays empty until then, and calling an empty std::function throws.
std::function<bool(const CBiotic*)>& CSkillSlotManager::UseItemCastingQuery() {
    static std::function<bool(const CBiotic*)> s_Query;
    return s_Query;
}

CSkillSlotManager::CSkillSlotManager(CBiotic* owner) : m_pOwner(owner) {}

CSkillSlotManager::~CSkillSlotManager() {
    // Here rather than in the base so that the hooks of this class still run.
    DeleteLearnedSkills();
}

void CSkillSlotManager::SetUseItemCastingQuery(std::function<bool(const CBiotic*)> query) {
    UseItemCastingQuery() = std::move(query);
}

void CSkillSlotManager::OnLearnedSkillDeleting(LearnedSkill* skill) {
    // The pending pointer does not own its skill, and Update reads through it, so it must be
    // dropped before the skill is deleted.
    if (m_pPendingRequest == skill) m_pPendingRequest = nullptr;
    if (SkillRequestHooks& hooks = GetSkillRequestHooks();
        skill && IsLocalPlayerManager() && hooks.skillRemoved)
        hooks.skillRemoved(*skill);
}

void CSkillSlotManager::Update() {
    if (IsLocalPlayerManager()) {
        if (HalixSystemClass* system = HalixSystemClass::GetInstance()) {
            const float now = static_cast<float>(system->GetElapsedTime());
            if (now > m_fLastRequestTime + 1.0f) m_bRequestLock = 0;
            // With a cool-down start of 10.0, the request is given up once the clock passes 14.0,
            // and everything still queued goes with it.
            if (m_pPendingRequest && now > m_pPendingRequest->m_fCoolDownStart + 4.0f) {
                EndSkill(m_pPendingRequest->m_SkillId);
                m_pPendingRequest = nullptr;
                m_RequestQueue.clear();
            }
        }
    }
    ExpireSkillEffects(win32::timeGetTime());
}

int CSkillSlotManager::ExpireSkillEffects(uint32_t nowMs) {
    // Ids are collected first because ending an effect changes the map this loop walks.
    std::vector<uint16_t> due;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        // Unsigned subtraction survives the millisecond clock's wrap: start 0xFFFFFF00 and now
        // 0x100 give 512 elapsed. An effect exactly at its duration stays.
        for (const auto& [id, r] : m_SkillEffects)
            if (r && r->kind != 128 && r->kind != 144 && nowMs - r->startTime > r->durationMs)
                due.push_back(r->skillId);
    }
    // Ended one by one: an end can take further effects with it.
    int count = 0;
    // An id already taken along by an earlier end returns false and is not counted.
    for (uint16_t id : due)
        if (EndSkillEffect(id)) ++count;
    return count;
}

bool CSkillSlotManager::IsAreaMember(const HalixID2& id) const {
    return std::find(m_AreaMembers.begin(), m_AreaMembers.end(), id) != m_AreaMembers.end();
}

void CSkillSlotManager::AddAreaMember(const HalixID2& id) {
    // Keeps ids unique, so RemoveAreaMember can stop at its first match.
    if (!IsAreaMember(id)) m_AreaMembers.push_back(id);
}

void CSkillSlotManager::RemoveAreaMember(const HalixID2& id) {
    auto it = std::find(m_AreaMembers.begin(), m_AreaMembers.end(), id);
    if (it != m_AreaMembers.end()) m_AreaMembers.erase(it);
}

std::vector<int> CSkillSlotManager::ClassTreePositions(uint32_t classCode) {
    std::vector<int> positions;
    // Bits 3 to 5 pick a block of four positions and the low two bits the place in it: code 26
    // gives 12 | 2 = 14.
    int position = static_cast<int>((((classCode >> 3) << 2) & 0x1F) | (classCode & 3));
    positions.push_back(position);
    while (position & 3) {
        const int t = position & 3;
        // Places 2 and 3 both step to place 1, then to 0, where the loop ends: 14 yields 14, 13,
        // 12.
        position = t == 1 ? position - 1 : position - t + 1;
        positions.push_back(position);
    }
    return positions;
}

bool CSkillSlotManager::CheckTreePrerequisite(int position, uint16_t skillId) const {
    const SkillTree* tree = GetSkillTree(position);
    const SkillTreeRecord* node = tree ? tree->GetRecord(skillId) : nullptr;
    if (!node) return false;
    const std::vector<uint16_t>* parents = tree->GetParents(skillId);
    // The first trailing byte of a tree record is the points its prerequisites must add up to.
    const int required = node->extra[0];
    if (required > 0) {
        // Unlearned parents add nothing, so a node that requires points but has no parents fails.
        int sum = 0;
        if (parents)
            for (uint16_t parent : *parents)
                if (const LearnedSkill* learned = FindSkill(parent)) sum += learned->m_NextLevel;
        return sum >= required;
    }
    // Without a point requirement, a root node is open and any one learned parent suffices.
    if (!parents || parents->empty()) return true;
    for (uint16_t parent : *parents)
        if (FindSkill(parent)) return true;
    return false;
}

bool CSkillSlotManager::CheckSkillPrerequisite(uint32_t classCode, uint16_t skillId, int level,
                                               int characterLevel) const {
    if (level >= 7) return false;
    const SkillLevelInfo* info = GetSkillLevelInfo(skillId, level);
    if (!info) return false;
    // A required level of 0 marks a level that cannot be learned, whatever the character's level.
    if (info->RequiredLevel() == 0 || info->RequiredLevel() > characterLevel) return false;
    for (int position : ClassTreePositions(classCode))
        if (CheckTreePrerequisite(position, skillId)) return true;
    return false;
}

bool CSkillSlotManager::CheckDependents(int position, uint16_t skillId) const {
    const SkillTree* tree = GetSkillTree(position);
    if (!tree || !tree->GetRecord(skillId)) return false;
    const std::vector<uint16_t>* children = tree->GetChildren(skillId);
    if (!children) return true;
    for (uint16_t child : *children) {
        if (!FindSkill(child)) continue;
        // A learned child blocks the change unless another of its parents is learned too.
        bool otherLearned = false;
        if (const std::vector<uint16_t>* parents = tree->GetParents(child))
            for (uint16_t parent : *parents)
                if (parent != skillId && FindSkill(parent)) otherLearned = true;
        if (!otherLearned) return false;
    }
    return true;
}

bool CSkillSlotManager::CanLowerSkill(uint32_t classCode, int skillId, int level) const {
    if (skillId <= 0) return false;
    // Only level 0 goes on to the dependents check; negative levels and those above 4 are refused.
    if (level >= 1 && level <= 4) return true;
    if (level != 0) return false;
    for (int position : ClassTreePositions(classCode))
        if (CheckDependents(position, static_cast<uint16_t>(skillId))) return true;
    return false;
}
