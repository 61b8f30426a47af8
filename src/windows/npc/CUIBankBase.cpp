/*
 * Keeps the client's copy of the bank and turns clicks and drops on it into server requests. A
 * drag starts in PickUp, DropOnCell picks the request, and SendSlotRequest writes it; the cells
 * stay as they are until the matching reply arrives. The reply functions at the end find the
 * window, free the pending request, and only then change the cells or print an error. Each cell
 * owns its item while the mouse holds a bare pointer to it, so an item must leave the mouse before
 * it is deleted or handed out. Counts and money are typed into small inputs whose result is polled
 * from Update.
 */
#include "windows/npc/CUIBankBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/ReceiveRecords.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardInput.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "windows/market/CItemInventory.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kBankChatKind = 6;
constexpr int32_t kBankRefusedText = 2124;
constexpr int32_t kBankAmmoSplitText = 1905213;
constexpr int32_t kBankSplitText = 4004;
constexpr int32_t kBankMoneyText = 2118;
constexpr int32_t kBankReportCode = 3962;
constexpr int32_t kBankAttrKind = 0;
constexpr int32_t kBankAttrGrade = 1;
constexpr int32_t kBankAttrMaxStack = 10;
constexpr int32_t kBankInventoryWindow = 1;
// The count travels as one byte, so a larger split or merge is not sent at all rather than cut
// down: 300 would otherwise arrive as 44.
constexpr int32_t kBankMaxSentCount = 255;
constexpr size_t kBankRecordSize = 55;
// An open reply has room for this many records however few items the bank holds, so its size is
// fixed; the count byte tells how many of them to read. It equals kMaxSlots.
constexpr size_t kBankRecords = 108;
constexpr int32_t kBankManagerWindowId = 291;
constexpr int32_t kBankExpandedText = 70393;
constexpr int kBankResultChatKind = 12;

// The one of each kind the window manager built.
CUIBankBase* g_pNpcBankWindow = nullptr;
CUIBankBase* g_pBankManagerWindow = nullptr;

// Returns a reference so that the constructor and destructor can write the pointer as well as read
// it. Every id other than the bank manager's shares the NPC window's pointer.
CUIBankBase*& BankWindowOfId(int32_t id) {
    return id == kBankManagerWindowId ? g_pBankManagerWindow : g_pNpcBankWindow;
}
// These two limit the bug reports to one of each sort per run, since a bad contents reply could
// trip the same check for many records in a row.
bool g_BankSlotReported = false;
bool g_BankItemReported = false;

// A missing table or text gives an empty string, because building a std::string from a null
// pointer is undefined.
std::string BankText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void BankLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kBankChatKind);
}

void BankSound(const std::string& name) {
    if (!name.empty()) Services().Sound().PlayInterfaceSound(name.c_str());
}

// The Shift state of item drags: the inventory's (a seam tests set), else the keyboard's.
bool BankShiftHeld() {
    const CItemInventoryHooks& hooks = CItemInventory::Hooks();
    if (hooks.shiftHeld.IsSet()) return hooks.shiftHeld();
    const CKeyboardInput* keyboard = CKeyboardInput::GetInstance();
    return keyboard && keyboard->IsShiftHeld();
}

std::pair<int, int> BankMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

// Reads the low half first: the words 1 and 1 give 4294967297. It seeks by itself, so callers may
// read fields in whatever order they like, but the reader is left 8 bytes past `at`.
int64_t BankU64(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    return static_cast<int64_t>((high << 32) | low);
}

}  // namespace

// ---- the shared window state ----

CUIBankBase::CUIBankBase(CUIWindowMgr* windows, const Traits& traits)
    : CUIBase(traits.windowId), m_pWindows(windows), m_Traits(traits) {
    BankWindowOfId(traits.windowId) = this;
}

// The pointer is cleared only while it still names this window, so that a window built later under
// the same id keeps its registration.
CUIBankBase::~CUIBankBase() {
    ClearItems();
    if (BankWindowOfId(GetId()) == this) BankWindowOfId(GetId()) = nullptr;
}

// The feature is asked on each call and there is no fallback to the other window, so the result
// can be null and callers have to test it.
CUIBankBase* CUIBankBase::Find() {
    return CFeatureSwitch::Instance().IsEnabled(135) ? g_pBankManagerWindow : g_pNpcBankWindow;
}

// Walks the whole array and not just the slots below the slot count, so items are freed even if
// the count has changed since they were stored.
void CUIBankBase::ClearItems() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (std::unique_ptr<HalixItem>& item : m_Items) {
        // The mouse may still hold it on its way to the inventory.
        if (item && mouse && mouse->m_pHeldItem == item.get()) mouse->ResetHeld();
        item.reset();
    }
}

