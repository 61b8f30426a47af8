/*
 * Turns a picked entity into the owner's target. SelectTargetChecked and SelectAndAttack both
 * enter through ChangeTargetOfLocalPlayer, which calls ChangeTarget and, through it, SetTarget;
 * afterwards they add the attack state, and either refusal messages or the attack request. The
 * methods share m_Record: SetTarget writes the pending and marked ids and the marker effects,
 * ChangeTarget the current id and the state that follows from the entity's kind. Hooks are tested
 * before use, so a missing one skips its step.
 */
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kSelectKindPlayer = 3;
constexpr uint32_t kSelectKindMonster = 4;
constexpr uint32_t kSelectKindNpc = 5;
constexpr uint32_t kSelectKindGroundItem = 11;
constexpr uint32_t kSelectKindUsable49 = 49;
constexpr uint32_t kSelectKindSiegeBuilding = 50;
constexpr uint32_t kSelectKindNpc51 = 51;
constexpr uint32_t kSelectKindTrap = 65;
constexpr uint32_t kSelectKindGathering = 76;
constexpr uint32_t kSelectExtraMarkerFeature = 153;

// The kind sits in the upper 16 bits of the type word: 0x00030002 gives 3, a player.
uint32_t SelectKindOf(const HalixID2& id) {
    return id.m_Type >> 16;
}

// The state's upper 16 bits are its group, so 0x00080000 to 0x0008FFFF all count.
bool InDeathGroup(const StateMachine& e) {
    return (e.GetState().m_Value >> 16) == 8;
}

void ClearCursorPick() {
    const TargetingHooks& hooks = GetTargetingHooks();
    if (hooks.clearCursorPick) hooks.clearCursorPick();
}

void StopAutoRun(bool localOwner) {
    const TargetingHooks& hooks = GetTargetingHooks();
    if (localOwner && hooks.stopAutoRun) hooks.stopAutoRun();
}

// 0 means no marker, as for kinds 49, 50, 65 and 76.
uint32_t MarkerFor(uint32_t kind) {
    switch (kind) {
        case kSelectKindPlayer:
        case kSelectKindNpc:
        case kSelectKindNpc51:
            return CBioticTarget::kMarkerPlayerOrNpc;
        case kSelectKindMonster:
            return CBioticTarget::kMarkerMonster;
        case kSelectKindGroundItem:
            return CBioticTarget::kMarkerGroundItem;
        default:
            return 0;
    }
}

// Tests where the local player stands, not the target.
bool LocalInAreas191To194() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    return local != nullptr && regions != nullptr && regions->IsInAreas191To194(local->GetPosition());
}

// Protected while 0 <= elapsed <= the zone's time; outside both zones nobody is.
bool SelectionProtected(const CPlayer& player) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (regions == nullptr) return false;
    const D3DXVECTOR3& p = player.GetPosition();
    if (!regions->IsInFreeBattleZone(p) && !regions->IsInGuildWarZone(p)) return false;
    const float elapsed = player.GetProtectionElapsed();
    // The elapsed time starts at -1, which fails the first comparison, so a player whose clock has
    // not started is unprotected.
    return elapsed >= 0.0f && elapsed <= player.GetZoneProtectionTime();
}

}  // namespace

// Posts the message and nothing more: a selection already made stays in the record.
void CPlayerTarget::Refuse(int32_t textId) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text, 6);
}

void CPlayerTarget::StopOwnMarkerEffects() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (local == nullptr) return;
    SkillServices& skills = Services().Skills();
    skills.StopEntityGameEffect(local, CBioticTarget::kGroundNoArea);
    skills.StopEntityGameEffect(local, CBioticTarget::kGroundWalkable);
}

