// The local player's learning: the learn request 0x1601 and its reply, lowering a level for a point
// back, and the resets that take skills away (items, the reset windows, a class change).
#include <algorithm>
#include <iterator>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/TransformedActorInstManager.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "skill/CSkillSlotManager.h"
#include "skill/GameEffectUtility.h"
#include "skill/SkillUseCheckHooks.h"
#include "skill/SkillUseSupport.h"
#include "skill/SkillWindowHooks.h"
#include "tables/CDebugChannelSet.h"
#include "tables/CGuildSkillInfoTable.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr uint16_t kLearnLearnMessage = 0x1601;
constexpr int kLearnChannelResult = 12;
constexpr int32_t kLearnTextCannotLower = 4342;
constexpr int32_t kLearnTextBonusRemoved = 4341;
constexpr int kLearnGuildSkillFeature = 98;
constexpr uint16_t kLearnFirstGuildSkill = 0x9001;
// The same number as 0x904B, so the range matches the one MsgIsGuildSkill tests.
constexpr uint16_t kLearnLastGuildSkill = 36939;
constexpr int kLearnChannelSkill = 10;
constexpr int kLearnGuildTreePosition = 32;
constexpr uint16_t kLearnGuildMapSkill = 36935;
constexpr uint16_t kLearnGuildMapMessage = 0x160B;
// 2 bytes of id, two 4-byte values and 3 single bytes, the length Flat_160B copies for a skill
// without text.
constexpr size_t kLearnGuildMapBodySize = 13;

// Gives null both when the table is not there and when it has no record for the id; the checks
// below refuse in either case.
const GuildSkillInfo* LearnGuildRecord(uint16_t skillId) {
    return g_pGuildSkillInfoTable ? g_pGuildSkillInfoTable->Find(skillId) : nullptr;
}

EntityStatRecord* LearnStatsOf(const CBiotic* owner) {
    return owner ? owner->GetStats() : nullptr;
}

// An unset hook makes this a no-op, so learning works without a skill window.
void LearnRemoveSkillIcons(uint16_t skillId) {
    if (auto& remove = GetSkillWindowHooks().removeSkillIcons) remove(skillId);
}

void LearnRefreshGuildSkillWindow() {
    if (auto& refresh = GetSkillWindowHooks().refreshGuildSkills) refresh();
}

}  // namespace

// The one shared set of hooks. It is built on the first call, so code that fills it in during
// start-up does not depend on the order in which files are initialised.
SkillWindowHooks& GetSkillWindowHooks() {
    static SkillWindowHooks s_Hooks;
    return s_Hooks;
}

// Checks the points, the pending flag and the prerequisites, then asks the server; the level
// itself changes only in HandleLearnResult. The uint32_t overload uses the same pending flag, so
// the two cannot both have a request open.
bool CSkillSlotManager::LearnSkill(uint16_t skillId) {
    const EntityStatRecord* stats = LearnStatsOf(m_pOwner);
    if (!stats || stats->m_SkillPoints <= 0 || m_bLearnRequestPending) return false;
    const LearnedSkill* learned = FindSkill(skillId);
    // Levels count from 0: an unlearned skill asks for level 0, one at level 3 asks for level 4.
    const int next = learned ? learned->m_Level + 1 : 0;
    if (!CheckSkillPrerequisite(GetClassCode(), skillId, next, stats->m_Level)) return false;
    // The writer copies the two bytes of the id.
    const uint16_t id = skillId;
    if (EntitySend(kLearnLearnMessage, &id) != 0) return false;
    // Set only after a successful send. After a failed one no reply would come to clear it, and
    // learning would stay blocked.
    m_bLearnRequestPending = 1;
    return true;
}

// A pending request or an unlearned skill is refused silently; the text appears only when the
// class rules forbid the step.
bool CSkillSlotManager::CanLowerSkillWithMessage(uint16_t skillId) {
    if (m_bLearnRequestPending) return false;
    const LearnedSkill* skill = FindSkill(skillId);
    if (!skill) return false;
    if (CanLowerSkill(GetClassCode(), skillId, skill->m_Level)) return true;
    return skilluse::Refuse(kLearnTextCannotLower, kLearnChannelResult);
}

