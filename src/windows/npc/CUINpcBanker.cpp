/*
 * Runs the bank window on top of CUIBankBase, which holds the items, the bank money and the
 * inputs, while this code maps the window's controls to cells and buttons. Every mouse handler
 * clears m_Hovered first and then offers the event to the inputs, so an open input comes before
 * the window's own controls. A press on a cell picks its item up and a release over a cell drops
 * the held item there. The hovered cell found by OnMouseMove is what Draw uses for the tooltip.
 */
#include "windows/npc/CUINpcBanker.h"

#include <string>

#include "core/ServiceHub.h"
#include "item/HalixItemManager.h"
#include "platform/win32/Module.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

CUINpcBanker::CUINpcBanker(CUIWindowMgr* windows)
    : CUIBankBase(windows,
                  {kWindowId, "Interface3/UINpcBanker", "errinfoORdeposit:", " errinfoORdeposit:", false}) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    // Loaded before the layout, because a failed layout leaves the constructor early and the cost
    // list would then stay unloaded.
    m_BankCosts.Load((folder + "\\Data\\BankCost.bin").c_str());
    if (!LoadCountedLayout(*this, "Bank.ui", kControlCount)) return;
    // Needs the width and height set by the layout: a window 400 wide on a screen 1024 wide starts
    // at x = 312.
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUINpcBanker* CUINpcBanker::Find() {
    return dynamic_cast<CUINpcBanker*>(CUIBankBase::Find());
}

void CUINpcBanker::SetSlotCount(int32_t /*count*/) {
    m_SlotCount = kSlots;
}

bool CUINpcBanker::OnLButtonDown() {
    m_Hovered = -1;
    // A negative result means that the inputs left the event alone; 0 or 1 ends the handling here
    // and is returned as false or true.
    if (const int taken = InputsLButtonDown(); taken >= 0) return taken == 1;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    if (index >= kFirstCell && index < kFirstCell + kSlots) PickUp(index - kFirstCell);
    return true;
}

bool CUINpcBanker::OnLButtonUp() {
    m_Hovered = -1;
    if (const int taken = InputsLButtonUp(); taken >= 0) return taken == 1;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kClose) {
        CloseWithClick(*this, m_pWindows);
        return true;
    }
    if (index == kWithdrawButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        OpenMoneyInput(false);
        return true;
    }
    // Any other control outside the cells ends the release here. Cells are controls 2 to 55, so
    // index 56 stops at this line while index 55 goes on to the drop as cell 53.
    if (index >= 0 && (index < kFirstCell || index >= kFirstCell + kSlots)) return true;
    // The cells are tested again by position, since an item dragged from one cell is released over
    // another that never got the press. This also runs when no control took the release (index
    // -1).
    for (int c = kFirstCell; c < kFirstCell + kSlots; ++c) {
        CUIControlBase* cell = GetControl(c);
        if (cell && cell->OnLButtonUpInside()) return DropOnCell(c - kFirstCell);
    }
    return false;
}

bool CUINpcBanker::OnMouseMove() {
    m_Hovered = -1;
    InputsMouseMove();
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    // No early exit: every control gets its hover call, and if several cells answer, the last one
    // wins.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnMouseHover() && i >= kFirstCell && i < kFirstCell + kSlots)
            m_Hovered = i - kFirstCell;
    }
    return IsMouseOver();
}

void CUINpcBanker::Draw() {
    std::string money;
    FontClass::FormatMoney(money, m_Exchange.bankMoney);
    SetControlText(*this, kMoneyText, money);
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Icons are drawn between the back controls and the front controls, so the front ones lie over
    // them.
    for (int s = 0; s < kSlots; ++s)
        if (const CUIControlBase* cell = GetControl(kFirstCell + s))
            DrawItem(GetBankItem(s), cell->m_X, cell->m_Y);
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (HasInput())
        DrawInputs();
    else if (HalixItem* hovered = GetBankItem(m_Hovered))
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(hovered, 1, 0, 0, 0, 100);
}

void CUINpcBanker::Show() {
    CUIBase::Show();
    m_OpenedRemotely = m_pWindows && m_pWindows->IsWindowOpenWithParam(kWindowId, 1) ? 1 : 0;
}

void CUINpcBanker::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // CUIBase::SetRect alone would skip the snapping and the arranging of controls done in
    // SetPosition.
    SetPosition(x, y);
}

void CUINpcBanker::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUINpcBanker::IsMouseOver() {
    return InputsMouseOver() || CUIBase::IsMouseOver();
}