// Null clears the pending target alone; the current target is ChangeTarget's to clear.
void CPlayerTarget::SetTarget(NetEntityClass2* entity) {
    CBioticTarget& r = m_Record;
    StopAutoRun(r.OwnerIsLocalPlayer());
    if (entity == nullptr) {
        r.m_PendingTarget = HalixID2();
        return;
    }
    const bool local = r.OwnerIsLocalPlayer();
    // Must run before m_MarkedEntityId is overwritten below, while the record still names the
    // entity carrying the old markers.
    if (local) r.StopMarkersOnMarkedEntity();
    StopOwnMarkerEffects();
    const uint32_t kind = entity->GetKind();
    // A dead monster leaves the pending target as it was, although the old markers are already
    // stopped.
    if (kind == kSelectKindMonster && entity->IsDead()) return;
    // Compared before the pending id is replaced, so selecting the same monster again stays
    // silent.
    if (entity->GetID() != r.m_PendingTarget && kind == kSelectKindMonster && local)
        Services().Sound().PlayInterfaceSound("targeting.wav");
    r.m_PendingTarget = entity->GetID();
    r.m_MarkedEntityId = entity->GetID();
    // Other owners keep the ids but show no markers.
    if (!local) return;

    SkillServices& skills = Services().Skills();
    r.m_ExtraMarkerEffect = 0;
    if (kind == kSelectKindMonster && CFeatureSwitch::Instance().IsEnabled(kSelectExtraMarkerFeature) &&
        LocalInAreas191To194()) {
        if (skills.StartEntityEffect(entity, 0, CBioticTarget::kMarkerExtra))
            r.m_ExtraMarkerEffect = CBioticTarget::kMarkerExtra;
    }
    // The record keeps a marker id only when its effect really started; otherwise it stays 0.
    const uint32_t marker = MarkerFor(kind);
    r.m_MarkerEffect = 0;
    if (marker != 0 && skills.StartEntityEffect(entity, 0, marker)) r.m_MarkerEffect = marker;
}

void CPlayerTarget::ChangeTarget(NetEntityClass2* entity) {
    CBioticTarget& r = m_Record;
    ClearCursorPick();
    StopAutoRun(r.OwnerIsLocalPlayer());
    r.m_bNoAreaFlag = 0;
    // Picking the current target again changes nothing while it has a state. With kNothing the
    // call goes on and reaches the refresh below.
    if (entity != nullptr && r.m_TargetState != CBioticTarget::kNothing &&
        entity->GetID() == r.m_CurrentTarget)
        return;
    r.m_SecondaryTarget = HalixID2();
    StopOwnMarkerEffects();
    if (entity == nullptr) {
        r.m_CurrentTarget = HalixID2();
        return;
    }
    // A dead owner or entity stops the change here: the current target stays, but the secondary
    // one is already gone.
    if ((r.m_pOwner && InDeathGroup(*r.m_pOwner)) || InDeathGroup(*entity)) return;
    const bool entityIsLocal = entity->IsLocalPlayer();
    if (entity->GetID() == r.m_CurrentTarget) {
        if (!entityIsLocal) SetTarget(entity);
        return;
    }
    // Clearing comes before SetTarget so that it cannot wipe the new ids. A local player who picks
    // himself therefore ends with the old target cleared and no new one.
    r.ClearTargets();
    if (r.OwnerIsLocalPlayer() && entityIsLocal) return;
    SetTarget(entity);
    r.m_CurrentTarget = entity->GetID();

    // Players, monsters and traps get no state here; the callers that mean to attack set it
    // afterwards.
    switch (entity->GetKind()) {
        case kSelectKindGroundItem:
            r.m_TargetState = CBioticTarget::kPickUp;
            break;
        case kSelectKindNpc:
        case kSelectKindUsable49:
        case kSelectKindGathering:
            r.m_TargetState = CBioticTarget::kUseOrTalk;
            break;
        case kSelectKindSiegeBuilding: {
            const TargetingHooks& hooks = GetTargetingHooks();
            CPlayer* local = CPlayer::GetLocalPlayer();
            const int32_t guild = local ? local->GetGuildId() : 0;
            // A negative answer, also used when the hook is missing, leaves the state untouched.
            const int32_t state = hooks.siegeTargetState ? hooks.siegeTargetState(entity, guild) : -1;
            if (state >= 0) r.m_TargetState = state;
            break;
        }
        default:
            break;
    }
}

// True says that the entity is not null and the owner is the local player, not that the target
// changed: ChangeTarget may have returned early.
bool CPlayerTarget::ChangeTargetOfLocalPlayer(NetEntityClass2* entity) {
    ClearCursorPick();
    if (entity == nullptr) {
        m_Record.ClearTargets();
        return false;
    }
    ChangeTarget(entity);
    return m_Record.OwnerIsLocalPlayer();
}

