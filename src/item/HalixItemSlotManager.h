#pragma once
// One player character's items: the five inventories, the one request waiting for the server
// (drag state and pending marks), the busy rules, and the slot services every item operation uses.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/HalixID2.h"
#include "item/CPlayerItemSlotBaseManager.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"

class CEventItemInven;
class CMallItemInven;
class EquipEntity;
class HalixActorInst;
class NetEntityClass2;

class HalixItemSlotManager : public CPlayerItemSlotBaseManager {
public:
    static constexpr int kCoolDownGroups = 13;
    static constexpr int32_t kNoFilter = -2;
    // Report codes of the item paths.
    static constexpr int32_t kDuplicateReport = 3962;
    static constexpr int32_t kDuplicateReported = 3963;
    static constexpr int32_t kMissingItemReport = 401;
    static constexpr uint16_t kDuplicateNoticeMessage = 0x1818;
    static constexpr int32_t kTryErrorTrade = 20;
    static constexpr int32_t kErrorPending = 96;
    static constexpr int32_t kErrorNoItem = 2;

    HalixItemSlotManager();
    ~HalixItemSlotManager() override;

    // The local player's manager: the only one that sends requests and writes log lines.
    static HalixItemSlotManager* GetLocal() { return s_pLocal; }
    static void SetLocal(HalixItemSlotManager* manager) { s_pLocal = manager; }
    bool IsLocal() const { return s_pLocal == this; }

    void Reset(NetEntityClass2* owner);
    NetEntityClass2* GetOwner() const { return m_pOwner; }

    // Busy rules and request state.
    int32_t SetBusyState(int32_t code) { return m_BusyState = code; }
    int32_t GetBusyState() const { return m_BusyState; }
    int32_t GetBusyError() const;
    // A request unanswered for kRequestTimeoutMs is given up: its items are free again.
    bool IsRequestPending() const;
    static constexpr uint32_t kRequestTimeoutMs = 30000;
    void SetSelectedBag(int32_t inven) { m_SelectedBag = inven; }
    int32_t GetSelectedBag() const { return m_SelectedBag; }
    int ClearSelectFlag();
    void ResetDragState();
    void MarkRequestPending();
    // Old style: false (with the trade or busy text shown) when a Try must stop here.
    bool CheckTryAllowed();
    // True (and the trade refusal shown) while the trade window is open.
    static bool RefusedWhileTrading();
    // Style 2: the refusal code (pending 96, a busy code, 2 for a missing item, 0 when free).
    int32_t CheckTryAllowed2(const HalixItem* item) const;
    // Sends one request; on success only: records the drag state, marks the items and the
    // request as pending. False when not sent (nothing pending then).
    bool SendRequest(uint16_t id, const void* payload, size_t size, HalixItem* dragItem, int32_t dragInven,
                     int32_t dragSlot, HalixItem* targetItem = nullptr, int32_t targetInven = -1,
                     int32_t targetSlot = -1, int32_t movedCount = 0);
    // Sends a request that names no item; only the pending flag is set.
    bool SendPlainRequest(uint16_t id, const void* payload, size_t size);
    // A reply arrived (or the request failed): marks cleared, drag state reset, flag cleared.
    void FinishRequest();
    HalixItem* GetDragItem() const;
    HalixItem* GetTargetItem() const;
    int32_t GetDragInven() const { return m_DragInven; }
    int32_t GetDragSlot() const { return m_DragSlot; }
    int32_t GetTargetInven() const { return m_TargetInven; }
    int32_t GetTargetSlot() const { return m_TargetSlot; }
    int32_t GetMovedCount() const { return m_MovedCount; }
    void SetConfirmItem(HalixItem* item) { m_ConfirmItemID = item ? item->GetID() : HalixID2(); }
    // A question of `kind` about the item (keyed by its id, centred in the upper screen) whose answer acts
    // on it; the item waits marked as the one to confirm. False when no box could be shown.
    bool AskAboutItem(int32_t kind, HalixItem& item, const char* text);