// Takes one level off, or removes the skill when it already stands at level 0, and gives one point
// back in both cases. At level 2 with next level 3 it goes to 1 and 2.
bool CSkillSlotManager::LowerSkillLevel(uint16_t skillId, int mode) {
    LearnedSkill* skill = FindSkill(skillId);
    if (!skill) return false;
    // A negative mode only asks, and changes nothing: is the skill held by its bonus alone, with
    // level 0 and a non-zero bonus?
    if (mode < 0) return skill->m_Level == 0 && skill->m_BonusLevel != 0;
    if (skill->m_Level > 0) {
        skill->SetLevelAndState(skillId, static_cast<uint8_t>(skill->m_Level - 1), skill->m_State, 0);
        // The test keeps the unsigned next level from wrapping round below zero.
        if (skill->m_NextLevel > 0) --skill->m_NextLevel;
    } else {
        if (skill->m_BonusLevel != 0) {
            skill->m_BonusLevel = 0;
            skilluse::Refuse(kLearnTextBonusRemoved, kLearnChannelResult);
        }
        // The icons and the running use are ended by id while the record is still in the list.
        // RemoveLearnedSkill then hands the record over and it is freed here, so skill must not be
        // used after this branch.
        if (IsLocalPlayerManager()) LearnRemoveSkillIcons(skillId);
        EndSkill(skillId);
        delete RemoveLearnedSkill(skillId);
    }
    if (EntityStatRecord* stats = LearnStatsOf(m_pOwner)) ++stats->m_SkillPoints;
    return true;
}

void CSkillSlotManager::HandleLearnResult(int32_t result, uint16_t skillId, uint8_t level, uint8_t enabled,
                                          int16_t points) {
    // Cleared before the result is looked at, as a refused request must also allow the next one.
    m_bLearnRequestPending = 0;
    if (result != 0) {
        ReportSkillError(result);
        return;
    }
    // Guild skills share the reply 0x1601 and are told apart by id. They branch off before the
    // stats are written, because their points are guild skill points and must not overwrite the
    // player's own. With the feature off, such an id is handled like an ordinary skill.
    if (CFeatureSwitch::Instance().IsEnabled(kLearnGuildSkillFeature) && skillId >= kLearnFirstGuildSkill &&
        skillId <= kLearnLastGuildSkill) {
        GuildSkillLearned(skillId, enabled, points);
        return;
    }
    // A negative count from the server is no count of points.
    if (EntityStatRecord* stats = LearnStatsOf(m_pOwner))
        stats->m_SkillPoints = static_cast<int16_t>(points < 0 ? 0 : points);
    if (LearnedSkill* skill = FindSkill(skillId)) {
        // State and target value are kept, so a skill raised while it is cooling down goes on
        // cooling.
        skill->SetLevelAndState(skillId, level, skill->m_State, skill->m_TargetValue);
        skill->m_NextLevel = static_cast<uint8_t>(level + 1);
    } else {
        auto* created = new LearnedSkill(skillId, level, 0);
        created->m_NextLevel = static_cast<uint8_t>(level + 1);
        // The manager owns the record from here on; LowerSkillLevel frees it after taking it out
        // of the list.
        AddLearnedSkill(created);
    }
}

// Stores the guild points and makes sure the skill has a record. The level is always 0 and the
// next one 1, whatever level the reply named; what varies is m_Enabled, which CanLearnGuildSkill
// later tests.
void CSkillSlotManager::GuildSkillLearned(uint16_t skillId, uint8_t enabled, int16_t points) {
    if (auto& store = GetSkillWindowHooks().setGuildSkillPoints) store(points);
    LearnedSkill* skill = FindSkill(skillId);
    if (!skill) {
        skill = new LearnedSkill(skillId, 0, 0);
        AddLearnedSkill(skill);
    }
    skill->SetLevelAndState(skillId, 0, skill->m_State, 0);
    skill->m_NextLevel = 1;
    skill->m_Enabled = enabled;
    // Comes last, so that the window reads the finished record.
    LearnRefreshGuildSkillWindow();
}

