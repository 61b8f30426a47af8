/*
 * Runs the consignment market: a manager window owns three pages (search and buy, register,
 * storage) and forwards input, updates and drawing to the current one. Pages send requests as
 * little-endian byte bodies, and the read functions at the end hand the answers back to them.
 * Search results come from a web browser object instead, polled in Update after StartSearch.
 * Listings own the items they show, while items from the player's bags are remembered by id and
 * marked in use until an answer or a cancel frees them.
 */
#include "windows/market/CUIConsignmentSellMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/LoginState.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/ReceiveRecords.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTree.h"
#include "ui/CUIDisCount.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITreeItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/market/CConsignWebBrowser.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kMarketChatKind = 6;
// Numbers passed to GetAttribute: the grade can bar an item from registration, the row value fills
// a text column of the listing rows, and the stack size is drawn over icons.
constexpr int32_t kMarketAttrGrade = 1;
constexpr int32_t kMarketAttrRowValue = 5;
constexpr int32_t kMarketAttrStack = 9;

// Set by the constructor and cleared by the destructor. Read functions get the market from here,
// so an answer that arrives when none exists is dropped.
CUIConsignmentSellMgr* g_pConsignmentMarket = nullptr;

// A missing text becomes an empty string, so callers can join and measure the result without a
// null check.
std::string MarketText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void MarketLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kMarketChatKind);
}

void MarketClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

HalixItemSlotManager* MarketSlots() {
    return HalixItemSlotManager::GetLocal();
}

}  // namespace

CUIConsignmentSellSearchedItem::CUIConsignmentSellSearchedItem() = default;
CUIConsignmentSellSearchedItem::~CUIConsignmentSellSearchedItem() = default;

// ---- the shared page ----

CUIConsignmentPage::CUIConsignmentPage(int32_t id, CUIConsignmentSellMgr* market, int capacity)
    : CUIBase(id), m_pMarket(market), m_Listings(static_cast<size_t>(capacity)) {}

CUIConsignmentPage::~CUIConsignmentPage() {
    // Run here and not left to the vector, because the mouse has to forget the items before they
    // are freed.
    DeleteListings();
}

// Null for any index outside the page. Callers rely on this to pass m_Selected while it is -1,
// meaning no selection.
const CUIConsignmentSellSearchedItem* CUIConsignmentPage::GetListing(int index) const {
    return index >= 0 && index < GetCapacity() ? m_Listings[static_cast<size_t>(index)].get() : nullptr;
}

// Takes ownership and destroys the listing that was in the place; null empties it. With an index
// out of range the given listing is simply destroyed.
void CUIConsignmentPage::SetListing(int index, std::unique_ptr<CUIConsignmentSellSearchedItem> listing) {
    if (index < 0 || index >= GetCapacity()) return;
    m_Listings[static_cast<size_t>(index)] = std::move(listing);
}

void CUIConsignmentPage::DeleteListings() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (std::unique_ptr<CUIConsignmentSellSearchedItem>& listing : m_Listings) {
        // The mouse may be holding this very item, picked up on the storage page. It keeps a plain
        // pointer, which would dangle after the reset below.
        if (listing && listing->item && mouse) mouse->ForgetItem(listing->item.get());
        listing.reset();
    }
}

// Walking away from the market's npc closes the market. The request may be repeated on later
// frames until the window is gone.
void CUIConsignmentPage::Update(float /*elapsedSeconds*/) {
    if (m_pMarket && !m_pMarket->IsNpcInRange()) m_pMarket->RequestCloseMarket();
}

bool CUIConsignmentPage::OnMouseMove() {
    CUIControlBase* title = GetControl(0);
    if (title && title->m_Pressed && m_pMarket) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        // The market is moved, not the page, since its SetRect carries all three pages along. With
        // the mouse at x 500 and a grab offset of 30, the new left edge is 470.
        if (input)
            m_pMarket->SetRect(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY, m_Width, m_Height);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return CUIBase::IsMouseOver();
}

// Control 0 is the title: only a press on it records the grab offset that OnMouseMove uses for
// dragging.
bool CUIConsignmentPage::GrabOrHover(int index) {
    if (index != 0) return false;
    GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

// Draws an item over a button and, as a side effect, remembers it for the tooltip if the mouse is
// there. Draw methods therefore clear m_pTooltipItem first and call ShowHoveredTooltip last.
void CUIConsignmentPage::DrawItemIcon(HalixItem* item, int control) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* button = GetControl(control);
    if (!item || !button || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, button->m_X, button->m_Y, 2);
    // The number is left out for single items; a stack of 2 or more gets it near the lower edge of
    // the icon.
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetAttribute(kMarketAttrStack) > 1) {
        const RECT rect{button->m_X + 2, button->m_Y + 22, button->m_X + 32, button->m_Y + 32};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetAttribute(kMarketAttrStack));
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (input && button->HitTest(input->GetMouseX(), input->GetMouseY())) m_pTooltipItem = item;
}

void CUIConsignmentPage::ShowHoveredTooltip() {
    HalixItem* item = m_pTooltipItem;
    // Taken and cleared before any early return, so the pointer does not outlive the frame in
    // which the item was drawn.
    m_pTooltipItem = nullptr;
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The tooltip shows only while the market is the window under the mouse; another window lying
    // over it suppresses the tooltip.
    if (!item || !catalogue || !windows || !m_pMarket || windows->GetWindowUnderMouse() != m_pMarket) return;
    catalogue->ShowItemToolTip(item, 0, 0, 0, 0, -1);
}

// ---- the register page ----

CUIConsignmentRegisteItem::CUIConsignmentRegisteItem(CUIConsignmentSellMgr* market)
    : CUIConsignmentPage(kWindowId, market, kListings) {
    if (!LoadCountedLayout(*this, "Trade_Consignment_2.ui", kControlCount)) return;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit))) {
        edit->m_EditStyle = 2;
        edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, 30);
    }
}

// Looked up by id each time, so an item that has left the bags gives null instead of a stale
// pointer.
HalixItem* CUIConsignmentRegisteItem::GetRegisterItem() const {
    HalixItemSlotManager* slots = MarketSlots();
    return slots && !m_RegisterItem.IsNull() ? slots->FindItemByID2(m_RegisterItem) : nullptr;
}

void CUIConsignmentRegisteItem::SetRegisterItem(HalixItem* item) {
    // An occupied slot keeps its item; the id has to be cleared before another item can be set.
    if (!item || !m_RegisterItem.IsNull()) return;
    m_RegisterItem = item->GetID();
    m_RegisterPrice = 0;
}

int64_t CUIConsignmentRegisteItem::ReadPrice() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit));
    const EditControlClass* input = edit ? edit->GetEditControl() : nullptr;
    // No edit control reads as price 0, which the register button refuses.
    if (!input) return 0;
    char text[EditTextInputClass::kTextBytes] = {};
    input->GetText(text);
    return CUIItemCountInput::ParseCount(text);
}

// A twentieth of the price, rounded down, but at least 1: price 1000 gives 50, while price 19
// divides to 0 and gives 1.
int64_t CUIConsignmentRegisteItem::FeeFor(int64_t price) {
    const int64_t fee = price / 20;
    return fee < 1 ? 1 : fee;
}

void CUIConsignmentRegisteItem::RequestList() {
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kListKindRegistered);
}

// Every register or cancel answer passes through here; without it the slot manager would stay held
// and this page would refuse further requests.
void CUIConsignmentRegisteItem::EndRequest() {
    // Only a request this page sent holds the item slot manager.
    if (m_Pending)
        if (HalixItemSlotManager* slots = MarketSlots()) slots->ReleaseRequest();
    m_Pending = 0;
}

// Runs when the page hides and again before a new list is stored, so it can happen while an answer
// is still outstanding.
void CUIConsignmentRegisteItem::ClearList() {
    DeleteListings();
    for (int k = 0; k < kRows; ++k)
        for (int field = 1; field < kRowStride; ++field)
            SetControlText(*this, kFirstRow + kRowStride * k + field, "");
    // With a request under way the item stays marked and its id is kept, because OnRegisterOk and
    // OnRegisterFailed need it to find the item. Otherwise the mark is taken off and the slot
    // emptied.
    if (!m_Pending) {
        if (HalixItem* item = GetRegisterItem()) item->SetInUse(false);
        m_RegisterItem = HalixID2();
    }
    m_Fee = 0;
    m_Selected = -1;
}

void CUIConsignmentRegisteItem::SetRegisteredCount(int count) {
    m_RegisteredCount = count;
    int present = 0;
    // The scroll range counts the listings present, not the count passed in, which serves the
    // limit check of the register button.
    for (const auto& listing : m_Listings) present += listing ? 1 : 0;
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar))) {
        bar->SetRange(0, present, kRows, 0);
        bar->Arrange();
    }
}

