#pragma once
// One quick-slot bar: ten slots laid out horizontally or vertically by its layout file, a title to
// drag it by, a close button, an orientation button and buttons that step to the previous and next
// bar. It owns the icons of its slots; what the mouse drops on a slot becomes its entry.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/CUIBase.h"

class CIconBase;
class CUIControlBase;
class CUIQuickSlotMgr;

class CUIQuickSlot : public CUIBase {
public:
    // Bars are made by their manager, never registered by their own id.
    static constexpr int32_t kBarWindowId = 132;
    static constexpr int kControlCount = 19;
    static constexpr int kSlotCount = 10;
    // Layout controls by index.
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kFirstSlotFrame = 2;
    static constexpr int kOrientationButton = 12;
    static constexpr int kPreviousBar = 13;
    static constexpr int kNextBar = 14;
    static constexpr int kNumberText = 16;
    static constexpr int kNotCurrentOverlay = 18;
    static constexpr int kIconSize = 32;
    static constexpr int32_t kRefusedItemKind = 81;
    static constexpr int32_t kRefusedItemText = 1900071;

    CUIQuickSlot(CUIQuickSlotMgr* manager, int x, int y, int width, int height, int32_t index,
                 int32_t orientation);
    ~CUIQuickSlot() override;

    int32_t GetIndex() const { return m_Index; }
    int32_t GetOrientation() const { return m_Orientation; }
    bool WasShownBefore() const { return m_ShownBefore != 0; }
    void SetShownBefore(bool shown) { m_ShownBefore = shown ? 1 : 0; }

    // 0 horizontal, 1 vertical; loads that layout (the manager becomes unopenable when it cannot).
    void SetOrientation(int32_t orientation);
    void UseSlot(int32_t slot);

    CIconBase* GetSlotIcon(int32_t slot) const;
    // Takes the icon (deleting the slot's previous one) and moves it onto the slot frame; a slot
    // outside 0-9 deletes the icon and stores nothing.
    void SetSlotIcon(int32_t slot, CIconBase* icon);
    void RemoveSlotIcon(int32_t slot);
    int32_t GetPressedSlot() const { return m_PressedSlot; }
    void ClearPressedSlot() { m_PressedSlot = -1; }

    // Each true when it put something into the slot under the mouse.
    bool DropHeldIcon();
    bool DropHeldItem();
    bool DropHeldSkill();
    bool DropHeldAction();
    bool MoveHeldEntry();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    // The slot whose frame the mouse is over, or -1.
    int32_t SlotUnderMouse() const;
    // Stores the new icon in the slot, moves it onto the frame, lets go of the mouse.
    void PlaceDropped(int32_t slot, CIconBase* icon);
    bool ClickControls();
    // An item entry's item as the inventories hold it now; false when none holds it.
    bool RefreshItem(CIconBase& icon);
    void OpenExplainWindow(const CIconBase& icon, bool* done);
    void DrawTooltip();

    CUIQuickSlotMgr* m_pManager;
    int32_t m_Index;
    int32_t m_Orientation = -1;
    uint8_t m_ShownBefore = 0;
    std::vector<CUIControlBase*> m_SlotFrames;
    std::array<std::unique_ptr<CIconBase>, kSlotCount> m_Icons;
    int32_t m_PressedSlot = -1;
    bool m_TitleHeld = false;
    int32_t m_DragOffsetX = 0;
    int32_t m_DragOffsetY = 0;
};
