/*
 * Shows one bag of the item inventory and turns mouse input on it into pick-ups, drops, tab
 * changes, item use and explain windows. A CInvenControls table tells the shared code where the
 * controls of each bag size sit. A press puts an item into CMouseHandler and notes its source with
 * the owning CItemInventory, and the release hands the drop to that owner. Hover state passes from
 * OnMouseMove and Update to Draw, which also refreshes the money and weight texts. The mouse
 * handlers do nothing with a layout that is not valid, because the table's indices would not fit
 * it.
 */
#include "windows/market/CInven.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/HalixResourceManager.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "render/HalixTexture.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CIconList.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CMainInterface.h"
#include "windows/market/CItemExplain.h"
#include "windows/market/CItemInventory.h"
#include "windows/market/CItemSocketExplain.h"
#include "windows/market/CPetExplain.h"

// Layout, control count, capacity, percentage, money drop, money, spare, money cursor, spare, tab
// textures, gauges, tab 4, guild money; socket explain first; hovered item found while drawing.
const CInvenControls CInven6Cell::kControls = {
    "ItemInventory_Bag_1.ui", 33, 6, 12, 13, 14, 15, 16, 17, 18, 23, 26, 32, false, false};
// From this size on, each step adds six cells and moves the other indices up by six: the money
// drop goes from 18 to 24, 30 and 36. The percentage box follows the three gauges here (31 after
// 28 to 30), while the 6-cell layout has it at 12, before the money drop.
const CInvenControls CInven12Cell::kControls = {
    "ItemInventory_Bag_2.ui", 39, 12, 31, 18, 19, 20, 21, 22, 23, 28, 32, 38, false, false};
// Only this size opens the socket explain window before the socket data is ready; OpenExplainFor
// reads the flag.
const CInvenControls CInven18Cell::kControls = {
    "ItemInventory_Bag_3.ui", 45, 18, 37, 24, 25, 26, 27, 28, 29, 34, 38, 44, true, false};
const CInvenControls CInven24Cell::kControls = {
    "ItemInventory_Bag_4.ui", 51, 24, 43, 30, 31, 32, 33, 34, 35, 40, 44, 50, false, false};
// Only this size looks for the tooltip item in Draw; the others do so in OnMouseMove.
const CInvenControls CInven30Cell::kControls = {
    "ItemInventory_Bag_5.ui", 57, 30, 49, 36, 37, 38, 39, 40, 41, 46, 50, 56, false, true};

namespace {

constexpr int32_t kInvenGuildMoneyFeature = 93;
constexpr int32_t kInvenTab4Feature = 34;
constexpr int32_t kInvenPetExplainFeature = 44;
constexpr int32_t kInvenItemExplainWindow = 42;
constexpr int32_t kInvenSocketExplainWindow = 341;
constexpr int32_t kInvenPetExplainWindow = 45;
constexpr int32_t kInvenSocketOption = 75;
constexpr int32_t kInvenEquippedItemError = 52;
// Compared with the m_KeyWord1 of a held icon: DropOnTrash puts such an icon back instead of
// asking to remove it.
constexpr uint32_t kInvenRefusedIconKind = 48;
constexpr int32_t kInvenBagKind = 28;

HalixItemSlotManager* InvenSlots() {
    return HalixItemSlotManager::GetLocal();
}

bool InvenFeature(int32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

std::pair<int, int> InvenMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

void InvenSound(const char* file) {
    Services().Sound().PlayInterfaceSound(file);
}

// The bag item in the tab's equipment slot (tabs 2-4).
HalixItem* InvenTabBag(const HalixItemSlotManager* items, int tab) {
    // Tab 1 is the main bag and has no bag item in an equipment slot, so it gives null like any
    // tab out of range.
    if (!items || tab < 2 || tab > 4) return nullptr;
    return items->GetItem(CPlayerItemSlotBaseManager::kEquipInven, CInven::TabEquipSlot(tab));
}

void InvenSetCursorImage(HalixResource* image) {
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorImage(image);
}

HalixTexture* InvenTexture(int32_t textureId) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures || textureId == 0) return nullptr;
    return GetUI2DBatcher().GetTexture(textures->GetTexture(textureId));
}