    // Lookups (inventory by inventory, slot by slot, active inventories only).
    HalixItem* FindItemByID2(const HalixID2& key) const;
    HalixItem* FindItemByID(uint32_t id) const;
    HalixItem* FindItemByType(uint32_t type) const;
    HalixItem* FindItemByKind(int32_t kind) const;
    HalixItem* FindOtherItemOfType(const HalixItem* item) const;
    bool FindFreeBagSlot(int* inven, int* slot) const;
    bool HasFreeBagSlot() const;
    int32_t CountItemsOfType(uint32_t type) const;
    int32_t CountItemsOfTypeInBags(uint32_t type) const { return CountItemsOfType(type); }
    int CollectItemsOfKind(int32_t kind, HalixItem** out, int max, int32_t attrA, int32_t valueA,
                           int32_t attrB, int32_t valueB) const;
    int CollectItemsOfScriptType(int32_t value, HalixItem** out, int max) const;
    // Up to `count` items of the type that are not in use, from the bags (inventory 1 on) in slot order.
    std::vector<HalixItem*> CollectItemsOfType(uint32_t type, int count) const;
    // What the skill use checks ask: the first item of a kind in any inventory, the stacks of a kind
    // carried in the bags, the ammunition for the equipped weapon (0: no objection) and its error
    // line, and whether an item-use request waits for its reply.
    HalixItem* FindItemOfKind(int32_t kind) const { return FindItemByKind(kind); }
    int32_t CountItemsOfKind(int32_t kind) const;
    // 0 fine, 1 a bow without arrows (kind 29) in slot 13, 2 a crossbow without bolts (kind 30), 8 the
    // item is not the weapon in slot 5. Without an item: the weapon in slot 5, and no objection while
    // none is worn (the skill checks ask so before every ranged skill).
    int32_t CheckAmmoForWeapon(const HalixItem* weapon) const;
    int32_t CheckAmmoForWeapon() const;
    void ShowAmmoError(int32_t code) const;
    int32_t GetWeaponTypeCode() const;
    bool HasGrade9Ammo29() const { return HasGrade9Ammo(kKindArrow); }
    bool HasGrade9Ammo30() const { return HasGrade9Ammo(kKindBolt); }
    // The carried weight against the owner's maximum m: 0 below m, 1 below 2m, 2 below 3m, else 3.
    int32_t GetWeightLevel() const;

    // The server's timed restriction (whole minutes) and equip/private-store block. The longest
    // restriction kept is the one whose seconds still fit a signed 32-bit count.
    static constexpr int32_t kMaxTimedBanMinutes = 35791394;
    void StartTimedBan(int32_t minutes);
    void EndTimedBan();
    void SetTimedBanStart(float now) { m_RestrictionStart = now; }
    float GetRestrictionLength() const { return m_RestrictionLength; }
    void SetBlockFlag(int32_t value);
    bool IsBlocked() const { return m_BlockFlag != 0; }
    int32_t GetTimedStateMinutesLeft();
    // Time-limited items: the first held item whose time left lies within seconds +/- window/2 is
    // announced in the chat ("<name> <500014> <minutes><500015>") and returned; null when none.
    HalixItem* NotifyExpiringItem(int32_t seconds, int32_t window);
    HalixItem* WarnExpiringItem(int32_t seconds, int32_t window) {
        return NotifyExpiringItem(seconds, window);
    }
    // Set by an announcement; the game frame clears it each frame.
    bool IsExpiryNoticePending() const { return m_ExpiryNoticePending != 0; }
    void ClearExpiryNoticeFlag() { m_ExpiryNoticePending = 0; }
    bool IsUseRequestPending() const;
    bool HasEquipInSlots18To21() const;
    bool HasEquipInSlots23To26() const;
    int CollectPetItems(std::vector<HalixItem*>& out) const;
    int FindSummonedPetItem(std::vector<HalixItem*>& out) const;

    // Item cool-downs: 13 kind groups (start in seconds of the performance clock, length in ms), the
    // scroll clock and the buff-skill clocks.
    static int CoolDownGroupOf(int32_t kind);
    static bool IsPetCoolDownKind(int32_t kind);
    double GetCoolTimeStart(int32_t kind) const;
    void SetCoolTimeStart(int32_t kind, double elapsedSeconds);
    double GetCoolTimeLength(int32_t kind) const;
    void SetCoolTimeLength(int32_t kind, double lengthMs);
    bool IsCoolingDown(int32_t kind) const;
    // A confirmed use restarts the item's group with its attribute 23 (75 for the automatic item).
    void StartItemCoolTime(const HalixItem* item);
    void ApplyTimedCoolTime(HalixItem* item, bool fromServer);
    bool CheckTargetItemCoolTime(const HalixItem* item) const;
    bool CheckTeleportCoolTime(const HalixItem* item) const;
    bool CheckPotionCoolTime(const HalixItem* item) const;
    bool CheckEventItemCoolTime(const HalixItem* item) const;
    bool CheckScrollCoolTime(const HalixItem* item) const;
    bool CheckGuildPointCoolTime() const;
    void StartScrollCoolTime() { m_ScrollClock = Now(); }
    // Inventory window: the scroll clock its cool-down overlay starts from.
    double GetScrollCoolStart() const { return m_ScrollClock; }
    double GetBuffSkillCoolStart(int32_t skillId) const;
    double GetBuffSkillCoolLength(int32_t skillId) const;
    void SetBuffSkillCoolTime(int32_t skillId, double lengthMs);
    void ClearCoolTimes();

