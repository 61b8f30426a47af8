/*
 * Keeps an array of item inventories, each with up to 140 slot pointers, under one recursive lock.
 * An inventory accepts items only while active, that is, built-in or with a bag item attached.
 * Manager methods resolve an index through At, which checks the range, or Active, which also
 * checks the state, then work on the InventoryBag found. Neither lookup locks, so callers that go
 * on to use the pointer must hold m_Lock. m_ItemCount has to match the filled slots, because
 * resizing and releasing rely on it.
 */
#include "item/CInventorySlotManager.h"

#include <new>
#include <utility>

#include "item/HalixItem.h"
#include "tables/CItemScript.h"

namespace {
// This 28 is a value of the item's kind attribute, while the 28 below is an attribute index; the
// two only share a number.
constexpr int32_t kInvenBagKind = 28;
constexpr int32_t kInvenBagCapacityAttr = 28;
constexpr int32_t kInvenBagFlagAAttr = 56;
constexpr int32_t kInvenBagFlagBAttr = 57;
}  // namespace

// Forgets the pointers without deleting the items, so ownership must already lie elsewhere;
// DeleteItems is the call that destroys them.
void InventoryBag::Clear() {
    *this = InventoryBag{};
}

int32_t InventoryBag::DeleteItems() {
    // Walks the whole array rather than m_Capacity slots, so nothing is left behind whatever the
    // capacity says.
    for (HalixItem*& item : m_Slots) {
        delete item;
        item = nullptr;
    }
    // The bag item is only forgotten, as it belongs to an equipment slot; an inventory that was
    // active through it alone turns inactive here.
    m_pBagItem = nullptr;
    m_ItemCount = 0;
    m_FlagA = 0;
    m_FlagB = 0;
    return m_Capacity;
}

void InventoryBag::Reset() {
    DeleteItems();
    m_BuiltIn = 0;
    m_Capacity = 0;
}

bool InventoryBag::SetCapacity(int32_t capacity) {
    if (capacity < 0 || capacity > kMaxSlots || m_ItemCount > 0) return false;
    for (int32_t i = 0; i < m_Capacity && i < kMaxSlots; ++i)
        if (m_Slots[static_cast<size_t>(i)]) return false;
    m_Slots.fill(nullptr);
    m_Capacity = capacity;
    return true;
}

bool InventoryBag::AttachBagItem(HalixItem* bag) {
    if (!bag || m_pBagItem || bag->GetAttribute(kItemAttrKind) != kInvenBagKind) return false;
    const int32_t capacity = bag->GetAttribute(kInvenBagCapacityAttr);
    // SetCapacity runs before the other fields change, so a refusal leaves the inventory as it
    // was: a bag with capacity 150 fails the 140 limit and nothing is attached.
    if (capacity <= 0 || !SetCapacity(capacity)) return false;
    m_FlagA = bag->GetAttribute(kInvenBagFlagAAttr);
    m_FlagB = bag->GetAttribute(kInvenBagFlagBAttr);
    m_pBagItem = bag;
    return true;
}

bool InventoryBag::Release() {
    if (m_BuiltIn || m_ItemCount > 0) return false;
    m_Capacity = 0;
    m_Slots.fill(nullptr);
    m_pBagItem = nullptr;
    m_FlagA = 0;
    m_FlagB = 0;
    return true;
}

HalixItem* InventoryBag::GetAt(int32_t slot) const {
    return slot >= 0 && slot < m_Capacity ? m_Slots[static_cast<size_t>(slot)] : nullptr;
}

bool InventoryBag::SwapSlots(int32_t a, int32_t b) {
    // Both slots must be filled, so moving into an empty one fails here. The items' own slot
    // numbers are not updated.
    if (!GetAt(a) || !GetAt(b)) return false;
    std::swap(m_Slots[static_cast<size_t>(a)], m_Slots[static_cast<size_t>(b)]);
    return true;
}

CInventorySlotManager::CInventorySlotManager(int inventoryCount) {
    CreateInvens(inventoryCount);
}

CInventorySlotManager::~CInventorySlotManager() {
    FreeInvens();
}

int CInventorySlotManager::CreateInvens(int count) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (count <= 0) return 0;
    // A failed allocation gives null instead of throwing, and the count of 0 then makes At refuse
    // each index.
    m_Invens.reset(new (std::nothrow) InventoryBag[static_cast<size_t>(count)]());
    m_Count = m_Invens ? count : 0;
    return m_Invens ? 1 : 0;
}

