#pragma once
// Minimal page set: inventories of up to 140 item slots under one lock, as the shop pages use
// them. The items subsystem replaces this body with the full slot manager. The slots do not own
// their items: whoever puts an item in deletes it.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

class HalixItemBase;

class CInventorySlotManager {
public:
    static constexpr int kMaxSlots = 140;

    explicit CInventorySlotManager(int inventoryCount)
        : m_Inventories(static_cast<size_t>(inventoryCount > 0 ? inventoryCount : 0)) {}

    int GetInventoryCount() const { return static_cast<int>(m_Inventories.size()); }

    // Opens an inactive inventory; a capacity outside 1 to 140 opens it without slots.
    void ActivateInven(int index, int capacity) {
        std::lock_guard<std::mutex> lock(m_Lock);
        Inventory* inv = At(index);
        if (!inv || inv->active) return;
        inv->active = true;
        inv->capacity = capacity >= 1 && capacity <= kMaxSlots ? capacity : 0;
    }
    void DeactivateInven(int index) {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (Inventory* inv = At(index)) *inv = Inventory{};
    }
    bool IsActive(int index) const {
        std::lock_guard<std::mutex> lock(m_Lock);
        const Inventory* inv = At(index);
        return inv && inv->active;
    }
    int GetSlotCount(int index) const {
        std::lock_guard<std::mutex> lock(m_Lock);
        const Inventory* inv = At(index);
        return inv && inv->active ? inv->capacity : 0;
    }
    // 1 when stored; 0 when the slot is taken, beyond the capacity or the inventory inactive.
    int PutItem(int index, int slot, HalixItemBase* item) {
        std::lock_guard<std::mutex> lock(m_Lock);
        Inventory* inv = At(index);
        if (!item || !inv || !inv->active || slot < 0 || slot >= inv->capacity || inv->slots[slot]) return 0;
        inv->slots[slot] = item;
        return 1;
    }
    HalixItemBase* GetItem(int index, int slot) const {
        std::lock_guard<std::mutex> lock(m_Lock);
        const Inventory* inv = At(index);
        if (!inv || slot < 0 || slot >= kMaxSlots) return nullptr;
        return inv->slots[slot];
    }
    void RemoveItem(int index, int slot) {
        std::lock_guard<std::mutex> lock(m_Lock);
        Inventory* inv = At(index);
        if (inv && slot >= 0 && slot < kMaxSlots) inv->slots[slot] = nullptr;
    }

private:
    struct Inventory {
        bool active = false;
        int capacity = 0;
        std::array<HalixItemBase*, kMaxSlots> slots{};
    };
    Inventory* At(int index) {
        return index >= 0 && static_cast<size_t>(index) < m_Inventories.size() ? &m_Inventories[index]
                                                                               : nullptr;
    }
    const Inventory* At(int index) const {
        return index >= 0 && static_cast<size_t>(index) < m_Inventories.size() ? &m_Inventories[index]
                                                                               : nullptr;
    }

    mutable std::mutex m_Lock;
    std::vector<Inventory> m_Inventories;
};
