/*
 * Runs the inventory window as a router around one current bag page. Clicks, mouse moves and
 * updates go first to a visible guild money window, and dialogs and the page get them only when
 * there is none. A drop reads the held item and its place from the mouse handler and becomes a
 * request to the local slot manager. Splitting a stack spans several frames: the source and target
 * are remembered with their ids, a count dialog opens, and Update polls it until the answer finds
 * both items again by id.
 */
#include "windows/market/CItemInventory.h"

#include <algorithm>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ClientLaunchSettings.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CPendingProtocolList.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardInput.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUICoolingTimeImage.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CUINewGuildSendMoney.h"
#include "windows/market/CInven.h"
#include "windows/npc/CNpcTrade.h"

namespace {

constexpr int32_t kKindBag = 28;
constexpr int32_t kKindArrow = 29;
constexpr int32_t kKindBolt = 30;
constexpr int32_t kAttrCoolTime = 23;
constexpr int32_t kAttrTimeLimit = 78;
constexpr int32_t kNoTimeLimit = 1000000;
constexpr int32_t kNpcShopWindow = 34;
constexpr int32_t kSocketInfoRequest = 8977;
constexpr int kChatRefusal = 6;
constexpr int kChatResult = 12;

const char* InventoryText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void InventoryChat(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(InventoryText(textId), kind);
}

HalixItemSlotManager* InventorySlots() {
    return HalixItemSlotManager::GetLocal();
}

// True while a message box of one of these four kinds is open; without a box manager none counts
// as open. It holds back left button releases and drops on cells.
bool InventoryQuestionOpen() {
    const CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    for (int kind : {62, 63, 57, 66})
        if (boxes->IsKindOpen(kind)) return true;
    return false;
}

void InventoryPlayItemSound(const HalixItem* item) {
    if (const HalixItemManager* items = HalixItemManager::GetInstance(); items && item)
        items->PlayItemSound(item->GetID().m_Type);
}

// A null item gives -1, which matches none of the kind constants above.
int32_t InventoryKind(const HalixItem* item) {
    return item ? item->GetAttribute(kItemAttrKind) : -1;
}

// Both 0 and 1000000 in the attribute mean no limit. The item must not be null; the callers test
// it first.
bool InventoryTimeLimited(const HalixItem* item) {
    const int32_t limit = item->GetAttribute(kAttrTimeLimit);
    return limit != 0 && limit != kNoTimeLimit;
}

// Without a local player or a stats record this is 0, so any positive money drop is then refused
// as too large.
uint64_t InventoryMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    return stats ? stats->m_Money : 0;
}

void InventorySetCursor(int kind) {
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(kind);
}

std::pair<int, int> InventoryMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

// A set hook decides alone and the keyboard is not asked; without hook or keyboard, shift counts
// as not held.
bool InventoryShiftHeld() {
    const CItemInventoryHooks& hooks = CItemInventory::Hooks();
    if (hooks.shiftHeld.IsSet()) return hooks.shiftHeld();
    const CKeyboardInput* keyboard = CKeyboardInput::GetInstance();
    return keyboard && keyboard->IsShiftHeld();
}

// The home service: nation "KR" (which brings service value 1) started on the built-in information
// address.
bool InventoryHomeService() {
    const CItemInventoryHooks& hooks = CItemInventory::Hooks();
    if (hooks.homeService.IsSet()) return hooks.homeService();
    return g_ClientLaunchSettings.m_Nation == "KR" && g_ClientLaunchSettings.m_NotInfoSite == 0;
}

bool InventoryInside(const CUIBase* window) {
    if (!window) return false;
    const auto [mx, my] = InventoryMouse();
    return window->IsPointInside(mx, my);
}

}  // namespace

CItemInventoryHooks& CItemInventory::Hooks() {
    static CItemInventoryHooks hooks;
    return hooks;
}

CItemInventory* CItemInventory::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CItemInventory*>(windows->FindWindowById(kWindowId)) : nullptr;
}