void CInventorySlotManager::FreeInvens() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // InventoryBag has no destructor that deletes items, so this must come before the array goes.
    // A second call finds a count of 0 and deletes nothing.
    for (int i = 0; i < m_Count; ++i) m_Invens[static_cast<size_t>(i)].DeleteItems();
    m_Invens.reset();
    m_Count = 0;
}

InventoryBag* CInventorySlotManager::At(int inven) {
    return inven >= 0 && inven < m_Count ? &m_Invens[static_cast<size_t>(inven)] : nullptr;
}

InventoryBag* CInventorySlotManager::Active(int inven) {
    InventoryBag* bag = At(inven);
    return bag && bag->IsActive() ? bag : nullptr;
}

const InventoryBag* CInventorySlotManager::Active(int inven) const {
    return const_cast<CInventorySlotManager*>(this)->Active(inven);
}

bool CInventorySlotManager::IsInvenActive(int inven) const {
    return Active(inven) != nullptr;
}

int CInventorySlotManager::ActivateInven(int inven, int capacity) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = At(inven);
    // An inventory that is already active keeps its capacity. The return value is 0 in either
    // case, so success shows only through the inventory's state.
    if (bag && capacity > 0 && !bag->m_BuiltIn && !bag->m_pBagItem) {
        bag->m_BuiltIn = 1;
        bag->SetCapacity(capacity);
    }
    return 0;
}

int CInventorySlotManager::DeactivateInven(int inven) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = At(inven);
    return bag && bag->Release() ? 1 : 0;
}

void CInventorySlotManager::ResetInven(int inven) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (InventoryBag* bag = At(inven)) bag->Reset();
}

int CInventorySlotManager::FindEmptySlot(int inven) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const InventoryBag* bag = Active(inven);
    if (!bag) return -1;
    for (int32_t i = 0; i < bag->m_Capacity; ++i)
        if (!bag->m_Slots[static_cast<size_t>(i)]) return i;
    return -1;
}

int CInventorySlotManager::GetSlotCount(int inven) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const InventoryBag* bag = Active(inven);
    return bag ? bag->m_Capacity : 0;
}

int CInventorySlotManager::GetItemCount(int inven) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const InventoryBag* bag = Active(inven);
    return bag ? bag->m_ItemCount : 0;
}

int CInventorySlotManager::GetInvenFlag(int inven) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const InventoryBag* bag = Active(inven);
    return bag ? bag->m_FlagA : 0;
}

int CInventorySlotManager::GetInvenFlag2(int inven) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const InventoryBag* bag = Active(inven);
    return bag ? bag->m_FlagB : 0;
}

int CInventorySlotManager::SetInvenFlag(int inven, int value) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = Active(inven);
    if (!bag) return 0;
    bag->m_FlagA = value;
    return 1;
}

int CInventorySlotManager::SetInvenFlag2(int inven, int value) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = Active(inven);
    if (!bag) return 0;
    bag->m_FlagB = value;
    return 1;
}

// Takes ownership only on 1; on 0 the caller still holds the item. The item's own inventory and
// slot numbers are left to the caller.
int CInventorySlotManager::PutItem(int inven, int slot, HalixItem* item) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = Active(inven);
    if (!item || !bag || slot < 0 || slot >= bag->m_Capacity || bag->m_Slots[static_cast<size_t>(slot)])
        return 0;
    bag->m_Slots[static_cast<size_t>(slot)] = item;
    ++bag->m_ItemCount;
    return 1;
}

int CInventorySlotManager::RemoveItem(int inven, int slot) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = Active(inven);
    if (!bag || !bag->GetAt(slot)) return 0;
    // The item lives on without an owner here, so fetch its pointer with GetItem before this call.
    bag->m_Slots[static_cast<size_t>(slot)] = nullptr;
    --bag->m_ItemCount;
    return 1;
}

HalixItem* CInventorySlotManager::GetItem(int inven, int slot) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const InventoryBag* bag = Active(inven);
    return bag ? bag->GetAt(slot) : nullptr;
}

int CInventorySlotManager::SwapSlots(int inven, int a, int b) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    InventoryBag* bag = Active(inven);
    return bag && bag->SwapSlots(a, b) ? 1 : 0;
}

int CInventorySlotManager::AttachBagItem(int inven, HalixItem* bag) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // At rather than Active: an inventory waiting for its bag is not active yet.
    InventoryBag* target = At(inven);
    return target && target->AttachBagItem(bag) ? 1 : 0;
}