// A bar never reaches past its picture, however far over the limit the load is.
LONG InvenBarWidth(int64_t width, int64_t limit) {
    // std::clamp needs a low bound no higher than the high one, so a negative limit is raised to 0
    // first. With a limit of 200, a width of 260 becomes 200 and 120 stays 120.
    return static_cast<LONG>(std::clamp<int64_t>(width, 0, std::max<int64_t>(limit, 0)));
}

int InvenCapacityIndex(int capacity) {
    // Capacities 6, 12, 18, 24 and 30 give 0 to 4; anything else, such as 13, gives -1.
    return capacity >= 6 && capacity <= 30 && capacity % 6 == 0 ? capacity / 6 - 1 : -1;
}

}  // namespace

CInven::CInven(CItemInventory* owner, const CInvenControls& controls, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pOwner(owner), m_pTable(&controls) {
    LoadWindowLayout(*this, controls.layout);
    // The table's indices hold only for the exact control count. On a mismatch m_Cells stays
    // empty, so GetCell gives null for every slot.
    if (GetControlCount() != controls.controls) {
        m_Openable = 0;
        return;
    }
    ArrangeControls();
    // Position in m_Cells equals the slot number, so a missing control is stored as null and not
    // skipped; skipping it would shift the slots behind it.
    for (int i = 0; i < controls.capacity; ++i) m_Cells.push_back(GetControl(kFirstCell + i));
    // Without the feature the button is disabled as well as hidden, and OnLButtonUp tests
    // m_Enabled before it opens the guild money window.
    if (!InvenFeature(kInvenGuildMoneyFeature))
        if (CUIControlBase* guild = GetControl(controls.guildMoney)) {
            guild->SetEnable(false);
            guild->SetVisible(false);
        }
    // A control that is missing or of another kind becomes null here, so the gauge and percentage
    // code checks these pointers before use.
    m_pGaugeNormal = dynamic_cast<CUIControlImage*>(GetControl(controls.firstGauge));
    m_pGaugeA = dynamic_cast<CUIControlImage*>(GetControl(controls.firstGauge + 1));
    m_pGaugeB = dynamic_cast<CUIControlImage*>(GetControl(controls.firstGauge + 2));
    m_pPercentText = dynamic_cast<CUIControlTextBox*>(GetControl(controls.percentText));
}

CInven::~CInven() = default;

CUIControlBase* CInven::GetCell(int slot) const {
    return slot >= 0 && slot < static_cast<int>(m_Cells.size()) ? m_Cells[static_cast<size_t>(slot)]
                                                                : nullptr;
}

// Tabs 1 to 3 have fixed indices, while tab 4 lies behind the cells and moves with the bag size.
// An unknown tab gives null.
CUIControlBase* CInven::GetTab(int tab) const {
    if (!IsLayoutValid()) return nullptr;
    switch (tab) {
        case 1:
            return GetControl(kTab1);
        case 2:
            return GetControl(kTab2);
        case 3:
            return GetControl(kTab3);
        case 4:
            return GetControl(m_pTable->tab4);
        default:
            return nullptr;
    }
}

CUIControlTextBox* CInven::GetMoneyText() const {
    return IsLayoutValid() ? dynamic_cast<CUIControlTextBox*>(GetControl(m_pTable->moneyText)) : nullptr;
}

int CInven::TabOfControl(int index) const {
    if (index == kTab1) return 1;
    if (index == kTab2) return 2;
    if (index == kTab3) return 3;
    if (index == m_pTable->tab4) return 4;
    return -1;
}

bool CInven::IsHiddenControl(int index) const {
    const CInvenControls& t = *m_pTable;
    // These controls serve as stores of pictures that other code draws or puts on the cursor: the
    // money cursor, the tab pictures and the three gauges. Drawing them as ordinary controls would
    // show them all at once. For 12 cells the ranges are 21 to 30 and 33 to 37, which leaves the
    // percentage box at 31 and tab 4 at 32 visible.
    return (index >= t.moneyCursor && index <= t.firstGauge + 2) || (index > t.tab4 && index < t.guildMoney);
}

void CInven::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    if (IsLayoutValid()) ArrangeControls();
}

