/*
 * Finds, counts, places, equips and deletes the items of one owner, and guards the requests that
 * involve them. CheckTryAllowed or CheckTryAllowed2 tests whether a request may start; SendRequest
 * then sends it, marks its items in use and sets the pending flag. FinishRequest undoes both,
 * called from outside or by IsRequestPending after a timeout. Searches share FindFirst, which
 * scans the slots under m_Lock. ClearSlotItem must run before an item in a slot is freed, because
 * it also updates the mouse, the quick slot and the equipment. The pool at the end lends managers
 * out and resets each one as it is taken.
 */
#include "item/HalixItemSlotManager.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "item/CEventItemInven.h"
#include "item/HalixItemManager.h"
#include "item/ItemSlotHooks.h"
#include "net/CDisposer.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"

namespace {

constexpr uint32_t kItemLogFeature = 7;
constexpr int32_t kItemWeightAttr = 2;
constexpr uint32_t kOwnShopState = 0xD0006;
constexpr int32_t kTradeWindow = 33;
constexpr int kItemLogLinesPerReport = 7;

// For these kinds ClearSlotItem tries to hand the quick slot to another item of the same type.
bool IsQuickSlotConsumableKind(int32_t kind) {
    return (kind >= 24 && kind <= 27) || (kind >= 82 && kind <= 84);
}

bool IsPetItemKind(int32_t kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
           (kind >= 148 && kind <= 152);
}

// Gives an empty string instead of null, so the result can go straight into a %s. The pointer
// belongs to the script and must not be freed.
const char* ScriptNameOf(const HalixItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    return script ? script->m_Name.c_str() : "";
}

// The item log read back for a report, in reports of 7 lines joined with "\r\n".
void SendItemLogReports() {
    std::ifstream in(win32::HostPath(GetItemLogPath()), std::ios::binary);
    if (!in) return;
    std::string line;
    std::string joined;
    int lines = 0;
    int reportNumber = 1;
    char subject[32];
    while (std::getline(in, line)) {
        joined += line;
        joined += "\r\n";
        // A log of 16 lines gives "Item Log 1" and "Item Log 2" with seven lines each and "Item
        // Log 3" with the last two.
        if (++lines == kItemLogLinesPerReport) {
            std::snprintf(subject, sizeof(subject), "Item Log %d", reportNumber++);
            SendBugReport(HalixItemSlotManager::kDuplicateReport, subject, joined);
            joined.clear();
            lines = 0;
        }
    }
    // Sends the incomplete last group. When the line count is an exact multiple of seven, nothing
    // is left and no empty report goes out.
    if (!joined.empty()) {
        std::snprintf(subject, sizeof(subject), "Item Log %d", reportNumber);
        SendBugReport(HalixItemSlotManager::kDuplicateReport, subject, joined);
    }
}

}  // namespace

// Returns 0 when the message was accepted, and callers take any other value as a failure. A send
// hook, if set, replaces the disposer entirely; without hook or disposer the result is 1.
int SendItemMessage(uint16_t id, const void* payload, size_t size) {
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (hooks.send) return hooks.send(id, payload, size);
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload) : 1;
}

HalixItemSlotManager::HalixItemSlotManager() = default;

HalixItemSlotManager::~HalixItemSlotManager() {
    // If this manager was the local one, the static pointer is cleared so that nobody reaches a
    // destroyed object through it.
    if (s_pLocal == this) s_pLocal = nullptr;
    m_pVehicleItem.reset();
    CloseItemLog();
    ResetItemLog();
}

void HalixItemSlotManager::Reset(NetEntityClass2* owner) {
    // Leftover items of the previous owner go first, and only then are the equipment and the main
    // bag opened again. The pool depends on this, because a returned manager still has its old
    // contents.
    ResetInvens();
    ActivateDefaultInvens();
    ClearCoolTimes();
    m_BlockFlag = 0;
    m_LastBlockValue = 0;
    m_RestrictionStart = 0.0f;
    m_RestrictionLength = 0.0f;
    m_pOwner = owner;
    m_pEventInven.reset();
    m_pMallInven.reset();
    m_SelectedBag = 1;
    m_RequestPending = 0;
    ResetDragState();
    m_BusyState = 0;
    m_pVehicleItem.reset();
    m_VehicleItemKey = HalixID2();
    m_UseRequestPending = 0;
    m_RemoteBankFlag = 0;
    m_CarriedWeight = 0;
    m_FishingUseItemID = HalixID2();
    m_PingBagItemID = HalixID2();
}

