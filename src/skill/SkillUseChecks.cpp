// The local player's checks before a skill request leaves: each passes silently or tells the player
// why not (a chat line or a result code) exactly once and answers false.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityKinds.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CNetCommandManager.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/SkillIdList.h"
#include "skill/SkillUseCheckHooks.h"
#include "skill/SkillUseSupport.h"
#include "tables/CDebugChannelSet.h"
#include "tables/CGuildSkillInfoTable.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace skilluse {

// Gives an empty string when the table or the text is missing, so the result can be formatted or
// concatenated without a null test.
const char* Text(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// Returns false in every case, so a check can report and refuse in one return statement.
bool Refuse(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(Text(textId), kind);
    return false;
}

// Without a terrain no position counts as a safe zone, so the checks that refuse inside one let
// the skill through.
bool InSafeZone(const D3DXVECTOR3& p) {
    constexpr uint32_t kSafeZoneAttribute = 1;
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    return terrain != nullptr && terrain->TestAttribute(kSafeZoneAttribute, p.x, p.y, p.z);
}

}  // namespace skilluse

// The one shared instance, created on the first call. A hook installed through this reference is
// seen by every later check.
SkillUseCheckHooks& GetSkillUseCheckHooks() {
    static SkillUseCheckHooks hooks;
    return hooks;
}

namespace {

// Entity kinds as they appear in the upper 16 bits of the id's type word; KindOf does the shift.
constexpr uint32_t kKindPlayer = 3;
constexpr uint32_t kKindMonster = 4;
constexpr uint32_t kKindPet = 27;
constexpr uint32_t kKindTrap = 65;
constexpr uint32_t kKindStructure = 71;
constexpr uint32_t kTypeTransformed = 0x8000;
constexpr uint32_t kStructureGuildFlag = 4096;
constexpr int32_t kMinimumPvPLevel = 30;
constexpr int kGuildEffectLimit = 8;
// Slot numbers within the equipment inventory, not item kinds.
constexpr int kEquipWeapon = 5;
constexpr int kEquipOffHand = 6;
constexpr int kEquipAmmunition = 13;
constexpr const char* kManaVoice = "SystemVoice\\sys_voice11.wav";
constexpr const char* kOutOfRangeSound = "untarget.wav";

enum ChatKind { kChat10 = 10, kChat12 = 12 };

bool FeatureOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

using skilluse::InSafeZone;
using skilluse::Refuse;
using skilluse::Text;

// The counterpart of Refuse for refusals that have a result code instead of a text. It also
// returns false, which the "condition || RefuseCode(...)" lines in CheckWeaponRequirement depend
// on.
bool RefuseCode(int32_t code) {
    CSkillSlotManager::ReportSkillError(code);
    return false;
}

// A type word of 0x00030000 gives 3, a player. Null gives 0, which matches none of the kinds
// above.
uint32_t KindOf(const EntityObjectClass* e) {
    return e ? e->GetID().m_Type >> 16 : 0;
}

// A missing entity or stat record counts as level 0, which fails any minimum level above that.
int32_t LevelOf(const CBiotic* e) {
    const EntityStatRecord* stats = e ? e->GetStats() : nullptr;
    return stats ? stats->m_Level : 0;
}

// Players carry the guild the guild messages give them; the appearance record's id otherwise.
int32_t GuildOf(const NetEntityClass2* e) {
    if (e == nullptr) return 0;
    // A player whose own guild id is still 0 falls through to the base class value. The qualified
    // call selects the base version even if a derived class has its own.
    const auto* player = dynamic_cast<const CPlayer*>(e);
    if (player != nullptr && player->GetGuildId() != 0) return player->GetGuildId();
    return static_cast<int32_t>(e->NetEntityClass2::GetGuildId());
}

// Guild 0 means no guild and is turned away before the hook is asked, so an entity without a guild
// does not match here. An empty hook means no. The two functions below follow the same rule.
bool IsMyGuild(int32_t guild) {
    const TargetingHooks& hooks = GetTargetingHooks();
    return guild != 0 && hooks.isMyGuild && hooks.isMyGuild(guild);
}

bool IsAllianceGuild(int32_t guild) {
    const TargetingHooks& hooks = GetTargetingHooks();
    return guild != 0 && hooks.isAllianceGuild && hooks.isAllianceGuild(guild);
}

bool IsAlliedWithMyGuild(int32_t guild) {
    const TargetingHooks& hooks = GetTargetingHooks();
    return guild != 0 && hooks.isAlliedWithMyGuild && hooks.isAlliedWithMyGuild(guild);
}

// Anything that is not a player, or a missing hook, gives mode 0, which none of the tests for
// modes 1 and 3 match.
int32_t PvPModeOf(const NetEntityClass2* e) {
    const auto* player = dynamic_cast<const CPlayer*>(e);
    const TargetingHooks& hooks = GetTargetingHooks();
    return player && hooks.pvpMode ? hooks.pvpMode(player) : 0;
}

bool IsPartyMemberSerial(uint32_t serial) {
    const TargetingHooks& hooks = GetTargetingHooks();
    return hooks.isPartyMember && hooks.isPartyMember(serial);
}

bool ForceAttackHeld() {
    const TargetingHooks& hooks = GetTargetingHooks();
    return hooks.forceAttack && hooks.forceAttack();
}

// Looks the entity up in the scene graph by id. If the fences, the graph or the entity is missing,
// the answer is that it stands outside.
bool InAnyFence(const HalixID2& id) {
    const CircleFenceManager* fences = CircleFenceManager::GetInstance();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* entity = graph ? dynamic_cast<const NetEntityClass2*>(graph->FindEntity(id)) : nullptr;
    return fences && entity && fences->IsEntityInAnyFence(*entity);
}

bool InGuildWarZone(const D3DXVECTOR3& p) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions != nullptr && regions->IsInGuildWarZone(p);
}

