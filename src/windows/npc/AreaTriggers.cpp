/*
 * Runs a trigger's scripted action once when the local player enters its volume. CheckAreaTrigger
 * chooses the volume test from the script's capture shape and compares the trigger's key with the
 * single remembered one, and a fresh entry goes to RunTriggerAction, which picks portal, effect or
 * castle door. Portals and doors do not move the player themselves: they work out a position and
 * pass it to the setPendingWarp hook. InstallAreaTriggers has to run first, as it ties the check
 * to the entity update.
 */
#include "windows/npc/AreaTriggers.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/FloatToInt.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityTemplateDb.h"
#include "render/HalixMatrix.h"
#include "tables/CPortalTable.h"
#include "tables/EntityScript.h"
#include "windows/chat/CPartyData.h"
#include "windows/npc/PortalWarps.h"
#include "windows/siege/CSiegeCastleMgr.h"
#include "world/CRegionAttrMap.h"

namespace {

// Changed only by CheckAreaTrigger and ForgetLastEnteredTrigger; a default key stands for no
// trigger.
HalixID2 g_LastEnteredTrigger;

// The local player may be missing too, so callers test the result for null again.
const EntityObjectClass* AreaTriggerTested(const EntityObjectClass* tested) {
    return tested ? tested : CPlayer::GetLocalPlayer();
}

// The common gate of the three geometry tests. It asks for a local player even when another entity
// is the one tested.
bool AreaTriggerTestable(const EntityObjectClass* trigger) {
    return trigger && CPlayer::GetLocalPlayer() && trigger->GetKind() == AreaTriggerIds::kTriggerKind;
}

// With no hook installed the warp is dropped silently.
void AreaTriggerSetPendingWarp(const PortalPosition& p) {
    if (const auto& pending = GetPortalWarpHooks().setPendingWarp) pending(p.x, p.y, p.z);
}

CSiegeCastle* NearestCastle(const D3DXVECTOR3& position) {
    const CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
    return castles ? castles->FindNearestCastle(position) : nullptr;
}

// A castle door lets through only where a castle with a first door stands; the own guild's door (37)
// only its owners, or anyone in local mode.
bool SiegeDoorOpens(int32_t action, const EntityObjectClass* trigger) {
    if (!trigger) return false;
    // The castle is searched from the door's own position here, while PassSiegeCastleDoor searches
    // from the player's.
    const CSiegeCastle* castle = NearestCastle(trigger->GetPosition());
    SiegeBuildingRecord door;
    // Only the success of the door lookup counts; the record it fills is not read.
    if (!castle || !castle->GetDoorInfo(1, &door)) return false;
    if (action != AreaTriggerIds::kActionOwnSiegeDoor) return true;
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (variables && variables->GetFloat("LOCALMODE") != 0.0f) return true;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player && castle->GetOwnerGuildId() == static_cast<uint32_t>(player->GetGuildId());
}

}  // namespace

HalixID2 GetLastEnteredTrigger() {
    return g_LastEnteredTrigger;
}

// After this, a check that finds the player still inside a volume counts as a new entry and runs
// its action again.
void ForgetLastEnteredTrigger() {
    g_LastEnteredTrigger = HalixID2();
}

// Each product appends the next rotation on the right, which for Direct3D's row vectors applies x
// first and z last. Angles (0, pi/2, 0) turn (0, 0, 1) into (1, 0, 0), while a turn about z alone
// leaves it at (0, 0, 1).
D3DXVECTOR3 GetFacingDirection(const D3DXVECTOR3& angles) {
    D3DXMATRIX m, r;
    D3DXMatrixIdentity(&m);
    D3DXMatrixRotationX(&r, angles.x);
    D3DXMatrixMultiply(&m, &m, &r);
    D3DXMatrixRotationY(&r, angles.y);
    D3DXMatrixMultiply(&m, &m, &r);
    D3DXMatrixRotationZ(&r, angles.z);
    D3DXMatrixMultiply(&m, &m, &r);
    const D3DXVECTOR3 unitZ(0.0f, 0.0f, 1.0f);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &unitZ, &m);
    return out;
}

bool IsInsideTriggerSphere(const EntityObjectClass* trigger, const EntityObjectClass* tested) {
    if (!AreaTriggerTestable(trigger)) return false;
    const EntityObjectClass* subject = AreaTriggerTested(tested);
    if (!subject) return false;
    const D3DXVECTOR3 d = subject->GetPosition() - trigger->GetPosition();
    // The x scale is the diameter and the y and z scales are ignored: a scale of 200 reaches 100
    // units from the centre, and a point at exactly 100 is still inside.
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= trigger->GetScale().x * 0.5f;
}