// Input.

void CInven::PickUpFromCell(HalixItemSlotManager& items, int slot) {
    const int32_t bag = items.GetSelectedBag();
    HalixItem* item = items.GetItem(bag, slot);
    // An empty slot, an item without a script, one in use and one with a state other than 0 can't
    // be picked up.
    if (!item || !item->GetScript() || item->IsInUse() || item->GetState() != 0) return;
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (catalogue) catalogue->PlayItemSound2(item->GetID().m_Type);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    // The item is not taken out of its slot here. The mouse and the owner both record where it
    // came from, and the old drag target is cleared so that a new drag can't inherit it.
    mouse->SetHeldItem(item);
    mouse->SetSourcePage(bag);
    mouse->SetSourceSlot(slot);
    m_pOwner->SetDragSource(item, bag, slot);
    m_pOwner->SetDragTarget(nullptr, -1, -1);
    if (catalogue) InvenSetCursorImage(catalogue->GetItemIconNoLog(item));
}

void CInven::PickUpBagFromTab(HalixItemSlotManager& items, int tab) {
    HalixItem* bagItem = InvenTabBag(&items, tab);
    // A bag that still holds items stays on.
    if (!bagItem || items.GetItemCount(TabInventory(tab)) != 0) return;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    mouse->SetHeldItem(bagItem);
    // The source is the equipment page and not the bag the tab shows. DropOnTrash relies on this
    // to refuse a worn bag.
    mouse->SetSourcePage(CPlayerItemSlotBaseManager::kEquipInven);
    mouse->SetSourceSlot(TabEquipSlot(tab));
    m_pOwner->SetDragSource(bagItem, CPlayerItemSlotBaseManager::kEquipInven, TabEquipSlot(tab));
    m_pOwner->SetDragTarget(nullptr, -1, -1);
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
        InvenSetCursorImage(catalogue->GetItemIconNoLog(bagItem));
}

// Every path returns true, even when no control takes the press or the layout is not valid.
bool CInven::OnLButtonDown() {
    if (!IsLayoutValid()) return true;
    CUIControlBase* taken = nullptr;
    GetLButtonDownControl(&taken);
    if (!taken) return true;
    const int index = GetControlIndex(taken);
    HalixItemSlotManager* items = InvenSlots();
    if (index >= kFirstCell && index < kFirstCell + GetCapacity()) {
        if (items) PickUpFromCell(*items, index - kFirstCell);
    } else if (const int tab = TabOfControl(index); tab != -1) {
        // The main bag's tab has nothing to pick up. A press does not change the selected bag
        // either; that happens on release.
        if (tab != 1 && items) PickUpBagFromTab(*items, tab);
    } else if (index == kDragBar) {
        const auto [mx, my] = InvenMouse();
        // The distance from the window's corner to the mouse, which OnMouseMove subtracts while
        // the drag bar is held.
        m_GrabX = mx - m_X;
        m_GrabY = my - m_Y;
    }
    return true;
}

