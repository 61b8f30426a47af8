// Equip, unequip, exchange, move, split, merge, drop and destroy: the requests and their replies.
#include <array>
#include <optional>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "tables/CClassItemRestriction.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"

namespace {

// With this feature on, the equip, unequip, exchange and move requests are only sent, and the
// slots stay as they are until a handler ending in 2 applies the server's reply. With it off, the
// request methods change the slots themselves, and the handlers without the 2 put them back if the
// server refuses. Split, merge, drop and destroy don't ask for it: they change stacks only from
// the reply.
constexpr uint32_t kStyle2Feature = 23;
constexpr uint32_t kOffHandTextFeature = 56;
constexpr int32_t kProductionGaugeWindow = 320;
constexpr int32_t kBagKind = 28;
constexpr int32_t kOptionBindState = 76;
constexpr int32_t kGradeAttr = 1;

// Each number goes with one RequestBody layout in the Try methods. An id takes 8 bytes and an
// inven, slot or count takes 1, so equip is 8 + 3 = 11 bytes, a move is 8 + 4 = 12, and an
// exchange names two items with their places, 2 * 10 = 20.
constexpr uint16_t kEquipMessage = 0x150B;
constexpr uint16_t kUnEquipMessage = 0x150D;
constexpr uint16_t kExchangeEquipMessage = 0x150F;
constexpr uint16_t kMoveMessage = 0x1507;
constexpr uint16_t kMoveExchangeMessage = 0x150A;
constexpr uint16_t kSeparateMessage = 0x1508;
constexpr uint16_t kDropMessage = 0x1502;
constexpr uint16_t kEraseMessage = 0x1512;

// The handlers ending in 2 write their result lines with kind 11, and the other equip handlers
// write theirs with kind 6. Requests refused by a local check mostly use 12.
constexpr int kChatKindOld = 6;
constexpr int kChatKindNotice = 9;
constexpr int kChatKindStyle2 = 11;
constexpr int kChatKindRefusal = 12;

// The feature only guards DanceLocksSpecialWalk. Ending the walk when the item comes off depends
// on the item's kind alone.
constexpr uint32_t kSpecialWalkFeature = 79;
constexpr int32_t kSpecialWalkKind = 96;
constexpr int kEventSlot = 14;
constexpr int32_t kToolClassAttr = 116;
constexpr int32_t kToolGradeAttr = 117;
constexpr uint16_t kPositionReportMessage = 0x1207;

// Request bodies: packed little-endian fields, no gaps.
template <size_t N>
class RequestBody {
public:
    // Writes the type word first and then the item number, 8 bytes in all. The setters return the
    // body itself, so the order of the chained calls is the order of the bytes.
    RequestBody& Id(const HalixID2& id) { return U32(id.m_Type).U32(id.m_ID); }
    // The low byte goes first whatever the machine's own byte order: 0x0000150B is written as 0B
    // 15 00 00.
    RequestBody& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_Bytes[m_At++] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    // Only the low eight bits are kept, so an inven, slot or count takes exactly one byte.
    RequestBody& U8(int v) {
        m_Bytes[m_At++] = static_cast<uint8_t>(v);
        return *this;
    }
    const uint8_t* data() const { return m_Bytes.data(); }
    // This is the template argument, not the number of bytes written so far. N must equal the sum
    // of the chained fields: with fewer fields zeros are sent at the end, and with more m_At runs
    // past the array. Recount N whenever a field is added or removed.
    static constexpr size_t size() { return N; }

private:
    std::array<uint8_t, N> m_Bytes{};
    size_t m_At = 0;
};

bool UseStyle2Feature() {
    return CFeatureSwitch::Instance().IsEnabled(kStyle2Feature);
}

void ChatText(int32_t id, int kind) {
    Services().Chat().AddSystemMessage(GameText(id), kind);
}

// The item's name followed by a message-table text.
void ChatItemLine(const HalixItem* item, int32_t id, int kind) {
    // Without an item the line still appears, with an empty name before the space.
    const std::string line = (item ? item->GetItemName() : std::string()) + " " + GameText(id);
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

void PlaySound(const HalixItem* item) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance(); catalogue && item)
        catalogue->PlayItemSound(item->GetID().m_Type);
}

void PlayDropSound(const HalixItem* item) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance(); catalogue && item)
        catalogue->PlayItemSound2(item->GetID().m_Type);
}

// A null item gives -1, which matches none of the kinds tested in this file, so callers can
// compare the result without a null check of their own.
int32_t KindOf(const HalixItem* item) {
    return item ? item->GetAttribute(kItemAttrKind) : -1;
}

// Rings and the like: equipping them changes nothing on the actor.
bool ChangesNothingVisible(const HalixItem* item) {
    const int32_t kind = KindOf(item);
    return (kind >= 19 && kind <= 21) || kind == 95;
}

// Writes only the item's own note of where it lies; the slot tables are changed separately by the
// equip, unequip and swap calls. Both must agree, because later replies look an item up by id and
// then trust its GetInven and GetSlot.
void Place(HalixItem* item, int inven, int slot) {
    item->SetInven(inven);
    item->SetSlot(slot);
}

// A first equip of a bind-on-equip item binds it.
void BindOnEquip(HalixItem* item) {
    const int32_t bind = item->GetOption(kOptionBindState);
    // Bit 0 marks the item as one that binds, and bit 1 is set once it has bound. A state of 1
    // becomes 3; 0 and 3 stay as they are, so equipping again changes nothing.
    if ((bind & 1) && !(bind & 2)) item->SetOption(kOptionBindState, 3);
}

// A change of weapon while fighting drops the owner's targets.
void ClearFightTargets(NetEntityClass2* owner) {
    if (!owner) return;
    const StateID state = owner->GetState();
    if (state.Family() == 2 || state.Get() == 0x50003) owner->ClearSceneTargets();
}

std::optional<ItemCraftValues> PlayerCraft() {
    // The hook may be unset, and then there are no values at all. ProductionBlocksEquip takes that
    // as not gathering, and ToolAllowed lets the tool through.
    const auto& craft = GetItemSlotHooks().playerCraft;
    if (!craft) return std::nullopt;
    return craft();
}

// The production gauge or a gathering in progress: equipment stays as it is.
bool ProductionBlocksEquip() {
    // The gauge window is asked first, so an open gauge blocks even when no craft values can be
    // had.
    if (IsItemWindowOpen(kProductionGaugeWindow)) return true;
    const std::optional<ItemCraftValues> craft = PlayerCraft();
    return craft && craft->collectingState != 0;
}

