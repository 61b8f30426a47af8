/*
 * Shows one region name at a time, with its alpha computed from the elapsed time. ShowRegionName
 * restarts the clock, Update stops the display once the duration has passed, and Draw asks
 * CurrentAlpha for each frame's strength.
 */
#include "windows/hud/CRegionNameDisplayer.h"

#include <cmath>

#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "windows/hud/NoticeFade.h"

namespace {

constexpr int kRegionNameAlignKey = 3;
constexpr int kRegionNameLayer = 3;
constexpr uint32_t kRegionNameYellow = 0xFFFF00;

}  // namespace

void CRegionNameDisplayer::ShowRegionName(const std::string& name) {
    if (name.empty()) return;
    m_bShowing = true;
    m_Text = name;
    m_Elapsed = 0.0f;
}

void CRegionNameDisplayer::Update(float elapsedSeconds) {
    if (!m_bShowing || !std::isfinite(elapsedSeconds)) return;
    m_Elapsed += elapsedSeconds;
    if (m_Elapsed > m_Duration) m_bShowing = false;
}

// The halves meet at 2.5 of the 5 seconds: fading in up to and including that point, then fading
// out.
int CRegionNameDisplayer::CurrentAlpha() const {
    if (m_Elapsed <= m_Duration * 0.5f) return noticefade::FadeInAlpha(m_Elapsed);
    if (m_Elapsed < m_Duration) return noticefade::FadeOutAlpha(m_Duration, m_Elapsed);
    return 0;
}

void CRegionNameDisplayer::Draw() {
    FontClass* fonts = FontClass::GetInstance();
    if (!m_bShowing || !fonts) return;
    SIZE size{};
    if (!fonts->MeasureText(m_Text.c_str(), &size, kFont)) return;
    const int fifth = g_UIScreenHeight / 5;
    RECT rect{};
    rect.left = (g_UIScreenWidth - size.cx) / 2;
    // The bottom edge is fixed, so taller text grows upwards: on a height of 768, text 16 high
    // spans 140 to 156.
    rect.top = fifth - size.cy + 3;
    rect.right = rect.left + size.cx;
    rect.bottom = fifth + 3;
    // Alpha goes in the top byte; 128 gives 0x80FFFF00.
    const uint32_t colour = static_cast<uint32_t>(CurrentAlpha() & 0xFF) << 24 | kRegionNameYellow;
    fonts->DrawTextInRect(kFont, rect, kRegionNameAlignKey, colour, kRegionNameLayer, FontClass::kDrawShadow,
                          m_Text.c_str());
}
