/*
 * Holds the five pages of the character window for its whole life and passes input, drawing and
 * visibility on to the selected tab and the status page. A page answers through two shared fields:
 * the hovered slot, which Draw turns into a tooltip, and the drop target, which must be set before
 * EquipHeldItem runs. The selected page is a borrowed pointer to one of the five.
 */
#include "windows/hud/CCharacterWindowManager.h"

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CCharacterCollectWindow.h"
#include "windows/hud/CCharacterCostumeWindow.h"
#include "windows/hud/CCharacterCraftWindow.h"
#include "windows/hud/CCharacterEquipmentWindow.h"
#include "windows/hud/CCharacterStatusWindow.h"

CCharacterWindowManager::CCharacterWindowManager(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows) {
    m_pStatus = new CCharacterStatusWindow(this);
    m_pCollect = new CCharacterCollectWindow(this);
    m_pCostume = new CCharacterCostumeWindow(this);
    m_pCraft = new CCharacterCraftWindow(this);
    m_pEquipment = new CCharacterEquipmentWindow(this);
    m_pCurrent = m_pEquipment;
    // The anchor comes from the status page and SetPosition moves the tab pages, so the pages have
    // to be created before this point.
    const auto [x, y] = m_pStatus->GetTabAnchor();
    SetPosition(x, y);
    CopyLayout(m_pStatus);
    m_Openable = m_pStatus->m_Openable;
}

// The current page is not deleted by itself, since it points to one of these five.
CCharacterWindowManager::~CCharacterWindowManager() {
    delete m_pCollect;
    delete m_pCostume;
    delete m_pCraft;
    delete m_pEquipment;
    delete m_pStatus;
}

// Gives null when there is no window manager, or when the id finds no window of this type.
CCharacterWindowManager* CCharacterWindowManager::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CCharacterWindowManager*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// The equipment tab is the default, so 3 and any unknown number both select it.
void CCharacterWindowManager::SelectTab(int tab) {
    CUIBase* next = m_pEquipment;
    if (tab == kCollectTab)
        next = m_pCollect;
    else if (tab == kCraftTab)
        next = m_pCraft;
    else if (tab == kCostumeTab)
        next = m_pCostume;
    else if (tab == kStatusTab)
        next = m_pStatus;
    if (next == m_pCurrent) return;
    // The page going away closes with the window's state; the new one shows only while it is open.
    if (m_pCurrent && m_pCurrent != m_pStatus) m_pCurrent->Hide();
    m_pCurrent = next;
    // In a closed window the choice is only remembered, and Show opens that page later.
    if (IsVisible() && m_pCurrent) m_pCurrent->Show();
}

void CCharacterWindowManager::EquipHeldItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return;
    if (items) {
        const int inven = held->GetInven();
        const int slot = held->GetSlot();
        // With an item from inventory 2, slot 7 and target 4, an occupied slot 4 leads to
        // TryExchangeEquip(4, 2, 7) and an empty one to TryEquip(4, 2, 7).
        if (items->GetItem(0, m_DropTargetSlot))
            items->TryExchangeEquip(m_DropTargetSlot, inven, slot);
        else
            items->TryEquip(m_DropTargetSlot, inven, slot);
    }
    // The cursor is cleared whatever the attempt returned.
    mouse->SetHeldItem(nullptr);
}

template <class Event>
bool CCharacterWindowManager::Route(Event event) {
    // Every routed event starts without a hovered slot, so a tooltip lasts only if a page reports
    // its slot again.
    m_HoveredSlot = -1;
    // The tab page goes first and can keep the event from the status page. When the status page is
    // itself selected this call is skipped, or it would get the event twice.
    if (m_pCurrent && m_pCurrent != m_pStatus && (m_pCurrent->*event)()) return true;
    return m_pStatus && (m_pStatus->*event)();
}

bool CCharacterWindowManager::OnLButtonDown() {
    return Route(&CUIBase::OnLButtonDown);
}

bool CCharacterWindowManager::OnLButtonUp() {
    return Route(&CUIBase::OnLButtonUp);
}

bool CCharacterWindowManager::OnLButtonDblClk() {
    return Route(&CUIBase::OnLButtonDblClk);
}

bool CCharacterWindowManager::OnMouseMove() {
    return Route(&CUIBase::OnMouseMove);
}

void CCharacterWindowManager::Show() {
    m_Visible = 1;
    if (m_pStatus) m_pStatus->Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CCharacterWindowManager::Hide() {
    m_Visible = 0;
    if (m_pStatus) m_pStatus->Hide();
    if (m_pCurrent) m_pCurrent->Hide();
}

bool CCharacterWindowManager::IsMouseOver() {
    return (m_pCurrent && m_pCurrent->IsMouseOver()) || (m_pStatus && m_pStatus->IsMouseOver());
}

void CCharacterWindowManager::SetPosition(int x, int y) {
    // The arguments are the corner of the tab pages, not of the window: (107, 175) puts the window
    // at (100, 100).
    m_X = x - 7;
    m_Y = y - 75;
    for (CUIBase* page : {static_cast<CUIBase*>(m_pCollect), static_cast<CUIBase*>(m_pCostume),
                          static_cast<CUIBase*>(m_pCraft), static_cast<CUIBase*>(m_pEquipment)}) {
        if (!page) continue;
        page->m_X = x;
        page->m_Y = y;
        page->ArrangeControls();
    }
}

void CCharacterWindowManager::Draw() {
    if (m_pStatus) m_pStatus->Draw();
    if (m_pCurrent && m_pCurrent != m_pStatus) m_pCurrent->Draw();
    if (m_HoveredSlot == -1) return;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!CPlayer::GetLocalPlayer() || !items || !catalogue) return;
    // The slot is read anew each frame, so an item taken off under a resting mouse loses its
    // tooltip.
    if (HalixItem* item = items->GetItem(0, m_HoveredSlot)) catalogue->ShowItemToolTip(item, 1, 1, 0, 0, 0);
}