// The animation the owner's actor plays: the event motions lock the event slot, the dance the
// special-walk item.
int32_t ActorMotion(const NetEntityClass2* owner) {
    const HalixActorClass* actor = owner ? owner->GetActor() : nullptr;
    // Without an owner or an actor the result is -1, which is none of the motions tested below, so
    // neither lock applies.
    return actor ? actor->GetCurrentAnimation() : -1;
}

bool EventMotionLocksSlot(const NetEntityClass2* owner, int equipSlot) {
    // Shows its own text when it refuses, so the caller only has to return false. The slot is
    // tested first, which keeps the text from appearing for other slots during the same motions.
    if (equipSlot != kEventSlot) return false;
    const int32_t motion = ActorMotion(owner);
    if (motion != 530 && motion != 531) return false;
    ChatText(1900106, kChatKindNotice);
    return true;
}

bool DanceLocksSpecialWalk(const NetEntityClass2* owner, const HalixItem* item) {
    // All three conditions must hold: the feature is on, the item is of the special-walk kind and
    // the actor plays motion 601. As with the event lock, the text is shown here and not by the
    // caller.
    if (!CFeatureSwitch::Instance().IsEnabled(kSpecialWalkFeature) || KindOf(item) != kSpecialWalkKind ||
        ActorMotion(owner) != 601)
        return false;
    ChatText(1901114, kChatKindNotice);
    return true;
}

// Gathering tools (home slots 18-22) and crafting tools (23-27) ask the player's class and level.
bool ToolAllowed(const HalixItem* item) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The slot is the one the item belongs to by its own data, not the one the player asked for.
    // Without a catalogue it is -1, which is in neither tool range, so the item passes as an
    // ordinary one.
    const int home = catalogue ? catalogue->GetEquipSlotOfItem(item) : -1;
    const bool gathering = home >= 18 && home <= 22;
    if (!gathering && !(home >= 23 && home <= 27)) return true;
    const std::optional<ItemCraftValues> craft = PlayerCraft();
    if (!craft) return true;
    const int32_t cls = item->GetAttribute(kToolClassAttr);
    const int32_t grade = item->GetAttribute(kToolGradeAttr);
    if (gathering) {
        if (craft->collectingClass != cls) {
            ChatText(6503, kChatKindRefusal);
            return false;
        }
        const CraftSystemMgr* grades = CraftSystemMgr::GetInstance();
        // A gathering tool's grade is first turned into a level by the craft manager; without the
        // manager the threshold is -1. The crafting branch below compares the level with the grade
        // directly, so a crafting level of 3 is refused for grade 4.
        if (craft->collectingLevel < (grades ? grades->GetCollectGradeLevel(grade) : -1)) {
            ChatText(6504, kChatKindRefusal);
            return false;
        }
        return true;
    }
    if (craft->craftingClass != cls) {
        ChatText(6505, kChatKindRefusal);
        return false;
    }
    if (craft->craftingLevel < grade) {
        ChatText(6506, kChatKindRefusal);
        return false;
    }
    return true;
}

// Taking the special-walk item off ends the special walk; a walking player runs again and tells the
// server where it stands.
void EndSpecialWalk(NetEntityClass2* owner) {
    // The cast gives null both for a null owner and for an actor that is no player. Callers rely
    // on this and pass null when the slots aren't the local player's, which makes the call do
    // nothing.
    auto* player = dynamic_cast<CPlayer*>(owner);
    if (!player) return;
    player->SetWalkMode(false);
    // Only a player in state 0x60007 is moved on to 0x60001; in other states just the walk mode is
    // switched off.
    if (player->GetState().Get() == 0x60007) player->SetNextState(StateID(0x60001));
    const D3DXVECTOR3& at = player->GetPosition();
    const D3DXVECTOR3& sent = player->GetServerPosition();
    // The position is reported only if it differs in some coordinate from the one held as the
    // server's, so a player who hasn't moved sends nothing.
    if (at.x != sent.x || at.y != sent.y || at.z != sent.z) player->SendEntityReport(kPositionReportMessage);
}

}  // namespace

bool HalixItemSlotManager::UseStyle2() const {
    return UseStyle2Feature();
}

// Has a say only while the off-hand feature is on; otherwise each item passes. Without an owner
// the class test runs with type 0.
bool HalixItemSlotManager::ClassAllowsSlot(const HalixItem* item, int equipSlot) const {
    if (!CFeatureSwitch::Instance().IsEnabled(kOffHandTextFeature)) return true;
    return CanEquipInSlot(item, m_pOwner ? m_pOwner->GetID().m_Type : 0, equipSlot);
}

// Runs after the slot change and brings the screen into line with it. A bag only changes the
// selected bag page: a bag in equip slot kBagInvenOffset + 2 selects page 2. Other items get new
// meshes first, then the weapon animations, then the state effect, and last the fight targets are
// cleared.
void HalixItemSlotManager::ShowEquipped(HalixItem* item, int equipSlot) {
    if (KindOf(item) == kBagKind) {
        if (IsBagSlot(equipSlot)) m_SelectedBag = equipSlot - kBagInvenOffset;
        // The bag hook is called for the local player's slots only; for other owners m_SelectedBag
        // changes without a notice.
        if (const ItemSlotHooks& hooks = GetItemSlotHooks(); IsLocal() && hooks.bagSelected)
            hooks.bagSelected(m_SelectedBag);
        return;
    }
    if (ChangesNothingVisible(item)) return;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (hooks.equipMeshes) hooks.equipMeshes(m_pOwner, item, nullptr, equipSlot);
    if (hooks.selectWeaponAnimations) hooks.selectWeaponAnimations(m_pOwner);
    Services().Skills().RefreshEntityStateEffect(m_pOwner);
    ClearFightTargets(m_pOwner);
}

// The mirror of ShowEquipped, with the item passed to the mesh hook as the old one and null as the
// new one. For a bag, bagPage becomes the selected page as it stands, without the offset, because
// callers pass an inven number such as the page the bag was put on.
void HalixItemSlotManager::ShowUnequipped(HalixItem* item, int equipSlot, int bagPage) {
    if (KindOf(item) == kBagKind) {
        m_SelectedBag = bagPage;
        if (const ItemSlotHooks& hooks = GetItemSlotHooks(); IsLocal() && hooks.bagSelected)
            hooks.bagSelected(m_SelectedBag);
        return;
    }
    if (ChangesNothingVisible(item)) return;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (hooks.equipMeshes) hooks.equipMeshes(m_pOwner, nullptr, item, equipSlot);
    if (hooks.selectWeaponAnimations) hooks.selectWeaponAnimations(m_pOwner);
    Services().Skills().RefreshEntityStateEffect(m_pOwner);
    ClearFightTargets(m_pOwner);
}

