/*
 * Moves the local player to a portal first and tells the server afterwards. Most entry points
 * check their conditions, fill a PortalWarpPlan and pass it to CarryOutPortalWarp, which flushes a
 * use-item, moves the player, updates the return portal and sends the request. WarpToNamedPortal
 * makes the move itself and sends a bare position. The order matters: the portal nearest the old
 * place is found before the player is placed, and the ids in the request are worked out after the
 * return portal is updated.
 */
#include "windows/npc/PortalWarps.h"

#include <cmath>
#include <optional>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/FloatToInt.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/WarpPlacement.h"
#include "net/CDisposer.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "windows/npc/TeleportMessages.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr float kPortalWarpZeroTolerance = 0.0001f;

// When a use-item in progress is sent before the move. The two tile forms test the destination's
// tile, not the one the player stands on.
enum class PortalWarpFlush { None, OnFreeBattleTile, Always, StrictOnDungeonTile };
// Where a portal id in the request comes from. The plan holds only this choice, because the value
// is known only once the player has been moved.
enum class PortalWarpId { Zero, Bind, NearCurrent, NearDest };
// What happens to the return portal: it stays, becomes the portal nearest the old place, or does
// so only if the portal table lists that portal.
enum class PortalWarpBind { Unchanged, NearCurrent, NearCurrentIfListed };

// One row of the warp table: where to, what is flushed and what the request carries.
struct PortalWarpPlan {
    const char* what = "";
    std::string portal;
    D3DXVECTOR3 destination{0.0f, 0.0f, 0.0f};
    PortalWarpFlush flush = PortalWarpFlush::None;
    PortalWarpBind bind = PortalWarpBind::Unchanged;
    uint8_t kind = 0;
    // By default the request carries the return portal as portalA and zero as portalB, so entry
    // points set only what differs.
    PortalWarpId a = PortalWarpId::Bind;
    PortalWarpId b = PortalWarpId::Zero;
    // When set, goes out as portalB and b is ignored.
    std::optional<uint32_t> fixedB;
};

// All three components must be within the tolerance, so a portal at (0, 0, 500) still counts as a
// real place.
bool PortalWarpIsZero(const D3DXVECTOR3& p) {
    return std::fabs(p.x) < kPortalWarpZeroTolerance && std::fabs(p.y) < kPortalWarpZeroTolerance &&
           std::fabs(p.z) < kPortalWarpZeroTolerance;
}

// Gives 0 without a portal table, and WarpToDungeonEntrance takes 0 to mean that no portal was
// found.
int32_t PortalWarpNearestId(const D3DXVECTOR3& p) {
    const CPortalTable* table = CPortalTable::GetInstance();
    return table ? table->GetNearestPortalId(PortalPosition{p.x, p.y, p.z}) : 0;
}

// The lookup reports no failure of its own; callers learn of an unknown portal through
// PortalWarpKnown.
D3DXVECTOR3 PortalWarpPosition(const std::string& name) {
    const CPortalTable* table = CPortalTable::GetInstance();
    const PortalPosition p = table ? table->GetPortalPosition(name) : PortalPosition{};
    return D3DXVECTOR3(p.x, p.y, p.z);
}

D3DXVECTOR3 PortalWarpPositionById(int32_t id) {
    const CPortalTable* table = CPortalTable::GetInstance();
    const PortalPosition p = table ? table->GetPortalPositionById(id) : PortalPosition{};
    return D3DXVECTOR3(p.x, p.y, p.z);
}

// The height y plays no part. An x of 600000 is divided by 262144 to about 2.29, and FloatToCell
// turns that into the tile index.
void PortalWarpTile(const D3DXVECTOR3& p, int* tx, int* tz) {
    *tx = FloatToCell(p.x / PortalWarpIds::kTileSize);
    *tz = FloatToCell(p.z / PortalWarpIds::kTileSize);
}

bool PortalWarpOnFreeBattleTile(const D3DXVECTOR3& p) {
    int tx = 0, tz = 0;
    PortalWarpTile(p, &tx, &tz);
    return CRegionAttrMap::IsTile40(tx, tz);
}

bool PortalWarpOnDungeonTile(const D3DXVECTOR3& p) {
    int tx = 0, tz = 0;
    PortalWarpTile(p, &tx, &tz);
    return CRegionAttrMap::IsDungeonTile(tx, tz);
}

