#pragma once
// What the mouse carries between windows and the world (an item, a skill, an action, an icon, a
// quick-slot or automatic-hunting entry) and the flag by which a window tells the frame that it
// handled the current mouse event. Only an icon held as kind 6 belongs to the handler.
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/MousePickerClass.h"

class Halix3DClass;
class HalixItem;
class CIconBase;

class CMouseHandler : public MousePickerClass {
public:
    static constexpr float kPickDistance = 20000.0f;

    // Held kinds.
    enum HeldKind : int32_t {
        kHeldNothing = 0,
        kHeldInventoryItem = 1,
        kHeldSpecial2 = 2,
        kHeldShopItem = 3,
        kHeldIcon = 6,
        kHeldSkill = 7,
        kHeldListIcon = 8,
        kHeldAction = 9,
        kHeldQuickSlotEntry = 10,
        kHeldBankItem = 11,
        kHeldOtherShopItem = 12,
        kHeldConsignmentItem = 15,
        kHeldMagicBoxItem = 16,
        kHeldGuildWarehouseItem = 18,
        kHeldDropMark = 19,
        kHeldEventItem = 20,
        kHeldMallItem = 21,
        kHeldExchangeItem = 22,
        kHeldAutoControlEntry = 23,
    };

    explicit CMouseHandler(Halix3DClass* engine);
    ~CMouseHandler() override;
    CMouseHandler(const CMouseHandler&) = delete;
    CMouseHandler& operator=(const CMouseHandler&) = delete;

    static CMouseHandler* GetInstance() { return s_pInstance; }

    // Set by a window that takes a mouse event; the frames clear it before routing one.
    bool IsUITookMouse() const { return m_UITookMouse != 0; }
    void SetUITookMouse(bool taken) { m_UITookMouse = taken ? 1 : 0; }

    // Each setter drops what was held (deleting an owned icon) first; a null item or icon, skill id
    // 0 or a negative action index leaves the handler empty.
    void SetHeldItem(HalixItem* item);
    void SetHeldShopItem(HalixItem* item);
    void SetHeldIcon(CIconBase* icon);
    void SetHeldListIcon(CIconBase* icon);
    void SetHeldSkill(int32_t skillId);
    void SetHeldAction(int32_t actionIndex);
    void SetHeldQuickSlotEntry(void* bar, int32_t slotIndex);
    void SetHeldAutoControlEntry(int32_t slotIndex);
    // Nothing for a null item; otherwise ResetHeld, then the item under the given kind.
    void PickUpItem(HalixItem* item, int32_t kind);
    void ResetHeld();
    // ResetHeld, then the drop mark (kind 19) when the flag is set.
    void ResetHeldWithDropMark(bool dropMark);
    // The item code calls this before it deletes an item: a held reference to it is dropped.
    void ForgetItem(const HalixItem* item);
    // The icon code calls this before it deletes a list icon.
    void ForgetIcon(const CIconBase* icon);

    void SetSourceOwnerId(const HalixID2& owner) { m_SourceOwner = owner; }
    const HalixID2& GetSourceOwnerId() const { return m_SourceOwner; }
    void SetSourcePage(int32_t page) { m_SourcePage = page; }
    void SetSourceSlot(int32_t slot) { m_SourceSlot = slot; }

    bool IsEmpty() const { return m_HeldKind == kHeldNothing; }
    bool HasHeldItem() const { return m_pHeldItem != nullptr; }
    bool HasAnythingHeld() const;
    bool IsSpecialKind() const;
    bool IsDropMarked() const { return m_HeldKind == kHeldDropMark; }
    bool IsQuickSlotEntryHeld() const { return m_HeldKind == kHeldQuickSlotEntry; }
    bool IsAutoControlEntryHeld() const { return m_HeldKind == kHeldAutoControlEntry; }
    HalixItem* GetHeldItem() const { return m_HeldKind == kHeldInventoryItem ? m_pHeldItem : nullptr; }
    HalixItem* GetHeldShopItem() const { return m_HeldKind == kHeldShopItem ? m_pHeldItem : nullptr; }
    CIconBase* GetHeldIcon() const { return m_HeldKind == kHeldIcon ? m_pHeldIcon : nullptr; }
    CIconBase* GetHeldListIcon() const { return m_HeldKind == kHeldListIcon ? m_pHeldIcon : nullptr; }
    int32_t GetHeldActionIndex() const { return m_HeldKind == kHeldAction ? m_HeldActionIndex : -1; }
    int32_t GetHeldKind() const { return m_HeldKind; }
    // The entity under the cursor as the world pick last found it (the empty id when none).
    HalixID2 GetPickedEntityId() const { return m_PickedEntity; }
    void SetPickedEntityId(const HalixID2& id) { m_PickedEntity = id; }

    uint8_t m_UITookMouse = 0;
    int32_t m_HeldKind = kHeldNothing;
    HalixItem* m_pHeldItem = nullptr;
    int32_t m_HeldSkill = 0;
    CIconBase* m_pHeldIcon = nullptr;
    int32_t m_HeldActionIndex = -1;
    HalixID2 m_SourceOwner;
    int32_t m_SourcePage = 0;
    int32_t m_SourceSlot = 0;
    void* m_pEntryOwner = nullptr;
    int32_t m_EntryIndex = 0;
    void* m_pHeldGuildMember = nullptr;
    HalixID2 m_PickedEntity;

private:
    inline static CMouseHandler* s_pInstance = nullptr;
};