    // Slot services.
    int EmptySlot(int inven, int slot) { return RemoveItem(inven, slot); }
    void ResetInvens();
    void ActivateDefaultInvens();
    int SetItem(int inven, int slot, HalixItem* item, const char* label);
    // Empties the item's slot; true when the item is no longer held here.
    bool ClearSlotItem(HalixItem* item, int line, const char* file, const char* label);
    void DeleteSlotItem(HalixItem* item, int line, const char* file, const char* label);
    void UpdateWeight();
    int32_t GetCarriedWeight() const { return m_CarriedWeight; }
    bool ConsumeStyleShopItem(HalixItem* item);
    bool ConsumePetStyleShopItem(HalixItem* item) { return ConsumeStyleShopItem(item); }
    // The style or pet style item the last use handed to its window (317 or 318), which takes it on Show.
    const HalixID2& GetStyleUseItem() const { return m_StyleUseItem; }
    int SetInvenFlag8(int inven, int value) { return SetInvenFlag(inven, static_cast<uint8_t>(value)); }
    int SetInvenFlag28(int inven, int value) { return SetInvenFlag2(inven, static_cast<uint8_t>(value)); }

    int SetEquipItem(int equipSlot, HalixItem* item, const char* label);
    int EquipFromInvenLogged(int equipSlot, int inven, int slot, const char* label);
    int UnequipToInvenLogged(int equipSlot, int inven, int slot, const char* label);
    int SwapSlotsLogged(int inven, int slot1, int slot2, const char* label);
    void DeleteEquippedItem(int equipSlot);
    void ReportMissingItem(const char* subject, const char* text, uint32_t type, uint32_t id) const;
    // The off-hand rule of the equip requests.
    bool CanEquipInSlot(const HalixItem* item, uint32_t ownerTypeWord, int equipSlot) const;

    static constexpr int kWeaponSlot = 5;
    static constexpr int kOffHandSlot = 6;
    static constexpr int kAmmoSlot = 13;
    static constexpr int32_t kKindArrow = 29;
    static constexpr int32_t kKindBolt = 30;

    // Equipment and movement requests. Old style (feature 23 off) changes the slots at once and rolls
    // back on a failure reply; style 2 waits for the reply and applies what it says.
    bool TryEquip(int equipSlot, int inven, int slot);
    bool TryUnEquip(int equipSlot, int inven, int slot, bool send);
    bool TryExchangeEquip(int equipSlot, int inven, int slot);
    bool TryMoveItem(int inven, int slot, int targetInven, int targetSlot);
    bool TryMoveExchange(int inven, int slot1, int slot2);
    bool TrySeparateItem(HalixItem* item, int inven, int slot, int targetInven, int targetSlot, int count);
    bool TryDropItem(HalixItem* item, int inven, int slot, int count);
    bool TryEraseItem(HalixItem* item, int inven, int slot, int count);
    bool CheckEquipRequirements(const HalixItem* item, const NetEntityClass2* player, int equipSlot) const;
    int ExchangeEquipLogged(int equipSlot, int inven, int slot, const char* label);
    // Puts the mesh of the item in an equipment slot on a model that has finished loading.
    void ReattachEquipSlot(EquipEntity* entity, HalixActorInst* model, int slot);

    bool EquipItemResult(int32_t result, uint32_t id, uint32_t type);
    bool EquipItemResult2(int32_t result, uint32_t id, int equipSlot);
    bool UnEquipItemResult(bool success);
    bool UnEquipItemResult2(int32_t result, uint32_t id, int inven, int slot);
    bool ExchangeEquipResult(bool success);
    bool ExchangeEquipResult2(int32_t result, uint32_t bagItemId, int inven, int slot, uint32_t equipItemId,
                              int equipSlot);
    bool MoveItemResult(bool success);
    bool MoveItemResult2(int32_t result, uint32_t id, int inven, int slot);
    bool ExchangeItemResult(bool success);
    bool ExchangeItemResult2(int32_t result, int inven, uint32_t id1, int slot1, uint32_t id2, int slot2);
    bool SeparateItemResult(bool success, const HalixID2& source, int sourceStack, const HalixID2& created,
                            int targetInven, int targetSlot, int createdStack);
    bool MoveItemStackResult(bool success, const HalixID2& source, int sourceStack, const HalixID2& target,
                             int targetStack);
    bool DropItemResult(bool success, const HalixID2& key, int inven, int slot, int remaining);
    bool EraseItemResult(bool success, const HalixID2& key, int inven, int remaining);

