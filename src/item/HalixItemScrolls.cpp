// Scroll and teleport use: the scroll request names the scroll and a target; once the server confirms,
// the client moves the player itself (loads the area, grounds the destination, places the player and
// reports where it landed) and uses the scroll up. The party teleport scroll only asks; the server moves.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/CBugReport.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/WarpPlacement.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ScrollUseHooks.h"
#include "tables/CItemScript.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/TerrainSystemClass.h"

namespace {

// Each scroll has two halves: a Try method that runs the local checks and sends a request, and a
// Result method that applies the answer. TryUseGeneralScroll pairs with UseScrollResult and
// TryUseScroll with PartyTeleportScrollResult, while TicketScrollResult only settles the count of
// a ticket. The halves share the slot manager's request state: a Try ends in SendRequest, and a
// Result begins with FinishRequest and then finds the item again by type and id, not by a kept
// pointer. Facts from elsewhere, such as active effects, the chosen portal and the party member,
// come in through the hooks, each tested before it is called.
constexpr int32_t kScrollKindTarget = 44;
constexpr int32_t kScrollKindHomePortal = 45;
constexpr int32_t kScrollKindPortal = 43;
constexpr int32_t kScrollKindTicket = 98;
constexpr int32_t kScrollKindRefused = 110;
constexpr int32_t kScrollTradeWindow = 33;
// This constant and the next two are chat line kinds handed to ScrollChat, not item kinds like the
// five above, although they share the prefix.
constexpr int kScrollKindFeedback = 12;
constexpr int kScrollKindNotice = 6;
constexpr int kScrollKindTarget10 = 10;
constexpr uint32_t kScrollBlockEffects[] = {1070, 1089};
constexpr float kScrollZeroTolerance = 0.0001f;
// Lower limit for destination height minus terrain height; the difference has to be strictly
// greater.
constexpr float kScrollLowestAboveTerrain = -10.0f;
constexpr const char* kScrollPositionSubject = "Use Scroll Item Position Error";

// One forbidden zone: the test as a pointer to a CRegionAttrMap member, the text when the player
// stands in it, and the text when the chosen member does. Calling the test needs a real region
// map, so callers check that pointer first.
struct ScrollZoneText {
    bool (CRegionAttrMap::*inside)(const D3DXVECTOR3&);
    int32_t own;
    int32_t member;
};
// Where neither the player nor the chosen member may be for a party teleport.
constexpr ScrollZoneText kScrollZones[] = {
    {&CRegionAttrMap::IsInPrison, 1902005, 1902001},
    {&CRegionAttrMap::IsInDuckDungeon, 1902006, 1902002},
    {&CRegionAttrMap::IsInFreeBattleZone, 1902007, 1902003},
    {&CRegionAttrMap::IsInGuildWarZone, 1900097, 1900098},
    {&CRegionAttrMap::IsInFishingZone, 1902008, 1902004},
};

void ScrollChat(int32_t textId, int kind = kScrollKindFeedback) {
    Services().Chat().AddSystemMessage(GameText(textId), kind);
}

// The map login's slot manager is the local player's but is made before that player exists, so it has
// no owner: without this fallback a used scroll or ticket moved nobody.
CPlayer* ScrollPlayer(NetEntityClass2* owner, const HalixItemSlotManager* slots) {
    // The cast gives null for a missing owner and also for an owner that is not a CPlayer. Only
    // the missing owner may fall back to the local player, and only for the local manager.
    if (auto* player = dynamic_cast<CPlayer*>(owner)) return player;
    return !owner && slots == HalixItemSlotManager::GetLocal() ? CPlayer::GetLocalPlayer() : nullptr;
}

// A null item counts as kind 0, which matches none of the scroll kinds, so callers may ask for the
// kind before their own null check.
int32_t ScrollKindOf(const HalixItem* item) {
    return item ? item->GetAttribute(kItemAttrKind) : 0;
}

// One active effect from the list is enough to block; while the hook is unset, nothing blocks.
bool ScrollBlockedByEffect() {
    const auto& has = GetScrollUseHooks().hasSkillEffect;
    if (!has) return false;
    for (uint32_t effect : kScrollBlockEffects)
        if (has(effect)) return true;
    return false;
}

void ScrollUseCheckError(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ShowUseCheckError(code);
}

// Compares each axis by itself and strictly, so 0.00005 on all three counts as zero, but 0.0001 on
// one axis does not.
bool ScrollIsZero(const D3DXVECTOR3& p) {
    return std::fabs(p.x) < kScrollZeroTolerance && std::fabs(p.y) < kScrollZeroTolerance &&
           std::fabs(p.z) < kScrollZeroTolerance;
}

void ScrollMissingReport(uint32_t type, uint32_t id, int inven, int slot) {
    char text[256];
    std::snprintf(text, sizeof(text), "Use Scroll Item Null Type:%x Id:%x, Inven:%d, Slot:%d", type, id,
                  inven, slot);
    SendBugReport(HalixItemSlotManager::kDuplicateReport, "Use Scroll item use NULL", text);
}

void ScrollPositionReport(const std::string& name, const char* what, const D3DXVECTOR3& p) {
    char text[512];
    std::snprintf(text, sizeof(text),
                  "%s --> %s : Use Scroll Item Position Error ( x : %f ,  y : %f ,  z : %f )", name.c_str(),
                  what, p.x, p.y, p.z);
    SendBugReport(HalixItemSlotManager::kDuplicateReport, kScrollPositionSubject, text);
}

void ScrollPlayUseSound(uint32_t type) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) catalogue->PlayItemSound(type);
}

}  // namespace