int32_t HalixItemSlotManager::GetBusyError() const {
    struct WindowRule {
        int32_t window;
        int32_t code;
    };
    // The rules are tried in order and the first match decides: with windows 33 and 31 both open
    // the result is 73, not 71. There are two tables because the shop test with its player state
    // stands between them.
    static constexpr WindowRule kFirstRules[] = {{36, 70}, {33, 73}};
    for (const WindowRule& rule : kFirstRules)
        if (IsItemWindowOpen(rule.window)) return rule.code;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (IsItemWindowOpen(31) || (hooks.localPlayerState && hooks.localPlayerState() == kOwnShopState))
        return 71;
    static constexpr WindowRule kLaterRules[] = {{32, 72},   {37, 74},   {38, 74},   {209, 83},
                                                 {324, 187}, {336, 190}, {323, 189}, {333, 188}};
    for (const WindowRule& rule : kLaterRules)
        if (IsItemWindowOpen(rule.window)) return rule.code;
    // This window alone does not block; it does so only when the hook reports attachments.
    if (IsItemWindowOpen(262) && hooks.guildMessageHasAttachments && hooks.guildMessageHasAttachments())
        return 195;
    // Reached only when no window gave a code. States share codes with windows: state 2 gives 73,
    // just as open window 33 does. Any state not listed, including 0, means free.
    switch (m_BusyState) {
        case 2:
            return 73;
        case 3:
            return 71;
        case 4:
            return 72;
        case 5:
        case 7:
        case 8:
        case 11:
            return 70;
        case 9:
        case 10:
            return 74;
        case 12:
            return 187;
        case 13:
            return 189;
        case 14:
            return 188;
        case 15:
            return 190;
        default:
            return 0;
    }
}

// Clears the flag and frees the confirm item only. The ids of the drag and target items stay set,
// unlike after FinishRequest.
int HalixItemSlotManager::ClearSelectFlag() {
    m_RequestPending = 0;
    if (HalixItem* item = FindItemByID2(m_ConfirmItemID)) item->SetInUse(false);
    return 0;
}

// Forgets the ids but does not touch the items' in-use marks. Whoever wants those items released
// must do it before this call, while they can still be looked up. It also clears the pending flag.
void HalixItemSlotManager::ResetDragState() {
    m_RequestPending = 0;
    m_DragItemID = HalixID2();
    m_TargetItemID = HalixID2();
    m_ConfirmItemID = HalixID2();
    m_DragInven = m_DragSlot = m_TargetInven = m_TargetSlot = -1;
    m_MovedCount = 0;
}

// True means refused, and the player has then already been told if the item manager exists.
bool HalixItemSlotManager::RefusedWhileTrading() {
    if (!IsItemWindowOpen(kTradeWindow)) return false;
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ShowItemTryError(kTryErrorTrade);
    return true;
}

bool HalixItemSlotManager::CheckTryAllowed() {
    // GetBusyError would also catch the trade window, with code 73. Testing it first gives the
    // player the trade message instead.
    if (RefusedWhileTrading()) return false;
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (const int32_t busy = GetBusyError()) {
        if (catalogue) catalogue->ShowItemError(busy);
        return false;
    }
    // A pending request refuses without any message, while the two cases above show one.
    return !IsRequestPending();
}

// Reports the reason as a code and shows nothing, so the caller chooses how to tell the player. A
// pending request outranks a busy manager, and that outranks a missing or used item.
int32_t HalixItemSlotManager::CheckTryAllowed2(const HalixItem* item) const {
    if (IsRequestPending()) return kErrorPending;
    if (const int32_t busy = GetBusyError()) return busy;
    if (!item || item->IsInUse()) return kErrorNoItem;
    return 0;
}

