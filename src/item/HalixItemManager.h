#pragma once
// The item catalogue: owns the item tables, makes every item (from server records, id pairs and
// entity-creation entries), places new items, maps kinds to equipment slots and names, and holds
// the item icons.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/HalixID2.h"
#include "core/ResHandle.h"
#include "item/GR_Item.h"
#include "item/ItemSocketInfo.h"

class CFishingItemTable;
class CItemScript;
class CItemScriptTable;
class ClientSetItemScript;
class CPlayerClassDamageTable;
class HalixItem;
class HalixItemSlotManager;
class HalixResource;

class HalixItemManager {
public:
    static constexpr int kIconColumns = 6;
    static constexpr int32_t kNoIconTexture = 0xF202;
    static constexpr int32_t kItemChatKind = 12;
    // Turns a lower-cased icon path into a texture handle (the null handle when it does not resolve).
    using IconResolver = std::function<ResHandle(const std::string& path)>;

    // dataFolder: the program folder followed by "\data"; empty: taken from the 3D engine.
    // bitmapsFolder: where "\item\<icon>" lies; empty: the engine's, and no icons without an engine.
    explicit HalixItemManager(const std::string& dataFolder = {}, const std::string& bitmapsFolder = {},
                              IconResolver resolver = {});
    virtual ~HalixItemManager();
    HalixItemManager(const HalixItemManager&) = delete;
    HalixItemManager& operator=(const HalixItemManager&) = delete;

    static HalixItemManager* GetInstance() { return s_pInstance; }

    const std::string& GetDataFolder() const { return m_DataFolder; }
    const CItemScriptTable* GetScriptTable() const { return m_pScripts.get(); }
    CItemScriptTable* GetScriptTable() { return m_pScripts.get(); }
    const CItemScript* FindScript(uint32_t type) const;
    const CFishingItemTable* GetFishingTables() const { return m_pFishing.get(); }
    bool IsFishingBait(uint32_t type) const;
    const CPlayerClassDamageTable* GetClassDamageTable() const { return m_pClassDamage.get(); }

    // Creation; each returns a new item owned by the caller, or null for an unknown type.
    HalixItem* CreateItemFromGR(const GR_Item& record) const;
    HalixItem* CreateItemFromID(const HalixID2& id) const;
    HalixItem* CreateItemFromNewEntity(const GR_NewEntityItem& entry) const;

    // Placement into the owner's manager; null (nothing kept) when the item cannot be placed.
    HalixItem* CreateAndAddItem(const GR_Item& record, HalixItemSlotManager& owner, bool applyMeshes) const;
    HalixItem* CreateAndAddNewEntityItem(const GR_NewEntityItem& entry, HalixItemSlotManager& owner,
                                         bool applyMeshes) const;
    HalixItem* CreateAndEquipItem(const HalixID2& id, HalixItemSlotManager& owner) const;
    HalixItem* CreateAndEquipPreviewItem(const HalixID2& id, HalixItemSlotManager& owner, int slotHint) const;
    // The slot the character preview dresses an item in: its kind's slot, or the off hand (6) for a
    // kind-1 item listed there while feature 56 is on; -1 when the kind has no slot.
    int GetPreviewEquipSlot(const HalixItem* item, int slotHint) const;

    // Rules and queries.
    int GetEquipSlotOfItem(const HalixItem* item) const;
    // 0 may take, 15 weight limit reached, 4 no bag room.
    int CheckCanObtainItem(const HalixItemSlotManager& owner, const HalixItem* item) const;
    static bool IsKind9To12(const HalixItem* item);
    static bool IsKind11Or12(const HalixItem* item);
    static bool IsKind9Or10(const HalixItem* item);
    static bool IsNotKind9To12(const HalixItem* item);
    static int CountOptions(const HalixItem* item);
    // Kinds whose icon and name vary with the item (66-68, 93, 121-123, 148-152).
    static bool IsVariantIconKind(int32_t kind);
    int32_t GetClassRateA(int32_t classKey, const HalixItem* item) const;
    int32_t GetClassRateB(int32_t classKey, const HalixItem* item) const;
    bool IsCursorItemBound() const;
    int PlayItemSound(uint32_t type) const;
    int PlayItemSound2(uint32_t type) const;

    // Result codes shown to the player as chat lines of kind 12, a few after a system voice: item
    // results, item-use checks, the local check codes 20 and 37, processing and socket results.
    void ShowItemError(int32_t code) const;
    // The item error text of a code through the process's item manager; nothing for 0 or without one.
    static void ShowItemErrorCode(int32_t code);
    void ShowUseItemError(int32_t code) const;
    void ShowUseCheckError(int32_t code) const { ShowUseItemError(code); }
    void ShowItemTryError(int32_t code) const;
    void ShowProcessingMessage(int32_t code) const;
    void ShowSocketResult(int32_t code) const;
    // The text id and voice of an item result code: text 0 prints nothing, -1 the undefined line.
    struct ResultText {
        int32_t text;
        const char* voice;
    };
    static ResultText ItemResultText(int32_t code);