// Takes ownership at once, so each early return after this point deletes the item and the caller
// must not touch it again. `source` only ends up in the bug reports: 0 for a split, 1 for an open
// reply, 2 for a deposit.
void CUIBankBase::SetBankItem(HalixItem* item, int32_t slot, int32_t source) {
    if (!item) return;
    std::unique_ptr<HalixItem> owned(item);
    if (slot < 0 || slot >= m_SlotCount) {
        // Logged each time, while the bug report below goes out once.
        ClientLog("bank: item %u for slot %d outside the bank's %d slots dropped", item->GetID().m_ID, slot,
                  m_SlotCount);
        if (!g_BankSlotReported) {
            g_BankSlotReported = true;
            char body[512];
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(SLOT) Slot:%d not Empty..ItemName: %s(%u) %s(%d)", slot,
                          item->GetItemName().c_str(), item->GetID().m_ID, m_Traits.reportTag, source);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        return;
    }
    std::unique_ptr<HalixItem>& cell = m_Items[static_cast<size_t>(slot)];
    if (cell) {
        if (!g_BankItemReported) {
            g_BankItemReported = true;
            char body[512];
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(ITEM) Slot:%d not Empty..NewItemName: %s(%u)  OldItemName: "
                          "%s(%u)%s(%d)",
                          slot, item->GetItemName().c_str(), item->GetID().m_ID, cell->GetItemName().c_str(),
                          cell->GetID().m_ID, m_Traits.itemReportTag, source);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        // Goes through ReleaseBankItem instead of overwriting the cell, because that also takes
        // the old item off the mouse if it is being dragged.
        delete ReleaseBankItem(slot);
    }
    // The item carries its own slot number, which PickUp later reads as the source of a drag, so
    // it has to agree with the cell's index.
    owned->SetSlot(slot);
    owned->SetInUse(false);
    cell = std::move(owned);
}

// Moves a deposited item from the bags to the bank by id. If the bags do not let go of it the
// function stops, since otherwise two owners would hold the same item.
void CUIBankBase::AddItemToBank(uint32_t itemId, int32_t slot) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = slots ? slots->FindItemByID(itemId) : nullptr;
    if (!item) return;
    // The bags let go of it without deleting it: the bank owns it from here.
    if (!slots->ClearSlotItem(item, __LINE__, m_Traits.callerFile, "AddItemToBank")) return;
    if (!m_Traits.tracksRequests && CFeatureSwitch::Instance().IsEnabled(150) && item->GetTimeStamp() > 0.0)
        item->SetTimeStamp();
    SetBankItem(item, slot, 2);
}

// Both limits are needed: the slot count hides cells the player does not have, and kMaxSlots keeps
// the index inside the array. Reply bytes can name slots up to 255, and the functions that apply
// them rely on this check.
HalixItem* CUIBankBase::GetBankItem(int32_t slot) const {
    return slot >= 0 && slot < m_SlotCount && slot < kMaxSlots ? m_Items[static_cast<size_t>(slot)].get()
                                                               : nullptr;
}

// Empties the cell without deleting the item; a caller that ignores the result leaks it. The mouse
// is reset here because the new owner may delete the item at once, as the callers in this file do.
HalixItem* CUIBankBase::ReleaseBankItem(int32_t slot) {
    if (!GetBankItem(slot)) return nullptr;
    HalixItem* item = m_Items[static_cast<size_t>(slot)].release();
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->m_pHeldItem == item)
        mouse->ResetHeld();
    return item;
}

// A null item ends the loop before its first step and gives the slot count, the same answer as an
// item that is not in the bank. On success the item is not deleted: the caller's own pointer is
// then the one that must free or store it.
int32_t CUIBankBase::RemoveBankItem(const HalixItem* item) {
    for (int32_t slot = 0; item && slot < m_SlotCount && slot < kMaxSlots; ++slot)
        if (m_Items[static_cast<size_t>(slot)].get() == item) {
            ReleaseBankItem(slot);
            return slot;
        }
    return m_SlotCount;
}

// Only moves into an empty cell. Equal slots do nothing either, because the target is then the
// occupied source.
void CUIBankBase::MoveBankItem(int32_t source, int32_t target) {
    if (!GetBankItem(source) || target < 0 || target >= m_SlotCount || GetBankItem(target)) return;
    std::unique_ptr<HalixItem>& from = m_Items[static_cast<size_t>(source)];
    // The slot must be set before the move, as `from` is null afterwards.
    from->SetSlot(target);
    m_Items[static_cast<size_t>(target)] = std::move(from);
}

