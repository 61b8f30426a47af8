/*
 * Keeps a list of timed flashes and draws the picture that matches each one's age in the screen
 * centre. AddEffect loads the shared pictures on first use, Update ages and removes the flashes,
 * and Draw asks PictureOf for an index into those pictures.
 */
#include "windows/hud/CUIEffectMgr.h"

#include <algorithm>
#include <cmath>

#include "ui/CUIControlBase.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

CUIEffect1::CUIEffect1() : CUIBase(kWindowId) {}

void CUIEffect1::Load() {
    if (m_bLoaded) return;
    m_bLoaded = true;
    LoadCountedLayout(*this, "UIEffect.ui", kControlCount);
}

CUIEffectMgr::CUIEffectMgr() : CUIBase(kWindowId) {
    s_pInstance = this;
}

CUIEffectMgr::~CUIEffectMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

CUIEffect* CUIEffectMgr::AddEffect(int32_t kind) {
    m_Pictures.Load();
    m_Effects.push_back(std::make_unique<CUIEffect>(kind));
    return m_Effects.back().get();
}

void CUIEffectMgr::SetEffectsLifetime(float seconds) {
    for (auto& effect : m_Effects) effect->m_Lifetime = seconds;
}

int CUIEffectMgr::PictureOf(const CUIEffect& effect) {
    // The negated test also rejects a NaN lifetime, and keeps zero out of the division below.
    if (!(effect.m_Lifetime > 0.0f) || !std::isfinite(effect.m_Elapsed)) return -1;
    const float share = effect.m_Elapsed / effect.m_Lifetime;
    // Halfway through, success shows 0.5 * 14 = picture 7 and failure 0.5 * 22 + 14 = picture 25.
    if (effect.m_Kind == CUIEffect::kSuccess)
        return std::min(static_cast<int>(share * CUIEffect1::kSuccessPictures),
                        CUIEffect1::kSuccessPictures - 1);
    if (effect.m_Kind == CUIEffect::kFailure)
        return std::min(static_cast<int>(share * CUIEffect1::kFailurePictures + CUIEffect1::kSuccessPictures),
                        CUIEffect1::kControlCount - 1);
    return -1;
}

void CUIEffectMgr::Update(float elapsedSeconds) {
    for (auto it = m_Effects.begin(); it != m_Effects.end();) {
        // Age is tested before it grows, so a flash just past its lifetime is drawn once more; the
        // clamp in PictureOf then holds the last picture.
        if ((*it)->m_Elapsed > (*it)->m_Lifetime) {
            it = m_Effects.erase(it);
            continue;
        }
        (*it)->m_Elapsed += elapsedSeconds;
        ++it;
    }
}

void CUIEffectMgr::Draw() {
    for (const auto& effect : m_Effects) {
        CUIControlBase* picture = m_Pictures.GetControl(PictureOf(*effect));
        if (!picture) continue;
        picture->SetPosition(g_UIScreenWidth / 2 - picture->m_Width / 2,
                             g_UIScreenHeight / 2 - picture->m_Height / 2);
        m_Pictures.DrawControl(picture);
    }
}