CItemInventory::CItemInventory(CUIWindowMgr* owner, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pOwner(owner) {
    LoadWindowLayout(*this, "ItemInventory_Mgr.ui");
    // The frame itself takes no clicks: its layout must give no hit-tested control.
    if (GetControlCount() != 0) {
        // Returning here leaves no page built, which is why the handlers test m_pCurrentPage
        // before using it.
        m_Openable = 0;
        return;
    }
    ArrangeControls();
    // Pages lie in the array by capacity, index = capacity / 6 - 1, so 18 cells sit at index 2 and
    // 30 cells at index 4. The largest page is the one shown until SelectBag picks another.
    m_Pages[4] = std::make_unique<CInven30Cell>(this, m_X, m_Y, m_Width, m_Height);
    m_pCurrentPage = m_Pages[4].get();
    m_Pages[0] = std::make_unique<CInven6Cell>(this, m_X, m_Y, m_Width, m_Height);
    m_Pages[1] = std::make_unique<CInven12Cell>(this, m_X, m_Y, m_Width, m_Height);
    m_Pages[2] = std::make_unique<CInven18Cell>(this, m_X, m_Y, m_Width, m_Height);
    m_Pages[3] = std::make_unique<CInven24Cell>(this, m_X, m_Y, m_Width, m_Height);
    ClearDragState();
    // Has to come after the pages are made, since it also hands them the position left by the
    // screen snap.
    SetRect(m_X, m_Y, m_Width, m_Height);
}

CItemInventory::~CItemInventory() {
    CloseCountDialog();
    CloseChildWindows();
}

// Drag memory and tooltip.

void CItemInventory::ClearDragState() {
    m_pSourceItem = nullptr;
    m_SourceInven = m_SourceSlot = -1;
    // Id 0 stands for no item: ClearBusyMarks and AnswerCountDialog skip the lookup for it, and
    // Hide closes the count dialog on it.
    m_SourceId = 0;
    m_pTargetItem = nullptr;
    m_TargetInven = m_TargetSlot = -1;
    m_TargetId = 0;
}

// The id is kept beside the pointer because the count dialog is answered frames later, when the
// item is looked up again by id. A null item leaves the id as it was; ClearDragState is what
// returns it to 0.
void CItemInventory::SetDragSource(HalixItem* item, int32_t inventory, int32_t slot) {
    m_pSourceItem = item;
    m_SourceInven = inventory;
    m_SourceSlot = slot;
    if (item) m_SourceId = item->GetID().m_ID;
}

void CItemInventory::SetDragTarget(HalixItem* item, int32_t inventory, int32_t slot) {
    m_pTargetItem = item;
    m_TargetInven = inventory;
    m_TargetSlot = slot;
    if (item) m_TargetId = item->GetID().m_ID;
}

void CItemInventory::SetToolTipItem(int32_t inventory, int32_t slot) {
    m_ToolTipInven = inventory;
    m_ToolTipSlot = slot;
}

// Routing.

CUIBase* CItemInventory::VisibleGuildMoneyWindow() const {
    return m_pGuildMoneyWindow && m_pGuildMoneyWindow->IsVisible() ? m_pGuildMoneyWindow.get() : nullptr;
}

// An open dialog keeps the click from the page: the first window found in this order gets it and
// its result is returned.
bool CItemInventory::OnLButtonDown() {
    // Mouse handlers begin by forgetting the tooltip's place, so a tooltip is drawn afterwards
    // only if something sets the place again.
    SetToolTipItem(kNone, kNone);
    if (CUIBase* guild = VisibleGuildMoneyWindow()) return guild->OnLButtonDown();
    if (m_pConfirmDialog) return m_pConfirmDialog->OnLButtonDown();
    if (m_pCountDialog) return m_pCountDialog->OnLButtonDown();
    return m_pCurrentPage && m_pCurrentPage->OnLButtonDown();
}

// An open question box ends the release before any window or the held object sees it. Held objects
// from other windows come before the page, so that the page gets the release only when
// HandleHeldObject returns false.
bool CItemInventory::OnLButtonUp() {
    SetToolTipItem(kNone, kNone);
    if (InventoryQuestionOpen()) return false;
    if (CUIBase* guild = VisibleGuildMoneyWindow()) return guild->OnLButtonUp();
    if (m_pCountDialog) return m_pCountDialog->OnLButtonUp();
    if (m_pConfirmDialog) return m_pConfirmDialog->OnLButtonUp();
    if (HandleHeldObject()) return true;
    return m_pCurrentPage && m_pCurrentPage->OnLButtonUp();
}

// Takes in something dragged here from another window, chosen by the held kind. True ends the
// release. The kinds in the switch return false even after their request was sent, so the current
// page still gets the same release.
bool CItemInventory::HandleHeldObject() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* items = InventorySlots();
    if (!mouse) return false;
    HalixItem* object = mouse->m_pHeldItem;
    const HalixID2 owner = mouse->GetSourceOwnerId();
    const int32_t kind = mouse->GetHeldKind();
    if (kind == CMouseHandler::kHeldShopItem && m_pOwner && m_pOwner->IsWindowOpen(kNpcShopWindow)) {
        if (auto* shop = dynamic_cast<CNpcTrade*>(m_pOwner->FindWindowById(kNpcShopWindow)))
            shop->BuyHeldShopItem();
        // The held state is let go even when window 34 turns out not to be a CNpcTrade and nothing
        // was bought.
        mouse->ResetHeld();
        InventorySetCursor(1);
        return true;
    }
    if (kind == CMouseHandler::kHeldOtherShopItem && object) {
        mouse->SetUITookMouse(true);
        CItemInventoryHooks& hooks = Hooks();
        // The purchase needs both hooks set and the first one to agree; otherwise the item is
        // simply let go.
        if (hooks.otherShopCanAfford && hooks.otherShopCanAfford() && hooks.otherShopBuy)
            hooks.otherShopBuy(mouse->m_SourceSlot, object);
        mouse->ResetHeld();
        return true;
    }
    if (!items) return false;
    // The bank, consignment and magic box cases reset the held state themselves after their
    // request. The guild warehouse, event, mall and exchange cases leave it as it is.
    switch (kind) {
        case CMouseHandler::kHeldBankItem:
            if (!object) break;
            mouse->SetUITookMouse(true);
            items->TryGetFromBank(owner.m_Type, owner.m_ID, mouse->m_SourceSlot, -1);
            mouse->ResetHeld();
            break;
        case CMouseHandler::kHeldConsignmentItem:
            if (!object) break;
            items->TryMoveItemFromConsignStorage(object);
            mouse->ResetHeld();
            break;
        case CMouseHandler::kHeldMagicBoxItem:
            // Unlike the bank and consignment cases, this request goes out without a held item
            // too, with type 0.
            items->TryOpenMagicBox(owner.m_ID, object ? object->GetID().m_Type : 0);
            mouse->ResetHeld();
            break;
        case CMouseHandler::kHeldGuildWarehouseItem:
            if (object)
                items->TryGetItemFromGuildWareHouse(owner.m_ID, object->GetID().m_ID, mouse->m_SourcePage,
                                                    static_cast<uint8_t>(mouse->m_SourceSlot), 255, 255);
            break;
        case CMouseHandler::kHeldEventItem:
            if (object)
                items->TryGetEventItem(static_cast<uint32_t>(mouse->m_SourceSlot), object->GetID().m_Type);
            break;
        case CMouseHandler::kHeldMallItem:
            items->TryGetMallItem(static_cast<uint32_t>(mouse->m_SourceSlot), object);
            break;
        case CMouseHandler::kHeldExchangeItem:
            items->TryGetExchangeMallItem(static_cast<uint32_t>(mouse->m_SourceSlot), object);
            break;
        default:
            break;
    }
    return false;
}