void CUIConsignmentRegisteItem::ReportError(int32_t code) {
    int32_t text = 0;
    if (code == 1) text = 2500;
    if (code == 6) text = 2505;
    if (code == 7) text = 2506;
    if (code == 8) text = 2507;
    if (code == 9) text = 2516;
    if (code == 13) text = 2517;
    if (code == 14) text = 2518;
    if (code == 16) text = 3451;
    // Codes without a text print their number, so an unexpected answer can still be told apart.
    if (text == 0) {
        MarketLine("UnDefine error : " + std::to_string(code));
        return;
    }
    MarketLine(MarketText(text));
    if (code == 1) Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
}

// The item now belongs to the market, so it is deleted from the bags. That must come before the id
// is cleared, since GetRegisterItem finds it by that id.
void CUIConsignmentRegisteItem::OnRegisterOk() {
    HalixItemSlotManager* slots = MarketSlots();
    if (HalixItem* item = GetRegisterItem(); item && slots)
        slots->DeleteSlotItem(item, __LINE__, __FILE__, "Delete Consign Registing Item");
    m_RegisterItem = HalixID2();
    EndRequest();
    MarketLine(MarketText(90001));
    m_Fee = 0;
    RequestList();
}

void CUIConsignmentRegisteItem::OnRegisterFailed(int32_t code) {
    // The item stays with the player, so it becomes usable again before its id is forgotten.
    if (HalixItem* item = GetRegisterItem()) item->SetInUse(false);
    m_RegisterItem = HalixID2();
    EndRequest();
    m_Fee = 0;
    // Answer codes differ from the page's own codes: 7 is shown as error 1, which also plays a
    // voice, 94 gives text 3451 and the rest give 2517.
    if (code == 7)
        ReportError(1);
    else
        MarketLine(MarketText(code == 94 ? 3451 : 2517));
    RequestList();
}

// The cancelled row is taken to be the selected one. If the list was cleared meanwhile, m_Selected
// is -1, and the line appears without an item name.
void CUIConsignmentRegisteItem::OnCancelOk() {
    EndRequest();
    const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
    if (listing) {
        MarketLine((listing->item ? listing->item->GetItemName() : std::string()) + MarketText(2506));
        SetListing(m_Selected, nullptr);
        m_Selected = -1;
    } else {
        MarketLine(MarketText(2506));
    }
    // Asked again in any case, so the page ends up with the server's list and not the local guess.
    RequestList();
}

void CUIConsignmentRegisteItem::OnCancelFailed(int32_t code) {
    EndRequest();
    MarketLine(MarketText(code == 94 ? 3451 : 2517));
    RequestList();
}

void CUIConsignmentRegisteItem::Show() {
    RequestList();
    CUIBase::Show();
}

void CUIConsignmentRegisteItem::Hide() {
    CUIBase::Hide();
    // Cleared after the base has hidden the page. This also frees an item that was placed in the
    // slot but not registered.
    ClearList();
}

// Tries to place the item held by the mouse in the register slot. True only when it was accepted;
// the item stays in its bag, and only its id and in-use mark record the choice.
bool CUIConsignmentRegisteItem::DropOnSlot() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* slots = MarketSlots();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // An outstanding request, from this page or elsewhere in the slot manager, blocks a new
    // choice, since its answer acts on m_RegisterItem.
    if (!held || !slots || slots->IsRequestPending() || m_Pending) return false;
    if (catalogue && catalogue->IsCursorItemBound()) return false;
    // The upper 16 bits of the type are compared: 0x003E0001 gives 62. Such an item is refused
    // when its option 47 is set.
    if ((held->GetID().m_Type >> 16) == 62 && held->GetOption(47) != 0) {
        MarketLine(MarketText(1004));
        return false;
    }
    // The release must be over the slot, the slot must be empty, and the item must not come from
    // inventory 0.
    CUIControlBase* slot = GetControl(kRegisterSlot);
    if (!slot || !slot->OnLButtonUpInside() || !m_RegisterItem.IsNull() || held->GetInven() == 0)
        return false;
    const int32_t grade = held->GetAttribute(kMarketAttrGrade);
    // Items of these grades cannot be consigned; the player gets a line and a voice.
    if (grade == 5 || grade == 9 || grade == 10 || grade == 12 || grade == 14 || grade == 18 || grade == 19) {
        MarketLine(MarketText(1004));
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice04.wav");
        return false;
    }
    if (held->IsInUse()) return false;
    SetRegisterItem(held);
    // Marked before the mouse lets go, so the item cannot be chosen for something else while it
    // waits in the slot.
    held->SetInUse(true);
    mouse->ResetHeld();
    return true;
}

void CUIConsignmentRegisteItem::PressControl(int index) {
    HalixItemSlotManager* slots = MarketSlots();
    if (index >= kFirstRow && index < kFirstRow + kRows * kRowStride) {
        const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
        // A row takes kRowStride controls, so a hit on any of them selects it. With the bar at 3,
        // a hit in the third visible row gives 3 + 2 = 5.
        m_Selected = (bar ? bar->m_Position : 0) + (index - kFirstRow) / kRowStride;
        return;
    }
    MarketClick();
    if (index == kClose) {
        // The close button does nothing while an answer is awaited.
        if (!m_Pending && m_pMarket) m_pMarket->RequestCloseMarket();
    } else if (index == kSearchTab || index == kStorageTab) {
        if (m_pMarket)
            m_pMarket->ShowPage(index == kSearchTab ? CUIConsignmentSellMgr::kSearchPageId
                                                    : CUIConsignmentStorage::kWindowId);
    } else if (index == kRegisterButton) {
        HalixItem* item = GetRegisterItem();
        if (!item || m_Pending || !slots) return;
        // Counts the listings the last list brought, so the limit is checked before anything is
        // sent.
        if (m_RegisteredCount >= kListings) {
            MarketLine(MarketText(2507));
            return;
        }
        const int64_t price = ReadPrice();
        if (price <= 0) {
            MarketLine(MarketText(2516));
            return;
        }
        m_RegisterPrice = price;
        // Item type in bytes 0 to 3, id in 4 to 7, inventory and slot in 8 and 9, price in 10 to
        // 17, low byte first. Price 1000 is 0x3E8, so bytes 10 and 11 are 0xE8 and 0x03.
        uint8_t body[18];
        const auto bits = static_cast<uint64_t>(price);
        const uint32_t words[2] = {item->GetID().m_Type, item->GetID().m_ID};
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < 4; ++i) body[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
        body[8] = static_cast<uint8_t>(item->GetInven());
        body[9] = static_cast<uint8_t>(item->GetSlot());
        for (int i = 0; i < 8; ++i) body[10 + i] = static_cast<uint8_t>(bits >> (8 * i));
        // Set only if the request went out; EndRequest later uses the flag to decide whether the
        // slot manager has to be released.
        if (slots->SendPlainRequest(kRegisterMessage, body, sizeof body)) m_Pending = 1;
    } else if (index == kCancelButton) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
        // A cancel names an item of the list and not of the bags, so only type and id are sent,
        // without a place.
        if (!listing || !listing->item || !slots || slots->IsRequestPending()) return;
        uint8_t body[8];
        const uint32_t words[2] = {listing->item->GetID().m_Type, listing->item->GetID().m_ID};
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < 4; ++i) body[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
        if (slots->SendPlainRequest(kCancelMessage, body, sizeof body)) m_Pending = 1;
    }
}

// Controls are asked in index order and the first taker ends the search, so later controls do not
// see the release.
bool CUIConsignmentRegisteItem::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnLButtonUp()) {
            PressControl(i);
            return true;
        }
        // Reached when the slot itself did not take the release; an item held by the mouse may
        // then be dropped there.
        if (i == kRegisterSlot && DropOnSlot()) return true;
    }
    return false;
}

bool CUIConsignmentRegisteItem::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    GrabOrHover(index);
    return index >= 0;
}

bool CUIConsignmentRegisteItem::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kScrollBar);
    return bar && bar->OnMouseWheel(delta);
}

void CUIConsignmentRegisteItem::Draw() {
    m_pTooltipItem = nullptr;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    DrawControl(GetControl(kPriceEdit));
    // Worked out anew on each draw, so the fee follows the price while it is typed. An empty or
    // zero price shows the minimum of 1.
    m_Fee = FeeFor(ReadPrice());
    std::string fee;
    FontClass::FormatMoney(fee, m_Fee);
    SetControlText(*this, kFeeText, fee);
    SetControlText(*this, kHoursText, "24");
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kPriceEdit) DrawControl(GetControl(i));
    DrawItemIcon(GetRegisterItem(), kRegisterSlot);
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
    const int first = bar ? bar->m_Position : 0;
    for (int k = 0; k < kRows; ++k) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(first + k);
        const CItemScript* script =
            listing && listing->item ? listing->item->GetItemScript(__LINE__, __FILE__) : nullptr;
        // Listings are stored without gaps from the top, so the first empty place ends the list.
        if (!script) break;
        const int base = kFirstRow + kRowStride * k;
        DrawItemIcon(listing->item.get(), base);
        if (first + k == m_Selected)
            if (CUIControlBase* button = GetControl(base))
                if (CUIControlBase* mark = button->GetChild(1)) mark->Draw();
        std::string price;
        FontClass::FormatMoney(price, listing->price);
        char time[32];
        // Example: 125 minutes show as 2h 5m, and 0 shows as overtime.
        if (listing->minutes > 0)
            std::snprintf(time, sizeof time, "%dh %dm", listing->minutes / 60, listing->minutes % 60);
        else
            std::snprintf(time, sizeof time, "overtime");
        SetControlText(*this, base + 1, script->m_Name);
        SetControlText(*this, base + 2, std::to_string(listing->item->GetAttribute(kMarketAttrRowValue)));
        SetControlText(*this, base + 3, price);
        SetControlText(*this, base + 4, time);
    }
    ShowHoveredTooltip();
}

