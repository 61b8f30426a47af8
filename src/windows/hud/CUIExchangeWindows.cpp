/*
 * Moves items between the inventory and the server through three cooperating windows and the
 * functions that read the replies. The offer side stores only item ids and locks the items through
 * their in-use flag until a reply deletes them or a cancel unlocks them; the receive side owns the
 * items it builds from a page reply. Control runs from a button release to a sent message, then
 * back through the read functions, which find the windows by the two pointers kept here. The offer
 * and receive windows replace each other on screen and take the same position when dragged.
 */
#include "windows/hud/CUIExchangeWindows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Process.h"
#include "platform/win32/Time.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIMiniMapSub.h"

namespace {

constexpr int kExchangeFeedbackKind = 6;
constexpr int32_t kExchangeEquippedText = 600030;
constexpr int32_t kExchangeRefusedText = 70419;
constexpr int32_t kExchangeConfirmText = 192040;
constexpr int32_t kExchangeWaitText = 1500092;
constexpr int32_t kExchangeAttrGroup = 1;
constexpr int32_t kExchangeHeldKind = 22;
constexpr const char* kExchangeWebShopSetting = "WEB_SHOP_URL";

// Set in the constructors and cleared in the destructors, without ownership. Either is null while
// its window does not exist, so a caller of Find has to check.
CUIExchangeInven1* g_pExchangeOffer = nullptr;
CUIExchangeInven2* g_pExchangeReceive = nullptr;

// A missing text table or an unknown id gives an empty string, so callers can join the result
// without a null check.
std::string ExchangeText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void ExchangeLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kExchangeFeedbackKind);
}

// Looks the item up afresh on each call. An item that has left the inventory therefore reads as
// null, like an empty slot, where a stored pointer would dangle.
HalixItem* FindExchangeInventoryItem(const HalixID2& id) {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return id.IsNull() || !slots ? nullptr : slots->FindItemByID2(id);
}

// Tested against attribute group 1 of the item; these three values may not be offered.
bool ExchangeItemRefused(int32_t group) {
    return group == 12 || group == 10 || group == 5;
}

// The first control that takes the press; the drag handle (0) keeps where the mouse holds the window.
int ExchangePressedControl(CUIBase& window, int32_t& dragX, int32_t& dragY) {
    CUIControlBase* taken = nullptr;
    if (!window.GetLButtonDownControl(&taken) || !taken) return -1;
    const int index = window.GetControlIndex(taken);
    if (index == 0) GrabWindow(window, dragX, dragY);
    return index;
}

// Follows a held drag handle (and takes the other item window along); then the hovered slot, -1 for none.
// Answers whether the mouse is over the window.
bool ExchangeMoveWithMouse(CUIBase& window, int32_t dragX, int32_t dragY, int32_t partnerId,
                           CUIWindowMgr* windows, int firstSlot, int slotCount, int32_t& hovered) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (const CUIControlBase* handle = window.GetControl(0); handle && handle->m_Pressed && input) {
        // Subtracting the grip offset keeps the same point of the window under the mouse: with the
        // mouse at 500 and a grip of 20, the left edge goes to 480. The partner gets the corner
        // after snapping, so switching windows does not make them jump.
        int x = input->GetMouseX() - dragX, y = input->GetMouseY() - dragY;
        SnapWindowPosToScreen(x, y, window.m_Width, window.m_Height);
        window.SetPosition(x, y);
        if (CUIBase* partner = windows ? windows->FindWindowById(partnerId) : nullptr)
            partner->SetPosition(x, y);
    }
    hovered = -1;
    // The first hovered control ends the search. With the offer window's values (first slot 2,
    // five slots), control 4 gives slot 2, while control 7 leaves the slot at -1 but still answers
    // true.
    for (int i = 0; i < window.GetControlCount(); ++i) {
        CUIControlBase* control = window.GetControl(i);
        if (!control || !control->OnMouseHover()) continue;
        if (i >= firstSlot && i < firstSlot + slotCount) hovered = i - firstSlot;
        return true;
    }
    return window.IsMouseOver();
}