bool CItemInventory::OnLButtonDblClk() {
    SetToolTipItem(kNone, kNone);
    if (CUIBase* guild = VisibleGuildMoneyWindow()) return guild->OnLButtonDblClk();
    return m_pCurrentPage && m_pCurrentPage->OnLButtonDblClk();
}

bool CItemInventory::OnRButtonDown() {
    if (CUIBase* guild = VisibleGuildMoneyWindow()) return guild->OnRButtonDown();
    return m_pCurrentPage && m_pCurrentPage->OnRButtonDown();
}

bool CItemInventory::OnRButtonUp() {
    if (CUIBase* guild = VisibleGuildMoneyWindow()) return guild->OnRButtonUp();
    return m_pCurrentPage && m_pCurrentPage->OnRButtonUp();
}

// Unlike clicks, a move reaches both dialogs and the page together, so each can follow the cursor.
// The result tells whether the cursor is over the window, not what the handlers returned.
bool CItemInventory::OnMouseMove() {
    SetToolTipItem(kNone, kNone);
    if (CUIBase* guild = VisibleGuildMoneyWindow()) return guild->OnMouseMove();
    if (m_pCountDialog) m_pCountDialog->OnMouseMove();
    if (m_pConfirmDialog) m_pConfirmDialog->OnMouseMove();
    if (m_pCurrentPage) m_pCurrentPage->OnMouseMove();
    return IsMouseOver();
}

