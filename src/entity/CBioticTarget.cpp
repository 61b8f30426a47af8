/*
 * Keeps the ids one entity aims at and works out whether the current one may be attacked.
 * GetAttackableTarget judges the target afresh on each call, by the kind in its id, by terrain and
 * by player rules, and leaves the stored ids alone. Entities are held by id and looked up in the
 * scene when needed, so a lookup may find nothing. The stop-attack request depends on the target
 * state, so SetTargetState and ClearTargets send it before they overwrite that state.
 */
#include "entity/CBioticTarget.h"

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "net/CDisposer.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr uint32_t kRecordKindPlayer = 3;
constexpr uint32_t kRecordKindMonster = 4;
constexpr uint32_t kRecordKindGroundItem = 11;
constexpr uint32_t kRecordKindPet = 27;
constexpr uint32_t kRecordKindTrap = 65;
constexpr uint32_t kRecordKindStatue = 71;

uint32_t RecordKindOf(const HalixID2& id) {
    // The kind sits in the upper 16 bits of the type: 0x00040800 gives 4, a monster.
    return id.m_Type >> 16;
}

bool RecordOnSafeTerrain(const EntityObjectClass& e) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    const D3DXVECTOR3& p = e.GetPosition();
    // Without a terrain the answer is false, so the terrain rules then refuse nothing.
    return terrain != nullptr && terrain->TestAttribute(1, p.x, p.y, p.z);
}

int32_t RecordLevelOf(const CBiotic& e) {
    const EntityStatRecord* stats = e.GetStats();
    // Missing stats count as level 0, which fails the level test in GetAttackableTarget.
    return stats ? stats->m_Level : 0;
}

}  // namespace

TargetingHooks& GetTargetingHooks() {
    static TargetingHooks hooks;
    return hooks;
}

CBioticTarget::CBioticTarget(CBiotic* owner) : m_fAttackRequestTime(StateMachine::Now()), m_pOwner(owner) {}

CBioticTarget::~CBioticTarget() {
    const TargetingHooks& hooks = GetTargetingHooks();
    for (void* decal : {m_pTerrainCursor, m_pNoAreaCursor})
        if (decal && hooks.destroyCursorDecal) hooks.destroyCursorDecal(decal);
}

bool CBioticTarget::OwnerIsLocalPlayer() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // Compared by address. With no owner or no scene the answer is false, and the setters that
    // depend on it store nothing.
    return m_pOwner != nullptr && graph != nullptr &&
           graph->GetLocalPlayer() == static_cast<const SceneGraphEntity*>(m_pOwner);
}

HalixID2 CBioticTarget::GetAttackableTarget() const {
    const HalixID2 target = m_CurrentTarget;
    const bool ownerIsPlayer = m_pOwner != nullptr && m_pOwner->GetKind() == kRecordKindPlayer;
    // On such terrain a player may attack monsters only, and a monster is accepted here without
    // the later checks.
    if (ownerIsPlayer && RecordOnSafeTerrain(*m_pOwner))
        return RecordKindOf(target) == kRecordKindMonster ? target : HalixID2();
    NetEntityClass2* found = FindSceneNetEntity(target);
    // This holds for every kind of owner, monsters included. A player id that is not found in the
    // scene passes here; the cast further down refuses it for a player owner.
    if (RecordKindOf(target) == kRecordKindPlayer && found != nullptr && RecordOnSafeTerrain(*found))
        return HalixID2();
    if (target.IsNull() || RecordKindOf(target) == kRecordKindGroundItem) return HalixID2();
    const uint32_t kind = RecordKindOf(target);
    if (!ownerIsPlayer) {
        const bool hostileKind = kind == kRecordKindPlayer || kind == kRecordKindMonster ||
                                 kind == kRecordKindPet || kind == kRecordKindTrap ||
                                 kind == kRecordKindStatue;
        return hostileKind ? target : HalixID2();
    }
    if (kind == kRecordKindPlayer) {
        const auto* owner = dynamic_cast<const CPlayer*>(m_pOwner);
        const auto* other = dynamic_cast<const CPlayer*>(found);
        if (owner == nullptr || other == nullptr) return HalixID2();
        // Keeps bits 8 to 15 of the type: 0x00030800 gives 0x800.
        const uint32_t ownerRace = owner->GetID().m_Type & 0xFF00;
        const uint32_t otherRace = other->GetID().m_Type & 0xFF00;
        const bool rivalRaces =
            (ownerRace == 0x800 && otherRace == 0x8000) || (ownerRace == 0x8000 && otherRace == 0x800);
        if (rivalRaces && (owner->GetPvpFlags() & CPlayer::kPvpOn) &&
            (other->GetPvpFlags() & CPlayer::kPvpOn))
            return HalixID2();
        // Both sides must have reached level 30: 30 against 29 is refused.
        if (RecordLevelOf(*owner) < 30 || RecordLevelOf(*other) < 30) return HalixID2();
        // Grades 11 to 13 of the other player cannot be attacked, while 10 and 14 can. The owner's
        // own grade is not asked.
        const uint8_t grade = other->GetGrade();
        if (grade >= 11 && grade <= 13) return HalixID2();
        return target;
    }
    if (kind == kRecordKindPet) {
        const TargetingHooks& hooks = GetTargetingHooks();
        // A hook that is not installed counts as force attack not held, so the pet is refused.
        return hooks.forceAttack && hooks.forceAttack() ? target : HalixID2();
    }
    // Monsters, traps, statues and kinds not named above pass for a player owner, whether or not
    // the scene holds them.
    return target;
}

