/*
 * Keeps one record of what the cursor carries: a kind code plus the field that goes with that
 * kind. The setters first empty the record through ResetHeld, then fill their field and kind, so
 * the previous load never lingers under a new kind. Ownership follows the kind: an icon under
 * kHeldIcon is deleted on reset, while items and list icons are only referenced. Code that deletes
 * those referenced objects must call ForgetItem or ForgetIcon first, or a dangling pointer stays
 * behind.
 */
#include "ui/CMouseHandler.h"

#include "ui/CIconBase.h"

CMouseHandler::CMouseHandler(Halix3DClass* engine) : MousePickerClass(engine, kPickDistance) {
    s_pInstance = this;
}

CMouseHandler::~CMouseHandler() {
    ResetHeld();
    // A handler created later has replaced the pointer, so destroying an earlier one must leave it
    // alone.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CMouseHandler::ResetHeld() {
    // Tested before the kind is cleared, because only the kind tells an owned icon from a borrowed
    // one.
    if (m_HeldKind == kHeldIcon) delete m_pHeldIcon;
    m_HeldKind = kHeldNothing;
    m_pHeldItem = nullptr;
    m_HeldSkill = 0;
    m_pHeldIcon = nullptr;
    m_HeldActionIndex = -1;
}

void CMouseHandler::ResetHeldWithDropMark(bool dropMark) {
    ResetHeld();
    if (dropMark) m_HeldKind = kHeldDropMark;
}

void CMouseHandler::SetHeldItem(HalixItem* item) {
    ResetHeld();
    m_pHeldItem = item;
    m_HeldKind = item ? kHeldInventoryItem : kHeldNothing;
}

void CMouseHandler::SetHeldShopItem(HalixItem* item) {
    ResetHeld();
    m_pHeldItem = item;
    m_HeldKind = item ? kHeldShopItem : kHeldNothing;
}

void CMouseHandler::SetHeldIcon(CIconBase* icon) {
    // The same icon again must not be deleted by its own replacement.
    if (m_HeldKind == kHeldIcon && m_pHeldIcon == icon) m_HeldKind = kHeldNothing;
    ResetHeld();
    m_pHeldIcon = icon;
    m_HeldKind = icon ? kHeldIcon : kHeldNothing;
}

void CMouseHandler::SetHeldListIcon(CIconBase* icon) {
    // An owned icon handed in again becomes a list icon: clearing the kind skips the delete, and
    // the handler no longer owns it.
    if (m_HeldKind == kHeldIcon && m_pHeldIcon == icon) m_HeldKind = kHeldNothing;
    ResetHeld();
    m_pHeldIcon = icon;
    m_HeldKind = icon ? kHeldListIcon : kHeldNothing;
}

void CMouseHandler::SetHeldSkill(int32_t skillId) {
    ResetHeld();
    m_HeldSkill = skillId;
    m_HeldKind = skillId != 0 ? kHeldSkill : kHeldNothing;
}

void CMouseHandler::SetHeldAction(int32_t actionIndex) {
    ResetHeld();
    m_HeldActionIndex = actionIndex;
    m_HeldKind = actionIndex >= 0 ? kHeldAction : kHeldNothing;
}

void CMouseHandler::SetHeldQuickSlotEntry(void* bar, int32_t slotIndex) {
    ResetHeld();
    m_pEntryOwner = bar;
    m_EntryIndex = slotIndex;
    m_HeldKind = kHeldQuickSlotEntry;
}

void CMouseHandler::SetHeldAutoControlEntry(int32_t slotIndex) {
    ResetHeld();
    m_EntryIndex = slotIndex;
    m_HeldKind = kHeldAutoControlEntry;
}

void CMouseHandler::PickUpItem(HalixItem* item, int32_t kind) {
    if (!item) return;
    ResetHeld();
    m_pHeldItem = item;
    m_HeldKind = kind;
}

void CMouseHandler::ForgetItem(const HalixItem* item) {
    if (item && m_pHeldItem == item) ResetHeld();
}

void CMouseHandler::ForgetIcon(const CIconBase* icon) {
    // An owned icon is left out because ResetHeld would delete it, and the caller is about to do
    // that itself.
    if (icon && m_pHeldIcon == icon && m_HeldKind != kHeldIcon) ResetHeld();
}

bool CMouseHandler::HasAnythingHeld() const {
    // Looks at the fields, not the kind: a bare drop mark gives false here although IsEmpty is
    // false too.
    return m_pHeldItem || m_pHeldIcon || m_HeldSkill != 0 || m_HeldActionIndex >= 0;
}

bool CMouseHandler::IsSpecialKind() const {
    return m_HeldKind == kHeldSpecial2 || m_HeldKind == kHeldShopItem || m_HeldKind == kHeldQuickSlotEntry ||
           m_HeldKind == kHeldAutoControlEntry;
}