// ---- the storage page ----

CUIConsignmentStorage::CUIConsignmentStorage(CUIConsignmentSellMgr* market)
    : CUIConsignmentPage(kWindowId, market, kListings) {
    LoadCountedLayout(*this, "Trade_Consignment_3.ui", kControlCount);
}

// Also ends a running take-all, so a fresh list never continues one that was started on the old
// entries.
void CUIConsignmentStorage::ClearList() {
    DeleteListings();
    for (int k = 0; k < kListings; ++k) SetControlText(*this, kFirstEntry + 2 * k + 1, "");
    m_Money = 0;
    m_EntryCount = 0;
    m_TakeAll = 0;
    m_TakeNext = 0;
}

// Leaves the other entries where they are. Take-all removes the last one, which keeps the rest
// without a gap.
void CUIConsignmentStorage::RemoveEntry(int index) {
    if (index < 0 || index >= m_EntryCount || index >= kListings) return;
    SetListing(index, nullptr);
    SetControlText(*this, kFirstEntry + 2 * index + 1, "");
    --m_EntryCount;
}

void CUIConsignmentStorage::RequestList() {
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kListKindStorage);
}

void CUIConsignmentStorage::ReportError(int32_t code) {
    switch (code) {
        case 10:
            MarketLine(MarketText(2511));
            break;
        case 11:
            MarketLine(MarketText(2508));
            MarketLine(MarketText(2510));
            break;
        case 12:
            MarketLine(MarketText(2509));
            MarketLine(MarketText(2510));
            break;
        case 13:
            MarketLine(MarketText(2517));
            break;
        case 14:
            MarketLine(MarketText(2518));
            break;
        case 17:
            MarketLine(MarketText(5610));
            break;
        default:
            MarketLine(MarketText(2509));
            break;
    }
}

// Days and the remaining hours; minutes are dropped. 1500 minutes are 1 day, and 25 hours modulo
// 24 leave 1 hour.
std::string CUIConsignmentStorage::TimeText(int32_t minutes) {
    if (minutes <= 0) return "overtime";
    char text[128];
    std::snprintf(text, sizeof text, "%d%s %d%s", minutes / 1440, MarketText(111002).c_str(),
                  (minutes / 60) % 24, MarketText(600024).c_str());
    return text;
}

// Puts a stored entry on the mouse, as a first step for a drag or a direct withdrawal. Null when
// the place is empty, the item has no script or there is no mouse handler.
HalixItem* CUIConsignmentStorage::HoldEntry(int index, bool withSound) {
    const CUIConsignmentSellSearchedItem* listing = GetListing(index);
    HalixItem* item = listing ? listing->item.get() : nullptr;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = item && catalogue ? catalogue->FindScript(item->GetID().m_Type) : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!script || !mouse) return nullptr;
    if (withSound && !script->m_Sound1.empty())
        Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    // The listing still owns the item and the mouse only points at it, which is why DeleteListings
    // tells the mouse to forget it.
    mouse->PickUpItem(item, CMouseHandler::kHeldConsignmentItem);
    // The source slot is set after the pick-up, so it describes the item now held.
    mouse->SetSourceSlot(item->GetSlot());
    if (withSound)
        if (CMouseCursor* cursor = CMouseCursor::GetInstance())
            cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
    return item;
}

// The last entry held, sent and let go; false (the take-all over) when it cannot go.
bool CUIConsignmentStorage::SendLastEntry() {
    HalixItemSlotManager* slots = MarketSlots();
    HalixItem* item = HoldEntry(m_EntryCount - 1, false);
    if (!item) {
        MarketLine(MarketText(2509));
        MarketLine(MarketText(2510));
        return false;
    }
    const bool sent = slots && slots->TryMoveItemFromConsignStorage(item);
    // Let go whether or not the request went out; the hold was needed only for the move call.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
    return sent;
}

// During a take-all the local entry is removed and the next one scheduled, without asking for the
// list in between. With three entries, 2, 1 and 0 go in turn, and the list is asked for only after
// the last.
void CUIConsignmentStorage::OnWithdrawItemOk() {
    if (!m_TakeAll) {
        RequestList();
        return;
    }
    RemoveEntry(m_EntryCount - 1);
    if (m_EntryCount > 0 && GetListing(m_EntryCount - 1)) {
        // Only flagged here; Update sends the next entry on a later frame, after this answer has
        // been handled.
        m_TakeNext = 1;
        return;
    }
    m_TakeAll = 0;
    RequestList();
}

void CUIConsignmentStorage::OnWithdrawItemFailed(int32_t code) {
    // One refusal ends the whole take-all, and the remaining entries stay in the storage.
    m_TakeAll = 0;
    m_TakeNext = 0;
    ReportError(code);
}

void CUIConsignmentStorage::OnWithdrawMoneyFailed() {
    MarketLine(MarketText(2508));
    MarketLine(MarketText(2510));
}

void CUIConsignmentStorage::Update(float elapsedSeconds) {
    CUIConsignmentPage::Update(elapsedSeconds);
    if (!m_TakeNext) return;
    // Cleared before sending, so one answer leads to one request at most.
    m_TakeNext = 0;
    if (!m_TakeAll) return;
    if (!SendLastEntry()) {
        // Nothing could be sent, so no answer will come to go on from; the list is fetched to show
        // what is really left.
        m_TakeAll = 0;
        RequestList();
    }
}

void CUIConsignmentStorage::Show() {
    RequestList();
    CUIBase::Show();
}

void CUIConsignmentStorage::Hide() {
    CUIBase::Hide();
    ClearList();
}

bool CUIConsignmentStorage::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    GrabOrHover(index);
    if (index == kTakeAllButton) {
        if (m_EntryCount == 0) {
            // Code 10 is this page's own report for an empty storage.
            ReportError(10);
        } else if (!m_TakeAll) {
            // Later presses are ignored while a take-all runs, so an entry is not sent twice.
            m_TakeAll = SendLastEntry() ? 1 : 0;
        }
    } else if (index >= kFirstEntry && index < kFirstEntry + 2 * kListings &&
               (index - kFirstEntry) % 2 == 0) {
        // Entries take two controls, the icon and its time text, and only the icon picks up:
        // offset 6 is entry 3, offset 7 is the text beside it.
        HoldEntry((index - kFirstEntry) / 2, true);
    } else if (index == kWithdrawButton) {
        if (m_Money > 0) {
            // The whole amount is sent, low byte first. The shown money stays until an accepted
            // withdrawal asks for the list again.
            uint8_t body[8];
            const auto bits = static_cast<uint64_t>(m_Money);
            for (int i = 0; i < 8; ++i) body[i] = static_cast<uint8_t>(bits >> (8 * i));
            SendItemMessage(kMoneyMessage, body, sizeof body);
        } else {
            MarketLine(MarketText(2517));
        }
    }
    return true;
}

bool CUIConsignmentStorage::OnLButtonDblClk() {
    // Finds the control with the press handler, as a single click does. The entry is then picked
    // up, sent and let go in one go, so no drag is needed.
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < kFirstEntry || index >= kFirstEntry + 2 * kListings || (index - kFirstEntry) % 2 != 0)
        return false;
    HalixItem* item = HoldEntry((index - kFirstEntry) / 2, true);
    if (!item) return false;
    if (HalixItemSlotManager* slots = MarketSlots()) slots->TryMoveItemFromConsignStorage(item);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
    return true;
}

bool CUIConsignmentStorage::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // The click sound belongs to these buttons only; a release on an entry stays silent.
    if (index == kClose || index == kSearchTab || index == kRegisterTab) MarketClick();
    if (index == kClose && m_pMarket) m_pMarket->RequestCloseMarket();
    if ((index == kSearchTab || index == kRegisterTab) && m_pMarket)
        m_pMarket->ShowPage(index == kSearchTab ? CUIConsignmentSellMgr::kSearchPageId
                                                : CUIConsignmentRegisteItem::kWindowId);
    return true;
}

void CUIConsignmentStorage::Draw() {
    m_pTooltipItem = nullptr;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    for (int k = 0; k < kListings; ++k) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(k);
        // Entries are drawn up to the first empty place.
        if (!listing) break;
        DrawItemIcon(listing->item.get(), kFirstEntry + 2 * k);
        SetControlText(*this, kFirstEntry + 2 * k + 1, TimeText(listing->minutes));
    }
    std::string money;
    FontClass::FormatMoney(money, m_Money);
    SetControlText(*this, kMoneyText, money);
    ShowHoveredTooltip();
}