// Projects the subject's offset onto the box's three axes and compares each length with half of
// that side, so the box itself never has to be rotated.
bool IsInsideTriggerBox(const EntityObjectClass* trigger, const EntityObjectClass* tested) {
    if (!AreaTriggerTestable(trigger)) return false;
    const EntityObjectClass* subject = AreaTriggerTested(tested);
    if (!subject) return false;
    D3DXVECTOR3 point = subject->GetPosition();
    // The tested point lies above the subject's position. For an unrotated box centred at height
    // 100 with a y size of 60, a subject is inside from just over 40 to just under 100.
    point.y += AreaTriggerIds::kBoxLift;
    const D3DXVECTOR3 offset = point - trigger->GetPosition();
    const D3DXVECTOR3& angles = trigger->GetRotation();
    HalixMatrix rotation;
    D3DXVECTOR3 axes[3];
    // The outputs are handed over in reverse so that axes[i] belongs to half[i] in the loop below;
    // another order would measure the offset against the wrong side.
    rotation.SetRotationAxes(angles.x, angles.y, angles.z, &axes[2], &axes[1], &axes[0]);
    const D3DXVECTOR3& size = trigger->GetScale();
    const float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    for (int i = 0; i < 3; ++i) {
        const float along = D3DXVec3Dot(&offset, &axes[i]);
        // Written as a negated range so that a NaN projection counts as outside. A point exactly
        // on a face is outside too, unlike on the sphere's surface.
        if (!(along > -half[i] && along < half[i])) return false;
    }
    return true;
}

bool IsFacingTriggerDirection(const EntityObjectClass* trigger, const EntityObjectClass* tested) {
    if (!AreaTriggerTestable(trigger)) return false;
    const EntityObjectClass* subject = AreaTriggerTested(tested);
    if (!subject) return false;
    const D3DXVECTOR3 facing = GetFacingDirection(trigger->GetRotation());
    const D3DXVECTOR3 looking = GetFacingDirection(subject->GetRotation());
    // A positive dot product means the two directions are less than 90 degrees apart; exactly
    // sideways does not count.
    return D3DXVec3Dot(&facing, &looking) > 0.0f;
}

void CheckAreaTrigger(EntityObjectClass* trigger, EntityObjectClass* tested) {
    if (!g_InWorldFlag || !trigger) return;
    const auto* script =
        dynamic_cast<const TriggerScript*>(EntityTemplateDb::FindScript(trigger->GetID().m_Type));
    if (!script) return;
    bool inside = false;
    // Shapes 1 and 2 are the plain sphere and box; 3 and 4 add the facing test. Facing is part of
    // being inside, so turning away within a shape 3 volume counts as leaving it, and turning back
    // fires it again.
    switch (script->m_CaptureShape) {
        case 1:
        case 3:
            inside = IsInsideTriggerSphere(trigger, tested) &&
                     (script->m_CaptureShape == 1 || IsFacingTriggerDirection(trigger, tested));
            break;
        case 2:
        case 4:
            inside = IsInsideTriggerBox(trigger, tested) &&
                     (script->m_CaptureShape == 2 || IsFacingTriggerDirection(trigger, tested));
            break;
        default:
            return;
    }
    const HalixID2& key = trigger->GetID();
    if (inside) {
        if (!(g_LastEnteredTrigger == key)) {
            // Stored before the action runs and whatever its outcome: an action that is refused,
            // such as a closed door, is not tried again until the player has left.
            g_LastEnteredTrigger = key;
            RunTriggerAction(script, trigger, tested);
        }
        return;
    }
    // Only the remembered trigger may clear the key. Without the comparison, any other trigger the
    // player is outside of would erase it and the current one would fire on its next check.
    if (g_LastEnteredTrigger == key) ForgetLastEnteredTrigger();
}

void RunTriggerAction(const TriggerScript* script, EntityObjectClass* trigger, EntityObjectClass* tested) {
    if (!script) return;
    // Feature 58 switches these two script types on; while it is off they do nothing, though the
    // entry is still remembered.
    if (!CFeatureSwitch::Instance().IsEnabled(58) &&
        (script->m_Type == AreaTriggerIds::kGatedTypeA || script->m_Type == AreaTriggerIds::kGatedTypeB))
        return;
    switch (script->m_TriggerAction) {
        case AreaTriggerIds::kActionPortal:
            EnterPortalTrigger(script, trigger, tested);
            break;
        case AreaTriggerIds::kActionEffect:
            RunEffectTrigger(script, trigger, tested);
            break;
        case AreaTriggerIds::kActionSiegeDoor:
        case AreaTriggerIds::kActionOwnSiegeDoor:
            if (SiegeDoorOpens(script->m_TriggerAction, trigger))
                PassSiegeCastleDoor(script, trigger, tested);
            break;
        default:
            break;
    }
}