// The count dialog opens at the mouse and can reach past the frame, so each child window is tested
// by its own area before the frame. A visible guild money window counts only when the cursor is
// inside it; otherwise the tests go on.
bool CItemInventory::IsMouseOver() {
    if (CUIBase* guild = VisibleGuildMoneyWindow(); guild && InventoryInside(guild)) return true;
    if (m_pConfirmDialog && InventoryInside(m_pConfirmDialog.get())) return true;
    if (m_pCountDialog && InventoryInside(m_pCountDialog.get())) return true;
    if (m_pCurrentPage && InventoryInside(m_pCurrentPage)) return true;
    return InventoryInside(this);
}

void CItemInventory::OnDeactivate() {
    SetToolTipItem(kNone, kNone);
}

void CItemInventory::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    SnapWindowPosToScreen(x, y, width, height);
    // Stored after the snap, so that the window and its pages share the position it left in x and
    // y.
    m_X = x;
    m_Y = y;
    ArrangeControls();
    for (auto& page : m_Pages)
        if (page) page->SetRect(x, y, width, height);
}

void CItemInventory::Show() {
    CUIBase::Show();
    if (m_pCurrentPage) m_pCurrentPage->Show();
}

void CItemInventory::Hide() {
    CUIBase::Hide();
    // A count dialog for a stack keeps living, to be answered when the window is back; one for money
    // or for a drop without a source goes.
    if (m_pCountDialog && m_SourceId == 0) CloseCountDialog();
    CloseChildWindows();
    SetToolTipItem(kNone, kNone);
    if (m_pCurrentPage) m_pCurrentPage->Hide();
}

// Bags.

int CItemInventory::SelectBag(int32_t inventory) {
    HalixItemSlotManager* items = InventorySlots();
    // An inactive bag changes neither the selection nor the page, but the held item and the drag
    // memory are dropped in both cases.
    if (items && items->IsInvenActive(inventory)) {
        items->SetSelectedBag(inventory);
        // The page is matched by cell count, not by bag number: a bag of 12 slots brings up the
        // 12-cell page, and two bags of equal size share one page. A count that no page has keeps
        // the present page.
        const int capacity = items->GetSlotCount(inventory);
        for (auto& page : m_Pages)
            if (page && page->GetCapacity() == capacity) m_pCurrentPage = page.get();
    }
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetHeldItem(nullptr);
    ClearDragState();
    return -1;
}

void CItemInventory::DropItem(HalixItem* item, int32_t inventory, int32_t slot, int32_t count) {
    if (!item) return;
    if (HalixItemSlotManager* items = InventorySlots()) items->TryDropItem(item, inventory, slot, count);
    SetToolTipItem(kNone, kNone);
}

// Slot -1 asks for an empty slot of the bag to be found. Only the drag memory is cleared; the
// mouse handler keeps its held item.
void CItemInventory::MoveHeldItemTo(int32_t bag, int32_t slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* items = InventorySlots();
    if (!mouse || !items) return;
    if (slot == -1) slot = items->FindEmptySlot(bag);
    items->TryMoveItem(mouse->m_SourcePage, mouse->m_SourceSlot, bag, slot);
    ClearDragState();
}

// The request goes out only if the equipment slot still holds an item, but the held item and the
// drag memory are cleared either way.
void CItemInventory::UnequipTo(int32_t equipSlot, int32_t bag, int32_t slot) {
    HalixItemSlotManager* items = InventorySlots();
    if (items && items->GetItem(CPlayerItemSlotBaseManager::kEquipInven, equipSlot))
        items->TryUnEquip(equipSlot, bag, slot, true);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetHeldItem(nullptr);
    ClearDragState();
}