// ---- the search and buy page ----

CUIConsignmentSellSearch::CUIConsignmentSellSearch(CUIConsignmentSellMgr* market)
    : CUIConsignmentPage(kWindowId, market, kListings) {
    if (!LoadCountedLayout(*this, "Trade_Consignment_1.ui", kControlCount)) return;
    // The position in the list is what the query sends as the grade, so adding or moving a row
    // changes the meaning of a search.
    if (auto* grade = dynamic_cast<CUIControlComboBox*>(GetControl(kGradeCombo))) {
        grade->AddText(MarketText(3043).c_str(), 0);
        grade->AddText((MarketText(3029) + "/" + MarketText(3030)).c_str(), 0);
        grade->AddText(MarketText(3032).c_str(), 0);
        grade->AddText(MarketText(3033).c_str(), 0);
        grade->SetSelectedIndex(0);
    }
    // The second number is the text limit given to the edit control; the two level fields also get
    // edit style 2, as the price field does.
    const std::pair<int, int> limits[] = {
        {kNameEdit, 24}, {kSellerEdit, 14}, {kLevelMinEdit, 3}, {kLevelMaxEdit, 3}};
    for (const auto& [control, limit] : limits)
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control))) {
            if (control == kLevelMinEdit || control == kLevelMaxEdit) edit->m_EditStyle = 2;
            edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, limit);
        }
    FillKindTree();
    // Built once and reused for each purchase; m_ConfirmShown tells whether it is up and takes the
    // input.
    m_pConfirm =
        std::make_unique<CUIChildDlg>(CUIItemCountInput::kDialogId, 0, 0, 0, 0, "  ", 0, true, true, false);
    m_pConfirm->CenterHorizontally();
}

// Builds the groups and their entries and records which text each tree item stands for, since the
// tree itself only gives back item ids.
void CUIConsignmentSellSearch::FillKindTree() {
    auto* tree = dynamic_cast<CUIControlTree*>(GetControl(kKindTree));
    if (!tree) return;
    m_TreeTexts.clear();
    auto add = [&](int32_t parent, int32_t textId) -> int32_t {
        const CUITreeItem* item = tree->AddItem(parent, MarketText(textId).c_str(), 0xFFFFFFFF, false);
        // Text 0 means no choice, and parent 0 is the top level, so entries whose group could not
        // be added land on the top level.
        if (!item) return 0;
        m_TreeTexts.emplace_back(item->m_ItemId, textId);
        return item->m_ItemId;
    };
    auto addRange = [&](int32_t parent, int32_t first, int32_t last) {
        for (int32_t text = first; text <= last; ++text) add(parent, text);
    };
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    const int32_t weapons = add(0, 3401);
    addRange(weapons, 3402, 3412);
    // Optional entries follow the feature switches; KindsOfText tests the same switch for this
    // kind.
    if (features.IsEnabled(35)) add(weapons, 3466);
    addRange(add(0, 3413), 3414, 3419);
    addRange(add(0, 3420), 3421, 3424);
    const int32_t others = add(0, 3427);
    for (int32_t text : {3428, 3433, 3436}) add(others, text);
    addRange(others, 3444, 3449);
    if (features.IsEnabled(60))
        for (int32_t text : {3452, 3455, 3460}) add(others, text);
    if (!MarketText(4500).empty()) add(others, 4500);
}

// Returns the text id of the chosen tree entry, or 0 when nothing is selected, which KindsOfText
// turns into a search over all places unset.
int32_t CUIConsignmentSellSearch::SelectedKindText() const {
    const auto* tree = dynamic_cast<const CUIControlTree*>(GetControl(kKindTree));
    if (!tree || !tree->m_pSelected) return 0;
    for (const auto& [itemId, textId] : m_TreeTexts)
        if (itemId == tree->m_pSelected->m_ItemId) return textId;
    return 0;
}

// Turns a tree entry into the item kinds to search for; places left at -1 are unused. A group
// gives one kind per member, a plain entry just its own. Text 3433 puts the kinds of texts 3434
// and 3435 into places 0 and 1.
std::array<int32_t, 15> CUIConsignmentSellSearch::KindsOfText(int32_t textId) {
    std::array<int32_t, 15> kinds;
    kinds.fill(-1);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // Kinds are found by their displayed name, so the texts in the table have to match the
    // catalogue's names.
    auto kindOf = [&](int32_t text) { return catalogue ? catalogue->FindKindByName(MarketText(text)) : 0; };
    // The first place is counted from 1 here: set(1, ...) starts at index 0.
    auto set = [&](size_t first, std::initializer_list<int32_t> texts) {
        size_t n = first;
        for (int32_t text : texts) kinds[n++ - 1] = kindOf(text);
    };
    // The place is the distance from the first text: in the range 3402 to 3412, text 3405 goes to
    // index 3. The last one takes index 10, which leaves 11 for the optional kind.
    auto setRange = [&](int32_t firstText, int32_t lastText) {
        for (int32_t text = firstText; text <= lastText; ++text)
            kinds[static_cast<size_t>(text - firstText)] = kindOf(text);
    };
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    switch (textId) {
        case 0:
            break;
        case 3401:
            setRange(3402, 3412);
            if (features.IsEnabled(35)) kinds[11] = kindOf(3466);
            break;
        case 3413:
            setRange(3414, 3419);
            break;
        case 3420:
            setRange(3421, 3423);
            break;
        case 3433:
            set(1, {3434, 3435});
            break;
        case 3424:
            set(1, {3425, 3426});
            break;
        case 3436:
            setRange(3437, 3443);
            break;
        case 3428:
            setRange(3429, 3432);
            break;
        case 3452:
            if (features.IsEnabled(60)) set(1, {3453, 3454});
            break;
        case 3455:
            set(1, {3456, 3457, 3458, 3498});
            kinds[7] = kindOf(3459);
            break;
        case 3460:
            set(1, {3461, 3462, 3463, 3499, 3464});
            break;
        case 4500:
            set(1, {4501, 4502});
            break;
        default:
            kinds[0] = kindOf(textId);
            break;
    }
    return kinds;
}

CUIConsignmentSellSearch::~CUIConsignmentSellSearch() {
    // A coupon still in the dialog would otherwise stay marked in use after the page is gone.
    CancelDiscountDialog();
}

std::string CUIConsignmentSellSearch::EditText(int control) const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    const EditControlClass* input = edit ? edit->GetEditControl() : nullptr;
    if (!input) return std::string();
    char text[EditTextInputClass::kTextBytes] = {};
    const int length = input->GetText(text);
    // Built from the length the control reports; a negative length gives an empty string.
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

void CUIConsignmentSellSearch::ReportError(int32_t code) {
    int32_t text = 0;
    // Codes 1 to 5 map onto consecutive texts: 1 gives 2500 and 5 gives 2504.
    if (code >= 1 && code <= 5) text = 2499 + code;
    if (code == 13) text = 2517;
    if (code == 14) text = 2518;
    if (code == 16) text = 3451;
    if (text == 0) {
        MarketLine("Consignment Sell : UnDefine error");
        return;
    }
    MarketLine(MarketText(text));
    if (code == 1) Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
}

void CUIConsignmentSellSearch::ClearRows() {
    DeleteListings();
    for (int k = 0; k < kRows; ++k)
        for (int field = 1; field < kRowStride; ++field)
            SetControlText(*this, kFirstRow + kRowStride * k + field, "");
}

// Counts the filled places. Results are stored from index 0 without gaps, so after a search this
// is also the first empty index.
int CUIConsignmentSellSearch::CountRows() const {
    int count = 0;
    for (const auto& listing : m_Listings) count += listing ? 1 : 0;
    return count;
}

// Copies the controls into members before the query is built, so later typing does not change a
// search already sent.
void CUIConsignmentSellSearch::ReadSearchControls() {
    m_Name = EditText(kNameEdit);
    m_Seller = EditText(kSellerEdit);
    const std::string low = EditText(kLevelMinEdit), high = EditText(kLevelMaxEdit);
    // An empty field becomes -1, which keeps it distinct from a typed 0.
    m_LevelMin = low.empty() ? -1 : static_cast<int32_t>(CUIItemCountInput::ParseCount(low));
    m_LevelMax = high.empty() ? -1 : static_cast<int32_t>(CUIItemCountInput::ParseCount(high));
    const auto* grade = dynamic_cast<const CUIControlComboBox*>(GetControl(kGradeCombo));
    m_Grade = grade ? grade->GetSelectedIndex() : 0;
    m_Kinds = KindsOfText(SelectedKindText());
}