// An entity without collision data adds nothing to the reach in CheckRange.
float CollisionRadius(const EntityObjectClass* e) {
    EntityCollisionBase* c = e ? e->GetCollisionBase() : nullptr;
    return c ? c->GetCollisionRadius() : 0.0f;
}

// Owners that are not players give null. The item helpers below accept null and treat it as
// nothing equipped and nothing carried.
HalixItemSlotManager* ItemsOf(const CBiotic* e) {
    const auto* player = dynamic_cast<const CPlayer*>(e);
    return player ? player->GetItemSlots() : nullptr;
}

// Attribute 0 of the equipped item in the slot; 0 when the slot is empty.
int32_t EquippedKind(const HalixItemSlotManager* items, int slot) {
    const HalixItem* item = items ? items->GetItem(HalixItemSlotManager::kEquipInven, slot) : nullptr;
    return item ? item->GetAttribute(kItemAttrKind) : 0;
}

bool CarriesKind(const HalixItemSlotManager* items, int32_t kind) {
    return items && items->FindItemOfKind(kind) != nullptr;
}

bool CarriesKindWithAttribute1(const HalixItemSlotManager* items, int32_t kind, int32_t value) {
    return items &&
           items->CollectItemsOfKind(kind, nullptr, 0, 1, value, HalixItemSlotManager::kNoFilter, 0) > 0;
}

}  // namespace

// Splits skills into helpful and offensive, and most target checks branch on the answer. Kinds 8,
// 48 and 80 are offensive, kinds 16 and 144 depend on the skill id, and the rest are beneficial. A
// null skill counts as beneficial, so code that has passed the "not beneficial" branch may rely on
// a non-null record.
bool CSkillSlotManager::IsBeneficialSkill(const SkillInfo* skill) {
    if (skill == nullptr) return true;
    switch (skill->kind) {
        case 8:
        case 48:
        case 80:
            return false;
        case 16:
        case 144:
            return !IsOffensiveKind16Or144(skill->skillId);
        default:
            return true;
    }
}

bool CSkillSlotManager::IsBeneficialSkillId(uint32_t skillId) {
    return IsBeneficialSkill(FindSkillInfo(skillId));
}

