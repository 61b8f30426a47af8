/*
 * Runs the ancient, shield and armor upgrades with one set of methods, split by the selector mode
 * in m_Kind. Tabs choose a kind whose entries fill the rows, Entries choose one shield entry shown
 * as a single row, and Sets choose an item set whose group fills the rows. m_Selected and
 * m_ListPosition change meaning with the mode: a control number and the first row for tabs, an
 * index and the selector scroll for the other two. Compose checks the materials and leads to
 * RequestComposition, which checks again, sends the order and waits for a reply that TakesReply
 * accepts.
 */
#include "windows/craft/CCompositionUpgradeWindow.h"

#include <iterator>
#include <string>

#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemUpgradeTable.h"
#include "tables/CTextTable.h"
#include "tables/ClientSetItemScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIInfoBox.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/quest/CTutorialMgr.h"

namespace {

// Indexed by the tab's offset from kFirstSelector, so the third tab, offset 2, gives kind 2.
constexpr int32_t kUpgradeTabKinds[12] = {1, 3, 2, 4, 9, 10, 6, 11, 12, 8, 5, 7};

// Works on lists of pointers only, as an index outside the list, or a null list, gives nullptr.
// The explicit return type lets both returns agree.
template <typename List>
auto UpgradeNth(const List* list, int index) -> typename List::value_type {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return *std::next(list->begin(), index);
}

CompositionRowLayout UpgradeRowLayout(const CompositionUpgradeWindowKind& kind) {
    using W = CCompositionUpgradeWindow;
    return {W::kFirstCell,
            W::kSlots,
            2,
            W::kFirstProductIcon,
            W::kInertScroll,
            W::kListScroll,
            kind.firstDeletedWhenKept,
            kind.pickupWhenSilent,
            true};
}

}  // namespace

// The difference table.
// clang-format off
const CompositionUpgradeWindowKind CCompositionUpgradeWindow::kWeaponAncient{
    8, "Collate_A.ui", CompositionUpgradeSelector::Tabs, 12, 91, true, 5, 2, true, true, true, true, false};
const CompositionUpgradeWindowKind CCompositionUpgradeWindow::kShieldUpgrade{
    9, "Collate_A_U.ui", CompositionUpgradeSelector::Entries, 5, 92, false, 5, 1, true, true, true, false, false};
const CompositionUpgradeWindowKind CCompositionUpgradeWindow::kArmorUpgrade{
    10, "Collate_A_D.ui", CompositionUpgradeSelector::Sets, 12, 92, false, 6, 1, false, false, false, true, true};
// clang-format on

CCompositionUpgradeWindow::CCompositionUpgradeWindow(CCompositionWindowMgr* owner,
                                                     const CompositionUpgradeWindowKind& kind)
    : CCompositionRowWindow(owner, kind.type, UpgradeRowLayout(kind), CompositionReply::Upgrade),
      m_Kind(kind) {
    // Outside tab mode m_Selected is an index, so it starts at 0, the first shield entry or set.
    // m_SetKey has to follow it, because RowList looks up the group by key and not by index.
    if (m_Kind.selector != CompositionUpgradeSelector::Tabs) m_Selected = 0;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets)
        if (const SetItemRecord* first = GetSetEntry(0)) m_SetKey = first->m_Type;
    if (!LoadCountedLayout(*this, m_Kind.layout, kControlCount)) return;
    if (CUIControlScrollBar* inert = ScrollBar(kInertScroll)) inert->SetRange(0, 2, 2, 0);
    SetListRange();
}

CCompositionUpgradeWindow::~CCompositionUpgradeWindow() {
    // Done in this destructor because virtual calls made from here still reach this class's
    // overrides.
    ResetComposition();
}

// Set mode gives 0, since its rows are found by m_SetKey. In tab mode a control outside the twelve
// tabs gives 0 as well.
int32_t CCompositionUpgradeWindow::GetTabKind() const {
    if (m_Kind.selector == CompositionUpgradeSelector::Entries) return kShieldKind;
    const int i = m_Selected - kFirstSelector;
    return m_Kind.selector == CompositionUpgradeSelector::Tabs && i >= 0 && i < 12 ? kUpgradeTabKinds[i] : 0;
}

