/*
 * Lets the player lock one inventory item into a slot and hand it to an NPC through a server
 * message. A mouse release over the slot passes the held item to PlaceItem, which keeps its id;
 * the exchange button builds the message from that id and the NPC's key, so SetNpc has to come
 * first. Drawing and sending look the item up again by id, so one that has left the inventory
 * counts as none. Slot click, cancel, hiding, a new placement and the server's answer share
 * ReleaseItem as the way out.
 */
#include "windows/hud/CUICronChangeWindow.h"

#include <cstring>

#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr const char* kCronClickSound = "click.wav";
CUICronChangeWindow* g_pCronChange = nullptr;

// Writes the low byte first whatever the machine's byte order: 0x1439 becomes 39 14 00 00.
void CronPutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

CUICronChangeWindow::CUICronChangeWindow(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    g_pCronChange = this;
    LoadCountedLayout(*this, "Npc_Exchange.ui", kControlCount);
}

CUICronChangeWindow::~CUICronChangeWindow() {
    // The pointer is cleared only while it still names this window, so destroying an older one
    // does not unregister a newer one.
    if (g_pCronChange == this) g_pCronChange = nullptr;
}

CUICronChangeWindow* CUICronChangeWindow::Find() {
    return g_pCronChange;
}

HalixItem* CUICronChangeWindow::GetPlacedItem() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return m_Placed.IsNull() || !slots ? nullptr : slots->FindItemByID2(m_Placed);
}

bool CUICronChangeWindow::PlaceItem(HalixItem* item) {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Nothing may be placed while an item request is still pending.
    if (!item || !slots || slots->IsRequestPending()) return false;
    // Only what lies in a bag of the inventory: equipment (0) and other storages are refused.
    if (item->GetInven() <= 0 || item->IsInUse()) return false;
    if (item->GetAttribute(kItemAttrKind) != kExchangeItemKind) return false;
    // The earlier item is unlocked only after every check has passed, so a refused item leaves the
    // current placement alone.
    ReleaseItem();
    item->SetInUse(true);
    m_Placed = item->GetID();
    return true;
}

void CUICronChangeWindow::ReleaseItem() {
    if (HalixItem* item = GetPlacedItem()) item->SetInUse(false);
    // The id is cleared even when the item no longer exists, so the slot ends up empty either way.
    m_Placed = HalixID2();
}

bool CUICronChangeWindow::SendExchange() {
    const HalixItem* item = GetPlacedItem();
    if (!item) return false;
    // Layout: NPC type at 0, NPC id at 4, item type at 8, item id at 12, bag at 16 and slot at 17,
    // 18 bytes in all.
    uint8_t body[kExchangeBodySize] = {};
    CronPutU32(body, m_Npc.m_Type);
    CronPutU32(body + 4, m_Npc.m_ID);
    // Only the low 16 bits of the type are sent, in a four-byte field: 0x00120005 goes out as 5.
    CronPutU32(body + 8, item->GetID().m_Type & 0xFFFFu);
    CronPutU32(body + 12, item->GetID().m_ID);
    body[16] = static_cast<uint8_t>(item->GetInven());
    body[17] = static_cast<uint8_t>(item->GetSlot());
    // The item stays placed and locked after sending; OnExchangeAnswered releases it.
    return SendItemMessage(kExchangeMessage, body, sizeof body) == 0;
}

bool CUICronChangeWindow::OnLButtonDown() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    if (GetControlIndex(taken) == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

bool CUICronChangeWindow::OnLButtonUp() {
    // The first control that takes the release ends the pass, so at most one button action runs
    // per click.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            switch (i) {
                case kClose:
                    CloseWithClick(*this, m_pWindows);
                    break;
                case kExchange:
                    SendExchange();
                    break;
                case kCancel:
                    Services().Sound().PlayInterfaceSound(kCronClickSound);
                    ReleaseItem();
                    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
                    break;
                case kItemSlot:
                    ReleaseItem();
                    break;
                default:
                    break;
            }
            return true;
        }
        if (i != kItemSlot || !dynamic_cast<CUIControlButton*>(control)) continue;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
        // The item stays on the mouse: the inventory takes it back on its own release.
        if (held && control->OnLButtonUpInside() && PlaceItem(held)) return true;
    }
    return false;
}

bool CUICronChangeWindow::OnMouseMove() {
    if (CUIControlBase* title = GetControl(kTitle); title && title->m_Pressed) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        if (input) SetRect(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY, m_Width, m_Height);
    }
    bool hovered = false;
    // There is no early exit: every control gets its OnMouseHover call even after one has reported
    // a hover.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseHover()) hovered = true;
    return hovered || IsMouseOver();
}

void CUICronChangeWindow::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    HalixItem* item = GetPlacedItem();
    CUIControlBase* slot = GetControl(kItemSlot);
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !slot || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, slot->m_X, slot->m_Y, 2);
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() >= 2) {
        const RECT rect{slot->m_X + 2, slot->m_Y + 22, slot->m_X + 32, slot->m_Y + 32};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The window under the mouse is checked too, so a window covering this one does not let the
    // tooltip through.
    if (m_pWindows && m_pWindows->GetWindowUnderMouse() == this && input &&
        slot->HitTest(input->GetMouseX(), input->GetMouseY()))
        catalogue->ShowItemToolTip(item, 0, 1, 0, 0, -1);
}

void CUICronChangeWindow::Hide() {
    // Hiding must unlock the item, or it would stay marked in use with no window holding it.
    ReleaseItem();
    CUIBase::Hide();
}

void CUICronChangeWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}