// Tests the owner's effects and modes from top to bottom. The first refusal ends the check, so the
// order decides which message the player sees when several conditions hold. The target may be
// null, and the steps that need one test for it.
bool CSkillSlotManager::CheckUseState(LearnedSkill* skill, NetEntityClass2* target) {
    if (skill == nullptr) return false;
    const uint32_t id = skill->m_SkillId;
    const SkillInfo* info = skill->GetSkillInfo();
    if (HasEffectFromSetD()) return Refuse(1636, kChat12);
    if (HasSkillEffect(2075)) return Refuse(9021, kChat10);
    // Skill 1034 needs an effect from set A or effect 1086; either one is enough.
    if (id == 1034 && !HasEffectFromSetA() && !HasSkillEffect(1086)) return Refuse(9031, kChat12);
    // These six need the special mode and are also refused while 16405 is active. The active test
    // comes first, so its message wins when both apply.
    if (IsSkillIdIn(id, {16407, 16410, 16413, 16416, 16429, 16436})) {
        if (IsSkillActive(16405)) return Refuse(3605, kChat12);
        if (!IsInSpecialMode()) return Refuse(3603, kChat12);
    }
    // CheckSpecialModeSkill has already told the player, so this returns plain false rather than
    // reporting a second time.
    if (OwnerIsPlayer() && (OwnerTypeWord() & kTypeTransformed) && !CheckSpecialModeSkill(id)) return false;
    // Under either effect only skills 285 and 4100 remain usable.
    if ((HasSkillEffect(1036) || HasSkillEffect(32788)) && id != 285 && id != 4100)
        return Refuse(9021, kChat10);
    // Effect 4124 blocks just the listed skills and ids 1078 to 1080; other skills go on to the
    // later tests.
    if (HasSkillEffect(4124) &&
        (IsSkillIdIn(id, {151,  169,  174,  177,  190,  192,  259,  275,  295,   308,   321,   528,
                          541,  1031, 1036, 1056, 1067, 1070, 1072, 1082, 1089,  1090,  1094,  1096,
                          2060, 2066, 2069, 2072, 2075, 2093, 2096, 4098, 4105,  4108,  4110,  4120,
                          4121, 4124, 4128, 4129, 4131, 4139, 4142, 4150, 16404, 16415, 16423, 36927}) ||
         (id >= 1078 && id <= 1080)))
        return Refuse(9021, kChat10);
    // The target's immunity matters only for skills of sets B and C aimed at somebody else. Using
    // one on oneself skips this test.
    if (target != nullptr && target != m_pOwner && (IsInSetB(id) || IsInSetC(id))) {
        const CSkillSlotManager* targetSkills = target->GetSkillSlotManager();
        if (targetSkills != nullptr && targetSkills->HasImmunityEffect()) return Refuse(9021, kChat10);
    }
    if (HasSkillEffect(32830)) return Refuse(9072, kChat10);
    if (HasSkillEffect(32838)) return Refuse(1072, kChat10);
    if (id == 279) {
        if (skill->m_State == LearnedSkill::kCooling) return false;
        if (HasFenceEffect()) return Refuse(3606, kChat10);
        if (HasSkillEffect(275) || HasSkillEffect(32787)) return Refuse(3604, kChat10);
    }
    // Skills of set A need an owner who is idle and has no commands waiting. Looking at the busy
    // flag alone would miss a command that is queued but has not started.
    if (IsInSetA(id)) {
        if (HasSkillEffect(4120) || HasSkillEffect(4139)) return Refuse(1105, kChat10);
        const bool busy = m_pOwner != nullptr && m_pOwner->IsBusy();
        CNetCommandManager* commands = CNetCommandManager::GetInstance();
        const bool queued =
            m_pOwner != nullptr && commands != nullptr && commands->CountCommands(m_pOwner->GetID()) > 0;
        if (busy || queued) return RefuseCode(-63);
    }
    // While an effect from set B lasts, only skills whose own id is an immunity effect may be
    // used.
    if (HasEffectFromSetB() && !IsImmunityEffect(id)) return Refuse(907, kChat12);
    // Without skill info kind 0 is passed, which the fence check lets through.
    if (!CheckFenceTarget(info ? info->kind : 0)) return false;
    if (FeatureOn(146)) {
        // Either effect counts as battle mode. Skill 36897 is refused while the PvP flag is set or
        // battle mode is already on, with the flag tested first; skill 1077 is refused only in
        // battle mode.
        const bool battleMode = HasSkillEffect(36897) || HasSkillEffect(40975);
        if (id == 36897) {
            const auto* player = dynamic_cast<const CPlayer*>(m_pOwner);
            if (player != nullptr && (player->GetPvpFlags() & CPlayer::kPvpOn))
                return Refuse(1899993, kChat12);
            if (battleMode) return Refuse(9076, kChat12);
        } else if (id == 1077 && battleMode) {
            return Refuse(3735, kChat12);
        }
    }
    if (m_pOwner != nullptr) {
        // The whole state value is compared, so only these two exact states refuse.
        const uint32_t state = m_pOwner->GetState().Get();
        if (state == 0xD0002 || state == 0xD0001) return Refuse(1635, kChat12);
    }
    // An effect from set C brings its own distance test, measured on the ground plane without
    // height or collision radii. With a range of 500 and offsets of 300 and 400 the distance is
    // exactly 500 and passes; CheckRange measures differently.
    if (HasEffectFromSetC() && target != nullptr && m_pOwner != nullptr && info != nullptr &&
        info->range > 0) {
        const D3DXVECTOR3& a = m_pOwner->GetPosition();
        const D3DXVECTOR3& b = target->GetPosition();
        const float dx = a.x - b.x;
        const float dz = a.z - b.z;
        if (std::sqrt(dx * dx + dz * dz) > static_cast<float>(info->range)) return Refuse(40100, kChat12);
    }
    // This list and the next are opposites: these six need effect 16388 to be absent, the
    // following four need it to be present.
    if (IsSkillIdIn(id, {16390, 16393, 16396, 16411, 16430, 16433}) && HasSkillEffect(16388))
        return RefuseCode(-24);
    if (IsSkillIdIn(id, {16391, 16397, 16412, 16431}) && !HasSkillEffect(16388)) return RefuseCode(-27);
    return true;
}

