/*
 * Shows a centred countdown dialog and asks the client to quit when the time runs out. Show starts
 * the count, Update adds the frame time, and Draw rebuilds the text with the seconds left. Hide
 * stops and clears the count, so cancelling in time prevents the quit request.
 */
#include "windows/hud/CUIExitWindow.h"

#include <cstdio>
#include <string>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIWindowMgr.h"

namespace {

constexpr int32_t kExitNameBefore = 60;
constexpr int32_t kExitNameAfter = 61;
constexpr int32_t kExitNotice = 62;
constexpr int32_t kExitRemaining = 63;
constexpr int32_t kExitNow = 64;

std::string ExitWindowText(int32_t id) {
    return GameText(id);
}

}  // namespace

CUIExitWindow::CUIExitWindow(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    // The dialog has to exist first, since the window takes its size from it and is then centred
    // by that size.
    CreateDialog();
    m_Width = m_pDialog->m_Width;
    m_Height = m_pDialog->m_Height;
    ApplyAnchor(kAnchorCentre);
    m_pDialog->SetPosition(m_X, m_Y);
}

CUIExitWindow::~CUIExitWindow() = default;

void CUIExitWindow::CreateDialog() {
    m_pDialog =
        std::make_unique<CUIChildDlg>(kDialogId, m_X, m_Y, m_Width, m_Height, "  ", 0, false, true, false);
    m_pDialog->SetMessage(ExitWindowText(kExitNotice).c_str(), kLineColour);
    m_pDialog->SetMessage(ExitWindowText(kExitRemaining).c_str(), kLineColour);
}

void CUIExitWindow::BuildText() {
    if (!m_pDialog) return;
    // The text is rebuilt on each draw, so without this the lines would pile up.
    m_pDialog->ClearLines();
    std::string first;
    if (const CPlayer* player = CPlayer::GetLocalPlayer())
        first =
            ExitWindowText(kExitNameBefore) + " [" + player->GetName() + "]" + ExitWindowText(kExitNameAfter);
    std::string third;
    if (m_Counting) {
        if (m_Elapsed < m_CountdownLength) {
            char seconds[32];
            // Rounded to whole seconds: with a length of 10 and 3.4 elapsed, 6.6 shows as 7.
            std::snprintf(seconds, sizeof seconds, "%.0f",
                          static_cast<double>(m_CountdownLength - m_Elapsed));
            third = ExitWindowText(kExitRemaining) + " " + seconds;
        } else {
            third = ExitWindowText(kExitNow);
        }
    }
    m_pDialog->SetText(first.c_str(), kLineColour);
    m_pDialog->SetText(ExitWindowText(kExitNotice).c_str(), kLineColour);
    m_pDialog->SetMessage(third.c_str(), kLineColour);
    // New text can change the dialog's size, so the window is measured and centred again.
    m_Width = m_pDialog->m_Width;
    m_Height = m_pDialog->m_Height;
    ApplyAnchor(kAnchorCentre);
    m_pDialog->SetPosition(m_X, m_Y);
}

bool CUIExitWindow::OnLButtonDown() {
    return m_pDialog && m_pDialog->OnLButtonDown();
}

// Answers true only for a cancel; other releases reach the dialog but are reported as not taken.
bool CUIExitWindow::OnLButtonUp() {
    if (!m_pDialog) return false;
    m_pDialog->OnLButtonUp();
    if (m_pDialog->GetResult() != CUIChildDlg::kCancel) return false;
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
    return true;
}

bool CUIExitWindow::OnMouseMove() {
    return m_pDialog ? m_pDialog->OnMouseMove() : IsMouseOver();
}

void CUIExitWindow::Update(float elapsedSeconds) {
    if (!m_Counting) return;
    m_Elapsed += elapsedSeconds;
    // Another part may already have asked to quit: its count is left as it runs.
    int32_t notYet = 0;
    // Runs again on later frames, but only a value of 0 is changed. Hide does not take the request
    // back.
    if (m_Elapsed > m_CountdownLength) g_QuitCountdown.compare_exchange_strong(notYet, 1);
}

void CUIExitWindow::Draw() {
    if (!m_pDialog) return;
    BuildText();
    m_pDialog->Draw();
}

void CUIExitWindow::Show() {
    m_Visible = 1;
    if (!m_pDialog) return;
    m_pDialog->Show();
    // Set before BuildText, which leaves the third line empty while nothing is counting. The
    // elapsed time is not reset here; Hide does that.
    m_Counting = true;
    BuildText();
}

void CUIExitWindow::Hide() {
    m_Visible = 0;
    if (m_pDialog) m_pDialog->Hide();
    m_Elapsed = 0.0f;
    m_Counting = false;
}
