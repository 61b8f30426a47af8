/*
 * Decides whether one entity may attack another, which name it is shown, which social motions it
 * may start and which attack animations a weapon gives. Small helpers read the protection clock,
 * flags and guild, and give neutral values for entities that are not players. IsAttackable runs
 * its refusals and permissions in a fixed order, and the first match decides. Party, guild and
 * weapon facts come through hooks tested before use, an absent one counting as no or 0. For
 * weapons, SelectWeaponAnimationsFor gathers the inputs, ChooseWeaponAnimations decides whether to
 * look again and WeaponAttackAnimation reads the table.
 */
#include "entity/AttackRules.h"

#include <algorithm>
#include <iterator>

#include "core/CFeatureSwitch.h"
#include "core/LoginState.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityKinds.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/TransformedActorInstManager.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kRuleKindPlayer = 3;
constexpr uint32_t kRuleKindMonster = 4;
constexpr uint32_t kRuleKindNpc51 = 51;
constexpr uint32_t kRuleKindTrap = 65;
constexpr uint32_t kRuleKindStatue = 71;
constexpr int32_t kNoAttackServerType = 3;
constexpr uint32_t kFeatureSecondPvpFlag = 146;
constexpr uint32_t kDoubleStanceEffect = 16388;

// Without a region map no position lies in a zone, so the callers fall back to their rules for
// ordinary ground.
bool RuleInFreeBattleZone(const EntityObjectClass& e) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions != nullptr && regions->IsInFreeBattleZone(e.GetPosition());
}

bool RuleInGuildWarZone(const EntityObjectClass& e) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions != nullptr && regions->IsInGuildWarZone(e.GetPosition());
}

bool RuleInBattleZone(const EntityObjectClass& e) {
    return RuleInFreeBattleZone(e) || RuleInGuildWarZone(e);
}

// Entities without a protection clock count as never protected.
float RuleProtectionElapsed(const NetEntityClass2& e) {
    const auto* player = dynamic_cast<const CPlayer*>(&e);
    // The -1 lies below every zone time: such an entity passes the tests for a clock still
    // running, yet never counts as past its protection inside a zone.
    return player ? player->GetProtectionElapsed() : -1.0f;
}

uint32_t RulePvpFlags(const NetEntityClass2& e) {
    const auto* player = dynamic_cast<const CPlayer*>(&e);
    return player ? player->GetPvpFlags() : 0;
}

// Players carry the guild the guild messages give them; the appearance record's id otherwise.
int32_t RuleGuildOf(const NetEntityClass2& e) {
    const auto* player = dynamic_cast<const CPlayer*>(&e);
    if (player != nullptr && player->GetGuildId() != 0) return player->GetGuildId();
    // The qualified call names the base class version, which a player with guild id 0 needs as
    // well, since CPlayer has a GetGuildId of its own.
    return static_cast<int32_t>(e.NetEntityClass2::GetGuildId());
}

// Grades 11 to 199 count; 10 and 200 do not.
bool GradeIsStaff(uint8_t grade) {
    return grade >= 11 && grade < 200;
}

bool OwnOrAllianceGuild(int32_t guild) {
    // Guild 0 means no guild, so two entities without one are not taken for guild mates.
    if (guild == 0) return false;
    const TargetingHooks& hooks = GetTargetingHooks();
    return (hooks.isMyGuild && hooks.isMyGuild(guild)) ||
           (hooks.isAllianceGuild && hooks.isAllianceGuild(guild));
}

std::string RuleRaceName(const NetEntityClass2& e) {
    const char* text = g_pTextTable ? g_pTextTable->GetRaceText(e.GetID().m_Type) : nullptr;
    return text ? std::string(text) : std::string();
}