void CItemInventory::EquipHeldBag(int32_t equipSlot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* items = InventorySlots();
    // The bag's place comes from the mouse handler, so the request is made before the held item is
    // let go.
    if (mouse && items) items->TryEquip(equipSlot, mouse->m_SourcePage, mouse->m_SourceSlot);
    if (mouse) mouse->SetHeldItem(nullptr);
    ClearDragState();
}

// Settles a drop on a cell by the first rule that fits: the item's own cell, a busy target, a
// split with shift, then a move, merge or swap for items from a bag, and last taking off an
// equipped item. False means that nothing was held or the drop was refused, but it is also the
// result after the unequip request.
bool CItemInventory::DropOnCell(int32_t bag, int32_t slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* items = InventorySlots();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held || !items) return false;
    if (InventoryQuestionOpen()) {
        InventoryChat(6549, kChatResult);
        return false;
    }
    const int32_t page = mouse->m_SourcePage;
    const int32_t source = mouse->m_SourceSlot;
    if (held->GetInven() == bag && held->GetSlot() == slot) {
        InventoryPlayItemSound(held);
        ClearDragState();
        return true;
    }
    HalixItem* target = items->GetItem(bag, slot);
    // A target already marked in use takes no drop; the held item only makes its sound.
    if (target && target->IsInUse()) {
        InventoryPlayItemSound(held);
        ClearDragState();
        return true;
    }
    const int32_t maxStack = held->GetAttribute(kItemAttrMaxStack);
    const int32_t count = held->GetCurStack();
    // Shift splits stacks of two or more. Arrows and bolts may be split on the home service only;
    // elsewhere the drop is refused with a message rather than treated as a plain move.
    if (count > 1 && InventoryShiftHeld()) {
        const int32_t kind = InventoryKind(held);
        const bool ammunition = kind == kKindArrow || kind == kKindBolt;
        if (!ammunition || InventoryHomeService()) {
            SetDragSource(held, page, source);
            SetDragTarget(target, bag, slot);
            // DrawItemCell paints marked items tinted. PollCountDialog takes the marks off again.
            held->SetInUse(true);
            if (target) target->SetInUse(true);
            OpenCountDialog();
            return true;
        }
        InventoryChat(1900218, kChatRefusal);
        return false;
    }
    if (page != CPlayerItemSlotBaseManager::kEquipInven) {
        if (!target) {
            MoveHeldItemTo(bag, slot);
            return true;
        }
        const int32_t targetStack = target->GetCurStack();
        // A target of the same type with room left is filled up. With a maximum of 50, 45 on the
        // target and 12 held, min(12, 50 - 45) moves 5 and 7 stay behind. A full target or another
        // type falls through to the exchange below.
        if (target->GetID().m_Type == held->GetID().m_Type && maxStack > 1 && targetStack < maxStack &&
            count > 0) {
            SetDragSource(held, page, source);
            SetDragTarget(target, bag, slot);
            items->TryMoveItemStack(held, bag, slot, std::min(count, maxStack - targetStack));
            ClearDragState();
            return true;
        }
        // The exchange swaps two slots of one inventory; an item from another bag is not swapped.
        if (page == bag) items->TryMoveExchange(page, source, slot);
        ClearDragState();
        return true;
    }
    // Equipped: a bag item is never put into its own bag.
    if (InventoryKind(held) == kKindBag && (source - CPlayerItemSlotBaseManager::kBagInvenOffset) == bag &&
        CPlayerItemSlotBaseManager::IsBagSlot(source)) {
        InventoryPlayItemSound(held);
        ClearDragState();
        return true;
    }
    UnequipTo(source, bag, slot);
    return false;
}