    // Special-item use results: release the request, consume the used item, apply its effect.
    struct GuildWarRegisterItemRecord {
        uint32_t m_Type = 0;
        uint32_t m_ID = 0;
        int32_t m_Inven = 0;
        int32_t m_Slot = 0;
        int32_t m_NewStack = 0;
    };
    struct SkillReturnItemRecord {
        uint8_t m_Result = 0;
        uint32_t m_Type = 0;
        uint32_t m_ID = 0;
    };
    bool UseSkillPointResetItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot,
                                      int32_t unused, int32_t skillPoints);
    bool UseStatPointResetItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot,
                                     int32_t stack, int32_t statPoints);
    bool UseExpRecoveryItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot);
    bool UseReleaseMurdererItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot);
    bool UsePkRecallRechargeItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot);
    bool UsePetRebirthItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot);
    bool UseMallEnchantItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot);
    bool UseTransJobItemResult(int32_t result, uint32_t type, uint32_t id, int32_t stack);
    bool UseDeedItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot, int32_t stack);
    bool UseGuildPointItemResult(int32_t result, uint32_t type, uint32_t id, int inven, int slot,
                                 int32_t stack);
    bool UseFireCrackerItemResult(uint32_t type, uint32_t id, int inven, int slot, int32_t stack);
    bool GuildWarRegisterItemResult(const GuildWarRegisterItemRecord& record);
    bool UseAutoItemResult(uint32_t type, uint32_t id, int inven, int slot, bool takeStack, int32_t stack);
    bool UseMagicBoxKeyResult(uint32_t type, uint32_t id);
    bool DeleteRecipeItemResult();
    bool UseRecipeItemResult(int32_t stack);
    bool UseRemoteBankItemResult(uint32_t type, uint32_t id, int inven, int slot, int32_t stack, bool keep);
    bool UseDiscountItemResult(int16_t discountKind, uint32_t id, int inven, int slot);
    bool UsePetRebirthCountItemResult(int32_t result, uint32_t type, uint32_t id, uint32_t packedSlot);
    bool SellLuckBagItemResult(bool success, int32_t unused, int inven, int slot, int32_t stack,
                               uint32_t moneyLow, uint32_t moneyHigh);
    bool UsePingBagItemResult(uint32_t type, uint32_t id, uint32_t packedSlot, int32_t stack,
                              uint32_t firstLow, uint32_t firstHigh, uint32_t secondLow, uint32_t secondHigh);
    bool SkillReinforceItemResult(int32_t result, uint32_t type, uint32_t id, int32_t stack);
    // The skill window's item operations: the refusals of the moment (trade window, busy, another request,
    // a locked item), then the item's own rules. On success the item is locked, the operation recorded and
    // the request flag set: 1 or 2 for the reinforcement item's step, 1 for a return item. 0 when refused;
    // kSkillItemWrongKind when the item is not of the operation's kind (the caller reports it).
    static constexpr int32_t kSkillItemWrongKind = -57;
    int32_t CheckSkillReinforceItem(int32_t skillStep, int32_t inven, int32_t slot);
    int32_t CheckSkillReturnItem(int32_t inven, int32_t slot, const std::function<bool()>& canReturn);
    bool SkillReturnItemResult(const SkillReturnItemRecord& record);
    bool UseBuffSkillItemResult(HalixItem* item);
    bool ItemPetOptionResult(uint32_t type, uint32_t id, int inven, int slot, uint8_t high, uint8_t low);
    bool ClearBusyFlagResult();

    // Scroll and teleport use: the scroll request (0x1414) and the party teleport (0x1435), and their
    // replies; a confirmed scroll moves the player itself and reports where it landed.
    static constexpr uint16_t kScrollUseRequest = 0x1414;
    static constexpr uint16_t kPartyTeleportRequest = 0x1435;
    static constexpr uint16_t kTeleportPositionReport = 0x8002;
    bool TryUseGeneralScroll(HalixItem* item);
    bool TryUseScroll(HalixItem* item);
    bool UseScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool takeStack, int32_t stack);
    // The party teleport scroll's reply: the server moves the player; here the scroll is used up.
    bool PartyTeleportScrollResult(uint32_t type, uint32_t id, int inven, int slot, bool takeStack,
                                   int32_t stack);
    // A war-zone ticket the server took: the reply's stack is what is left of it.
    bool TicketScrollResult(uint32_t type, uint32_t id, int inven, int slot, int32_t stack);
    void StartBuffSkillCoolTimes(const HalixItem* item);
    // Set by the remote bank item; the bank windows clear it when they close.
    bool IsRemoteBankOpen() const { return m_RemoteBankFlag != 0; }
    void SetRemoteBankFlag(bool open) { m_RemoteBankFlag = open ? 1 : 0; }
    bool IsRequestLocked() const { return IsRequestPending(); }
    void ReleaseRequest() { m_RequestPending = 0; }
    // A new item from a reply: its own place, else a free bag slot, else deleted (false).
    bool PlaceNewItem(HalixItem* item, int inven, int slot, const char* label) {
        return KeepItem(item, inven, slot, label);
    }

    // Shop, bank, guild warehouse, storages, pick-up, consignment, magic box, treasure and trade offer:
    // the requests and their results.
    struct NpcShopRecord {
        HalixID2 npc;
        uint8_t shopBytes[4] = {};  // from the shop window, in its order
        uint32_t scriptId = 0;      // buy
        HalixItem* item = nullptr;  // sell
        int32_t inven = -1;
        int32_t slot = -1;
        int32_t count = 0;
        uint8_t npcShopByte = 0;  // the shop NPC's shop byte, sent with feature 94
    };
    static constexpr int kWareHousePages = 12;
    static constexpr int kWareHousePageSlots = 30;
    // Warehouse page p on the wire: 151 + p (0-8), 161 + p (9-11), else 255; and back (-1: no page).
    static int WareHousePageCode(int page);
    static int WareHousePageOfCode(int code);
    // Sends a request that leaves no pending state (money, treasure); false when not sent.
    static bool SendUnlockedRequest(uint16_t id, const void* payload, size_t size);
    bool TryBuyFromNpc(const NpcShopRecord& shop);
    bool TrySellToNpc(const NpcShopRecord& shop);
    // The shop windows' requests: the goods' page and slot, the count (refused above 255: it travels in
    // one byte) and the mode-2 flag; with feature 94 the NPC's tax rate (buy) or second rate (sell) goes
    // along as its low byte.
    bool TryBuyItem(const HalixID2& npc, int32_t page, int32_t slot, uint32_t itemType, int32_t count,
                    bool modeTwo);
    bool TrySellItem(const HalixID2& npc, HalixItem* item, int32_t inven, int32_t slot, int32_t count);
    bool TryMoveItemStack(HalixItem* source, int targetInven, int targetSlot, int count);
    bool TryDepositGuildWareHouse(uint32_t value, uint32_t itemId, int page, uint8_t byte);
    bool TryGetItemFromGuildWareHouse(uint32_t value, uint32_t itemId, int page, uint8_t byte1, uint8_t byte2,
                                      uint8_t byte3);
    bool TryDepositGuildMoney(uint32_t value, uint32_t low, int32_t high);
    bool TryWithdrawGuildMoney(uint32_t value, uint32_t low, int32_t high);
    bool TryGetEventItem(uint32_t value, uint32_t secondValue);
    bool TryGetMallItem(uint32_t value, const HalixItem* item);
    bool TryGetExchangeMallItem(uint32_t value, const HalixItem* item);

    bool TryDepositToBank(HalixItem* item, uint32_t npcType, uint32_t npcId, int bankSlot, int count);
    bool DepositToBankResult(int32_t code);
    bool TryGetFromBank(uint32_t npcType, uint32_t npcId, int bankSlot, int count);
    bool GetItemFromBankResult(int32_t code, int inven, int slot);
    bool TryDepositMoney(uint32_t low, uint32_t high, uint32_t npcType, uint32_t npcId);
    bool TryWithdrawMoney(uint32_t low, uint32_t high, uint32_t npcType, uint32_t npcId);
    bool DepositMoneyResult(int32_t code);
    bool WithdrawMoneyResult(int32_t code);
    bool BuyItemResult(int32_t code, const GR_Item& record, uint32_t low, uint32_t high);
    bool AddPurchasedItem(const GR_Item& record);
    bool SellItemResult(bool success, int32_t unused, int inven, int slot, int remaining, uint32_t low,
                        uint32_t high);
    bool TryPickUpItem(uint32_t groundType, uint32_t groundId);
    bool PickUpItemResult(const GR_Item& record, uint32_t pickerId);
    bool DepositGuildWareHouseResult(int32_t code, uint32_t itemId, int pageCode, int wareHouseSlot);
    bool GetItemFromGuildWareHouseResult(int32_t code, uint32_t itemId, int inven, int slot);
    bool GetEventItemResult(int32_t code, const GR_Item& record);
    bool GetMallItemResult(int32_t code, const GR_Item& record);
    bool GetExchangeMallItemResult(int32_t code, const GR_Item& record);
    bool GetQuestItemResult(const GR_Item& record);
    bool FishingGetItemResult(const GR_Item& record);
    bool ExchangeFishingItemResult(const GR_Item& record);
    // The fishing-use item, held by identity while its exchange waits.
    void SetFishingUseItem(const HalixID2& key) { m_FishingUseItemID = key; }
    bool TryMoveItemFromConsignStorage(HalixItem* item);
    bool MoveItemFromConsignStorageToInvenResult(const GR_Item& record, int32_t code);
    bool TryOpenMagicBox(uint32_t a, uint32_t b);
    bool OpenMagicBoxResult(int32_t code, const GR_Item& record);
    bool TryOpenTreasureEntity(uint32_t scriptType, uint32_t entityId);
    bool TryTradeOfferItem(uint32_t itemType, uint32_t itemId, int inven, int slot);

    // The event-item and item-mall storages: null until the server announces waiting items; a new
    // announcement replaces them (the mall one only while feature 73 is on).
    CEventItemInven* GetEventItemInven() const { return m_pEventInven.get(); }
    CMallItemInven* GetMallItemInven() const { return m_pMallInven.get(); }
    CEventItemInven* ResetEventItemInven();
    CMallItemInven* ResetMallItemInven();