// Whether the local player's pending target is a player whose protection still runs (0 counts).
bool PendingTargetProtected(float zoneTime) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (local == nullptr || graph == nullptr) return false;
    const HalixID2 pending = local->GetBioticTarget().GetPendingTarget();
    // The upper half of a type word is the entity kind: 0x30105 >> 16 gives 3, a player.
    if ((pending.m_Type >> 16) != kRuleKindPlayer) return false;
    const auto* player = dynamic_cast<const CPlayer*>(graph->FindPlayerById(pending.m_ID));
    if (player == nullptr) return false;
    const float elapsed = player->GetProtectionElapsed();
    return elapsed >= 0.0f && elapsed <= zoneTime;
}

constexpr int32_t kSocialMotions[] = {500, 501, 502, 503, 504, 505, 506, 520, 521, 522, 523, 524,
                                      525, 526, 527, 528, 530, 531, 601, 602, 610, 611, 612, 613};

// Each word has 3, the player kind, in its upper half, so a word of another kind cannot match.
constexpr uint32_t kClassChangeTypes[] = {0x30105, 0x30181, 0x3020D, 0x30289, 0x30415, 0x30491,
                                          0x3081D, 0x30899, 0x31025, 0x310A1, 0x3202D, 0x320A9,
                                          0x34035, 0x340B1, 0x3803D, 0x380B9};

}  // namespace

// How long protection lasts at this entity's position. The free battle zone is tested first, so a
// place in both zones gets 60, not 30; outside them the 0 leaves only the sign of the elapsed time
// to decide.
float EntityObjectClass::GetZoneProtectionTime() const {
    if (RuleInFreeBattleZone(*this)) return 60.0f;
    if (RuleInGuildWarZone(*this)) return 30.0f;
    return 0.0f;
}

// Whether this entity may attack the target; a null target is refused. The order of the tests
// matters: party and staff refusals come before any permission, while the free battle zone's
// permission comes before the guild refusal.
bool NetEntityClass2::IsAttackable(const NetEntityClass2* target) const {
    if (target == nullptr) return false;
    const uint32_t kind = target->GetKind();
    // This is the attacker's own clock, not the target's: an attacker still under protection
    // cannot strike.
    const float elapsed = RuleProtectionElapsed(*this);
    const bool inZone = RuleInBattleZone(*this);
    const float zoneTime = GetZoneProtectionTime();
    if (kind == kRuleKindMonster || kind == kRuleKindTrap) {
        // With a zone time of 60, an elapsed 61 allows the attack, 30 fails both tests and refuses
        // it, and the -1 of an attacker without a clock passes the second one.
        if (inZone && elapsed > zoneTime) return true;
        return elapsed <= 0.0f;
    }
    // Monsters and traps have returned above, so the war phase limits attacks on the other kinds
    // only. The phase is read from the local player whoever the attacker is, and without a local
    // player the answer is no.
    if (RuleInGuildWarZone(*target)) {
        CPlayer* local = CPlayer::GetLocalPlayer();
        if (local == nullptr || local->GetGuildWarPhase() != 3) return false;
    }
    const TargetingHooks& hooks = GetTargetingHooks();
    const bool force = hooks.forceAttack && hooks.forceAttack();

    if (kind == kRuleKindPlayer) {
        if (g_LoginState.serverType == kNoAttackServerType) return false;
        if (hooks.isPartyMember && hooks.isPartyMember(target->GetID().m_ID)) return false;
        const auto* targetPlayer = dynamic_cast<const CPlayer*>(target);
        if (targetPlayer != nullptr && GradeIsStaff(targetPlayer->GetGrade())) return false;
        // Past the protection time inside a zone, a target in the free battle zone can be attacked
        // without any flag, even a guild mate. In the guild war zone the tests below still decide.
        if (inZone && elapsed > zoneTime) {
            if (target->IsLocalPlayer()) return false;
            if (PendingTargetProtected(zoneTime)) return false;
            if (RuleInFreeBattleZone(*target)) return true;
        } else if (elapsed > 0.0f) {
            return false;
        }
        const int32_t targetGuild = RuleGuildOf(*target);
        // An attacker without a guild skips this refusal and is judged by the flags and modes
        // below.
        if (RuleGuildOf(*this) != 0 && OwnOrAllianceGuild(targetGuild)) return false;
        const uint32_t ownFlags = RulePvpFlags(*this);
        const uint32_t targetFlags = RulePvpFlags(*target);
        // One side's flag is enough here, whereas the second flag further down must be set on both
        // sides and also needs its feature switched on.
        if ((ownFlags | targetFlags) & CPlayer::kPvpOn) return true;
        if (hooks.pvpMode && targetPlayer != nullptr) {
            const int32_t mode = hooks.pvpMode(targetPlayer);
            if (mode == 3 || mode == 2) return true;
        }
        if (IsLocalPlayer()) {
            if (targetGuild != 0 && hooks.isAlliedWithMyGuild && hooks.isAlliedWithMyGuild(targetGuild))
                return true;
            // Forcing an attack on a player works for the local player only, and only after the
            // party, staff, protection and guild refusals have been passed.
            if (force) return true;
        }
        if (CFeatureSwitch::Instance().IsEnabled(kFeatureSecondPvpFlag) && (ownFlags & CPlayer::kPvpSecond) &&
            (targetFlags & CPlayer::kPvpSecond))
            return true;
    }
    if (kind == kRuleKindNpc51 && force) return true;
    // Without guild data the owner cannot be judged, so the answer is no. With it, an owner id of
    // 0 is neither own nor allied, which leaves the statue attackable.
    if (kind == kRuleKindStatue) {
        if (!hooks.hasGuildData || !hooks.hasGuildData()) return false;
        const auto* statue = dynamic_cast<const CHalixStatue*>(target);
        const int32_t owner = statue ? statue->GetOwnerGuildId() : 0;
        return !OwnOrAllianceGuild(owner);
    }
    return false;
}