void CPlayerTarget::SelectTargetChecked(NetEntityClass2* entity) {
    CBioticTarget& r = m_Record;
    if (!ChangeTargetOfLocalPlayer(entity)) return;
    auto* local = dynamic_cast<CPlayer*>(r.m_pOwner);
    if (local == nullptr) return;
    const HalixID2 id = entity->GetID();
    // For these kinds the method ends here, attackable or not, so the refusals below concern other
    // objects.
    if (IsNetEntityKind(&id) || entity->GetKind() == kSelectKindTrap) {
        if (local->IsAttackable(entity)) r.m_TargetState = CBioticTarget::kApproachAndAttack;
        return;
    }
    if (SelectionProtected(*local)) return Refuse(1800005);
    // The pending target may be an earlier one, since ChangeTarget can return before SetTarget. A
    // player no longer found in the scene skips this check.
    if (SelectKindOf(r.m_PendingTarget) == kSelectKindPlayer) {
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        auto* pending =
            graph ? dynamic_cast<CPlayer*>(graph->FindPlayerById(r.m_PendingTarget.m_ID)) : nullptr;
        if (pending != nullptr && SelectionProtected(*pending)) return Refuse(1800004);
    }
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (regions != nullptr && regions->IsInGuildWarZone(local->GetPosition()) &&
        local->GetGuildWarPhase() != 3)
        return Refuse(70295);
    const TargetingHooks& hooks = GetTargetingHooks();
    // Guild 0, also the result without the hook, ends the checks with no message.
    const int32_t guild = hooks.objectGuild ? hooks.objectGuild(entity) : 0;
    if (guild == 0) return;
    if (hooks.isMyGuild && hooks.isMyGuild(guild)) return Refuse(70312);
    if (hooks.isAllianceGuild && hooks.isAllianceGuild(guild)) return Refuse(70313);
}

// Unlike SelectTargetChecked, this sets the attack state without asking IsAttackable, and sends
// the request even for kinds that got no state.
void CPlayerTarget::SelectAndAttack(NetEntityClass2* entity) {
    CBioticTarget& r = m_Record;
    if (!ChangeTargetOfLocalPlayer(entity)) return;
    const HalixID2 id = entity->GetID();
    if ((IsNetEntityKind(&id) || entity->GetKind() == kSelectKindTrap) && !entity->IsLocalPlayer())
        r.m_TargetState = CBioticTarget::kApproachAndAttack;
    auto* owner = dynamic_cast<NetEntityClass2*>(r.m_pOwner);
    const TargetingHooks& hooks = GetTargetingHooks();
    if (owner != nullptr && hooks.sendAttackRequest) hooks.sendAttackRequest(owner);
}

void CPlayerTarget::ShowGroundMarker(float x, float y, float z) {
    StopOwnMarkerEffects();
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (local == nullptr) return;
    D3DXVECTOR3 point(x, y, z);
    // Passes the point for a ground height lookup; without physics the given coordinates are used
    // unchanged.
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        physics->GetGroundHeight(local->GetID(), &point, nullptr, 1000);
    // ChangeTarget resets this flag, so a caller must set it after changing the target and before
    // showing the marker.
    const uint32_t marker =
        m_Record.m_bNoAreaFlag ? CBioticTarget::kGroundNoArea : CBioticTarget::kGroundWalkable;
    Services().Skills().StartPositionEffect(point, 0, marker);
}

void CPlayerTarget::CreateCursorDecals() {
    const TargetingHooks& hooks = GetTargetingHooks();
    if (!hooks.createCursorDecal) return;
    CBioticTarget& r = m_Record;
    // Each decal is created once; one that came back null is tried again on the next call.
    if (r.m_pTerrainCursor == nullptr)
        r.m_pTerrainCursor = hooks.createCursorDecal("TerrainCursor.emp", "TerrainCursor_a.emp", 1500.0f);
    if (r.m_pNoAreaCursor == nullptr)
        r.m_pNoAreaCursor = hooks.createCursorDecal("Cursor_NoArea.emp", "Cursor_NoArea_a.emp", 1500.0f);
}
