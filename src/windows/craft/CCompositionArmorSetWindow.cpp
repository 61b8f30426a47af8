/*
 * Runs the armour composition window, in which each row joins two materials, with an optional
 * protection item, into one product. The chosen set decides which recipes the rows show, and
 * through them which items a cell accepts. PutMaterial fills the cells, Compose checks them, and
 * RequestComposition packs the complete rows into one request and remembers in m_Sent which cells
 * went with it. ApplyCompositionResult then uses up just those cells, adds the products and resets
 * the window. Two static kinds supply the layout, set table and protection item kind, so the same
 * code serves both variants.
 */
#include "windows/craft/CCompositionArmorSetWindow.h"

#include <iterator>
#include <string>

#include "core/CFeatureSwitch.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemScript.h"
#include "tables/ClientSetItemScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIInfoBox.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"

namespace {

// The item attribute that CheckMaterial tests under feature 150: an item with a value above 0 is
// turned away.
constexpr int32_t kArmorAttrTimeLimit = 78;

// Without feature 80 no protection item is taken, sent or drawn.
bool ArmorProtectionColumn() {
    return CFeatureSwitch::Instance().IsEnabled(80);
}

}  // namespace

// The difference table.
const CompositionArmorSetWindowKind CCompositionArmorSetWindow::kArmorRare{3, 4, "Collate_S_R.ui", 3, 89};
const CompositionArmorSetWindowKind CCompositionArmorSetWindow::kArmorUnique{4, 3, "Collate_S_U.ui", 4, 90};

CCompositionArmorSetWindow::CCompositionArmorSetWindow(CCompositionWindowMgr* owner,
                                                       const CompositionArmorSetWindowKind& kind)
    : CCompositionMaterialBase(owner, kind.type, kSlots, CompositionReply::Armor), m_Kind(kind) {
    // Selects the first set so that GetRowRecipe finds recipes before the player has clicked
    // anything. It is done ahead of the layout because a failed load leaves the constructor early.
    if (const SetItemRecord* first = GetSetEntry(0)) m_SelectedSetId = first->m_Type;
    if (!LoadCountedLayout(*this, m_Kind.layout, kControlCount)) return;
    // The scroll bar counts rows of set icons, not sets, and the + 1 makes room for a last row
    // that is only partly filled. Without any set the range is left alone.
    if (CUIControlScrollBar* bar = SetScrollBar(); bar && SetCount() > 0)
        bar->SetRange(0, SetCount() / kSetsPerRow + 1, 2, 0);
}

// Materials still held go back to the player when the window is destroyed. The reset is done here,
// while the members of this class still exist.
CCompositionArmorSetWindow::~CCompositionArmorSetWindow() {
    ResetComposition();
}

// Null when the layout has no such control or it is of another class, so callers have to check it.
CUIControlScrollBar* CCompositionArmorSetWindow::SetScrollBar() const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(kSetScroll));
}

// The number of icon rows scrolled away. It must be multiplied by kSetsPerRow to get a set index,
// and it is 0 without a scroll bar.
int CCompositionArmorSetWindow::RowOffset() const {
    const CUIControlScrollBar* bar = SetScrollBar();
    return bar ? bar->m_Position : 0;
}

int CCompositionArmorSetWindow::SetCount() const {
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    const auto* table = sets ? sets->GetKindTable(m_Kind.setKind) : nullptr;
    return table ? static_cast<int>(table->size()) : 0;
}

// The index counts through the whole set table of this kind, not through the visible icons. The
// record belongs to the table and must not be deleted; null stands for no owner, no table or an
// index outside it.
const SetItemRecord* CCompositionArmorSetWindow::GetSetEntry(int index) const {
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    const auto* table = sets ? sets->GetKindTable(m_Kind.setKind) : nullptr;
    if (!table || index < 0 || index >= static_cast<int>(table->size())) return nullptr;
    return (*table)[static_cast<size_t>(index)];
}