bool CInven::OnMouseMove() {
    if (!IsLayoutValid()) return false;
    const CInvenControls& t = *m_pTable;
    CUIControlBase* moneyDrop = GetControl(t.moneyDrop);
    if (moneyDrop && moneyDrop->m_Pressed) {
        // Dragging money lets go of any held item first, then the cursor takes the picture of the
        // hidden money cursor control.
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeldWithDropMark(true);
        CUIControlBase* cursorImage = GetControl(t.moneyCursor);
        CUITextureMgr* textures = CUITextureMgr::GetInstance();
        HalixResourceManager* resources = HalixResourceManager::GetInstance();
        if (cursorImage && textures && resources)
            InvenSetCursorImage(
                resources->GetResource(textures->GetTexture(cursorImage->GetImageTextureId())));
    }
    CUIControlBase* dragBar = GetControl(kDragBar);
    if (dragBar && dragBar->m_Pressed) {
        auto [x, y] = InvenMouse();
        // A window at 100 grabbed at 130 keeps an offset of 30, so a mouse at 180 puts it at 150.
        // The new place goes to the owner, so that the whole inventory moves and not just this
        // page.
        x -= m_GrabX;
        y -= m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_pOwner->SetRect(x, y, m_Width, m_Height);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // Cleared on each move, so that the tab tooltip in Draw ends once the mouse leaves the tabs.
    m_HoveredTab = -1;
    for (int tab = 1; tab <= 4; ++tab)
        if (IsMouseOverControl(GetTab(tab))) m_HoveredTab = tab;
    // The bag's item is looked up through the selected bag; an empty cell leaves the tooltip item
    // as it was.
    if (!t.hoverWhileDrawing)
        if (const HalixItemSlotManager* items = InvenSlots())
            for (int slot = 0; slot < GetCapacity(); ++slot)
                if (IsMouseOverControl(GetCell(slot)))
                    if (const HalixItem* item = items->GetItem(items->GetSelectedBag(), slot))
                        m_pOwner->SetToolTipItem(item->GetInven(), item->GetSlot());
    return false;
}

// The release is tried in a fixed order: cells, tabs, close button, money drop, drag bar, trash
// and guild money. The first one that takes it ends the search, so moving a step changes which
// action wins.
bool CInven::OnLButtonUp() {
    if (!IsLayoutValid()) return false;
    // Every control hears the release once, so that none keeps its pressed mark.
    std::vector<bool> clicked(m_Controls.size(), false);
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (m_Controls[i]) clicked[i] = m_Controls[i]->OnLButtonUp();
    auto wasClicked = [&](int index) {
        return index >= 0 && static_cast<size_t>(index) < clicked.size() &&
               clicked[static_cast<size_t>(index)];
    };
    HalixItemSlotManager* items = InvenSlots();
    const int32_t bag = items ? items->GetSelectedBag() : CPlayerItemSlotBaseManager::kMainBag;
    int releasedCell = -1;
    for (int slot = 0; slot < GetCapacity(); ++slot) {
        if (wasClicked(kFirstCell + slot)) {
            // A click on a cell means that the press and the release met on the same one, so
            // nothing is to be moved and the drag is called off.
            m_pOwner->ClearDragState();
            return true;
        }
        if (IsMouseOverControl(GetCell(slot))) releasedCell = slot;
    }
    // A drop that the owner refuses falls through to the checks below.
    if (releasedCell != -1 && m_pOwner->DropOnCell(bag, releasedCell)) return true;
    for (int tab = 1; tab <= 4; ++tab) {
        CUIControlBase* control = GetTab(tab);
        if (!control) continue;
        if (wasClicked(GetControlIndex(control))) {
            // Tab 1 can be selected at any time, tabs 2 to 4 only with a bag in their equipment
            // slot. The click is used up either way.
            if (tab == 1 || InvenTabBag(items, tab)) {
                m_pOwner->SelectBag(TabInventory(tab));
                InvenSound("pickup.wav");
            }
            return true;
        }
        // The tab hands over two targets, the bag's contents and its equipment slot, and the owner
        // decides what the drop means.
        if (IsMouseOverControl(control) && m_pOwner->DropOnBagTab(TabInventory(tab), TabEquipSlot(tab)))
            return true;
    }
    const CInvenControls& t = *m_pTable;
    if (wasClicked(kCloseButton)) {
        InvenSound("click.wav");
        // Closes the inventory window that holds this page, hence the id of CItemInventory and not
        // this object's own.
        if (CUIWindowMgr* windows = m_pOwner->GetOwner()) windows->CloseWindowById(CItemInventory::kWindowId);
        return true;
    }
    if (wasClicked(t.moneyDrop)) {
        InvenSound("click.wav");
        return true;
    }
    if (wasClicked(kDragBar)) return true;
    // Tested by mouse position and not by click, because a drag that ends here began on another
    // control.
    if (IsMouseOverControl(GetControl(kTrash))) {
        DropOnTrash();
        return true;
    }
    CUIControlBase* guild = GetControl(t.guildMoney);
    // The window opens from the middle of the button: a button at 200 with a width of 40 passes
    // 220.
    if (guild && guild->m_Enabled && wasClicked(t.guildMoney))
        return m_pOwner->OpenGuildMoneyWindow(guild->m_X + guild->m_Width / 2,
                                              guild->m_Y + guild->m_Height / 2);
    return false;
}

void CInven::DropOnTrash() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    if (HalixItem* held = mouse->GetHeldItem()) {
        // An equipped item can't be thrown away from here; it gets an error message, while an item
        // from a bag goes to the owner for confirmation.
        if (mouse->m_SourcePage != CPlayerItemSlotBaseManager::kEquipInven)
            m_pOwner->ConfirmEraseItem(held);
        else
            HalixItemManager::ShowItemErrorCode(kInvenEquippedItemError);
    } else if (CIconBase* icon = mouse->GetHeldListIcon()) {
        // An icon of this kind is returned to its place in the icon list with a chat message;
        // others go to the owner for confirmation.
        if (icon->m_KeyWord1 == kInvenRefusedIconKind) {
            Services().Chat().AddSystemMessage(GameText(5025), 6);
            CMainInterface* main = CMainInterface::GetInstance();
            if (CIconList* layer = main ? main->GetIconList() : nullptr) layer->RestorePicked();
        } else {
            m_pOwner->ConfirmRemoveIcon(icon);
        }
    }
    // Runs after each outcome, so the mouse is empty even when the drop was refused. The item or
    // icon has been passed on by then.
    mouse->ResetHeld();
}