// Both counts are the final stack sizes and not differences: taking 20 from a stack of 50 arrives
// as 30 and 20. All checks and the creation come before the first SetCurStack, so a split that
// cannot be shown leaves the source stack untouched.
void CUIBankBase::SplitBankItem(uint32_t newId, int32_t source, int32_t sourceCount, int32_t target,
                                int32_t targetCount) {
    HalixItem* from = GetBankItem(source);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!from || !catalogue || target < 0 || target >= m_SlotCount || GetBankItem(target)) return;
    HalixItem* created = catalogue->CreateItemFromID(HalixID2(from->GetID().m_Type, newId));
    if (!created) return;
    from->SetCurStack(sourceCount, "Bank Split");
    created->SetCurStack(targetCount, "Bank Split");
    SetBankItem(created, target, 0);
}

// Counts are final sizes here too. Merging 60 into a stack of 30 arrives as 0 and 90, and the zero
// deletes the source item; if only 40 fitted, the source would stay with 20. With equal slots the
// source part is skipped, so the item is not deleted before its count is set.
void CUIBankBase::MergeBankItems(int32_t source, int32_t sourceCount, int32_t target, int32_t targetCount) {
    HalixItem* to = GetBankItem(target);
    if (HalixItem* from = GetBankItem(source); from && from != to) {
        if (sourceCount != 0)
            from->SetCurStack(sourceCount, "Bank Merge");
        else
            delete ReleaseBankItem(source);
    }
    if (to) to->SetCurStack(targetCount, "Bank Merge");
}

void CUIBankBase::SwapBankItems(int32_t a, int32_t b) {
    HalixItem* first = GetBankItem(a);
    HalixItem* second = GetBankItem(b);
    if (!first || !second || a == b) return;
    // Exchanges only the owners, so both pointers taken above stay valid: `first` now sits in cell
    // b and `second` in cell a, which is why the slot numbers are set crosswise.
    std::swap(m_Items[static_cast<size_t>(a)], m_Items[static_cast<size_t>(b)]);
    first->SetSlot(b);
    second->SetSlot(a);
}

// Maps a result code to a text id. Codes 2 to 10 give 2102 to 2110, 11 and 12 share 2111, and 13
// to 17 continue at 2112 to 2116 because of that shared text. Code 1 also plays a voice, and codes
// without a text, such as 18, are printed as a number.
void CUIBankBase::PrintBankError(int32_t code) {
    int32_t text = 0;
    if (code == 1) {
        text = 2101;
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    } else if (code >= 2 && code <= 10) {
        text = code + 2100;
    } else if (code == 11 || code == 12) {
        text = 2111;
    } else if (code >= 13 && code <= 17) {
        text = code + 2099;
    } else if (code == 22) {
        text = 2911;
    } else if (code == 23) {
        text = 2124;
    } else if (code == 31) {
        text = 5610;
    } else if (code == 33) {
        text = 2136;
    } else if (code == 40) {
        text = 2912;
    }
    if (text != 0) {
        BankLine(BankText(text));
        return;
    }
    // Both windows name a code without a text the same way.
    char line[64];
    std::snprintf(line, sizeof line, "Undefined Error EBANK : [%d]", code);
    BankLine(line);
}

// A null item counts as refused, without a line in the chat. The kind and grade tests print the
// refusal text themselves, so callers need not add one.
bool CUIBankBase::IsItemRefused(const HalixItem* item) {
    if (!item) return true;
    const int32_t kind = item->GetAttribute(kBankAttrKind);
    const int32_t grade = item->GetAttribute(kBankAttrGrade);
    if (kind == 43 || kind == 44 || kind == 45 || kind == 110 || grade == 5 || grade == 9 || grade == 10 ||
        grade == 12 || grade == 14) {
        BankLine(BankText(kBankRefusedText));
        return true;
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // This test does not receive `item`; it fits callers that pass the item being dragged, as
    // DropOnCell does. Nothing is printed here when it refuses.
    return catalogue && catalogue->IsCursorItemBound();
}

// False when the owner is null, is not found in the scene or is not a NetEntityClass2, and also
// when there is no local player, so a vanished NPC counts as out of range. The limit itself is
// still in range: an offset of (600, 0, 800) is exactly 1000 and passes.
bool CUIBankBase::IsNpcInRange() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* npc =
        scene && !m_Owner.IsNull() ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(m_Owner)) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!npc || !player) return false;
    const D3DXVECTOR3 a = npc->GetPosition(), b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcRange;
}

