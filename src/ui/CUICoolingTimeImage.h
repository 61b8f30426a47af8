#pragma once
// The cool-down overlay (window 79): a clock sweep drawn over an item or skill icon while it cools
// down, then a short closing flash with a sound. Item and skill icons, and the windows that draw
// their own icons, call the two draw operations; the window itself is never opened.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUICoolingTimeImage : public CUIBase {
public:
    static constexpr int32_t kWindowId = 79;
    static constexpr int kControlCount = 52;
    static constexpr int kSweepPictures = 36;
    static constexpr int kLastPicture = 51;
    // Milliseconds of the closing flash.
    static constexpr float kEndPhaseMs = 500.0f;

    CUICoolingTimeImage(CUIWindowMgr* windows, int x, int y, int width, int height);

    // Total and elapsed in milliseconds, (x, y) the icon's screen position; nothing once elapsed
    // reaches total.
    void DrawItemCoolTime(float total, float elapsed, int x, int y);
    void DrawSkillCoolTime(float total, float elapsed, int x, int y);

    // The picture for a point of the cool-down (-1: nothing). The flag is the sweep flag of the kind;
    // set while sweeping, cleared in the closing phase, and *playSound tells when the flash begins.
    static int PictureFor(float total, float elapsed, bool* sweeping, bool* playSound);

    // Window 79 of the window manager, or null.
    static CUICoolingTimeImage* Find();

private:
    void DrawCoolTime(float total, float elapsed, int x, int y, bool* sweeping, const char* sound);

    CUIWindowMgr* m_pWindows;
    float m_EndPhaseMs = kEndPhaseMs;
    bool m_bItemSweep = false;
    bool m_bSkillSweep = false;
};
