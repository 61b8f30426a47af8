#pragma once
// The item storages beside the character's bags: the guild warehouse (12 tabs of 30 slots, shared by a
// guild; the guild data owns it), the event item storage and the mall item storage (one inventory of 30
// slots each, where the server parks event items and bought cash-shop items until the player takes them).
// Each owns its items. The warehouse's move, split, merge and swap requests are checked here and its
// replies (0x1D20, 0x1D23-0x1D28, 0x1C1E) read beside it.
#include <cstdint>
#include <memory>
#include <string>

#include "item/CInventorySlotManager.h"
#include "net/CPacketWriter.h"

class HalixItem;
struct GR_Item;

class CGuildWareHouse : public CInventorySlotManager {
public:
    static constexpr int kTabs = 12, kSlots = 30, kNoTab = 255, kNoSlot = 255;
    static constexpr uint16_t kMoveMessage = 0x1D25, kSplitMessage = 0x1D26, kMergeMessage = 0x1D27,
                              kSwapMessage = 0x1D28;

    CGuildWareHouse();
    ~CGuildWareHouse() override;
    // The warehouse the guild data holds; null until it is first needed.
    static CGuildWareHouse* GetInstance();

    static int TabOfCode(int code);
    static int CodeOfTab(int tab);
    static bool IsFirstGroupTab(int tab) { return tab >= 0 && tab < 9; }
    static bool IsSameTabGroup(int a, int b);

    int FindEmptySlotInTab(int tab) const;
    // The item with that id and where it lies; null when absent.
    HalixItem* FindItemById(uint32_t itemId, int* tab = nullptr, int* slot = nullptr) const;
    void ClearTab(int tab);
    // False (and nothing kept) when the place is outside the tabs or taken.
    bool AddItemFromGR(const GR_Item& record, int tab, int slot);

    // Requests: false when a check refused or the send failed.
    bool TryMoveItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot, int toTab, int toSlot);
    bool TrySplitItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot, int toTab, int toSlot,
                      int count);
    bool TryMergeItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot, uint32_t targetId,
                      int toTab, int toSlot, int count);
    bool TrySwapItem(uint32_t itemType, uint32_t itemId, int fromTab, int fromSlot, uint32_t otherId,
                     int toTab, int toSlot);

    // Replies (result 0 applied; any other code shown as a guild result).
    void MoveItemResult(int result, uint32_t itemId, int code, int slot);
    void SplitItemResult(int result, uint32_t sourceId, int sourceStack, uint32_t newId, int code, int slot,
                         int newStack);
    void MergeItemResult(int result, uint32_t sourceId, int sourceStack, uint32_t targetId, int targetStack);
    void SwapItemResult(int result, uint32_t firstId, int firstCode, int firstSlot, uint32_t secondId,
                        int secondCode, int secondSlot);
    // The money-change line (chat kind 12); empty for kinds 26 and 27.
    static std::string MoneyMessage(int kind, int64_t amount, int64_t money);
    static void ShowMoneyMessage(int kind, int64_t amount, int64_t money);

    int64_t GetMoney() const { return m_Money; }
    void SetMoney(int64_t money) { m_Money = money; }

private:
    static bool GroupAllows(int fromTab, int toTab);
    static bool Permitted();
    // The item at a place, taken out of its slot; null when none.
    HalixItem* TakeItem(int tab, int slot);
    // Puts the item at (tab, slot); deletes it when the place is outside the tabs or taken.
    void PlaceOrDrop(HalixItem* item, int tab, int slot);

    int64_t m_Money = 0;
};

int Unflat_1D20(CPacketReader* reader);
int Unflat_1D23(CPacketReader* reader);
int Unflat_1D25(CPacketReader* reader);
int Unflat_1D26(CPacketReader* reader);
int Unflat_1D27(CPacketReader* reader);
int Unflat_1D28(CPacketReader* reader);
int Unflat_1C1E(CPacketReader* reader);
int RegisterGuildWareHouseMessages();