// Gives the target's real name or, between hostile players, only its race text. Friendly cases are
// settled first, so a guild mate keeps its name even when a flag is on. A null target, or a race
// without text, gives an empty string.
std::string NetEntityClass2::GetNameShownTo(const NetEntityClass2* target) const {
    if (target == nullptr) return std::string();
    const auto* asker = dynamic_cast<const CPlayer*>(this);
    if ((asker != nullptr && GradeIsStaff(asker->GetGrade())) || target->GetKind() != kRuleKindPlayer)
        return target->GetName();
    if (IsLocalPlayer()) {
        if (OwnOrAllianceGuild(RuleGuildOf(*target))) return target->GetName();
        // In war mode 4 a stranger inside the guild war zone shows its race even when no flag is
        // set on either side.
        if (asker != nullptr && asker->GetGuildWarMode() == 4 && RuleInGuildWarZone(*target))
            return RuleRaceName(*target);
    }
    if (target->IsLocalPlayer()) return target->GetName();
    const uint32_t ownFlags = RulePvpFlags(*this);
    const uint32_t targetFlags = RulePvpFlags(*target);
    // The first flag hides the name when either side has it, the second only when both have it.
    if (((ownFlags | targetFlags) & CPlayer::kPvpOn) || ((ownFlags & targetFlags) & CPlayer::kPvpSecond))
        return RuleRaceName(*target);
    return target->GetName();
}

bool NetEntityClass2::HasPvPFlagBit0() const {
    return (RulePvpFlags(*this) & CPlayer::kPvpOn) != 0;
}

bool NetEntityClass2::HasPvPFlagBit1() const {
    return (RulePvpFlags(*this) & CPlayer::kPvpSecond) != 0;
}

bool NetEntityClass2::IsObserver() const {
    return (RulePvpFlags(*this) & CPlayer::kObserver) != 0;
}

