/*
 * Runs two pet-item windows on one pattern: a held pet is checked, marked in use and remembered by
 * id, then looked up afresh through the local slot manager whenever it is needed. The mouse
 * handlers drive the flow: a release over a control that does not take the click goes to DropPet,
 * and the confirm button sends the request. Hide takes off the in-use marks and clears the ids, so
 * a window must pass through it when it closes. The revival window has two modes, chosen by
 * whether SetReviveItem gave it an item.
 */
#include "windows/pets/CNpcPetRevivalTrade.h"

#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/pets/ItemPetMessages.h"

namespace {

// A missing table or text becomes an empty string, so the chat service is not handed a null
// pointer.
void RevivalChat(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    Services().Chat().AddSystemMessage(text ? text : "", 6);
}

void RevivalClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// An item that has left the slots, a null key and an absent slot manager all come back as null, so
// callers test the result at each use.
HalixItem* RevivalFind(const HalixID2& key) {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !key.IsNull() ? slots->FindItemByID2(key) : nullptr;
}

// Back controls come first so that the front ones paint over them.
void DrawAll(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

void DrawItemAt(HalixItem* item, const CUIControlBase* at) {
    HalixItemManager* items = HalixItemManager::GetInstance();
    if (!item || !at || !items) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(items->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
}

// The held item, when the mouse holds one over a window's control without a click.
HalixItem* HeldItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    return mouse ? mouse->GetHeldItem() : nullptr;
}

// Puts the held pet into a slot: the old one lets go; an item outside the inventories is dropped.
bool TakeIntoSlot(HalixItem& pet, HalixID2& slot) {
    if (pet.GetInven() == 0) {
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
        return false;
    }
    // The old pet is let go before the in-use test, so dropping the pet that already sits in this
    // slot clears its own mark and is accepted again. A pet in use elsewhere is refused with the
    // slot already emptied.
    if (HalixItem* old = RevivalFind(slot)) old->SetInUse(false);
    slot = HalixID2();
    if (pet.IsInUse()) return false;
    if (const CItemScript* script = pet.GetScript(); script && !script->m_Sound1.empty())
        Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    pet.SetInUse(true);
    slot = pet.GetID();
    return true;
}

// Shows the revived pet's value before the reply writes it: 100 less, at least 1.
void PreviewRevivedValue(HalixItem& pet) {
    // Options 42 and 43 are the high and low byte of one number: 1 and 44 make 1 * 256 + 44 = 300,
    // which becomes 200 and is written back as 0 and 200.
    const int32_t value = pet.GetOption(42) * 256 + pet.GetOption(43);
    int32_t next = value;
    if (value > 99)
        next = value - 100;
    else if (value >= 0)
        next = 1;
    pet.SetOption(42, (next >> 8) & 0xFF);
    pet.SetOption(43, next & 0xFF);
    pet.SetOption(44, 0);
}

}  // namespace

bool IsPetItem(const HalixItem& item) {
    // The kind sits in the upper 16 bits of the type word: 0x003E0005 >> 16 is 62, whatever the
    // lower half holds.
    if ((item.GetID().m_Type >> 16) != 62) return false;
    const int32_t k = item.GetAttribute(0);
    return (k >= 66 && k <= 68) || k == 93 || (k >= 121 && k <= 123) || (k >= 148 && k <= 152);
}

// ---- revival ----

CNpcPetRevivalTrade::CNpcPetRevivalTrade(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    // Without the layout there are no boxes to label, so the price lines are skipped.
    if (!LoadCountedLayout(*this, "Pet_Revive.ui", kControlCount)) return;
    // Levels are shown as 1 to 3 but priced as 0 to 2: level 2 takes RevivalCost(1), which is
    // entry 17 of group 12, and fills the text box with id 17.
    for (int level = 1; level <= 3; ++level) {
        std::string money;
        FontClass::FormatMoney(money, RevivalCost(level - 1));
        // Starts empty, so without a text table the boxes get an empty text and not unset memory.
        char text[256] = "";
        if (g_pTextTable) g_pTextTable->FormatText(1500287, text, sizeof text, "%u,%s", level, money.c_str());
        for (int i = 0; i < GetBackControlCount(); ++i)
            if (auto* box = dynamic_cast<CUIControlTextBox*>(GetBackControl(i));
                box && box->m_Id == 15 + level) {
                box->m_AlignKey = 4;
                box->SetText(text);
                break;
            }
    }
}

// Takes the level counted from 0. A level outside 0 to 2 costs 0, while a missing table gives -1.
int32_t CNpcPetRevivalTrade::RevivalCost(int32_t level) {
    if (level < 0 || level > 2) return 0;
    return g_pReservedDefTable ? g_pReservedDefTable->GetInt(12, 16 + level) : -1;
}

HalixItem* CNpcPetRevivalTrade::GetPetItem() const {
    return RevivalFind(m_petitem);
}

HalixItem* CNpcPetRevivalTrade::GetReviveItem() const {
    return RevivalFind(m_reviveitem);
}

// The old item is let go before the new one is marked, so handing in the same item again leaves it
// in use. A null item puts the window back to the NPC's service.
void CNpcPetRevivalTrade::SetReviveItem(HalixItem* item) {
    if (HalixItem* old = GetReviveItem()) old->SetInUse(false);
    m_reviveitem = item ? item->GetID() : HalixID2();
    if (item) item->SetInUse(true);
    m_itemmode = item ? 1 : 0;
}

// The checks run from general to particular and the first failure gives its own message. Only a
// pet that passes them all reaches TakeIntoSlot, which may still refuse it.
bool CNpcPetRevivalTrade::DropPet() {
    HalixItem* held = HeldItem();
    if (!held) return false;
    if (!IsPetItem(*held)) {
        RevivalChat(5064);
        return false;
    }
    if (held->GetOption(47) == 0) {
        RevivalChat(5067);
        return false;
    }
    if (CFeatureSwitch::Instance().IsEnabled(174)) {
        const int32_t allowed = held->GetAttribute(118);
        if (allowed == 0) {
            RevivalChat(5803);
            return false;
        }
        // Option 77 is measured against the limit in attribute 118: with a limit of 3, a pet at 2
        // passes and one at 3 is refused.
        if (held->GetOption(77) >= allowed) {
            RevivalChat(5802);
            return false;
        }
    }
    return TakeIntoSlot(*held, m_petitem);
}

// Item mode needs both the pet and the revival item; NPC mode needs an NPC id and the pet. Both
// look the items up again here, since either may have left the slots after it was put in.
void CNpcPetRevivalTrade::Confirm() {
    HalixItem* pet = GetPetItem();
    if (m_itemmode) {
        HalixItem* revival = GetReviveItem();
        if (!pet || !revival) {
            RevivalChat(5069);
            return;
        }
        // The reply ends the wait and writes the pet's options for good.
        m_ItemRequestSent = SendPetRevivalItem(*revival, *pet);
        if (m_ItemRequestSent) PreviewRevivedValue(*pet);
        // The flag must be set before the window closes: Hide reads it and calls FinishRequest
        // itself when nothing was sent.
        if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
        return;
    }
    if (m_npcid.m_ID == 0) return;
    if (!pet) {
        RevivalChat(5069);
        return;
    }
    const bool sent = SendPetRevivalAtNpc(m_npcid.m_ID, *pet);
    // The money decides only about the preview and the closing; with too little of it the window
    // stays open and the pet stays in its slot.
    if (CNpcTradeBase::PlayerMoney() >= RevivalCost(pet->GetOption(41))) {
        if (sent) PreviewRevivedValue(*pet);
        if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
    }
}

bool CNpcPetRevivalTrade::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    // Only the title starts a drag. The grab point stored here is what OnMouseMove passes to
    // FollowDragHandle.
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

bool CNpcPetRevivalTrade::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (i == kConfirm) {
                Confirm();
                RevivalClick();
            } else if (i == kCancel) {
                // Cancel finishes the slot manager's request in both modes, whereas Hide does so
                // only in item mode with nothing sent.
                if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->FinishRequest();
                RevivalClick();
                if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
            } else if (i == kSlot) {
                RevivalClick();
            }
            return true;
        }
        // Reached only when the control did not take the click itself, so a held pet can be let go
        // over other controls than the slot.
        if (control->OnLButtonUpInside()) return DropPet();
    }
    return false;
}

