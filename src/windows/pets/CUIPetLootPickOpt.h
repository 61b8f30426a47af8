#pragma once
// Window 254: the loot pet's thirteen pick options, of which a level-1 pet may tick 3, level 2 seven and
// level 3 all; confirming sends the mask (0x011B) and the reply stores it in the pet.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIPetLootPickOpt : public CUIBase {
public:
    static constexpr int32_t kWindowId = 254;
    static constexpr int kControlCount = 17;
    static constexpr int kTitle = 0, kConfirm = 1, kCancelA = 9, kCancelB = 10;

    explicit CUIPetLootPickOpt(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    bool CanOpen() override { return m_Openable != 0; }

    void LoadOptions();
    void UpdateLimits();
    void ToggleOption(int control);
    // The mask bit of an option check box; 0 for any other control.
    static uint32_t BitOfControl(int control);
    static int LimitOfLevel(int32_t level);

    CUIWindowMgr* m_winmgr;
    uint32_t m_pickmask = 0;

private:
    int32_t m_DragX = 0, m_DragY = 0;
};