    // Icons.
    ResHandle GetIconHandleByID(uint32_t type) const;
    ResHandle GetItemIconHandle(const HalixItem* item) const;
    HalixResource* GetItemIcon(const HalixItem* item) const;
    HalixResource* GetItemIconNoLog(const HalixItem* item) const { return GetItemIcon(item); }
    HalixResource* GetItemAltIcon(const HalixItem* item) const;
    // The handle the icon accessors select (no fallback texture).
    ResHandle SelectIconHandle(const HalixItem* item, bool useAltOption) const;
    ResHandle SelectAltIconHandle(const HalixItem* item) const;

    // Resolves the icons of every script row; the constructor calls it once.
    void SetTextures();

    // The set-item table's icons, resolved like the item icons (its owner calls this once).
    void LoadSetItemIcons(ClientSetItemScript& sets) const;

    // Item tooltips (ItemTooltips.cpp): fill the tooltip box, window 84, at the mouse.
    void ShowItemToolTip(HalixItem* item, int sellMode, int showPrice, int showExtraValue, int showProjection,
                         int timeMode);
    void ShowItemTypeToolTip(uint32_t itemType, int fullFlag, uint32_t secondType, uint32_t thirdType,
                             HalixItem* item, HalixItem* secondItem, int sourceCode, double baseTime);
    void ShowItemTimeToolTip(HalixItem* item);
    void ShowTextToolTip(const std::string& text);

    // Socket records (ItemSockets.cpp): what the server says an item's sockets hold, asked with 0x2311.
    // Counts, the record table, its entries by socket index 0 to 4 (other indices are ignored).
    static constexpr uint16_t kSocketInfoMessage = 0x2311;
    static constexpr int32_t kSocketSelectorOption = 75;
    int32_t GetSocketCountOfType(int32_t kind, uint32_t itemType) const;
    int32_t GetSocketCount(const HalixItem* item) const;
    bool IsSocketInfoReady(const HalixItem* item) const;
    // 0 sent (or already asked and waiting), 1 not sent.
    int RequestSocketInfo(const HalixItem* item, uint32_t ownerId);
    // A 0x2311 reply body with result 0, kept only when it answers the item last asked about; an item
    // that has a record keeps it.
    void StoreSocketInfo(const uint8_t* reply, size_t size);
    // A failed 0x2311 reply ends the question.
    void ForgetSocketRequest() { m_SocketAskedItem.reset(); }
    const ItemSocketInfo* FindSocketInfo(const HalixItem* item) const;
    const ItemSocketInfo* FindSocketInfo(uint32_t itemId) const;
    // The slot-booster window's result record (ItemSocketResultLayout).
    void SetSocketEntry(const uint8_t* record, size_t size);
    int32_t GetSocketItemType(const HalixItem* item, int n) const;
    void ClearSocketEntry(uint32_t itemId, int n);
    bool HasSameSocketKind(const HalixItem* item, uint32_t itemType, int n) const;
    bool IsSocketEmpty(const HalixItem* item, int n) const;
    void EraseSocketInfo(const HalixItem* item);

    // Kind names.
    std::string GetKindName(int32_t kind) const;
    int32_t FindKindByName(const std::string& name) const;

    uint8_t m_ShopPriceFlag = 0;
    // 3962 until the first item-slot duplicate was reported, then 3963: the manager lives for the
    // whole run, so that report goes out once per run.
    int32_t m_SlotDuplicateCode = 3962;

private:
    void BuildKindNames();
    ResHandle ResolveIcon(const std::string& name) const;
    ResHandle FindIcon(int column, uint32_t type) const;
    HalixItem* PlaceEquipped(HalixItem* item, HalixItemSlotManager& owner, int slot, const char* label) const;
    int32_t ClassRate(int32_t classKey, const HalixItem* item, bool rateA) const;

    inline static HalixItemManager* s_pInstance = nullptr;

    std::string m_DataFolder;
    std::string m_BitmapsFolder;
    IconResolver m_Resolver;
    std::unique_ptr<CItemScriptTable> m_pScripts;
    std::unique_ptr<CFishingItemTable> m_pFishing;
    std::unique_ptr<CPlayerClassDamageTable> m_pClassDamage;
    std::array<std::map<uint32_t, ResHandle>, kIconColumns> m_Icons;
    std::map<std::string, int32_t> m_KindByName;
    std::map<int32_t, std::string> m_NameByKind;
    // Socket records by item id (ItemSockets.cpp).
    std::map<uint32_t, ItemSocketInfo> m_SocketInfos;
    // The item whose 0x2311 question is out: replies nobody asked for would grow the table for ever.
    std::optional<uint32_t> m_SocketAskedItem;
};

// Prints the chat line of an item-pet result code (1-60; any other code as the undefined line).
void ReportItemPetResult(int32_t code);