// Settles a drop on a bag tab. An item dropped on its own slot is let go, and an equipped item
// moves to a free cell of an active bag. An item from a bag goes into the active bag, or is
// equipped as a bag when the tab has none. The expiry checks come after the unequip path, so
// taking an item off into an active bag is never refused for a run-out lifetime.
bool CItemInventory::DropOnBagTab(int32_t bag, int32_t equipSlot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* items = InventorySlots();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held || !items) return false;
    const int32_t page = mouse->m_SourcePage;
    const int32_t source = mouse->m_SourceSlot;
    const bool active = items->IsInvenActive(bag);
    if (page == CPlayerItemSlotBaseManager::kEquipInven && source == equipSlot) {
        mouse->SetHeldItem(nullptr);
        ClearDragState();
        return true;
    }
    if (page == CPlayerItemSlotBaseManager::kEquipInven && active) {
        const int empty = items->FindEmptySlot(bag);
        // A full bag is reported here, before any request, and the item stays equipped.
        if (empty == -1) {
            InventoryChat(1102, kChatResult);
            return false;
        }
        UnequipTo(source, bag, empty);
        return true;
    }
    // A lifetime nobody has told yet is not taken for a run-out one.
    if (InventoryTimeLimited(held) && held->HasExpiry() && held->GetExpiry() <= 0.0) {
        InventoryChat(1658, kChatResult);
        return false;
    }
    // The bag on the tab may have run out as well; then nothing is put into it, and another bag
    // cannot take its slot by this drop.
    if (CPlayerItemSlotBaseManager::IsBagSlot(equipSlot)) {
        HalixItem* bagItem = items->GetItem(CPlayerItemSlotBaseManager::kEquipInven, equipSlot);
        if (bagItem && InventoryTimeLimited(bagItem) && bagItem->HasExpiry() && bagItem->GetExpiry() <= 0.0) {
            InventoryChat(1657, kChatResult);
            return false;
        }
    }
    if (active) {
        MoveHeldItemTo(bag, -1);
        ClearDragState();
        return true;
    }
    if (InventoryKind(held) == kKindBag && page != CPlayerItemSlotBaseManager::kEquipInven &&
        CPlayerItemSlotBaseManager::IsBagSlot(equipSlot)) {
        EquipHeldBag(equipSlot);
        return true;
    }
    // Reached for example by an item that is no bag, or by one already equipped, on a tab without
    // an active bag; no request is sent.
    return false;
}

// Count dialog.

void CItemInventory::OpenCountDialog() {
    // Closing also zeroes m_DropToGround and m_MoneyDrop, so a caller that wants either mode must
    // set it after this call.
    CloseCountDialog();
    const auto [mx, my] = InventoryMouse();
    m_pCountDialog =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    std::string prompt;
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A marked drop gets its own text, a remembered source gets the item's name followed by text
    // 4004, and with neither the prompt stays empty. An item type without a script leaves just the
    // text.
    if (mouse && mouse->IsDropMarked()) {
        prompt = InventoryText(4005);
    } else if (m_SourceInven != -1) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const CItemScript* script =
            catalogue && m_pSourceItem ? catalogue->FindScript(m_pSourceItem->GetID().m_Type) : nullptr;
        prompt = (script ? script->m_Name : std::string()) + InventoryText(4004);
    }
    m_pCountDialog->Reset(prompt.c_str());
    m_pCountDialog->Show();
}

void CItemInventory::CloseCountDialog() {
    if (m_pCountDialog) m_pCountDialog->Hide();
    m_pCountDialog.reset();
    m_DropToGround = 0;
    m_MoneyDrop = 0;
}

// Looks the items up by id rather than through the stored pointers, because they may have gone
// while the dialog was open; an id that finds nothing is passed over.
void CItemInventory::ClearBusyMarks() {
    HalixItemSlotManager* items = InventorySlots();
    if (!items) return;
    if (HalixItem* source = m_SourceId ? items->FindItemByID(m_SourceId) : nullptr) source->SetInUse(false);
    if (HalixItem* target = m_TargetId ? items->FindItemByID(m_TargetId) : nullptr) target->SetInUse(false);
}

// False means the dialog still waits, and Update then leaves the page alone. No dialog, an OK and
// a cancel all give true.
bool CItemInventory::PollCountDialog() {
    if (!m_pCountDialog) return true;
    const int32_t result = m_pCountDialog->GetDialogResult();
    if (result == CUIChildDlg::kNoAnswer) {
        // The marks show for the frame of the drop only; the answer finds the items by their ids.
        ClearBusyMarks();
        return false;
    }
    if (result == CUIChildDlg::kOk) {
        ClearBusyMarks();
        // Must run before the two calls below: it reads the drag memory and the drop modes, which
        // they wipe.
        AnswerCountDialog(m_pCountDialog->m_Count);
        ClearDragState();
        CloseCountDialog();
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeldWithDropMark(false);
    } else if (result == CUIChildDlg::kCancel) {
        ClearBusyMarks();
        ClearDragState();
        CloseCountDialog();
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeldWithDropMark(false);
    }
    return true;
}