// Decides whether the target is of a permitted sort at all: its kind, its guild, alive or dead,
// and the skill's target mode. The level and PvP rules for players are in CheckPlayerTarget.
bool CSkillSlotManager::CheckTarget(LearnedSkill* skill, NetEntityClass2* target) {
    if (skill == nullptr) return false;
    const uint32_t kind = KindOf(target);
    // Null would fail the kind test as well, but the explicit test is what lets the code below use
    // the target freely.
    if (target == nullptr ||
        !IsSkillIdIn(kind, {kKindPlayer, kKindMonster, kKindPet, kKindTrap, kKindStructure}))
        return RefuseCode(-97);
    const uint32_t id = skill->m_SkillId;
    const SkillInfo* info = skill->GetSkillInfo();
    const auto* player = dynamic_cast<const CPlayer*>(m_pOwner);
    // A structure can be targeted only by a player with guild data, in guild war phase 3, and only
    // if its kind is the guild one. The phase has its own code, so it is reported ahead of a wrong
    // structure kind.
    if (kind == kKindStructure) {
        const TargetingHooks& hooks = GetTargetingHooks();
        if (player == nullptr || !hooks.hasGuildData || !hooks.hasGuildData()) return RefuseCode(-97);
        if (player->GetGuildWarPhase() != 3) return RefuseCode(-82);
        if (target->GetStatueKind() != kStructureGuildFlag) return RefuseCode(-97);
        const auto* structure = dynamic_cast<const CHalixStatue*>(target);
        const int32_t guild = structure ? structure->GetOwnerGuildId() : 0;
        // Skill 36870 may be used on structures of the own or an allied guild; every other skill
        // is refused there.
        if (id != 36870) {
            if (IsMyGuild(guild)) return RefuseCode(-8);
            if (IsAllianceGuild(guild)) return RefuseCode(-7);
        }
    }
    // Read as unsigned so that it can be compared with modes that have the top bit set. Missing
    // info gives 0, which matches none of the modes tested below.
    const uint32_t targetMode = info ? static_cast<uint32_t>(info->valueD) : 0;
    // Inside the guild war zone offensive skills may not hit players of the own or an allied
    // guild. Target mode 0x80000004 is exempt from this rule.
    if (InGuildWarZone(target->GetPosition()) && !IsBeneficialSkill(info) && targetMode != 0x80000004u &&
        kind == kKindPlayer) {
        const int32_t guild = GuildOf(target);
        if (IsMyGuild(guild) || IsAllianceGuild(guild)) return RefuseCode(-97);
    }
    if ((id == 1072 || id == 1056) && kind == kKindStructure) return RefuseCode(-97);
    // A resurrection skill needs a dead target and every other skill a living one, each with its
    // own code.
    if (IsResurrectionSkill(id)) {
        if (!target->IsDead()) return RefuseCode(-98);
    } else if (target->IsDead()) {
        return RefuseCode(-97);
    }
    // Skills with these two modes cannot be aimed at the user.
    if ((targetMode == 2 || targetMode == 0x80000000u) && target == m_pOwner) return RefuseCode(-97);
    // Mode 7 is for party members other than the user. Membership is tested first, and an empty
    // hook refuses, so the message about choosing oneself appears only when the hook counts the
    // owner as a member.
    if (targetMode == 7) {
        const SkillUseCheckHooks& hooks = GetSkillUseCheckHooks();
        if (!hooks.isPartyMemberKey || !hooks.isPartyMemberKey(target->GetID())) return RefuseCode(-97);
        if (target == m_pOwner) return Refuse(7830, kChat12);
    }
    return true;
}