bool HalixItemSlotManager::SendRequest(uint16_t id, const void* payload, size_t size, HalixItem* dragItem,
                                       int32_t dragInven, int32_t dragSlot, HalixItem* targetItem,
                                       int32_t targetInven, int32_t targetSlot, int32_t movedCount) {
    // Nothing is recorded until the send has succeeded, so a failed send leaves the items free and
    // the earlier state unchanged.
    if (SendItemMessage(id, payload, size) != 0) return false;
    ResetDragState();
    // Ids are stored instead of pointers. If the item is deleted before the answer arrives,
    // GetDragItem finds nothing instead of returning a stale pointer.
    m_DragItemID = dragItem ? dragItem->GetID() : HalixID2();
    m_DragInven = dragInven;
    m_DragSlot = dragSlot;
    m_TargetItemID = targetItem ? targetItem->GetID() : HalixID2();
    m_TargetInven = targetInven;
    m_TargetSlot = targetSlot;
    m_MovedCount = movedCount;
    if (dragItem) dragItem->SetInUse(true);
    if (targetItem) targetItem->SetInUse(true);
    // Must follow ResetDragState, which clears the same flag.
    MarkRequestPending();
    return true;
}

// Leaves the pending flag and all item marks alone, so it neither blocks later requests nor needs
// FinishRequest. The guild money requests use it.
bool HalixItemSlotManager::SendUnlockedRequest(uint16_t id, const void* payload, size_t size) {
    return SendItemMessage(id, payload, size) == 0;
}

// Blocks further requests until this one finishes or times out, but records no drag or target
// item.
bool HalixItemSlotManager::SendPlainRequest(uint16_t id, const void* payload, size_t size) {
    if (SendItemMessage(id, payload, size) != 0) return false;
    MarkRequestPending();
    return true;
}

void HalixItemSlotManager::MarkRequestPending() {
    m_RequestPending = 1;
    m_RequestSentAt = win32::timeGetTime();
}

bool HalixItemSlotManager::IsRequestPending() const {
    if (m_RequestPending == 0) return false;
    // Within the time limit the request still blocks. After it, this very call frees the items and
    // clears the flag, so a lost answer cannot block the player for good; code that asks must
    // expect in-use marks to change.
    if (win32::timeGetTime() - m_RequestSentAt < kRequestTimeoutMs) return true;
    ClientLogOnce("item request timeout", "item request: no answer within %u ms, its items are free again",
                  static_cast<unsigned>(kRequestTimeoutMs));
    // Managers are never const objects; the check is const for its many const callers.
    const_cast<HalixItemSlotManager*>(this)->FinishRequest();
    return false;
}

void HalixItemSlotManager::FinishRequest() {
    // Both items are looked up through the stored ids, so this must happen before ResetDragState
    // erases them. An item that has since gone is skipped.
    if (HalixItem* item = GetDragItem()) item->SetInUse(false);
    if (HalixItem* item = GetTargetItem()) item->SetInUse(false);
    ResetDragState();
}

HalixItem* HalixItemSlotManager::GetDragItem() const {
    // A null id means no item was recorded, so the scan is skipped and no item can match by
    // accident.
    return m_DragItemID.IsNull() ? nullptr : FindItemByID2(m_DragItemID);
}

HalixItem* HalixItemSlotManager::GetTargetItem() const {
    return m_TargetItemID.IsNull() ? nullptr : FindItemByID2(m_TargetItemID);
}

// The predicate sees each non-null item and returns true to stop. The collectors use it as a
// visitor: they return false to continue and gather results on the way. It runs under m_Lock, but
// the returned pointer is used after the lock is released, so it does not keep the item alive.
template <typename Pred>
HalixItem* HalixItemSlotManager::FindFirst(int firstInven, Pred pred) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (int inven = firstInven; inven < GetInventoryCount(); ++inven) {
        const int slots = GetSlotCount(inven);
        for (int slot = 0; slot < slots; ++slot) {
            HalixItem* item = GetItem(inven, slot);
            if (item && pred(item)) return item;
        }
    }
    return nullptr;
}