void CItemInventory::AnswerCountDialog(int64_t count) {
    if (count <= 0) {
        ShowCountError(40);
        return;
    }
    if (m_MoneyDrop) {
        // The count is above 0 at this point, so the cast to unsigned keeps its value.
        if (static_cast<uint64_t>(count) <= InventoryMoney())
            RequestDropMoney(count);
        else
            ShowCountError(7);
        return;
    }
    HalixItemSlotManager* items = InventorySlots();
    HalixItem* source = items && m_SourceId ? items->FindItemByID(m_SourceId) : nullptr;
    // The source can vanish while the dialog is open; the answer then has no effect.
    if (!source) return;
    // Typing more than there is means the whole stack: 99 for a stack of 30 becomes 30. The check
    // below therefore fails only when the stack itself is larger than the item's maximum.
    count = std::min<int64_t>(count, source->GetCurStack());
    if (count > source->GetAttribute(kItemAttrMaxStack)) {
        ShowCountError(14);
        return;
    }
    const int32_t n = static_cast<int32_t>(count);
    if (m_DropToGround) {
        DropItem(source, m_SourceInven, m_SourceSlot, n);
        return;
    }
    HalixItem* target = m_TargetId ? items->FindItemByID(m_TargetId) : nullptr;
    if (!target) {
        // Onto an empty cell, part of a stack is split off and a whole one is moved as it is: of
        // 30 items, 10 are separated, while 30 go by a plain move.
        if (n < source->GetCurStack())
            items->TrySeparateItem(source, m_SourceInven, m_SourceSlot, m_TargetInven, m_TargetSlot, n);
        else
            items->TryMoveItem(m_SourceInven, m_SourceSlot, m_TargetInven, m_TargetSlot);
        return;
    }
    // A counted drop never swaps: a target of another type ends it without a request.
    if (target->GetID().m_Type != source->GetID().m_Type) return;
    const int32_t maxStack = target->GetAttribute(kItemAttrMaxStack);
    const int32_t room = maxStack - target->GetCurStack();
    // The count is cut once more to the room on the target: 20 asked with a maximum of 100 and 90
    // there moves 10.
    items->TryMoveItemStack(source, m_TargetInven, m_TargetSlot, std::min(n, room));
}

// The codes come from AnswerCountDialog: 7 for more money than the player has, 14 for a count
// above the stack maximum, 40 for zero or less. Any other code is printed as a number.
void CItemInventory::ShowCountError(int32_t code) {
    switch (code) {
        case 7:
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
            InventoryChat(2101, kChatRefusal);
            break;
        case 14:
            InventoryChat(2321, kChatRefusal);
            break;
        case 40:
            InventoryChat(2322, kChatRefusal);
            break;
        default: {
            const std::string line = "UnDefine error : " + std::to_string(code);
            Services().Chat().AddSystemMessage(line.c_str(), kChatRefusal);
            break;
        }
    }
}

// Frame.

void CItemInventory::Update(float elapsedSeconds) {
    // While the guild money window is visible nothing else advances: the dialogs are not polled
    // and the page is not updated.
    if (CUIBase* guild = VisibleGuildMoneyWindow()) {
        guild->Update(elapsedSeconds);
        return;
    }
    if (m_pConfirmDialog) {
        m_pConfirmDialog->Update(elapsedSeconds);
        PollConfirmDialog();
    }
    if (m_pCountDialog) {
        m_pCountDialog->Update(elapsedSeconds);
        // The page stands still while the count dialog waits, and is updated again in the very
        // frame the answer arrives.
        if (!PollCountDialog()) return;
    }
    if (m_pCurrentPage) m_pCurrentPage->Update(elapsedSeconds);
}

// Painted back to front: what comes later covers what came before, so the tooltip has to be last.
void CItemInventory::Draw() {
    if (m_pCurrentPage) m_pCurrentPage->Draw();
    if (m_pConfirmDialog) m_pConfirmDialog->Draw();
    if (m_pCountDialog) m_pCountDialog->Draw();
    if (CUIBase* guild = VisibleGuildMoneyWindow()) guild->Draw();
    DrawToolTip();
}