// Helpful and offensive skills follow separate rules. The helpful branch returns in every case, so
// everything after it concerns attacks on another player.
bool CSkillSlotManager::CheckPlayerTarget(LearnedSkill* skill, NetEntityClass2* target) {
    if (skill == nullptr || target == nullptr) return false;
    const auto* owner = dynamic_cast<const NetEntityClass2*>(m_pOwner);
    if (owner == nullptr) return false;
    const auto* living = dynamic_cast<const CBiotic*>(target);
    const int32_t specialState = living ? living->GetSpecialState() : 0;
    // States 11, 12 and 13 put a player out of reach of helpful skills as well, since this comes
    // before the split.
    if (specialState >= 11 && specialState <= 13) return RefuseCode(-97);
    const SkillInfo* info = skill->GetSkillInfo();
    if (IsBeneficialSkill(info)) {
        if (target == owner) return true;
        // A player in PvP mode 3 cannot be helped by others. Helping oneself has already been
        // allowed above.
        if (PvPModeOf(target) == 3) {
            // The length is bounded by the field because textA may fill it without a terminating
            // NUL.
            const std::string name =
                info ? std::string(info->textA, strnlen(info->textA, sizeof(info->textA))) : "";
            const std::string line = std::string(Text(9051)) + " " + name + " " + Text(9053);
            Services().Chat().AddSystemMessage(line.c_str(), kChat10);
            return false;
        }
        // Help is possible only when flag bit 0 is equal on both sides, whether set or clear.
        if (target->HasPvPFlagBit0() != owner->HasPvPFlagBit0()) return RefuseCode(-97);
        return true;
    }
    // Puts the minimum level in front of the text, so the number shown follows the constant. It
    // returns false in the same way as Refuse.
    auto levelLine = [](int32_t textId) {
        const std::string line = std::to_string(kMinimumPvPLevel) + Text(textId);
        Services().Chat().AddSystemMessage(line.c_str(), kChat10);
        return false;
    };
    // Level 30 itself passes and 29 does not. The own level is tested first, so its message wins
    // when both are too low.
    if (LevelOf(owner) < kMinimumPvPLevel) return levelLine(1628);
    if (LevelOf(target) < kMinimumPvPLevel) return levelLine(1622);
    if (IsPartyMemberSerial(target->GetID().m_ID)) return RefuseCode(-90);
    if (FeatureOn(42)) {
        const auto* player = dynamic_cast<const CPlayer*>(owner);
        // With feature 42 this can settle the answer before the guild and mode tests. An owner
        // that is not a CPlayer gets -1, which the second test cannot refuse.
        const float battleZone = player ? player->GetProtectionElapsed() : -1.0f;
        if (owner->GetZoneProtectionTime() < battleZone) return true;
        if (battleZone > 0.0f) return false;
    }
    const int32_t guild = GuildOf(target);
    if (IsMyGuild(guild)) return RefuseCode(-44);
    if (IsAllianceGuild(guild)) return RefuseCode(-43);
    const int32_t mode = PvPModeOf(target);
    // Any one of these permits the attack at once and skips the remaining tests, including the one
    // for effect 4132.
    if (IsAlliedWithMyGuild(guild) || target->HasPvPFlagBit0() || mode == 3) return true;
    if (FeatureOn(146) && owner->HasPvPFlagBit1() && target->HasPvPFlagBit1()) return true;
    // Bit 0 of the target is already known to be clear here, so equality means that neither side
    // has it. A target in mode 1 can then be attacked only with force attack held.
    if (target->HasPvPFlagBit0() == owner->HasPvPFlagBit0() && mode == 1 && !ForceAttackHeld())
        return RefuseCode(-96);
    const CSkillSlotManager* targetSkills = target->GetSkillSlotManager();
    if (targetSkills != nullptr && targetSkills->HasSkillEffect(4132)) return RefuseCode(-97);
    return true;
}

// Beneficial skills cannot be used on monsters, and neither can the listed offensive ones.
bool CSkillSlotManager::CheckMonsterTarget(LearnedSkill* skill, NetEntityClass2* target) {
    if (skill == nullptr) return false;
    const SkillInfo* info = skill->GetSkillInfo();
    if (IsBeneficialSkill(info)) return RefuseCode(-97);
    // The info pointer is known to be set here, because IsBeneficialSkill answers true for null
    // and the line above has then returned.
    if (IsSkillIdIn(info->skillId, {1090, 321, 1075, 1036, 16414, 4102, 4111, 4110, 2075, 2096}))
        return RefuseCode(-97);
    // A monster whose melee swing has begun (its attack marker is set) cannot be caught by these.
    if (IsSkillIdIn(skill->m_SkillId, {174, 192, 295, 1072}) && target != nullptr &&
        target->IsAttackShakePending())
        return Refuse(9071, kChat10);
    return true;
}