private:
    std::unique_ptr<CEventItemInven> m_pEventInven;
    std::unique_ptr<CMallItemInven> m_pMallInven;
    static double Now();
    bool HasGrade9Ammo(int32_t kind) const;
    // Shop and storage helpers: an item from a server record that is placed or deleted, never orphaned,
    // and the stack-or-create step the acquisition replies share.
    HalixItem* PlaceNewItem(const GR_Item& record, const char* label);
    HalixItem* StackOrCreate(const GR_Item& record, const char* stackLabel, const char* createLabel);
    bool TakeFromStorage(int32_t code, const GR_Item& record, const char* stackLabel,
                         const char* createLabel);
    bool PickUpForLocal(const GR_Item& record, const char* stackLabel, const char* createLabel,
                        const char* stackSubject, const char* createSubject);
    bool BankNpcNamed(uint32_t npcType, uint32_t npcId) const;
    bool GuildWithdrawAllowed() const;
    bool TryTakeMallItem(uint16_t id, uint32_t value, const HalixItem* item);
    bool CheckGroupCoolTime(const HalixItem* item, int32_t textId, const char* voice) const;
    bool ShouldLog(const char* label) const { return label && IsLocal(); }
    bool UseStyle2() const;
    // With feature 56, the off-hand rule for the owner's class (refused without a text).
    bool ClassAllowsSlot(const HalixItem* item, int equipSlot) const;
    // What an equip, unequip or exchange changes on the owner besides the slots.
    void ShowEquipped(HalixItem* item, int equipSlot);
    void ShowUnequipped(HalixItem* item, int equipSlot, int bagPage);
    // The drag state and marks of a request that goes out with another message (or none).
    void MarkRequest(HalixItem* dragItem, int32_t dragInven, int32_t dragSlot, HalixItem* targetItem,
                     int32_t targetInven, int32_t targetSlot, int32_t movedCount);
    bool KeepItem(HalixItem* item, int inven, int slot, const char* label);
    void ShowExchanged(HalixItem* newItem, HalixItem* oldItem, int equipSlot);
    bool LocateItem(const HalixItem* item, int* inven, int* slot) const;
    void ReportDuplicate(int inven, int slot, const HalixItem* old, const HalixItem* item, const char* label);
    template <typename Pred>
    HalixItem* FindFirst(int firstInven, Pred pred) const;

    inline static HalixItemSlotManager* s_pLocal = nullptr;

    NetEntityClass2* m_pOwner = nullptr;
    uint8_t m_RequestPending = 0;
    uint32_t m_RequestSentAt = 0;  // timeGetTime() when the pending request went out
    // Items of the pending request, held by identity: a reply may have deleted them.
    HalixID2 m_DragItemID;
    int32_t m_DragInven = -1;
    int32_t m_DragSlot = -1;
    HalixID2 m_TargetItemID;
    int32_t m_TargetInven = -1;
    int32_t m_TargetSlot = -1;
    int32_t m_MovedCount = 0;
    HalixID2 m_ConfirmItemID;
    double m_CoolDownStart[kCoolDownGroups]{};
    double m_CoolDownLength[kCoolDownGroups]{};
    double m_ScrollClock = 0.0;
    std::map<int32_t, double> m_BuffSkillStart;
    std::map<int32_t, double> m_BuffSkillLength;
    int32_t m_SelectedBag = 0;
    int32_t m_CarriedWeight = 0;
    int32_t m_BusyState = 0;
    std::unique_ptr<HalixItem> m_pVehicleItem;
    HalixID2 m_VehicleItemKey;
    uint8_t m_UseRequestPending = 0;
    uint8_t m_RemoteBankFlag = 0;
    HalixID2 m_StyleUseItem;
    uint8_t m_BlockFlag = 0;
    float m_RestrictionStart = 0.0f;
    float m_RestrictionLength = 0.0f;
    uint8_t m_LastBlockValue = 0;
    uint8_t m_ExpiryNoticePending = 0;

    // ---- The vehicle use-item: the summoned vehicle, its use request 0x1814 and reply ----
