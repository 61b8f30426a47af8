/*
 * Runs a search through players' shop offers, from the typed name to the ticket spent on one
 * offer. RequestSearch sends the name; Unflat_1D0D hands the reply to SetResults or ShowMessage,
 * and DrawRows shows a scrolled slice of the stored list. Sorting reorders that list in place, and
 * the selection is an index into it. AskUseTicket only asks, UseTicket sends the request and marks
 * the ticket busy, and Unflat_144A ends the wait through OnTicketUseResult or ReleaseTicket. The
 * replies find the window through one global pointer and are dropped when there is no window.
 */
#include "windows/npc/CUITradeSearch.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/ReceiveRecords.h"
#include "tables/CItemScript.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kSearchChatKind = 6;
constexpr int kTicketChatKind = 12;
constexpr int32_t kSearchNoSelectionText = 4504;
constexpr int32_t kSearchNoTicketText = 4507;
constexpr int32_t kSearchAskTicketText = 4503;
constexpr int32_t kSearchPvPText = 993;
constexpr uint32_t kFixedPvPFeature = 25;
constexpr int32_t kSearchNoRegionText = 6118;
constexpr int32_t kSearchTradeTryError = 20;

// Set by the constructor and cleared by the destructor; the message handlers must test it for null
// before use.
CUITradeSearch* g_pTradeSearch = nullptr;

// An unknown id gives an empty string, because building a std::string from a null pointer is
// undefined behaviour.
std::string SearchText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void SearchLine(const std::string& text, int kind = kSearchChatKind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

const RegionEntry* SearchRegion(uint32_t place) {
    return g_pRegionTable ? g_pRegionTable->GetRegion(place) : nullptr;
}

// An unknown place gives an empty name, so SortByPlace and PlaceText test SearchRegion first to
// tell the cases apart.
std::string RegionName(uint32_t place) {
    const RegionEntry* region = SearchRegion(place);
    return region ? region->displayName : std::string();
}

// With feature 25 the fixed PvP mode (3) also keeps the tickets shut.
bool InFixedPvPMode(CPlayer& player) {
    CClientPvPSystem* pvp = player.GetPvPSystem();
    return CFeatureSwitch::Instance().IsEnabled(kFixedPvPFeature) && pvp &&
           pvp->GetModeTimer().GetMode() == CPvPModeTimer::kFixed;
}

// There is room for one item, so one ticket at most comes back; the pointer stays null when none
// is found.
HalixItem* FirstTicket(HalixItemSlotManager& slots) {
    HalixItem* ticket = nullptr;
    slots.CollectItemsOfKind(CUITradeSearch::kTicketKind, &ticket, 1, HalixItemSlotManager::kNoFilter, 0,
                             HalixItemSlotManager::kNoFilter, 0);
    return ticket;
}

}  // namespace

// The feature is read here and fixes the layout for the window's life. Five rows of five children
// fill controls 11 to 35 and the scroll bar is 36, which makes 37 in the plain layout. The ticket
// layout adds the ticket button 37 and the row buttons 38 to 42, 43 in all.
CUITradeSearch::CUITradeSearch(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    g_pTradeSearch = this;
    const bool tickets = CFeatureSwitch::Instance().IsEnabled(kTicketFeature);
    if (!LoadCountedLayout(*this, tickets ? "07_Trade_Search.ui" : "Trade_Search.ui",
                           tickets ? kTicketControlCount : kPlainControlCount))
        return;
    m_TicketLayout = tickets ? 1 : 0;
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
    // Comes after SetPosition, since the edit control is created from the child's coordinates as
    // they stand at this moment.
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit)))
        edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, kSearchLimit);
}

CUITradeSearch::~CUITradeSearch() {
    // ClearResults writes to the controls, so it has to run here, before the base class
    // destructor.
    ClearResults();
    if (g_pTradeSearch == this) g_pTradeSearch = nullptr;
}

CUITradeSearch* CUITradeSearch::Find() {
    return g_pTradeSearch;
}

void CUITradeSearch::SetSearchText(const std::string& text) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text.c_str());
}

