/*
 * Runs the guild warehouse window: a manager that owns one page per tab, shows one of them at a
 * time and may put a count dialog over it. Input goes to the dialog while it is open and otherwise
 * to the current page. Picking up an item records its page and slot in CMouseHandler, and Drop
 * reads them back to choose between deposit, swap, merge, split and move. Money and partial stacks
 * go through OpenCountDialog, whose answer Update collects and FinishCountDialog sends. Showing a
 * page requests its contents for the current NPC and starts a short delay during which clicks are
 * refused.
 */
#include "windows/guild/CUINpcGuildWareHouseMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/CItemStorages.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardInput.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/npc/CUIBankBase.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kWareHouseSwitch = 93;
constexpr int kWhTitle = 0;
constexpr int kWhClose = 1;
constexpr int kWhMoneyText = 33;
constexpr int kWhWithdraw = 34;
constexpr int kWhControlCount = 47;
constexpr int32_t kWhRefusedTabText = 1903112;
constexpr int32_t kWhTooEarlyText = 2125;
constexpr int32_t kWhNoSplitText = 1905213;
constexpr int32_t kWhDepositText = 4008;
constexpr int32_t kWhWithdrawText = 4012;
constexpr int32_t kWhCountText = 4004;
constexpr int kWhNoGuildResult = 113;
constexpr int kWhMasterAuthority = 0xFF;

// A text id without a text prints an empty line rather than passing null on.
void WhChat(int32_t textId, int kind) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

void WhClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

CUINpcGuildWareHouseMgr* g_pGuildWareHouseWindow = nullptr;

// Items of these two kinds never get the count dialog: Drop prints a refusal when shift is held
// over them.
bool WhUnsplittable(const HalixItem& item) {
    const int kind = item.GetAttribute(0);
    return kind == 29 || kind == 30;
}

}  // namespace

// ---- Page ----

CUINpcGuildWareHousePage::CUINpcGuildWareHousePage(CUINpcGuildWareHouseMgr* manager, int page)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pManager(manager), m_Page(page) {
    char layout[64];
    // File numbers start at 1, so page 0 loads Guild_Npc_War_Bank_01.ui.
    std::snprintf(layout, sizeof layout, "Guild_Npc_War_Bank_%02d.ui", page + 1);
    LoadWindowLayout(*this, layout);
    // The tabs are the last controls a page needs.
    if (static_cast<int>(m_Controls.size()) < kWhControlCount) {
        // The manager reads this flag from page 0 to decide whether the window can open, and Draw
        // skips a page that has it cleared.
        m_Openable = 0;
        return;
    }
    ArrangeControls();
    // A page hides its own tab, which also keeps that tab from being a drop target in OnLButtonUp.
    if (CUIControlBase* own = GetControl(kFirstTab + page)) own->SetVisible(false);
}

int CUINpcGuildWareHousePage::SlotOfControl(int control) {
    return control >= kFirstSlot && control < kFirstSlot + kSlots ? control - kFirstSlot : -1;
}

// Decides whether a control may be used; everything except the tabs passes. A refusal is printed
// just for a real click under the mouse, so the press handler can ask silently. With the feature
// switched off, all tabs are refused without a message.
bool CUINpcGuildWareHousePage::CanUsePageControl(int control, bool underMouse, bool forClick) {
    if (control < kFirstTab || control >= kFirstTab + kTabs) return true;
    if (!CFeatureSwitch::Instance().IsEnabled(kWareHouseSwitch)) return false;
    const GuildDataManager& guild = GuildDataManager::Instance();
    const int pages = guild.GetWareHousePages();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const int rank = player ? player->GetGuildRank() : 0;
    // A member reaches as many tabs as the lower of pages bought and guild rank, at most 9. With 5
    // pages and rank 3 the first three tabs open, while the master gets all five. Without a local
    // player the rank is 0 and no tab opens for a member.
    int limit = std::min(pages, rank);
    if (limit > 8) limit = 9;
    const bool master = guild.GetLocalAuthority() == kWhMasterAuthority;
    const int page = control - kFirstTab;
    bool allowed = false;
    if (page < 9)
        allowed = page + 1 <= (master ? pages : limit);
    else
        allowed = master;
    if (!allowed && forClick && underMouse) WhChat(kWhRefusedTabText, 6);
    return allowed;
}

