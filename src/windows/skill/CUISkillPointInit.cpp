/*
 * Lets the player pick one of two kinds of skill point reset, asks for confirmation and passes the
 * choice on by one of two routes. SetFromNpc or TakeItem sets the source, the buttons set m_Choice
 * or open the dialog, and Update polls that dialog and calls Confirm on OK. Confirm then sends the
 * request or hands the item to CPointResetItemUse. A non-null m_Item means the window still has to
 * hand on or cancel an item use, and Hide relies on this.
 */
#include "windows/skill/CUISkillPointInit.h"

#include <cstring>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/skill/CPointResetItemUse.h"
#include "windows/skill/CUISkillStatInitMgr.h"

CUISkillPointInit::CUISkillPointInit(CUIWindowMgr* owner)
    : CUIGameWindow(owner, kWindowId, "CUISkillPointInit"), m_pOwner(owner) {
    LoadWindowLayout(*this, "Skill_P_Window.ui");
    ArrangeControls();
    // Centring reads m_Width and m_Height, so it has to follow the layout load. On a 1024 wide
    // screen a 300 wide window gets x = 512 - 150 = 362.
    SetPosition(g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 2 - m_Height / 2);
}

CUISkillPointInit::~CUISkillPointInit() = default;

CUISkillPointInit* CUISkillPointInit::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUISkillPointInit*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUISkillPointInit::SetFromNpc() {
    m_FromNpc = 1;
    m_Item = HalixID2();
}

void CUISkillPointInit::TakeItem(const HalixID2& item) {
    m_Item = item;
    m_FromNpc = 0;
    m_NpcRequestSent = false;
}

bool CUISkillPointInit::ItemUseBusy() const {
    const CPointResetItemUse* use = CPointResetItemUse::Find();
    return use && use->IsBusy();
}

void CUISkillPointInit::OpenConfirmDialog() {
    m_pConfirm.reset();
    const char* text = GameText(kConfirmText);
    m_pConfirm = std::make_unique<CUIChildDlg>(kWindowId, 0, 0, 0, 0, text ? text : "", 0, true, true, false);
    m_pConfirm->Show();
    m_pConfirm->CenterOnScreen();
}

// Does nothing in NPC mode or without an item. Clearing m_Item after the report makes a second
// call harmless, so the cancel button followed by Hide reports one cancel.
void CUISkillPointInit::CancelItemUse() {
    if (m_FromNpc || m_Item.IsNull()) return;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        slots->UseSkillPointResetItemResult(kCancelCode, m_Item.m_Type, m_Item.m_ID, 0, 0, 0, 0);
    m_Item = HalixID2();
}

void CUISkillPointInit::Confirm() {
    if (m_FromNpc) {
        uint8_t body[13] = {};
        // Bytes 0-7 take the NPC key and byte 8 the choice as 0 or 1. Bytes 9-12 stay zero;
        // CUIInitPage::SendInitRequest puts its cost there in the same 13-byte request.
        std::memcpy(body, &m_Npc.m_Type, 4);
        std::memcpy(body + 4, &m_Npc.m_ID, 4);
        body[8] = m_Choice != 0 ? 1 : 0;
        // The flags are set only when the send returns 0. From then on OnLButtonUp ignores the
        // buttons until EndNpcRequest; after a failed send the player can confirm again.
        if (SendItemMessage(0x1817, body, sizeof body) == 0) {
            m_NpcRequestSent = true;
            if (CUISkillStatInitMgr* manager = CUISkillStatInitMgr::Find()) manager->m_RequestPending = 1;
        }
        return;
    }
    if (CPointResetItemUse* use = CPointResetItemUse::Find()) {
        use->BeginUse(m_Item.m_Type, m_Item.m_ID, 0x1418, m_Choice);
        // Window 22 holds the item from here on, or has let it go.
        m_Item = HalixID2();
        return;
    }
    // There is no window 22 to take the item, so its use is cancelled here.
    CancelItemUse();
}

