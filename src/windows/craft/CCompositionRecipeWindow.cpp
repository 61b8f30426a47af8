/*
 * Runs the rare and unique weapon and shield compositions with one set of methods, steered by the
 * row of constants that m_Kind refers to. The selected tab, or the fixed kind of a window without
 * tabs, picks a recipe list from the combination table, and GetRecipe and FitsColumn tell the
 * shared row code which recipe a row holds and which items it takes. Compose leads to
 * RequestComposition, which checks the state again and sends one order. While that request is
 * pending, TakesReply lets the answer in. Whatever changes the tab must reset the placed materials
 * first.
 */
#include "windows/craft/CCompositionRecipeWindow.h"

#include <iterator>

#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/quest/CTutorialMgr.h"

namespace {

// Indexed by the tab's offset from kFirstTab: control 3 gives kind 1, control 5 gives kind 2. A
// new order here would attach the recipe lists to other tab buttons.
constexpr int32_t kTabKinds[CCompositionRecipeWindow::kTabs] = {1, 3, 2, 4, 9, 10, 6, 11, 12, 8, 5, 7};

// The third value counts the main and catalyst cells without the protection cell: 2 + 2 = 4 for
// the unique weapon window, which is also the index of its protection slot.
CompositionRowLayout RecipeRowLayout(const CompositionRecipeWindowKind& kind) {
    return {kind.firstCell,
            kind.slots,
            2 + kind.catalysts,
            kind.firstProductIcon,
            kind.inertScroll,
            kind.recipeScroll,
            CCompositionRecipeWindow::kFirstCatalyst,
            true,
            kind.tabs > 0};
}

void TellTutorial(const CUIBase& window) {
    if (CTutorialMgr* tutorial = CTutorialMgr::GetInstance())
        tutorial->m_CompositionPos = {window.m_X, window.m_Y};
}

}  // namespace

// The difference table: weapon windows with twelve tabs and catalysts, shield windows with one list.
// clang-format off
const CompositionRecipeWindowKind CCompositionRecipeWindow::kWeaponRare{
    1, 2, "Collate_W_R.ui", 3, 0, 4, 1, 89, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, false, 12, 15, 35, 36, 37, 38, 39, 44, false, true, false};
// The control numbers depend on each other: five rows of 5 slots from control 15 fill 15 to 39, so
// compose is 40, and five product icons from 44 end at 48, giving a count of 49. Another slot
// would shift everything after the cells.
const CompositionRecipeWindowKind CCompositionRecipeWindow::kWeaponUnique{
    2, 1, "Collate_W_U.ui", 4, 0, 5, 2, 90, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, true, 12, 15, 40, 41, 42, 43, 44, 49, false, false, false};
// Without tabs the cells start at 3, and five rows of 3 slots fill 3 to 17, just before compose at
// 18.
const CompositionRecipeWindowKind CCompositionRecipeWindow::kShieldRare{
    6, 7, "Collate_D_R.ui", 3, 18, 3, 0, 89, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, false, 0, 3, 18, 19, -1, 20, 21, 26, true, false, true};
const CompositionRecipeWindowKind CCompositionRecipeWindow::kShieldUnique{
    7, 6, "Collate_D_U.ui", 4, 18, 3, 0, 90, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, false, 0, 3, 18, 19, -1, 20, 21, 26, true, false, false};
// clang-format on

CCompositionRecipeWindow::CCompositionRecipeWindow(CCompositionWindowMgr* owner,
                                                   const CompositionRecipeWindowKind& kind)
    : CCompositionRowWindow(owner, kind.type, RecipeRowLayout(kind), kind.reply), m_Kind(kind) {
    // A layout that fails to load leaves the window without the range and tab setup below, so
    // later code has to check its controls for null.
    if (!LoadCountedLayout(*this, m_Kind.layout, ControlCount())) return;
    if (CUIControlScrollBar* inert = ScrollBar(InertScroll())) inert->SetRange(0, 2, 2, 0);
    SetRecipeRange();
    if (m_Kind.tabs > 0 && !Feature(35))
        if (CUIControlBase* tab = GetControl(kFirstTab + 9)) tab->SetEnable(false);
}

// The reset belongs in this destructor: while its body runs, virtual calls still reach this
// class's overrides, which a base destructor could no longer do.
CCompositionRecipeWindow::~CCompositionRecipeWindow() {
    ResetComposition();
}