void CUINpcGuildWareHousePage::Show() {
    CUIBase::Show();
    // The page is already visible at this point; without access it stays so, but asks for no
    // contents and does not restart the click delay.
    if (!CanUsePage(m_Page, true)) return;
    uint8_t body[5];
    const uint32_t npc = m_pManager ? m_pManager->GetNpc().m_ID : 0;
    // The id goes out lowest byte first: 0x01020304 becomes 04 03 02 01, followed by the tab's
    // code as the fifth byte.
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(npc >> (8 * i));
    body[4] = static_cast<uint8_t>(CGuildWareHouse::CodeOfTab(m_Page));
    SendItemMessage(CUINpcGuildWareHouseMgr::kPageRequest, body, sizeof body);
    m_Elapsed = 0.0f;
}

void CUINpcGuildWareHousePage::Update(float elapsedSeconds) {
    // A NaN added once would stay in the sum and make every later comparison with the click delay
    // false, so such frames are dropped.
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_Elapsed += elapsedSeconds;
}

bool CUINpcGuildWareHousePage::OnLButtonDown() {
    CGuildWareHouse& store = GuildDataManager::Instance().WareHouse();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (int c = kFirstSlot; c < kFirstSlot + kSlots; ++c) {
        if (!IsMouseOverControl(GetControl(c))) continue;
        HalixItem* item = store.GetItem(m_Page, SlotOfControl(c));
        // An empty slot still claims the press, so that it does not fall through to the controls
        // below.
        if (!item || !mouse) return true;
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) {
            catalogue->PlayItemSound2(item->GetID().m_Type);
            if (CMouseCursor* cursor = CMouseCursor::GetInstance())
                cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
        }
        // The store is not changed by picking up. Type, id, source page and source slot together
        // tell it later which item to act on, so Drop needs all of these to be set here.
        mouse->PickUpItem(item, CMouseHandler::kHeldGuildWarehouseItem);
        mouse->SetSourcePage(m_Page);
        mouse->SetSourceSlot(SlotOfControl(c));
        if (m_pManager) mouse->SetSourceOwnerId(m_pManager->GetNpc());
        return true;
    }
    for (int c = 0; c < static_cast<int>(m_Controls.size()); ++c) {
        CUIControlBase* control = m_Controls[c];
        if (!control || !CanUsePageControl(c, false, false) || !control->OnLButtonDown()) continue;
        if (c == kWhTitle && m_pManager) m_pManager->BeginDrag();
        return true;
    }
    return false;
}