// Answers true once per sent request, because the flag is cleared before the close is requested.
bool CUISkillPointInit::EndNpcRequest() {
    if (!m_NpcRequestSent) return false;
    m_NpcRequestSent = false;
    if (m_pOwner) m_pOwner->RequestCloseWindow(kWindowId);
    return true;
}

void CUISkillPointInit::ApplyReplyAlone(const uint8_t* record, size_t size) {
    if (!record || size == 0) return;
    // The error code is tested before the size, so an error reply of a single byte is still
    // reported.
    if (record[0] != 0) {
        CUISkillStatInitMgr::PrintInitError(record[0]);
        return;
    }
    if (size < CUISkillInit::kKind.recordSize) return;
    // An error code of 0 does not mean the reset worked: with byte 2 at zero only the failure
    // sound and text follow.
    const bool success = record[2] != 0;
    if (success) ApplySkillInitRecord(record, size);
    Services().Sound().PlayInterfaceSound(success ? "suces.wav" : "fail.wav");
    const char* text = GameText(success ? CUISkillInit::kKind.successText : CUISkillInit::kKind.failureText);
    Services().Chat().AddSystemMessage(text ? text : "", 12);
}

bool CUISkillPointInit::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonDown()) return true;
    return false;
}

bool CUISkillPointInit::OnLButtonUp() {
    if (m_pConfirm) return m_pConfirm->OnLButtonUp();
    if (ItemUseBusy() || m_NpcRequestSent) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        switch (i) {
            case kConfirm:
                OpenConfirmDialog();
                break;
            case kCancel:
                CancelItemUse();
                if (m_pOwner) m_pOwner->CloseWindowById(kWindowId);
                break;
            case kChoice0:
                m_Choice = 0;
                break;
            case kChoice1:
                m_Choice = 1;
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

bool CUISkillPointInit::OnLButtonDblClk() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonDblClk()) return true;
    return false;
}

bool CUISkillPointInit::OnMouseMove() {
    if (m_pConfirm) {
        m_pConfirm->OnMouseMove();
    } else {
        for (int i = 0; i < GetControlCount(); ++i)
            if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    }
    return IsMouseOver();
}

bool CUISkillPointInit::OnMouseWheel(int delta) {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseWheel(delta)) return true;
    return false;
}

void CUISkillPointInit::Update(float elapsedSeconds) {
    if (!m_pConfirm) return;
    m_pConfirm->Update(elapsedSeconds);
    // The answer is read before the dialog is destroyed, and the dialog is gone before Confirm
    // runs. While it is undecided, the dialog stays and is polled again on the next update.
    const int32_t answer = m_pConfirm->GetResult();
    if (answer == CUIChildDlg::kOk) {
        m_pConfirm.reset();
        Confirm();
    } else if (answer == CUIChildDlg::kCancel) {
        m_pConfirm.reset();
    }
}

void CUISkillPointInit::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        // The chosen option borrows the hover look for this one draw. The other option's hover is
        // forced to 0, so pointing at it cannot make it look selected.
        const bool chosen = (i == kChoice0 && m_Choice == 0) || (i == kChoice1 && m_Choice != 0);
        if (i == kChoice0 || i == kChoice1) control->m_Hover = chosen ? 1 : 0;
        DrawControl(control);
        if (chosen) control->m_Hover = 0;
    }
    if (m_pConfirm) m_pConfirm->Draw();
}

void CUISkillPointInit::Show() {
    CUIBase::Show();
    m_Choice = 0;
}

void CUISkillPointInit::Hide() {
    CUIBase::Hide();
    m_pConfirm.reset();
    // Closed before the item was handed on: it would stay locked for good.
    CancelItemUse();
}

void CUISkillPointInit::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUISkillPointInit::IsMouseOver() {
    if (m_pConfirm && m_pConfirm->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}
