/*
 * Offers mouse input to a confirm button, a cancel button and a coupon slot, and keeps the answer
 * for the owner to read. A release on confirm leaves 1 in m_Result and one on cancel leaves 2;
 * neither hides the box. Show sets the result back to 0, so an earlier answer is not read again.
 * While the box is hidden, the mouse handlers and Draw do nothing.
 */
#include "ui/CUIDisCount.h"

#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"

CUIDisCount::CUIDisCount(int32_t id) : CUIBase(id) {
    // The box starts visible with result 0, so it works without a call to Show.
    m_Visible = 1;
    LoadCountedLayout(*this, "Discount.ui", kControlCount);
}

CUIDisCount::~CUIDisCount() = default;

bool CUIDisCount::OnLButtonDown() {
    if (!m_Visible) return false;
    for (int index : {kConfirm, kCancel, kCouponSlot})
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonDown()) return true;
    return false;
}

// Confirm is asked first, and a button that takes the release ends the call. A release on the slot
// only clicks: the result stays as it was and the return value is false.
bool CUIDisCount::OnLButtonUp() {
    if (!m_Visible) return false;
    if (CUIControlBase* confirm = GetControl(kConfirm); confirm && confirm->OnLButtonUp()) {
        m_Result = 1;
        Services().Sound().PlayInterfaceSound("click.wav");
        return true;
    }
    if (CUIControlBase* cancel = GetControl(kCancel); cancel && cancel->OnLButtonUp()) {
        m_Result = 2;
        Services().Sound().PlayInterfaceSound("click.wav");
        return true;
    }
    // A coupon dragged in from the bag is released inside the slot without a click on it.
    if (CUIControlBase* slot = GetControl(kCouponSlot);
        slot && (slot->OnLButtonUp() || slot->OnLButtonUpInside()))
        Services().Sound().PlayInterfaceSound("click.wav");
    return false;
}

bool CUIDisCount::OnMouseMove() {
    if (!m_Visible) return false;
    bool hover = false;
    // The control is asked before the || is evaluated, so each one hears the move even after an
    // earlier one reported a hover.
    for (int index : {kConfirm, kCancel, kCouponSlot})
        if (CUIControlBase* control = GetControl(index)) hover = control->OnMouseHover() || hover;
    return hover;
}

void CUIDisCount::Draw() {
    if (!m_Visible) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    DrawControl(GetControl(kConfirm));
    DrawControl(GetControl(kCancel));
    CUIControlBase* slot = GetControl(kCouponSlot);
    // The coupon picture is submitted before the slot's own control. A null handle leaves just the
    // slot.
    if (slot && !m_CouponPicture.IsNull()) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        if (HalixTexture* picture = batcher.GetTexture(m_CouponPicture))
            batcher.DrawTexture(picture, slot->m_X, slot->m_Y, 2);
    }
    DrawControl(slot);
}

void CUIDisCount::Show() {
    m_Visible = 1;
    m_Result = 0;
}

void CUIDisCount::Hide() {
    m_Visible = 0;
}