// The recipes of the chosen set are the group stored under m_SelectedSetId, and row n shows the
// n-th of them. The rows therefore fill from the top without gaps, and a row past the end of the
// group yields null.
const ItemCombinationEntry* CCompositionArmorSetWindow::GetRowRecipe(int row) const {
    const CItemCombinationTable* table = m_pOwner ? m_pOwner->GetCombinationTable() : nullptr;
    if (!table || row < 0 || row >= kRows) return nullptr;
    const auto group = table->m_ByGroup.find(m_SelectedSetId);
    if (group == table->m_ByGroup.end() || row >= static_cast<int>(group->second.size())) return nullptr;
    // Walks from the start of the group, so the size check above is needed: std::next past the end
    // would be undefined.
    return *std::next(group->second.begin(), row);
}

HalixItem* CCompositionArmorSetWindow::GetMaterial(int row, int column) const {
    // Both ranges are checked, not just the slot number: column kColumns of row 0 would otherwise
    // give the same slot as column 0 of row 1.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    return GetMaterial(row * kColumns + column);
}

bool CCompositionArmorSetWindow::AnyMaterialPlaced() const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (GetMaterial(slot / kColumns, slot % kColumns)) return true;
    return false;
}

// Decides whether an item may go into a cell. The column comes first here, while GetMaterial takes
// the row first; both are int, so a swap compiles. A filled cell, a row without recipe and a wrong
// main material are refused without a word; a time limit and a wrong protection item print a text.
bool CCompositionArmorSetWindow::CheckMaterial(int column, int row, HalixItem* item) {
    if (!item || GetMaterial(row, column)) return false;
    const ItemCombinationEntry* recipe = GetRowRecipe(row);
    if (!recipe) return false;
    // Stands before the column tests, so it applies to protection items as well as to the two main
    // materials.
    if (Feature(150) && item->GetAttribute(kArmorAttrTimeLimit) > 0) {
        ChatText(3517, 6);
        return false;
    }
    const auto type = static_cast<int32_t>(item->GetID().m_Type);
    if (column == kMainA) return type == recipe->m_ItemType2;
    if (column == kMainB) return type == recipe->m_ItemType3;
    if (!ArmorProtectionColumn()) return false;
    // A protection item is recognised by its kind attribute, not by its type, because the recipe
    // names only the two main materials.
    if (item->GetAttribute(kItemAttrKind) == m_Kind.protectionKind) return true;
    ChatText(611, 6);
    return false;
}

bool CCompositionArmorSetWindow::PutMaterial(int control, HalixItem* item) {
    if (!item || !LocalSlots() || !IsCell(control)) return false;
    // IsCell has confirmed the control, so the difference is a slot number; dividing by kColumns
    // gives the row and the remainder the column, the reverse of what GetMaterial does.
    const int row = (control - kFirstCell) / kColumns;
    const int column = (control - kFirstCell) % kColumns;
    if (!CheckMaterial(column, row, item) || item->IsInUse()) return false;
    HoldMaterial(row * kColumns + column, item, false);
    return true;
}

// Puts the hover state back to nothing. m_HoveredSlot is left as it is, because DrawTooltips reads
// it only when m_HoveredColumn is a main column, and TrackHover sets the two together.
void CCompositionArmorSetWindow::ClearHover() {
    m_pHoveredRecipe = nullptr;
    m_HoveredColumn = -1;
    m_ProductHover = 0;
    m_SetHover = 0;
    m_HoveredSet = -1;
}

// Forgets which cells the last request named. The chosen set is not touched.
void CCompositionArmorSetWindow::ClearSelection() {
    for (bool& sent : m_Sent) sent = false;
}

// Protection is all or nothing: once any row holds a protection item, each row with both main
// materials needs one. With rows 0 and 1 complete and protection only in row 0 the result is
// false; with none at all it is true. Rows with only one main material are not judged here.
bool CCompositionArmorSetWindow::CheckProtectionItems() const {
    bool any = false;
    for (int row = 0; row < kRows; ++row) any = any || GetMaterial(row, kProtection);
    if (!any) return true;
    for (int row = 0; row < kRows; ++row)
        if (GetMaterial(row, kMainA) && GetMaterial(row, kMainB) && !GetMaterial(row, kProtection))
            return false;
    return true;
}