// Sends ten bytes: type and id, four each with the low byte first, then inventory and slot. A
// second request is refused while one is pending.
bool CUIBankBase::SendRemoteOpen(const HalixItem& item) {
    if (m_OpenPending) return false;
    std::vector<uint8_t> body;
    for (uint32_t v : {item.GetID().m_Type, item.GetID().m_ID})
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    body.push_back(static_cast<uint8_t>(item.GetInven()));
    body.push_back(static_cast<uint8_t>(item.GetSlot()));
    const uint16_t id =
        CFeatureSwitch::Instance().IsEnabled(100) ? kRemoteOpenExchangeMessage : kRemoteOpenMessage;
    // The state changes only after a successful send, so a failed one leaves the owner alone and
    // can be tried again. The owner is then cleared because no NPC stands behind this bank, and
    // the item id is kept for the refusal reply, which looks the item up by it.
    if (SendItemMessage(id, body.data(), body.size()) != 0) return false;
    m_Owner = HalixID2();
    m_Exchange.banker = HalixID2();
    m_OpenPending = 1;
    m_RemoteItem = item.GetID();
    return true;
}

// Opens at the mouse and replaces a money input that is already open. The input knows nothing of
// the direction, so m_MoneyDeposit keeps it until FinishMoneyInput picks the request.
bool CUIBankBase::OpenMoneyInput(bool deposit) {
    const auto [mx, my] = BankMouse();
    m_pMoneyInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    m_pMoneyInput->Reset(BankText(kBankMoneyText).c_str());
    m_pMoneyInput->Show();
    m_MoneyDeposit = deposit ? 1 : 0;
    return true;
}

// Does not store the slots: DropOnCell must have set m_MoveSource and m_MoveTarget before, and
// they must stay set until UpdateSplitInput reads them.
void CUIBankBase::OpenSplitInput(HalixItem* item) {
    const auto [mx, my] = BankMouse();
    m_pSplitInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    const std::string message = item->GetItemName() + BankText(kBankSplitText);
    m_pSplitInput->Reset(message.c_str());
    m_pSplitInput->Show();
}

void CUIBankBase::FinishMoneyInput() {
    // The amount is read before the input is destroyed. Closing it first also makes sure that one
    // confirmation sends one request, although both a mouse release and Update may notice it.
    const int64_t amount = m_pMoneyInput ? m_pMoneyInput->m_Count : 0;
    m_pMoneyInput.reset();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Zero goes to the library too: it refuses a withdrawal of nothing with its text.
    if (!slots || amount < 0) return;
    // The 64-bit amount goes out as two halves: 5000000000 becomes low 705032704 and high 1.
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(amount));
    const auto high = static_cast<uint32_t>(static_cast<uint64_t>(amount) >> 32);
    if (m_MoneyDeposit)
        slots->TryDepositMoney(low, high, m_Owner.m_Type, m_Owner.m_ID);
    else
        slots->TryWithdrawMoney(low, high, m_Owner.m_Type, m_Owner.m_ID);
}

// The slot manager's flag covers its own requests; m_BankRequest is added for the window that
// tracks its own. Replies clear both in BankMoveReply, so a reply path that skipped it would block
// further moves.
bool CUIBankBase::CanSendSlotRequest() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !slots->IsRequestPending() && !m_BankRequest;
}

void CUIBankBase::MarkSent() {
    if (m_Traits.tracksRequests) m_BankRequest = 1;
}

// Builds and sends a move, split, merge or swap, and returns false if nothing was sent. The body
// is the owner id, the item id except for a swap, and the two slots, plus a count for a split or
// merge: 10 bytes for a move, 11 for a split or merge, 6 for a swap.
bool CUIBankBase::SendSlotRequest(uint16_t id, int32_t source, int32_t target, int32_t count,
                                  int32_t targetEnd) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = GetBankItem(source);
    // Without `targetEnd` the target has to lie below the slot count. A caller may pass a higher
    // end to reach past it, but not past kMaxSlots.
    const int32_t end = targetEnd < 0 ? m_SlotCount : std::min(targetEnd, int32_t{kMaxSlots});
    if (!slots || !item || target < 0 || target >= end) return false;
    std::vector<uint8_t> body;
    auto u32 = [&body](uint32_t v) {
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(m_Owner.m_ID);
    if (id != kSwapMessage) u32(item->GetID().m_ID);
    body.push_back(static_cast<uint8_t>(source));
    body.push_back(static_cast<uint8_t>(target));
    if (id == kSplitMessage || id == kMergeMessage) {
        // One byte on the wire: never more than 255. The server weighs the count against the stack.
        if (count < 1 || count > kBankMaxSentCount) return false;
        body.push_back(static_cast<uint8_t>(count));
    }
    // The window is marked as waiting only after the send worked; marking it earlier would lock
    // the bank with no reply coming to unlock it.
    if (!slots->SendPlainRequest(id, body.data(), body.size())) return false;
    MarkSent();
    return true;
}