// The new item alone decides whether anything is redrawn. There is no bag branch: TryExchangeEquip
// can't ask for a bag, since CheckEquipRequirements accepts a bag only for an empty slot and an
// exchange needs a filled one.
void HalixItemSlotManager::ShowExchanged(HalixItem* newItem, HalixItem* oldItem, int equipSlot) {
    if (ChangesNothingVisible(newItem)) return;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (hooks.equipMeshes) hooks.equipMeshes(m_pOwner, newItem, oldItem, equipSlot);
    if (hooks.selectWeaponAnimations) hooks.selectWeaponAnimations(m_pOwner);
    Services().Skills().RefreshEntityStateEffect(m_pOwner);
    ClearFightTargets(m_pOwner);
}

// Checks in a fixed order and stops at the first failure, so the player sees one text at most.
// With a null player the class, level, ability and rank checks are all skipped.
bool HalixItemSlotManager::CheckEquipRequirements(const HalixItem* item, const NetEntityClass2* player,
                                                  int equipSlot) const {
    // A null item or a set m_BlockFlag refuses without a text.
    if (!item || m_BlockFlag) return false;
    const int32_t kind = KindOf(item);
    const bool bag = kind == kBagKind;
    // Bags are let past this test and are judged by the slot rule at the end instead.
    if (!bag && item->GetInven() == kEquipInven) {
        ChatText(5006, kChatKindRefusal);
        return false;
    }
    if (player) {
        const uint32_t typeWord = player->GetID().m_Type;
        // A row of -1 means that the table holds no entry for this kind, so no class is refused
        // for it.
        if (CClassItemRestriction::GetItemKindRow(kind) != -1 &&
            !CClassItemRestriction::Instance().IsAllowed(kind, typeWord)) {
            ChatText(711, kChatKindRefusal);
            return false;
        }
        const EntityStatRecord* stats = player->GetStats();
        // Kinds 1 to 12 are measured against the effective level, other kinds against the level in
        // the stat record. Without a record that level is 0, so an item asking for level 1 or more
        // is refused.
        const int32_t level = kind >= 1 && kind <= 12 ? player->GetEffectiveLevel()
                              : stats                 ? stats->m_Level
                                                      : 0;
        if (level < item->GetAttribute(kItemAttrLevel)) {
            ChatText(5002, kChatKindRefusal);
            return false;
        }
        static constexpr int32_t kAbilityTexts[3] = {5003, 5004, 5005};
        // The three needs are compared with stat entries 5, 6 and 7 in turn, and each has its own
        // text. If the stat record is null the entries count as 0.
        for (int i = 0; i < 3; ++i)
            if ((stats ? stats->m_A[5 + i] : 0) < item->GetAttribute(kItemAttrAbility1 + i)) {
                ChatText(kAbilityTexts[i], kChatKindRefusal);
                return false;
            }
        const auto* character = dynamic_cast<const CPlayer*>(player);
        // An actor that isn't a CPlayer has rank 0 and so passes only for items that ask for no
        // rank above 0.
        if ((character ? character->GetGuildRank() : 0) < item->GetAttribute(kItemAttrRank)) {
            ChatText(5007, kChatKindRefusal);
            return false;
        }
    }
    // A bag needs a bag slot with nothing in it, and a refusal here shows no text.
    if (bag) return IsBagSlot(equipSlot) && !GetItem(kEquipInven, equipSlot);
    return true;
}

// Returns 0 when production blocks the exchange, which callers read as failure just like a 0 from
// ExchangeEquip. The text for that refusal has then been shown already.
int HalixItemSlotManager::ExchangeEquipLogged(int equipSlot, int inven, int slot, const char* label) {
    // Checked before anything moves: a refused exchange leaves both items where they were.
    if (ProductionBlocksEquip()) {
        ChatText(1035, kChatKindOld);
        return 0;
    }
    // Both items, their names and their ids are taken before the exchange. Looked up afterwards,
    // the same two slots would give the items the other way round and the log would name them
    // wrongly.
    const HalixItem* stored = GetItem(inven, slot);
    const HalixItem* equipped = GetItem(kEquipInven, equipSlot);
    // Names are built only when the label is to be logged; otherwise the strings stay empty.
    const bool log = ShouldLog(label);
    const std::string storedName = stored && log ? stored->GetItemName() : std::string();
    const std::string equippedName = equipped && log ? equipped->GetItemName() : std::string();
    const uint32_t storedId = stored ? stored->GetID().m_ID : 0;
    const uint32_t equippedId = equipped ? equipped->GetID().m_ID : 0;
    const int result = ExchangeEquip(equipSlot, inven, slot);
    if (!log) return result;
    if (stored && equipped)
        WriteItemLog(
            "EquipExchange Ret:%d InvenItem %s id:%u inven:%d, slot:%d, EquipItem %s id:%u equipslot:%d [%s] "
            "\n",
            result, storedName.c_str(), storedId, inven, slot, equippedName.c_str(), equippedId, equipSlot,
            label);
    else
        WriteItemLog("EquipExchange Ret:%d EquipType:%d  Inven:%d Slot:%d Item NULL [%s]\n", result,
                     equipSlot, inven, slot, label);
    return result;
}

// Notes a change as waiting for its reply without sending anything; TryUnEquip uses it when told
// not to send. The reply handlers work from these fields, so they must hold where the item came
// from and where it went.
void HalixItemSlotManager::MarkRequest(HalixItem* dragItem, int32_t dragInven, int32_t dragSlot,
                                       HalixItem* targetItem, int32_t targetInven, int32_t targetSlot,
                                       int32_t movedCount) {
    // The old state is cleared first; done later, this would wipe the fields set below.
    ResetDragState();
    m_DragItemID = dragItem ? dragItem->GetID() : HalixID2();
    m_DragInven = dragInven;
    m_DragSlot = dragSlot;
    m_TargetItemID = targetItem ? targetItem->GetID() : HalixID2();
    m_TargetInven = targetInven;
    m_TargetSlot = targetSlot;
    m_MovedCount = movedCount;
    // An item in use is refused by the other requests, which keeps a second change from starting
    // on it until the reply handler clears the mark.
    if (dragItem) dragItem->SetInUse(true);
    if (targetItem) targetItem->SetInUse(true);
    MarkRequestPending();
}