const SetItemRecord* CCompositionUpgradeWindow::GetSetEntry(int index) const {
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    return UpgradeNth(sets ? sets->GetKindTable(kSetKind) : nullptr, index);
}

const CCompositionUpgradeWindow::EntryList* CCompositionUpgradeWindow::ShieldList() const {
    const CItemUpgradeTable* table = m_pOwner ? m_pOwner->GetUpgradeTable() : nullptr;
    if (!table) return nullptr;
    const auto it = table->m_ByKind.find(kShieldKind);
    return it == table->m_ByKind.end() ? nullptr : &it->second;
}

// The entries that belong to the current choice: the group of the chosen set, or the kind of the
// tab or of shields. A set key of 0 or less means no set is chosen and gives no list.
const CCompositionUpgradeWindow::EntryList* CCompositionUpgradeWindow::RowList() const {
    const CItemUpgradeTable* table = m_pOwner ? m_pOwner->GetUpgradeTable() : nullptr;
    if (!table) return nullptr;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets) {
        const auto it = table->m_ByGroup.find(m_SetKey);
        return m_SetKey > 0 && it != table->m_ByGroup.end() ? &it->second : nullptr;
    }
    const auto it = table->m_ByKind.find(GetTabKind());
    return it == table->m_ByKind.end() ? nullptr : &it->second;
}

// Counts what can be chosen, not what is visible: the fixed number of tabs, all shield entries, or
// all sets of the kind. A missing table counts as 0, which makes SelectorAt refuse each place.
int CCompositionUpgradeWindow::SelectorCount() const {
    switch (m_Kind.selector) {
        case CompositionUpgradeSelector::Tabs:
            return m_Kind.selectors;
        case CompositionUpgradeSelector::Entries: {
            const EntryList* list = ShieldList();
            return list ? static_cast<int>(list->size()) : 0;
        }
        case CompositionUpgradeSelector::Sets: {
            const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
            const auto* table = sets ? sets->GetKindTable(kSetKind) : nullptr;
            return table ? static_cast<int>(table->size()) : 0;
        }
    }
    return 0;
}

// Maps a selector control to an index, or -1 for a place with nothing in it. In the shield list,
// offset 2 with the list scrolled to 3 gives entry 5, or -1 if there are only five entries. The
// set grid moves by kSetsPerStep for each scroll step instead of by one.
int CCompositionUpgradeWindow::SelectorAt(int control) const {
    const int k = control - kFirstSelector;
    if (k < 0 || k >= m_Kind.selectors) return -1;
    int index = k;
    if (m_Kind.selector == CompositionUpgradeSelector::Entries) index += m_ListPosition;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets) index += kSetsPerStep * m_ListPosition;
    return index < SelectorCount() ? index : -1;
}

// In shield mode the chosen entry is the only row, so any index but 0 is empty. In the other modes
// the index counts through RowList.
const ItemUpgradeEntry* CCompositionUpgradeWindow::GetRecipe(int index) const {
    if (m_Kind.selector == CompositionUpgradeSelector::Entries)
        return index == 0 ? UpgradeNth(ShieldList(), m_Selected) : nullptr;
    return UpgradeNth(RowList(), index);
}

// Only tab mode scrolls the rows. The other modes spend m_ListPosition on the selectors, so using
// it here as well would push their rows out of view.
int32_t CCompositionUpgradeWindow::FirstRow() const {
    return m_Kind.selector == CompositionUpgradeSelector::Tabs ? m_ListPosition : 0;
}

void CCompositionUpgradeWindow::SetListRange() {
    CUIControlScrollBar* bar = ScrollBar(kListScroll);
    // Cleared before the bar is checked, so the position starts from 0 even without a scroll bar.
    m_ListPosition = 0;
    if (!bar) return;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets) {
        // The range counts scroll steps, not sets: the whole steps that the sets fill, plus one so
        // that a last, partly filled step can be reached.
        bar->SetRange(0, SelectorCount() / kSetsPerStep + 1, 2, 0);
    } else if (m_Kind.selector == CompositionUpgradeSelector::Entries) {
        bar->SetRange(0, SelectorCount(), 5, 0);
    } else if (const EntryList* list = RowList()) {
        bar->SetRange(0, static_cast<int>(list->size()), 5, 0);
    }
}