HalixItem* HalixItemSlotManager::FindItemByID2(const HalixID2& key) const {
    return FindFirst(0, [&](const HalixItem* item) { return item->GetID() == key; });
}

// Compares only the m_ID part, while FindItemByID2 compares the whole key.
HalixItem* HalixItemSlotManager::FindItemByID(uint32_t id) const {
    return FindFirst(0, [&](const HalixItem* item) { return item->GetID().m_ID == id; });
}

HalixItem* HalixItemSlotManager::FindItemByType(uint32_t type) const {
    return FindFirst(0, [&](const HalixItem* item) { return item->GetID().m_Type == type; });
}

HalixItem* HalixItemSlotManager::FindItemByKind(int32_t kind) const {
    return FindFirst(0, [&](const HalixItem* item) { return item->GetAttribute(kItemAttrKind) == kind; });
}

HalixItem* HalixItemSlotManager::FindOtherItemOfType(const HalixItem* other) const {
    if (!other) return nullptr;
    return FindFirst(0, [&](const HalixItem* item) {
        // The pointer test keeps the item from being found as its own replacement.
        return item != other && item->GetID().m_Type == other->GetID().m_Type;
    });
}

bool HalixItemSlotManager::FindFreeBagSlot(int* inven, int* slot) const {
    return FindEmptyInvenSlot(inven, slot) != 0;
}

bool HalixItemSlotManager::HasFreeBagSlot() const {
    // Passes null for both outputs, so FindEmptyInvenSlot has to accept that.
    return FindFreeBagSlot(nullptr, nullptr);
}

int32_t HalixItemSlotManager::CountItemsOfType(uint32_t type) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int32_t total = 0;
    for (int inven = kMainBag; inven < GetInventoryCount(); ++inven) {
        const int slots = GetSlotCount(inven);
        for (int slot = 0; slot < slots; ++slot)
            if (const HalixItem* item = GetItem(inven, slot); item && item->GetID().m_Type == type)
                total += item->GetAttribute(kItemAttrStack);
    }
    return total;
}

std::vector<HalixItem*> HalixItemSlotManager::CollectItemsOfType(uint32_t type, int count) const {
    std::vector<HalixItem*> found;
    if (count <= 0) return found;
    // The count is a number of items, not of stacked pieces, and the scan stops once it is
    // reached. Items in use are passed over, so the result can be shorter than asked for.
    FindFirst(1, [&](HalixItem* item) {
        if (item->GetID().m_Type != type || item->IsInUse()) return false;
        found.push_back(item);
        return static_cast<int>(found.size()) >= count;
    });
    return found;
}

int HalixItemSlotManager::CollectItemsOfKind(int32_t kind, HalixItem** out, int max, int32_t attrA,
                                             int32_t valueA, int32_t attrB, int32_t valueB) const {
    int found = 0;
    FindFirst(0, [&](HalixItem* item) {
        if (item->GetAttribute(kItemAttrKind) != kind) return false;
        // The second filter is read only when the first is set; with attrA at kNoFilter, attrB has
        // no effect.
        if (attrA != kNoFilter) {
            if (item->GetAttribute(attrA) != valueA) return false;
            if (attrB != kNoFilter && item->GetAttribute(attrB) != valueB) return false;
        }
        // Every match is counted, even when it no longer fits. Five matches with max 3 store three
        // pointers and return 5, so callers must limit their index to max. With a null out the
        // method only counts.
        if (out && found < max) out[found] = item;
        ++found;
        return false;
    });
    return found;
}

int HalixItemSlotManager::CollectItemsOfScriptType(int32_t value, HalixItem** out, int max) const {
    int found = 0;
    FindFirst(0, [&](HalixItem* item) {
        const CItemScript* script = item->GetScript();
        // Items without a script are passed over, since the value is compared with the script's
        // own type field.
        if (!script || static_cast<int32_t>(script->m_Type) != value) return false;
        if (out && found < max) out[found] = item;
        ++found;
        return false;
    });
    return found;
}

bool HalixItemSlotManager::HasEquipInSlots18To21() const {
    for (int slot = 18; slot <= 21; ++slot)
        if (GetItem(kEquipInven, slot)) return true;
    return false;
}