// Sends a search and returns at once; Update picks up the result. While one is under way further
// calls are refused, so the page waits for one result at a time.
bool CUIConsignmentSellSearch::StartSearch() {
    if (m_SearchPending) return false;
    m_SearchPending = 1;
    ReadSearchControls();
    CConsignWebBrowser* web = m_pMarket ? m_pMarket->GetWebSearch() : nullptr;
    if (!web) {
        // Each failing way out clears the flag again; left set, it would block all later searches.
        m_SearchPending = 0;
        return false;
    }
    ConsignSearchQuery query;
    query.worldId = g_LoginState.serverNumber;
    query.page = m_Page;
    query.name = m_Name;
    query.seller = m_Seller;
    query.levelMin = m_LevelMin;
    query.levelMax = m_LevelMax;
    query.grade = m_Grade;
    query.kinds = m_Kinds;
    query.sortType = m_SortType;
    // Sort types 1 to 5 use flags 0 to 4, and -1 means unsorted. The range test comes first, so
    // the array is never indexed with -2.
    query.sortAscending =
        m_SortType >= 1 && m_SortType <= 5 && m_SortFlags[static_cast<size_t>(m_SortType - 1)];
    if (!web->RequestSearch(query)) {
        m_SearchPending = 0;
        ReportError(13);
        return false;
    }
    // These two start the wait that Update ends, either with a finished page or after
    // kSearchTimeout.
    m_PageWait = 1;
    m_RequestTime = GetPerformanceTime();
    return true;
}

// Turns web rows into listings. Each row is packed into an item record, because the catalogue
// builds its items from that form.
void CUIConsignmentSellSearch::FillSearchResults(const CConsignWebBrowser& web) {
    ClearRows();
    m_Selected = -1;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    int index = 0;
    for (const ConsignSearchRow& row : web.GetRows()) {
        // Rows beyond the page's capacity are dropped.
        if (index >= kListings) break;
        GR_Item record = GR_Item::Empty();
        record.type = row.itemType;
        record.id = row.itemId;
        for (size_t k = 0; k < row.optionIds.size(); ++k) {
            record.options[k].id = row.optionIds[k];
            record.options[k].value = static_cast<int16_t>(row.optionValues[k]);
        }
        record.stack = static_cast<uint8_t>(row.stack);
        record.rank = row.attribute11;
        record.level = static_cast<uint8_t>(row.attribute5);
        record.ability1 = row.attribute6;
        record.ability2 = row.attribute7;
        record.ability3 = row.attribute8;
        auto listing = std::make_unique<CUIConsignmentSellSearchedItem>();
        // The listing takes ownership of the new item. Without a catalogue it stays null, and the
        // places that use the item check for that.
        if (catalogue) listing->item.reset(catalogue->CreateItemFromGR(record));
        listing->price = row.price;
        listing->sellerId = static_cast<uint32_t>(row.sellerId);
        listing->seller = row.sellerName;
        listing->minutes = row.minutes < 0 ? 0 : row.minutes;
        SetListing(index++, std::move(listing));
    }
    // An empty result leaves the former totals, so the last-page button still has a page to go to.
    if (index > 0) {
        m_TotalPages = web.GetTotalPages();
        m_TotalCount = web.GetTotalCount();
    }
}

// Also serves as the test for a valid selection: no listing gives error 13. It is called before
// the dialogs open and again before buying, since money and selection can change in between.
bool CUIConsignmentSellSearch::CheckMoney() {
    const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
    if (!listing) {
        ReportError(13);
        return false;
    }
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return false;
    // The full price is compared, so a coupon's discount does not help a player who holds less
    // than that.
    if (listing->price > static_cast<int64_t>(stats->m_Money)) {
        ReportError(1);
        return false;
    }
    return true;
}

// Sends the purchase of the selected listing, with the coupon if one was dropped. True means only
// that the request went out; OnBuyOk or OnBuyFailed brings the outcome.
bool CUIConsignmentSellSearch::TryBuyItem() {
    if (!CheckMoney()) return false;
    const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
    if (!listing || !listing->item) {
        MarketLine(MarketText(2503));
        return false;
    }
    // Item type at 0, id at 4, seller at 8, price in two halves at 12 and 16, coupon type at 20,
    // id at 24 and its place in 28 and 29. The array starts zeroed, so without a coupon the last
    // ten bytes are 0.
    uint8_t body[30] = {};
    auto put = [&body](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) body[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    const auto price = static_cast<uint64_t>(listing->price);
    put(0, listing->item->GetID().m_Type);
    put(4, listing->item->GetID().m_ID);
    put(8, listing->sellerId);
    // Low half first: 5000000000 is sent as 0x2A05F200 and then 1.
    put(12, static_cast<uint32_t>(price));
    put(16, static_cast<uint32_t>(price >> 32));
    HalixItemSlotManager* slots = MarketSlots();
    HalixItem* coupon = slots && !m_Coupon.IsNull() ? slots->FindItemByID2(m_Coupon) : nullptr;
    if (coupon) {
        put(20, coupon->GetID().m_Type);
        put(24, coupon->GetID().m_ID);
        body[28] = static_cast<uint8_t>(coupon->GetInven());
        body[29] = static_cast<uint8_t>(coupon->GetSlot());
    }
    // Zero means sent. On failure the discount dialog and its coupon are left as they are, so the
    // player can try again.
    if (SendItemMessage(kBuyMessage, body, sizeof body) != 0) {
        char report[256];
        std::snprintf(report, sizeof report, "item Add:%d, Name:%s",
                      static_cast<int>(listing->item->GetID().m_ID), listing->item->GetItemName().c_str());
        SendBugReport(0, "UIConsignmentSellSearch::TryBuyItem", report);
        MarketLine(MarketText(2503));
        return false;
    }
    if (coupon) {
        // The coupon stays marked until the answer, and m_SentCoupon remembers it, because closing
        // the dialog forgets m_Coupon.
        coupon->SetInUse(true);
        m_SentCoupon = coupon->GetID();
    }
    CloseDiscountDialog();
    return true;
}

// Any earlier dialog is dropped first; a new one is made only for a listing that has an item.
void CUIConsignmentSellSearch::OpenDiscountDialog() {
    m_pDiscount.reset();
    const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
    if (!listing || !listing->item) return;
    m_pDiscount = std::make_unique<CUIDisCount>(CUIDisCount::kWindowId);
    m_pDiscount->Show();
}

bool CUIConsignmentSellSearch::DropCoupon() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held || !m_pDiscount) return false;
    // Attribute 0 is the item kind, and only kind 36 is accepted as a coupon.
    if (held->GetAttribute(0) != 36) {
        ReportError(2);
        return false;
    }
    HalixItemSlotManager* slots = MarketSlots();
    // The former coupon is freed before the new one is marked. In this order, dropping the same
    // coupon again still leaves it marked.
    if (HalixItem* previous = slots && !m_Coupon.IsNull() ? slots->FindItemByID2(m_Coupon) : nullptr)
        previous->SetInUse(false);
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        m_pDiscount->SetCouponPicture(catalogue->GetItemIconHandle(held));
    m_Coupon = held->GetID();
    held->SetInUse(true);
    mouse->ResetHeld();
    return true;
}

// For giving up: the coupon becomes usable again before its id is forgotten. It can be called with
// no dialog open.
void CUIConsignmentSellSearch::CancelDiscountDialog() {
    HalixItemSlotManager* slots = MarketSlots();
    if (HalixItem* coupon = slots && !m_Coupon.IsNull() ? slots->FindItemByID2(m_Coupon) : nullptr)
        coupon->SetInUse(false);
    m_Coupon = HalixID2();
    if (m_pDiscount) m_pDiscount->Hide();
    m_pDiscount.reset();
}

// For a purchase already sent: unlike the cancel above, it leaves the coupon marked in use,
// because the answer decides what becomes of it.
void CUIConsignmentSellSearch::CloseDiscountDialog() {
    m_Coupon = HalixID2();
    if (m_pDiscount) m_pDiscount->Hide();
    m_pDiscount.reset();
}