// A single set of hooks for the whole process, made on the first call. It is returned by
// reference, so a hook assigned through one call is seen by later ones.
ScrollUseHooks& GetScrollUseHooks() {
    static ScrollUseHooks hooks;
    return hooks;
}

// True means only that the request went out; the item is used up later, in the Result method. The
// checks run in order and the first refusal ends the attempt, so moving one changes which message
// the player sees.
bool HalixItemSlotManager::TryUseGeneralScroll(HalixItem* item) {
    CPlayer* player = ScrollPlayer(m_pOwner, this);
    if (!player) return false;
    CRegionAttrMap* regions = GetRegionAttrMap();
    const D3DXVECTOR3& here = player->GetPosition();
    if (regions && regions->IsInPrison(here)) {
        ScrollChat(1900072);
        return false;
    }
    if (RefusedWhileTrading()) return false;
    const uint32_t state = player->GetState().Get();
    if (state == 0xD0002 || state == 0xD0001) {
        ScrollChat(1400019);
        return false;
    }
    // Zero means not busy; another value is both the refusal and the code of the text to show.
    if (const int32_t busy = GetBusyError()) {
        HalixItemManager::ShowItemErrorCode(busy);
        return false;
    }
    if (IsRequestPending()) return false;
    const int32_t kind = ScrollKindOf(item);
    if (regions && regions->IsInGuildWarZone(here)) {
        const int32_t side = player->GetGuildWarMode();
        // Side 3 lets only kind 44 through, while side 2 refuses kinds 43 to 45. So kind 98 passes
        // on side 2 but not on side 3, and kind 44 the other way round. Other side values refuse
        // nothing here.
        if ((side == 3 && kind != kScrollKindTarget) ||
            (side == 2 && (kind < kScrollKindPortal || kind > kScrollKindHomePortal))) {
            ScrollChat(1900097);
            return false;
        }
    }
    // Up to here a null item was harmless because its kind reads as 0; the lines below dereference
    // it.
    if (!item) return false;
    if (kind == kScrollKindRefused) {
        ScrollChat(107);
        return false;
    }
    if (IsCombatWaitRunning()) {
        ScrollUseCheckError(kind == kScrollKindTarget ? 6 : 5);
        return false;
    }
    if (ScrollBlockedByEffect()) return false;
    if (state == 0xE0001) {
        ScrollChat(105, kScrollKindNotice);
        return false;
    }
    if (!CheckScrollCoolTime(item) || item->IsInUse()) return false;
    ScrollUseRequest request;
    request.itemType = item->GetID().m_Type;
    request.itemId = item->GetID().m_ID;
    // The request holds the bag and slot as single bytes, so both must fit in 0 to 255.
    request.inven = static_cast<uint8_t>(item->GetInven());
    request.slot = static_cast<uint8_t>(item->GetSlot());
    // Kind 44 acts on the selected scene target and needs one with a nonzero id. The other kinds
    // name the player as their own target.
    if (kind == kScrollKindTarget) {
        const HalixID2 target = player->GetSceneTarget();
        if (target.m_ID == 0) {
            ScrollChat(1626, kScrollKindTarget10);
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice09.wav");
            return false;
        }
        request.targetType = target.m_Type;
        request.targetId = target.m_ID;
    } else {
        request.targetType = player->GetID().m_Type;
        request.targetId = player->GetID().m_ID;
    }
    if (!SendRequest(kScrollUseRequest, &request, sizeof(request), item, item->GetInven(), item->GetSlot()))
        return false;
    AppendActivityTraceOnce(ActivityTraceOnce::Scroll, "use scroll \n");
    return true;
}

