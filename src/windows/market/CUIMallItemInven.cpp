/*
 * Runs the windows over the event-item and item-mall storages and handles the messages that fill
 * those storages. The windows own no items: drawing and picking up ask Storage() for the local
 * storage again, so a storage replaced by a count message is seen at the next draw. A count
 * message resets the storage and, unless the mall is paged, asks for the list, whose reply fills
 * it. The paged mall asks when it is shown or turns a page, and the page reply replaces the
 * storage's content and updates the page numbers.
 */
#include "windows/market/CUIMallItemInven.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "item/CEventItemInven.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/maps/CUIMiniMap.h"

namespace {

constexpr uint32_t kItemMallFeature = 73;
constexpr uint32_t kPagedMallFeature = 156;
constexpr size_t kRecordSize = 55;
// One status byte and ten records of 55 bytes make 551 bytes. The page reply has a two-byte total
// after the status, so its records start at offset 3 and it needs 553.
constexpr size_t kListReplySize = 1 + CUIItemStorageWindow::kCells * kRecordSize;
constexpr size_t kPageReplySize = 3 + CUIItemStorageWindow::kCells * kRecordSize;

// Does not own the window: the constructor sets it and the destructor clears it. The message
// handlers reach the window through Find(), which also checks the feature.
CUIMallItemInvenExt* g_pPagedMall = nullptr;

bool PagedMall() {
    return CFeatureSwitch::Instance().IsEnabled(kPagedMallFeature);
}

// The icon's top-left 32 x 32 in the cell; a stack of two or more gets its count.
void DrawStorageCell(HalixItem* item, const CUIControlBase* cell) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // A null item is an ordinary empty slot, so Draw passes whatever the storage returns without
    // testing it first.
    if (!item || !cell || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item))) {
        const RECT source{0, 0, 32, 32};
        batcher.DrawTextureRect(icon, &source, cell->m_X, cell->m_Y, 2);
    }
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() >= 2) {
        // A strip 30 wide and 10 high near the bottom of the icon: for a cell at (100, 200) it
        // runs from (102, 220) to (132, 230).
        const RECT rect{cell->m_X + 2, cell->m_Y + 20, cell->m_X + 32, cell->m_Y + 30};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
    }
}

// A count announcement's count; 0 for a cut body.
int32_t ReadWaitingCount(CPacketReader* reader, const char* what) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 4, what);
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    return r.I32();
}

// The ten records of a list reply (from offset 1) or a page reply (from offset 3) into the storage.
void FillStorage(CWaitingItemInven& storage, const std::vector<uint8_t>& body, size_t first) {
    // Nothing is emptied here. The page handler clears the storage before calling this, while the
    // list replies go into the storage that the count message has reset.
    ByteReader r(body.data(), body.size());
    for (int i = 0; i < CUIItemStorageWindow::kCells; ++i)
        storage.AddItemFromGR(ReadItemRecordAt(r, first + static_cast<size_t>(i) * kRecordSize));
}

// The storage comes in as a function and is looked up only after the length and status checks
// pass. A cut body or a non-zero status therefore leaves the stored items as they were.
void ReadListReply(CPacketReader* reader, CWaitingItemInven* (*storage)(), const char* what) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kListReplySize, what);
    if (body.empty()) return;
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return;
    }
    if (CWaitingItemInven* into = storage()) FillStorage(*into, body, 1);
}

// These two wrappers exist for the type: a pointer to a function returning a derived pointer does
// not convert to one returning CWaitingItemInven*, so GetLocal cannot be handed to ReadListReply
// directly.
CWaitingItemInven* LocalEventStorage() {
    return CEventItemInven::GetLocal();
}

CWaitingItemInven* LocalMallStorage() {
    return CMallItemInven::GetLocal();
}

}  // namespace

// ---- the shared window ----

CUIItemStorageWindow::CUIItemStorageWindow(int32_t id, CUIWindowMgr* windows, const char* layout,
                                           int controlCount, int firstCell, int32_t heldKind)
    : CUIBase(id), m_pWindows(windows), m_HeldKind(heldKind) {
    LoadWindowLayout(*this, layout);
    // A layout with another number of controls than the code expects makes CanOpen() refuse the
    // window, since the fixed control indexes would then point at the wrong controls.
    if (GetControlCount() != controlCount) m_Openable = 0;
    ArrangeControls();
    // Controls that are not buttons are skipped without leaving a gap, so a slot number is the
    // position among the buttons found and not the control index minus firstCell.
    for (int i = firstCell; i < firstCell + kCells; ++i)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(i))) m_Cells.push_back(button);
}

