/*
 * Turns mouse events over the slot buttons of a character tab page into equipment actions, and
 * draws the items worn there. The slot table links a control index to a slot of inventory 0 and
 * drives hit tests and drawing alike. A press puts the worn item on the shared mouse handler, a
 * release over a slot sends the held item through the page's own checks to the manager, and a
 * double click asks the slot manager to move the item to a free bag slot. The hovered slot and the
 * drop target travel through the manager, which resets the former before it forwards an event.
 */
#include "windows/hud/CCharacterTabPage.h"

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CCharacterWindowManager.h"

namespace {

// A text that is not found becomes an empty string, because building a std::string from a null
// pointer is undefined.
std::string TabPageText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

}  // namespace

CCharacterTabPage::CCharacterTabPage(CCharacterWindowManager* manager, const char* layout, int controlCount,
                                     std::vector<SlotControl> slots)
    : CUIBase(kPageId), m_pManager(manager), m_Slots(std::move(slots)) {
    LoadCountedLayout(*this, layout, controlCount);
}

// Callers test the result for >= 0 before they read inventory 0, so -1 must stay outside the range
// of real slots. If a control were listed twice, its first entry would win.
int32_t CCharacterTabPage::EquipSlotOfControl(const CUIControlBase* control) const {
    const int index = GetControlIndex(control);
    for (const SlotControl& slot : m_Slots)
        if (slot.control == index) return slot.equipSlot;
    return -1;
}

// Without a message box manager nothing counts as open, so the double click goes ahead.
bool CCharacterTabPage::IsItemBoxOpen() {
    const CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    for (int kind : {62, 63, 57, 66})
        if (boxes->IsKindOpen(kind)) return true;
    return false;
}

void CCharacterTabPage::Say(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(TabPageText(textId).c_str(), kind);
}

int32_t CCharacterTabPage::EquipClassOf(const HalixItem& item) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    return catalogue ? catalogue->GetEquipSlotOfItem(&item) : -1;
}

void CCharacterTabPage::SetBoxText(int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index))) box->SetText(text);
}

bool CCharacterTabPage::OnMouseMove() {
    if (!CPlayer::GetLocalPlayer()) return MoveResult();
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    // While an item is held the cursor carries its icon, and clearing the hovered slot keeps the
    // manager from drawing a tooltip.
    if (held) {
        if (m_pManager) m_pManager->SetHoveredSlot(-1);
        CMouseCursor* cursor = CMouseCursor::GetInstance();
        HalixItemManager* items = HalixItemManager::GetInstance();
        if (cursor && items) cursor->SetCursorImage(items->GetItemIconNoLog(held));
    } else if (m_pManager && IsVisible()) {
        // A miss writes nothing here. The manager's Route has already set the slot to -1 for this
        // event, so a tooltip ends once the mouse leaves the slot.
        for (const SlotControl& slot : m_Slots)
            if (IsMouseOverControl(GetControl(slot.control))) m_pManager->SetHoveredSlot(slot.equipSlot);
    }
    return MoveResult();
}

bool CCharacterTabPage::OnLButtonDown() {
    CUIControlBase* control = nullptr;
    if (!GetLButtonDownControl(&control)) return PressResult(false);
    if (!control || !CPlayer::GetLocalPlayer()) return PressResult(control != nullptr);
    const int32_t equipSlot = EquipSlotOfControl(control);
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItem* item = equipSlot >= 0 && items ? items->GetItem(0, equipSlot) : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // An item already on the cursor is not replaced, since its pointer and source place would be
    // overwritten.
    if (item && mouse && !mouse->HasAnythingHeld()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(item->GetID().m_Type);
        // Only the pointer goes to the cursor; the item is not taken out of its slot here. That is
        // why DropOnSlot can cancel a drag by just clearing the held item.
        mouse->SetHeldItem(item);
        mouse->SetSourcePage(0);
        mouse->SetSourceSlot(equipSlot);
    }
    // A press on an empty slot or a plain button also counts as taken.
    return PressResult(true);
}