std::string CUITradeSearch::GetSearchText() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
    const EditControlClass* input = edit ? edit->GetEditControl() : nullptr;
    if (!input) return std::string();
    char text[EditTextInputClass::kTextBytes] = {};
    const int length = input->GetText(text);
    // A negative length cast straight to size_t would become a huge count, so anything below zero
    // is taken as empty.
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

int32_t CUITradeSearch::GetScrollPosition() const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
    return bar ? bar->m_Position : 0;
}

void CUITradeSearch::ResetScrollBar() {
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar)))
        bar->SetRange(0, m_Count, kRows, 0);
}

// The name goes out in a fixed block of 25 bytes: up to 24 of text and zeros after it, so a
// terminator is always there. Trailing spaces are cut before the length test, so 24 letters and
// two spaces still pass. True only says that the send call returned 0; the offers come later.
bool CUITradeSearch::RequestSearch() {
    std::string text = GetSearchText();
    if (text.empty()) return false;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.size() > static_cast<size_t>(kSearchLimit)) {
        ShowMessage(24);
        return false;
    }
    uint8_t body[kSearchLimit + 1] = {};
    std::memcpy(body, text.data(), text.size());
    return SendItemMessage(kSearchMessage, body, sizeof body) == 0;
}

// Every code ends in ClearResults, so a failed search also empties the typed text and a refused
// ticket drops the list. SetResults passes 23 for a reply without offers. A code with no text of
// its own is shown as a number behind text 1905211.
void CUITradeSearch::ShowMessage(int32_t code) {
    if (code == 22 || code == 24) {
        SearchLine(SearchText(2322));
    } else if (code == 23) {
        SearchLine(SearchText(2323));
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice06.wav");
    } else {
        SearchLine(SearchText(1905211) + std::to_string(code));
    }
    ClearResults();
}

void CUITradeSearch::ClearResults() {
    for (Result& result : m_Results) {
        // The mouse handler has to forget the item before the next statement destroys it, or it
        // could keep a dangling pointer.
        if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && result.item)
            mouse->ForgetItem(result.item.get());
        result = Result{};
    }
    // The count is zeroed before ResetScrollBar, which takes its range from it. The sort
    // directions and the remembered ticket are left alone, since a ticket request may still be
    // waiting for its answer.
    m_Count = 0;
    m_Hovered = -1;
    m_Selected = -1;
    m_SelectedRow = -1;
    m_Received = 0;
    SetSearchText("");
    ResetScrollBar();
    // Draw skips DrawRows until new results arrive, so the row texts must be blanked here or the
    // old offers would stay visible.
    for (int k = 0; k < kRows; ++k) {
        for (int field = 1; field < kRowStride; ++field)
            SetControlText(*this, kFirstRow + kRowStride * k + field, "");
        SetSellerText(k, "");
    }
}

void CUITradeSearch::SetSellerText(int row, const std::string& seller) {
    // Field 2 of a row is the seller: row 3 gives 11 + 5 * 3 + 2 = 28.
    const int index = kFirstRow + kRowStride * row + 2;
    // With the ticket layout the seller's text box is child 3 of the row's seller button.
    if (m_TicketLayout) {
        CUIControlBase* button = GetControl(index);
        if (auto* box = dynamic_cast<CUIControlTextBox*>(button ? button->GetChild(3) : nullptr))
            box->SetText(seller.c_str());
    } else {
        SetControlText(*this, index, seller);
    }
}

// The body is a result code, a count and records of 88 bytes, the first at 2 and the second at 90.
// Within a record the seller name is at 0, the item at 21, the price at 76 and the place at 84.
// The size test covers 20 full records, so the loop needs no bounds checks of its own.
void CUITradeSearch::SetResults(const std::vector<uint8_t>& body) {
    if (body.size() < kReplySize) return;
    const int count = body[1];
    if (count == 0) {
        ShowMessage(23);
        return;
    }
    ClearResults();
    m_Received = 1;
    if (count > kResults) ClientLog("trade search: result count %d cut to %d", count, kResults);
    // The count is a byte and may be as high as 255; the cap keeps the loop inside both m_Results
    // and the body.
    m_Count = count < kResults ? count : kResults;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    ByteReader r(body.data(), body.size());
    for (int i = 0; i < m_Count; ++i) {
        const size_t at = 2 + static_cast<size_t>(i) * kRecordSize;
        Result& result = m_Results[static_cast<size_t>(i)];
        // A name may fill its 21 bytes without a closing zero, so the scan also stops at the end
        // of the field.
        size_t length = 0;
        while (length < kSellerBytes && body[at + length] != 0) ++length;
        result.seller.assign(reinterpret_cast<const char*>(body.data() + at), length);
        const GR_Item record = ReadItemRecordAt(r, at + kSellerBytes);
        if (catalogue) result.item.reset(catalogue->CreateItemFromGR(record));
        // The seek makes the price independent of where reading the item record left off. The low
        // half comes first: low 5 and high 1 give 4294967301.
        r.Seek(at + 76);
        const uint64_t low = r.U32();
        const uint64_t high = r.U32();
        result.price = static_cast<int64_t>((high << 32) | low);
        result.place = r.U32();
    }
    ResetScrollBar();
}