bool CNpcPetRevivalTrade::OnLButtonDblClk() {
    m_slothover = 0;
    if (FirstControlTaking(&CUIControlBase::OnLButtonDblClk) == kSlot && GetPetItem()) {
        // The mark is taken off before the id is cleared, because the lookup needs the id.
        GetPetItem()->SetInUse(false);
        m_petitem = HalixID2();
        RevivalClick();
    }
    return false;
}

bool CNpcPetRevivalTrade::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    int last = -1;
    // The loop does not stop at the first hit, so each control gets its hover call. The slot has
    // the highest index and therefore wins over controls beneath it.
    for (int i = 0; i < GetControlCount(); ++i)
        if (GetControl(i) && GetControl(i)->OnMouseHover()) last = i;
    m_slothover = last == kSlot && GetPetItem() ? 1 : 0;
    return false;
}

void CNpcPetRevivalTrade::Draw() {
    DrawAll(*this);
    HalixItem* pet = GetPetItem();
    DrawItemAt(pet, GetControl(kSlot));
    if (pet && m_slothover)
        if (HalixItemManager* items = HalixItemManager::GetInstance())
            items->ShowItemToolTip(pet, 1, 1, 0, 1, -1);
}

void CNpcPetRevivalTrade::Show() {
    // A used revival item was handed over before the window opened (item mode); else the NPC's service.
    m_ItemRequestSent = false;
    CUIBase::Show();
}