// The guild master is the player whose own id is the guild's id. Guild id 0 is ruled out first,
// and an owner that is null or not a CPlayer gives false through the cast.
bool CSkillSlotManager::IsOwnerGuildMaster() const {
    const auto* player = dynamic_cast<const CPlayer*>(m_pOwner);
    return player && player->GetGuildId() != 0 &&
           static_cast<uint32_t>(player->GetGuildId()) == player->GetID().m_ID;
}

// Debug channel 1 passes every skill. Without a guild level hook the level counts as 0, and a
// skill without a record is refused.
bool CSkillSlotManager::CheckGuildLearnLevel(uint16_t skillId) {
    if (CDebugChannelSet::IsChannelOn(1)) return true;
    const GuildSkillInfo* record = LearnGuildRecord(skillId);
    const auto& guildLevel = GetSkillUseCheckHooks().guildLevel;
    const int64_t level = guildLevel ? guildLevel() : 0;
    if (record && level >= static_cast<int64_t>(record->requiredLevel)) return true;
    return skilluse::Refuse(1905172, kLearnChannelSkill);
}

// The listed ids and the range 36925 to 36939 need no points: 36930 passes with none, while 36872
// needs at least one.
bool CSkillSlotManager::CheckGuildPoints(uint16_t skillId) {
    static constexpr uint16_t kFree[] = {36870, 36871, 36878, 36886, 36893, 36894, 36906, 36914, 36915};
    if (std::find(std::begin(kFree), std::end(kFree), skillId) != std::end(kFree) ||
        (skillId >= 36925 && skillId <= 36939))
        return true;
    const auto& points = GetSkillUseCheckHooks().guildSkillPoints;
    if (points && points() > 0) return true;
    return skilluse::Refuse(1905176, kLearnChannelSkill);
}

bool CSkillSlotManager::CheckGuildLearnCost(uint16_t skillId) {
    const GuildSkillInfo* record = LearnGuildRecord(skillId);
    const EntityStatRecord* stats = LearnStatsOf(m_pOwner);
    // The learn cost is the record's second cost word (byte 20); the first is the money a use costs.
    if (record && stats && stats->m_Money >= record->useCost) return true;
    return skilluse::Refuse(1905174, kLearnChannelSkill);
}

// A skill without a record is checked for money only. One with a record must have m_Enabled at 1,
// otherwise it is refused without a text; then level, points and tree follow, and the first
// failure stops the chain so that later checks add no text of their own.
bool CSkillSlotManager::CanLearnGuildSkill(uint16_t skillId) {
    const LearnedSkill* skill = FindSkill(skillId);
    if (!skill) return CheckGuildLearnCost(skillId);
    if (skill->m_Enabled != 1) return false;
    return CheckGuildLearnLevel(skillId) && CheckGuildPoints(skillId) &&
           CheckTreePrerequisite(kLearnGuildTreePosition, skillId);
}

bool CSkillSlotManager::LearnGuildSkill(uint16_t skillId) {
    // The pending flag is tested first, so a press during an open request brings up no refusal
    // text.
    if (m_bLearnRequestPending || !CanLearnGuildSkill(skillId)) return false;
    const uint16_t id = skillId;
    if (EntitySend(kLearnLearnMessage, &id) != 0) return false;
    m_bLearnRequestPending = 1;
    return true;
}

// Accepts a first value of 0 with any second one, or both above zero. So (0, 7) is sent with mode
// byte 0 and (5, 7) with 1, (5, 0) is refused with a text, and a negative first value is dropped
// silently, as is a call by anyone but the guild master.
void CSkillSlotManager::UseGuildMapSkill(int32_t first, int32_t second) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!m_pOwner || !regions || !regions->IsInGuildWarZone(m_pOwner->GetPosition())) {
        skilluse::Refuse(1905171, kLearnChannelSkill);
        return;
    }
    if (!IsOwnerGuildMaster()) return;
    if (first > 0 && second == 0) {
        skilluse::Refuse(1905190, kLearnChannelSkill);
        return;
    }
    const bool both = first > 0 && second > 0;
    if (!both && first != 0) return;
    ByteWriter body;
    body.U16(kLearnGuildMapSkill).I32(first).I32(second).U8(both ? 1 : 0).U8(0).U8(0);
    const std::vector<uint8_t> bytes = body.Bytes();
    // The writer copies 13 bytes from a bare pointer, so a body of another length must not reach
    // it.
    if (bytes.size() == kLearnGuildMapBodySize) EntitySend(kLearnGuildMapMessage, bytes.data());
}