bool CSkillSlotManager::CheckRange(LearnedSkill* skill, NetEntityClass2* target) {
    if (skill == nullptr) return false;
    const SkillInfo* info = skill->GetSkillInfo();
    // Without skill info, a target or an owner there is nothing to measure, and the check passes.
    if (info == nullptr || target == nullptr || m_pOwner == nullptr) return true;
    float range = static_cast<float>(info->range);
    // These three take their range from value 4 of the current level. Without a level record the
    // range from the skill info stays in force.
    if (IsSkillIdIn(skill->m_SkillId, {174, 192, 1072}))
        if (const SkillLevelInfo* level = skill->GetLevelInfo()) range = static_cast<float>(level->Value(4));
    // A range of 0 or less means the skill has no distance limit.
    if (!(range > 0.0f)) return true;
    // The distance includes height, unlike the set C test in CheckUseState.
    const D3DXVECTOR3 d = m_pOwner->GetPosition() - target->GetPosition();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Both collision radii extend the reach. With a range of 500 and radii of 50 and 30 the limit
    // is 580, and exactly 580 still passes.
    if (distance - (range + CollisionRadius(m_pOwner) + CollisionRadius(target)) > 0.0f) {
        Refuse(40100, kChat12);
        Services().Sound().PlayInterfaceSound(kOutOfRangeSound);
        return false;
    }
    return true;
}

bool CSkillSlotManager::CheckMana(LearnedSkill* skill) {
    if (skill == nullptr) return false;
    // Effect 292 waives the mana requirement entirely.
    if (HasSkillEffect(292) || m_pOwner == nullptr) return true;
    const SkillLevelInfo* level = skill->GetLevelInfo();
    // Mana equal to the cost is enough, and a level without a record is treated as free. Nothing
    // is deducted here.
    if (level == nullptr || m_pOwner->GetMP() >= static_cast<int32_t>(level->ManaCost())) return true;
    Refuse(40003, kChat12);
    Services().Sound().PlaySystemVoice(kManaVoice);
    return false;
}

bool CSkillSlotManager::CheckOwnPosition(LearnedSkill* skill) {
    if (skill == nullptr) return false;
    const uint32_t id = skill->m_SkillId;
    // Skills 1070 and 1089 are subject to the safe zone test even when their kind counts as
    // beneficial.
    if (IsBeneficialSkill(skill->GetSkillInfo()) && id != 1070 && id != 1089) return true;
    if (m_pOwner != nullptr && InSafeZone(m_pOwner->GetPosition())) return Refuse(1633, kChat10);
    return true;
}

bool CSkillSlotManager::CheckTargetPosition(LearnedSkill* skill, NetEntityClass2* target) {
    if (skill == nullptr) return false;
    if (!OwnerIsPlayer() || IsBeneficialSkill(skill->GetSkillInfo())) return true;
    // An offensive skill is refused if either end stands in a safe zone, so it can be used neither
    // out of one nor into one.
    if (InSafeZone(m_pOwner->GetPosition()) || (target != nullptr && InSafeZone(target->GetPosition())))
        return Refuse(1633, kChat10);
    return true;
}

// The skill must be idle, so one that is cooling or otherwise in progress is refused first. The
// listed skills also need a party, which is tested by asking whether the owner's own serial is
// among its members.
bool CSkillSlotManager::CheckPartyUse(LearnedSkill* skill) {
    if (skill == nullptr) return false;
    if (skill->m_State != LearnedSkill::kIdle) return RefuseCode(-45);
    if (IsSkillIdIn(skill->m_SkillId, {139, 167, 184, 261, 2050, 2077, 2083, 16386}) &&
        (m_pOwner == nullptr || !IsPartyMemberSerial(m_pOwner->GetID().m_ID)))
        return RefuseCode(-88);
    return true;
}

bool CSkillSlotManager::CheckFenceTarget(uint8_t kind) {
    // Only these four kinds are held back by fences; kind 144 is not among them, although some of
    // its skills are offensive.
    if (!IsSkillIdIn(kind, {8, 16, 48, 80}) || m_pOwner == nullptr) return true;
    // The target is the one the owner currently has selected, not the one handed to CheckUseState.
    // With none selected, or one the scene graph does not know, the check passes.
    const HalixID2 targetId = m_pOwner->GetBioticTarget().GetTarget();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (targetId.IsNull() || graph == nullptr || graph->FindEntity(targetId) == nullptr) return true;
    const bool ownerInside = InAnyFence(m_pOwner->GetID());
    const bool targetInside = InAnyFence(targetId);
    // A skill may not cross a fence in either direction, and each direction has its own message.
    // Only being inside some fence is compared, so two entities in different fences pass.
    if (ownerInside && !targetInside) return Refuse(3608, kChat10);
    if (!ownerInside && targetInside) return Refuse(3609, kChat10);
    return true;
}