void CUIConsignmentSellSearch::OnBuyOk(const std::vector<uint8_t>& reply) {
    // The fixed offsets below need the full reply; a shorter one is ignored.
    if (reply.size() < kBuyReplySize) return;
    ByteReader r(reply.data(), reply.size());
    r.Seek(13);
    // Id of the coupon the server used, or 0 for none.
    const uint32_t coupon = r.U32();
    r.Seek(19);
    // Two 64-bit amounts in halves, low first: the discount at 19 and the player's new money at
    // 27.
    const uint64_t discountLow = r.U32(), discountHigh = r.U32();
    const uint64_t moneyLow = r.U32(), moneyHigh = r.U32();
    // A coupon that went out and that the reply does not name was not used: it is free again.
    HalixItemSlotManager* slots = MarketSlots();
    if (HalixItem* sent = slots && !m_SentCoupon.IsNull() ? slots->FindItemByID2(m_SentCoupon) : nullptr)
        if (sent->GetID().m_ID != coupon) sent->SetInUse(false);
    m_SentCoupon = HalixID2();
    if (coupon != 0) {
        // Only the id is in the reply, so the search goes by id alone. A used coupon is removed
        // from the bags.
        if (HalixItem* item = slots ? slots->FindItemByID(coupon) : nullptr)
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "consign use discount item");
        const auto discount = static_cast<int64_t>((discountHigh << 32) | discountLow);
        if (discount <= 0) {
            MarketLine(MarketText(190003));
        } else {
            std::string amount;
            FontClass::FormatMoney(amount, discount);
            MarketLine(MarketText(190002) + "(Discount price: " + amount + MarketText(205) + ")");
        }
    }
    if (const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected)) {
        if (listing->item) {
            Services().Chat().AddSystemMessage((listing->item->GetItemName() + MarketText(4001)).c_str(), 12);
            // The new balance comes from the reply and is not worked out from price and discount
            // here.
            NetEntityLink::Get().SetMoney(static_cast<uint32_t>(moneyLow), static_cast<uint32_t>(moneyHigh));
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
                if (CUIMsgBox* box =
                        boxes->ShowMessageBox(253, 9, HalixID2(), 0, 0, 0, 0, " ", false, false, 3.0f)) {
                    box->SetText(MarketText(3450).c_str(), 13);
                    box->SetText(" ", 13);
                    box->CenterOnScreen();
                }
            }
        }
        // The bought row goes at once, and the search below refills the page. The name was read
        // above, since this frees the item.
        SetListing(m_Selected, nullptr);
        m_Selected = -1;
    }
    StartSearch();
}

void CUIConsignmentSellSearch::OnBuyFailed(int32_t code) {
    HalixItemSlotManager* slots = MarketSlots();
    // A refused purchase uses up no coupon, so the one that was sent is freed. The cancel below
    // handles one dropped into a dialog since then.
    if (HalixItem* sent = slots && !m_SentCoupon.IsNull() ? slots->FindItemByID2(m_SentCoupon) : nullptr)
        sent->SetInUse(false);
    m_SentCoupon = HalixID2();
    CancelDiscountDialog();
    // Code 94 becomes the page's own 16, which is text 3451; all others show as 4, which is text
    // 2503.
    ReportError(code == 94 ? 16 : 4);
    StartSearch();
}

void CUIConsignmentSellSearch::HideConfirm() {
    if (m_pConfirm) m_pConfirm->Hide();
    m_ConfirmShown = 0;
}

void CUIConsignmentSellSearch::Show() {
    CUIBase::Show();
}

void CUIConsignmentSellSearch::Hide() {
    // First, so that leaving the page frees a coupon that was dropped but not sent.
    CancelDiscountDialog();
    CUIBase::Hide();
    SetControlText(*this, kPageText, "");
    ClearRows();
    m_Selected = -1;
    m_SearchPending = 0;
    // The wait is dropped with the page, so a result that finishes later is not read into a page
    // that was left.
    m_PageWait = 0;
    if (m_ConfirmShown) HideConfirm();
}

void CUIConsignmentSellSearch::Update(float elapsedSeconds) {
    // Replaces the shared page's check, because here the coupon has to be freed before the market
    // closes.
    if (m_pMarket && !m_pMarket->IsNpcInRange()) {
        CancelDiscountDialog();
        m_pMarket->RequestCloseMarket();
        return;
    }
    if (m_pConfirm && m_ConfirmShown) m_pConfirm->Update(elapsedSeconds);
    CConsignWebBrowser* web = m_pMarket ? m_pMarket->GetWebSearch() : nullptr;
    if (!m_PageWait || !web) return;
    if (web->GetReadyState() != CWebBrowser::kReadyComplete) {
        // Still loading and within the time limit: look again on the next frame. Past it, the
        // search is given up with error 14 and sorting is reset.
        if (GetPerformanceTime() - m_RequestTime <= kSearchTimeout) return;
        m_SortType = -1;
        m_SortFlags.fill(0);
        m_SearchPending = 0;
        m_PageWait = 0;
        ReportError(14);
        return;
    }
    // The browser reads its rows first; the listings are then built from them.
    web->LoadResults();
    FillSearchResults(*web);
    if (!web->GetRows().empty()) {
        char line[96];
        // The last entry number is capped by the total. With L places to a page, page 2 shows L +
        // 1 to 2L, or to the total count if that is less.
        const int64_t last = std::min<int64_t>(m_TotalCount, static_cast<int64_t>(m_Page) * kListings);
        std::snprintf(line, sizeof line, "%d/%d  (%lld~%lld/%d)", m_Page, m_TotalPages,
                      static_cast<long long>(m_Page) * kListings - (kListings - 1),
                      static_cast<long long>(last), m_TotalCount);
        SetControlText(*this, kPageText, line);
        // The sort applies to one search. The flags stay, so pressing the same column again
        // reverses its direction; after an empty result they are cleared too.
        m_SortType = -1;
    } else {
        m_SortType = -1;
        m_SortFlags.fill(0);
        ReportError(5);
    }
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar)))
        bar->SetRange(0, CountRows(), kRows, 0);
    // Cleared only now, after the rows are in place, which opens the page for the next search.
    m_SearchPending = 0;
    m_PageWait = 0;
}

void CUIConsignmentSellSearch::PressControl(int index) {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
    if (index >= kFirstRow && index < kFirstRow + kRows * kRowStride) {
        // Scroll position plus visible row: bar at 4 and a hit in the second row select listing 5.
        // A row may be empty, which the last line of this method corrects.
        m_Selected = (bar ? bar->m_Position : 0) + (index - kFirstRow) / kRowStride;
    } else {
        MarketClick();
    }
    if (index == kClose) {
        if (m_pMarket) m_pMarket->RequestCloseMarket();
    } else if (index == kRegisterTab || index == kStorageTab) {
        if (m_pMarket)
            m_pMarket->ShowPage(index == kRegisterTab ? CUIConsignmentRegisteItem::kWindowId
                                                      : CUIConsignmentStorage::kWindowId);
        // Leaves early because ShowPage has already hidden this page and cleared its rows and
        // selection.
        return;
    } else if (index == kSearchButton || index == kSearchButton2) {
        m_Page = 1;
        StartSearch();
    } else if (index == kPreviousPage) {
        m_Page = m_Page > 1 ? m_Page - 1 : 1;
        StartSearch();
    } else if (index == kNextPage) {
        // The limit keeps the increment from overflowing.
        if (m_Page < INT32_MAX) ++m_Page;
        StartSearch();
    } else if (index == kLastPage) {
        m_Page = m_TotalPages > 0 ? m_TotalPages : 1;
        StartSearch();
    } else if (index == kBuyButton) {
        // A selection of -1 passes the comparison, but GetListing answers null for it, so nothing
        // is bought.
        const CUIConsignmentSellSearchedItem* listing =
            m_Selected < CountRows() ? GetListing(m_Selected) : nullptr;
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // The player's own listing cannot be bought; text 2502 is shown instead of the question.
        if (listing && player && listing->sellerId == player->GetID().m_ID) {
            MarketLine(MarketText(2502));
        } else if (listing && CheckMoney() && !m_ConfirmShown && m_pConfirm) {
            m_pConfirm->ClearLines();
            m_pConfirm->SetMessage(
                ((listing->item ? listing->item->GetItemName() : std::string()) + MarketText(2519)).c_str(),
                13);
            m_pConfirm->SetMessage(MarketText(2520).c_str(), 13);
            // The dialog is reused, so an answer from the last purchase has to be wiped;
            // OnLButtonUp would otherwise read it as a new one.
            m_pConfirm->SetResult(CUIChildDlg::kNoAnswer);
            m_pConfirm->Show();
            m_pConfirm->CenterHorizontally();
            m_ConfirmShown = 1;
        }
    } else if (index == kCouponButton) {
        const CUIConsignmentSellSearchedItem* listing =
            m_Selected < CountRows() ? GetListing(m_Selected) : nullptr;
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (listing && player && listing->sellerId == player->GetID().m_ID)
            MarketLine(MarketText(2502));
        else if (listing && CheckMoney())
            OpenDiscountDialog();
    } else if (index >= kFirstSort && index < kFirstSort + 5) {
        // The column number counts from 1. The pressed column flips and the others go to 0, so the
        // first press sorts ascending and a second one descending.
        m_SortType = index - kFirstSort + 1;
        for (int c = 0; c < 5; ++c)
            m_SortFlags[static_cast<size_t>(c)] =
                c == m_SortType - 1 ? !m_SortFlags[static_cast<size_t>(c)] : 0;
        StartSearch();
    }
    // Keeps the rule that m_Selected is -1 or names a filled place.
    if (m_Selected >= CountRows() || !GetListing(m_Selected)) m_Selected = -1;
}