// The item stays in its cell while dragged; the mouse only gets a pointer, the source slot and the
// owner. An item without a script cannot be picked up.
void CUIBankBase::PickUp(int32_t slot) {
    HalixItem* item = GetBankItem(slot);
    const CItemScript* script = item ? item->GetScript() : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!script || !mouse) return;
    BankSound(script->m_Sound1);
    mouse->PickUpItem(item, CMouseHandler::kHeldBankItem);
    mouse->SetSourceSlot(item->GetSlot());
    mouse->SetSourceOwnerId(m_Owner);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && catalogue)
        cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
}

// Handles two kinds of drag: an item that GetHeldItem returns is deposited, and a bank item is
// moved within the bank. True means the drop is dealt with here; the slot requests at the end
// return false even when sent, and leave the held item on the mouse.
bool CUIBankBase::DropOnCell(int32_t slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!mouse || !slots) return false;
    if (HalixItem* held = mouse->GetHeldItem()) {
        if (held->GetInven() == 0) return false;
        // Refusals before the send leave the item on the mouse. Once the deposit has been tried,
        // the mouse is reset whether or not the request went out. The bank cell is filled later,
        // through AddItemToBank.
        if (IsItemRefused(held) || GetBankItem(slot) || m_BankRequest) return false;
        if (slots->TryDepositToBank(held, m_Owner.m_Type, m_Owner.m_ID, slot, -1)) {
            MarkSent();
            if (const CItemScript* script = held->GetScript()) BankSound(script->m_Sound2);
        }
        mouse->ResetHeld();
        return true;
    }
    if (mouse->GetHeldKind() != CMouseHandler::kHeldBankItem) return false;
    HalixItem* held = mouse->m_pHeldItem;
    const CItemScript* script = held ? held->GetScript() : nullptr;
    // A drop on the slot it came from just puts the item down; without this test it would go on as
    // a swap or merge with itself.
    if (!held || !script || mouse->m_SourceSlot == slot) {
        mouse->ResetHeld();
        return true;
    }
    // Remembered for the split input, which may be answered many frames later. The paths that send
    // at once clear both slots again at the end.
    m_MoveSource = mouse->m_SourceSlot;
    m_MoveTarget = slot;
    const int32_t maxStack = held->GetAttribute(kBankAttrMaxStack);
    const int32_t stack = held->GetCurStack();
    // Shift on a stack of at least two asks for a count instead of moving the whole stack. It
    // works over an occupied slot too, where UpdateSplitInput turns it into a partial merge.
    if (maxStack > 1 && stack > 1 && BankShiftHeld()) {
        const int32_t kind = held->GetAttribute(kBankAttrKind);
        if (kind == 29 || kind == 30) {
            BankLine(BankText(kBankAmmoSplitText));
            return false;
        }
        OpenSplitInput(held);
        return true;
    }
    // The target decides the request: empty is a move, another type a swap, and the same type a
    // merge if everything fits. With a maximum of 100, 60 onto 30 merges, while 80 onto 30 makes
    // 110 and swaps instead. While a request is pending nothing is sent and the drop has no
    // effect.
    if (CanSendSlotRequest()) {
        const HalixItem* target = GetBankItem(slot);
        bool sent;
        if (!target)
            sent = SendSlotRequest(kMoveMessage, m_MoveSource, slot, 0);
        else if (target->GetID().m_Type != held->GetID().m_Type)
            sent = SendSlotRequest(kSwapMessage, m_MoveSource, slot, 0);
        else if (maxStack >= 2 && maxStack >= stack + target->GetCurStack())
            sent = SendSlotRequest(kMergeMessage, m_MoveSource, slot, stack);
        else
            sent = SendSlotRequest(kSwapMessage, m_MoveSource, slot, 0);
        if (sent) BankSound(script->m_Sound2);
    }
    ResetMove();
    return false;
}

// Result 0 means the player is still typing and 1 means confirmed; other results only close the
// input. A count of zero or above 255, a source that has gone, or a target now holding another
// type closes it without sending.
void CUIBankBase::UpdateSplitInput() {
    if (!m_pSplitInput) return;
    const int32_t result = m_pSplitInput->GetDialogResult();
    if (result == 0) return;
    if (result == 1) {
        const int64_t count = m_pSplitInput->m_Count;
        const HalixItem* source = GetBankItem(m_MoveSource);
        if (count > 0 && count <= kBankMaxSentCount && source && m_MoveTarget >= 0 &&
            m_MoveTarget < m_SlotCount) {
            // The input stays up until the pending request is answered.
            if (!CanSendSlotRequest()) return;
            // The target is looked up now and not at the drop, because replies may have filled or
            // emptied the cell while the input was open.
            const HalixItem* target = GetBankItem(m_MoveTarget);
            if (!target)
                SendSlotRequest(kSplitMessage, m_MoveSource, m_MoveTarget, static_cast<int32_t>(count));
            else if (target->GetID().m_Type == source->GetID().m_Type)
                SendSlotRequest(kMergeMessage, m_MoveSource, m_MoveTarget, static_cast<int32_t>(count));
        }
    }
    m_pSplitInput.reset();
    ResetMove();
}