bool CCompositionArmorSetWindow::ExceedsOptionLimit() {
    for (int row = 0; row < kRows; ++row) {
        const HalixItem* a = GetMaterial(row, kMainA);
        const HalixItem* b = GetMaterial(row, kMainB);
        // Only a sum above the limit counts: with a limit of 5, materials with 3 and 2 options
        // pass, 3 and 3 do not. Each row is taken by itself, and rows without both materials are
        // skipped.
        if (a && b && HalixItemManager::CountOptions(a) + HalixItemManager::CountOptions(b) > m_OptionLimit)
            return true;
    }
    return false;
}

// The click sounds even when nothing follows. A press is ignored while a request is pending or
// when all cells are empty.
void CCompositionArmorSetWindow::Compose() {
    Sound("click.wav");
    if (m_RequestPending || !AnyMaterialPlaced()) return;
    if (ArmorProtectionColumn()) {
        if (!CheckProtectionItems()) {
            ChatText(613, 12);
            return;
        }
        // Worked out afresh at each press, since the player may have taken the protection items
        // out again. ApplyCompositionResult needs it later to choose the failure text.
        m_ExtraMaterial = 0;
        for (int row = 0; row < kRows; ++row)
            if (GetMaterial(row, kProtection)) m_ExtraMaterial = 1;
    }
    ConfirmOrStart();
}

// Builds one request from the filled rows. Returns false when nothing was sent; a slot manager
// that is still waiting for another answer or a row that cannot be composed also resets the
// window.
bool CCompositionArmorSetWindow::RequestComposition() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots || m_RequestPending || !m_pOwner) return false;
    if (slots->IsRequestPending()) {
        ResetComposition();
        return false;
    }
    SetCompositionRequest request;
    request.m_NpcType = m_pOwner->GetNpc().m_Type;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    // Collected locally first, so that m_Sent stays unchanged if a later row fails or the request
    // does not go out.
    bool sent[kSlots] = {};
    int orders = 0;
    for (int row = 0; row < kRows; ++row) {
        const HalixItem* a = GetMaterial(row, kMainA);
        const HalixItem* b = GetMaterial(row, kMainB);
        if (!a && !b) continue;  // a protection item alone is not sent
        const ItemCombinationEntry* recipe = GetRowRecipe(row);
        // One half-filled row cancels the whole request, including the rows that are complete.
        if (!a || !b || !recipe) {
            ResetComposition();
            ChatText(603, 12);
            return false;
        }
        // Orders are packed without gaps, so an order's index is not its row: with rows 0 and 2
        // filled, row 2 becomes order 1.
        CompositionOrder& order = request.m_Orders[orders++];
        order.m_Product = static_cast<uint32_t>(recipe->m_ItemType);
        order.m_Materials[0] = CompositionMaterialRef::Of(a);
        order.m_Materials[1] = CompositionMaterialRef::Of(b);
        sent[row * kColumns + kMainA] = sent[row * kColumns + kMainB] = true;
        if (const HalixItem* guard = ArmorProtectionColumn() ? GetMaterial(row, kProtection) : nullptr) {
            // The protection item has its fixed place in the last material reference, not in the
            // next free one.
            order.m_Materials[CompositionOrder::kMaterials - 1] = CompositionMaterialRef::Of(guard);
            sent[row * kColumns + kProtection] = true;
        }
    }
    // Feature 117 picks the message id; the body is the same for both. The whole structure is
    // sent, however many orders are filled.
    if (!SendRequest(*slots, Feature(117) ? 0x143C : 0x1428, &request, sizeof request, kBusyCode))
        return false;
    // Recorded only after the send succeeded. From here on these marks decide what
    // ApplyCompositionResult may use up.
    for (int slot = 0; slot < kSlots; ++slot) m_Sent[slot] = sent[slot];
    return true;
}