public:
    static constexpr uint16_t kVehicleUseMessage = 0x1814;
    static constexpr size_t kVehicleRequestSize = 23;
    // Resends of a refused request (reply 88) in a row before the use is given up.
    static constexpr int kMaxVehicleResends = 3;
    // The item that stands for the summoned vehicle; null when none. Its state word: 0 none,
    // 1 summoning, 2 active.
    HalixItem* GetUseItem() const;
    bool IsUseItemIdle() const;
    bool IsUseItemCasting() const;
    bool IsUseItemCastFlag() const;
    bool IsUseItemCastFlag2() const;
    // Replaces the use-item by a new one of that type ({type, 1}); type 0 leaves none.
    void SetUseItem(uint32_t itemType);
    // The inventory item the vehicle stands for; only the local manager keeps it.
    void SetUseItemID(uint32_t itemType, uint32_t itemId);
    const HalixID2& GetUseItemID() const { return m_VehicleItemKey; }
    void ClearUseItemKey() { m_VehicleItemKey = HalixID2(); }
    bool CancelUseItem();
    bool SendUseItem();
    bool HandleUseItemEvent(int32_t result, int32_t stage);
    bool CheckVehicleUse(const HalixItem* item);
    static bool HasWideClassMask(const HalixItem* item);
    bool TryUseVehicleItem(HalixItem* item);
    int GetVehicleResends() const { return m_VehicleResends; }

