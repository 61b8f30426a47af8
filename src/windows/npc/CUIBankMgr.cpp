/*
 * Runs a tabbed bank window as one manager that holds the state and three page objects that draw
 * the cells and turn mouse events into requests. Mouse buttons are offered to the manager's own
 * inputs first and then to the current page, which maps the control hit to a bank slot and calls
 * back into the manager to pick up, drop, move or change tab. The active tab and the slot count
 * live in the manager, and SelectPage must follow a change of either so that the page matches. The
 * pages are positioned together, so a tab change keeps the window in place.
 */
#include "windows/npc/CUIBankMgr.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

void BankPageClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

}  // namespace

// ---- the pages ----

CUIBankPage::CUIBankPage(CUIBankMgr* manager, int32_t windowId, int cells, const char* layout,
                         const char* tabLayout)
    : CUIBase(windowId), m_pManager(manager), m_Cells(cells) {
    // Feature 190 picks the layout file. Either one is loaded for cells + 10 controls, so the
    // 54-cell page has controls 0 to 63.
    LoadCountedLayout(*this, CFeatureSwitch::Instance().IsEnabled(190) ? tabLayout : layout, cells + 10);
}

int CUIBankPage::LabelImage(int extraCells) const {
    // The label images end the control list: on the 18-cell page 54 extra cells give control 25,
    // 36 give 26 and any other count gives 27.
    return extraCells == 54 ? m_Cells + 7 : extraCells == 36 ? m_Cells + 8 : m_Cells + 9;
}

int32_t CUIBankPage::SlotOfControl(int control) const {
    // Controls that are not cells, and -1 for no control, give -1. On the 18-cell page controls 2
    // to 19 pass, which are slots 54 to 71 on the second tab.
    if (control < kFirstCell || control >= kFirstCell + m_Cells) return -1;
    return m_pManager->GetActiveTab() == CUIBankMgr::kSecondTab ? control + 52 : control - kFirstCell;
}

bool CUIBankPage::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    // The offset stored here is what DragTo subtracts while OnMouseMove finds the title still
    // pressed.
    if (index == kTitle) m_pManager->BeginDrag();
    if (const int32_t slot = SlotOfControl(index); slot >= 0) m_pManager->PickUp(slot);
    return true;
}

bool CUIBankPage::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kClose) {
        CloseWithClick(*m_pManager, m_pManager->GetWindowMgr());
        return true;
    }
    if (index == WithdrawButton()) {
        BankPageClick();
        m_pManager->OpenMoneyInput(false);
        return true;
    }
    // The second tab opens only in a bank of more than 54 slots, because SelectPage has no page
    // for it otherwise.
    if (index == FirstTabButton() || (index == SecondTabButton() && m_pManager->GetSlotCount() > 54)) {
        m_pManager->SetActiveTab(index == FirstTabButton() ? CUIBankMgr::kFirstTab : CUIBankMgr::kSecondTab);
        m_pManager->SelectPage();
        return true;
    }
    // A release on a cell, on the second tab button of a 54-slot bank or on no control goes on to
    // the drop search; a release on any other control ends here.
    if (index >= 0 && SlotOfControl(index) < 0 && index != SecondTabButton()) return true;
    // This pass asks where the mouse was released, to find the target of a held item. Controls
    // that are neither cell nor tab button are passed over and the search goes on.
    for (int c = 0; c < GetControlCount(); ++c) {
        CUIControlBase* control = GetControl(c);
        if (!control || !control->OnLButtonUpInside()) continue;
        if (const int32_t slot = SlotOfControl(c); slot >= 0) return m_pManager->DropOnCell(slot);
        if (c == FirstTabButton() || c == SecondTabButton()) return DropOnTab(c == SecondTabButton());
    }
    return false;
}

bool CUIBankPage::DropOnTab(bool second) {
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Only an item picked up from the bank can be moved by a tab button, since MoveToTab sends the
    // held item's source slot as a bank slot.
    if (!mouse || mouse->GetHeldKind() != CMouseHandler::kHeldBankItem) return false;
    return m_pManager->MoveToTab(second);
}

bool CUIBankPage::OnMouseMove() {
    m_Hovered = -1;
    if (const CUIControlBase* title = GetControl(kTitle); title && title->m_Pressed) m_pManager->DragTo();
    // The loop does not stop at the first hit, so each control gets its hover call; if several
    // cells report a hit, the last one is kept.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnMouseHover() && SlotOfControl(i) >= 0) m_Hovered = i;
    }
    return IsMouseOver();
}