// Gives 0 when the selected control is no tab. The second bound, kTabs, keeps the index inside
// kTabKinds even if a difference row named more tabs.
int32_t CCompositionRecipeWindow::GetTabKind() const {
    if (m_Kind.tabs == 0) return m_Kind.fixedKind;
    const int i = m_SelectedTab - kFirstTab;
    return i >= 0 && i < m_Kind.tabs && i < kTabs ? kTabKinds[i] : 0;
}

namespace {

const std::list<const ItemCombinationEntry*>* RecipeRecipeList(const CCompositionWindowMgr* owner,
                                                               int32_t grade, int32_t kind) {
    const CItemCombinationTable* table = owner ? owner->GetCombinationTable() : nullptr;
    if (!table) return nullptr;
    // Any grade other than 4 reads the grade 3 lists. The result points into the table's own map,
    // so it must not outlive the table.
    const auto& byKind = grade == 4 ? table->m_Grade4ByKind : table->m_Grade3ByKind;
    const auto it = byKind.find(kind);
    return it == byKind.end() ? nullptr : &it->second;
}

}  // namespace

int CCompositionRecipeWindow::RecipeCount() const {
    const auto* list = RecipeRecipeList(m_pOwner, m_Kind.grade, GetTabKind());
    return list ? static_cast<int>(list->size()) : 0;
}

const ItemCombinationEntry* CCompositionRecipeWindow::GetRecipe(int index) const {
    const auto* list = RecipeRecipeList(m_pOwner, m_Kind.grade, GetTabKind());
    // The bounds check has to come first, since stepping std::next past the end of a list is
    // undefined. Each call walks the list from its head.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return *std::next(list->begin(), index);
}

void CCompositionRecipeWindow::SetRecipeRange() {
    CUIControlScrollBar* bar = ScrollBar(RecipeScroll());
    if (bar && RecipeRecipeList(m_pOwner, m_Kind.grade, GetTabKind())) bar->SetRange(0, RecipeCount(), 5, 0);
}

// Covers the main and catalyst slots only, so a protection item alone does not count as a started
// composition.
bool CCompositionRecipeWindow::AnyMaterialPlaced() const {
    for (int slot = 0; slot < 2 + m_Kind.catalysts; ++slot)
        if (GetMaterial(slot)) return true;
    return false;
}

bool CCompositionRecipeWindow::FitsColumn(int column, HalixItem& item, const ItemCombinationEntry& recipe) {
    const auto type = static_cast<int32_t>(item.GetID().m_Type);
    if (column == kMainA) return type == recipe.m_ItemType2;
    if (column == kMainB) return type == recipe.m_ItemType3;
    // With one catalyst this branch takes column 2 and protection is column 3; with none, column 2
    // already falls through to the protection check.
    if (column < kFirstCatalyst + m_Kind.catalysts) {
        if (item.GetItemEntityType() != kCatalystEntityType) return false;
        if (m_Kind.uniqueCatalysts) {
            // The two catalyst columns look at each other: a drop on column 3 is compared with the
            // item in column 2 and the other way round. An empty partner refuses nothing.
            const HalixItem* other =
                GetMaterial(column == kFirstCatalyst ? kFirstCatalyst + 1 : kFirstCatalyst);
            if (other && other->GetID().m_Type == item.GetID().m_Type) {
                ChatText(400008, 12);
                return false;
            }
        }
        return true;
    }
    if (item.GetAttribute(kItemAttrKind) != m_Kind.protectionKind) {
        ChatText(611, 6);
        return false;
    }
    return true;
}

void CCompositionRecipeWindow::ClearSelection() {
    if (m_Kind.keepsRecipeOnReset) return;
    CCompositionRowWindow::ClearSelection();
    m_ListPosition = 0;
}

void CCompositionRecipeWindow::Compose() {
    Sound("click.wav");
    if (m_RequestPending || !AnyMaterialPlaced() || !m_pRecipe) return;
    if (m_Kind.composeChecksInRequest) {
        ComposeChecked();
        return;
    }
    // Here a missing main material or a busy slot manager resets the composition instead of
    // starting it.
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots || slots->IsRequestPending() || !GetMaterial(kMainA) || !GetMaterial(kMainB)) {
        ResetComposition();
        return;
    }
    ComposeChecked();
}

