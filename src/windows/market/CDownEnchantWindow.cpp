/*
 * Guides one item request from the chosen target to its reply. The target is kept by id, a dialog
 * at the mouse asks for confirmation, and an OK there leads to StartRequest, which the derived
 * window supplies. StartGauge then shows the running gauge, TakeReply records the outcome and
 * starts the result roll, and AdvanceGauge and ReplyTimedOut judge progress from the gauge and
 * m_Received. LetTargetGo ends all of this shared state together. A visible gauge blocks presses
 * and releases, and an open dialog takes them before the window's own controls.
 */
#include "windows/market/CDownEnchantWindow.h"

#include <string>
#include <utility>

#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/market/CDownEnchantMgr.h"

CDownEnchantWindow::CDownEnchantWindow(CUIWindowMgr* windows, int32_t id, const char* className)
    : CUIGameWindow(windows, id, className), m_pWindows(windows) {}

CDownEnchantWindow::~CDownEnchantWindow() {
    DeleteDialog();
    m_pGauge.reset();
}

// Only the id is kept, so the item is looked up on each call and callers must expect null once it
// can no longer be found.
HalixItem* CDownEnchantWindow::GetTargetItem() const {
    return enchant::FindItem(m_Target);
}

CUIEffect_SF* CDownEnchantWindow::ResultWindow() const {
    return enchant::ResultWindow(m_pWindows);
}

void CDownEnchantWindow::DeleteDialog() {
    if (m_pDialog) m_pDialog->Hide();
    m_pDialog.reset();
}

// A new dialog replaces the one held before. The messages are added in the order of the ids, and
// without an input device the dialog opens at 0, 0.
void CDownEnchantWindow::OpenDialog(std::initializer_list<int32_t> textIds) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int mx = input ? input->GetMouseX() : 0, my = input ? input->GetMouseY() : 0;
    m_pDialog = std::make_unique<CUIChildDlg>(kDialogId, mx, my, 0, 0, "", 0, true, true, false);
    for (int32_t id : textIds) m_pDialog->SetMessage(enchant::Text(id).c_str(), 13);
    m_pDialog->SetPosition(mx, my);
    m_pDialog->Show();
}

void CDownEnchantWindow::StartGauge() {
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = kGaugeDuration;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    enchant::Sound("ing.wav");
    if (CUIEffect_SF* result = ResultWindow()) result->Show();
}

// The gauge is dereferenced without a check, so this may be called only while HasGauge is true.
bool CDownEnchantWindow::AdvanceGauge(float elapsedSeconds) {
    return enchant::AdvanceRoll(*m_pGauge, ResultWindow(), m_Received != 0, elapsedSeconds);
}

// The limit is far longer than the gauge's own 4 seconds, so it is measured on m_Elapsed and not
// on the gauge being full. A reply that is in rules out a timeout.
bool CDownEnchantWindow::ReplyTimedOut() const {
    return m_pGauge && !m_Received && m_pGauge->m_Elapsed >= kReplyTimeout;
}

bool CDownEnchantWindow::TakeReply(bool success) {
    // A reply that no request waits for is dropped before it can mark anything received or start
    // the roll.
    if (!m_Awaiting) return false;
    m_Received = 1;
    if (CUIEffect_SF* result = ResultWindow()) result->Start(success);
    return true;
}

void CDownEnchantWindow::LetTargetGo() {
    if (HalixItem* target = GetTargetItem()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(target->GetID().m_Type);
        target->SetInUse(false);
    }
    // The id may be cleared only after the lookup above has used it. The rest runs even when the
    // item was not found, so a vanished target still ends the request.
    m_Target = HalixID2();
    m_Awaiting = 0;
    m_Received = 0;
    m_Hover = false;
    m_pGauge.reset();
    if (CUIEffect_SF* result = ResultWindow()) result->Hide();
    DeleteDialog();
}

bool CDownEnchantWindow::OnLButtonDown() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    if (m_pDialog) return m_pDialog->OnLButtonDown();
    return PressFirstControl(kTitle, m_GrabX, m_GrabY) >= 0;
}

bool CDownEnchantWindow::OnLButtonUp() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    if (m_pDialog) {
        if (!m_pDialog->OnLButtonUp()) return false;
        enchant::Sound("click.wav");
        // The answer is read before the branches below, since DeleteDialog frees the dialog that
        // holds it.
        const int32_t answer = m_pDialog->GetResult();
        if (answer == CUIChildDlg::kOk) {
            DeleteDialog();
            // With a request still waiting for its reply, OK closes the dialog but starts no
            // second request.
            if (m_Awaiting) return false;
            StartRequest();
        } else if (answer == CUIChildDlg::kCancel) {
            Reset();
        }
        return true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            OnButton(i);
            return true;
        }
        // A drop is tried only on a control that was not clicked, and a refused drop lets the loop
        // go on to the next control.
        if (control->OnLButtonUpInside() && Drop(i)) return true;
    }
    return false;
}

bool CDownEnchantWindow::OnMouseMove() {
    if (m_pGauge) m_pGauge->OnMouseMove();
    // While the dialog is open the window can't be dragged, and m_Hover keeps its last value.
    if (m_pDialog) {
        m_pDialog->OnMouseMove();
        return false;
    }
    FollowDragHandle(*this, GetControl(kTitle), m_GrabX, m_GrabY);
    m_Hover = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnMouseHover() && IsHoverCell(i) && !m_Target.IsNull()) m_Hover = true;
    }
    return IsMouseOver();
}

void CDownEnchantWindow::DrawTarget(HalixItem* target, int cellControl) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!target || !catalogue) return;
    if (const CUIControlBase* cell = GetControl(cellControl)) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(target)))
            batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
    }
    // m_Hover comes from the last OnMouseMove; the tooltip does not depend on the icon having been
    // drawn.
    if (m_Hover) catalogue->ShowItemToolTip(target, 1, 1, 0, 0, -1);
}

void CDownEnchantWindow::DrawOverlays() {
    if (m_pDialog) m_pDialog->Draw();
    if (m_pGauge) m_pGauge->Draw();
    if (CUIEffect_SF* result = ResultWindow(); result && result->IsVisible()) result->Draw();
}

void CDownEnchantWindow::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
}

void CDownEnchantWindow::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// The dialog opens at the mouse and may reach past the window's edge, so the area it covers counts
// as part of the window.
bool CDownEnchantWindow::IsMouseOver() {
    if (m_pDialog && m_pDialog->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}