// An exchange sort over the filled part of the list, at most 20 entries. Each column has its own
// direction flag, turned after each pass; the flags start at 0, so the first click sorts
// descending and the next ascending. The predicate must be a strict less-than, because j starts at
// i and an entry must not be swapped with itself. With fewer than two offers the flag is not
// turned.
template <typename Before>
void CUITradeSearch::Sort(int flag, Before before) {
    if (m_Count < 2) return;
    const bool ascending = m_SortAscending[static_cast<size_t>(flag)] != 0;
    for (int i = 0; i < m_Count - 1; ++i)
        for (int j = i; j < m_Count; ++j) {
            Result& a = m_Results[static_cast<size_t>(i)];
            Result& b = m_Results[static_cast<size_t>(j)];
            // Descending swaps when a sorts before b: prices 10 and 30 become 30 and 10.
            if (ascending ? !before(b, a) : !before(a, b)) continue;
            std::swap(a, b);
        }
    // The selection is a place in the list: it stays there, on whatever offer now lies there.
    m_SortAscending[static_cast<size_t>(flag)] = ascending ? 0 : 1;
}

void CUITradeSearch::SortByItemName() {
    // An offer without an item counts as having an empty name, so a descending pass puts it last.
    Sort(0, [](const Result& a, const Result& b) {
        return (a.item ? a.item->GetItemName() : std::string()) <
               (b.item ? b.item->GetItemName() : std::string());
    });
}

void CUITradeSearch::SortBySeller() {
    Sort(1, [](const Result& a, const Result& b) { return a.seller < b.seller; });
}

void CUITradeSearch::SortByPlace() {
    Sort(2, [](const Result& a, const Result& b) {
        // Names decide only when both places are known; otherwise the place numbers are compared.
        if (!SearchRegion(a.place) || !SearchRegion(b.place)) return a.place < b.place;
        return RegionName(a.place) < RegionName(b.place);
    });
}

void CUITradeSearch::SortByPrice() {
    Sort(3, [](const Result& a, const Result& b) { return a.price < b.price; });
}

// Turns a visible row into an index in the whole list: scroll position 5 and row 2 select offer 7.
// A row below the last offer leaves the selected offer as it was.
void CUITradeSearch::SelectRow(int row) {
    if (row < 0 || row >= kRows) return;
    const int previous = m_Selected;
    m_SelectedRow = row;
    m_Selected = GetScrollPosition() + row;
    if (m_Selected != previous && m_Selected >= m_Count) m_Selected = previous;
}

// Puts the question in a message box and sends nothing. UseTicket repeats the selection and ticket
// checks, as both can change while the box is open.
void CUITradeSearch::AskUseTicket() {
    if (m_Selected < 0 || m_Selected >= m_Count) {
        SearchLine(SearchText(kSearchNoSelectionText));
        return;
    }
    const Result& offer = m_Results[static_cast<size_t>(m_Selected)];
    // An offer in an unknown region ends here without a box or a message.
    if (!SearchRegion(offer.place)) return;
    char text[512] = {};
    if (g_pTextTable)
        g_pTextTable->FormatText(kSearchAskTicketText, text, sizeof text, "%s,%s",
                                 RegionName(offer.place).c_str(), offer.seller.c_str());
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || !FirstTicket(*slots)) {
        SearchLine(SearchText(kSearchNoTicketText), kTicketChatKind);
        return;
    }
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box =
        boxes ? boxes->ShowMessageBox(0, kConfirmBoxKind, HalixID2(), 0, 0, 0, 0, text, true, true, 0.0f)
              : nullptr;
    if (box) box->CenterOnUpperScreen();
}

