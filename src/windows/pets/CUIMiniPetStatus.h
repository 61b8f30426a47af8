#pragma once
// Window 347: the small strip at the left edge with the summoned pet's name, level, satiety gauge and
// starvation gauge (one hour full), blinking a warning in the last ten seconds of every starvation minute.
#include <cstdint>

#include "ui/CUIBase.h"

class CItemScript;
class CUIWindowMgr;

class CUIMiniPetStatus : public CUIBase {
public:
    static constexpr int32_t kWindowId = 347;
    static constexpr int kControlCount = 8;
    static constexpr int kTitle = 0, kStarvation = 1, kSatiety = 2, kName = 3, kLevel = 5, kWarning = 7;
    static constexpr int kLeft = 0, kTop = 102;

    explicit CUIMiniPetStatus(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    bool CanOpen() override { return m_Openable != 0; }

    void Reset();
    void SetSatietyTime(int32_t ms);
    void SetStarvationTime(int32_t ms);
    void RestartSatietyClock();
    void RestartStarvationClock();
    void OnPetGone();

    CUIWindowMgr* m_winmgr;
    int32_t m_satiety = 1800000;
    double m_satietytime = 0.0;
    float m_gaugemax = 1800000.0f;
    int32_t m_level = 0;
    int32_t m_starvation = 0;
    double m_starvationtime = 0.0;
    uint8_t m_hidewarning = 1;

private:
    // The name, level and both gauges of the summoned pet's type.
    void DrawPetValues(const CItemScript& type);

    int32_t m_DragX = 0, m_DragY = 0;
};