bool CUINpcGuildWareHousePage::OnLButtonUp() {
    // Refuses every release until the delay since the last page request has run out. The release
    // is claimed, and whatever the mouse holds stays held.
    if (m_Elapsed < kClickDelay) {
        WhChat(kWhTooEarlyText, 12);
        return true;
    }
    CUIWindowMgr* windows = m_pManager ? m_pManager->GetWindowMgr() : nullptr;
    for (int c = 0; c < static_cast<int>(m_Controls.size()); ++c) {
        CUIControlBase* control = m_Controls[c];
        if (!control || !control->OnLButtonUp()) continue;
        // Asked after the control has taken the release, so a refused tab prints its message and
        // the click ends there.
        if (!CanUsePageControl(c, true, true)) return true;
        if (c == kWhClose) {
            WhClick();
            if (windows) windows->CloseWindowById(CUINpcGuildWareHouseMgr::kWindowId);
        } else if (c == kWhWithdraw) {
            WhClick();
            if (m_pManager) m_pManager->OpenCountDialog(true, false, m_Page, 0);
        } else if (c >= kFirstTab && c < kFirstTab + kTabs) {
            if (m_pManager) m_pManager->ShowPageIndex(c - kFirstTab);
        } else if (SlotOfControl(c) < 0) {
            return true;
        } else {
            // A slot that takes the release is not handled in this loop; the search goes on, and
            // the drop code below deals with it.
            continue;
        }
        return true;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A marked drop stands for money being brought in, so it opens the deposit dialog before any
    // slot is looked at.
    if (mouse && mouse->IsDropMarked()) {
        if (m_pManager) m_pManager->OpenCountDialog(true, true, m_Page, 0);
        mouse->ResetHeld();
        return true;
    }
    CGuildWareHouse& store = GuildDataManager::Instance().WareHouse();
    for (int c = kFirstSlot; c < kFirstSlot + kSlots; ++c)
        if (IsMouseOverControl(GetControl(c))) {
            Drop(m_Page, SlotOfControl(c));
            return true;
        }
    for (int t = 0; t < kTabs; ++t) {
        const CUIControlBase* tab = GetControl(kFirstTab + t);
        if (!tab || !tab->m_Visible || !IsMouseOverControl(tab)) continue;
        // Dropping on a tab puts the item in that page's first empty slot without switching to the
        // page. When the tab is full nothing is sent and the item stays in hand.
        const int slot = store.FindEmptySlotInTab(t);
        if (slot != CGuildWareHouse::kNoSlot) Drop(t, slot);
        return true;
    }
    return false;
}

void CUINpcGuildWareHousePage::Drop(int page, int slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !m_pManager) return;
    CGuildWareHouse& store = GuildDataManager::Instance().WareHouse();
    HalixItem* target = store.GetItem(page, slot);
    const uint32_t npc = m_pManager->GetNpc().m_ID;
    if (HalixItem* held = mouse->GetHeldItem()) {
        // This branch is for items from outside the warehouse. They go into empty slots only; on
        // an occupied one nothing is sent. Either way the hand is emptied.
        if (!target && held->GetInven() != 0)
            if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
                slots->TryDepositGuildWareHouse(npc, held->GetID().m_ID, page, static_cast<uint8_t>(slot));
        mouse->ResetHeld();
        return;
    }
    // GetHeldItem gave nothing for this hold, so an item picked up from the warehouse is read
    // straight from the handler after checking its kind.
    HalixItem* held =
        mouse->GetHeldKind() == CMouseHandler::kHeldGuildWarehouseItem ? mouse->m_pHeldItem : nullptr;
    if (!held) {
        mouse->ResetHeld();
        return;
    }
    const HalixID2 id = held->GetID();
    const int fromPage = mouse->m_SourcePage, fromSlot = mouse->m_SourceSlot;
    const CKeyboardInput* keys = CKeyboardInput::GetInstance();
    const bool shift = keys && keys->IsShiftHeld();
    // Different types trade places, and shift plays no part in it.
    if (target && target->GetID().m_Type != id.m_Type) {
        store.TrySwapItem(id.m_Type, id.m_ID, fromPage, fromSlot, target->GetID().m_ID, page, slot);
    } else if (target) {
        // Dropped back on its own slot, the item stays in hand, since ResetHeld is not reached.
        if (target == held) return;
        if (shift) {
            // The shift paths return without emptying the hand, because OpenCountDialog reads the
            // held item and its source from the mouse handler.
            if (WhUnsplittable(*held))
                WhChat(kWhNoSplitText, 6);
            else
                m_pManager->OpenCountDialog(false, false, page, slot);
            return;
        }
        // The store takes only a count that covers the whole held stack: less is refused without a word.
        const int room = std::max(0, target->GetAttribute(10) - target->GetCurStack());
        store.TryMergeItem(id.m_Type, id.m_ID, fromPage, fromSlot, target->GetID().m_ID, page, slot,
                           std::min(held->GetCurStack(), room));
    } else if (held->GetAttribute(10) > 1 && held->GetCurStack() > 1 && shift) {
        if (WhUnsplittable(*held))
            WhChat(kWhNoSplitText, 6);
        else
            m_pManager->OpenCountDialog(false, false, page, slot);
        return;
    } else {
        store.TryMoveItem(id.m_Type, id.m_ID, fromPage, fromSlot, page, slot);
    }
    mouse->ResetHeld();
}

