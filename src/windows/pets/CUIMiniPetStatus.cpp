/*
 * Keeps and draws the small pet strip. Satiety and starvation are stored together with the time
 * they were set, and what is left of them is worked out at each draw through
 * CUIPetAbilityWindow::Countdown, so the stored numbers do not run down. Draw also settles whether
 * the warning is visible in that frame. Show and Hide fit the strip in with the party and kill
 * point windows, which they find by id through the window manager.
 */
#include "windows/pets/CUIMiniPetStatus.h"

#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/PerformanceTime.h"
#include "entity/CPlayer.h"
#include "entity/ItemPetEntity.h"
#include "tables/CItemScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"
#include "windows/pets/CUIPetAbilityWindows.h"
#include "windows/pets/CUIPetMgr.h"

namespace {

constexpr int32_t kPartyStatusWindow = 80, kKillPointWindow = 349;

// Cuts the picture from the left, so the gauge empties towards the left: a share of 0.25 on a
// control 80 wide draws 20 pixels. The share is expected to lie between 0 and 1.
void DrawCut(CUIBase& window, CUIControlBase* control, float share) {
    if (!control) return;
    HalixTexture* texture = UIGetTexture(control->GetImageTextureId());
    if (!texture) return;
    const int w = static_cast<int>(share * static_cast<float>(control->m_Width));
    const RECT source{0, 0, w, control->m_Height};
    GetUI2DBatcher().DrawTextureRect(texture, &source, control->m_X, control->m_Y, 2);
    (void)window;
}

}  // namespace

CUIMiniPetStatus::CUIMiniPetStatus(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    LoadCountedLayout(*this, "Mini_Pet.ui", kControlCount);
    SetPosition(kLeft, kTop);
}

// Goes back to a full thirty minutes of satiety (1800000 ms), no starvation and the warning
// hidden. Hide relies on the position being reset here too.
void CUIMiniPetStatus::Reset() {
    m_satiety = 1800000;
    m_satietytime = 0.0;
    m_gaugemax = 1800000.0f;
    m_level = 0;
    m_starvation = 0;
    m_starvationtime = 0.0;
    m_hidewarning = 1;
    SetPosition(kLeft, kTop);
}

// Value and clock are set together: Countdown subtracts the time since the clock, so a new value
// with an old clock would come out too small.
void CUIMiniPetStatus::SetSatietyTime(int32_t ms) {
    m_satiety = ms;
    m_satietytime = GetPerformanceTime();
}

void CUIMiniPetStatus::SetStarvationTime(int32_t ms) {
    m_starvation = ms;
    m_starvationtime = GetPerformanceTime();
}

// The stored value is left alone, so the countdown begins again from its full length.
void CUIMiniPetStatus::RestartSatietyClock() {
    m_satietytime = GetPerformanceTime();
}

void CUIMiniPetStatus::RestartStarvationClock() {
    m_starvationtime = GetPerformanceTime();
}

void CUIMiniPetStatus::OnPetGone() {
    // Drawing only ever raises this full mark; a high one left by the old pet would make the next
    // pet's gauge look too short.
    m_gaugemax = 1800000.0f;
    if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
}

bool CUIMiniPetStatus::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

bool CUIMiniPetStatus::OnLButtonUp() {
    return FirstControlTaking(&CUIControlBase::OnLButtonUp) >= 0;
}

bool CUIMiniPetStatus::OnLButtonDblClk() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDblClk);
    if (index == kTitle && m_winmgr) m_winmgr->OpenWindowById(CUIPetMgr::kWindowId, 0);
    return index >= 0;
}

