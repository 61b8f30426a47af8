#pragma once
// The panel at the top centre that describes the local player's current target: its name in a colour
// that says how dangerous or friendly it is, its level (or "?"), its HP and MP bars and, under the
// panel, the icons of the skill effects on it. It closes when the scene loses the target, and closing
// it clears the target. Layout "TargetWindow.ui": close, drag bar, name, HP bar, MP bar, level.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CExpTable;
class CUIWindowMgr;
class NetEntityClass2;

class CTargetWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 20;
    static constexpr int kControlCount = 6;
    enum Control { kClose = 0, kDragBar = 1, kName = 2, kHPBar = 3, kMPBar = 4, kLevelText = 5 };
    static constexpr int kIconCell = 22;
    static constexpr int kMaxIcons = 100;

    CTargetWindow(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CTargetWindow() override;

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void Draw() override;

    // The colour of a monster's name by the level difference to the local player.
    uint32_t GetLevelColor(int32_t localLevel, int32_t targetLevel) const;
    uint32_t GetNameColor(const NetEntityClass2& target, int32_t localLevel) const;
    // The length of a bar of that width for value of maximum: 0 without a maximum, within 0..width.
    static int BarFill(int32_t value, int32_t maximum, int width);
    // The entity the scene holds under the local player's current target; null when none.
    static NetEntityClass2* FindTarget();

    bool m_DebugInfo = false;
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    std::unique_ptr<CExpTable> m_pExpTable;
    // The entity code prints its once-per-target notice while this is set, then clears it.
    bool m_TargetNotice = false;

private:
    void DrawBars(const NetEntityClass2& target);
    void DrawDebugInfo(const NetEntityClass2& target, const NetEntityClass2* local);
    void DrawEffectIcons(const NetEntityClass2& target);
};