// Accepts a null item and draws nothing, so the draw loops can pass empty slots straight in.
void DrawExchangeItemAt(HalixItem* item, const CUIControlBase* slot) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !slot || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, slot->m_X, slot->m_Y, 2);
    // A stack of one shows no number. For a slot at (100, 200) the number's box runs from (102,
    // 220) to (130, 230).
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() >= 2) {
        const RECT rect{slot->m_X + 2, slot->m_Y + 20, slot->m_X + 30, slot->m_Y + 30};
        fonts->PutStringToRect(2, rect, 7, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
    }
}

void ShowExchangeTooltip(HalixItem* item) {
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance(); catalogue && item)
        catalogue->ShowItemToolTip(item, 1, 1, 0, 0, -1);
}

// Back controls go first so that the front controls are painted over them. Item icons have to be
// drawn after this call or the slots would cover them.
void DrawExchangeLists(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

// Switched on by a positive count in 0x144F and off by a page reply whose total is 0. Nothing
// happens while the minimap strip does not exist.
void SetExchangeMark(bool waiting) {
    if (CUIMiniMapSub* strip = CUIMiniMapSub::Find()) strip->m_ExchangeMark = waiting ? 1 : 0;
}

void RemoveExchangePending(uint16_t id) {
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(id);
}

}  // namespace

// ---- the offer window ----

CUIExchangeInven1::CUIExchangeInven1(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // Registered before the layout loads, so Find answers this window even when loading fails.
    g_pExchangeOffer = this;
    if (!LoadCountedLayout(*this, "08_Exchange_Inv_1.ui", kControlCount)) return;
    // Centring needs the window's width and height, so it comes after the layout has loaded: 1024
    // wide with a 300 wide window gives x = 362.
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUIExchangeInven1::~CUIExchangeInven1() {
    // The comparison keeps the destruction of an older window from unregistering a newer one.
    if (g_pExchangeOffer == this) g_pExchangeOffer = nullptr;
}

CUIExchangeInven1* CUIExchangeInven1::Find() {
    return g_pExchangeOffer;
}

HalixItem* CUIExchangeInven1::GetSlotItem(int slot) const {
    return slot >= 0 && slot < kSlots ? FindExchangeInventoryItem(m_Items[static_cast<size_t>(slot)])
                                      : nullptr;
}

// The id is cleared even when its item is no longer found, so no stale id stays in a slot.
void CUIExchangeInven1::ReleaseItems() {
    for (HalixID2& id : m_Items) {
        if (HalixItem* item = FindExchangeInventoryItem(id)) item->SetInUse(false);
        id = HalixID2();
    }
}

// Meant for an accepted offer only: the items are destroyed, not unlocked. Each one is looked up
// before its id is cleared, since the id is the only link to it.
void CUIExchangeInven1::DeleteItems() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (HalixID2& id : m_Items) {
        if (HalixItem* item = FindExchangeInventoryItem(id); item && slots)
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "ExchangeItem Use");
        id = HalixID2();
    }
}

// Builds a fixed body of 2 + 5 * 55 = 277 bytes. The slots are left as they are; they are emptied
// when the reply accepts the offer, so a refused one is still laid out.
bool CUIExchangeInven1::SendOffer() {
    uint8_t body[kOfferBodySize] = {};
    uint16_t filled = 0;
    for (int i = 0; i < kSlots; ++i) {
        const HalixItem* item = GetSlotItem(i);
        if (!item) continue;
        GR_Item record{};
        item->GetItemGR(&record);
        // Filled records are packed without gaps, whatever slots they came from. With slots 0 and
        // 3 filled, the records go to offsets 2 and 57, and the empty ones start at 112.
        std::memcpy(body + 2 + filled * kRecordSize, &record, kRecordSize);
        ++filled;
    }
    for (int i = filled; i < kSlots; ++i) {
        const GR_Item empty = GR_Item::Empty();
        std::memcpy(body + 2 + static_cast<size_t>(i) * kRecordSize, &empty, kRecordSize);
    }
    // The count goes out low byte first.
    body[0] = static_cast<uint8_t>(filled);
    body[1] = static_cast<uint8_t>(filled >> 8);
    return SendItemMessage(kOfferMessage, body, sizeof body) == 0;
}