bool HalixItemSlotManager::HasEquipInSlots23To26() const {
    for (int slot = 23; slot <= 26; ++slot)
        if (GetItem(kEquipInven, slot)) return true;
    return false;
}

int HalixItemSlotManager::CollectPetItems(std::vector<HalixItem*>& out) const {
    // The list is emptied first, so it never mixes old results with new ones. It takes in equipped
    // pets as well, because the scan starts at inventory 0.
    out.clear();
    FindFirst(0, [&](HalixItem* item) {
        if (IsPetItemKind(item->GetAttribute(kItemAttrKind))) out.push_back(item);
        return false;
    });
    return static_cast<int>(out.size());
}

int HalixItemSlotManager::FindSummonedPetItem(std::vector<HalixItem*>& out) const {
    out.clear();
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    // Without this hook there is no way to tell which pet is out, so none is reported. Otherwise
    // the list holds at most one item.
    if (!hooks.isCurrentPet) return 0;
    HalixItem* pet = FindFirst(0, [&](const HalixItem* item) {
        return IsPetItemKind(item->GetAttribute(kItemAttrKind)) && hooks.isCurrentPet(item);
    });
    if (!pet) return 0;
    out.push_back(pet);
    return 1;
}

void HalixItemSlotManager::ResetInvens() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Bags first: their inventories point at the bag items held in the equipment.
    for (int inven = GetInventoryCount() - 1; inven >= 0; --inven) ResetInven(inven);
}

void HalixItemSlotManager::ActivateDefaultInvens() {
    ActivateInven(kEquipInven, kEquipSlots);
    ActivateInven(kMainBag, kMainBagSlots);
}

void HalixItemSlotManager::ReportDuplicate(int inven, int slot, const HalixItem* old, const HalixItem* item,
                                           const char* label) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // A report goes out only while the code stands at kDuplicateReport, and the last line of the
    // method moves it on. Later duplicates then return here until something sets the code back.
    if (catalogue && catalogue->m_SlotDuplicateCode != kDuplicateReport) return;
    const bool logging = CFeatureSwitch::Instance().IsEnabled(kItemLogFeature);
    if (logging) SendItemMessage(kDuplicateNoticeMessage, nullptr, 0);
    // The log is closed before SendItemLogReports reads it, so that buffered lines have reached
    // the file. The reset must wait until the reading is done.
    CloseItemLog();
    if (logging) SendItemLogReports();
    ResetItemLog();
    char body[1024];
    // snprintf cuts the text at the buffer size, so long names shorten the report instead of
    // overrunning it.
    std::snprintf(body, sizeof(body),
                  "Inven:%d,  Slot:%d  old item Type:%x, Id:%u, Name:%s \n NewItem Type:%x, Id:%u, %s  \n %s",
                  inven, slot, old->GetID().m_Type, old->GetID().m_ID, old->GetItemName().c_str(),
                  item->GetID().m_Type, item->GetID().m_ID, ScriptNameOf(item), label ? label : "");
    SendBugReport(kDuplicateReport, "set item slot duplicate", body);
    if (catalogue) catalogue->m_SlotDuplicateCode = kDuplicateReported;
}

int HalixItemSlotManager::SetItem(int inven, int slot, HalixItem* item, const char* label) {
    // Passing null does not empty a slot; that is the work of ClearSlotItem.
    if (!item) return 0;
    const HalixItem* old = GetItem(inven, slot);
    // Setting the same id again is normal and not reported. A different id in the slot is
    // reported, but the new item is still put there.
    if (old && !(old->GetID() == item->GetID())) ReportDuplicate(inven, slot, old, item, label);
    const int result = PutItem(inven, slot, item);
    // The item's own position changes only if it really went into the slot. LocateItem tries that
    // position first.
    if (result) {
        item->SetInven(inven);
        item->SetSlot(slot);
    }
    if (ShouldLog(label))
        WriteItemLog("SetItem Ret:%d %s id:%u To Inven:%d, slot:%d stack:%d [%s] \n", result,
                     item->GetItemName().c_str(), item->GetID().m_ID, inven, slot,
                     item->GetAttribute(kItemAttrStack), label);
    return result;
}

