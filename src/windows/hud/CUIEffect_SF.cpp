/*
 * Rolls a success and a failure picture past one another like a reel until the wanted result comes
 * to rest. Start names the result and begins the slowdown; Update moves the offset, and Draw swaps
 * the two pictures once one has rolled fully in. Update relies on that swap, because Draw is what
 * sets m_Shown, so both must keep running for the reel to stop.
 */
#include "windows/hud/CUIEffect_SF.h"

#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

// A picture's texture region at (x, y) on layer 2.
void DrawRegion(const CUIControlBase& picture, const RECT& source, int x, int y) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* texture = batcher.GetTexture(textures->GetTexture(picture.GetImageTextureId())))
        batcher.DrawTextureRect(texture, &source, x, y, 2);
}

void DrawWhole(const CUIControlBase& picture) {
    DrawRegion(picture, RECT{0, 0, picture.m_Width, picture.m_Height}, picture.m_X, picture.m_Y);
}

}  // namespace

CUIEffect_SF::CUIEffect_SF(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    if (LoadCountedLayout(*this, "UIEffect_2.ui", kControlCount)) Reset();
}

void CUIEffect_SF::Reset() {
    m_StartTime = GetPerformanceTime();
    m_Offset = 0.0f;
    m_Speed = kStartSpeed;
    m_bSelector = false;
    m_State = kRolling;
    m_Shown = 0;
    m_Wanted = 0;
}

int16_t CUIEffect_SF::Start(bool success) {
    // Speed and offset are left alone, so the reel slows down from wherever it is.
    m_State = kStopping;
    m_Wanted = success ? kSuccess : kFailure;
    return m_Wanted;
}

void CUIEffect_SF::Show() {
    CUIBase::Show();
    Reset();
}

void CUIEffect_SF::Hide() {
    CUIBase::Hide();
    Reset();
}

void CUIEffect_SF::Update(float elapsedSeconds) {
    if (m_State == kStopping) {
        // Above 5 the speed falls by 10 per second. After that it creeps at 3 until the wanted
        // picture is in, then loses 0.5 per call, turning negative if need be to roll the offset
        // back to zero.
        if (m_Speed > 5.0f)
            m_Speed -= elapsedSeconds * 10.0f;
        else if (m_Shown != m_Wanted)
            m_Speed = 3.0f;
        else if (m_Offset > 0.0f)
            m_Speed -= 0.5f;
        else {
            m_Offset = 0.0f;
            m_Speed = 0.0f;
            m_State = kDone;
        }
    }
    if (m_State != kDone) m_Offset += m_Speed;
    // Rolling back stops exactly at zero, which lets the next Update in the stopping state reach
    // kDone.
    if (m_Offset < 0.0f) m_Offset = 0.0f;
}

CUIControlBase* CUIEffect_SF::Centred(int index) const {
    CUIControlBase* picture = GetControl(index);
    if (picture)
        picture->SetPosition(g_UIScreenWidth / 2 - picture->m_Width / 2,
                             g_UIScreenHeight / 2 - picture->m_Height / 2);
    return picture;
}

void CUIEffect_SF::Draw() {
    if (CUIControlBase* back = Centred(kBack)) DrawWhole(*back);
    const int outgoing = m_bSelector ? kFailurePicture : kSuccessPicture;
    const int incoming = m_bSelector ? kSuccessPicture : kFailurePicture;
    CUIControlBase* a = Centred(outgoing);
    CUIControlBase* b = Centred(incoming);
    // With height 100 and offset 30, the outgoing picture's top 70 rows are drawn 30 lower and the
    // incoming one's bottom 30 rows fill the gap above.
    const int o = static_cast<int>(m_Offset);
    if (a && a->m_Height > o) DrawRegion(*a, RECT{0, 0, a->m_Width, a->m_Height - o}, a->m_X, a->m_Y + o);
    if (b && b->m_Height > o) {
        DrawRegion(*b, RECT{0, b->m_Height - o, b->m_Width, b->m_Height}, b->m_X, b->m_Y);
    } else if (b) {
        // The incoming picture has rolled fully in: it is the one shown now.
        m_Offset = 0.0f;
        // The picture that just arrived becomes the outgoing one of the next roll.
        m_bSelector = !m_bSelector;
        m_Shown = incoming == kFailurePicture ? kFailure : kSuccess;
        Services().Sound().PlayInterfaceSound("clickclick.wav");
        DrawWhole(*b);
    }
    if (CUIControlBase* front = Centred(kFront)) DrawWhole(*front);
}