// An open input that does not take the press still returns 0 instead of -1, so the window behind
// it does not react. The split input is only asked when the mouse is over it.
int CUIBankBase::InputsLButtonDown() {
    if (m_pMoneyInput && m_pMoneyInput->OnLButtonDown()) return 1;
    if (m_pSplitInput && m_pSplitInput->IsMouseOver() && m_pSplitInput->OnLButtonDown()) return 1;
    return HasInput() ? 0 : -1;
}

int CUIBankBase::InputsLButtonUp() {
    // The money input is finished right at the release; the split input's result waits for
    // UpdateSplitInput on the next Update.
    if (m_pMoneyInput && m_pMoneyInput->OnLButtonUp()) {
        if (m_pMoneyInput->GetDialogResult() == 1)
            FinishMoneyInput();
        else if (m_pMoneyInput->GetDialogResult() == 2)
            m_pMoneyInput.reset();
        return 1;
    }
    if (m_pSplitInput && m_pSplitInput->OnLButtonUp()) return 1;
    if (HasInput()) return 0;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A marked drop starts a deposit: the amount is asked for first, and the mouse can let go at
    // once because the input holds what is needed from here.
    if (mouse && mouse->IsDropMarked()) {
        OpenMoneyInput(true);
        mouse->ResetHeld();
        return 1;
    }
    return -1;
}

void CUIBankBase::InputsMouseMove() {
    if (!m_pMoneyInput) return;
    m_pMoneyInput->OnMouseMove();
    if (m_pMoneyInput->IsMouseOver())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
}

void CUIBankBase::DrawInputs() {
    if (m_pMoneyInput)
        m_pMoneyInput->Draw();
    else if (m_pSplitInput)
        m_pSplitInput->Draw();
}

bool CUIBankBase::InputsMouseOver() {
    return (m_pMoneyInput && m_pMoneyInput->IsMouseOver()) || (m_pSplitInput && m_pSplitInput->IsMouseOver());
}

// The count is printed only for stacks above one, in a strip along the lower part of the cell: for
// a cell at (100, 200) it spans 102 to 132 across and 222 to 232 down.
void CUIBankBase::DrawItem(HalixItem* item, int x, int y) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, x, y, 2);
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() > 1) {
        const RECT rect{x + 2, y + 22, x + 32, y + 32};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
    }
}

void CUIBankBase::Update(float elapsedSeconds) {
    // A remotely opened bank skips the range test, since its owner is null and IsNpcInRange would
    // fail on every update. The window is closed through the window manager and not by hiding it
    // here.
    if (!m_OpenedRemotely && m_Visible && !IsNpcInRange() && m_pWindows)
        m_pWindows->RequestCloseWindow(GetId());
    if (m_pMoneyInput) {
        m_pMoneyInput->Update(elapsedSeconds);
        const int32_t result = m_pMoneyInput->GetDialogResult();
        if (result == 1)
            FinishMoneyInput();
        else if (result == 2)
            m_pMoneyInput.reset();
    }
    if (m_pSplitInput) {
        m_pSplitInput->Update(elapsedSeconds);
        UpdateSplitInput();
    }
}

// The items are dropped because the next open reply brings the full contents again. The pending
// flag is cleared too; otherwise SendRemoteOpen would keep refusing after a close.
void CUIBankBase::Hide() {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetRemoteBankFlag(false);
    m_OpenPending = 0;
    ClearItems();
    m_pMoneyInput.reset();
    m_Exchange.setAside = 0;
    m_OpenedRemotely = 0;
    CUIBase::Hide();
}

// ---- read functions ----

bool IsBankSlotCount(int32_t count) {
    return count == 54 || count == 72 || count == 90 || count == 108;
}

bool ReadBankOpenReply(const std::vector<uint8_t>& body, size_t at, bool withExchange, BankOpenReply& out) {
    // The position of the first record. Eight bytes of money, the slot count and the item count
    // make 10, and the exchange number adds 8 more. At 1 this gives 11 or 19, at 12 it gives 22 or
    // 30.
    const size_t header = at + (withExchange ? 18 : 10);
    // All 108 records must be present, even for an empty bank, so a plain reply needs 11 + 108 *
    // 55 = 5951 bytes. This one test covers every fixed index used below.
    if (body.empty() || body.size() < header + kBankRecords * kBankRecordSize) return false;
    ByteReader r(body.data(), body.size());
    out.result = body[0];
    out.money = BankU64(r, at);
    out.slotCount = body[at + 8];
    out.hasExchange = withExchange;
    out.exchange = withExchange ? BankU64(r, at + 9) : 0;
    // The item count is the last header byte. It is capped at the number of records checked above,
    // so a count of 200 reads 108 and stays inside the body.
    const size_t count = std::min<size_t>(body[header - 1], kBankRecords);
    out.recordOffsets.clear();
    for (size_t i = 0; i < count; ++i) out.recordOffsets.push_back(header + i * kBankRecordSize);
    return true;
}