// The extra slot is left out: an extra item alone still counts as an empty composition.
bool CCompositionUpgradeWindow::AnyMaterialPlaced() const {
    return GetMaterial(kBase) || GetMaterial(kMaterial);
}

// The base must be the exact item type the entry names, while the material is matched by entity
// type, so different items of that type fit. With stoneKinds set the material's kind must also be
// 19, 20 or 21.
bool CCompositionUpgradeWindow::FitsColumn(int column, HalixItem& item, const ItemUpgradeEntry& entry) {
    bool fits = false;
    if (column == kBase) {
        fits = static_cast<int32_t>(item.GetID().m_Type) == entry.m_ItemType2;
    } else if (column == kMaterial) {
        const int32_t kind = item.GetAttribute(kItemAttrKind);
        fits =
            (!m_Kind.stoneKinds || (kind >= 19 && kind <= 21)) && item.GetItemEntityType() == entry.m_Value1;
    } else {
        // The extra column returns on its own with text 611, so a refused extra item does not show
        // text 3517 too.
        if (item.GetAttribute(kItemAttrKind) == m_Kind.extraKind) return true;
        ChatText(611, 6);
        return false;
    }
    if (!fits) ChatText(3517, 6);
    return fits;
}

// The base class does not know the hovered selector. Left set, it would keep its name box open
// and, in shield mode, hold back the result and confirmation in Draw.
void CCompositionUpgradeWindow::ClearHover() {
    CCompositionRowWindow::ClearHover();
    m_HoveredSelector = -1;
}

// The shield and set windows keep m_ListPosition, because there it scrolls the selectors: a reset
// after a click would otherwise move the list away from what was clicked.
void CCompositionUpgradeWindow::ClearSelection() {
    CCompositionRowWindow::ClearSelection();
    // The ancient list starts again from its top row, as the weapon windows' lists do.
    if (m_Kind.selector == CompositionUpgradeSelector::Tabs) m_ListPosition = 0;
}

void CCompositionUpgradeWindow::Compose() {
    Sound("click.wav");
    if (m_RequestPending) return;
    // Nothing placed and half placed are told apart: an empty composition shows text 603 only if
    // the kind asks for it, while a base without a material gets past this check and always shows
    // it below. Neither case resets, so placed items stay.
    if (!m_pRecipe || !AnyMaterialPlaced()) {
        if (m_Kind.textWhenEmpty) ChatText(603, 6);
        return;
    }
    // The armor window leaves a pending item request to the request, which returns the materials.
    HalixItemSlotManager* slots = LocalSlots();
    if (m_Kind.selector != CompositionUpgradeSelector::Sets && (!slots || slots->IsRequestPending())) {
        ResetComposition();
        return;
    }
    if (!GetMaterial(kBase) || !GetMaterial(kMaterial)) {
        ChatText(603, 6);
        return;
    }
    ComposeChecked();
}

bool CCompositionUpgradeWindow::RequestComposition() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots || m_RequestPending || !m_pOwner) return false;
    // Repeats the checks of Compose, and for the armor window it is the first look at a pending
    // item request. The reset comes before anything is sent.
    if (slots->IsRequestPending() || !m_pRecipe || !GetMaterial(kBase) || !GetMaterial(kMaterial)) {
        ResetComposition();
        return false;
    }
    CompositionUpgradeRequest request;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    request.m_Product = static_cast<uint32_t>(m_pRecipe->m_ItemType);
    // The slots go out in column order. The extra slot is optional: only base and material were
    // checked above.
    for (int slot = 0; slot < kSlots; ++slot)
        request.m_Materials[slot] = CompositionMaterialRef::Of(GetMaterial(slot));
    return SendRequest(*slots, Feature(117) ? 0x143D : 0x1429, &request, sizeof request, m_Kind.busyCode);
}