bool CInven::OnLButtonDblClk() {
    if (!IsLayoutValid()) return true;
    int slot = -1;
    // All cells hear the double click, without an early exit; if several take it, the last one
    // counts.
    for (int s = 0; s < GetCapacity(); ++s)
        if (GetCell(s) && GetCell(s)->OnLButtonDblClk()) slot = s;
    if (slot == -1) return true;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    if (HalixItemSlotManager* items = InvenSlots())
        if (HalixItem* item = items->GetItem(items->GetSelectedBag(), slot)) items->UseItem(item);
    return true;
}

bool CInven::OnRButtonDown() {
    if (!IsLayoutValid()) return false;
    bool taken = false;
    // No early exit here, so each cell can note the press that OnRButtonUp later completes.
    for (CUIControlBase* cell : m_Cells)
        if (cell && cell->OnRButtonDown()) taken = true;
    return taken;
}

bool CInven::OnRButtonUp() {
    if (!IsLayoutValid()) return false;
    int slot = -1;
    for (int s = 0; s < GetCapacity(); ++s)
        if (GetCell(s) && GetCell(s)->OnRButtonUp()) slot = s;
    // False leaves a right click that no cell took to others.
    if (slot == -1) return false;
    const HalixItemSlotManager* items = InvenSlots();
    OpenExplainFor(items ? items->GetSelectedBag() : CPlayerItemSlotBaseManager::kMainBag, slot);
    return true;
}

