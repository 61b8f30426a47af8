/*
 * Shows the description of one item with a row of socket buttons beneath it and a button that
 * opens the booster window. The item is known only by its bag and slot and is looked up afresh
 * whenever it is needed, so no item pointer is held between calls. Show fills the list box, places
 * the buttons under its last row and notes whether a socket record exists; Draw paints the sockets
 * from that record. OnMouseMove notes the hovered socket, which the next Draw turns into a
 * tooltip. Hide resets the place, the hover and the buttons for the next item.
 */
#include "windows/market/CItemSocketExplain.h"

#include <algorithm>

#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "windows/craft/CUISlotBooster.h"
#include "windows/market/CItemExplain.h"

CItemSocketExplain::CItemSocketExplain(CUIWindowMgr* windows)
    : CExplainWindow(kWindowId, windows, kLayoutFile, kControlCount) {
    if (!m_Openable) return;
    HideSocketButtons();
    // These two controls only lend their pictures: Draw reads their texture ids and paints them
    // over the socket buttons, so the controls themselves stay invisible.
    for (int index : {kFilledImage, kEmptyImage})
        if (CUIControlBase* image = GetControl(index)) image->SetVisible(false);
}

CItemSocketExplain::~CItemSocketExplain() = default;

CItemSocketExplain* CItemSocketExplain::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CItemSocketExplain*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Keeps the place twice, in the named fields and in m_Values. Show copies m_Values back into the
// fields, so setting only the fields would let an older pair of values win.
void CItemSocketExplain::SetItemSlot(int32_t inventory, int32_t slot) {
    m_Inventory = inventory;
    m_Slot = slot;
    m_Values[0] = inventory;
    m_Values[1] = slot;
}

HalixItem* CItemSocketExplain::GetItem() const {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->GetItem(m_Inventory, m_Slot) : nullptr;
}

// Null unless Show found a record for this item. The record is searched again on each call instead
// of being stored, so callers should use the pointer at once and not keep it.
const ItemSocketInfo* CItemSocketExplain::SocketRecord() const {
    if (!m_HasSocketRecord) return nullptr;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    return catalogue ? catalogue->FindSocketInfo(GetItem()) : nullptr;
}

void CItemSocketExplain::HideSocketButtons() {
    for (int k = 0; k < kSocketButtons; ++k)
        if (CUIControlBase* button = GetControl(kFirstSocketButton + k)) {
            button->SetVisible(false);
            button->SetEnable(false);
        }
}