bool CCompositionUpgradeWindow::TakesReply(CompositionReply kind) const {
    return m_RequestPending && (kind == CompositionReply::Upgrade || kind == CompositionReply::UpgradeEx);
}

// Text 601 stands for a lost base. A kept base gives 614 only if the kind asks for the effect
// check, feature 117 is on, there is no extra material and the player has the effect; if one of
// these fails it is 612.
int32_t CCompositionUpgradeWindow::FailureText(bool baseKept) const {
    if (!baseKept) return 601;
    return m_Kind.keptFailureByEffect && Feature(117) && !m_ExtraMaterial && LocalPlayerHasEffect(kKeptEffect)
               ? 614
               : 612;
}

void CCompositionUpgradeWindow::Select(int control) {
    const int index = SelectorAt(control);
    switch (m_Kind.selector) {
        case CompositionUpgradeSelector::Tabs:
            // The reset comes before the selection changes, and the list range after it, since
            // RowList then finds the new tab's entries. The other modes leave the range alone, as
            // choosing an entry or a set does not change how many there are.
            ResetComposition();
            Sound("click.wav");
            m_Selected = control;
            SetListRange();
            break;
        case CompositionUpgradeSelector::Entries:
            ResetComposition();
            Sound("click.wav");
            // A click on an empty place of the shield list still resets the composition but keeps
            // the chosen entry.
            if (index >= 0) m_Selected = index;
            break;
        case CompositionUpgradeSelector::Sets:
            Sound("click.wav");
            // An empty place or the set already chosen ends here, before the reset, so placed
            // materials survive a second click on the same set.
            if (index < 0 || index == m_Selected) break;
            ResetComposition();
            m_Selected = index;
            if (const SetItemRecord* set = GetSetEntry(index)) m_SetKey = set->m_Type;
            break;
    }
}

void CCompositionUpgradeWindow::HandleClick(int control) {
    if (control == kClose || control == kSecondClose) {
        CloseByButton(true);
    } else if (control >= kFirstSelector && control < kFirstCell) {
        // Controls between the last used selector and the first cell swallow the click. The shield
        // window uses five selectors, so its offsets from 5 up do nothing and never reach
        // ScrollClicked.
        if (control < kFirstSelector + m_Kind.selectors) Select(control);
    } else if (IsCell(control)) {
        Sound("click.wav");
        // Where the extra item is not removable, a click on its cell makes the sound and leaves it
        // in place.
        if (m_Kind.extraRemovable || m_HoveredSlot != kExtra) RemoveMaterial();
    } else if (control == kCompose) {
        Compose();
    } else {
        ScrollClicked(control);
    }
}

// Tab mode never sets a hovered selector, so it has no name box; its tabs and the controls outside
// the selector range just let the move go on.
bool CCompositionUpgradeWindow::HoverOther(int control) {
    if (m_Kind.selector == CompositionUpgradeSelector::Tabs || control < kFirstSelector ||
        control >= kFirstCell)
        return true;
    // An empty place of the list or the set grid ends the move.
    m_HoveredSelector = SelectorAt(control);
    return m_HoveredSelector >= 0;
}

bool CCompositionUpgradeWindow::WheelScrolls() const {
    if (!m_Kind.wheel) return false;
    if (m_Kind.selector != CompositionUpgradeSelector::Entries) return true;
    // The shield list scrolls only with the pointer on its scroll bar.
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* bar = GetControl(kListScroll);
    return input && bar && bar->HitTest(input->GetMouseX(), input->GetMouseY());
}

void CCompositionUpgradeWindow::DrawSelectors() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    for (int control = kFirstSelector; control < kFirstSelector + m_Kind.selectors; ++control) {
        const int index = SelectorAt(control);
        const CUIControlBase* at = GetControl(control);
        if (index < 0 || !at) continue;
        ResHandle handle = ResHandle::Null();
        if (m_Kind.selector == CompositionUpgradeSelector::Sets && sets) {
            if (const SetItemRecord* set = GetSetEntry(index)) handle = sets->GetIconHandle(set->m_Type);
        } else if (m_Kind.selector == CompositionUpgradeSelector::Entries && catalogue) {
            const ItemUpgradeEntry* entry = UpgradeNth(ShieldList(), index);
            if (entry && catalogue->GetScriptTable() &&
                catalogue->GetScriptTable()->FindScript(static_cast<uint32_t>(entry->m_ItemType)))
                handle = catalogue->GetIconHandleByID(static_cast<uint32_t>(entry->m_ItemType));
        }
        // Skips selectors without an icon, which includes each tab, as neither branch above fills
        // the handle in tab mode. A shield entry gets its icon only if the script table knows its
        // product.
        if (handle == ResHandle::Null()) continue;
        if (HalixTexture* icon = batcher.GetTexture(handle)) batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
    }
}