// Every refusal comes before the first change, so a refused drop leaves the slot's earlier item in
// place and locked.
bool CUIExchangeInven1::PlaceItem(int slot, HalixItem* item) {
    if (!item || slot < 0 || slot >= kSlots) return false;
    if (item->GetInven() == 0) {
        ExchangeLine(ExchangeText(kExchangeEquippedText));
        return false;
    }
    if (ExchangeItemRefused(item->GetAttribute(kExchangeAttrGroup))) {
        ExchangeLine(ExchangeText(kExchangeRefusedText));
        return false;
    }
    // Already laid out (here or in another window): one item never fills two slots.
    if (item->IsInUse()) return false;
    // The replaced item must be unlocked here: once its id is overwritten, this window can no
    // longer reach it to do so.
    if (HalixItem* old = GetSlotItem(slot)) old->SetInUse(false);
    item->SetInUse(true);
    m_Items[static_cast<size_t>(slot)] = item->GetID();
    return true;
}

bool CUIExchangeInven1::OnLButtonDown() {
    return ExchangePressedControl(*this, m_DragX, m_DragY) >= 0;
}

// Buttons and slots are told apart by the kind of release: OnLButtonUp taking it means a button
// action or a plain click, while OnLButtonUpInside catches an item dropped on a slot.
bool CUIExchangeInven1::OnLButtonUp() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (i == kClose && m_pWindows) {
                m_pWindows->CloseWindowById(kWindowId);
            } else if (i == kToReceive && m_pWindows) {
                // Has to be set before the close, because Hide reads it to decide whether the
                // laid-out items are unlocked. Without it, a look at the receive window would
                // empty the offer.
                m_bKeep = true;
                m_pWindows->CloseWindowById(kWindowId);
                m_pWindows->OpenWindowById(CUIExchangeInven2::kWindowId, 0);
            } else if (i == kToConfirm && m_pWindows &&
                       m_pWindows->FindWindowById(CUIExchangeMsgBox::kWindowId)) {
                m_pWindows->OpenWindowById(CUIExchangeMsgBox::kWindowId, 0);
            }
            return true;
        }
        if (i < kFirstSlot || i >= kFirstSlot + kSlots || !control->OnLButtonUpInside()) continue;
        HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
        if (!held) continue;
        if (held->GetInven() == 0) {
            ExchangeLine(ExchangeText(kExchangeEquippedText));
            return false;
        }
        PlaceItem(i - kFirstSlot, held);
    }
    // A drop answers false even when the item was placed; only a control that took the release
    // answers true. The held item is not cleared from the mouse here.
    return false;
}

bool CUIExchangeInven1::OnLButtonDblClk() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDblClkControl(&taken) || !taken) return false;
    // Other controls fall outside the range: the close button (1) gives -1 and the button to the
    // receive window (7) gives 5, so both leave the slots alone.
    const int slot = GetControlIndex(taken) - kFirstSlot;
    if (slot >= 0 && slot < kSlots) {
        // Double-clicking a slot takes its item out of the offer and makes it usable elsewhere
        // again.
        if (HalixItem* item = GetSlotItem(slot)) item->SetInUse(false);
        m_Items[static_cast<size_t>(slot)] = HalixID2();
    }
    return true;
}

bool CUIExchangeInven1::OnMouseMove() {
    return ExchangeMoveWithMouse(*this, m_DragX, m_DragY, CUIExchangeInven2::kWindowId, m_pWindows,
                                 kFirstSlot, kSlots, m_Hovered);
}

void CUIExchangeInven1::Draw() {
    DrawExchangeLists(*this);
    for (int i = 0; i < kSlots; ++i) DrawExchangeItemAt(GetSlotItem(i), GetControl(kFirstSlot + i));
    // Drawn last so that the tooltip lies over the icons.
    if (m_Hovered >= 0) ShowExchangeTooltip(GetSlotItem(m_Hovered));
}

void CUIExchangeInven1::Show() {
    m_bKeep = false;
    CUIBase::Show();
}

void CUIExchangeInven1::Hide() {
    // An ordinary close gives the items back; the switch to the receive window does not. The flag
    // serves for one hide and is then reset.
    if (!m_bKeep) ReleaseItems();
    m_bKeep = false;
    CUIBase::Hide();
}