// The target is stored first because EquipHeldItem reads it from the manager instead of taking a
// parameter. A release with an empty cursor still counts as handled.
bool CCharacterTabPage::DropOnSlot(int32_t equipSlot) {
    if (m_pManager) m_pManager->SetDropTargetSlot(equipSlot);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return true;
    // The item's own place says where it comes from, whichever window put it on the cursor.
    if (held->GetInven() == 0) {
        // An item lifted from slot 5 and released on slot 5 goes back silently; released on slot 6
        // it prints the line. Either way it leaves the cursor and nothing is moved.
        if (held->GetSlot() != equipSlot) Say(kOwnSlotText);
        mouse->SetHeldItem(nullptr);
        return true;
    }
    // A refusal does not clear the cursor here, and the false result lets the manager offer the
    // release to the status page.
    if (!AcceptsDrop(*held)) return false;
    // Bit 0 asks for the confirmation and bit 1 lifts it: a value of 1 opens the box, while 0, 2
    // and 3 equip at once.
    const int32_t option = held->GetOption(kConfirmOption);
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // An item that must be confirmed is never worn unasked.
    if (ConfirmsFirst() && (option & 1) && !(option & 2))
        return items && items->AskAboutItem(kConfirmBoxKind, *held, TabPageText(kConfirmText).c_str());
    if (m_pManager) m_pManager->EquipHeldItem();
    return true;
}

bool CCharacterTabPage::OnLButtonUp() {
    CUIControlBase* control = nullptr;
    if (!GetLButtonUpControl(&control)) return false;
    if (!CPlayer::GetLocalPlayer()) return control != nullptr;
    // A drop needs no press on the slot: the slot under the mouse takes it.
    for (const SlotControl& slot : m_Slots)
        if (IsMouseOverControl(GetControl(slot.control))) return DropOnSlot(slot.equipSlot);
    // The null test comes after the slot loop because a drop is matched by mouse position and
    // needs no control.
    if (!control) return false;
    OnButton(GetControlIndex(control));
    return true;
}

bool CCharacterTabPage::OnLButtonDblClk() {
    CUIControlBase* control = nullptr;
    if (!GetLButtonDblClkControl(&control)) return false;
    if (!control || !CPlayer::GetLocalPlayer()) return control != nullptr;
    const int32_t equipSlot = EquipSlotOfControl(control);
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItem* item = equipSlot >= 0 && items ? items->GetItem(0, equipSlot) : nullptr;
    if (!item) return true;
    if (IsItemBoxOpen()) {
        Say(kBusyBoxText);
        return true;
    }
    if (KeepsOnDoubleClick(*item, equipSlot)) return true;
    int inven = 0;
    int slot = 0;
    // The item was read through this pointer, so it cannot be null here. The two outputs are used
    // only when a free place was found.
    if (items->FindFreeBagSlot(&inven, &slot)) {
        items->TryUnEquip(equipSlot, inven, slot, true);
        return true;
    }
    Say(kBagsFullText, kSystemKind);
    Services().Sound().PlaySystemVoice(kBagsFullVoice);
    Services().Chat().AddSystemMessage((item->GetItemName() + TabPageText(kBagsFullNameText)).c_str(),
                                       kSystemKind);
    return true;
}

// Texts and frame flags are set before the controls are drawn, so they show in the same frame.
// Icons are drawn after the back controls and before the page's other controls.
void CCharacterTabPage::Draw() {
    for (CUIControlBase* back : m_BackControls) DrawControl(back);
    if (CPlayer::GetLocalPlayer()) FillTexts();
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (const SlotControl& slot : m_Slots) {
        CUIControlBase* control = GetControl(slot.control);
        const HalixItem* item = control && items ? items->GetItem(0, slot.equipSlot) : nullptr;
        if (auto* button = dynamic_cast<CUIControlButton*>(control)) button->m_DrawEmptyFrame = item ? 0 : 1;
        // The item is looked up only when the control exists, so this test also covers a null
        // control for the lines below.
        if (!item) continue;
        if (HalixTexture* icon = catalogue ? batcher.GetTexture(catalogue->GetItemIconHandle(item)) : nullptr)
            batcher.DrawTexture(icon, control->m_X, control->m_Y, 2);
        DrawSlotExtras(*item, *control);
    }
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}