void CUITradeSearch::CloseConfirmBox() {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kConfirmBoxKind, false);
}

// Sends the request for the selected offer and returns true only when it went out. Nothing is
// marked before the send, so each early return leaves the ticket and the request lock as they
// were.
bool CUITradeSearch::UseTicket() {
    if (m_Selected < 0 || m_Selected >= m_Count) {
        SearchLine(SearchText(kSearchNoSelectionText), kTicketChatKind);
        return false;
    }
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!slots) return false;
    if (HalixItemSlotManager::IsWindow33Shown()) {
        if (catalogue) catalogue->ShowItemTryError(kSearchTradeTryError);
        return false;
    }
    if (CPlayer* player = CPlayer::GetLocalPlayer();
        player && (player->HasPvPFlagBit0() || InFixedPvPMode(*player))) {
        SearchLine(SearchText(kSearchPvPText), kTicketChatKind);
        return false;
    }
    HalixItem* ticket = FirstTicket(*slots);
    if (!ticket) {
        SearchLine(SearchText(kSearchNoTicketText), kTicketChatKind);
        return false;
    }
    if (const int32_t busy = slots->GetBusyError()) {
        HalixItemManager::ShowItemErrorCode(busy);
        return false;
    }
    // A repeated call while an earlier request is unanswered stops here at the latest, without a
    // message.
    if (slots->IsRequestPending() || ticket->IsInUse()) return false;
    // The 31 bytes are the seller name at 0, ticket type at 21, ticket id at 25, inventory at 29
    // and slot at 30. Copying at most 20 bytes keeps the last byte of the name zero.
    uint8_t body[kTicketRequestSize] = {};
    const std::string& seller = m_Results[static_cast<size_t>(m_Selected)].seller;
    std::memcpy(body, seller.data(), seller.size() < kSellerBytes - 1 ? seller.size() : kSellerBytes - 1);
    // Written byte by byte with the low byte first, whatever the machine's own order: 0x00000123
    // goes out as 23 01 00 00.
    const uint32_t words[2] = {ticket->GetID().m_Type, ticket->GetID().m_ID};
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 4; ++i)
            body[kSellerBytes + 4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
    body[29] = static_cast<uint8_t>(ticket->GetInven());
    body[30] = static_cast<uint8_t>(ticket->GetSlot());
    if (!slots->SendPlainRequest(kTicketMessage, body, sizeof body)) return false;
    // Marked and remembered only after a successful send, so a failed one leaves nothing for
    // ReleaseTicket to undo.
    ticket->SetInUse(true);
    m_Ticket = ticket->GetID();
    return true;
}

// The lock is let go only when a ticket is remembered, so a call without one does not end another
// item's request. If the item is gone by now, the lock is still freed. Clearing the id makes a
// second call do nothing.
void CUITradeSearch::ReleaseTicket() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (HalixItem* remembered = slots && !m_Ticket.IsNull() ? slots->FindItemByID2(m_Ticket) : nullptr)
        remembered->SetInUse(false);
    if (slots && !m_Ticket.IsNull()) slots->ReleaseRequest();
    m_Ticket = HalixID2();
}

void CUITradeSearch::OnTicketUseResult(int32_t inven, int32_t slot, int32_t stack, int32_t result) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Whatever the answer, the request is over and the remembered ticket free again.
    ReleaseTicket();
    if (result != 0) {
        ShowMessage(result);
        return;
    }
    // The reply's inventory and slot name the item used up, not the remembered id. The stack value
    // is what remains: 3 sets the stack to 3, 0 deletes the item.
    if (HalixItem* used = slots ? slots->GetItem(inven, slot) : nullptr) {
        used->SetInUse(false);
        slots->ReleaseRequest();
        if (stack > 0)
            used->SetCurStack(stack, "Used Remote BankItem");
        else
            slots->DeleteSlotItem(used, __LINE__, __FILE__, "Used Remote BankItem");
        slots->UpdateWeight();
    }
    // The list stays after a success, so another offer can be chosen at once; only the selection
    // is dropped.
    m_Selected = -1;
    m_SelectedRow = -1;
}