bool PortalWarpFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Gives 0 without a system object, so a protection start taken from it is then 0 too.
float PortalWarpNow() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

void PortalWarpChat(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), 12);
}

// Both routes report success as 0, which becomes true here. An installed send hook replaces the
// dispatcher entirely. The size reaches only the hook, since SendProtocol takes none; for 0x8002
// the writer Flat_8002 sets the length itself.
bool PortalWarpSend(uint16_t id, const void* payload, size_t size) {
    if (const auto& send = GetPortalWarpHooks().send) return send(id, payload, size) == 0;
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, payload) == 0;
}

// A use-item being cast goes out before the player leaves (the strict form spares a cast flag).
void PortalWarpFlushUseItem(CPlayer* player, bool strict) {
    // Exactly one of the two flags is set: the first for the normal form, the second for the
    // strict one.
    Services().ItemWindows().UseItemMoved(*player, !strict, strict);
}

// Steps shared by every warp: the area is loaded, the destination grounded, the portal nearest to where
// the player stood is taken, then the player is placed. Returns that portal id.
int32_t PortalWarpMove(CPlayer* player, D3DXVECTOR3* destination) {
    // The area is loaded before the drop because the drop needs the ground there. The drop writes
    // through the pointer, so the caller's destination becomes the grounded one.
    LoadWarpArea(*destination);
    DropWarpDestination(HalixID2(), destination);
    // Has to come before the placement; afterwards GetPosition would give the destination and the
    // old place would be lost.
    const int32_t nearCurrent = PortalWarpNearestId(player->GetPosition());
    PlaceWarpedEntity(player, *destination);
    return nearCurrent;
}

// An unknown portal gives the zero position: warping there would put the player at the origin.
bool PortalWarpKnown(const PortalWarpPlan& plan) {
    if (!PortalWarpIsZero(plan.destination)) return true;
    ClientLog("%s: portal \"%s\" is not in the portal table; no warp", plan.what, plan.portal.c_str());
    return false;
}

// Returns false in two different situations: the portal is unknown and nothing has changed, or the
// player has already been moved but the request was not handed over. Each writes its own log line.
// Callers therefore do their follow-up steps, such as setting the protection time, only on true.
// When placed is given it gets the grounded position, even if sending then fails.
bool CarryOutPortalWarp(CPlayer* player, const PortalWarpPlan& plan, D3DXVECTOR3* placed = nullptr) {
    if (!PortalWarpKnown(plan)) return false;
    D3DXVECTOR3 p = plan.destination;
    // Done before the move, while the player is still at the old place.
    switch (plan.flush) {
        case PortalWarpFlush::None:
            break;
        case PortalWarpFlush::OnFreeBattleTile:
            if (PortalWarpOnFreeBattleTile(p)) PortalWarpFlushUseItem(player, false);
            break;
        case PortalWarpFlush::Always:
            PortalWarpFlushUseItem(player, false);
            break;
        case PortalWarpFlush::StrictOnDungeonTile:
            if (PortalWarpOnDungeonTile(p)) PortalWarpFlushUseItem(player, true);
            break;
    }
    const int32_t nearCurrent = PortalWarpMove(player, &p);
    // The return portal changes before the ids are worked out below, so a plan that sends Bind
    // reports the new one.
    if (plan.bind == PortalWarpBind::NearCurrent) player->SetReturnPortalId(nearCurrent);
    if (plan.bind == PortalWarpBind::NearCurrentIfListed) {
        const CPortalTable* table = CPortalTable::GetInstance();
        // Without a table, or for an unlisted portal, the previous return portal is kept.
        if (table && table->IsListedPortalId(nearCurrent)) player->SetReturnPortalId(nearCurrent);
    }
    if (placed) *placed = p;
    // Turns the plan's choice into a number after the move. NearDest searches from the grounded
    // position p, not from the portal's table position.
    const auto id = [&](PortalWarpId which) -> uint32_t {
        switch (which) {
            case PortalWarpId::Zero:
                return 0;
            case PortalWarpId::Bind:
                return static_cast<uint32_t>(player->GetReturnPortalId());
            case PortalWarpId::NearCurrent:
                return static_cast<uint32_t>(nearCurrent);
            case PortalWarpId::NearDest:
                return static_cast<uint32_t>(PortalWarpNearestId(p));
        }
        return 0;
    };
    WarpRequest request;
    request.x = p.x;
    request.y = p.y;
    request.z = p.z;
    request.kind = plan.kind;
    request.portalA = id(plan.a);
    request.portalB = plan.fixedB ? *plan.fixedB : id(plan.b);
    if (PortalWarpSend(PortalWarpIds::kWarpRequest, &request, sizeof(request))) return true;
    ClientLog("%s: the warp request was not sent", plan.what);
    return false;
}