bool CUIMiniPetStatus::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIMiniPetStatus::Show() {
    SetPosition(kLeft, kTop);
    m_Visible = 1;
    if (!m_winmgr) return;
    if (auto* party = dynamic_cast<CUIMiniPartyMemberStatus*>(m_winmgr->FindWindowById(kPartyStatusWindow));
        party && m_winmgr->IsWindowOpen(kPartyStatusWindow))
        party->ArrangePosition();
    CUIBase* kills = m_winmgr->FindWindowById(kKillPointWindow);
    if (CFeatureSwitch::Instance().IsEnabled(194) && kills && m_winmgr->IsWindowOpen(kKillPointWindow)) {
        // These are the corners of the kill point window; each x is paired with each y and tested
        // against the strip's area, whose right and lower edges do not count.
        const int xs[2] = {kills->m_X, kills->m_X + kills->m_Width};
        const int ys[2] = {kills->m_Y, kills->m_Y + kills->m_Height};
        bool covered = false;
        for (int x : xs)
            for (int y : ys)
                covered = covered || (x >= m_X && x < m_X + m_Width && y >= m_Y && y < m_Y + m_Height);
        // Drops the strip to the kill point window's lower edge: one at y 110 with a height of 40
        // puts the strip at 150.
        if (covered) SetPosition(m_X, kills->m_Y + kills->m_Height);
    }
}

void CUIMiniPetStatus::Hide() {
    m_Visible = 0;
    // Back in its corner first: the party strip that stands under the corner moves up into it.
    Reset();
    CUIBase* party = m_winmgr ? m_winmgr->FindWindowById(kPartyStatusWindow) : nullptr;
    // The party window moves only if it stands exactly under the strip: with a strip 60 high at
    // 102, one at 162 goes up to 102, and one placed elsewhere stays.
    if (party && m_winmgr->IsWindowOpen(kPartyStatusWindow) && party->m_X == m_X &&
        party->m_Y == m_Y + m_Height)
        party->SetRect(party->m_X, party->m_Y - m_Height, party->m_Width, party->m_Height);
}

void CUIMiniPetStatus::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUIMiniPetStatus::KeepPositionOnResize() {
    // The window's own position is rescaled first, then SetPosition lays the controls out around
    // it.
    RescaleToScreen();
    SetPosition(m_X, m_Y);
}

void CUIMiniPetStatus::ResetToLayoutPosition() {
    SetPosition(kLeft, kTop);
}

void CUIMiniPetStatus::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // Comes before the loop below because it writes the texts and the warning flag that the loop
    // uses.
    if (const CItemScript* type = local ? ItemPetEntity::GetItemPetItem(local) : nullptr)
        DrawPetValues(*type);
    for (int i = 0; i < GetControlCount(); ++i) {
        // The gauges are already drawn at their cut length; drawing them here would show them
        // full.
        if (i == kStarvation || i == kSatiety || (i == kWarning && m_hidewarning)) continue;
        DrawControl(GetControl(i));
    }
}

void CUIMiniPetStatus::DrawPetValues(const CItemScript& type) {
    SetControlText(*this, kName, type.m_Name);
    char level[16];
    std::snprintf(level, sizeof level, "%d", m_level);
    SetControlText(*this, kLevel, level);
    if (type.GetAttribute(42) > 0) {
        const int32_t s = CUIPetAbilityWindow::Countdown(m_satiety, m_satietytime);
        // Raising the mark to the value keeps the share at 1 or less: 2400000 left against 1800000
        // lifts the mark to 2400000.
        if (static_cast<float>(s) > m_gaugemax) m_gaugemax = static_cast<float>(s);
        DrawCut(*this, GetControl(kSatiety), m_gaugemax > 0.0f ? static_cast<float>(s) / m_gaugemax : 0.0f);
    } else {
        DrawControl(GetControl(kSatiety));
    }
    int32_t r = m_starvation;
    // The stored satiety decides, not the counted-down one, so starvation starts to run here only
    // once a satiety of 0 or less has been stored.
    if (m_satiety > 0) {
        DrawControl(GetControl(kStarvation));
    } else {
        r = CUIPetAbilityWindow::Countdown(m_starvation, m_starvationtime);
        DrawCut(*this, GetControl(kStarvation), static_cast<float>(r) / 3600000.0f);
    }
    // q is the seconds part of the time left: 3595000 ms gives 55, which is odd and shows the
    // warning; at 54 it is hidden, and below 50 it stays hidden.
    const int q = r / 1000 % 60;
    m_hidewarning = q < 50 ? 1 : (q % 2 == 0 ? 1 : 0);
}