HalixID2 CBioticTarget::GetSelectedTarget() const {
    return OwnerIsLocalPlayer() ? m_SelectedTarget : HalixID2();
}

void CBioticTarget::SetPlayerMarkTarget(const HalixID2& id) {
    if (OwnerIsLocalPlayer()) m_MarkTarget = id;
}

void CBioticTarget::SetSelectedTarget(const HalixID2& id) {
    if (OwnerIsLocalPlayer()) {
        m_SelectedTarget = id;
        // The marked id follows the selection, because StopMarkersOnMarkedEntity finds the entity
        // to clean up by it.
        m_MarkedEntityId = id;
    }
    const TargetingHooks& hooks = GetTargetingHooks();
    if (Services().Targeting().MovementActive() && hooks.actOnTarget) hooks.actOnTarget(id);
}

void CBioticTarget::SendStopAttackIfRunning() {
    // Only an attack already requested needs a stop. The state is left as it is, so the caller
    // must change it afterwards or the next call sends again.
    if (m_TargetState != kAttackRequested || s_bStopAttackSuppressed) return;
    EntitySend(kStopAttackMessage, nullptr);
}

void CBioticTarget::SetTargetState(int32_t value) {
    // Must come before the assignment, since the old state decides: going from 2 to 3 sends the
    // request, going from 1 to 3 does not.
    if (value == kChase && OwnerIsLocalPlayer() && HasTarget()) SendStopAttackIfRunning();
    m_TargetState = value;
}

void CBioticTarget::ExpireSecondaryTarget() {
    // The id is kept at exactly 2.0 and dropped beyond that; until then GetTarget falls back on it
    // when there is no current target.
    if (!m_SecondaryTarget.IsNull() && StateMachine::Now() - m_fSecondaryTargetTime > 2.0f)
        m_SecondaryTarget = HalixID2();
}

void CBioticTarget::StopMarkersOnMarkedEntity() {
    NetEntityClass2* marked = FindSceneNetEntity(m_MarkedEntityId);
    if (marked == nullptr) return;
    SkillServices& skills = Services().Skills();
    if (m_MarkerEffect != 0) skills.StopEntityGameEffect(marked, m_MarkerEffect);
    if (m_ExtraMarkerEffect != 0) skills.StopEntityGameEffect(marked, m_ExtraMarkerEffect);
}

void CBioticTarget::ClearTargets() {
    // The pending target stays: trade, the basic actions and skill requests still name it.
    if (m_SelectedTarget.IsNull() && !m_MarkedEntityId.IsNull()) StopMarkersOnMarkedEntity();
    // Done before the early return, so the mark goes even when there is no target to clear.
    m_MarkedEntityId = HalixID2();
    if (m_CurrentTarget.IsNull() && m_SecondaryTarget.IsNull()) return;

    if (m_pOwner != nullptr && m_pOwner->GetKind() == kRecordKindMonster &&
        RecordKindOf(m_CurrentTarget) == kRecordKindPlayer) {
        auto* monster = dynamic_cast<HalixMonsterClass*>(m_pOwner);
        // A length of -1 means there is nothing to cut. Otherwise the player's text is cut to that
        // length, and the reset to -1 keeps a later clear from cutting it again. This needs
        // m_CurrentTarget, so it comes before the ids are emptied.
        if (monster != nullptr && monster->GetTargetTextLength() != -1) {
            if (auto* player = dynamic_cast<CPlayer*>(FindSceneNetEntity(m_CurrentTarget)))
                player->TruncateShortText(monster->GetTargetTextLength());
            monster->SetTargetTextLength(-1);
        }
    }
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->ResetTabCounters();
    if (OwnerIsLocalPlayer()) {
        SendStopAttackIfRunning();
        const TargetingHooks& hooks = GetTargetingHooks();
        if (hooks.resetActionTarget) hooks.resetActionTarget();
    }
    m_CurrentTarget = HalixID2();
    m_SecondaryTarget = HalixID2();
    m_TargetState = kNothing;
}
