#pragma once
// The progress bar a window shows while a timed action runs (crafting, composition, enchanting,
// fishing, a skill state): the owner creates it, sets the total, shows it, calls Update and Draw each
// frame, compares the elapsed time with the total, and hides and deletes it. It is never registered
// with the window manager. Layout "Center_Bar_Collate.ui": two bar images and the remaining-time text.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIGauge : public CUIBase {
public:
    static constexpr int32_t kWindowId = 206;
    static constexpr int kControlCount = 3;
    static constexpr int kRemainingTimeText = 2;

    explicit CUIGauge(CUIBase* owner);

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;

    bool IsFull() const { return m_Elapsed >= m_Total; }
    // The bar's length in pixels for an image of that width: the elapsed share, within [0, width].
    int BarWidth(int imageWidth) const;

    CUIBase* m_pOwner;
    float m_Total = 0.0f;
    float m_Elapsed = 0.0f;
    // 0 draws the bar with control 0, 1 with control 1.
    int32_t m_BarKind = 0;
};