void CUIExchangeInven1::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // The controls are arranged again after the window has its new position, so they follow it.
    ArrangeControls();
}

// ---- the confirmation box ----

CUIExchangeMsgBox::CUIExchangeMsgBox(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "08_MSGBOX.ui", kControlCount);
}

void CUIExchangeMsgBox::OpenWebShop() {
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // No variable manager and an empty setting are handled alike: one log line, and no browser.
    const std::string address = variables ? variables->GetString(kExchangeWebShopSetting) : std::string();
    if (address.empty()) {
        ClientLogOnce("exchange.webshop", "exchange: no %s configured; the web shop is not opened",
                      kExchangeWebShopSetting);
        return;
    }
    win32::ShellExecuteOpen(address);
}

bool CUIExchangeMsgBox::OnLButtonDown() {
    CUIControlBase* taken = nullptr;
    return GetLButtonDownControl(&taken) && taken;
}

bool CUIExchangeMsgBox::OnLButtonUp() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    switch (GetControlIndex(taken)) {
        case kWebShop:
            OpenWebShop();
            break;
        case kSend: {
            const uint32_t now = win32::timeGetTime();
            // The unsigned difference stays right when the millisecond clock wraps: a last send at
            // 0xFFFFFF00 and now at 0x00000100 gives 512, which is still too soon. A gap of 3000
            // is refused, 3001 passes.
            if (m_LastSend != 0 && now - m_LastSend < kSendInterval) break;
            if (CUIExchangeInven1* offer = CUIExchangeInven1::Find()) offer->SendOffer();
            // 0 means never: a send at the clock's very start still counts.
            m_LastSend = now ? now : 1;
            break;
        }
        case kCancel:
            // Unlocks the items directly instead of relying on the offer window's Hide, which
            // would not do it if that window is already hidden with its items kept.
            if (CUIExchangeInven1* offer = CUIExchangeInven1::Find()) offer->ReleaseItems();
            if (m_pWindows) {
                const CUIBase* offer = m_pWindows->FindWindowById(CUIExchangeInven1::kWindowId);
                // The box can stand over either item window, so the visible offer window is
                // closed, or else the receive window.
                m_pWindows->CloseWindowById(offer && offer->IsVisible() ? CUIExchangeInven1::kWindowId
                                                                        : CUIExchangeInven2::kWindowId);
                m_pWindows->CloseWindowById(kWindowId);
            }
            break;
        default:
            break;
    }
    return true;
}

bool CUIExchangeMsgBox::OnMouseMove() {
    bool hovered = false;
    // Does not stop at the first hit, so each control gets its hover call.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseHover()) hovered = true;
    return hovered || IsMouseOver();
}

void CUIExchangeMsgBox::Draw() {
    DrawExchangeLists(*this);
}

void CUIExchangeMsgBox::Show() {
    CUIBase::Show();
    SetControlText(*this, kText, ExchangeText(kExchangeConfirmText) + "\n");
}

void CUIExchangeMsgBox::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- the receive window ----