// Works in three stages: the player's own place and state, then the item, then the chosen member.
// The zone table is walked twice, with the own texts for the player and the member texts for the
// destination, and the first matching row decides the message.
bool HalixItemSlotManager::TryUseScroll(HalixItem* item) {
    CPlayer* player = ScrollPlayer(m_pOwner, this);
    if (!player) return false;
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (regions)
        for (const ScrollZoneText& zone : kScrollZones)
            if ((regions->*zone.inside)(player->GetPosition())) {
                ScrollChat(zone.own);
                return false;
            }
    if (!CheckTryAllowed()) return false;
    if (!item) return false;
    if (IsCombatWaitRunning()) {
        ScrollUseCheckError(5);
        return false;
    }
    if (ScrollBlockedByEffect()) return false;
    if (player->GetState().Get() == 0xE0001) {
        ScrollChat(105, kScrollKindNotice);
        return false;
    }
    if (!CheckTeleportCoolTime(item) || item->IsInUse()) return false;
    const ScrollUseHooks& hooks = GetScrollUseHooks();
    uint32_t member = 0;
    D3DXVECTOR3 there(0.0f, 0.0f, 0.0f);
    // With no hook, or when it returns false, the attempt ends without a text. A member id of 0 or
    // one outside the party does get a message.
    if (!hooks.partyTeleportMember || !hooks.partyTeleportMember(&member, &there)) return false;
    if (member == 0 || !hooks.isPartyMember || !hooks.isPartyMember(member)) {
        ScrollChat(1902000);
        return false;
    }
    if (regions) {
        for (const ScrollZoneText& zone : kScrollZones)
            if ((regions->*zone.inside)(there)) {
                ScrollChat(zone.member);
                return false;
            }
        // Only entering area 147 from outside is refused; when both stand inside it, the teleport
        // may go on.
        if (regions->IsInArea147(there) && !regions->IsInArea147(player->GetPosition())) {
            ScrollChat(1905305);
            return false;
        }
    }
    PartyTeleportRequest request;
    request.memberId = member;
    request.itemType = item->GetID().m_Type;
    request.itemId = item->GetID().m_ID;
    request.inven = static_cast<uint8_t>(item->GetInven());
    request.slot = static_cast<uint8_t>(item->GetSlot());
    if (!SendRequest(kPartyTeleportRequest, &request, sizeof(request), item, item->GetInven(),
                     item->GetSlot()))
        return false;
    AppendActivityTraceOnce(ActivityTraceOnce::Scroll, "use scroll \n");
    return true;
}