PortalWarpPlan PortalWarpNamed(const char* what, const std::string& portal, uint8_t kind) {
    PortalWarpPlan plan;
    plan.what = what;
    plan.portal = portal;
    plan.destination = PortalWarpPosition(portal);
    plan.kind = kind;
    return plan;
}

// The destination is looked up by id; the name serves only the log line. An id without a
// registered name is shown by number, such as "#207".
PortalWarpPlan PortalWarpById(const char* what, int32_t id, uint8_t kind) {
    PortalWarpPlan plan;
    plan.what = what;
    plan.portal = CPortalTable::GetPortalNameById(id);
    if (plan.portal.empty() || plan.portal == CPortalTable::kUnregisteredName)
        plan.portal = "#" + std::to_string(id);
    plan.destination = PortalWarpPositionById(id);
    plan.kind = kind;
    return plan;
}

}  // namespace

PortalWarpHooks& GetPortalWarpHooks() {
    static PortalWarpHooks hooks;
    return hooks;
}

// For 0x00010305 the low 16 bits are 0x0305 and the high byte is 3, which gives index 2. A high
// byte of 0 or 9 gives -1.
int32_t GetIdClassIndex(uint32_t typeWord) {
    const int32_t high = static_cast<int32_t>((typeWord & 0xFFFFu) >> 8);
    return high >= 1 && high <= 8 ? high - 1 : -1;
}

std::string GetWarZoneGateName(int32_t warZone, int32_t gate) {
    // War zone 2 is the map numbered 03 and war zone 3 the map numbered 02.
    static const char* const kMaps[] = {"WSZ01", "WSZ03", "WSZ02"};
    // War zone 2 with gate 3 gives "RANDOM_PORTAL_WSZ03_C": the map comes from kMaps[1] and the
    // letter from 'A' + 2.
    if (warZone < 1 || warZone > 3 || gate < 1 || gate > 4) return {};
    return std::string("RANDOM_PORTAL_") + kMaps[warZone - 1] + "_" + static_cast<char>('A' + gate - 1);
}

// Takes the player back to the current return portal and leaves that portal unchanged. Kinds 6, 18
// and 27 each need their own feature switch; other kinds pass without one. Both ids in the request
// are the return portal, except that kind 4 sends zero as portalB.
bool WarpToBindPortal(int32_t kind) {
    if ((kind == 6 && !PortalWarpFeature(53)) || (kind == 18 && !PortalWarpFeature(131)) ||
        (kind == 27 && !PortalWarpFeature(109)))
        return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan =
        PortalWarpById("WarpToBindPortal", player->GetReturnPortalId(), static_cast<uint8_t>(kind));
    plan.b = kind == 4 ? PortalWarpId::Zero : PortalWarpId::Bind;
    if (!CarryOutPortalWarp(player, plan)) return false;
    // A start of -1000 lies before any elapsed time, whereas the free combat and war zone warps
    // start the protection at the current time.
    if (kind == 4) player->SetProtectionStartTime(-1000.0f);
    return true;
}

bool WarpToClassStartPortal() {
    // Indexed by GetIdClassIndex, so it needs an entry for each index from 0 to 7. A class byte of
    // 3 gives index 2 and portal 6.
    static constexpr int32_t kStartPortals[] = {1, 11, 6, 16, 82, 113, 131, 37};
    if (!PortalWarpFeature(153)) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    const int32_t index = GetIdClassIndex(player->GetID().m_Type);
    if (index < 0) return false;
    const int32_t portal = kStartPortals[index];
    PortalWarpPlan plan = PortalWarpById("WarpToClassStartPortal", portal, 23);
    // Checked here as well as in CarryOutPortalWarp, because the return portal is changed in
    // between and must not end up naming an unknown portal.
    if (!PortalWarpKnown(plan)) return false;
    // Set before the warp is carried out, so that both Bind ids in the request name the start
    // portal.
    player->SetReturnPortalId(portal);
    plan.b = PortalWarpId::Bind;
    if (!CarryOutPortalWarp(player, plan)) return false;
    // The tutorial ends only after the warp request was handed over.
    if (const auto& end = GetPortalWarpHooks().endTutorial) end();
    return true;
}