// Place 0 shows nothing, while a number the region table does not know shows text 6118.
std::string CUITradeSearch::PlaceText(uint32_t place) const {
    if (place == 0) return std::string();
    return SearchRegion(place) ? RegionName(place) : SearchText(kSearchNoRegionText);
}

// Writes all rows afresh on each draw, so scrolling and sorting need no text update of their own.
// With 3 offers and no scrolling, rows 3 and 4 get empty texts, which removes what stood there
// before.
void CUITradeSearch::DrawRows() {
    const int scroll = GetScrollPosition();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (int k = 0; k < kRows; ++k) {
        const int index = scroll + k;
        const int base = kFirstRow + kRowStride * k;
        const Result* result =
            index >= 0 && index < m_Count ? &m_Results[static_cast<size_t>(index)] : nullptr;
        std::string name, price;
        if (result && result->item) {
            const CItemScript* script = result->item->GetItemScript(__LINE__, __FILE__);
            name = script ? result->item->GetItemName() : std::string();
            if (const CUIControlBase* icon = GetControl(base); icon && catalogue)
                if (HalixTexture* texture =
                        batcher.GetTexture(catalogue->GetItemIconHandle(result->item.get())))
                    batcher.DrawTexture(texture, icon->m_X, icon->m_Y, 2);
        }
        // A price of zero or less leaves the field blank.
        if (result && result->price > 0) FontClass::FormatMoney(price, result->price);
        SetControlText(*this, base + 1, name);
        SetSellerText(k, result ? result->seller : std::string());
        SetControlText(*this, base + 3, result ? PlaceText(result->place) : std::string());
        SetControlText(*this, base + 4, price);
    }
}

// The order matters: the background comes first, then DrawRows, which draws the icons and sets the
// texts that the control loop draws next. The tool tip comes last.
void CUITradeSearch::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    if (m_Received) DrawRows();
    const bool tickets = m_TicketLayout && CFeatureSwitch::Instance().IsEnabled(kTicketFeature);
    for (int i = 0; i < GetControlCount(); ++i) {
        if (i == kUseTicket && !tickets) continue;
        CUIControlBase* control = GetControl(i);
        // Set on each draw over the button's own pressed state, so the chosen row stays lit after
        // the mouse button is let go.
        if (m_TicketLayout && control && i >= kFirstRowButton && i < kFirstRowButton + kRows)
            control->m_Pressed =
                m_SelectedRow >= 0 && m_Selected >= 0 && i - kFirstRowButton == m_SelectedRow;
        DrawControl(control);
    }
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (m_Hovered >= 0 && m_Hovered < m_Count && catalogue)
        if (HalixItem* item = m_Results[static_cast<size_t>(m_Hovered)].item.get())
            catalogue->ShowItemToolTip(item, 1, 0, 0, 0, 100);
}

// Acts on a control by its number. The seller field also selects its row: for control 23, 23 - 11
// = 12, where 12 % 5 = 2 is the seller field and 12 / 5 = 2 the row. A control without an action
// still returns true.
bool CUITradeSearch::PressControl(int index) {
    const int previous = m_Selected;
    if (index == kClose) {
        CloseWithClick(*this, m_pWindows);
    } else if (index == kSearchButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        RequestSearch();
    } else if (index == kSortName) {
        SortByItemName();
    } else if (index == kSortSeller) {
        SortBySeller();
    } else if (index == kSortPlace) {
        SortByPlace();
    } else if (index == kSortPrice) {
        SortByPrice();
    } else if (index == kUseTicket) {
        if (CFeatureSwitch::Instance().IsEnabled(kTicketFeature)) AskUseTicket();
    } else if (index >= kFirstRowButton && index < kFirstRowButton + kRows) {
        SelectRow(index - kFirstRowButton);
    } else if (index >= kFirstRow && index < kFirstRow + kRows * kRowStride &&
               (index - kFirstRow) % kRowStride == 2) {
        SelectRow((index - kFirstRow) / kRowStride);
    }
    if (m_Selected != previous && m_Selected >= m_Count) m_Selected = previous;
    return true;
}