bool CUINpcGuildWareHousePage::OnMouseMove() {
    if (const CUIControlBase* title = GetControl(kWhTitle); title && title->m_Pressed && m_pManager)
        m_pManager->DragTo();
    // Cleared on each move, so leaving the slots ends the tooltip. The loop runs to its end
    // because every control has to learn whether it is hovered.
    m_Hovered = -1;
    for (int c = 0; c < static_cast<int>(m_Controls.size()); ++c)
        if (m_Controls[c] && m_Controls[c]->OnMouseHover() && SlotOfControl(c) >= 0) m_Hovered = c;
    return false;
}

void CUINpcGuildWareHousePage::Draw() {
    if (!m_Visible || !m_Openable) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    CGuildWareHouse* store = CGuildWareHouse::GetInstance();
    if (store) {
        std::string money;
        FontClass::FormatMoney(money, store->GetMoney());
        SetControlText(*this, kWhMoneyText, money);
        // Items are drawn between the background and the front controls, so the latter lie over
        // the icons.
        for (int c = kFirstSlot; c < kFirstSlot + kSlots; ++c)
            if (const CUIControlBase* cell = GetControl(c))
                CUIBankBase::DrawItem(store->GetItem(m_Page, SlotOfControl(c)), cell->m_X, cell->m_Y);
    }
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    const CUIWindowMgr* windows = m_pManager ? m_pManager->GetWindowMgr() : nullptr;
    // The item is looked up afresh from the hovered slot, so the tooltip follows the store's
    // present contents and vanishes when the slot empties. It is shown only when this window is
    // the topmost one under the mouse.
    HalixItem* hovered = store && m_Hovered >= 0 ? store->GetItem(m_Page, SlotOfControl(m_Hovered)) : nullptr;
    if (hovered && windows && windows->GetWindowUnderMouse() == m_pManager)
        if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemToolTip(hovered, 0, 0, 0, 0, CGuildWareHouse::IsFirstGroupTab(m_Page) ? 1 : 0);
}

// ---- Manager ----

CUINpcGuildWareHouseMgr::CUINpcGuildWareHouseMgr(CUIWindowMgr* windows)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pWindows(windows) {
    // The newest manager replaces an earlier one here, and the destructor clears the pointer only
    // if it is still its own.
    g_pGuildWareHouseWindow = this;
    for (int p = 0; p < CUINpcGuildWareHousePage::kTabs; ++p)
        m_Pages[p] = std::make_unique<CUINpcGuildWareHousePage>(this, p);
    m_pCurrent = m_Pages[0].get();
    m_Openable = m_pCurrent->CanOpen() && m_pCurrent->m_Openable ? 1 : 0;
    // The base version is named on purpose: this class's own SetRect would go on to snap the
    // window to the screen and move every page.
    CUIBase::SetRect(m_pCurrent->m_X, m_pCurrent->m_Y, m_pCurrent->m_Width, m_pCurrent->m_Height);
}

CUINpcGuildWareHouseMgr::~CUINpcGuildWareHouseMgr() {
    if (g_pGuildWareHouseWindow == this) g_pGuildWareHouseWindow = nullptr;
}

CUINpcGuildWareHouseMgr* CUINpcGuildWareHouseMgr::Find() {
    return g_pGuildWareHouseWindow;
}