void CNpcPetRevivalTrade::Hide() {
    // Marks come off while the ids can still find the items; with the ids cleared first, the pet
    // would stay in use with nothing here to release it.
    if (HalixItem* pet = GetPetItem()) pet->SetInUse(false);
    m_petitem = HalixID2();
    // Closed without a request sent, an item-mode window would leave the slot manager waiting for good.
    if (m_itemmode && !m_ItemRequestSent) {
        if (HalixItem* revival = GetReviveItem()) revival->SetInUse(false);
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->FinishRequest();
    }
    // After a sent request the revival item keeps its in-use mark here, as only the unsent case
    // above takes it off.
    m_reviveitem = HalixID2();
    m_ItemRequestSent = false;
    m_itemmode = 0;
    m_slothover = 0;
    CUIBase::Hide();
}

void CNpcPetRevivalTrade::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // Controls carry their own screen coordinates, which DrawItemAt reads, so they are laid out
    // again after each move.
    ArrangeControls();
}

// ---- rebirth count ----

CUIPetRebirthCountUp::CUIPetRebirthCountUp(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    LoadCountedLayout(*this, "Pet_Resurrection.ui", kControlCount);
}

HalixItem* CUIPetRebirthCountUp::GetPetItem() const {
    return RevivalFind(m_petitem);
}

HalixItem* CUIPetRebirthCountUp::GetCountItem() const {
    return RevivalFind(m_countitem);
}

// This sets only the item; m_addcount is set apart from it, and Prepare wants both.
void CUIPetRebirthCountUp::SetCountItem(HalixItem* item) {
    if (HalixItem* old = GetCountItem()) old->SetInUse(false);
    m_countitem = item ? item->GetID() : HalixID2();
    if (item) item->SetInUse(true);
}

