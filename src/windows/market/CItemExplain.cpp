/*
 * Keeps track of the one item the explain window shows, either as an inventory and slot pair or as
 * a direct pointer, and resolves it through FindItem, which both Show and Draw call. Show composes
 * the rows and sizes the window to them, Draw paints the frame, the name and the icon, and Hide
 * returns every field to its empty state so that the next opening does not inherit the last item.
 */
#include "windows/market/CItemExplain.h"

#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

ItemExplainHooks& CItemExplain::Hooks() {
    static ItemExplainHooks hooks;
    return hooks;
}

CItemExplain::CItemExplain(CUIWindowMgr* windows)
    : CExplainWindow(kWindowId, windows, kLayoutFile, kControlCount) {}

CItemExplain::~CItemExplain() = default;

void CItemExplain::SetItemSlot(int32_t inventory, int32_t slot) {
    m_Inventory = inventory;
    m_Slot = slot;
    m_Values[0] = inventory;
    m_Values[1] = slot;
    m_Direct = 0;
    m_pDirectItem = nullptr;
}

// The value pair has to go to -1 here: Show takes anything else in it as a slot pair and would
// call SetItemSlot, which drops the pointer.
void CItemExplain::SetItem(HalixItem* item) {
    m_Direct = 1;
    m_pDirectItem = item;
    m_Values[0] = -1;
    m_Values[1] = -1;
}

HalixItem* CItemExplain::FindItem() const {
    if (m_Direct) return m_pDirectItem;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->GetItem(m_Inventory, m_Slot) : nullptr;
}

void CItemExplain::Show() {
    CUIBase::Show();
    // A caller that only knows the window id leaves the pair in the values.
    if (m_Values[0] != -1 || m_Values[1] != -1) SetItemSlot(m_Values[0], m_Values[1]);
    HalixItem* item = FindItem();
    CUIControlListBox* box = GetListBox();
    if (!item || !box) {
        RequestClose();
        return;
    }
    if (!ComposeDescription(*box, *item, m_Direct != 0, ReadLocalPlayer())) return;
    FitToRows();
}

void CItemExplain::Hide() {
    CUIBase::Hide();
    m_Direct = 0;
    m_pDirectItem = nullptr;
    m_Inventory = kNoPlace;
    m_Slot = kNoPlace;
    m_Values[0] = -1;
    m_Values[1] = -1;
    if (!m_pWindows) return;
    CUIBase* pet = m_pWindows->FindWindowById(kPetExplainWindowId);
    if (pet && pet->IsVisible()) m_pWindows->CloseWindowById(kPetExplainWindowId);
}

void CItemExplain::Draw() {
    HalixItem* item = FindItem();
    // The slot may have been emptied since Show, so a missing item just draws nothing; only Show
    // closes the window for it.
    if (!item || !m_pFrame) return;
    DrawFrameAndControls(item->GetItemName());
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* slot = GetControl(kIcon);
    if (!catalogue || !slot) return;
    const ResHandle icon = catalogue->GetItemIconHandle(item);
    if (icon.IsNull()) return;
    DrawAtControl(GetUI2DBatcher().GetTexture(icon), slot);
}