bool HalixItemSlotManager::LocateItem(const HalixItem* item, int* inven, int* slot) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The position recorded in the item is tried first and confirmed by pointer. If it is out of
    // date, the full scan below finds the item; when that fails too, the outputs stay unchanged,
    // so callers must look at the result.
    if (GetItem(item->GetInven(), item->GetSlot()) == item) {
        *inven = item->GetInven();
        *slot = item->GetSlot();
        return true;
    }
    for (int i = 0; i < GetInventoryCount(); ++i) {
        const int slots = GetSlotCount(i);
        for (int s = 0; s < slots; ++s)
            if (GetItem(i, s) == item) {
                *inven = i;
                *slot = s;
                return true;
            }
    }
    return false;
}

bool HalixItemSlotManager::ClearSlotItem(HalixItem* item, int line, const char* file, const char* label) {
    // With no item there is nothing to clear, but the weight is still brought up to date and the
    // call counts as a success.
    if (!item) {
        UpdateWeight();
        return true;
    }
    if (ShouldLog(label))
        WriteItemLog("ClearSlotItem  %s id:%u Item inven:%d, slot:%d  [%s] \n", item->GetItemName().c_str(),
                     item->GetID().m_ID, item->GetInven(), item->GetSlot(), label);
    // The mouse lets go of the item first, so it does not go on holding something that is no
    // longer in a slot.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->GetHeldItem() == item)
        mouse->ResetHeld();
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    const CItemScript* script = item->GetItemScript(line, file);
    if (!script) {
        char body[300];
        std::snprintf(body, sizeof(body), "ClearSlotItem Caller : [%s(%d)]", file ? file : "", line);
        SendBugReport(HalixItem::kMissingScriptReport, "item script null -- additional info", body);
        // Still emptied below: callers delete the item next.
    } else if (IsQuickSlotConsumableKind(script->GetAttribute(kItemAttrKind))) {
        // The search leaves out the item being cleared. If another of its type exists, the quick
        // slot is pointed at that one instead of being dropped.
        if (HalixItem* other = FindOtherItemOfType(item)) {
            if (hooks.replaceQuickSlotItem) hooks.replaceQuickSlotItem(item, other);
            int inven = -1;
            int slot = -1;
            if (LocateItem(item, &inven, &slot)) RemoveItem(inven, slot);
            return true;
        }
    }
    if (hooks.dropQuickSlotItem) hooks.dropQuickSlotItem(item);
    int inven = -1;
    int slot = -1;
    // The position is kept before the removal, because the steps below still need to know which
    // slot the item came from. An item that is in no slot skips the slot work but still gets the
    // general refresh.
    const bool held = LocateItem(item, &inven, &slot);
    if (held && inven == kEquipInven && hooks.equipMeshes) hooks.equipMeshes(m_pOwner, nullptr, item, slot);
    if (held) RemoveItem(inven, slot);
    // An empty bag inventory closes with its bag, so no inventory keeps pointing at a deleted bag.
    if (held && inven == kEquipInven && IsBagSlot(slot)) DeactivateInven(slot - kBagInvenOffset);
    // Effects and weapon animations are refreshed after the removal, so that they are worked out
    // from equipment that no longer has the item.
    Services().Skills().RefreshEntityStateEffect(m_pOwner);
    if (hooks.selectWeaponAnimations) hooks.selectWeaponAnimations(m_pOwner);
    UpdateWeight();
    return true;
}

void HalixItemSlotManager::DeleteSlotItem(HalixItem* item, int line, const char* file, const char* label) {
    if (!item) return;
    // The slot and the mouse give up the item before it is freed, since both keep plain pointers
    // to it. After this method the caller's own pointer is invalid too.
    ClearSlotItem(item, line, file, label);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetItem(item);
    delete item;
}