// Returns true only while a shield entry is hovered, which makes Draw stop early. A hovered set
// shows its name but returns false, so the result and confirmation are still drawn. Either way a
// selector's name box takes the place of the recipe tooltips.
bool CCompositionUpgradeWindow::DrawTooltips() {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (m_HoveredSelector >= 0 && m_Kind.selector != CompositionUpgradeSelector::Tabs) {
        CUIInfoBox* box = CUIInfoBox::OpenAtMouse(m_pOwner ? m_pOwner->GetWindows() : nullptr);
        std::string name;
        if (m_Kind.selector == CompositionUpgradeSelector::Sets) {
            if (const SetItemRecord* set = GetSetEntry(m_HoveredSelector)) name = set->m_Name;
        } else if (const ItemUpgradeEntry* entry = UpgradeNth(ShieldList(), m_HoveredSelector);
                   entry && catalogue) {
            const CItemScriptTable* scripts = catalogue->GetScriptTable();
            if (const CItemScript* script =
                    scripts ? scripts->FindScript(static_cast<uint32_t>(entry->m_ItemType)) : nullptr)
                name = script->m_Name;
        }
        if (box) box->AddLine(name.c_str(), CUIInfoBox::kPlainColour, false);
        return m_Kind.selector == CompositionUpgradeSelector::Entries;
    }
    if (!catalogue || !m_pHoveredRecipe) return false;
    HalixItem* hovered = m_HoveredSlot >= 0 ? GetMaterial(m_HoveredSlot) : nullptr;
    const bool ancient = m_Kind.selector == CompositionUpgradeSelector::Tabs;
    if (m_ProductHover) {
        // The entity type makes a missing material read as the column's hint text.
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType), 1,
                                       static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2), 0,
                                       GetMaterial(kMaterial), nullptr, ancient ? 0xB0010 : 0xB0021, 0.0);
    } else if (hovered && m_pHoveredRecipe == m_pRecipe) {
        catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
    } else if (m_HoveredColumn == kBase) {
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2), 0, 0, 0, nullptr,
                                       nullptr, 0, 0.0);
    } else if (m_HoveredColumn == kMaterial) {
        const char* text = GameText(ancient ? 3420 : 3047);
        catalogue->ShowTextToolTip(text ? text : "");
    }
    return false;
}

void CCompositionUpgradeWindow::Draw() {
    if (!DrawBack()) return;
    // The ancient window tells the tutorial where it is.
    if (m_Kind.selector == CompositionUpgradeSelector::Tabs)
        if (CTutorialMgr* tutorial = CTutorialMgr::GetInstance()) tutorial->m_CompositionPos = {m_X, m_Y};
    DrawSelectors();
    DrawRows();
    int selectedControl = -1;
    if (m_Kind.selector == CompositionUpgradeSelector::Tabs) {
        selectedControl = m_Selected;
    } else {
        const int step = m_Kind.selector == CompositionUpgradeSelector::Sets ? kSetsPerStep : 1;
        // The reverse of SelectorAt, for the highlight: with shield entry 6 chosen and the list
        // scrolled to 4, offset 2 is marked. Scrolled to 7 the offset is -1, so no selector is
        // marked though the entry stays chosen.
        const int k = m_Selected - step * m_ListPosition;
        if (k >= 0 && k < m_Kind.selectors) selectedControl = kFirstSelector + k;
    }
    DrawControls(selectedControl);
    // While the pointer rests on the shield list, the animation and the confirmation wait.
    if (DrawTooltips()) return;
    DrawResultAndConfirm();
}