void EnterPortalTrigger(const TriggerScript* script, EntityObjectClass*, EntityObjectClass* tested) {
    // Warps only for the default subject: an entity passed explicitly, even the local player, is
    // ignored.
    if (!script || tested) return;
    const CPortalTable* portals = CPortalTable::GetInstance();
    if (!portals) return;
    const std::string& target = script->m_Text204;
    if (CPortalTable::IsLacon03Portal(target)) {
        Services().Chat().AddSystemMessage("Do not Enter Portal. This Portal Prohibit This Version.", 12);
        return;
    }
    CPlayer* player = CPlayer::GetLocalPlayer();
    // The script's text is the portal's name, except that two kinds of exit are replaced by one
    // that depends on the party's portal number or on the player's type and return portal. Without
    // a player the text is used as it stands.
    std::string name = target;
    if (player && CPortalTable::IsLacon04Exit(target))
        name = portals->GetLacon04ExitName(CPartyData::Instance().GetPortalNumber());
    else if (player && CPortalTable::IsDun02Exit(target))
        name =
            CPortalTable::ResolveDungeonExitName(target, player->GetID().m_Type, player->GetReturnPortalId());
    PortalPosition destination = portals->GetPortalPosition(name);
    // These two triggers override the name found above. The test needs 3 in the type's high half
    // and bit 0x8000 set: 0x00038001 gets the DEKAN exit, 0x00030001 the plain one.
    if (script->m_Type == AreaTriggerIds::kDekanPortalA || script->m_Type == AreaTriggerIds::kDekanPortalB) {
        const uint32_t type = player ? player->GetID().m_Type : 0;
        const bool dekan = (type >> 16) == 3 && (type & 0x8000) != 0;
        name = dekan ? "PORTAL_EXT_DUN_BGN_04_DEKAN" : "PORTAL_EXT_DUN_BGN_04";
        destination = portals->GetPortalPosition(name);
    }
    // Every coordinate must be above zero, so a zero, negative or NaN value in any of them stops
    // the warp.
    if (!(destination.x > 0.0f && destination.y > 0.0f && destination.z > 0.0f)) {
        ClientLog("EnterPortalTrigger: portal \"%s\" has no usable position; no warp", name.c_str());
        return;
    }
    // The tile is that of the destination, not of the player's present place, and the item call
    // below is made before the warp is handed over.
    const int tx = FloatToCell(destination.x / PortalWarpIds::kTileSize);
    const int tz = FloatToCell(destination.z / PortalWarpIds::kTileSize);
    if (player && CRegionAttrMap::IsDungeonTile(tx, tz))
        Services().ItemWindows().UseItemMoved(*player, false, true);
    AreaTriggerSetPendingWarp(destination);
}

// Unlike portals and doors, this accepts an explicitly passed entity and puts the effect on it.
void RunEffectTrigger(const TriggerScript* script, EntityObjectClass*, EntityObjectClass* tested) {
    if (!script) return;
    EntityObjectClass* subject = tested ? tested : CPlayer::GetLocalPlayer();
    if (!subject || script->m_Text204.empty()) return;
    Services().Effects().CreateNamedEffect(subject, script->m_Text204.c_str());
}

void PassSiegeCastleDoor(const TriggerScript* script, EntityObjectClass*, EntityObjectClass* tested) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!script || tested || !player) return;
    // The own guild's door leads in (side 1), the other out (side 2).
    const uint32_t side = script->m_TriggerAction == AreaTriggerIds::kActionOwnSiegeDoor ? 1u : 2u;
    const CSiegeCastle* castle = NearestCastle(player->GetPosition());
    std::vector<D3DXVECTOR3> points;
    // The empty check protects front() below, which is undefined on an empty vector. Only the
    // first point of the path is used.
    if (!castle || !castle->GetPathPoints(side, &points) || points.empty()) return;
    AreaTriggerSetPendingWarp(PortalPosition{points.front().x, points.front().y, points.front().z});
}

void InstallAreaTriggers() {
    // Leaves the second argument at its null default, so the entity update always tests the local
    // player.
    GetEntityKindHooks().updateAreaTrigger = [](EntityObjectClass* trigger) { CheckAreaTrigger(trigger); };
}
