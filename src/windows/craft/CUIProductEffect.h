#pragma once
// The production effect window (window 346): one of three pictures in the upper part of the screen for
// six seconds when crafting progresses (0 craft level up, 1 recipe learned, 2 collect level up).
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIProductEffect : public CUIBase {
public:
    static constexpr int32_t kWindowId = 346;
    static constexpr int kControlCount = 3;
    static constexpr double kShowSeconds = 6.0;
    static constexpr const char* kLayoutFile = "UIEffect_4.ui";

    explicit CUIProductEffect(CUIWindowMgr* windows);
    ~CUIProductEffect() override;

    static CUIProductEffect* Find(CUIWindowMgr* windows);
    // Opens window 346 and shows the effect.
    static void Open(CUIWindowMgr* windows, int32_t effect);

    void ShowEffect(int32_t effect);
    void CenterImage();
    void Draw() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    int32_t GetEffect() const { return m_Effect; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_LayoutX = 0, m_LayoutY = 0, m_LayoutW = 0, m_LayoutH = 0, m_LayoutAnchor = 0;
    int32_t m_Effect = -1;
    double m_StartTime = 0.0;
};