void CSkillSlotManager::EnableGuildSkills() {
    if (auto& refresh = GetSkillWindowHooks().refreshGuildSkillIcons) refresh();
    MarkGuildSkillsEnabled();
}

void CSkillSlotManager::RefreshGuildSkillIcons(const std::function<void(LearnedSkill& skill)>& refresh) {
    if (!refresh) return;
    // Walks a copy of the ids and looks each one up again, so the callback may remove skills
    // without upsetting the loop.
    for (uint16_t id : GetLearnedSkillIds())
        if (IsSpecialId(id))
            if (LearnedSkill* skill = FindSkill(id)) refresh(*skill);
}

void CSkillSlotManager::ResetEntityAppearance() {
    // Read before the effects are cleared, because the test after ClearOrdinaryEffects needs to
    // know whether such an effect was there and is now gone. Only then are the fade and the state
    // put back.
    const bool setA = HasEffectFromSetA();
    auto* net = dynamic_cast<NetEntityClass2*>(m_pOwner);
    const bool player = net && net->IsPlayer();
    // The effects go without their own ends, so the transformation's model is given back here.
    if (player && IsInSpecialMode()) {
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            transformed->Release(net->GetID());
        if (auto* character = dynamic_cast<CPlayer*>(net)) character->SelectWeaponAnimations();
    }
    ClearOrdinaryEffects(0);
    if (setA && net && !HasEffectFromSetA()) {
        if (HalixActorClass* actor = net->GetActor()) actor->GetFade().SetTranslucent(false);
        net->SetNextState(StateID(0x60001));
    }
    HalixActorClass* actor = player ? net->GetActor() : nullptr;
    if (actor && actor->CheckLoaded())
        if (CEquipManager* equip = CEquipManager::GetInstance()) {
            EntityEquipSide side(net);
            equip->UpdateWeaponAttachment(&side, actor->GetActorInstance(), false);
        }
}

// Stops everything in progress but keeps the learned records. Effects are cleared by the owner's
// id, icons go only for the local player's normal skills, and the waiting requests are dropped
// after the active skills have ended.
void CSkillSlotManager::ClearSkillsInUse() {
    if (m_pOwner) ClearEntityEffectsById(m_pOwner->GetID());
    for (uint16_t id : GetLearnedSkillIds())
        if (IsNormalSkillId(id) && IsLocalPlayerManager()) LearnRemoveSkillIcons(id);
    EndAllActiveSkills();
    m_RequestQueue.clear();
}

// The records go last, since ClearSkillsInUse walks the learned ids to find the icons to remove.
void CSkillSlotManager::ClearAllSkills(bool erase) {
    ClearSkillsInUse();
    ResetEntityAppearance();
    ResetLearnedSkills(erase);
}

void CSkillSlotManager::ResetClassSkills() {
    ClearSkillsInUse();
    std::vector<uint16_t> removed;
    RemoveTreeSkills(GetClassCode(), &removed);
}

// Kind 2 takes the class tree and leaves the appearance alone, kind 1 takes the base tree and
// resets the appearance as well; any other kind does nothing.
void CSkillSlotManager::ResetSkills(int kind) {
    if (kind == 2) {
        ResetClassSkills();
        return;
    }
    if (kind != 1) return;
    ClearSkillsInUse();
    ResetEntityAppearance();
    // The base tree: the race's tier-1 tree for a class of tier 2 or 3.
    std::vector<uint16_t> removed;
    RemoveTreeSkillsMasked(GetClassCode(), &removed);
}

// Returns a copy made under the lock, so callers can loop over it and remove skills as they go.
// The mutex is recursive, so a thread already holding it may call this.
std::vector<uint16_t> CSkillSlot::GetLearnedSkillIds() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    std::vector<uint16_t> ids;
    for (const auto& [id, skill] : m_LearnedSkills) ids.push_back(static_cast<uint16_t>(id));
    return ids;
}