private:
    bool SendVehicleRequest(HalixItem* inventoryItem, bool summon);
    void SetInventoryVehicleState(int32_t state);
    int m_VehicleResends = 0;

    // ---- Item use: the dispatch, the per-kind requests and their boxes, potions and life/mana ----
public:
    bool UseItem(HalixItem* item);
    static bool IsWindow33Shown();
    bool CheckUseRestrictions(const HalixItem* item) const;
    bool UseByEquipping(HalixItem* item);
    bool TryUsePotion(HalixItem* item);
    bool UsePotionResult(NetEntityClass2* entity, uint32_t sequence, int32_t hp, int32_t maxHp,
                         int32_t hpRestored, int32_t mp, int32_t maxMp, int32_t mpRestored, int inven,
                         int slot, uint32_t type, uint32_t id, bool takeStack, int32_t stack);
    void LifeManaResult(NetEntityClass2* entity, uint32_t sequence, int32_t hp, int32_t maxHp, int32_t mp,
                        int32_t maxMp, int32_t kind);
    bool TryUseStatResetItem(HalixItem* item);
    bool TryUseStatResetItem2(HalixItem* item);
    bool TryUseSkillResetItem(HalixItem* item);
    bool TryUseClassChangeItem(HalixItem* item);
    bool TryUseExpRecoveryItem(HalixItem* item);
    bool TryUseReleaseMurdererItem(HalixItem* item);
    bool TryUseGuildPointItem(HalixItem* item);
    bool TryUsePingBagItem(HalixItem* item, bool answer);
    bool TryUsePvPRecallRechargeItem(HalixItem* item);
    bool TryUsePetRevivalItem(HalixItem* item);
    bool TryUseDownEnchantItem(HalixItem* item);
    bool TryUseEquipmentReinforceItem(HalixItem* item);
    bool TryUseStyleShopItem(HalixItem* item);
    // Marks the item only when the bank windows took it.
    bool TryUseRemoteBankItem(HalixItem* item);
    bool UsePetRebirthCountItem(HalixItem* item);
    // True when every skill the buff skill item casts may be cast now; else the first refusal is shown.
    bool CheckBuffSkillItem(const HalixItem* item) const;
    bool TryUseBuffSkillItem(HalixItem* item);
    bool TryUseStyleShopPetItem(HalixItem* item);
    bool TryUsePetItem(HalixItem* item);
    bool TryUseDeedItem(HalixItem* item);
    bool TryUseFishingItem(HalixItem* item);
    bool TryStartFishing(HalixItem* item);
    bool TryUseFireCracker(HalixItem* item);
    bool TryUseGuildWarRegisterItem(HalixItem* item, uint32_t a, uint32_t b);
    bool TryUseAutoItem(HalixItem* item);
    void ConfirmTargetItemUse(bool answer);
    void ConfirmRecipeLearn();
    void ConfirmRecipeUse();
    void ConfirmFirstUse();
    // The item a box waits on, and the two items a later answer or reply names (held by key).
    HalixItem* GetConfirmItem() const {
        return m_ConfirmItemID.IsNull() ? nullptr : FindItemByID2(m_ConfirmItemID);
    }
    const HalixID2& GetConfirmItemID() const { return m_ConfirmItemID; }
    const HalixID2& GetFishingUseItemID() const { return m_FishingUseItemID; }
    const HalixID2& GetPingBagItemID() const { return m_PingBagItemID; }
    void SetUseRequestPending(uint8_t pending) { m_UseRequestPending = pending; }
    // A box or window path that ends without a request: the item's mark and the lock go.
    void ReleaseUse(const HalixID2& key);