void CUIPetRebirthCountUp::Prepare() {
    // If either half is missing, Hide also drops the other one, so no count item stays marked for
    // a window that does not open.
    if (m_addcount == 0 || !GetCountItem()) {
        Hide();
        return;
    }
    // Centres the window: on a screen 1024 wide, a width of 300 gives 512 - 150 = 362.
    SetPosition(g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 2 - m_Height / 2);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) {
        list->Clear();
        const char* a = g_pTextTable ? g_pTextTable->GetText(5812) : "";
        const char* b = g_pTextTable ? g_pTextTable->GetText(5813) : "";
        char line[256];
        // A text that is not found is replaced by an empty one because %s must not get a null
        // pointer; longer lines are cut at 255 characters.
        std::snprintf(line, sizeof line, "%s %d %s", a ? a : "", m_addcount, b ? b : "");
        list->AddText(line, 13, 0, 15, 0, 0, 2);
    }
}

bool CUIPetRebirthCountUp::DropPet() {
    HalixItem* held = HeldItem();
    if (!held) return false;
    auto refuse = [](int32_t text) {
        RevivalChat(text);
        return false;
    };
    if (!IsPetItem(*held)) return refuse(5818);
    const int32_t limit = held->GetAttribute(78);
    // This rule holds whatever switch 174 says: attribute 78 must be 0 or 1000000.
    if (limit != 0 && limit != 1000000) return refuse(5807);
    if (CFeatureSwitch::Instance().IsEnabled(174)) {
        // With 3 allowed, a pet with 1 or 2 used passes, while 0 and 3 are refused. Allowances of
        // 0 and 100 are turned away first, each with its own text.
        const int32_t allowed = held->GetAttribute(118), used = held->GetOption(77);
        if (allowed == 0) return refuse(5814);
        if (allowed == 100) return refuse(5806);
        if (used == 0) return refuse(5808);
        if (used == allowed) return refuse(5817);
    }
    return TakeIntoSlot(*held, m_petitem);
}

bool CUIPetRebirthCountUp::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return index >= 0;
}

bool CUIPetRebirthCountUp::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (i == kClose || i == kCloseB) {
                if (m_winmgr) m_winmgr->CloseWindowById(kWindowId);
                RevivalChat(5810);
                RevivalClick();
            } else if (i == kConfirm) {
                HalixItem* pet = GetPetItem();
                HalixItem* count = GetCountItem();
                // A missing item gives a message, a wrong kind is passed over in silence. Nothing
                // here closes the window, so both items stay in it after the request.
                if (!pet || !count)
                    RevivalChat(5815);
                else if (IsPetItem(*pet) && count->GetAttribute(0) == kCountItemKind)
                    SendPetRebirthCountUp(*pet, *count);
                RevivalClick();
            }
            return true;
        }
        if (control->OnLButtonUpInside()) return DropPet();
    }
    return false;
}

bool CUIPetRebirthCountUp::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIPetRebirthCountUp::Draw() {
    DrawAll(*this);
    HalixItem* pet = GetPetItem();
    const CUIControlBase* slot = GetControl(kSlot);
    DrawItemAt(pet, slot);
    if (pet && slot && IsMouseOverControl(slot))
        if (HalixItemManager* items = HalixItemManager::GetInstance())
            items->ShowItemToolTip(pet, 1, 1, 0, 0, -1);
}

void CUIPetRebirthCountUp::Show() {
    Prepare();
    // Tested again because Prepare may just have hidden the window and cleared both values;
    // without the test it would become visible empty.
    if (m_addcount != 0 && GetCountItem()) m_Visible = 1;
}

void CUIPetRebirthCountUp::Hide() {
    m_Visible = 0;
    m_addcount = 0;
    // Prepare can call this before anything was put in; the lookups then give null and no mark is
    // touched.
    if (HalixItem* pet = GetPetItem()) pet->SetInUse(false);
    if (HalixItem* count = GetCountItem()) count->SetInUse(false);
    m_petitem = m_countitem = HalixID2();
}

void CUIPetRebirthCountUp::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