void CUIBankPage::Draw() {
    std::string money;
    FontClass::FormatMoney(money, m_pManager->GetMoney());
    SetControlText(*this, MoneyText(), money);
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Each cell asks for its item through SlotOfControl, so the same controls show other slots
    // once the active tab changes.
    for (int c = kFirstCell; c < kFirstCell + m_Cells; ++c)
        if (const CUIControlBase* cell = GetControl(c))
            CUIBankBase::DrawItem(m_pManager->GetBankItem(SlotOfControl(c)), cell->m_X, cell->m_Y);

    // The tab labels sit on the tab buttons: 54 on the first, the extra cells of the bank on the second.
    auto label = [this](int image, int button) {
        CUIControlBase* picture = GetControl(image);
        const CUIControlBase* at = GetControl(button);
        if (!picture || !at) return;
        picture->MoveWithChildren(at->m_X, at->m_Y);
        DrawControl(picture);
    };
    label(LabelImage(54), FirstTabButton());
    // A 54-slot bank leaves 0 extra cells and gets no second label; 72, 90 and 108 slots leave 18,
    // 36 and 54.
    if (const int extra = m_pManager->GetSlotCount() - 54; extra == 18 || extra == 36 || extra == 54)
        label(LabelImage(extra), SecondTabButton());
    const int active =
        m_pManager->GetActiveTab() == CUIBankMgr::kSecondTab ? SecondTabButton() : FirstTabButton();
    if (const CUIControlBase* button = GetControl(active))
        DrawTextureById(button->GetChildImageId(2), button->m_X, button->m_Y);

    // The label images start at control N + 7 and were placed and drawn above, so this loop stops
    // before them.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i < m_Cells + 7) DrawControl(GetControl(i));
    // The tooltip comes last so that it lies over the controls. With no cell hovered, the slot
    // asked for is -1.
    if (HalixItem* hovered = m_pManager->GetBankItem(SlotOfControl(m_Hovered)))
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
}

void CUIBankPage::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIBankPage::IsMouseOver() {
    return CUIBase::IsMouseOver();
}

CUIBank_18Slot::CUIBank_18Slot(CUIBankMgr* manager)
    : CUIBankPage(manager, kWindowId, 18, "07_Bank_18.ui", "08_Bank_18.ui") {}
CUIBank_36Slot::CUIBank_36Slot(CUIBankMgr* manager)
    : CUIBankPage(manager, kWindowId, 36, "07_Bank_36.ui", "08_Bank_36.ui") {}
CUIBank_54Slot::CUIBank_54Slot(CUIBankMgr* manager)
    : CUIBankPage(manager, kWindowId, 54, "07_Bank_54.ui", "08_Bank_54.ui") {}

// ---- the manager ----