// Makes the chosen portal the new return portal too, so both ids in the request name it. As in the
// class start warp, the portal is checked before the return portal is touched.
bool WarpToPortalId(int32_t portalId) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpById("WarpToPortalId", portalId, 13);
    if (!PortalWarpKnown(plan)) return false;
    player->SetReturnPortalId(portalId);
    plan.b = PortalWarpId::Bind;
    if (!CarryOutPortalWarp(player, plan)) return false;
    player->SetProtectionStartTime(-1000.0f);
    return true;
}

bool WarpToFixedPortal(int32_t npcCode) {
    if (!PortalWarpFeature(180)) return false;
    // NPC codes 109, 111 and 113 map to 0, 1 and 2, and the index then selects both the portal and
    // the warp kind. Code 111 gives portal 208 and kind 29. Any other code is refused.
    const int32_t index = npcCode == 109 ? 0 : npcCode == 111 ? 1 : npcCode == 113 ? 2 : -1;
    if (index < 0) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    const int32_t portal = 207 + index;
    PortalWarpPlan plan = PortalWarpById("WarpToFixedPortal", portal, static_cast<uint8_t>(28 + index));
    // The destination's own id goes out as portalB, while portalA keeps the default, the unchanged
    // return portal.
    plan.fixedB = static_cast<uint32_t>(portal);
    return CarryOutPortalWarp(player, plan);
}

bool WarpToTempleEntrance() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToTempleEntrance", "PORTAL_ENT_TEMPLE_01", 16);
    plan.a = PortalWarpId::Bind;
    // The return portal is not changed by this warp, so the server gets the existing one together
    // with the portal the player left from.
    plan.b = PortalWarpId::NearCurrent;
    return CarryOutPortalWarp(player, plan);
}

bool WarpToFreeCombatArea() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToFreeCombatArea", "RANDOM_PORTAL_FOR_FREE_COMBAT_AREA", 3);
    plan.flush = PortalWarpFlush::OnFreeBattleTile;
    plan.bind = PortalWarpBind::NearCurrent;
    plan.a = PortalWarpId::NearCurrent;
    plan.b = PortalWarpId::Zero;
    if (!CarryOutPortalWarp(player, plan)) return false;
    // The protection runs from the current time and starts only once the request was handed over.
    player->SetProtectionStartTime(PortalWarpNow());
    return true;
}

bool WarpToDungeonEntrance() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    // The nearest portal is sent as portalA, so without one the warp is refused before anything is
    // loaded or moved.
    if (PortalWarpNearestId(player->GetPosition()) == 0) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToDungeonEntrance", "PORTAL_ENT_DUN02", 10);
    plan.flush = PortalWarpFlush::StrictOnDungeonTile;
    // The nearest portal becomes the return portal only if it is listed, but it is sent as portalA
    // either way.
    plan.bind = PortalWarpBind::NearCurrentIfListed;
    plan.a = PortalWarpId::NearCurrent;
    plan.b = PortalWarpId::NearDest;
    return CarryOutPortalWarp(player, plan);
}

bool WarpToStadium() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToStadium", "PORTAL_ENT_STADIUM_AREA", 7);
    plan.flush = PortalWarpFlush::OnFreeBattleTile;
    plan.bind = PortalWarpBind::NearCurrent;
    plan.a = PortalWarpId::NearCurrent;
    // Found after the move, from the place where the player was set down in the stadium.
    plan.b = PortalWarpId::NearDest;
    return CarryOutPortalWarp(player, plan);
}

bool WarpToFishingArea() {
    if (!PortalWarpFeature(53)) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToFishingArea", "RANDOM_PORTAL_FISHING_AREA", 5);
    plan.flush = PortalWarpFlush::OnFreeBattleTile;
    plan.bind = PortalWarpBind::NearCurrent;
    plan.a = PortalWarpId::NearCurrent;
    // Both ids name the portal the player left from, which has also become the return portal.
    plan.b = PortalWarpId::NearCurrent;
    return CarryOutPortalWarp(player, plan);
}

bool WarpToWeddingPortal(const std::string& portalName) {
    if (!PortalWarpFeature(131)) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToWeddingPortal", portalName, 17);
    // The use-item is sent whatever tile the destination lies on, unlike in the free combat,
    // stadium and fishing warps.
    plan.flush = PortalWarpFlush::Always;
    plan.bind = PortalWarpBind::NearCurrent;
    plan.a = PortalWarpId::NearCurrent;
    plan.b = PortalWarpId::NearCurrent;
    return CarryOutPortalWarp(player, plan);
}