void HalixItemSlotManager::UpdateWeight() {
    {
        // The lock covers the sum only. The inner block ends before the weightChanged hook runs,
        // so the hook is not called with the lock held.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        int32_t total = 0;
        for (int inven = 0; inven < GetInventoryCount(); ++inven) {
            // Inventories that are closed or carry a flag do not add to the weight. In the others,
            // a stack of 10 at weight 3 adds 30.
            if (!IsInvenActive(inven) || GetInvenFlag(inven) != 0) continue;
            const int slots = GetSlotCount(inven);
            for (int slot = 0; slot < slots; ++slot)
                if (const HalixItem* item = GetItem(inven, slot))
                    total += item->GetAttribute(kItemAttrStack) * item->GetAttribute(kItemWeightAttr);
        }
        m_CarriedWeight = total;
    }
    if (const ItemSlotHooks& hooks = GetItemSlotHooks(); hooks.weightChanged) hooks.weightChanged();
}

bool HalixItemSlotManager::ConsumeStyleShopItem(HalixItem* item) {
    m_RequestPending = 0;
    if (item) {
        item->SetInUse(false);
        const int32_t stack = item->GetAttribute(kItemAttrStack);
        // A stack of 2 drops to 1 and the item stays; a stack of 1 or less deletes it. The in-use
        // mark was cleared above, so a remaining item can be used again at once.
        if (stack >= 2) {
            item->SetCurStack(stack - 1, "Sell LuckBag Item Result");
        } else {
            DeleteSlotItem(item, __LINE__, __FILE__, "Sell LuckBag Item Result");
        }
    }
    ResetDragState();
    UpdateWeight();
    return true;
}

int HalixItemSlotManager::SetEquipItem(int equipSlot, HalixItem* item, const char* label) {
    const int result = EquipNewItem(equipSlot, item);
    // Logged after the attempt, so the bag and slot in the line are what the item reports once
    // EquipNewItem has run.
    if (item && ShouldLog(label))
        WriteItemLog("Equip Ret:%d %s id:%u Item inven:%d, slot:%d, Equipslot:%d, [%s] \n", result,
                     item->GetItemName().c_str(), item->GetID().m_ID, item->GetInven(), item->GetSlot(),
                     equipSlot, label);
    return result;
}

int HalixItemSlotManager::EquipFromInvenLogged(int equipSlot, int inven, int slot, const char* label) {
    const int result = EquipFromInven(equipSlot, inven, slot);
    if (ShouldLog(label))
        WriteItemLog("Equip Ret:%d Item inven:%d, slot:%d, Equipslot:%d, [%s] \n", result, inven, slot,
                     equipSlot, label);
    return result;
}

int HalixItemSlotManager::UnequipToInvenLogged(int equipSlot, int inven, int slot, const char* label) {
    const HalixItem* before = GetItem(kEquipInven, equipSlot);
    // Name and id are copied before the move, so the log line does not depend on the item
    // afterwards. The name is only built when it will be logged.
    const std::string name = before && ShouldLog(label) ? before->GetItemName() : std::string();
    const uint32_t id = before ? before->GetID().m_ID : 0;
    const int result = UnequipToInven(equipSlot, inven, slot);
    if (!ShouldLog(label)) return result;
    if (before)
        WriteItemLog("UnEquip Ret:%d %s id:%u Item inven:%d, slot:%d, Equipslot:%d, [%s] \n", result,
                     name.c_str(), id, inven, slot, equipSlot, label);
    else
        WriteItemLog("UnEquip Ret:%d EquipSlot:%d Item NULL\n", result, equipSlot);
    return result;
}

int HalixItemSlotManager::SwapSlotsLogged(int inven, int slot1, int slot2, const char* label) {
    const HalixItem* a = GetItem(inven, slot1);
    const HalixItem* b = GetItem(inven, slot2);
    // Decided once and used both for copying the names and for writing. The names are taken before
    // the swap, so Item1 in the log is the one that stood in slot1.
    const bool log = ShouldLog(label);
    const std::string nameA = a && log ? a->GetItemName() : std::string();
    const std::string nameB = b && log ? b->GetItemName() : std::string();
    const uint32_t idA = a ? a->GetID().m_ID : 0;
    const uint32_t idB = b ? b->GetID().m_ID : 0;
    const int result = SwapSlots(inven, slot1, slot2);
    if (!log) return result;
    if (a && b)
        WriteItemLog(
            "ExchangeItem Ret:%d InvenItem1 %s id:%u inven:%d, slot:%d, Item2 %s id:%u slot2:%d [%s] \n",
            result, nameA.c_str(), idA, inven, slot1, nameB.c_str(), idB, slot2, label);
    else
        WriteItemLog("ExchangeItem Ret:%d  Inven:%d  Slot1:%d Slot2:%d Item NULL [%s]\n", result, inven,
                     slot1, slot2, label);
    return result;
}