CUIExchangeInven2::CUIExchangeInven2(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    g_pExchangeReceive = this;
    if (!LoadCountedLayout(*this, "08_Exchange_Inv_2.ui", kControlCount)) return;
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUIExchangeInven2::~CUIExchangeInven2() {
    // Goes through ForgetItem rather than leaving it to the array, so the mouse drops a held item
    // before that item is freed.
    for (int i = 0; i < kSlots; ++i) ForgetItem(i);
    if (g_pExchangeReceive == this) g_pExchangeReceive = nullptr;
}

CUIExchangeInven2* CUIExchangeInven2::Find() {
    return g_pExchangeReceive;
}

// The pointer is only lent. It ends with the next LoadPage, or with RemoveTakenItem for that slot.
HalixItem* CUIExchangeInven2::GetPageItem(int index) const {
    return index >= 0 && index < kSlots ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

// The one way items leave the page. The index must already be in 0-9, as it is not checked here.
void CUIExchangeInven2::ForgetItem(int index) {
    std::unique_ptr<HalixItem>& item = m_Items[static_cast<size_t>(index)];
    if (!item) return;
    // The mouse may still hold it on its way to the inventory.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->m_pHeldItem == item.get())
        mouse->ResetHeld();
    item.reset();
}

// The page, the time and the flag are stored only after a successful send, so a failed one does
// not start the wait. The flag tells "never asked" apart from a request made at clock value 0.
bool CUIExchangeInven2::RequestPage(int32_t page, bool limited) {
    const uint32_t now = win32::timeGetTime();
    const uint32_t elapsed = now - m_LastRequest;
    if (limited && m_bRequested && elapsed < kRequestInterval) {
        // Shown as minutes and seconds: 12000 ms after the last request, 18000 are left, which
        // gives 0 and 18.
        const uint32_t left = kRequestInterval - elapsed;
        char text[512] = {};
        if (g_pTextTable)
            g_pTextTable->FormatText(kExchangeWaitText, text, sizeof text, "%d,%d",
                                     static_cast<int>(left / 60000), static_cast<int>(left / 1000 % 60));
        ExchangeLine(text);
        return false;
    }
    const uint8_t body = static_cast<uint8_t>(page);
    if (SendItemMessage(kPageMessage, &body, sizeof body) != 0) return false;
    m_RequestedPage = page;
    m_LastRequest = now;
    m_bRequested = true;
    return true;
}

void CUIExchangeInven2::LoadPage(const std::vector<uint8_t>& body) {
    // The old items go before any check, so a short reply or an empty list leaves the page blank.
    for (int i = 0; i < kSlots; ++i) ForgetItem(i);
    if (body.size() < kPageReplySize) return;
    ByteReader r(body.data(), body.size());
    // Byte 0 is the result, which the read function has already checked. The total follows in
    // bytes 1-2 and the records start at byte 3.
    r.Seek(1);
    const int32_t total = r.U16();
    if (total == 0) return;
    // Rounds up: 23 items make (23 + 9) / 10 = 3 pages.
    m_PageCount = (total + kSlots - 1) / kSlots;
    // A reply for a page past the last (the total shrank meanwhile) shows the last.
    m_CurrentPage = std::clamp(m_RequestedPage, 1, m_PageCount);
    m_Total = total;
    int used = kSlots;
    // The last page may be partly filled: 23 items leave 3 for page 3, while 20 leave no remainder
    // and page 2 keeps all 10.
    if (m_CurrentPage == m_PageCount && total % kSlots != 0) used = total % kSlots;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    for (int i = 0; i < used && catalogue; ++i) {
        // Record 2 starts at 3 + 2 * 55 = 113. The size check above covers all ten records, used
        // or not.
        const GR_Item record = ReadItemRecordAt(r, 3 + static_cast<size_t>(i) * 55);
        std::unique_ptr<HalixItem> item(catalogue->CreateItemFromGR(record));
        // A record that yields no item leaves its slot empty; later items keep their own index,
        // which RemoveTakenItem relies on.
        if (!item) continue;
        item->SetCurStack(record.stack, "Get Exchange Item");
        m_Items[static_cast<size_t>(i)] = std::move(item);
    }
}

void CUIExchangeInven2::RemoveTakenItem(int32_t index, uint32_t itemType) {
    if (index < 0 || index >= kSlots) return;
    const HalixItem* item = m_Items[static_cast<size_t>(index)].get();
    // Another page may have been loaded since the item was picked up; the type check keeps a
    // different item now at this index from being removed.
    if (!item || item->GetID().m_Type != itemType) return;
    ForgetItem(index);
    m_Total = std::max(0, m_Total - 1);
}

// The page keeps ownership and the mouse gets a plain pointer plus the slot index, which is why
// ForgetItem has to check the mouse. Nothing is sent to the server here.
void CUIExchangeInven2::PickUpItem(int index) {
    HalixItem* item = GetPageItem(index);
    if (!item || item->IsInUse()) return;
    const CItemScript* script = item->GetScript();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!script || !mouse) return;
    if (!script->m_Sound1.empty()) Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    mouse->PickUpItem(item, kExchangeHeldKind);
    mouse->SetSourcePage(0);
    mouse->SetSourceSlot(index);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && catalogue)
        cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
}

