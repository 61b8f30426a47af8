/*
 * Runs a countdown while the window is shown, then a second wait during which the client leaves
 * the world. Show starts the clock, Update advances it and calls DoRestart once the limit is
 * passed; a cancel in the dialog leads to Hide, which stops and clears it. DoRestart holds the
 * connection's sends and requests the window's close, so the object is still needed after closing:
 * AdvanceLeaving has to be called on it until the delay is over, and only that or the destructor
 * releases the sends.
 */
#include "windows/hud/CUIRestart.h"

#include <cmath>
#include <cstdio>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "net/CDisposer.h"
#include "net/ScreenChangeRequest.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"

namespace {

constexpr int32_t kRestartAnchorCentre = 4;
constexpr int32_t kRestartLineColour = 13;

std::string RestartText(int32_t id) {
    return GameText(id);
}

// A missing variable manager counts as not local, so the leave message is sent then.
bool RestartLocalMode() {
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

}  // namespace

CUIRestartHooks& CUIRestart::Hooks() {
    static CUIRestartHooks hooks;
    return hooks;
}

CUIRestart::CUIRestart(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    CreateDialog();
}

CUIRestart::~CUIRestart() {
    // A window gone in the middle of the wait does not leave the connection mute.
    if (m_Leaving) ReleaseSends();
}

void CUIRestart::CreateDialog() {
    m_pDialog = std::make_unique<CUIChildDlg>(kDialogId, m_X, m_Y, m_Width, m_Height,
                                              RestartText(kTitleText).c_str(), 0, false, true, false);
    m_pDialog->SetText(RestartText(kCountText).c_str(), kRestartLineColour);
    FitToDialog();
}

// The order matters: the dialog's size has to be worked out before the window copies it, the
// anchor places the window by that size, and only then can the dialog take over the window's
// position.
void CUIRestart::FitToDialog() {
    m_pDialog->CalcSize();
    m_pDialog->ArrangeControls();
    m_Width = m_pDialog->m_Width;
    m_Height = m_pDialog->m_Height;
    ApplyAnchor(kRestartAnchorCentre);
    m_pDialog->SetPosition(m_X, m_Y);
}

bool CUIRestart::OnLButtonDown() {
    if (!m_pDialog) {
        ClientLog("no function info (Interface3\\UIRestart, line 95)");
        return false;
    }
    if (!m_pDialog->OnLButtonDown()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    return true;
}

bool CUIRestart::OnLButtonUp() {
    if (!m_pDialog) return false;
    m_pDialog->OnLButtonUp();
    // Only a cancel is reported as taken; after any other release the countdown simply goes on.
    if (m_pDialog->GetResult() != CUIChildDlg::kCancel) return false;
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
    return true;
}

bool CUIRestart::OnMouseMove() {
    if (m_pDialog) m_pDialog->OnMouseMove();
    return IsMouseOver();
}

std::string CUIRestart::CountdownLine() const {
    if (!m_Running) return "";
    if (m_Elapsed >= m_Limit) return RestartText(kTitleText);
    char line[256];
    // The format rounds to the nearest second: with 3.4 of 10 seconds gone the line ends in 7, and
    // in the last half second it ends in 0.
    std::snprintf(line, sizeof line, "%s %.0f", RestartText(kCountText).c_str(),
                  static_cast<double>(m_Limit - m_Elapsed));
    return line;
}

void CUIRestart::Draw() {
    if (!m_pDialog) return;
    // The lines are built anew on each draw because the count changes, and the dialog is fitted
    // again afterwards because a new text can change its size.
    m_pDialog->ClearLines();
    m_pDialog->SetMessage(RestartText(kTitleText).c_str(), kRestartLineColour);
    m_pDialog->SetText(CountdownLine().c_str(), kRestartLineColour);
    FitToDialog();
    m_pDialog->Draw();
}

// A NaN or negative frame time is dropped before it can spoil the clock. At exactly the limit
// nothing happens yet; the clock has to pass it.
void CUIRestart::Update(float elapsedSeconds) {
    if (!m_Running || !std::isfinite(elapsedSeconds) || elapsedSeconds < 0.0f) return;
    m_Elapsed += elapsedSeconds;
    if (m_Elapsed > m_Limit) DoRestart();
}

void CUIRestart::Show() {
    if (m_pDialog) m_pDialog->Show();
    CUIBase::Show();
    // The clock is not set back here. Hide does that, so a cancelled countdown starts again from
    // 0.
    m_Running = 1;
    // While window 33 is open a restart is not allowed to run: the close is requested at once, and
    // the Hide that follows stops the clock.
    if (m_pWindows && m_pWindows->IsWindowOpen(kTradeWindow)) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIRestart::Hide() {
    if (m_pDialog) m_pDialog->Hide();
    CUIBase::Hide();
    m_Elapsed = 0.0f;
    m_Running = 0;
}

void CUIRestart::DoRestart() {
    // Keeps a second call from starting the wait over and sending the leave message twice.
    if (m_Leaving) return;
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    m_Running = 0;
    m_Leaving = true;
    m_LeaveWait = 0.0f;
    // The reset comes before the leave message and the hold after it, since a hold set earlier
    // would catch the message too. Without a disposer nothing is sent or held, but the wait still
    // runs to its end.
    CDisposer* disposer = CDisposer::GetInstance();
    if (disposer) disposer->ResetConnectionState();
    if (const auto& save = Hooks().saveSettings) save();
    if (!disposer) return;
    if (!RestartLocalMode()) disposer->SendProtocol(kLeaveMessage, nullptr);
    // Nothing more goes to the server from the world it was told the character leaves.
    disposer->HoldSends(true);
}

void CUIRestart::ReleaseSends() {
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->HoldSends(false);
}

void CUIRestart::AdvanceLeaving(float elapsedSeconds) {
    if (!m_Leaving) return;
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_LeaveWait += elapsedSeconds;
    if (m_LeaveWait < kLeaveDelaySeconds) return;
    // Cleared before the hooks run, so a further call returns at once and the destructor does not
    // release the sends a second time.
    m_Leaving = false;
    ReleaseSends();
    if (const auto& display = Hooks().restoreDisplayMode) display();
    if (const auto& tearDown = Hooks().tearDownWorld) tearDown();
    // Clear has to come first or it would wipe out the new request. From the teardown on no member
    // is used, so these lines work even if the teardown deletes this window.
    g_ScreenChangeRequest.Clear();
    g_ScreenChangeRequest.RequestFrame(2, ScreenChangeRequest::kGate);
}

void RegisterRestartWindow() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIRestart",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            return new CUIRestart(&manager, rect.x, rect.y, rect.width, rect.height);
        });
}