void CItemSocketExplain::Show() {
    CUIBase::Show();
    // One value other than -1 is enough to take over the pair. When both are -1 the place already
    // in the fields is kept.
    if (m_Values[0] != -1 || m_Values[1] != -1) SetItemSlot(m_Values[0], m_Values[1]);
    HalixItem* item = GetItem();
    CUIControlListBox* box = GetListBox();
    if (!item || !box) {
        RequestClose();
        return;
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // A count above the five sockets a record has would name buttons and entries that are not there.
    const int32_t count =
        std::clamp<int32_t>(catalogue ? catalogue->GetSocketCount(item) : 0, 0, kSocketButtons);
    // Only the first sockets are switched on: a count of 3 shows buttons 0 to 2. The others stay
    // hidden from the constructor or the last Hide.
    for (int k = 0; k < count; ++k)
        if (CUIControlBase* button = GetControl(kFirstSocketButton + k)) {
            button->SetVisible(true);
            button->SetEnable(true);
        }
    if (!CItemExplain::ComposeDescription(*box, *item, false, CItemExplain::ReadLocalPlayer(),
                                          ExplainRowStyle::kSocket))
        return;
    // Both calls come after the description is composed, because the button height is worked out
    // from the list box's row count.
    FitToRows();
    PlaceSocketButtons();
    m_HasSocketRecord = catalogue && catalogue->FindSocketInfo(item) != nullptr;
}

void CItemSocketExplain::PlaceSocketButtons() {
    const CUIControlListBox* box = GetListBox();
    if (!box) return;
    // The y just below the last text row, plus a fixed gap. A box at y 100 with 10 rows, font
    // height 12 and row gap 2 gives 100 + 10 * 14 = 240 before kSocketsBelowRows is added. Buttons
    // keep their own x; only the height follows the text.
    const int y = box->m_Y + box->GetRowCount() * (box->m_FontHeight + box->m_RowGap) + kSocketsBelowRows;
    for (int k = 0; k < kSocketButtons; ++k)
        if (CUIControlBase* button = GetControl(kFirstSocketButton + k)) button->SetPosition(button->m_X, y);
    if (CUIControlBase* booster = GetControl(kBoosterButton))
        booster->SetPosition(booster->m_X, y + kBoosterBelowSockets);
}

void CItemSocketExplain::SetRect(int x, int y, int width, int height) {
    CExplainWindow::SetRect(x, y, width, height);
    // The base class sets the rectangle first; the button height is then derived again from the
    // list box's m_Y and rows.
    PlaceSocketButtons();
}

void CItemSocketExplain::Hide() {
    // A booster whose request is out stays open to play its result.
    if (const CUISlotBooster* booster = CUISlotBooster::Find(m_pWindows); booster && !booster->IsWaiting())
        m_pWindows->RequestCloseWindow(kBoosterWindowId);
    CUIBase::Hide();
    // Without these resets the next Show could pick up the old place from m_Values, and
    // SocketRecord would go on searching for a record that Show has not confirmed.
    m_HasSocketRecord = false;
    m_Inventory = kNoPlace;
    m_Slot = kNoPlace;
    m_Values[0] = -1;
    m_Values[1] = -1;
    m_HoveredType = 0;
    m_HoveredIndex = -1;
    HideSocketButtons();
}

void CItemSocketExplain::Draw() {
    HalixItem* item = GetItem();
    if (!item || !m_pFrame) return;
    DrawFrameAndControls(item->GetItemName());
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const ResHandle icon = catalogue->GetItemIconHandle(item);
    if (!icon.IsNull()) DrawAtControl(batcher.GetTexture(icon), GetControl(kIcon));
    const ItemSocketInfo* record = SocketRecord();
    if (record) {
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        auto pictureOf = [&](int imageControl) -> HalixTexture* {
            const CUIControlBase* image = GetControl(imageControl);
            return image && textures ? batcher.GetTexture(textures->GetTexture(image->GetImageTextureId()))
                                     : nullptr;
        };
        for (int k = 0; k < kSocketButtons; ++k) {
            const CUIControlBase* button = GetControl(kFirstSocketButton + k);
            if (!button) continue;
            const ItemSocketEntry& entry = record->entries[static_cast<size_t>(k)];
            // Type 0 leaves the button bare and -1 paints the empty picture. Any other type paints
            // the filled picture, but only when its value is not 0.
            if (entry.itemType == 0) continue;
            if (entry.itemType == -1)
                DrawAtControl(pictureOf(kEmptyImage), button);
            else if (entry.value != 0)
                DrawAtControl(pictureOf(kFilledImage), button);
        }
    }
    // Stays 0 when there is no record or no socket is hovered. The range test also keeps the -1 of
    // m_HoveredIndex from being used as an array index.
    int32_t value = 0;
    if (record && m_HoveredIndex >= 0 && m_HoveredIndex < kSocketButtons)
        value = record->entries[static_cast<size_t>(m_HoveredIndex)].value;
    catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_HoveredType), 1, 0, 0, nullptr, nullptr, 0, value);
}

bool CItemSocketExplain::OnMouseMove() {
    // A title drag moves the window, so the socket and booster buttons are lined up with the list
    // box again before the hover test below uses their positions.
    if (FollowTitleDrag()) PlaceSocketButtons();
    m_HoveredType = 0;
    m_HoveredIndex = -1;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // Every control gets its OnMouseHover call, even after a socket has been found, so the loop
    // has no early exit. If two sockets report the mouse, the later one wins. The control at
    // kFirstSocketButton + 2 gives hovered index 2.
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnMouseHover()) continue;
        if (index >= kFirstSocketButton && index < kFirstSocketButton + kSocketButtons) {
            m_HoveredIndex = index - kFirstSocketButton;
            m_HoveredType = catalogue ? catalogue->GetSocketItemType(GetItem(), m_HoveredIndex) : 0;
        }
    }
    return IsMouseOver();
}

bool CItemSocketExplain::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // A negative index means no control took the release, and the click is reported as unhandled.
    // Any control that did take it makes the result true, even one with no action here.
    if (released < 0) return false;
    if (released == kCloseButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        Close();
    } else if (released == kBoosterButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        // The booster marks the item when it really opens.
        if (m_pWindows) m_pWindows->RequestOpenWindow(kBoosterWindowId);
    }
    return true;
}