CUINpcGuildWareHousePage* CUINpcGuildWareHouseMgr::GetPage(int page) const {
    return page >= 0 && page < CUINpcGuildWareHousePage::kTabs ? m_Pages[page].get() : nullptr;
}

// Checks no access rights itself; the page's click handler does that first. Choosing the current
// page does nothing, so it sends no second request and does not restart the click delay.
void CUINpcGuildWareHouseMgr::ShowPageIndex(int page) {
    CUINpcGuildWareHousePage* next = GetPage(page);
    if (!next || next == m_pCurrent) return;
    m_pCurrent->Hide();
    next->Show();
    m_pCurrent = next;
}

// Opens the dialog for money or for part of a held stack. An older dialog is dropped first, even
// when the new one is then refused for lack of a held item or a valid page.
void CUINpcGuildWareHouseMgr::OpenCountDialog(bool money, bool deposit, int page, int slot) {
    m_pCount.reset();
    int x = 0, y = 0;
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        x = input->GetMouseX();
        y = input->GetMouseY();
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse && mouse->GetHeldKind() == CMouseHandler::kHeldGuildWarehouseItem
                          ? mouse->m_pHeldItem
                          : nullptr;
    if (!money && (!held || page < 0 || page >= CUINpcGuildWareHousePage::kTabs)) return;
    m_pCount =
        std::make_unique<CUIItemCountInput>(this, x, y, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    m_CountMoney = money;
    m_CountDeposit = deposit;
    const char* text = GameText(money ? (deposit ? kWhDepositText : kWhWithdrawText) : kWhCountText);
    m_pCount->Reset(text ? text : "");
    if (money) {
        m_pCount->SetContext(deposit ? 1 : 18, 1, 0, CUIItemCountInput::kNone, CUIItemCountInput::kNone,
                             CUIItemCountInput::kNone, CUIItemCountInput::kNone);
    } else {
        // The item and both places are copied now, so the answer still refers to this item if the
        // hand changes while the dialog is open.
        m_CountItemType = held->GetID().m_Type;
        m_CountItemId = held->GetID().m_ID;
        m_CountFromPage = mouse->m_SourcePage;
        m_CountFromSlot = mouse->m_SourceSlot;
        m_CountToPage = page;
        m_CountToSlot = slot;
        m_pCount->SetContext(18, 0, static_cast<int32_t>(m_CountItemId), m_CountFromPage, m_CountFromSlot,
                             page, slot);
    }
    m_pCount->Show();
}

void CUINpcGuildWareHouseMgr::FinishCountDialog() {
    const int64_t count = m_pCount ? m_pCount->m_Count : 0;
    const uint32_t npc = m_Npc.m_ID;
    if (m_CountMoney) {
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        if (!slots || count <= 0) return;
        // The amount travels as two 32-bit halves: 5,000,000,000 becomes high 1 and low
        // 705,032,704. Zero or less sends nothing.
        const auto low = static_cast<uint32_t>(static_cast<uint64_t>(count));
        const auto high = static_cast<int32_t>(static_cast<uint64_t>(count) >> 32);
        m_CountDeposit ? slots->TryDepositGuildMoney(npc, low, high)
                       : slots->TryWithdrawGuildMoney(npc, low, high);
        return;
    }
    CGuildWareHouse& store = GuildDataManager::Instance().WareHouse();
    // Item counts are held to the range 0 to 255, so an entry of 300 is passed on as 255.
    const int n = static_cast<int>(std::clamp<int64_t>(count, 0, 255));
    // The target slot is read again here rather than remembered. If it was filled or emptied while
    // the dialog was open, the request changes between merge and split to suit.
    if (const HalixItem* target = store.GetItem(m_CountToPage, m_CountToSlot))
        store.TryMergeItem(m_CountItemType, m_CountItemId, m_CountFromPage, m_CountFromSlot,
                           target->GetID().m_ID, m_CountToPage, m_CountToSlot, n);
    else
        store.TrySplitItem(m_CountItemType, m_CountItemId, m_CountFromPage, m_CountFromSlot, m_CountToPage,
                           m_CountToSlot, n);
}

void CUINpcGuildWareHouseMgr::BeginDrag() {
    GrabWindow(*this, m_DragX, m_DragY);
}

void CUINpcGuildWareHouseMgr::DragTo() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    SetPosition(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY);
}