CUIControlBase* CUIItemStorageWindow::GetCell(int slot) const {
    return slot >= 0 && slot < GetCellCount() ? m_Cells[static_cast<size_t>(slot)] : nullptr;
}

HalixItem* CUIItemStorageWindow::GetCellItem(int slot) const {
    const CWaitingItemInven* storage = Storage();
    // The cell test also bounds the slot: the -1 that CellSlot returns for a control that is no
    // cell never reaches the storage.
    return storage && GetCell(slot) ? storage->GetItem(slot) : nullptr;
}

int CUIItemStorageWindow::CellSlot(const CUIControlBase* control) const {
    if (!control) return -1;
    const auto it = std::find(m_Cells.begin(), m_Cells.end(), control);
    return it == m_Cells.end() ? -1 : static_cast<int>(it - m_Cells.begin());
}

// Puts the item on the mouse without removing it from the storage here. The held kind, page 0 and
// the slot tell whoever handles the release where the item came from. An item already in use or
// without a script record is not picked up.
void CUIItemStorageWindow::PickUp(int slot) {
    HalixItem* item = GetCellItem(slot);
    if (!item || item->IsInUse()) return;
    const CItemScript* script = item->GetScript();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!script || !mouse) return;
    if (!script->m_Sound1.empty()) Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    mouse->PickUpItem(item, m_HeldKind);
    mouse->SetSourcePage(0);
    mouse->SetSourceSlot(slot);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && catalogue)
        cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
}

bool CUIItemStorageWindow::OnLButtonDown() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    if (GetControlIndex(taken) == kDragBar) GrabWindow(*this, m_DragX, m_DragY);
    if (const int slot = CellSlot(taken); slot >= 0) PickUp(slot);
    return true;
}

// A click on any control counts as handled, even when OnOwnButton does not know the index, because
// its result is not passed on.
bool CUIItemStorageWindow::OnLButtonUp() {
    CUIControlBase* clicked = nullptr;
    if (!GetLButtonUpControl(&clicked) || !clicked) return false;
    const int index = GetControlIndex(clicked);
    if (index == kClose)
        CloseWithClick(*this, m_pWindows);
    else
        OnOwnButton(index);
    return true;
}

// Double clicks and right clicks start nothing here; the handlers only report whether they were
// taken. CellSlot gives -1 for null, so no separate null test is needed.
bool CUIItemStorageWindow::OnLButtonDblClk() {
    CUIControlBase* clicked = nullptr;
    return GetLButtonDblClkControl(&clicked) && CellSlot(clicked) >= 0;
}

// The press is taken over any control, but the release in OnRButtonUp only over a cell.
bool CUIItemStorageWindow::OnRButtonDown() {
    CUIControlBase* taken = nullptr;
    return GetRButtonDownControl(&taken) && taken;
}

bool CUIItemStorageWindow::OnRButtonUp() {
    CUIControlBase* clicked = nullptr;
    return GetRButtonUpControl(&clicked) && CellSlot(clicked) >= 0;
}

bool CUIItemStorageWindow::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragBar), m_DragX, m_DragY);
    // Each control is told about the move, not just the one under the mouse, so a control the
    // mouse has left gets the call as well.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return false;
}

// Painting order decides what covers what: background, item icons, the window's controls, the
// derived window's extras, and the tooltip last.
void CUIItemStorageWindow::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    const CWaitingItemInven* storage = Storage();
    // The smaller of the two counts bounds the loop, so a layout with only 8 button cells draws 8
    // slots. Without a storage it is 0 and the window is drawn with empty cells.
    const int shown = storage ? std::min(CWaitingItemInven::kSlots, GetCellCount()) : 0;
    for (int slot = 0; slot < shown; ++slot) DrawStorageCell(storage->GetItem(slot), GetCell(slot));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    DrawOnTop();
    if (!storage || !m_pWindows || m_pWindows->GetHoveredWindow() != this) return;
    for (int slot = 0; slot < GetCellCount(); ++slot) {
        if (!IsMouseOverControl(GetCell(slot))) continue;
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        if (HalixItem* item = storage->GetItem(slot); item && catalogue)
            catalogue->ShowItemToolTip(item, 0, 0, 0, 0, -1);
        // The first cell under the mouse settles it, even when its slot is empty and no tooltip is
        // shown.
        break;
    }
}

