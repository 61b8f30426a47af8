/*
 * Shows a single picture for a fixed time and then asks the window manager to close the window.
 * Open opens the window and passes the effect number to ShowEffect, which places the window and
 * restarts the clock that Draw checks on each frame. The effect number is used directly as a
 * control index, so the order of the pictures in the layout matters.
 */
#include "windows/craft/CUIProductEffect.h"

#include "core/HalixSystemClass.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CraftWindowKit.h"

namespace {
double ProductEffectSeconds() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetElapsedTime() : 0.0;
}
}  // namespace

CUIProductEffect::CUIProductEffect(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    m_StartTime = ProductEffectSeconds();
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_LayoutX = m_X;
    m_LayoutY = m_Y;
    m_LayoutW = m_Width;
    m_LayoutH = m_Height;
    m_LayoutAnchor = m_AnchorKind;
}

CUIProductEffect::~CUIProductEffect() = default;

CUIProductEffect* CUIProductEffect::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIProductEffect*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIProductEffect::Open(CUIWindowMgr* windows, int32_t effect) {
    if (!windows) return;
    windows->OpenWindowById(kWindowId, 0);
    if (CUIProductEffect* window = Find(windows)) window->ShowEffect(effect);
}

void CUIProductEffect::ShowEffect(int32_t effect) {
    m_Effect = effect;
    CenterImage();
    // The clock restarts here, so a second effect shown while the first is still up gets its full
    // time.
    m_StartTime = ProductEffectSeconds();
}

void CUIProductEffect::CenterImage() {
    const CUIControlBase* image = GetControl(m_Effect);
    if (!image) return;
    // The picture's width sets x, not the window's: 400 pixels on a 1024 by 768 screen give x 312
    // and y 153.
    CraftMoveWindow(*this, (g_UIScreenWidth - image->m_Width) / 2, g_UIScreenHeight / 5);
}

void CUIProductEffect::Draw() {
    if (ProductEffectSeconds() < m_StartTime + kShowSeconds) {
        if (m_Effect >= 0) DrawControl(GetControl(m_Effect));
    } else if (m_pWindows) {
        m_pWindows->RequestCloseWindow(kWindowId);
    }
}

void CUIProductEffect::Hide() {
    CUIBase::Hide();
    m_StartTime = 0.0;
}

void CUIProductEffect::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIProductEffect::ResetToLayoutPosition() {
    m_X = m_LayoutX;
    m_Y = m_LayoutY;
    m_Width = m_LayoutW;
    m_Height = m_LayoutH;
    ApplyAnchor(m_LayoutAnchor);
    CraftMoveWindow(*this, m_X, m_Y);
}