// Puts an item the server says we hold somewhere: the asked slot, else a free bag slot. False (and the
// item deleted, logged) only when the bags are full, so nothing is left unowned.
bool HalixItemSlotManager::KeepItem(HalixItem* item, int inven, int slot, const char* label) {
    // The caller must have taken the item out of its old slot first, because from here on nothing
    // else holds it. A taken slot isn't an error: if page 1, slot 4 is filled, the item goes to
    // the first free place that FindFreeBagSlot offers.
    if (GetItem(inven, slot) == nullptr && SetItem(inven, slot, item, label)) return true;
    int freeInven = -1;
    int freeSlot = -1;
    if (FindFreeBagSlot(&freeInven, &freeSlot) && SetItem(freeInven, freeSlot, item, label)) return true;
    ClientLog("items: no slot for %s id:%u [%s]; dropped", item->GetItemName().c_str(), item->GetID().m_ID,
              label ? label : "");
    // The mouse handler may still point at this item, so it has to let go before the delete. After
    // a false return the caller must not touch the item again.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetItem(item);
    delete item;
    return false;
}

// ---- equip ----

bool HalixItemSlotManager::TryEquip(int equipSlot, int inven, int slot) {
    // The checks come first, and nothing has changed when one of them refuses. What follows
    // depends on the mode: send only, or change the slots, send, and then update the item and the
    // screen.
    if (ProductionBlocksEquip()) {
        ChatText(1035, kChatKindOld);
        return false;
    }
    HalixItem* item = GetItem(inven, slot);
    if (UseStyle2()) {
        if (const int32_t code = CheckTryAllowed2(item)) {
            // A marked item refuses without a text.
            if (item == nullptr || code != kErrorNoItem) HalixItemManager::ShowItemErrorCode(code);
            return false;
        }
        // Both tests are joined by a short circuit: if the kind doesn't fit the slot, the
        // requirements aren't looked at and none of their texts appear.
        if (!IsKindAllowedInSlot(equipSlot, item) || !CheckEquipRequirements(item, m_pOwner, equipSlot))
            return false;
    } else {
        if (!CheckTryAllowed()) return false;
        if (!item) {
            ChatText(1101, kChatKindRefusal);
            return false;
        }
        if (item->IsInUse() || !CheckUseRestrictions(item)) return false;
        if (!IsKindAllowedInSlot(equipSlot, item)) {
            // Only an item of kind 1 aimed at slot 5 or 6 gets a text here; other items that don't
            // fit are refused silently.
            if (CFeatureSwitch::Instance().IsEnabled(kOffHandTextFeature) && KindOf(item) == 1 &&
                (equipSlot == 5 || equipSlot == 6))
                ChatText(1900107, kChatKindOld);
            return false;
        }
        if (!CheckEquipRequirements(item, m_pOwner, equipSlot) || !ClassAllowsSlot(item, equipSlot))
            return false;
        // The event lock is asked first, and the dance lock only if it doesn't refuse, so at most
        // one of the two texts is shown.
        if (EventMotionLocksSlot(m_pOwner, equipSlot) || DanceLocksSpecialWalk(m_pOwner, item)) return false;
        if (!ToolAllowed(item)) return false;
    }
    const RequestBody<11> body = RequestBody<11>().Id(item->GetID()).U8(inven).U8(slot).U8(equipSlot);
    // The item stays in the bag until EquipItemResult2 puts it on.
    if (UseStyle2())
        return SendRequest(kEquipMessage, body.data(), body.size(), item, inven, slot, nullptr, kEquipInven,
                           equipSlot);
    // The slots change before the send, so a change that fails locally is never announced to the
    // server.
    if (!EquipFromInvenLogged(equipSlot, inven, slot, "Try Equip")) return false;
    if (!SendRequest(kEquipMessage, body.data(), body.size(), item, inven, slot, nullptr, kEquipInven,
                     equipSlot)) {
        // Not sent: the server never hears of it, so the slots go back as they were.
        UnequipToInvenLogged(equipSlot, inven, slot, "Try Equip Send Fail");
        return false;
    }
    PlaySound(item);
    // The item's own place is updated only after the send. The failure path above therefore has
    // just the slots to put back, since the item still names its old place.
    Place(item, kEquipInven, equipSlot);
    ShowEquipped(item, equipSlot);
    return true;
}

// Confirms or takes back what TryEquip has already done. The type serves only the report about an
// item that can't be found.
bool HalixItemSlotManager::EquipItemResult(int32_t result, uint32_t id, uint32_t type) {
    HalixItem* item = GetDragItem();
    // The dragged item is taken only if its number matches the reply; otherwise the reply's id
    // decides and the bags are searched.
    if (!item || item->GetID().m_ID != id) item = FindItemByID(id);
    if (!item) {
        ReportMissingItem("EquipItem is NULL in EquipItemResult", "Can't found item", type, id);
        FinishRequest();
        return false;
    }
    item->SetInUse(false);
    const int equipSlot = m_TargetSlot;
    if (result != 0) {
        ChatItemLine(item, 3101, kChatKindOld);
        // The item is taken off again only if the request recorded where it came from and the item
        // still lies in the equip slot. Without the second test, another item that has come to lie
        // there since would be moved in its stead.
        if (m_DragInven >= 0 && GetItem(kEquipInven, equipSlot) == item &&
            UnequipToInvenLogged(equipSlot, m_DragInven, m_DragSlot, "Equip Result Error")) {
            Place(item, m_DragInven, m_DragSlot);
            ShowUnequipped(item, equipSlot, kMainBag);
        }
    } else {
        // Binding waits for the server's consent; done in TryEquip it would also mark items whose
        // equip was refused.
        BindOnEquip(item);
        ChatItemLine(item, 1700, kChatKindOld);
    }
    FinishRequest();
    return result == 0;
}