// Both reply forms are accepted whichever id the request went out with, but only while a request
// is pending.
bool CCompositionArmorSetWindow::TakesReply(CompositionReply kind) const {
    return m_RequestPending && (kind == CompositionReply::Armor || kind == CompositionReply::ArmorEx);
}

// When the base is kept, only the protection items that were sent are used up and the main
// materials go back to the player; otherwise all the cells that were sent are used up.
void CCompositionArmorSetWindow::ApplyCompositionResult() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots) return;
    const bool baseKept = m_Result.BaseKept() != 0;
    // Only what the request named is used up; anything else goes back with the reset.
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_Sent[slot] && (!baseKept || slot % kColumns == kProtection)) UseUpMaterial(*slots, slot);
    if (m_Result.Succeeded()) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        for (int n = 0; n < LayoutOf(m_Result.kind).records; ++n) {
            const GR_Item product = m_Result.Item(n);
            // A record with type and id both 0 is an empty place in the reply, not a product.
            if (product.type == 0 && product.id == 0) continue;
            AnnounceProduct(catalogue ? catalogue->CreateAndAddItem(product, *slots, true) : nullptr);
        }
    } else {
        // The second argument is true only for the extended reply after a composition without a
        // protection item.
        AnnounceFailure(
            KeptBaseFailureText(baseKept, m_Result.kind == CompositionReply::ArmorEx && !m_ExtraMaterial));
    }
    ResetComposition();
}

// Turns the clicked icon into a set index: with the list scrolled down 2 rows, the second icon is
// set 2 * kSetsPerRow + 1. Clicking the set already chosen keeps the placed materials.
void CCompositionArmorSetWindow::SelectSet(int control) {
    Sound("click.wav");
    const int index = kSetsPerRow * RowOffset() + control - kFirstSet;
    const SetItemRecord* set = GetSetEntry(index);
    if (!set || index == m_SelectedSet) return;
    // Comes before the change because the placed materials were accepted for the old set's recipes
    // and would not fit the new rows.
    ResetComposition();
    m_SelectedSet = index;
    m_SelectedSetId = set->m_Type;
}

void CCompositionArmorSetWindow::HandleClick(int control) {
    if (control == kClose || control == kSecondClose) {
        CloseByButton(false);
    } else if (control == kSwitch) {
        SwitchTo(m_Kind.siblingType, false);
    } else if (control >= kFirstSet && control < kFirstSet + kSetIcons) {
        SelectSet(control);
    } else if (IsCell(control)) {
        RemoveMaterial();
    } else if (control == kCompose) {
        Compose();
    }
}