// These skills are refused only while the special mode is on; outside it every id passes.
bool CSkillSlotManager::CheckSpecialModeSkill(uint32_t skillId) {
    if (IsInSpecialMode() && IsSkillIdIn(skillId, {16385, 16388, 16405, 19073, 19074, 19075, 36886}))
        return Refuse(3602, kChat10);
    return true;
}

// Matches the skill id against groups from top to bottom, and the first matching group decides. In
// each line RefuseCode runs only when the condition before it is false, so a met requirement
// reports nothing. Ids in no group need no equipment and pass.
bool CSkillSlotManager::CheckWeaponRequirement(uint32_t skillId) {
    const HalixItemSlotManager* items = ItemsOf(m_pOwner);
    const int32_t weapon = EquippedKind(items, kEquipWeapon);
    auto weaponIn = [weapon](std::initializer_list<uint32_t> kinds) {
        // The test for a positive kind keeps an empty slot, which gives 0, from being looked up,
        // and keeps a negative value from turning into a large unsigned one.
        return weapon > 0 && IsSkillIdIn(static_cast<uint32_t>(weapon), kinds);
    };
    const uint32_t id = skillId;
    if (id == 3) return CarriesKind(items, 42) || RefuseCode(-68);
    if (IsSkillIdIn(id, {130, 132, 134, 135, 147, 189, 190}))
        return weaponIn({1, 2, 3, 4}) || RefuseCode(-77);
    if (IsSkillIdIn(id, {131, 133, 143, 171, 180})) {
        const HalixItem* offHand =
            items ? items->GetItem(HalixItemSlotManager::kEquipInven, kEquipOffHand) : nullptr;
        // Any item in the off hand is enough until feature 56 is on; from then on it must be of
        // kind 18.
        const bool ok = offHand != nullptr && (!FeatureOn(56) || offHand->GetAttribute(kItemAttrKind) == 18);
        return ok || RefuseCode(-81);
    }
    if (id == 136) return weaponIn({2, 3, 4}) || RefuseCode(-41);
    if (IsSkillIdIn(id, {139, 167, 184, 261}))
        return (m_pOwner && IsPartyMemberSerial(m_pOwner->GetID().m_ID)) || RefuseCode(-88);
    if (IsSkillIdIn(id, {300, 313, 16400, 16418})) return CarriesKind(items, 73) || RefuseCode(-33);
    if (id == 308) return weaponIn({3}) || RefuseCode(-39);
    if (IsSkillIdIn(id,
                    {513, 514, 521, 522, 528, 534, 541, 543, 552, 554, 555, 568, 571, 572, 573, 574, 575}) ||
        (id >= 557 && id <= 561))
        return weaponIn({11, 12}) || RefuseCode(-75);
    // This line and the next work in reverse: the skill is refused when a matching item is already
    // carried.
    if (id == 553) return !CarriesKindWithAttribute1(items, 29, 9) || RefuseCode(-34);
    if (id == 569) return !CarriesKindWithAttribute1(items, 30, 9) || RefuseCode(-35);
    if (IsSkillIdIn(id, {1026, 1034, 1036, 1037})) return weaponIn({1, 2, 6}) || RefuseCode(-74);
    // The item must sit in the ammunition slot. Where CarriesKind is used instead, as in the next
    // line, the item does not have to be in a particular slot.
    if (id == 1029) return EquippedKind(items, kEquipAmmunition) == 34 || RefuseCode(-78);
    if (id == 1056) return CarriesKind(items, 37) || RefuseCode(-67);
    if (IsSkillIdIn(id, {1078, 1079, 1080, 1082, 1093, 1094, 1095, 1096, 1100}))
        return CarriesKind(items, 74) || RefuseCode(-32);
    if (IsSkillIdIn(id, {2051, 2057, 2088, 2091, 2094, 2097, 2099})) return weaponIn({5}) || RefuseCode(15);
    if (IsSkillIdIn(id, {2053, 2059, 2070, 2073, 2076, 2078, 2079, 2081}))
        return weaponIn({7}) || RefuseCode(16);
    if (IsSkillIdIn(id, {2066, 2069})) return EquippedKind(items, kEquipAmmunition) == 167 || RefuseCode(17);
    if (IsSkillIdIn(id, {2090, 2092, 2095, 2098})) return CarriesKind(items, 166) || RefuseCode(18);
    if (id == 4151) return CarriesKind(items, 116) || RefuseCode(-6);
    if (IsSkillIdIn(id, {16390, 16391, 16393, 16396, 16397, 16430, 16431, 16433}))
        return weaponIn({8}) || RefuseCode(-26);
    return true;
}