// Here the reply itself makes the change, because in this mode TryEquip has only sent the request.
bool HalixItemSlotManager::EquipItemResult2(int32_t result, uint32_t id, int equipSlot) {
    // The waiting state and the drag fields are cleared before any early return, so a reply about
    // an unknown item or a refusal still frees the slots for the next request.
    m_RequestPending = 0;
    HalixItem* item = FindItemByID(id);
    if (item) item->SetInUse(false);
    ResetDragState();
    if (!item) return false;
    if (result != 0) {
        ChatItemLine(item, 3101, kChatKindStyle2);
        return false;
    }
    // The item's own inven and slot are used as the source, so this must run before Place
    // overwrites them.
    if (!EquipFromInvenLogged(equipSlot, item->GetInven(), item->GetSlot(), "Try Equip")) return false;
    Place(item, kEquipInven, equipSlot);
    PlaySound(item);
    ShowEquipped(item, equipSlot);
    ChatItemLine(item, 1700, kChatKindStyle2);
    return true;
}

// ---- unequip ----

bool HalixItemSlotManager::TryUnEquip(int equipSlot, int inven, int slot, bool send) {
    // Same two modes as TryEquip, with the equip slot as the source and the bag slot as the
    // target.
    if (ProductionBlocksEquip()) {
        ChatText(3103, kChatKindOld);
        return false;
    }
    HalixItem* item = GetItem(kEquipInven, equipSlot);
    if (UseStyle2()) {
        if (const int32_t code = CheckTryAllowed2(item)) {
            if (item == nullptr || code != kErrorNoItem) HalixItemManager::ShowItemErrorCode(code);
            return false;
        }
    } else {
        if (!CheckTryAllowed()) return false;
        if (!item || item->IsInUse()) return false;
    }
    // The target must be empty; swapping with a filled slot is the work of TryExchangeEquip.
    if (GetItem(inven, slot)) {
        ChatText(3103, kChatKindRefusal);
        return false;
    }
    if (!UseStyle2() && (EventMotionLocksSlot(m_pOwner, equipSlot) || DanceLocksSpecialWalk(m_pOwner, item)))
        return false;
    const RequestBody<12> body =
        RequestBody<12>().Id(item->GetID()).U8(kEquipInven).U8(equipSlot).U8(inven).U8(slot);
    if (UseStyle2())
        return SendRequest(kUnEquipMessage, body.data(), body.size(), item, kEquipInven, equipSlot, nullptr,
                           inven, slot);
    if (!UnequipToInvenLogged(equipSlot, inven, slot, "Try UnEquip")) return false;
    // With send false the slots still change and the request is recorded, but no message goes out
    // from here. UnEquipItemResult then finds the same fields as after a normal send.
    if (send) {
        if (!SendRequest(kUnEquipMessage, body.data(), body.size(), item, kEquipInven, equipSlot, nullptr,
                         inven, slot)) {
            EquipFromInvenLogged(equipSlot, inven, slot, "Try UnEquip Send Fail");
            return false;
        }
    } else {
        MarkRequest(item, kEquipInven, equipSlot, nullptr, inven, slot, 0);
    }
    PlaySound(item);
    Place(item, inven, slot);
    // The target inven doubles as the bag page, so taking off a bag selects the page it was put
    // on.
    ShowUnequipped(item, equipSlot, inven);
    return true;
}

// Takes the item from the drag fields alone, since the reply carries no id. If they name no item,
// the request is just closed.
bool HalixItemSlotManager::UnEquipItemResult(bool success) {
    HalixItem* item = GetDragItem();
    if (!item) {
        FinishRequest();
        return false;
    }
    item->SetInUse(false);
    // The item travelled from the equipment to the bag, so the equip slot is in the drag fields
    // and the bag place in the target fields, the reverse of EquipItemResult.
    const int equipSlot = m_DragSlot;
    if (!success) {
        ChatItemLine(item, 3102, kChatKindOld);
        // It is put back on only if it still lies where the request placed it.
        if (GetItem(m_TargetInven, m_TargetSlot) == item &&
            EquipFromInvenLogged(equipSlot, m_TargetInven, m_TargetSlot, "UnEquip Result Error")) {
            Place(item, kEquipInven, equipSlot);
            // A bag put back leaves the window on the first bag page.
            if (KindOf(item) == kBagKind)
                ShowUnequipped(item, equipSlot, kMainBag);
            else
                ShowEquipped(item, equipSlot);
        }
    } else {
        ChatItemLine(item, 1701, kChatKindOld);
        // The walk ends on the server's consent and not in TryUnEquip, so a refused request leaves
        // the player walking.
        if (KindOf(item) == kSpecialWalkKind) EndSpecialWalk(IsLocal() ? UseOwner() : nullptr);
    }
    FinishRequest();
    return success;
}

// Applies the reply to an item that is still worn. The reply's inven and slot are a wish; the item
// may end up elsewhere if that place can't take it.
bool HalixItemSlotManager::UnEquipItemResult2(int32_t result, uint32_t id, int inven, int slot) {
    m_RequestPending = 0;
    HalixItem* item = FindItemByID(id);
    if (item) item->SetInUse(false);
    ResetDragState();
    if (!item) return false;
    if (result != 0) {
        ChatItemLine(item, 3102, kChatKindStyle2);
        return false;
    }
    // The server has taken it off already: applied even while gathering, or the two sides disagree.
    if (item->GetInven() != kEquipInven || GetItem(kEquipInven, item->GetSlot()) != item) return false;
    // Kept in a local because Place overwrites the item's slot further down, and ShowUnequipped
    // still needs the old one.
    const int equipSlot = item->GetSlot();
    int targetInven = inven;
    int targetSlot = slot;
    if (!UnequipToInvenLogged(equipSlot, targetInven, targetSlot, "Try UnEquip")) {
        // If the asked place fails, one more try is made with a free bag slot. Both targets are
        // variables so that the lines below use the place that worked.
        if (!FindFreeBagSlot(&targetInven, &targetSlot) ||
            !UnequipToInvenLogged(equipSlot, targetInven, targetSlot, "Try UnEquip"))
            return false;
    }
    Place(item, targetInven, targetSlot);
    PlaySound(item);
    ShowUnequipped(item, equipSlot, targetInven);
    ChatItemLine(item, 1701, kChatKindStyle2);
    if (KindOf(item) == kSpecialWalkKind) EndSpecialWalk(IsLocal() ? UseOwner() : nullptr);
    return true;
}

// ---- exchange equip ----