void CItemInventory::DrawToolTip() {
    HalixItemSlotManager* items = InventorySlots();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!items || !catalogue || m_ToolTipInven == kNone || m_ToolTipSlot == kNone) return;
    HalixItem* item = items->GetItem(m_ToolTipInven, m_ToolTipSlot);
    if (!item) return;
    // With the NPC shop open the tooltip is shown at once, without waiting for socket information.
    if (m_pOwner && m_pOwner->IsWindowOpen(kNpcShopWindow)) {
        catalogue->ShowItemToolTip(item, 1, 1, 0, 0, m_ToolTipInven);
        return;
    }
    // This runs with every Draw, so a request under way must stop here or a new one would follow
    // each frame.
    if (const CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
        pending && pending->IsPending(kSocketInfoRequest))
        return;
    if (catalogue->IsSocketInfoReady(item)) {
        catalogue->ShowItemToolTip(item, 1, 1, 0, 0, m_ToolTipInven);
        return;
    }
    // Nothing is shown in this frame; the tooltip appears in a later one, once the information is
    // ready and the place is still set.
    catalogue->RequestSocketInfo(item, CPlayer::GetLocalPlayerId());
}

void CItemInventory::DrawItemCell(HalixItem* item, int x, int y) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item))) {
        if (item->IsInUse()) {
            batcher.DrawTextureColorEx(icon, x, y, 170, 100, 100, 100, 2, 0.0f, 1.0f);
        } else {
            // Takes the upper left 32 by 32 pixels of the icon at their own size.
            const RECT source{0, 0, 32, 32};
            batcher.DrawTextureRect(icon, &source, x, y, 2);
        }
    }
    DrawItemCoolDown(item, x, y);
    const int32_t stack = item->GetCurStack();
    // A single item shows no number. The number sits in a strip at the foot of the cell: for a
    // cell at (100, 200) it spans 102 to 130 across and 220 to 230 down.
    if (stack >= 2) {
        if (FontClass* fonts = FontClass::GetInstance()) {
            const RECT rect{x + 2, y + 20, x + 30, y + 30};
            fonts->PutStringToRect(2, rect, 7, FontClass::kWhite, 2, "%d", stack);
        }
    }
}

// Finds a total length and a start time for the item, then draws the overlay while time is left.
// The type's family is tested before its kind, and an item that fits no branch gets no overlay.
void CItemInventory::DrawItemCoolDown(HalixItem* item, int x, int y) {
    const HalixItemSlotManager* items = InventorySlots();
    CUICoolingTimeImage* overlay = CUICoolingTimeImage::Find();
    if (!items || !overlay) return;
    const int32_t kind = InventoryKind(item);
    // The upper 16 bits of the type are the family: 0x002B0005 gives 0x2B.
    const uint32_t family = item->GetID().m_Type >> 16;
    double total = 0.0, start = 0.0;
    // Length and start both come from the slot manager by kind, so items of one kind show the same
    // progress.
    auto group = [&] {
        total = static_cast<double>(static_cast<int64_t>(items->GetCoolTimeLength(kind)));
        start = items->GetCoolTimeStart(kind);
    };
    // The slot manager keeps no keyed cool-downs for kind 112, so it gets no overlay.
    if (family == 0x2B) {
        group();
    } else if (family == 0x2E) {
        // Here the length is the item's own attribute, but the start is one value shared by the
        // whole family.
        total = item->GetAttribute(kAttrCoolTime);
        start = items->GetScrollCoolStart();
    } else if (kind == 86 || kind == 81 || kind == 102 || kind == 114 || kind == 130) {
        group();
    } else if ((kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
               (kind >= 148 && kind <= 152)) {
        total = static_cast<double>(static_cast<int64_t>(items->GetCoolTimeLength(kind)));
        // The length belongs to the kind but the start to the item, so two items of one kind can
        // show different progress.
        start = item->GetTimeStamp();
    } else {
        return;
    }
    // Multiplying by 1000 brings the elapsed time to the unit of the total: a start of 10.0 and a
    // present time of 12.0 give 2000, which is drawn against a total of 5000. Once the two are
    // equal the overlay is gone.
    const double elapsed = (GetPerformanceTime() - start) * 1000.0;
    if (total > elapsed)
        overlay->DrawItemCoolTime(static_cast<float>(total), static_cast<float>(elapsed), x, y);
}