// The size stays as the layout gave it; only the position is taken.
void CUIItemStorageWindow::SetRect(int x, int y, int /*width*/, int /*height*/) {
    SetPosition(x, y);
}

void CUIItemStorageWindow::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // The cells are drawn and hit-tested at their own coordinates, so the controls have to be
    // placed again after each move.
    ArrangeControls();
}

// ---- the three windows ----

CUIEventItemInven::CUIEventItemInven(CUIWindowMgr* windows)
    : CUIItemStorageWindow(kWindowId, windows, "ItemInventory_Event.ui", kControlCount, 2,
                           CMouseHandler::kHeldEventItem) {}

CWaitingItemInven* CUIEventItemInven::Storage() const {
    return CEventItemInven::GetLocal();
}

// Controls 0 and 1 are the drag bar and the close button and 2 to 11 the ten cells, which gives
// the 12 controls expected. The event window has the same arrangement.
CUIMallItemInven::CUIMallItemInven(CUIWindowMgr* windows)
    : CUIItemStorageWindow(kWindowId, windows, "ItemInventory_Mall.ui", kControlCount, 2,
                           CMouseHandler::kHeldMallItem) {}

CWaitingItemInven* CUIMallItemInven::Storage() const {
    return CMallItemInven::GetLocal();
}

// The page text takes index 2 and moves the cells to 3 to 12, with the two page buttons at 13 and
// 14: 15 controls in all.
CUIMallItemInvenExt::CUIMallItemInvenExt(CUIWindowMgr* windows)
    : CUIItemStorageWindow(kWindowId, windows, "07_Moll_Inventory.ui", kControlCount, kFirstCell,
                           CMouseHandler::kHeldMallItem) {
    g_pPagedMall = this;
    RefreshPageText();
}

CUIMallItemInvenExt::~CUIMallItemInvenExt() {
    // The comparison matters when a second window was built before this one is destroyed: the
    // pointer then belongs to the newer window and must stay.
    if (g_pPagedMall == this) g_pPagedMall = nullptr;
}

CUIMallItemInvenExt* CUIMallItemInvenExt::Find() {
    return PagedMall() ? g_pPagedMall : nullptr;
}

CWaitingItemInven* CUIMallItemInvenExt::Storage() const {
    return CMallItemInven::GetLocal();
}

void CUIMallItemInvenExt::RefreshPageText() {
    // Enough for any values: two 32-bit numbers of at most 11 characters, " / " and the final zero
    // need 26 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", m_CurrentPage, m_PageCount);
    SetControlText(*this, kPageText, text);
}

// The page number changes before the reply arrives. Two ways lead back: a request that could not
// be sent is undone here, and one the server refuses is undone by RestorePreviousPage from
// m_PreviousPage.
void CUIMallItemInvenExt::GoToPage(int32_t page) {
    if (!HalixItemSlotManager::GetLocal()) return;
    const int32_t shown = m_CurrentPage;
    m_PreviousPage = m_CurrentPage;
    m_CurrentPage = page;
    if (!CMallItemInven::RequestPage(page)) m_CurrentPage = shown;
    RefreshPageText();
}

bool CUIMallItemInvenExt::OnOwnButton(int index) {
    if (index == kPrevious) {
        // Page 1 asks for page 1 again.
        GoToPage(std::max(m_CurrentPage, 2) - 1);
        return true;
    }
    if (index == kNext) {
        // The next page must exist and its number must fit the request's single byte, so with 300
        // pages the button stops at page 255.
        if (m_CurrentPage + 1 <= std::min(m_PageCount, kLastRequestablePage)) GoToPage(m_CurrentPage + 1);
        return true;
    }
    return false;
}

// Rounds up to whole pages: 21 items give 2 + 1 = 3 pages, 20 give 2. If page 3 is on show when
// the total drops from 21 to 20, the page becomes 2. A total of zero or less keeps the old total
// and page count.
void CUIMallItemInvenExt::SetTotalCount(int32_t total) {
    if (total > 0) {
        m_Total = total;
        m_PageCount = total / kCells + (total % kCells != 0 ? 1 : 0);
        if (m_CurrentPage > m_PageCount) --m_CurrentPage;
    }
    RefreshPageText();
}