bool HalixItemSlotManager::TryExchangeEquip(int equipSlot, int inven, int slot) {
    // Swaps a bag item with a worn one. The equip slot must be filled; for an empty one TryEquip
    // is the call.
    if (ProductionBlocksEquip()) {
        ChatText(1035, kChatKindOld);
        return false;
    }
    // Two worn items can't trade places through this request.
    if (inven == kEquipInven) return false;
    HalixItem* stored = GetItem(inven, slot);
    HalixItem* equipped = GetItem(kEquipInven, equipSlot);
    if (UseStyle2()) {
        if (const int32_t code = CheckTryAllowed2(stored)) {
            if (stored == nullptr || code != kErrorNoItem) HalixItemManager::ShowItemErrorCode(code);
            return false;
        }
        if (!IsKindAllowedInSlot(equipSlot, stored) || !CheckEquipRequirements(stored, m_pOwner, equipSlot))
            return false;
        if (!equipped) {
            HalixItemManager::ShowItemErrorCode(kErrorNoItem);
            return false;
        }
        if (equipped->IsInUse()) return false;
    } else {
        if (!CheckTryAllowed()) return false;
        if (!stored || !CheckUseRestrictions(stored)) return false;
        if (!IsKindAllowedInSlot(equipSlot, stored)) {
            // The text belongs to slot 5 only here, while TryEquip also shows it for slot 6.
            if (CFeatureSwitch::Instance().IsEnabled(kOffHandTextFeature) && KindOf(stored) == 1 &&
                equipSlot == 5)
                ChatText(1900107, kChatKindOld);
            return false;
        }
        if (!CheckEquipRequirements(stored, m_pOwner, equipSlot) || !ClassAllowsSlot(stored, equipSlot))
            return false;
        if (!equipped || stored->IsInUse() || equipped->IsInUse()) return false;
        // During the dance the worn special-walk item may be replaced by another of its kind, but
        // not by anything else.
        if (KindOf(stored) != kSpecialWalkKind && DanceLocksSpecialWalk(m_pOwner, equipped)) return false;
    }
    const RequestBody<20> body = RequestBody<20>()
                                     .Id(stored->GetID())
                                     .U8(inven)
                                     .U8(slot)
                                     .Id(equipped->GetID())
                                     .U8(kEquipInven)
                                     .U8(equipSlot);
    if (UseStyle2())
        return SendRequest(kExchangeEquipMessage, body.data(), body.size(), stored, inven, slot, equipped,
                           kEquipInven, equipSlot);
    if (!ExchangeEquipLogged(equipSlot, inven, slot, "Try Exchange Equip")) return false;
    if (!SendRequest(kExchangeEquipMessage, body.data(), body.size(), stored, inven, slot, equipped,
                     kEquipInven, equipSlot)) {
        // The exchange is its own reverse: the same call with the same slots brings both items
        // back where they were.
        ExchangeEquipLogged(equipSlot, inven, slot, "Try Exchange Equip Send Fail");
        return false;
    }
    PlaySound(stored);
    Place(stored, kEquipInven, equipSlot);
    Place(equipped, inven, slot);
    ShowExchanged(stored, equipped, equipSlot);
    return true;
}

// The drag item is the one that came from the bag and the target item the one that was worn, as
// TryExchangeEquip passed them to SendRequest.
bool HalixItemSlotManager::ExchangeEquipResult(bool success) {
    HalixItem* stored = GetDragItem();
    HalixItem* equipped = GetTargetItem();
    if (stored) stored->SetInUse(false);
    if (equipped) equipped->SetInUse(false);
    if (stored && equipped) {
        if (success) {
            BindOnEquip(stored);
            ChatItemLine(stored, 1700, kChatKindOld);
            // Replacing one special-walk item with another lets the walk go on.
            if (KindOf(equipped) == kSpecialWalkKind && KindOf(stored) != kSpecialWalkKind)
                EndSpecialWalk(IsLocal() ? UseOwner() : nullptr);
        } else if (GetItem(kEquipInven, m_TargetSlot) == stored &&
                   ExchangeEquipLogged(m_TargetSlot, m_DragInven, m_DragSlot,
                                       "Exchange Equip Result Error")) {
            // The roles are turned round: the item that was worn gets the equip slot again and the
            // other one its bag place, so ShowExchanged is given the formerly worn item as the new
            // one.
            Place(equipped, kEquipInven, m_TargetSlot);
            Place(stored, m_DragInven, m_DragSlot);
            ShowExchanged(equipped, stored, m_TargetSlot);
            PlaySound(stored);
            ChatItemLine(stored, 3101, kChatKindOld);
        }
    }
    FinishRequest();
    // False also when the server agreed but one of the two items could no longer be found.
    return success && stored && equipped;
}

bool HalixItemSlotManager::ExchangeEquipResult2(int32_t result, uint32_t bagItemId, int inven, int slot,
                                                uint32_t equipItemId, int equipSlot) {
    m_RequestPending = 0;
    HalixItem* stored = FindItemByID(bagItemId);
    HalixItem* equipped = FindItemByID(equipItemId);
    if (stored) stored->SetInUse(false);
    if (equipped) equipped->SetInUse(false);
    ResetDragState();
    if (!stored || !equipped) return false;
    if (result != 0) {
        ChatItemLine(stored, 3101, kChatKindStyle2);
        return false;
    }
    // The places come from the reply, and both items are found by id, so the cleared drag fields
    // aren't needed. Nothing is updated unless the exchange itself succeeds.
    if (!ExchangeEquipLogged(equipSlot, inven, slot, "Try Exchange Equip")) return false;
    Place(stored, kEquipInven, equipSlot);
    Place(equipped, inven, slot);
    PlaySound(stored);
    ShowExchanged(stored, equipped, equipSlot);
    ChatItemLine(stored, 1700, kChatKindStyle2);
    return true;
}

// ---- move to an empty slot ----