// Moving the player and using up the scroll are separate steps: a destination that fails a check
// is reported and the move is skipped, but the count still goes down. False is returned only when
// the item is not found.
bool HalixItemSlotManager::UseScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool takeStack,
                                           int32_t stack) {
    // Comes before the lookup so that it also runs when the item is gone and the method returns
    // early.
    FinishRequest();
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        ScrollMissingReport(type, id, inven, slot);
        return false;
    }
    StartScrollCoolTime();
    ScrollPlayUseSound(type);
    const CItemScript* script = item->GetScript();
    const std::string name = script ? script->m_Name : std::string();
    const std::string portalName = script ? script->m_ScrollText : std::string();
    const int32_t kind = ScrollKindOf(item);
    const CPortalTable* portals = CPortalTable::GetInstance();
    int32_t portalId = 0;
    PortalPosition where;
    if (kind == kScrollKindHomePortal) {
        const auto& chosen = GetScrollUseHooks().homePortalId;
        // Kind 45 starts from a portal id and looks up its position, with id 0 when no hook is
        // set. Kinds 43 and 98 start from the portal name in the script and derive both from it.
        portalId = chosen ? chosen() : 0;
        if (portals) where = portals->GetPortalPositionById(portalId);
    } else if (kind == kScrollKindPortal || kind == kScrollKindTicket) {
        if (portals) where = portals->GetPortalPosition(portalName);
        portalId = CPortalTable::GetPortalIdByName(portalName);
    }
    D3DXVECTOR3 destination(where.x, where.y, where.z);
    CPlayer* player = ScrollPlayer(m_pOwner, this);
    CRegionAttrMap* regions = GetRegionAttrMap();
    // A usable destination has x and z above zero and a tile under it. Without a region map this
    // is false, so the player is not moved.
    const bool onTile =
        destination.x > 0.0f && destination.z > 0.0f && regions && regions->HasTileAt(destination);
    if (!onTile) {
        // Kind 44 looks up no portal, so a zero destination is normal for it and is not reported.
        if (!(kind == kScrollKindTarget && ScrollIsZero(destination)))
            ScrollPositionReport(name, "InvalidPostion", destination);
    } else if (ScrollIsZero(destination)) {
        ScrollPositionReport(name, "Zero Position", destination);
    } else if (player) {
        // The area is loaded before the terrain height below is read. DropWarpDestination gets the
        // address of the destination and may change it, so the height check, the placement and the
        // report use the point as it stands afterwards.
        LoadWarpArea(destination);
        DropWarpDestination(player->GetID(), &destination);
        float height = 0.0f;
        TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
        if (!terrain || !terrain->GetHeight(destination.x, destination.z, &height)) {
            ScrollPositionReport(name, "Terrain height check", destination);
        } else if (!(destination.y - height > kScrollLowestAboveTerrain)) {
            // With terrain at 100, a destination at 91 gives -9 and passes, while 90 gives exactly
            // -10 and is refused. The negated comparison also catches a height that is not a
            // number.
            ScrollPositionReport(name, "Height yPos -10", destination);
        } else {
            PlaceWarpedEntity(player, destination);
            TeleportPositionReport report;
            report.x = destination.x;
            report.y = destination.y;
            report.z = destination.z;
            report.portalId = static_cast<uint32_t>(portalId);
            SendItemMessage(kTeleportPositionReport, &report, sizeof(report));
        }
    }
    // The count comes from the message when takeStack is set, otherwise it is one less than the
    // local count. A stack of 5 becomes 4, and a stack of 1 gives 0 and is deleted.
    const int32_t left = takeStack ? stack : item->GetCurStack() - 1;
    if (left >= 1)
        item->SetCurStack(left, "UsedScroll Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    UpdateWeight();
    // Uses the kind read at the start, because the item may just have been deleted.
    if (kind == kScrollKindTicket)
        if (const auto& close = GetScrollUseHooks().closeTicketWindows) close();
    if (player) {
        // The start time is reset only while the protection still runs: with a zone time of 10, an
        // elapsed 4 resets it, while 12 or a negative value leaves it alone.
        const float elapsed = player->GetProtectionElapsed();
        if (elapsed >= 0.0f && player->GetZoneProtectionTime() >= elapsed)
            player->SetProtectionStartTime(-1000.0f);
    }
    return true;
}

bool HalixItemSlotManager::TicketScrollResult(uint32_t type, uint32_t id, int inven, int slot,
                                              int32_t stack) {
    FinishRequest();
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        ScrollMissingReport(type, id, inven, slot);
        return false;
    }
    StartScrollCoolTime();
    ScrollPlayUseSound(type);
    // The count in the message should be one below the local one, so 3 is expected against 4. A
    // mismatch is only reported; the message's count is applied either way.
    if (item->GetCurStack() != stack + 1) {
        char text[256];
        std::snprintf(text, sizeof(text), "Ticket Item Not Equal StackCount Type:%x Id:%x, Inven:%d, Slot:%d",
                      type, id, inven, slot);
        SendBugReport(kDuplicateReport, "Ticket Item Not Equal StackCount", text);
    }
    if (stack > 0)
        item->SetCurStack(stack, "UsedScroll Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    UpdateWeight();
    return true;
}

// Does not move the player; it only settles the scroll. The waiting time is started for this item
// through StartItemCoolTime, where the other two results use StartScrollCoolTime.
bool HalixItemSlotManager::PartyTeleportScrollResult(uint32_t type, uint32_t id, int inven, int slot,
                                                     bool takeStack, int32_t stack) {
    FinishRequest();
    HalixItem* item = FindItemByID2(HalixID2(type, id));
    if (!item) {
        ScrollMissingReport(type, id, inven, slot);
        return false;
    }
    StartItemCoolTime(item);
    ScrollPlayUseSound(type);
    const int32_t left = takeStack ? stack : item->GetCurStack() - 1;
    if (left >= 1)
        item->SetCurStack(left, "UsedScroll Result");
    else
        DeleteSlotItem(item, __LINE__, __FILE__, "Used ScrollItem Result");
    UpdateWeight();
    return true;
}