void HalixItemSlotManager::DeleteEquippedItem(int equipSlot) {
    HalixItem* item = GetItem(kEquipInven, equipSlot);
    if (!item) return;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (hooks.equipMeshes) hooks.equipMeshes(m_pOwner, nullptr, item, equipSlot);
    // The bag's inventory points at the bag item, so it is reset while that item still exists. The
    // slot is emptied next, and the delete comes last.
    if (IsBagSlot(equipSlot)) ResetInven(equipSlot - kBagInvenOffset);
    RemoveItem(kEquipInven, equipSlot);
    Services().Skills().RefreshEntityStateEffect(m_pOwner);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetItem(item);
    delete item;
}

void HalixItemSlotManager::ReportMissingItem(const char* subject, const char* text, uint32_t type,
                                             uint32_t id) const {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The item itself is missing, so its name can only come from the script of its type; an
    // unknown type leaves the name empty.
    const CItemScript* script = catalogue ? catalogue->FindScript(type) : nullptr;
    char body[1024];
    std::snprintf(body, sizeof(body), "%s \r\n ItemName:%s, Type:%d, Id:%d", text ? text : "",
                  script ? script->m_Name.c_str() : "", static_cast<int>(type), static_cast<int>(id));
    SendBugReport(kMissingItemReport, subject ? subject : "", body);
}

bool HalixItemSlotManager::CanEquipInSlot(const HalixItem* item, uint32_t ownerTypeWord,
                                          int equipSlot) const {
    if (!item || IsRequestPending()) return false;
    // Only kind 1 in slot 6 depends on the owner's class; any other pairing passes here without a
    // further test.
    if (item->GetAttribute(kItemAttrKind) != 1 || equipSlot != 6) return true;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    // Clears the lowest seven bits and sets the 0x170000 bits: 0x00010085 becomes 0x00170080. Only
    // class index 0 may use the slot, and without the hook the answer is no.
    const uint32_t classWord = (ownerTypeWord & ~0x7Fu) | 0x170000u;
    return hooks.classIndexOf && hooks.classIndexOf(classWord) == 0;
}

HalixItemSlotManagerPool::HalixItemSlotManagerPool(size_t initial) {
    m_Free.reserve(initial);
    for (size_t i = 0; i < initial; ++i) m_Free.push_back(std::make_unique<HalixItemSlotManager>());
}

std::unique_ptr<HalixItemSlotManager> HalixItemSlotManagerPool::Take(NetEntityClass2* owner) {
    std::unique_ptr<HalixItemSlotManager> manager;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // An empty pool is refilled with kGrowCount managers, and one more is built for the
        // caller, so the stock is not reduced by this call.
        if (m_Free.empty()) {
            for (size_t i = 0; i < kGrowCount; ++i)
                m_Free.push_back(std::make_unique<HalixItemSlotManager>());
            manager = std::make_unique<HalixItemSlotManager>();
        } else {
            manager = std::move(m_Free.back());
            m_Free.pop_back();
        }
    }
    // Runs outside the lock. The manager has already left the pool, so no other thread can take
    // it, and others need not wait for the reset.
    manager->Reset(owner);
    return manager;
}

void HalixItemSlotManagerPool::Return(std::unique_ptr<HalixItemSlotManager> manager) {
    if (!manager) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    // The manager goes back as it is; its contents and owner pointer stay until the next Take
    // resets it.
    m_Free.push_back(std::move(manager));
}

size_t HalixItemSlotManagerPool::Available() const {
    // The number is exact only while the lock is held; another thread may change it before the
    // caller reads it.
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Free.size();
}