namespace {

// Fills the bank from a successful reply and opens it (parameter 1: opened remotely) with the inventory.
void FillBank(CUIBankBase& bank, const std::vector<uint8_t>& body, const BankOpenReply& reply,
              int32_t parameter) {
    bank.ClearItems();
    bank.SetMoney(reply.money);
    // The slot count must be set before the records are stored, because SetBankItem deletes items
    // whose slot lies outside it.
    bank.SetSlotCount(reply.slotCount);
    if (reply.hasExchange) bank.ExchangeNumbers().exchangeable = reply.exchange;
    ByteReader r(body.data(), body.size());
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    for (size_t at : reply.recordOffsets) {
        const GR_Item record = ReadItemRecordAt(r, at);
        if (catalogue) bank.SetBankItem(catalogue->CreateItemFromGR(record), record.slot, 1);
    }
    bank.SetOpenPending(false);
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) {
        windows->OpenWindowById(bank.GetId(), parameter);
        windows->OpenWindowById(kBankInventoryWindow, 0);
    }
}

int ReadBankOpen(CPacketReader* reader, bool withExchange) {
    const size_t size = (withExchange ? 19 : 11) + kBankRecords * kBankRecordSize;
    static_assert(BankContentsRecord::kSize == 11 + kBankRecords * kBankRecordSize);
    const std::vector<uint8_t> body = withExchange
                                          ? ReadItemReplyBody(reader, size, "bank contents")
                                          : ReadItemRecordBody<BankContentsRecord>(reader, "bank contents");
    CUIBankBase* bank = CUIBankBase::Find();
    if (!bank) return 0;
    BankOpenReply reply;
    // The contents start at 1, after the result byte.
    if (!ReadBankOpenReply(body, 1, withExchange, reply)) {
        // A cut reply opens nothing, but the window stops waiting for it.
        bank->SetOpenPending(false);
        return 0;
    }
    if (reply.result != 0) {
        CUIBankBase::PrintBankError(reply.result);
        bank->SetOpenPending(false);
        return 0;
    }
    FillBank(*bank, body, reply, 0);
    return 0;
}

// The remote open replies: item type, id, inventory, slot and stack left of the used item, then the
// contents. Either way the used item is released; on success it is used up by one.
int ReadRemoteBankOpen(CPacketReader* reader, bool withExchange) {
    const size_t size = (withExchange ? 30 : 22) + kBankRecords * kBankRecordSize;
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, size, "remote bank contents");
    CUIBankBase* bank = CUIBankBase::Find();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!bank) return 0;
    BankOpenReply reply;
    // A cut reply fails as a refusal without a code: the remembered item and the window are freed.
    const bool read = ReadBankOpenReply(body, 12, withExchange, reply);
    if (!read || reply.result != 0) {
        if (read) HalixItemManager::ShowItemErrorCode(reply.result);
        bank->SetOpenPending(false);
        const HalixItem* used =
            slots && !bank->GetRemoteItem().IsNull() ? slots->FindItemByID2(bank->GetRemoteItem()) : nullptr;
        // On a refusal the item's present values are passed back, stack included, so nothing is
        // used up. They come from the remembered id and not from the body, which may be empty
        // here. ForgetRemoteItem has to wait until this lookup is done.
        if (used)
            slots->UseRemoteBankItemResult(used->GetID().m_Type, used->GetID().m_ID, used->GetInven(),
                                           used->GetSlot(), used->GetCurStack(), true);
        bank->ForgetRemoteItem();
        return 0;
    }
    FillBank(*bank, body, reply, 1);
    bank->ForgetRemoteItem();
    ByteReader r(body.data(), body.size());
    r.Seek(1);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    // On success the item is named by the reply itself, and byte 11 is the stack that remains.
    if (slots) slots->UseRemoteBankItemResult(type, id, body[9], body[10], body[11], false);
    return 0;
}

// The move replies first free the item slot manager, then print an error or apply the change. A cut
// reply is not applied, but the request it answers still ends.
CUIBankBase* BankMoveReply(const std::vector<uint8_t>& body) {
    // Freed before anything can return, so that a missing window, a cut body or an error code does
    // not keep later requests blocked. Null tells the caller to leave the body alone, which makes
    // its fixed indexes valid only for a non-null result.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
    CUIBankBase* bank = CUIBankBase::Find();
    if (!bank) return nullptr;
    bank->ClearBankRequest();
    if (body.empty()) return nullptr;
    if (body[0] != 0) {
        CUIBankBase::PrintBankError(body[0]);
        return nullptr;
    }
    return bank;
}

}  // namespace

