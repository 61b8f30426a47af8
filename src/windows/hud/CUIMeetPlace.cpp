/*
 * Runs a timed teleport behind a cancellable dialog. Show arms it, Update adds up the elapsed time
 * and calls Teleport once the limit is passed, and Hide disarms it and clears the time. Draw
 * rewrites the dialog text on each frame and fits the window around it again. m_Armed keeps a
 * finished countdown from firing twice.
 */
#include "windows/hud/CUIMeetPlace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "platform/win32/Time.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/TeleportMessages.h"

namespace {

// Returns a string of its own, empty when the table or the text is missing, so callers can hand on
// c_str() within the same statement.
std::string MeetText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

}  // namespace

CUIMeetPlace::CUIMeetPlace(CUIWindowMgr* windows)
    : CUIBase(kWindowId, g_ScreenWidth / 2 - 100, g_ScreenHeight / 2 - 100, 200, 200), m_pWindows(windows) {
    CreateDialog();
}

CUIMeetPlace::~CUIMeetPlace() = default;

void CUIMeetPlace::CreateDialog() {
    m_pDialog = std::make_unique<CUIChildDlg>(kDialogId, m_X, m_Y, m_Width, m_Height, MeetText(70377).c_str(), 0,
                                              false, true, false, false, 32, false, 0);
    m_pDialog->SetText(MeetText(70378).c_str(), 13);
    m_pDialog->SetText(MeetText(70379).c_str(), 13);
    FitToDialog();
    m_Armed = 1;
    m_StartTime = win32::timeGetTime();
}

void CUIMeetPlace::FitToDialog() {
    // The dialog is measured first, since the window copies its size and the centring depends on
    // that size.
    m_pDialog->CalcSize();
    m_pDialog->ArrangeControls();
    m_Width = m_pDialog->m_Width;
    m_Height = m_pDialog->m_Height;
    m_AnchorKind = kAnchorCentre;
    m_X = g_ScreenWidth / 2 - m_Width / 2;
    m_Y = g_ScreenHeight / 2 - m_Height / 2;
    m_pDialog->SetPosition(m_X, m_Y);
}

float CUIMeetPlace::GetRemainingSeconds() const {
    // The last frame usually overshoots: 20.02 seconds elapsed would give -0.02, which is raised
    // to 0.
    return std::max(0.0f, kCountdownSeconds - m_Elapsed);
}

void CUIMeetPlace::FillLines() {
    // The message is started afresh on each call; otherwise the lines would pile up frame after
    // frame.
    m_pDialog->ResetMessage(MeetText(70377).c_str());
    m_pDialog->SetText(MeetText(70378).c_str(), 13);
    m_pDialog->SetText(MeetText(70379).c_str(), 13);
    char line[256];
    // The seconds are rounded, not cut: 7.4 elapsed leaves 12.6 and shows 13.
    std::snprintf(line, sizeof line, "%s %.0f", MeetText(65).c_str(), static_cast<double>(GetRemainingSeconds()));
    m_pDialog->SetText(line, 13);
}

bool CUIMeetPlace::Teleport() {
    m_StartTime = win32::timeGetTime();
    // Disarmed before any check can fail, so an unsuccessful teleport is not tried again on the
    // next Update.
    m_Armed = 0;
    const CPortalTable* portals = CPortalTable::GetInstance();
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    // An unknown meeting place would put the player at the world's origin.
    if (!portals || (!portals->m_Portals.count(kMeetingPortal) && !portals->m_RandomPortals.count(kMeetingPortal))) {
        ClientLog("meeting place: the portal table has no %s; the player stays", kMeetingPortal);
        return false;
    }
    const PortalPosition target = portals->GetPortalPosition(kMeetingPortal);
    const D3DXVECTOR3& old = player->GetScenePosition();
    // Looked up before the move, so the request names the portal nearest to where the player left
    // from.
    const int32_t nearest = portals->GetNearestPortalId({old.x, old.y, old.z});
    D3DXVECTOR3 grounded;
    if (!TeleportLocalPlayer(D3DXVECTOR3(target.x, target.y, target.z), &grounded)) return false;
    WarpRequest request;
    // The grounded position written by TeleportLocalPlayer is reported, not the raw portal
    // position.
    request.x = grounded.x;
    request.y = grounded.y;
    request.z = grounded.z;
    request.kind = kWarpKind;
    request.portalA = static_cast<uint32_t>(player->GetReturnPortalId());
    request.portalB = static_cast<uint32_t>(nearest);
    CDisposer* disposer = CDisposer::GetInstance();
    // Zero from SendProtocol means success. A false here can therefore follow a move that did take
    // place but was not reported.
    return disposer && disposer->SendProtocol(0x8002, &request) == 0;
}

bool CUIMeetPlace::OnLButtonDown() {
    return m_pDialog->OnLButtonDown();
}

bool CUIMeetPlace::OnLButtonUp() {
    const bool taken = m_pDialog->OnLButtonUp();
    if (taken && m_pDialog->GetResult() == CUIChildDlg::kCancel) {
        Services().Chat().AddSystemMessage(MeetText(10003).c_str(), 12);
        if (m_pWindows)
            m_pWindows->CloseWindowById(kWindowId);
        else
            Hide();
    }
    return taken;
}

bool CUIMeetPlace::OnMouseMove() {
    return m_pDialog->OnMouseMove() || IsMouseOver();
}

void CUIMeetPlace::Update(float elapsedSeconds) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (player && player->IsDead()) {
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    // One NaN would stay in the sum and the limit would never be passed; a negative step would
    // lengthen the wait.
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_Elapsed += elapsedSeconds;
    if (m_Elapsed > kCountdownSeconds && m_Armed) {
        Teleport();
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    }
}

void CUIMeetPlace::Draw() {
    if (!IsVisible()) return;
    FillLines();
    FitToDialog();
    m_pDialog->Draw();
}

void CUIMeetPlace::Show() {
    CUIBase::Show();
    m_pDialog->ClearInput();
    m_pDialog->Show();
    m_Armed = 1;
    FitToDialog();
}

void CUIMeetPlace::Hide() {
    CUIBase::Hide();
    m_pDialog->Hide();
    // Show does not reset the time, so clearing it here is what gives the next showing its full 20
    // seconds.
    m_Elapsed = 0.0f;
    m_Armed = 0;
}

void CUIMeetPlace::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}
