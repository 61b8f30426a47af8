#pragma once
// The inventory window (window 1): shows the local player's bags on one of five bag pages and turns
// mouse gestures into item requests of the item slot manager. It keeps no item data: only, for the
// length of one gesture, the item picked up and the place it is meant to go (by id as well, so the
// busy marks are cleared by looking the items up again). It also runs the count dialog (splitting,
// dropping part of a stack, dropping money), the destroy and remove-icon question and the guild money
// window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "ui/CUIBase.h"

class CIconBase;
class CInven;
class CUIChildDlg;
class CUIItemCountInput;
class CUINewGuildSendMoney;
class CUIWindowMgr;
class HalixItem;
class HalixItemSlotManager;

// What the window needs of subsystems above it.
struct CItemInventoryHooks {
    // Shift held (the game keyboard's state unless a test says otherwise).
    Hook<std::function<bool()>> shiftHeld{"CItemInventoryHooks.shiftHeld", HookSeam{}};
    // The client runs in the home service (nation "KR", service value 1, the built-in information
    // address); the launch settings unless a test says otherwise.
    Hook<std::function<bool()>> homeService{"CItemInventoryHooks.homeService", HookSeam{}};
    // Quests: the item type is used by an active quest (the quest system shows its own message), and
    // the warning lines of a quest item about to be destroyed (none: the plain question).
    Hook<std::function<bool(uint32_t itemType)>> isItemInQuestUse{"CItemInventoryHooks.isItemInQuestUse"};
    Hook<std::function<std::vector<std::string>(uint32_t itemType)>> questItemWarning{
        "CItemInventoryHooks.questItemWarning"};
    // Another player's shop (window 32): the player can afford its selected goods; buy them.
    Hook<std::function<bool()>> otherShopCanAfford{"CItemInventoryHooks.otherShopCanAfford"};
    Hook<std::function<void(int32_t sourceSlot, HalixItem* item)>> otherShopBuy{
        "CItemInventoryHooks.otherShopBuy"};
};

class CItemInventory : public CUIBase {
public:
    static constexpr int32_t kWindowId = 1;
    static constexpr int32_t kNone = 255;
    static constexpr int kPageCount = 5;
    static constexpr int32_t kConfirmDialogId = 131;
    static constexpr int64_t kMaxMoneyDrop = 2000000000;
    static constexpr uint16_t kDropMoneyRequest = 0x1503;

    CItemInventory(CUIWindowMgr* owner, int x, int y, int width, int height);
    ~CItemInventory() override;

    static CItemInventoryHooks& Hooks();
    // Window 1 of the window manager, when it is an inventory window.
    static CItemInventory* Find();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;
    void OnDeactivate() override;
    bool CanOpen() override { return m_Openable != 0; }

    // Operations of the bag pages and other windows.
    int SelectBag(int32_t inventory);
    void DropItem(HalixItem* item, int32_t inventory, int32_t slot, int32_t count);
    bool BeginDropMoney();
    void ClearDragState();
    void SetDragSource(HalixItem* item, int32_t inventory, int32_t slot);
    void SetDragTarget(HalixItem* item, int32_t inventory, int32_t slot);
    void SetToolTipItem(int32_t inventory, int32_t slot);
    bool DropOnCell(int32_t bag, int32_t slot);
    bool DropOnBagTab(int32_t bag, int32_t equipSlot);
    void DrawItemCell(HalixItem* item, int x, int y);
    void ConfirmEraseItem(HalixItem* item);
    void ConfirmRemoveIcon(CIconBase* icon);
    bool OpenGuildMoneyWindow(int x, int y);
    // The server's answer to the guild money window's transfer (three names, one operation).
    void OnGuildMoneyResult(uint8_t result, int64_t money);
    void OnGuildMoneyTransferResult(uint8_t result, int64_t money) { OnGuildMoneyResult(result, money); }
    void OnMoneyTransferResult(uint8_t result, int64_t money) { OnGuildMoneyResult(result, money); }
    void CloseChildWindows();

    // The dialog paths.
    void OpenCountDialog();
    void RequestDropMoney(int64_t amount);
    void ShowCountError(int32_t code);

    CUIWindowMgr* GetOwner() const { return m_pOwner; }
    CInven* GetCurrentPage() const { return m_pCurrentPage; }
    CInven* GetPage(int index) const {
        return index >= 0 && index < kPageCount ? m_Pages[index].get() : nullptr;
    }
    CUIItemCountInput* GetCountDialog() const { return m_pCountDialog.get(); }
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirmDialog.get(); }
    CUINewGuildSendMoney* GetGuildMoneyWindow() const { return m_pGuildMoneyWindow.get(); }
    int32_t GetToolTipInventory() const { return m_ToolTipInven; }
    int32_t GetToolTipSlot() const { return m_ToolTipSlot; }
    int32_t GetDragSourceInventory() const { return m_SourceInven; }
    int32_t GetDragSourceSlot() const { return m_SourceSlot; }
    uint32_t GetDragSourceId() const { return m_SourceId; }
    int32_t GetDragTargetInventory() const { return m_TargetInven; }
    int32_t GetDragTargetSlot() const { return m_TargetSlot; }
    uint32_t GetEraseItemId() const { return m_EraseItemId; }
    bool IsDropToGround() const { return m_DropToGround != 0; }
    bool IsMoneyDrop() const { return m_MoneyDrop != 0; }
    bool HasRemovalIcon() const { return m_HasRemovalIcon; }

private:
    void MoveHeldItemTo(int32_t bag, int32_t slot);
    void UnequipTo(int32_t equipSlot, int32_t bag, int32_t slot);
    void EquipHeldBag(int32_t equipSlot);
    bool HandleHeldObject();
    void PollConfirmDialog();
    // False when the update ends for this frame.
    bool PollCountDialog();
    void AnswerCountDialog(int64_t count);
    void CloseCountDialog();
    void ClearBusyMarks();
    void ShowConfirm(const char* message, const std::vector<std::string>& extraLines);
    void DrawToolTip();
    void DrawItemCoolDown(HalixItem* item, int x, int y);
    CUIBase* VisibleGuildMoneyWindow() const;

    CUIWindowMgr* m_pOwner;
    std::array<std::unique_ptr<CInven>, kPageCount> m_Pages;  // 6, 12, 18, 24, 30 cells
    CInven* m_pCurrentPage = nullptr;
    int32_t m_ToolTipInven = kNone;
    int32_t m_ToolTipSlot = kNone;
    std::unique_ptr<CUIItemCountInput> m_pCountDialog;
    uint8_t m_DropToGround = 0;
    uint8_t m_MoneyDrop = 0;
    HalixItem* m_pSourceItem = nullptr;
    int32_t m_SourceInven = -1;
    int32_t m_SourceSlot = -1;
    uint32_t m_SourceId = 0;
    HalixItem* m_pTargetItem = nullptr;
    int32_t m_TargetInven = -1;
    int32_t m_TargetSlot = -1;
    uint32_t m_TargetId = 0;
    std::unique_ptr<CUIChildDlg> m_pConfirmDialog;
    uint32_t m_EraseItemId = 0;
    // The icon waiting for the remove question, by its id in the icon layer.
    bool m_HasRemovalIcon = false;
    int32_t m_RemovalIconId = 0;
    std::unique_ptr<CUINewGuildSendMoney> m_pGuildMoneyWindow;
};