// Chooses between the socket, item and pet explain windows for one slot. Each window is told its
// bag and slot before it opens.
void CInven::OpenExplainFor(int32_t bag, int32_t slot) {
    CUIWindowMgr* windows = m_pOwner->GetOwner();
    if (!windows) return;
    HalixItemSlotManager* items = InvenSlots();
    HalixItem* item = items ? items->GetItem(bag, slot) : nullptr;
    auto prepare = [&](int32_t id) -> CUIBase* {
        CUIBase* window = windows->FindWindowById(id);
        if (!window) return nullptr;
        // m_Values 0 and 1 hold the bag and slot a window shows. A window open for slot 3 is
        // closed when slot 5 is asked for, then given the new slot and opened again by the code
        // below; one already showing the slot stays open.
        if (windows->IsWindowOpen(id) && (window->m_Values[0] != bag || window->m_Values[1] != slot))
            windows->CloseWindowById(id);
        if (auto* explain = dynamic_cast<CItemExplain*>(window))
            explain->SetItemSlot(bag, slot);
        else if (auto* socket = dynamic_cast<CItemSocketExplain*>(window))
            socket->SetItemSlot(bag, slot);
        else {
            window->m_Values[0] = bag;
            window->m_Values[1] = slot;
        }
        InvenSound("openwindow.wav");
        return window;
    };
    int32_t socket = 0;
    if (item && item->FindOption(kInvenSocketOption, &socket)) {
        // Without the socket explain window the item explain window describes the item.
        if (prepare(kInvenSocketExplainWindow)) {
            HalixItemManager* catalogue = HalixItemManager::GetInstance();
            const bool ready = catalogue && catalogue->IsSocketInfoReady(item);
            // The 18-cell bag opens the window at once; the others open it only when the socket
            // data is ready. Data that is not ready is requested in both cases, after the window
            // has been given its slot.
            if (m_pTable->socketExplainFirst || ready) windows->OpenWindowById(kInvenSocketExplainWindow, 0);
            if (!ready && catalogue) catalogue->RequestSocketInfo(item, CPlayer::GetLocalPlayerId());
            return;
        }
    }
    // Reached by items without the socket option, and by socket items when the socket explain
    // window can't be found.
    if (prepare(kInvenItemExplainWindow)) windows->OpenWindowById(kInvenItemExplainWindow, 0);
    if (InvenFeature(kInvenPetExplainFeature))
        if (CPetExplain* pet = CPetExplain::Find(windows)) {
            pet->SetItemSlot(bag, slot);
            // HasPet is asked only after SetItemSlot, since the answer must belong to the new
            // slot. The pet window opens in addition to the item window, not in its place.
            if (pet->HasPet()) windows->OpenWindowById(kInvenPetExplainWindow, 0);
        }
}

// Frame.

void CInven::Update(float elapsedSeconds) {
    if (!m_pPercentText) return;
    const CUIWindowMgr* windows = m_pOwner->GetOwner();
    // While another window is under the mouse, the timer and both voice flags stay as they are.
    if (!windows || windows->GetHoveredWindow() != m_pOwner) return;
    if (IsMouseOverControl(m_pPercentText)) {
        // Once the text has spoken, counting stops until the mouse leaves the percentage box. With
        // frames of 0.2 seconds and a delay of half a second, the voice is ready on the third
        // frame.
        if (!m_VoicePlayed) {
            m_HoverTime += elapsedSeconds;
            if (m_HoverTime >= kVoiceDelay) m_VoiceReady = true;
        }
    } else {
        m_HoverTime = 0.0f;
        m_VoiceReady = false;
        m_VoicePlayed = false;
    }
}