bool CSkillSlotManager::CheckAmmunition(LearnedSkill* skill) {
    if (skill == nullptr) return false;
    HalixItemSlotManager* items = OwnerIsPlayer() ? ItemsOf(m_pOwner) : nullptr;
    const SkillInfo* info = skill->GetSkillInfo();
    // Ammunition matters only for skills of kind 8 used by a player, and skill 544 is exempt even
    // there.
    if (items == nullptr || info == nullptr || info->kind != 8 || skill->m_SkillId == 544) return true;
    const int32_t code = items->CheckAmmoForWeapon();
    if (code == 0) return true;
    // The item manager shows the message that fits the code, so no further report is made here.
    items->ShowAmmoError(code);
    return false;
}

bool CSkillSlotManager::CheckGuildEffectLimit(uint32_t skillId) {
    // These guild skills do not count against the limit and may be used however many effects are
    // running.
    if (IsSkillIdIn(skillId, {36870, 36871, 36878, 36886, 36893, 36894, 36906, 36914, 36915}) ||
        (skillId >= 36925 && skillId <= 36939))
        return true;
    // With seven effects counted the skill is allowed; with eight it is refused.
    if (CountGuildSkillEffects(skillId) >= kGuildEffectLimit) return Refuse(1905188, kChat10);
    return true;
}

bool CSkillSlotManager::CheckGuildWarZone(uint32_t skillId) {
    // Only these skills are tied to the guild war zone. The range starts at 36926, so 36925 is not
    // bound to it, although it is exempt from the effect limit above.
    const bool zoneOnly =
        IsSkillIdIn(skillId, {36870, 36875, 36878, 36886, 36893, 36894, 36906, 36915, 36924}) ||
        (skillId >= 36926 && skillId <= 36939);
    // Debug channel 2 lifts the zone rule.
    if (!zoneOnly || CDebugChannelSet::IsChannelOn(2)) return true;
    if (m_pOwner != nullptr && InGuildWarZone(m_pOwner->GetPosition())) return true;
    return Refuse(1905171, kChat10);
}

// Compares the owner's level, materials and money and the guild's points with the table record, in
// that order, and reports the first shortfall. It takes nothing away. Without a record or an owner
// the skill cannot be used.
bool CSkillSlotManager::CheckGuildSkillCost(uint32_t skillId) {
    const GuildSkillInfo* record = g_pGuildSkillInfoTable ? g_pGuildSkillInfoTable->Find(skillId) : nullptr;
    if (record == nullptr || m_pOwner == nullptr) return false;
    // Debug channel 1 lifts only the level requirement; the costs below still apply. The level
    // compared is the owner's own, not that of the guild.
    if (!CDebugChannelSet::IsChannelOn(1) && LevelOf(m_pOwner) < static_cast<int64_t>(record->requiredLevel))
        return Refuse(1905172, kChat10);
    const HalixItemSlotManager* items = ItemsOf(m_pOwner);
    // Items of kind 111 are the material. An owner without an item manager carries none, so any
    // requirement above 0 fails.
    const int64_t carried = items ? items->CountItemsOfKind(111) : 0;
    if (carried < static_cast<int64_t>(record->requiredMaterialCount)) return Refuse(1905173, kChat10);
    // The money cost of a use is the record's first cost word (byte 16); the second is the learn cost.
    const EntityStatRecord* stats = m_pOwner->GetStats();
    // Missing stats count as no money, so only a skill that costs nothing gets past the next line.
    const uint64_t money = stats ? stats->m_Money : 0;
    if (money < record->learnCost) return Refuse(1905174, kChat10);
    const SkillUseCheckHooks& hooks = GetSkillUseCheckHooks();
    // With no hook installed the guild has 0 points, which still passes for a skill that requires
    // none.
    const int64_t points = hooks.guildSkillPoints ? hooks.guildSkillPoints() : 0;
    if (points < static_cast<int64_t>(record->requiredGuildPoints)) return Refuse(1905175, kChat10);
    return true;
}