bool HalixItemSlotManager::TryMoveItem(int inven, int slot, int targetInven, int targetSlot) {
    // Unlike equip, the move is sent first and made locally afterwards, so a failed send leaves
    // nothing to undo.
    HalixItem* item = GetItem(inven, slot);
    if (UseStyle2()) {
        if (const int32_t code = CheckTryAllowed2(item)) {
            if (item == nullptr || code != kErrorNoItem) HalixItemManager::ShowItemErrorCode(code);
            return false;
        }
    } else {
        if (!CheckTryAllowed()) return false;
        if (!item) return false;
    }
    if (targetSlot < 0) {
        HalixItemManager::ShowItemErrorCode(4);
        return false;
    }
    // The target must be empty and below the slot count of its inven. With 27 slots, for example,
    // 26 is the last one accepted.
    if (item->IsInUse() || GetItem(targetInven, targetSlot) || targetSlot >= GetSlotCount(targetInven))
        return false;
    const RequestBody<12> body =
        RequestBody<12>().Id(item->GetID()).U8(inven).U8(slot).U8(targetInven).U8(targetSlot);
    if (!SendRequest(kMoveMessage, body.data(), body.size(), item, inven, slot, nullptr, targetInven,
                     targetSlot))
        return false;
    if (UseStyle2()) return true;
    PlaySound(item);
    // The old slot is emptied before the new one is filled, so the item is never in both. If the
    // new slot refuses it, it goes back to the old one; the result is still true because the
    // request has gone out.
    RemoveItem(inven, slot);
    if (!SetItem(targetInven, targetSlot, item, "Try Move Item")) SetItem(inven, slot, item, "Try Move Item");
    return true;
}

bool HalixItemSlotManager::MoveItemResult(bool success) {
    HalixItem* item = GetDragItem();
    // On success the item already lies in its new place. On a refusal it is moved back only if it
    // is still there.
    if (item && !success && GetItem(m_TargetInven, m_TargetSlot) == item) {
        PlaySound(item);
        RemoveItem(m_TargetInven, m_TargetSlot);
        item->SetInUse(false);
        // KeepItem is used because the old slot may have been filled in the meantime; the item
        // then goes to a free bag slot.
        KeepItem(item, m_DragInven, m_DragSlot, "Move Item Result false");
    }
    FinishRequest();
    return success;
}

bool HalixItemSlotManager::MoveItemResult2(int32_t result, uint32_t id, int inven, int slot) {
    m_RequestPending = 0;
    HalixItem* item = FindItemByID(id);
    if (item) item->SetInUse(false);
    ResetDragState();
    if (!item || result != 0) return false;
    // An item that already lies at the asked place needs no move. Going on would only take it out
    // and put it back.
    if (item->GetInven() == inven && item->GetSlot() == slot) return true;
    PlaySound(item);
    // The item must leave its slot first, since KeepItem takes one that no slot holds. If that
    // returns false the item has been deleted, so nothing follows it here.
    RemoveItem(item->GetInven(), item->GetSlot());
    return KeepItem(item, inven, slot, "Try Move Item");
}

// ---- exchange two bag items ----

bool HalixItemSlotManager::TryMoveExchange(int inven, int slot1, int slot2) {
    // Both slots are in the same inven; the body still repeats the inven for each item.
    HalixItem* first = GetItem(inven, slot1);
    HalixItem* second = GetItem(inven, slot2);
    if (UseStyle2()) {
        if (const int32_t code = CheckTryAllowed2(first)) {
            if (first == nullptr || code != kErrorNoItem) HalixItemManager::ShowItemErrorCode(code);
            return false;
        }
        if (!second) {
            HalixItemManager::ShowItemErrorCode(kErrorNoItem);
            return false;
        }
    } else if (!CheckTryAllowed() || !first || !second) {
        return false;
    }
    if (first->IsInUse() || second->IsInUse()) return false;
    const RequestBody<20> body =
        RequestBody<20>().Id(first->GetID()).U8(inven).U8(slot1).Id(second->GetID()).U8(inven).U8(slot2);
    if (UseStyle2())
        return SendRequest(kMoveExchangeMessage, body.data(), body.size(), first, inven, slot1, second, inven,
                           slot2);
    if (!SwapSlotsLogged(inven, slot1, slot2, "Try Move Exchange")) return false;
    if (!SendRequest(kMoveExchangeMessage, body.data(), body.size(), first, inven, slot1, second, inven,
                     slot2)) {
        // Swapping the same two slots again restores the order from before the request.
        SwapSlotsLogged(inven, slot1, slot2, "Try Move Exchange Send Fail");
        return false;
    }
    PlaySound(first);
    // The items' own slot numbers follow only after the send, so the failure path has just the
    // tables to swap back.
    first->SetSlot(slot2);
    second->SetSlot(slot1);
    return true;
}

bool HalixItemSlotManager::ExchangeItemResult(bool success) {
    HalixItem* first = GetDragItem();
    HalixItem* second = GetTargetItem();
    if (!first || !second) {
        SendBugReport(kDuplicateReport, "Item is NULL  ( DragItem, DestItem )", "");
    } else if (!success && GetItem(m_DragInven, m_TargetSlot) == first) {
        PlaySound(first);
        SwapSlotsLogged(m_DragInven, m_DragSlot, m_TargetSlot, "ExchangeItem Result Error");
        // Each item gets the number it had before the request. If the first came from slot 3 and
        // the second from slot 7, they lie in 7 and 3 while waiting, and a refusal gives them 3
        // and 7 again.
        first->SetSlot(m_DragSlot);
        second->SetSlot(m_TargetSlot);
    }
    FinishRequest();
    return success;
}

bool HalixItemSlotManager::ExchangeItemResult2(int32_t result, int inven, uint32_t id1, int slot1,
                                               uint32_t id2, int slot2) {
    m_RequestPending = 0;
    HalixItem* first = FindItemByID(id1);
    HalixItem* second = FindItemByID(id2);
    if (first) first->SetInUse(false);
    if (second) second->SetInUse(false);
    ResetDragState();
    if (result != 0 || !first || !second) return false;
    // Both items must still lie where the reply says they were; otherwise the swap would move
    // something else, so nothing is changed.
    if (GetItem(inven, slot1) != first || GetItem(inven, slot2) != second) return false;
    if (!SwapSlotsLogged(inven, slot1, slot2, "Try Move Exchange")) return false;
    PlaySound(first);
    first->SetSlot(slot2);
    second->SetSlot(slot1);
    return true;
}

// ---- split and merge stacks ----

bool HalixItemSlotManager::TrySeparateItem(HalixItem* item, int inven, int slot, int targetInven,
                                           int targetSlot, int count) {
    // The stack isn't touched here, whichever mode is on. Only SeparateItemResult changes the
    // count and makes the second item, so a refusal needs no rollback.
    if (!CheckTryAllowed() || !item || item->IsInUse()) return false;
    const RequestBody<13> body =
        RequestBody<13>().Id(item->GetID()).U8(inven).U8(slot).U8(targetInven).U8(targetSlot).U8(count);
    if (!SendRequest(kSeparateMessage, body.data(), body.size(), item, inven, slot, nullptr, targetInven,
                     targetSlot, count))
        return false;
    PlaySound(item);
    return true;
}