// Only stores the motion as pending, and only for a player, a listed motion and one of three
// states; otherwise it returns false and leaves the earlier pending motion as it was.
bool NetEntityClass2::RequestSocialMotion(int32_t motionId) {
    auto* player = dynamic_cast<CPlayer*>(this);
    if (player == nullptr) return false;
    if (std::find(std::begin(kSocialMotions), std::end(kSocialMotions), motionId) == std::end(kSocialMotions))
        return false;
    const uint32_t state = GetState().m_Value;
    if (state != 0x50002 && state != 0x60006 && state != 0x70001) return false;
    player->SetPendingSocialMotionId(motionId);
    return true;
}

int32_t NetEntityClass2::GetPendingSocialMotion() const {
    const auto* player = dynamic_cast<const CPlayer*>(this);
    return player ? player->GetPendingSocialMotionId() : -1;
}

bool IsClassChangeType(uint32_t typeWord) {
    return std::find(std::begin(kClassChangeTypes), std::end(kClassChangeTypes), typeWord) !=
           std::end(kClassChangeTypes);
}

bool HasTypeBit1(uint8_t value) {
    return (value & 0x02) != 0;
}

uint32_t GetPairedType(uint32_t value) {
    if ((value & 0x02) == 0) return 0;
    // The pair differs in the lowest bit only: 0x3020E ends in binary 10 and becomes 0x3020F,
    // which ends in 11 and turns back into 0x3020E.
    return (value & 0x03) == 2 ? value + 1 : value - 1;
}

// The weapon type is the row index. Types below 1 or past the last row, 16, use row 0, so a new
// type needs its row at the matching place. Both out pointers must be valid.
void WeaponAttackAnimation(int32_t weaponType, bool doubleStance, int32_t* first, int32_t* count) {
    struct Row {
        int32_t first;
        int32_t count;
    };
    static constexpr Row kRows[] = {
        {360, 2}, {330, 5}, {340, 5}, {345, 5}, {316, 5}, {321, 5}, {370, 5}, {380, 5}, {335, 5},
        {355, 5}, {350, 5}, {311, 3}, {362, 1}, {390, 5}, {639, 5}, {629, 5}, {634, 5},
    };
    Row row =
        weaponType > 0 && weaponType < static_cast<int32_t>(std::size(kRows)) ? kRows[weaponType] : kRows[0];
    // The stance moves only the start, from 390 to 395; the combo length stays 5.
    if (weaponType == 13 && doubleStance) row.first = 395;
    *first = row.first;
    *count = row.count;
}

// Called again for an unchanged weapon it leaves the player's animations alone, except for types
// 13 and 14.
int32_t CPlayer::ChooseWeaponAnimations(int32_t weaponType, bool transformed, bool doubleStance) {
    if (transformed) {
        // No weapon type is kept, so the weapon's combo comes back once the transformation ends.
        SetWeaponAnimations(-1, 340, 5);
        return 340;
    }
    // The zhen and double-blade stances depend on more than the weapon: always looked at again.
    if (weaponType == m_nWeaponType && weaponType != 13 && weaponType != 14) return weaponType;
    int32_t first = 0, count = 0;
    WeaponAttackAnimation(weaponType, doubleStance, &first, &count);
    SetWeaponAnimations(static_cast<int16_t>(weaponType), static_cast<int16_t>(first),
                        static_cast<int16_t>(count));
    return first;
}

int32_t SelectWeaponAnimationsFor(CPlayer& player) {
    const TargetingHooks& hooks = GetTargetingHooks();
    const NetEntityStateHooks& state = GetNetEntityStateHooks();
    const int32_t weaponType = hooks.weaponType ? hooks.weaponType(&player) : 0;
    const bool doubleStance = state.hasSkillEffect && state.hasSkillEffect(&player, kDoubleStanceEffect);
    TransformedActorInstManager* transformedModels = TransformedActorInstManager::GetInstance();
    // Both tests must hold: while the key says transformed but the manager has no model for it,
    // the weapon's own animations stay in use.
    const bool transformed = TransformedActorInstManager::IsTransformedKey(player.GetID()) &&
                             transformedModels && transformedModels->Find(player.GetID()) != nullptr;
    return player.ChooseWeaponAnimations(weaponType, transformed, doubleStance);
}