void CUIMallItemInvenExt::OnItemTaken() {
    // The count is corrected before the request, because the page on show may step back and the
    // request must name the new one.
    SetTotalCount(m_Total - 1);
    if (HalixItemSlotManager::GetLocal() && CMallItemInven::GetLocal())
        CMallItemInven::RequestPage(m_CurrentPage);
}

void CUIMallItemInvenExt::RestorePreviousPage() {
    // One step is remembered. A second refusal without a page turn in between leaves the page
    // unchanged.
    m_CurrentPage = m_PreviousPage;
    RefreshPageText();
}

void CUIMallItemInvenExt::Show() {
    CUIBase::Show();
    // The count message does not ask for items while the mall is paged, so opening the window is
    // what fetches the first page.
    if (HalixItemSlotManager::GetLocal()) CMallItemInven::RequestPage(m_CurrentPage);
}

void CUIMallItemInvenExt::DrawOnTop() {
    // The control loop has already drawn this text once; drawing it again here puts it above
    // controls painted after it, such as the cells.
    DrawControl(GetControl(kPageText));
}

// ---- read functions ----

void ShowWaitingStorageButtons() {
    CUIMiniMap* minimap = CUIMiniMap::Find();
    if (!minimap) return;
    const CEventItemInven* events = CEventItemInven::GetLocal();
    if (events && events->GetWaitingCount() > 0)
        minimap->ShowEventButton();
    else
        minimap->HideEventButton();
    // The mall storage is kept whatever the item mall switch says; only its button follows the switch.
    const CMallItemInven* mall = CMallItemInven::GetLocal();
    // The event button has no such switch and depends on its waiting count alone.
    if (mall && mall->GetWaitingCount() > 0 && CFeatureSwitch::Instance().IsEnabled(kItemMallFeature))
        minimap->ShowMallEventButton();
    else
        minimap->HideMallEventButton();
}

int Unflat_1419(CPacketReader* reader) {
    const int32_t count = ReadWaitingCount(reader, "event item count");
    // A cut body reads as 0 and ends here too, leaving the storage and the minimap buttons as they
    // were.
    if (count <= 0) return 0;
    if (CEventItemInven* storage = CEventItemInven::ResetLocal()) {
        storage->SetItemCount(count);
        CEventItemInven::RequestItems();
    }
    // Must follow the reset and SetItemCount, because the buttons are chosen from the storage's
    // waiting count.
    ShowWaitingStorageButtons();
    return 0;
}

int Unflat_141A(CPacketReader* reader) {
    ReadListReply(reader, LocalEventStorage, "event item list");
    return 0;
}

int Unflat_1424(CPacketReader* reader) {
    const int32_t count = ReadWaitingCount(reader, "mall item count");
    if (count <= 0 || !HalixItemSlotManager::GetLocal()) return 0;
    if (CMallItemInven* storage = CMallItemInven::ResetLocal()) storage->SetItemCount(count);
    // With paging on, the request is left to the window's Show(), which names a page.
    if (!PagedMall()) CMallItemInven::RequestItems();
    ShowWaitingStorageButtons();
    return 0;
}

int Unflat_1425(CPacketReader* reader) {
    ReadListReply(reader, LocalMallStorage, "mall item list");
    return 0;
}

int Unflat_1447(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kPageReplySize, "mall item page");
    if (body.empty()) return 0;
    CUIMallItemInvenExt* window = CUIMallItemInvenExt::Find();
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        // GoToPage has already moved the page number, so a refusal must move it back. The storage
        // still holds the old page at this point.
        if (window) window->RestorePreviousPage();
        return 0;
    }
    if (CMallItemInven* storage = CMallItemInven::GetLocal()) {
        // The storage holds only the page on show.
        storage->ClearItems();
        FillStorage(*storage, body, 3);
    }
    ByteReader r(body.data(), body.size());
    // The total sits between the status byte and the first record. It goes to the window if there
    // is one; the storage is filled either way.
    r.Seek(1);
    const int32_t total = r.U16();
    if (window) window->SetItemTotal(total);
    return 0;
}

int RegisterItemMallMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1419, nullptr, nullptr, "Unflat_1419", Unflat_1419},
        {0x141A, nullptr, nullptr, "Unflat_141A", Unflat_141A},
        {0x1424, nullptr, nullptr, "Unflat_1424", Unflat_1424},
        {0x1425, nullptr, nullptr, "Unflat_1425", Unflat_1425},
        {0x1447, nullptr, nullptr, "Unflat_1447", Unflat_1447},
    };
    return RegisterMessageFunctions(kFunctions);
}