// Finds what lies under the mouse and notes it for DrawTooltips. It only sets hover fields, so
// ClearHover must have run before, or an old hover would stay. Without an input device the search
// is skipped, but the controls still get OnMouseHover.
bool CCompositionArmorSetWindow::TrackHover(const InputDeviceClass* input) {
    if (input) {
        const int mx = input->GetMouseX();
        const int my = input->GetMouseY();
        for (int i = 0; i < GetControlCount(); ++i) {
            const CUIControlBase* control = GetControl(i);
            if (!control || !control->HitTest(mx, my)) continue;
            if (i >= kFirstSet && i < kFirstSet + kSetIcons) {
                const int index = kSetsPerRow * RowOffset() + i - kFirstSet;
                // An icon place beyond the last set ends the tracking at once with false, and the
                // controls are not told about the hover.
                if (index >= SetCount()) return false;
                m_SetHover = 1;
                m_HoveredSet = index;
            } else if (IsCell(i)) {
                const int row = (i - kFirstCell) / kColumns;
                const int column = (i - kFirstCell) % kColumns;
                m_HoveredSlot = i - kFirstCell;
                m_HoveredColumn = column;
                // A protection cell gets no recipe, which is why DrawTooltips shows nothing for
                // it.
                if (column != kProtection) m_pHoveredRecipe = GetRowRecipe(row);
            } else if (i >= kFirstProductIcon && i < kFirstProductIcon + kRows) {
                m_ProductHover = 1;
                m_pHoveredRecipe = GetRowRecipe(i - kFirstProductIcon);
            }
            // The first control that contains the mouse ends the search, even if it is one without
            // a tooltip.
            break;
        }
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return true;
}

// Shows at most one tooltip, in the order set icon, product icon, material cell.
void CCompositionArmorSetWindow::DrawTooltips() {
    if (m_SetHover) {
        const SetItemRecord* set = GetSetEntry(m_HoveredSet);
        CUIInfoBox* box = CUIInfoBox::OpenAtMouse(m_pOwner ? m_pOwner->GetWindows() : nullptr);
        if (box && set) box->AddLine(set->m_Name.c_str(), CUIInfoBox::kPlainColour, false);
        return;
    }
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue || !m_pHoveredRecipe) return;
    if (m_ProductHover) {
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType), 1,
                                       static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2),
                                       static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType3),
                                       GetMaterial(0, kProtection), nullptr, 0, 0.0);
        return;
    }
    if (m_HoveredColumn != kMainA && m_HoveredColumn != kMainB) return;
    // A filled cell describes the actual item with its own properties; an empty one describes the
    // type the recipe asks for.
    if (HalixItem* hovered = GetMaterial(m_HoveredSlot / kColumns, m_HoveredColumn)) {
        catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
        return;
    }
    const int32_t type =
        m_HoveredColumn == kMainA ? m_pHoveredRecipe->m_ItemType2 : m_pHoveredRecipe->m_ItemType3;
    catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(type), 0, 0, 0, nullptr, nullptr, 0, 0.0);
}

// Draws the icons first, then the controls, the tooltip and the result or confirmation.
void CCompositionArmorSetWindow::Draw() {
    if (!DrawBack()) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    // Leaves the place empty when the control is missing, the handle is null or no texture is
    // found for it.
    auto draw = [&batcher](ResHandle handle, const CUIControlBase* at) {
        if (!at || handle == ResHandle::Null()) return;
        if (HalixTexture* icon = batcher.GetTexture(handle)) batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
    };
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    for (int k = 0; sets && k < kSetIcons; ++k)
        if (const SetItemRecord* set = GetSetEntry(kSetsPerRow * RowOffset() + k))
            draw(sets->GetIconHandle(set->m_Type), GetControl(kFirstSet + k));
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) {
        for (int row = 0; row < kRows; ++row) {
            const ItemCombinationEntry* recipe = GetRowRecipe(row);
            // The recipes fill the rows from the top, so the first row without one is the end.
            if (!recipe) break;
            // The main materials can take their icon from the recipe because CheckMaterial let
            // only that type in. The protection item's type is not in the recipe, so its icon
            // comes from the item itself.
            if (GetMaterial(row, kMainA))
                draw(catalogue->GetIconHandleByID(static_cast<uint32_t>(recipe->m_ItemType2)),
                     GetControl(Cell(row, kMainA)));
            if (GetMaterial(row, kMainB))
                draw(catalogue->GetIconHandleByID(static_cast<uint32_t>(recipe->m_ItemType3)),
                     GetControl(Cell(row, kMainB)));
            if (const HalixItem* guard = GetMaterial(row, kProtection))
                draw(catalogue->GetItemIconHandle(guard), GetControl(Cell(row, kProtection)));
            draw(catalogue->GetIconHandleByID(static_cast<uint32_t>(recipe->m_ItemType)),
                 GetControl(kFirstProductIcon + row));
        }
    }
    // The control number of the chosen set's icon, which may have scrolled out of view. Set 0 with
    // the list one row down gives kFirstSet - kSetsPerRow, which lies below the icons, and -1 is
    // passed instead.
    const int selected = kFirstSet + m_SelectedSet - kSetsPerRow * RowOffset();
    DrawControls(selected >= kFirstSet && selected < kFirstSet + kSetIcons ? selected : -1);
    DrawTooltips();
    DrawResultAndConfirm();
}

// The base stores the new rectangle first; the controls are arranged after that so that they
// follow the window's new place.
void CCompositionArmorSetWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}