int Unflat_1D2A(CPacketReader* reader) {
    return ReadBankOpen(reader, false);
}

int Unflat_1D2B(CPacketReader* reader) {
    return ReadBankOpen(reader, true);
}

int Unflat_1448(CPacketReader* reader) {
    return ReadRemoteBankOpen(reader, false);
}

int Unflat_1449(CPacketReader* reader) {
    return ReadRemoteBankOpen(reader, true);
}

int Unflat_1D12(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "bank enlargement");
    // The NPC bank window's answer only.
    CUIBankBase* bank = CFeatureSwitch::Instance().IsEnabled(135) ? nullptr : g_pNpcBankWindow;
    if (body.empty() || !bank) return 0;
    if (body[0] != 0) {
        CUIBankBase::PrintBankError(body[0]);
        return 0;
    }
    // Six more cells, within the window's own.
    bank->SetSlotCount(bank->GetSlotCount() + 6);
    return 0;
}

// The bank expansion item's reply: the item is used up and the bank takes its new slot count.
int Unflat_1444(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "bank expansion item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The request is answered whatever the window or a cut body: the item is free again.
    if (slots) slots->FinishRequest();
    if (body.empty()) return 0;
    CUIBankBase* bank = g_pBankManagerWindow;
    if (!bank) return 0;
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    Services().Chat().AddSystemMessage(BankText(kBankExpandedText).c_str(), kBankResultChatKind);
    // The used item goes from its slot and is freed with it.
    if (HalixItem* used = slots ? slots->GetItem(body[9], body[10]) : nullptr) {
        slots->DeleteSlotItem(used, __LINE__, __FILE__, "Use Bank Expansion Item");
        slots->UpdateWeight();
    }
    bank->SetSlotCount(body[11]);
    return 0;
}

// The body is the new balance alone, without a result byte, so it replaces the old amount. It does
// not end a pending slot request.
int Unflat_1D13(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 8, "bank money");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    if (CUIBankBase* bank = CUIBankBase::Find()) bank->SetMoney(BankU64(r, 0));
    return 0;
}

int Unflat_1D14(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 3, "bank move");
    if (CUIBankBase* bank = BankMoveReply(body)) bank->MoveBankItem(body[1], body[2]);
    return 0;
}

// After the result come the new item's id in bytes 1 to 4, then source slot, source count, target
// slot and target count.
int Unflat_1D15(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "bank split");
    if (CUIBankBase* bank = BankMoveReply(body)) {
        ByteReader r(body.data(), body.size());
        r.Seek(1);
        const uint32_t newId = r.U32();
        bank->SplitBankItem(newId, body[5], body[6], body[7], body[8]);
    }
    return 0;
}

// Unlike the split reply there is no id, so the slots and counts start right at byte 1, in the
// same order.
int Unflat_1D16(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 5, "bank merge");
    if (CUIBankBase* bank = BankMoveReply(body)) bank->MergeBankItems(body[1], body[2], body[3], body[4]);
    return 0;
}

int Unflat_1D17(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 3, "bank swap");
    if (CUIBankBase* bank = BankMoveReply(body)) bank->SwapBankItems(body[1], body[2]);
    return 0;
}

// The move, split, merge, swap and remote open replies carry the same numbers as their requests,
// so the ids here must stay in step with the constants in CUIBankBase.
int RegisterBankMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D12, nullptr, nullptr, "Unflat_1D12", Unflat_1D12},
        {0x1D13, nullptr, nullptr, "Unflat_1D13", Unflat_1D13},
        {0x1D14, nullptr, nullptr, "Unflat_1D14", Unflat_1D14},
        {0x1D15, nullptr, nullptr, "Unflat_1D15", Unflat_1D15},
        {0x1D16, nullptr, nullptr, "Unflat_1D16", Unflat_1D16},
        {0x1D17, nullptr, nullptr, "Unflat_1D17", Unflat_1D17},
        {0x1D2A, nullptr, nullptr, "Unflat_1D2A", Unflat_1D2A},
        {0x1D2B, nullptr, nullptr, "Unflat_1D2B", Unflat_1D2B},
        {0x1448, nullptr, nullptr, "Unflat_1448", Unflat_1448},
        {0x1449, nullptr, nullptr, "Unflat_1449", Unflat_1449},
        {0x1444, nullptr, nullptr, "Unflat_1444", Unflat_1444},
    };
    return RegisterMessageFunctions(kFunctions);
}