private:
    bool CheckUseAllowed(bool show96);
    // The stat and skill reset items: refused in prison (with its line), then as every request.
    bool CheckResetItemUse(const HalixItem* item);
    bool SendUseRecord(uint16_t id, HalixItem* item);
    bool ShowUseBox(int32_t kind, HalixItem* item, bool lock);
    bool TakeIntoWindow(int32_t windowId, HalixItem* item, bool lockFirst, bool toggle);
    bool UseStyleShopItem(HalixItem* item, int32_t windowId);
    bool UseByKind(HalixItem* item);
    bool UseTail(HalixItem* item);
    bool ConfirmRecipe(uint16_t id);
    bool CheckPotionLevel(const HalixItem* item) const;
    bool IsLocalPlayerInPrison() const;
    // The owner's wait after a fight: its time out of combat still below its combat time-out.
    bool IsCombatWaitRunning() const;
    // Skill effects 1070 or 1089 on the local player, under which these uses are refused silently.
    static bool HasUseBlockingEffect();
    // The owner, or for the local manager the local player (its manager is made before the player).
    NetEntityClass2* UseOwner() const;
    HalixID2 m_FishingUseItemID;
    HalixID2 m_PingBagItemID;
};

// The pool player entities take their managers from: 500 at start, 30 more whenever it runs dry.
class HalixItemSlotManagerPool {
public:
    static constexpr size_t kInitialCount = 500;
    static constexpr size_t kGrowCount = 30;

    explicit HalixItemSlotManagerPool(size_t initial = kInitialCount);
    // Reset with the owner; the most recently returned first.
    std::unique_ptr<HalixItemSlotManager> Take(NetEntityClass2* owner);
    void Return(std::unique_ptr<HalixItemSlotManager> manager);
    // The entity factory's names for the same two operations.
    std::unique_ptr<HalixItemSlotManager> Alloc(NetEntityClass2* owner) { return Take(owner); }
    void Free(std::unique_ptr<HalixItemSlotManager> manager) { Return(std::move(manager)); }
    size_t Available() const;

private:
    mutable std::mutex m_Lock;
    std::vector<std::unique_ptr<HalixItemSlotManager>> m_Free;
};

using ItemSlotPool = HalixItemSlotManagerPool;