// Only the war zone is checked here; the gate's range is checked in GetWarZoneGateName.
bool UseWarZonePortal(int32_t warZone, int32_t gate) {
    if (warZone < 1 || warZone > 3) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("UseWarZonePortal", GetWarZoneGateName(warZone, gate), 12);
    plan.b = PortalWarpId::Bind;
    if (!CarryOutPortalWarp(player, plan)) return false;
    // Observers are moved as well, but they send no entry message and get no protection time.
    if ((player->GetPvpFlags() & CPlayer::kObserver) == 0) {
        const uint8_t zone = static_cast<uint8_t>(warZone);
        // One byte, 1 to 3, sent after the warp request. Its result does not change the return
        // value, because the warp itself is already done.
        PortalWarpSend(PortalWarpIds::kWarZoneEntry, &zone, sizeof(zone));
        player->SetProtectionStartTime(PortalWarpNow());
    }
    return true;
}

bool WarpToQuestAreaPortal(const std::string& portalName) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToQuestAreaPortal", portalName, 24);
    const auto& open = GetPortalWarpHooks().questAreaOpen;
    // The hook gets the position as the portal table gives it, before grounding. An unset hook
    // counts as a closed area, and the player sees the same text.
    if (!open || !open(plan.destination)) {
        PortalWarpChat(PortalWarpIds::kTextQuestAreaClosed);
        return false;
    }
    plan.b = PortalWarpId::NearCurrent;
    return CarryOutPortalWarp(player, plan);
}

bool WarpToThemePark() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    const CSkillSlotManager* skills = player->GetSkillSlotManager();
    // The effect on the player is the entry condition. A player without a skill manager is treated
    // like one without the effect.
    if (!skills || !skills->FindSkillEffect(PortalWarpIds::kThemeParkEffect)) {
        PortalWarpChat(PortalWarpIds::kTextThemeParkClosed);
        return false;
    }
    PortalWarpPlan plan = PortalWarpNamed("WarpToThemePark", "RANDOM_PORTAL_EXT_ThemePark", 26);
    plan.a = PortalWarpId::NearCurrent;
    plan.b = PortalWarpId::NearCurrent;
    return CarryOutPortalWarp(player, plan);
}

bool WarpToRefineArea() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToRefineArea", "RANDOM_PORTAL_Refine", 31);
    // Both ids name the portal the player left from, but the return portal itself stays as it was.
    plan.a = PortalWarpId::NearCurrent;
    plan.b = PortalWarpId::NearCurrent;
    return CarryOutPortalWarp(player, plan);
}

bool RunPendingWarp(float x, float y, float z) {
    // All three coordinates must be above zero. Written as a negated test, it also refuses a NaN,
    // for which every comparison is false.
    if (!(x > 0.0f && y > 0.0f && z > 0.0f)) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan;
    plan.what = "RunPendingWarp";
    plan.destination = D3DXVECTOR3(x, y, z);
    plan.kind = 2;
    // The target is a bare position and not a portal, so the id sent is that of the portal nearest
    // to where the player lands. portalA stays the return portal.
    plan.b = PortalWarpId::NearDest;
    return CarryOutPortalWarp(player, plan);
}

// Does not use CarryOutPortalWarp, because the request differs: it has its own message id and
// carries no kind and no portal ids.
bool WarpToNamedPortal(const std::string& portalName) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    PortalWarpPlan plan = PortalWarpNamed("WarpToNamedPortal", portalName, 0);
    if (!PortalWarpKnown(plan)) return false;
    D3DXVECTOR3 p = plan.destination;
    // PortalWarpMove returns the portal nearest the old place, which becomes the return portal,
    // and leaves the grounded position in p.
    player->SetReturnPortalId(PortalWarpMove(player, &p));
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // With LOCALMODE set, the move alone counts as success and no request is sent. Without a
    // variable manager the request goes out.
    if (variables && variables->GetFloat("LOCALMODE") != 0.0f) return true;
    // Three floats make 12 bytes, the length Flat_1B02 writes.
    const float placed[3] = {p.x, p.y, p.z};
    return PortalWarpSend(PortalWarpIds::kNamedWarpRequest, placed, sizeof(placed));
}
