#pragma once
// The character window (313): the status page on top and one of four tab pages under it (equipment,
// costume, craft tools, collecting tools). It routes input and drawing to the pages, shows the
// tooltip of the equipment slot a page reports under the mouse, and equips the item the mouse holds
// onto the slot a page reports as the drop target.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CCharacterStatusWindow;
class CCharacterTabPage;
class CCharacterCollectWindow;
class CCharacterCostumeWindow;
class CCharacterCraftWindow;
class CCharacterEquipmentWindow;

class CCharacterWindowManager : public CUIBase {
public:
    static constexpr int32_t kWindowId = 313;
    // Tab numbers of SelectTab.
    static constexpr int kCollectTab = 0;
    static constexpr int kCraftTab = 1;
    static constexpr int kCostumeTab = 2;
    static constexpr int kEquipmentTab = 3;
    static constexpr int kStatusTab = 4;

    explicit CCharacterWindowManager(CUIWindowMgr* windows);
    ~CCharacterWindowManager() override;

    static CCharacterWindowManager* Find();

    void SelectTab(int tab);
    void EquipHeldItem();

    int32_t GetHoveredSlot() const { return m_HoveredSlot; }
    void SetHoveredSlot(int32_t slot) { m_HoveredSlot = slot; }
    int32_t GetDropTargetSlot() const { return m_DropTargetSlot; }
    void SetDropTargetSlot(int32_t slot) { m_DropTargetSlot = slot; }

    CUIWindowMgr* GetWindowManager() const { return m_pWindows; }
    CCharacterStatusWindow* GetStatusWindow() const { return m_pStatus; }
    CUIBase* GetCurrentTab() const { return m_pCurrent; }
    CCharacterCollectWindow* GetCollectWindow() const { return m_pCollect; }
    CCharacterCostumeWindow* GetCostumeWindow() const { return m_pCostume; }
    CCharacterCraftWindow* GetCraftWindow() const { return m_pCraft; }
    CCharacterEquipmentWindow* GetEquipmentWindow() const { return m_pEquipment; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    template <class Event>
    bool Route(Event event);

    CUIWindowMgr* m_pWindows;
    CCharacterStatusWindow* m_pStatus = nullptr;
    CCharacterCollectWindow* m_pCollect = nullptr;
    CCharacterCostumeWindow* m_pCostume = nullptr;
    CCharacterCraftWindow* m_pCraft = nullptr;
    CCharacterEquipmentWindow* m_pEquipment = nullptr;
    CUIBase* m_pCurrent = nullptr;
    int32_t m_HoveredSlot = -1;
    int32_t m_DropTargetSlot = -1;
};