void CInven::Draw() {
    // The background is drawn even when the layout is not valid; everything after it needs the
    // table's indices.
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    if (!IsLayoutValid()) return;
    HalixItemSlotManager* items = InvenSlots();
    const CUIWindowMgr* windows = m_pOwner->GetOwner();
    const bool active = windows && windows->GetHoveredWindow() == m_pOwner;
    if (items) {
        const int32_t bag = items->GetSelectedBag();
        const int slots = items->GetSlotCount(bag);
        // Cleared before the loop, so that a cell the mouse has left does not keep its tooltip.
        if (m_pTable->hoverWhileDrawing)
            m_pOwner->SetToolTipItem(CItemInventory::kNone, CItemInventory::kNone);
        // Bounded by the bag's slots and by the cells of this layout, as the two may differ. The
        // cell is then taken from the item's own slot number.
        for (int slot = 0; slot < slots && slot < GetCapacity(); ++slot) {
            HalixItem* item = items->GetItem(bag, slot);
            if (!item) continue;
            const CUIControlBase* cell = GetCell(item->GetSlot());
            if (!cell) continue;
            m_pOwner->DrawItemCell(item, cell->m_X, cell->m_Y);
            if (m_pTable->hoverWhileDrawing && active && IsMouseOverControl(cell))
                m_pOwner->SetToolTipItem(item->GetInven(), item->GetSlot());
        }
    }
    DrawTabPictures(items);
    if (CUIControlTextBox* money = GetMoneyText()) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
        std::string text;
        FontClass::FormatMoney(text, stats ? static_cast<int64_t>(stats->m_Money) : 0);
        money->SetText(text);
    }
    // Must run before the control loop: it writes the percentage text that the loop then draws,
    // just as the money text is set above.
    DrawWeightGauge();
    for (int i = 0; i < GetControlCount(); ++i)
        if (!IsHiddenControl(i)) DrawControl(GetControl(i));
    // Drawn after the controls because its picture belongs on top of the tab itself.
    DrawSelectedTab(items);
    if (m_HoveredTab >= 2 && (m_HoveredTab != 4 || InvenFeature(kInvenTab4Feature)))
        if (HalixItem* bagItem = InvenTabBag(items, m_HoveredTab))
            if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
                catalogue->ShowItemTimeToolTip(bagItem);
}

void CInven::DrawTabPictures(HalixItemSlotManager* items) {
    if (!items) return;
    // Picks the tab picture by bag size: 18 slots give index 2, so the third picture from
    // firstTabTexture. A size without a picture gives id 0.
    auto picture = [&](int capacity) {
        const int index = InvenCapacityIndex(capacity);
        const CUIControlBase* control = index >= 0 ? GetControl(m_pTable->firstTabTexture + index) : nullptr;
        return control ? control->GetImageTextureId() : 0;
    };
    // The main bag has no bag item to measure, so it uses the 30-slot picture whenever it is
    // active.
    if (items->IsInvenActive(CPlayerItemSlotBaseManager::kMainBag))
        if (const CUIControlBase* tab = GetTab(1)) DrawTextureById(picture(30), tab->m_X, tab->m_Y);
    for (int tab = 2; tab <= 4; ++tab) {
        if (tab == 4 && !InvenFeature(kInvenTab4Feature)) continue;
        const CUIControlBase* control = GetTab(tab);
        if (!control || !InvenTabBag(items, tab)) continue;
        DrawTextureById(picture(items->GetSlotCount(TabInventory(tab))), control->m_X, control->m_Y);
    }
}

void CInven::DrawSelectedTab(HalixItemSlotManager* items) {
    if (!items) return;
    const int tab = items->GetSelectedBag();
    const CUIControlBase* control = GetTab(tab);
    if (!control) return;
    // The main bag needs only to be active. Another tab needs its bag in the equipment slot, and
    // tab 4 also needs its feature; otherwise no selection mark is drawn.
    if (tab == 1 ? !items->IsInvenActive(CPlayerItemSlotBaseManager::kMainBag)
                 : !InvenTabBag(items, tab) || (tab == 4 && !InvenFeature(kInvenTab4Feature)))
        return;
    DrawTextureById(control->GetChildImageId(2), control->m_X, control->m_Y);
}