CUIBankMgr::CUIBankMgr(CUIWindowMgr* windows)
    : CUIBankBase(windows, {kWindowId, "Interface3/UIBankMgr",
                            "errinfoORdeposiTab: ", "  errinfoORdeposiTab: ", true}) {
    m_Pages[0] = std::make_unique<CUIBank_18Slot>(this);
    m_Pages[1] = std::make_unique<CUIBank_36Slot>(this);
    m_Pages[2] = std::make_unique<CUIBank_54Slot>(this);
    m_SlotCount = kFirstTabSlots;
    m_pCurrent = m_Pages[2].get();
    m_Openable = m_pCurrent->CanOpen() ? 1 : 0;
    // The size must be taken from the page before SetPosition centres the window with it: 400 wide
    // on a 1024 wide screen gives x = 312.
    CUIBase::SetRect(m_pCurrent->m_X, m_pCurrent->m_Y, m_pCurrent->m_Width, m_pCurrent->m_Height);
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUIBankMgr::~CUIBankMgr() = default;

CUIBankMgr* CUIBankMgr::Find() {
    // The cast gives null when the bank in use is of another class, so callers must check the
    // result.
    return dynamic_cast<CUIBankMgr*>(CUIBankBase::Find());
}

void CUIBankMgr::SetSlotCount(int32_t count) {
    if (IsBankSlotCount(count))
        m_SlotCount = count;
    else
        ClientLogOnce("bank slot count", "bank: slot count %d kept at %d", count, m_SlotCount);
    // The first tab is chosen even when the count was refused. Its page does not depend on the
    // count, so there is always a page to show.
    m_Tab = kFirstTab;
    SelectPage();
}

void CUIBankMgr::SelectPage() {
    if (!m_pCurrent) {
        m_pCurrent = m_Pages[2].get();
        return;
    }
    // The second tab's page holds the slots beyond 54: a count of 90 needs 36 cells. If no page
    // fits, the current one stays hidden and the manager keeps its page pointer and size.
    CUIBankPage* chosen = nullptr;
    if (m_Tab == kFirstTab)
        chosen = m_Pages[2].get();
    else if (m_SlotCount == 72)
        chosen = m_Pages[0].get();
    else if (m_SlotCount == 90)
        chosen = m_Pages[1].get();
    else if (m_SlotCount == 108)
        chosen = m_Pages[2].get();
    m_pCurrent->Hide();
    if (!chosen) return;
    m_pCurrent = chosen;
    m_Width = m_pCurrent->m_Width;
    m_Height = m_pCurrent->m_Height;
    // The new page is shown only if the manager is visible, so a slot count that arrives while the
    // bank is closed does not bring a page up.
    if (m_Visible) m_pCurrent->Show();
}

bool CUIBankMgr::MoveToTab(bool second) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->m_pHeldItem : nullptr;
    const CItemScript* script = held ? held->GetScript() : nullptr;
    // Without an item and its script there is nothing to move, so the mouse is released and the
    // drop counts as handled.
    if (!script) {
        if (mouse) mouse->ResetHeld();
        return true;
    }
    // The second tab's search runs over 54-107 whatever the slot count; a slot past it is the server's
    // to refuse.
    const int32_t first = second ? kFirstTabSlots : 0;
    const int32_t end = second ? kMaxSlots : kFirstTabSlots;
    int32_t target = -1;
    for (int32_t s = first; s < end && target < 0; ++s)
        if (!GetBankItem(s)) target = s;
    // With a full tab, or while no request may be sent, the item stays on the mouse and can be
    // dropped elsewhere.
    if (target < 0 || !CanSendSlotRequest()) return true;
    if (SendSlotRequest(kMoveMessage, mouse->m_SourceSlot, target, 0, kMaxSlots))
        Services().Sound().PlayInterfaceSound(script->m_Sound2.c_str());
    // The move state is cleared whether or not the request went out; only the sound depends on
    // that.
    ResetMove();
    return true;
}

void CUIBankMgr::BeginDrag() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    // Keeps the grab point under the mouse: pressed at 500 on a window at 420 the offset is 80, so
    // a mouse at 530 puts the window at 450.
    m_DragX = input->GetMouseX() - m_X;
    m_DragY = input->GetMouseY() - m_Y;
}

void CUIBankMgr::DragTo() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    int x = input->GetMouseX() - m_DragX, y = input->GetMouseY() - m_DragY;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    SetPosition(x, y);
}

bool CUIBankMgr::OnLButtonDown() {
    // A negative answer means the inputs did not take the event and the page gets it. Zero also
    // stops it here, but reports it as not handled.
    if (const int taken = InputsLButtonDown(); taken >= 0) return taken == 1;
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIBankMgr::OnLButtonUp() {
    if (const int taken = InputsLButtonUp(); taken >= 0) return taken == 1;
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIBankMgr::OnMouseMove() {
    InputsMouseMove();
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

void CUIBankMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
    DrawInputs();
}

void CUIBankMgr::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
    // Window parameter 1 marks a remote opening; without a window manager the flag is 0.
    m_OpenedRemotely = m_pWindows && m_pWindows->IsWindowOpenWithParam(kWindowId, 1) ? 1 : 0;
}

void CUIBankMgr::Hide() {
    // An open split input and a half-done move must not outlive the window, so both are dropped
    // before the page is hidden.
    m_pSplitInput.reset();
    ResetMove();
    if (m_pCurrent) m_pCurrent->Hide();
    CUIBankBase::Hide();
}

void CUIBankMgr::SetRect(int x, int y, int width, int height) {
    // The pages keep the sizes of their layouts; the manager takes the current one's.
    m_Width = m_pCurrent ? m_pCurrent->m_Width : width;
    m_Height = m_pCurrent ? m_pCurrent->m_Height : height;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    SetPosition(x, y);
}

void CUIBankMgr::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // The hidden pages move too, so SelectPage can show any of them without placing it first.
    for (const std::unique_ptr<CUIBankPage>& page : m_Pages) page->SetPosition(x, y);
}

bool CUIBankMgr::IsMouseOver() {
    return InputsMouseOver() || (m_pCurrent && m_pCurrent->IsMouseOver());
}

bool CUIBankMgr::CanOpen() {
    return m_pCurrent && m_pCurrent->CanOpen();
}