// The reply gives both final counts, not the amount moved: splitting 30 off a stack of 100 brings
// a sourceStack of 70 and a createdStack of 30. True is returned only if the new item was also
// made and found a slot.
bool HalixItemSlotManager::SeparateItemResult(bool success, const HalixID2& source, int sourceStack,
                                              const HalixID2& created, int targetInven, int targetSlot,
                                              int createdStack) {
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    bool done = false;
    if (success) {
        if (HalixItem* item = FindItemByID2(source)) {
            PlaySound(item);
            item->SetCurStack(sourceStack, "SeperateItem Result");
            const HalixItemManager* catalogue = HalixItemManager::GetInstance();
            if (HalixItem* made = catalogue ? catalogue->CreateItemFromID(created) : nullptr) {
                // The count is set while the item is still in hand, because KeepItem may delete it
                // when the bags are full.
                made->SetCurStack(createdStack, "SeperateItem Result true");
                done = KeepItem(made, targetInven, targetSlot, "SeperateItem Result true");
            }
        }
    }
    FinishRequest();
    // The weight is worked out after the stacks have their new counts.
    UpdateWeight();
    return done;
}

// Both counts are final values from the server. Merging all of a stack of 30 onto one of 50 brings
// a targetStack of 80 and a sourceStack of 0, and the emptied source is then deleted.
bool HalixItemSlotManager::MoveItemStackResult(bool success, const HalixID2& source, int sourceStack,
                                               const HalixID2& target, int targetStack) {
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    if (success) {
        HalixItem* from = FindItemByID2(source);
        if (HalixItem* to = FindItemByID2(target)) to->SetCurStack(targetStack, "MoveItemStack");
        // Played before the source may be deleted below; PlaySound ignores a null item.
        PlaySound(from);
        if (from) {
            if (sourceStack != 0)
                from->SetCurStack(sourceStack, "MoveItemStack");
            else
                DeleteSlotItem(from, __LINE__, __FILE__, "MoveItemStack Result");
        }
    }
    FinishRequest();
    UpdateWeight();
    return success;
}

// ---- drop and destroy ----

bool HalixItemSlotManager::TryDropItem(HalixItem* item, int inven, int slot, int count) {
    // The observer test concerns only the local player's own slots. All refusals come before the
    // send, and the item stays in its slot until DropItemResult.
    if (const NetEntityClass2* player = IsLocal() ? UseOwner() : nullptr; player && player->IsObserver()) {
        ChatText(70401, kChatKindRefusal);
        return false;
    }
    if (RefusedWhileTrading()) return false;
    if (!item) return false;
    if (IsLocalPlayerInPrison()) {
        ChatText(1900065, kChatKindRefusal);
        return false;
    }
    if (!CheckTryAllowed() || item->IsInUse()) return false;
    const int32_t kind = KindOf(item);
    // Items of these kinds can't be dropped, whatever their grade, and the refusal goes through
    // the pet message with code 18.
    if ((kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
        (kind >= 148 && kind <= 152)) {
        ReportItemPetResult(18);
        return false;
    }
    // Items with one of the listed grades are refused with error 27; other grades go on to the
    // send.
    switch (item->GetAttribute(kGradeAttr)) {
        case 9:
        case 10:
        case 12:
        case 14:
        case 18:
        case 19:
            HalixItemManager::ShowItemErrorCode(27);
            return false;
        default:
            break;
    }
    const RequestBody<11> body = RequestBody<11>().Id(item->GetID()).U8(inven).U8(slot).U8(count);
    // A dropped item has no target slot, so -1 is recorded for both the inven and the slot.
    if (!SendRequest(kDropMessage, body.data(), body.size(), item, inven, slot, nullptr, -1, -1, count))
        return false;
    PlayDropSound(item);
    return true;
}

// Destroying has its own list of refusals: only grade 14 is refused here, where dropping refuses
// six grades, and the kinds barred from dropping aren't asked about.
bool HalixItemSlotManager::TryEraseItem(HalixItem* item, int inven, int slot, int count) {
    if (RefusedWhileTrading()) return false;
    if (!item) return false;
    if (const int32_t busy = GetBusyError()) {
        HalixItemManager::ShowItemErrorCode(busy);
        return false;
    }
    if (item->GetAttribute(kGradeAttr) == 14) {
        HalixItemManager::ShowItemErrorCode(161);
        return false;
    }
    // A worn item has to be taken off before it can be destroyed.
    if (inven == kEquipInven) {
        HalixItemManager::ShowItemErrorCode(69);
        return false;
    }
    // A request still waiting for its reply refuses silently, unlike the busy states above, which
    // show their code.
    if (IsRequestPending() || item->IsInUse()) return false;
    const RequestBody<11> body = RequestBody<11>().Id(item->GetID()).U8(inven).U8(slot).U8(count);
    if (!SendRequest(kEraseMessage, body.data(), body.size(), item, inven, slot, nullptr, -1, -1, count))
        return false;
    PlayDropSound(item);
    return true;
}

// The item is found by its full id, and the inven and slot in the reply are ignored, so the result
// still reaches an item that lies elsewhere by now.
bool HalixItemSlotManager::DropItemResult(bool success, const HalixID2& key, int /*inven*/, int /*slot*/,
                                          int remaining) {
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    if (success) {
        if (HalixItem* item = FindItemByID2(key)) {
            // The reply carries what is left, not what was dropped: 3 dropped out of 10 gives 7,
            // which becomes the new count. At 0 or below the item is deleted and must not be used
            // afterwards.
            if (remaining > 0)
                item->SetCurStack(remaining, "DropItem Result");
            else
                DeleteSlotItem(item, __LINE__, __FILE__, "Drop Item Result");
        }
    }
    FinishRequest();
    UpdateWeight();
    return success;
}

// Works like DropItemResult: the count left decides between a smaller stack and deletion, and a
// refusal only frees the item and ends the request.
bool HalixItemSlotManager::EraseItemResult(bool success, const HalixID2& key, int /*inven*/, int remaining) {
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    if (success) {
        if (HalixItem* item = FindItemByID2(key)) {
            if (remaining <= 0)
                DeleteSlotItem(item, __LINE__, __FILE__, "Erase Item Result");
            else
                item->SetCurStack(remaining, "Erase Item Result");
        }
    }
    FinishRequest();
    UpdateWeight();
    return success;
}