void CUINpcGuildWareHouseMgr::Show() {
    GuildDataManager& guild = GuildDataManager::Instance();
    // Comes before the guild check, so the store is created even for a player without a guild.
    // Such a player gets a message and a close request, and neither the window nor its page is
    // shown.
    guild.CreateWareHouse();
    if (!guild.HasGuild()) {
        guild.ShowResultMessage(kWhNoGuildResult);
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CUINpcGuildWareHouseMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
}

void CUINpcGuildWareHouseMgr::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    // All pages move, not just the visible one, so that switching tabs does not make the window
    // jump. The position has been snapped by now, which keeps the manager and pages aligned.
    for (const auto& page : m_Pages) page->SetPosition(x, y);
}

void CUINpcGuildWareHouseMgr::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // The size has to be set first, as the snapping in SetPosition uses it. The pages take the
    // position but keep their own size.
    SetPosition(x, y);
}

bool CUINpcGuildWareHouseMgr::OnLButtonDown() {
    // An open dialog takes every mouse button event, even outside its rectangle, so the page
    // beneath cannot change until it is answered.
    if (m_pCount) return m_pCount->OnLButtonDown();
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUINpcGuildWareHouseMgr::OnLButtonUp() {
    if (m_pCount) return m_pCount->OnLButtonUp();
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUINpcGuildWareHouseMgr::OnRButtonDown() {
    if (m_pCount) return m_pCount->OnRButtonDown();
    return m_pCurrent && m_pCurrent->OnRButtonDown();
}

bool CUINpcGuildWareHouseMgr::OnRButtonUp() {
    if (m_pCount) return m_pCount->OnRButtonUp();
    return m_pCurrent && m_pCurrent->OnRButtonUp();
}

bool CUINpcGuildWareHouseMgr::OnMouseMove() {
    if (m_pCount) m_pCount->OnMouseMove();
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

bool CUINpcGuildWareHouseMgr::IsMouseOver() {
    // The dialog opens at the mouse position and may reach beyond the page, so its rectangle
    // counts as part of the window.
    if (m_pCount && IsMouseInRect(m_pCount->m_X, m_pCount->m_Y, m_pCount->m_Width, m_pCount->m_Height))
        return true;
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

bool CUINpcGuildWareHouseMgr::IsNpcInRange() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* npc =
        scene && !m_Npc.IsNull() ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(m_Npc)) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // A missing NPC or player counts as out of range, which makes Update ask for the window to
    // close.
    if (!npc || !player) return false;
    const D3DXVECTOR3 a = npc->GetPosition(), b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Straight-line distance over all three axes, so height counts too: offsets of 3, 4 and 12
    // give 13. Standing exactly at the limit is still in range.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcRange;
}

void CUINpcGuildWareHouseMgr::Update(float elapsedSeconds) {
    if (!IsNpcInRange() && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    if (m_pCount) {
        m_pCount->Update(elapsedSeconds);
        const int32_t result = m_pCount->GetDialogResult();
        // While the dialog is waiting the page is not updated, so its click delay does not run on.
        if (result == 0) return;
        // Has to come before the reset, since FinishCountDialog reads the count from the dialog.
        // Any other nonzero result closes the dialog and sends nothing.
        if (result == 1) FinishCountDialog();
        m_pCount->Hide();
        m_pCount.reset();
    }
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUINpcGuildWareHouseMgr::Draw() {
    if (!m_Visible) return;
    if (m_pCurrent) m_pCurrent->Draw();
    // Drawn after the page, so the dialog lies on top of it.
    if (m_pCount) m_pCount->Draw();
}