bool CCompositionRecipeWindow::RequestComposition() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots || m_RequestPending || !m_pOwner) return false;
    // Checked again although Compose may have done so, because the window kind with
    // composeChecksInRequest arrives here without those checks.
    if (slots->IsRequestPending() || !m_pRecipe || !GetMaterial(kMainA) || !GetMaterial(kMainB)) {
        ResetComposition();
        return false;
    }
    CompositionOrderRequest request;
    request.m_NpcType = m_pOwner->GetNpc().m_Type;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    request.m_Order.m_Product = static_cast<uint32_t>(m_pRecipe->m_ItemType);
    for (int slot = 0; slot < ProtectionSlot(); ++slot)
        request.m_Order.m_Materials[slot] = CompositionMaterialRef::Of(GetMaterial(slot));
    // The protection item goes into the last place of the order whatever the window's slot count.
    // A shield window fills places 0 and 1 from its main slots and moves slot 2 to the end; the
    // places between keep their defaults.
    request.m_Order.m_Materials[CompositionOrder::kMaterials - 1] =
        CompositionMaterialRef::Of(GetMaterial(ProtectionSlot()));
    const uint16_t id = Feature(117) ? m_Kind.requestIdEx : m_Kind.requestId;
    return SendRequest(*slots, id, &request, sizeof request, m_Kind.busyCode);
}

// The four kinds name the same two replies, so the pending flag is what ties an answer to the
// window that asked.
bool CCompositionRecipeWindow::TakesReply(CompositionReply kind) const {
    return m_RequestPending && (kind == m_Kind.reply || kind == m_Kind.replyEx);
}

int32_t CCompositionRecipeWindow::FailureText(bool baseKept) const {
    return KeptBaseFailureText(baseKept, Feature(117) && !m_ExtraMaterial);
}

void CCompositionRecipeWindow::SelectTab(int control) {
    // The reset runs while the old tab is still selected; the range is set after the change
    // because it reads the list through GetTabKind.
    ResetComposition();
    Sound("click.wav");
    m_SelectedTab = control;
    SetRecipeRange();
}

void CCompositionRecipeWindow::HandleClick(int control) {
    if (control == kClose || control == SecondClose()) {
        CloseByButton(true);
    } else if (control == kSwitch) {
        SwitchTo(m_Kind.siblingType, true);
    } else if (control >= kFirstTab && control < kFirstTab + m_Kind.tabs) {
        SelectTab(control);
    } else if (IsCell(control)) {
        const CUIControlScrollBar* bar = ScrollBar(RecipeScroll());
        // Turns a cell into a recipe index: in the rare weapon window control 24 is (24 - 15) / 4
        // = row 2, and with the list scrolled to 3 that is recipe 5. Only the chosen recipe's row
        // holds materials, so clicks on other rows remove nothing.
        const int row = (control - FirstCell()) / m_Kind.slots + (bar ? bar->m_Position : 0);
        if (m_pRecipe && GetRecipe(row) == m_pRecipe) RemoveMaterial();
    } else if (control == ComposeControl()) {
        Compose();
    } else {
        ScrollClicked(control);
    }
}

void CCompositionRecipeWindow::Show() {
    CCompositionRowWindow::Show();
    if (m_Kind.tellsTutorialOnShow) TellTutorial(*this);
}

void CCompositionRecipeWindow::Draw() {
    if (!DrawBack()) return;
    if (m_Kind.tabs > 0) TellTutorial(*this);
    DrawRows();
    DrawControls(m_Kind.tabs > 0 ? m_SelectedTab : -1);
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (catalogue && m_pHoveredRecipe) {
        // The first match wins: product, placed item, required main item, then the hint text. A
        // placed item shows only on the chosen recipe's row; the same column of another row shows
        // the type it needs.
        HalixItem* hovered = m_HoveredSlot >= 0 ? GetMaterial(m_HoveredSlot) : nullptr;
        if (m_ProductHover) {
            catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType), 1,
                                           static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2),
                                           static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType3),
                                           m_Kind.catalysts > 0 ? GetMaterial(kFirstCatalyst) : nullptr,
                                           m_Kind.catalysts > 1 ? GetMaterial(kFirstCatalyst + 1) : nullptr,
                                           0, 0.0);
        } else if (hovered && m_pHoveredRecipe == m_pRecipe) {
            catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
        } else if (m_HoveredColumn == kMainA || m_HoveredColumn == kMainB) {
            const int32_t type =
                m_HoveredColumn == kMainA ? m_pHoveredRecipe->m_ItemType2 : m_pHoveredRecipe->m_ItemType3;
            catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(type), 0, 0, 0, nullptr, nullptr, 0, 0.0);
        } else if (m_HoveredColumn >= kFirstCatalyst) {
            const char* text = GameText(3447);
            catalogue->ShowTextToolTip(text ? text : "");
        }
    }
    DrawResultAndConfirm();
}