// An open dialog takes the release before the page does: the confirm question first, then the
// discount dialog, then the controls.
bool CUIConsignmentSellSearch::OnLButtonUp() {
    if (m_ConfirmShown && m_pConfirm) {
        if (!m_pConfirm->OnLButtonUp()) return false;
        const int32_t result = m_pConfirm->GetResult();
        if (result == CUIChildDlg::kOk) {
            MarketClick();
            // Hidden before buying, so the page takes input again whatever the purchase gives.
            HideConfirm();
            TryBuyItem();
        } else if (result == CUIChildDlg::kCancel) {
            MarketClick();
            HideConfirm();
        }
        return true;
    }
    if (m_pDiscount) {
        if (!m_pDiscount->IsMouseOver()) return false;
        // A coupon held by the mouse is dropped before the dialog handles the release; with
        // nothing held this does nothing.
        DropCoupon();
        if (!m_pDiscount->OnLButtonUp()) return false;
        if (m_pDiscount->GetResult() == 1) {
            MarketClick();
            // A successful purchase destroys the dialog, so m_pDiscount must not be used after
            // this call. A purchase without a coupon is allowed.
            if (CheckMoney()) TryBuyItem();
        } else if (m_pDiscount->GetResult() == 2) {
            MarketClick();
            CancelDiscountDialog();
        }
        return true;
    }
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // With the feature off the button is not drawn, yet its control still takes the release; it is
    // swallowed here.
    if (index == kCouponButton && !CFeatureSwitch::Instance().IsEnabled(175)) return true;
    PressControl(index);
    return true;
}

bool CUIConsignmentSellSearch::OnLButtonDown() {
    // The same order of dialogs as for the release, so a press cannot reach the page behind an
    // open dialog.
    if (m_ConfirmShown && m_pConfirm) return m_pConfirm->OnLButtonDown();
    if (m_pDiscount) return m_pDiscount->IsMouseOver() && m_pDiscount->OnLButtonDown();
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    GrabOrHover(index);
    return index >= 0;
}

bool CUIConsignmentSellSearch::OnMouseMove() {
    if (m_ConfirmShown && m_pConfirm) return m_pConfirm->OnMouseMove();
    if (m_pDiscount) return m_pDiscount->OnMouseMove();
    return CUIConsignmentPage::OnMouseMove();
}

bool CUIConsignmentSellSearch::OnMouseWheel(int delta) {
    // The wheel scrolls the kind tree while the mouse is over it, and the result list elsewhere.
    if (CUIControlBase* tree = GetControl(kKindTree); tree && IsMouseOverControl(tree))
        return tree->OnMouseWheel(delta);
    CUIControlBase* bar = GetControl(kScrollBar);
    return bar && bar->OnMouseWheel(delta);
}

void CUIConsignmentSellSearch::OnEditReturn(int32_t controlId) {
    const CUIControlBase* name = GetControl(kNameEdit);
    const CUIControlBase* seller = GetControl(kSellerEdit);
    // Enter starts a search from the name and seller fields only, and from page 1, because the new
    // terms may give fewer pages.
    if ((name && controlId == name->m_Id) || (seller && controlId == seller->m_Id)) {
        m_Page = 1;
        StartSearch();
    }
}

void CUIConsignmentSellSearch::Draw() {
    m_pTooltipItem = nullptr;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Controls between the search button and the scroll bar are skipped here. Row texts are drawn
    // further down, once they are set, so an unused row shows no old text.
    for (int i = 0; i < GetControlCount(); ++i)
        if ((i <= kSearchButton || i >= kScrollBar) &&
            (i != kCouponButton || CFeatureSwitch::Instance().IsEnabled(175)))
            DrawControl(GetControl(i));
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
    const int first = bar ? bar->m_Position : 0;
    for (int k = 0; k < kRows; ++k) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(first + k);
        const CItemScript* script =
            listing && listing->item ? listing->item->GetItemScript(__LINE__, __FILE__) : nullptr;
        // The first place without an item script ends the list.
        if (!script) break;
        const int base = kFirstRow + kRowStride * k;
        DrawItemIcon(listing->item.get(), base);
        std::string price;
        FontClass::FormatMoney(price, listing->price);
        char time[32];
        if (listing->minutes > 0)
            std::snprintf(time, sizeof time, "%dh %dm", listing->minutes / 60, listing->minutes % 60);
        else
            std::snprintf(time, sizeof time, "overtime");
        const std::string texts[] = {script->m_Name,
                                     std::to_string(listing->item->GetAttribute(kMarketAttrRowValue)),
                                     listing->seller, price, time};
        for (int field = 1; field < kRowStride; ++field) {
            SetControlText(*this, base + field, texts[field - 1]);
            DrawControl(GetControl(base + field));
        }
    }
    // The mark is drawn only while the selected listing is among the visible rows: with the bar at
    // 4, selection 3 gives -1 and no mark.
    if (m_Selected - first >= 0 && m_Selected - first < kRows)
        if (CUIControlBase* button = GetControl(kFirstRow + kRowStride * (m_Selected - first)))
            if (CUIControlBase* mark = button->GetChild(1)) mark->Draw();
    // One dialog at most is drawn, on top of the rows, and item tooltips stay off while it is up.
    if (m_pDiscount)
        m_pDiscount->Draw();
    else if (m_ConfirmShown && m_pConfirm)
        m_pConfirm->Draw();
    else
        ShowHoveredTooltip();
    // With a dialog open the tooltip call is skipped, so the pointer is cleared here before its
    // item can be freed.
    m_pTooltipItem = nullptr;
}

// ---- the market window ----

CUIConsignmentSellMgr::CUIConsignmentSellMgr(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows) {
    // The pages are built once with the market and kept; changing pages only hides one and shows
    // another.
    g_pConsignmentMarket = this;
    m_pSearch = std::make_unique<CUIConsignmentSellSearch>(this);
    m_pRegister = std::make_unique<CUIConsignmentRegisteItem>(this);
    m_pStorage = std::make_unique<CUIConsignmentStorage>(this);
}

CUIConsignmentSellMgr::~CUIConsignmentSellMgr() {
    // Compared first, so destroying an older market does not unregister a newer one.
    if (g_pConsignmentMarket == this) g_pConsignmentMarket = nullptr;
}

CUIConsignmentSellMgr* CUIConsignmentSellMgr::Find() {
    return g_pConsignmentMarket;
}

// False without an npc id, with the npc gone from the scene or with no player, so each of these
// also closes the market.
bool CUIConsignmentSellMgr::IsNpcInRange() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const SceneGraphEntity* npc = scene && !m_Npc.IsNull() ? scene->FindEntity(m_Npc) : nullptr;
    const auto* entity = dynamic_cast<const NetEntityClass2*>(npc);
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!entity || !player) return false;
    const D3DXVECTOR3 a = entity->GetPosition(), b = player->GetPosition();
    // Height counts as well: differences of 3, 0 and 4 give a distance of 5.
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcRange;
}

CConsignWebBrowser* CUIConsignmentSellMgr::GetWebSearch() const {
    return CConsignWebBrowser::GetInstance();
}