// True means that the release fell on the window, even if no control used it.
bool CUITradeSearch::OnLButtonUp() {
    if (!CUIBase::IsMouseOver()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // The plain layout's seller text boxes take no clicks of their own: a release over one selects its row.
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    for (int k = 0; k < kRows && index < 0 && input; ++k) {
        const CUIControlBase* seller = GetControl(kFirstRow + kRowStride * k + 2);
        if (seller && seller->HitTest(input->GetMouseX(), input->GetMouseY()))
            index = kFirstRow + kRowStride * k + 2;
    }
    if (index >= 0) PressControl(index);
    return true;
}

bool CUITradeSearch::OnLButtonDown() {
    // Takes the tool tip away on a press; the next mouse move works the hovered offer out again.
    m_Hovered = -1;
    if (!CUIBase::IsMouseOver()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index == kTitleBar) GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

bool CUITradeSearch::OnMouseMove() {
    // The drag is followed before the hover tests, so that they run against the window's new
    // place.
    FollowDragHandle(*this, GetControl(kTitleBar), m_DragX, m_DragY);
    m_Hovered = -1;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // Only field 0 of a row is an icon. Control 21 gives 21 - 11 = 10, the icon of row 2; at
        // scroll position 3 that is offer 5.
        const bool icon =
            i >= kFirstRow && i < kFirstRow + kRows * kRowStride && (i - kFirstRow) % kRowStride == 0;
        // OnMouseHover stands before the icon test so that every control gets the call; swapped,
        // the others would miss it.
        if (control && control->OnMouseHover() && icon)
            m_Hovered = GetScrollPosition() + (i - kFirstRow) / kRowStride;
    }
    return CUIBase::IsMouseOver();
}

bool CUITradeSearch::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kScrollBar);
    const bool taken = bar && bar->OnMouseWheel(delta);
    // Scrolling can bring another offer under a resting mouse, so the hover is worked out again.
    OnMouseMove();
    return taken;
}

void CUITradeSearch::Show() {
    CUIBase::Show();
    m_Hovered = -1;
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    // Keeps the bar's position, unlike ResetScrollBar, which goes back to 0.
    if (bar) bar->SetRange(0, m_Count, kRows, bar->m_Position);
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit))) edit->SetFocus();
}

// The question is closed before the list it refers to is cleared. A ticket already sent stays
// remembered, and its answer releases it even while the window is hidden.
void CUITradeSearch::Hide() {
    m_Hovered = -1;
    CloseConfirmBox();
    ClearResults();
    CUIBase::Hide();
}

// Also goes through SetPosition, because the children are arranged there.
void CUITradeSearch::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    SetPosition(x, y);
}

void CUITradeSearch::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- read functions ----

int Unflat_1D0D(CPacketReader* reader) {
    // Ties the received record to the size SetResults relies on, 2 + 20 * 88 bytes, so a change to
    // one alone does not compile.
    static_assert(TradeSearchRecord::kSize == CUITradeSearch::kReplySize);
    const std::vector<uint8_t> body = ReadItemRecordBody<TradeSearchRecord>(reader, "trade search");
    CUITradeSearch* search = CUITradeSearch::Find();
    if (body.empty() || !search) return 0;
    if (body[0] != 0)
        search->ShowMessage(body[0]);
    else
        search->SetResults(body);
    return 0;
}

int Unflat_144A(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUITradeSearch::kTicketReplySize, "trade search ticket");
    CUITradeSearch* search = CUITradeSearch::Find();
    if (!search) return 0;
    if (body.empty()) {
        // A cut answer uses nothing up, but the ticket it answers is free again.
        search->ReleaseTicket();
        return 0;
    }
    // Bytes 9, 10 and 11 are the ticket's inventory, slot and remaining stack; byte 0 is the
    // result.
    search->OnTicketUseResult(body[9], body[10], body[11], body[0]);
    return 0;
}

// The handlers look the window up when a reply arrives, so registration does not need one to
// exist.
int RegisterTradeSearchMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D0D, nullptr, nullptr, "Unflat_1D0D", Unflat_1D0D},
        {0x144A, nullptr, nullptr, "Unflat_144A", Unflat_144A},
    };
    return RegisterMessageFunctions(kFunctions);
}