bool CUIExchangeInven2::OnLButtonDown() {
    const int index = ExchangePressedControl(*this, m_DragX, m_DragY);
    if (index >= kFirstSlot && index < kFirstSlot + kSlots) PickUpItem(index - kFirstSlot);
    return index >= 0;
}

bool CUIExchangeInven2::OnLButtonUp() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    switch (GetControlIndex(taken)) {
        case kClose:
            // The offer window may be hidden with its items kept and locked, so closing from this
            // side has to unlock them.
            if (CUIExchangeInven1* offer = CUIExchangeInven1::Find()) offer->ReleaseItems();
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
            break;
        // Nothing is released here, so items laid out earlier are still in the offer when it
        // reopens.
        case kToOffer:
            if (m_pWindows) {
                m_pWindows->CloseWindowById(kWindowId);
                m_pWindows->OpenWindowById(CUIExchangeInven1::kWindowId, 0);
            }
            break;
        case kRefresh:
            RequestPage(m_CurrentPage, true);
            break;
        case kPrevious:
            if (m_CurrentPage > 1) RequestPage(m_CurrentPage - 1, true);
            break;
        case kNext:
            // RemoveTakenItem lowers the total but not the page count, so the target is also
            // capped by the current total. On page 2 of 3, with the total down from 21 to 20, next
            // asks for min(3, 2) = 2.
            if (m_CurrentPage < m_PageCount)
                RequestPage(std::min(m_CurrentPage + 1, (m_Total + kSlots - 1) / kSlots), true);
            break;
        default:
            break;
    }
    return true;
}

bool CUIExchangeInven2::OnMouseMove() {
    return ExchangeMoveWithMouse(*this, m_DragX, m_DragY, CUIExchangeInven1::kWindowId, m_pWindows,
                                 kFirstSlot, kSlots, m_Hovered);
}

void CUIExchangeInven2::Draw() {
    // Set before the lists are drawn, because the page text is itself one of the controls.
    SetControlText(*this, kPageText, std::to_string(m_CurrentPage) + "/" + std::to_string(m_PageCount));
    DrawExchangeLists(*this);
    for (int i = 0; i < kSlots; ++i) DrawExchangeItemAt(GetPageItem(i), GetControl(kFirstSlot + i));
    if (m_Hovered >= 0) ShowExchangeTooltip(GetPageItem(m_Hovered));
}

void CUIExchangeInven2::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- read functions ----

int Unflat_1451(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "exchange offer");
    // Done before the body is looked at, so even an unusable reply ends the wait for this message.
    RemoveExchangePending(CUIExchangeInven1::kOfferMessage);
    if (body.empty()) return 0;
    CUIExchangeInven1* offer = CUIExchangeInven1::Find();
    // On an error the items stay laid out and locked, so the player can send again or cancel.
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
    } else if (offer) {
        // DeleteItems already clears the ids, so ReleaseItems then finds only empty slots.
        offer->DeleteItems();
        offer->ReleaseItems();
    }
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->CloseWindowById(CUIExchangeMsgBox::kWindowId);
    return 0;
}

int Unflat_1450(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUIExchangeInven2::kPageReplySize, "exchange page");
    RemoveExchangePending(CUIExchangeInven2::kPageMessage);
    if (body.empty()) return 0;
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    // The window may not exist when the reply comes. The total is therefore read again below from
    // the body, and the mark goes out either way.
    if (CUIExchangeInven2* receive = CUIExchangeInven2::Find()) receive->LoadPage(body);
    ByteReader r(body.data(), body.size());
    r.Seek(1);
    if (r.U16() == 0) SetExchangeMark(false);
    return 0;
}

int Unflat_144F(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 4, "exchange count");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // Only switches the mark on: a count of 0 leaves it as it is. No pending entry is removed,
    // unlike in the other two read functions.
    if (r.I32() > 0) SetExchangeMark(true);
    return 0;
}

// Ties the three message ids to their read functions; a further exchange message needs its own row
// here.
int RegisterExchangeMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x144F, nullptr, nullptr, "Unflat_144F", Unflat_144F},
        {0x1450, nullptr, nullptr, "Unflat_1450", Unflat_1450},
        {0x1451, nullptr, nullptr, "Unflat_1451", Unflat_1451},
    };
    return RegisterMessageFunctions(kFunctions);
}