void CUIConsignmentSellMgr::RequestCloseMarket() {
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

bool CUIConsignmentSellMgr::SendListRequest(int kind) {
    const auto byte = static_cast<uint8_t>(kind);
    // The body is a single byte naming the list wanted; SendItemMessage answers 0 when it was
    // sent.
    return SendItemMessage(kListMessage, &byte, 1) == 0;
}

void CUIConsignmentSellMgr::ShowPage(int32_t id) {
    CUIBase* page = id == kSearchPageId                          ? static_cast<CUIBase*>(m_pSearch.get())
                    : id == CUIConsignmentRegisteItem::kWindowId ? static_cast<CUIBase*>(m_pRegister.get())
                    : id == CUIConsignmentStorage::kWindowId     ? static_cast<CUIBase*>(m_pStorage.get())
                                                                 : nullptr;
    // An unknown id or the page already shown changes nothing, so pressing the same tab does not
    // ask for its list twice.
    if (!page || page == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->Hide();
    // Set before Show, which may request a list, because SetList accepts a list only for the
    // current page.
    m_pCurrent = page;
    page->Show();
}

void CUIConsignmentSellMgr::RequestConsignList() {
    // The money was just paid out, so it is shown as 0 until the new list brings the real amount.
    if (m_pStorage) m_pStorage->SetMoney(0);
    SendListRequest(kListKindStorage);
}

// Stores a list in the page it belongs to. Byte 0 is the result, byte 1 the kind, bytes 2 to 9 the
// storage money, byte 10 the count, and entries follow from 11.
void CUIConsignmentSellMgr::SetList(const std::vector<uint8_t>& body) {
    if (body.size() < kListSize) return;
    const int kind = body[1];
    CUIConsignmentPage* page = nullptr;
    // The page must be the one shown. A list that arrives after the player has changed pages is
    // refused with a line, so a hidden page is not filled.
    if (kind == kListKindRegistered && m_pCurrent == m_pRegister.get()) page = m_pRegister.get();
    if (kind == kListKindStorage && m_pCurrent == m_pStorage.get()) page = m_pStorage.get();
    if (!page) {
        MarketLine(GameText(2517) ? MarketText(2517) : "Failed!!");
        return;
    }
    ByteReader r(body.data(), body.size());
    // The count comes from the packet, so it is capped at the entries a record can hold; the loop
    // below also stops at the page's capacity.
    const int count = body[10] < kListEntries ? body[10] : kListEntries;
    if (body[10] > page->GetCapacity())
        ClientLog("consignment: list of %d entries for a page of %d; the rest ignored", body[10],
                  page->GetCapacity());
    if (page == m_pRegister.get()) m_pRegister->ClearList();
    if (page == m_pStorage.get()) {
        // Cleared before the money is set, because clearing puts it to 0.
        m_pStorage->ClearList();
        r.Seek(2);
        const uint64_t low = r.U32();
        const uint64_t high = r.U32();
        m_pStorage->SetMoney(static_cast<int64_t>((high << 32) | low));
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    int stored = 0;
    for (int i = 0; i < count && i < page->GetCapacity(); ++i) {
        // Within an entry the item record comes first, the minutes are at 55 and the price follows
        // in two halves. The explicit seek makes the position independent of how much the record
        // reader consumed.
        const size_t at = 11 + static_cast<size_t>(i) * kEntrySize;
        auto listing = std::make_unique<CUIConsignmentSellSearchedItem>();
        if (catalogue) listing->item.reset(catalogue->CreateItemFromGR(ReadItemRecordAt(r, at)));
        r.Seek(at + 55);
        const int32_t minutes = r.I32();
        const uint64_t low = r.U32();
        const uint64_t high = r.U32();
        // Negative remaining time becomes 0, which the pages show as overtime.
        listing->minutes = minutes < 0 ? 0 : minutes;
        listing->price = static_cast<int64_t>((high << 32) | low);
        page->SetListing(i, std::move(listing));
        ++stored;
    }
    // The counts are set after the listings are stored, because the register page counts them for
    // its scroll bar.
    if (page == m_pRegister.get()) m_pRegister->SetRegisteredCount(stored);
    if (page == m_pStorage.get()) m_pStorage->SetEntryCount(stored);
}

void CUIConsignmentSellMgr::Show() {
    CUIBase::Show();
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    // Forgetting the current page makes ShowPage act even if the search page was the last one, so
    // the market opens on it each time.
    m_pCurrent = nullptr;
    ShowPage(kSearchPageId);
}

void CUIConsignmentSellMgr::Hide() {
    // The sound and the page's own clean-up run only if a page is open, so a second Hide is
    // silent.
    if (m_pCurrent) {
        Services().Sound().PlayInterfaceSound("openwindow.wav");
        m_pCurrent->Hide();
        m_pCurrent = nullptr;
    }
    CUIBase::Hide();
}

// The page gets its update after the range check and may repeat the close request.
void CUIConsignmentSellMgr::Update(float elapsedSeconds) {
    if (!IsNpcInRange()) RequestCloseMarket();
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIConsignmentSellMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

bool CUIConsignmentSellMgr::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIConsignmentSellMgr::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIConsignmentSellMgr::OnLButtonDblClk() {
    return m_pCurrent && m_pCurrent->OnLButtonDblClk();
}

bool CUIConsignmentSellMgr::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIConsignmentSellMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CUIConsignmentSellMgr::OnEditReturn(int32_t controlId) {
    if (m_pCurrent) m_pCurrent->OnEditReturn(controlId);
}

// Edit controls belong to the pages, so only the current page is asked; -1 means none matches.
int32_t CUIConsignmentSellMgr::FindEditControlId(HWND window) {
    return m_pCurrent ? m_pCurrent->FindEditControlId(window) : -1;
}

// The market's own area does not count; the current page answers for it.
bool CUIConsignmentSellMgr::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

void CUIConsignmentSellMgr::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // A rect given before the first opening (the manager's relayout) is not a place chosen for it.
    if (IsVisible()) m_Placed = true;
    for (CUIBase* page : {static_cast<CUIBase*>(m_pSearch.get()), static_cast<CUIBase*>(m_pRegister.get()),
                          static_cast<CUIBase*>(m_pStorage.get())}) {
        if (!page) continue;
        // All pages move, hidden ones too, so a page opened later appears in the same place.
        page->SetPosition(m_X, m_Y);
        page->ArrangeControls();
    }
}

// ---- read functions ----

int Unflat_1D19(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemRecordBody<ConsignListRecord>(reader, "consignment list");
    // Ties the record read here to the size SetList checks for; if one changes, the build fails.
    static_assert(ConsignListRecord::kSize == CUIConsignmentSellMgr::kListSize);
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    // A list with a failure code is dropped without a message, and the page keeps what it showed.
    if (body.empty() || !market || body[0] != 0) return 0;
    market->SetList(body);
    return 0;
}

namespace {

// A page's answer: its success or its failure code, when the market and that page are there.
template <class Page, class Ok, class Failed>
int ConsignmentPageReply(CPacketReader* reader, size_t size, const char* what,
                         Page* (CUIConsignmentSellMgr::*pageOf)() const, Ok ok, Failed failed) {
    // The body is read before the market is looked up, so the packet is taken from the reader even
    // when no page wants it.
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, size, what);
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    Page* page = market ? (market->*pageOf)() : nullptr;
    if (body.empty() || !page) return 0;
    // Byte 0 is the result: 0 calls ok with the whole body, any other value goes to failed as the
    // code.
    if (body[0] == 0)
        ok(*page, body);
    else
        failed(*page, body[0]);
    return 0;
}

}  // namespace

// The answer to a register request. Only the result byte decides; the rest of the body is not
// used.
int Unflat_1D1A(CPacketReader* reader) {
    return ConsignmentPageReply(
        reader, 18, "consignment register", &CUIConsignmentSellMgr::GetRegisterPage,
        [](CUIConsignmentRegisteItem& page, const std::vector<uint8_t>&) { page.OnRegisterOk(); },
        [](CUIConsignmentRegisteItem& page, uint8_t code) { page.OnRegisterFailed(code); });
}

int Unflat_1D1B(CPacketReader* reader) {
    return ConsignmentPageReply(
        reader, 9, "consignment cancel", &CUIConsignmentSellMgr::GetRegisterPage,
        [](CUIConsignmentRegisteItem& page, const std::vector<uint8_t>&) { page.OnCancelOk(); },
        [](CUIConsignmentRegisteItem& page, uint8_t code) { page.OnCancelFailed(code); });
}

// The one page answer that needs the body itself, since it carries the coupon, the discount and
// the new money.
int Unflat_1D1C(CPacketReader* reader) {
    return ConsignmentPageReply(
        reader, CUIConsignmentSellSearch::kBuyReplySize, "consignment purchase",
        &CUIConsignmentSellMgr::GetSearchPage,
        [](CUIConsignmentSellSearch& page, const std::vector<uint8_t>& body) { page.OnBuyOk(body); },
        [](CUIConsignmentSellSearch& page, uint8_t code) { page.OnBuyFailed(code); });
}

int Unflat_1D1E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "consignment money");
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    if (body.empty() || !market) return 0;
    // On success the storage list is asked for again, which also brings the remaining money.
    if (body[0] == 0)
        market->RequestConsignList();
    else if (CUIConsignmentStorage* storage = market->GetStoragePage())
        storage->OnWithdrawMoneyFailed();
    return 0;
}

// Tells the player that a consigned item was sold. It needs no market window, so the line appears
// anywhere in the game.
int Unflat_RCRES_MAP_CONSIGN_SELL_MSG(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 16, "consignment sale");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const char* sold = GameText(90000);
    // The item is named from its type alone, because the item itself is not among the player's
    // bags.
    if (const CItemScript* script = catalogue ? catalogue->FindScript(type) : nullptr) {
        const std::string line = script->m_Name + " - " + (sold ? sold : "");
        Services().Chat().AddSystemMessage(line.c_str(), 6);
        return 0;
    }
    // An unknown type is reported, and the code goes on after it, so the player still gets the
    // sale line without a name.
    HalixException(10, "Invalid Item", "no function info", "Network/NetGameFunction", 0);
    char report[96];
    std::snprintf(report, sizeof report, "Invalid Item Type Received! - id:%d, type:%d", static_cast<int>(id),
                  static_cast<int>(type));
    SendBugReport(33, "Recv RCRES_MAP_CONSIGN_SELL_MSG", report);
    Services().Chat().AddSystemMessage(sold ? sold : "", 12);
    return 0;
}

// Connects the message numbers to the read functions above; answers are handled only once this has
// run. The table is static, so its rows stay valid after the call.
int RegisterConsignmentMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D19, nullptr, nullptr, "Unflat_1D19", Unflat_1D19},
        {0x1D1A, nullptr, nullptr, "Unflat_1D1A", Unflat_1D1A},
        {0x1D1B, nullptr, nullptr, "Unflat_1D1B", Unflat_1D1B},
        {0x1D1C, nullptr, nullptr, "Unflat_1D1C", Unflat_1D1C},
        {0x1D1E, nullptr, nullptr, "Unflat_1D1E", Unflat_1D1E},
        {0x1D1F, nullptr, nullptr, "Unflat_RCRES_MAP_CONSIGN_SELL_MSG", Unflat_RCRES_MAP_CONSIGN_SELL_MSG},
    };
    return RegisterMessageFunctions(kFunctions);
}
