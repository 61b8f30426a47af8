/*
 * Turns the progress of a cool-down into one picture index and draws that picture at the icon's
 * position. Both public draw calls end in DrawCoolTime, which asks PictureFor for the index, plays
 * the sound when the closing phase has just begun, then moves the chosen control and draws its
 * texture. One sweep flag for items and one for skills carry over between calls; they let the
 * sound start on the change from sweep to flash.
 */
#include "ui/CUICoolingTimeImage.h"

#include <algorithm>
#include <cmath>

#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"

CUICoolingTimeImage::CUICoolingTimeImage(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadCountedLayout(*this, "Time.ui", kControlCount);
}

CUICoolingTimeImage* CUICoolingTimeImage::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUICoolingTimeImage*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// With total 2000 and elapsed 750 the sweep lasts 1500, so the picture is 750 * 36 / 1500 = 18. At
// elapsed 1750 there are 250 left, giving 36 + 16 * 250 / 500 = 44. The closing pictures therefore
// run backwards, from 51 down to 36.
int CUICoolingTimeImage::PictureFor(float total, float elapsed, bool* sweeping, bool* playSound) {
    *playSound = false;
    // Converting a NaN or an infinity to int is undefined, so such times draw nothing.
    if (!std::isfinite(total) || !std::isfinite(elapsed)) return -1;
    const float remaining = total - elapsed;
    if (remaining <= 0.0f) return -1;
    // Only a call that finds the flag still set reports the sound. A cool-down first seen in this
    // phase with the flag clear stays silent.
    if (remaining < kEndPhaseMs) {
        *playSound = *sweeping;
        *sweeping = false;
        const int picture = kSweepPictures + static_cast<int>(16.0f * remaining / kEndPhaseMs);
        return std::min(picture, kLastPicture);
    }
    *sweeping = true;
    // A total at the flash's length leaves no sweep: the last sweep picture stands.
    const float sweep = total - kEndPhaseMs;
    if (sweep <= 0.0f) return kSweepPictures - 1;
    const int picture = static_cast<int>(std::max(elapsed, 0.0f) * kSweepPictures / sweep);
    // At exactly 500 ms left the division gives 36, which already belongs to the flash; the clamp
    // keeps it at 35.
    return std::clamp(picture, 0, kSweepPictures - 1);
}

void CUICoolingTimeImage::DrawItemCoolTime(float total, float elapsed, int x, int y) {
    DrawCoolTime(total, elapsed, x, y, &m_bItemSweep, "cooltime.wav");
}

void CUICoolingTimeImage::DrawSkillCoolTime(float total, float elapsed, int x, int y) {
    DrawCoolTime(total, elapsed, x, y, &m_bSkillSweep, "gentime.wav");
}

void CUICoolingTimeImage::DrawCoolTime(float total, float elapsed, int x, int y, bool* sweeping,
                                       const char* sound) {
    bool playSound = false;
    const int index = PictureFor(total, elapsed, sweeping, &playSound);
    if (index < 0) return;
    // Played before the lookups below, so a missing picture or texture does not mute it.
    if (playSound) Services().Sound().PlayInterfaceSound(sound);
    CUIControlBase* picture = GetControl(index);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!picture || !textures) return;
    picture->SetPosition(x, y);
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* texture = batcher.GetTexture(textures->GetTexture(picture->GetImageTextureId()));
    if (!texture) return;
    const RECT source{0, 0, picture->m_Width, picture->m_Height};
    batcher.DrawTextureRectEx(texture, &source, picture->m_X, picture->m_Y, 2, 0.0f, 1.0f);
}