void CInven::DrawWeightGauge() {
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    const int32_t maximum = hooks.localMaxCarryWeight.IsSet() ? hooks.localMaxCarryWeight() : 0;
    const HalixItemSlotManager* items = InvenSlots();
    // This also guards the divisions by maximum below. On an early return the percentage box keeps
    // its last text.
    if (maximum <= 0 || !items) return;
    const int64_t weight = items->GetCarriedWeight();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const int32_t level = player ? player->GetWeightLevel() : 0;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if ((level == 0 || level == 1) && m_pGaugeNormal) {
        if (HalixTexture* texture = InvenTexture(m_pGaugeNormal->GetImageTextureId())) {
            // At levels 0 and 1 a full load fills half the picture and twice the limit fills it
            // all. With a picture 200 wide and a limit of 100, a weight of 50 gives 100 * 50 / 100
            // = 50. Multiplying before dividing keeps the fraction from being lost.
            const RECT source{
                0, 0, InvenBarWidth((texture->GetWidth() / 2) * weight / maximum, texture->GetWidth()),
                texture->GetHeight()};
            batcher.DrawTextureRect(texture, &source, m_pGaugeNormal->m_X, m_pGaugeNormal->m_Y, 2);
        }
    } else if ((level == 2 || level == 3) && m_pGaugeA && m_pGaugeB) {
        // At levels 2 and 3 the two pictures take turns, one for each draw, so the bar flickers.
        // Both use the place and size of the first gauge, and here the bar is full at 100 percent
        // of the limit.
        const CUIControlImage* shown = s_OverweightSecond ? m_pGaugeB : m_pGaugeA;
        s_OverweightSecond = !s_OverweightSecond;
        if (HalixTexture* texture = InvenTexture(shown->GetImageTextureId())) {
            const RECT source{0, 0, InvenBarWidth(m_pGaugeA->m_Width * weight / maximum, m_pGaugeA->m_Width),
                              m_pGaugeA->m_Height};
            batcher.DrawTextureRect(texture, &source, m_pGaugeA->m_X, m_pGaugeA->m_Y, 2);
        }
    }
    // Not limited like the bar, so a load of 150 against 100 reads 150.0 %.
    const float percent = static_cast<float>(weight) / static_cast<float>(maximum) * 100.0f;
    if (m_pPercentText) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f %%", percent);
        m_pPercentText->SetText(text);
        m_pPercentText->m_Colour = 0xFFFFFF00;
    }
    ShowWeightTip(percent);
}

void CInven::ShowWeightTip(float percent) {
    CUIWindowMgr* windows = m_pOwner->GetOwner();
    if (!m_pPercentText || !windows || windows->GetHoveredWindow() != m_pOwner ||
        !IsMouseOverControl(m_pPercentText))
        return;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(windows);
    if (!box) return;
    // The upper bounds are inclusive: exactly 100 gives text 1606, 100.1 gives 1607, 250 gives
    // 1608, and anything above 300 gives 1611.
    const int32_t id = percent <= 100.0f ? 1606 : percent <= 200.0f ? 1607 : percent <= 300.0f ? 1608 : 1611;
    const char* text = "";
    if (g_pTextTable) {
        text = g_pTextTable->GetText(id);
        // The weight text speaks once per hover, half a second after the mouse comes to rest.
        if (m_VoiceReady) {
            // The ready flag is used up here, and m_VoicePlayed keeps Update from raising it again
            // during the same hover.
            m_VoiceReady = false;
            m_VoicePlayed = true;
        } else {
            // Written after GetText, so on frames without speech this value is the one that
            // stands.
            g_pTextTable->m_LastVoiceTextId = -1;
        }
    }
    box->AddLine(text, CUIInfoBox::kPlainColour, false);
}
