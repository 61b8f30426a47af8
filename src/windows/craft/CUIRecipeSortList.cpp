/*
 * Turns the stored server reply and the craft table into two lists, a scrolling category grid and
 * a filtered recipe list, and lets the player pick one recipe to make. The raw reply is kept and
 * decoded again on each fill, so a new category or grade tab needs no new request. Clicks are told
 * apart by control index: a cell sets the kind, a tab sets the grade, a row sets the recipe, and
 * Make passes that recipe on. Show fills both lists before the window appears, and Hide empties
 * them along with the selected row, cell and recipe.
 */
#include "windows/craft/CUIRecipeSortList.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "entity/NetEntityClass2.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CUIRecipeInfo.h"

namespace {

// The product attribute that FillRecipeList compares with grade tabs 1 to 5.
constexpr int32_t kRecipeListGradeAttr = 121;

// Visibility and enabling change together, so a hidden control is also disabled. A null control is
// accepted, which lets callers pass GetControl results unchecked.
void RecipeListShow(CUIControlBase* control, bool shown) {
    if (!control) return;
    control->SetVisible(shown);
    control->SetEnable(shown);
}

}  // namespace

CUIRecipeSortList::CUIRecipeSortList(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_Layout.Keep(*this);
    m_Table.Load((CraftDataFolder() + "\\RecipeList.bin").c_str());
    if (auto* rows = dynamic_cast<CUIControlScrollBar*>(GetControl(kRowScroll))) rows->SetRange(0, 0, 6, 0);
    if (auto* grid = dynamic_cast<CUIControlScrollBar*>(GetControl(kGridScroll))) grid->SetRange(0, 3, 3, 0);
    if (const CUITextureMgr* textures = CUITextureMgr::GetInstance())
        m_CellFrame = textures->GetTexture(kCellFrameTexture);
    for (int index : {19, 20}) RecipeListShow(GetControl(index), false);
    // Tab images start hidden; SelectGradeTab later swaps one in for its button.
    for (int t = 0; t < 6; ++t) RecipeListShow(GetControl(kFirstTabImage + t), false);
}

CUIRecipeSortList::~CUIRecipeSortList() = default;

CUIRecipeSortList* CUIRecipeSortList::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIRecipeSortList*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIRecipeSortList::StoreRecipeListReply(const uint8_t* reply, size_t size) {
    // A short reply is dropped and the previous one stays in use. Of a longer one, the first
    // kReplySize bytes are kept.
    if (!reply || size < kReplySize) return;
    std::memcpy(m_Reply.data(), reply, kReplySize);
    m_HasReply = true;
}

int CUIRecipeSortList::ScrollPosition(int control) const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(control));
    return bar ? bar->m_Position : 0;
}

// Maps a cell control to the kind shown in it at the current scroll position. With the grid
// scrolled by 1, control 6 gives 1 * 7 + 6 - 4 = entry 9. An empty cell or one past the last
// category gives 0, which callers treat as no category.
int32_t CUIRecipeSortList::CategoryKindAt(int cell) const {
    const int entry = ScrollPosition(kGridScroll) * kGridColumns + cell - kFirstCell;
    return entry >= 0 && entry < kCategories ? m_Categories[static_cast<size_t>(entry)].m_Value1 : 0;
}

void CUIRecipeSortList::FillCategoryGrid() {
    // Cleared before the lookup, so a craft type without a record leaves an empty grid and not the
    // previous one.
    for (CraftListEntry& cell : m_Categories) cell.Clear();
    const RecipeListRecord* record = m_Table.Find(CraftPlayerType());
    if (!record) return;
    const HalixItemManager* items = HalixItemManager::GetInstance();
    for (size_t k = 0; k < m_Categories.size(); ++k) {
        const RecipeListEntry& category = record->m_Entries[k];
        // An empty category keeps its place as a gap, because the cell position is computed from
        // the entry index.
        if (category.IsEmpty()) continue;
        CraftListEntry& cell = m_Categories[k];
        cell.m_Id = category.m_IconId;
        cell.m_Value1 = category.m_ItemKind;
        if (items) cell.m_Icon = items->GetIconHandleByID(static_cast<uint32_t>(category.m_IconId));
    }
}

void CUIRecipeSortList::FillRecipeList(int32_t categoryKind, int32_t gradeTab) {
    // Before the first reply the current rows are left as they are.
    if (!m_HasReply) return;
    for (CraftListEntry& row : m_Rows) row.Clear();
    m_RowCount = 0;
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    ByteReader r(m_Reply.data(), m_Reply.size());
    // The recipe ids start after two bytes: 2 + 512 * 4 = 2050 bytes are read, well inside the
    // stored 3202.
    r.Seek(2);
    for (int i = 0; i < kRecipes; ++i) {
        const int32_t recipe = r.I32();
        const CItemScript* recipeScript = CraftItemScript(recipe);
        const ItemRecipeInfoRecord* info = craft && recipe != 0 ? craft->FindRecipeInfo(recipe) : nullptr;
        const CItemScript* product = info ? CraftItemScript(info->m_ProductType) : nullptr;
        // An id of 0, or one whose script, recipe info or product is not found, is skipped and
        // does not end the list. The id has already been read, so the reader stays in step.
        if (!recipeScript || !product) continue;
        const int32_t kind = product->Kind();
        const int32_t grade = product->GetAttribute(kRecipeListGradeAttr);
        // The kind must match exactly. The grade counts just for tabs 1 to 5, so tab 0 lists every
        // grade of the kind.
        if (kind != categoryKind || (gradeTab >= 1 && gradeTab <= 5 && grade != gradeTab)) continue;
        // The index cannot pass the array's end: the loop runs kRecipes times, adds at most one
        // row a turn, and m_Rows has kRecipes entries.
        CraftListEntry& row = m_Rows[static_cast<size_t>(m_RowCount++)];
        row.m_Id = recipe;
        row.m_Name = recipeScript->m_Name;
        row.m_Value1 = kind;
        row.m_Value2 = grade;
        row.m_Icon = CraftIconOf(recipe);
    }
    if (auto* rows = dynamic_cast<CUIControlScrollBar*>(GetControl(kRowScroll)))
        rows->SetRange(0, m_RowCount, kVisibleRows, 0);
}

// Each tab is a pair of controls, a button and an image. The chosen tab hides its button and shows
// its image, the other five the reverse. For tab 2, control 23 goes off and control 31 comes on.
void CUIRecipeSortList::SelectGradeTab(int tab) {
    for (int t = 0; t < 6; ++t) {
        RecipeListShow(GetControl(kFirstTab + t), true);
        RecipeListShow(GetControl(kFirstTabImage + t), false);
    }
    // A tab outside 0 to 5 leaves all six buttons showing and none marked.
    if (tab < 0 || tab > 5) return;
    RecipeListShow(GetControl(kFirstTab + tab), false);
    RecipeListShow(GetControl(kFirstTabImage + tab), true);
}

void CUIRecipeSortList::Show() {
    if (const CUITextureMgr* textures = CUITextureMgr::GetInstance())
        m_RowMark = textures->GetTexture(kRowMarkTexture);
    if (CraftLocalPlayer()) {
        const char* type =
            g_pTextTable ? g_pTextTable->GetCraftTypeText(static_cast<uint32_t>(CraftPlayerType())) : nullptr;
        CraftSetText(*this, kTitle, std::string(GameText(kTitleText)) + (type ? type : ""));
    }
    SelectGradeTab(0);
    // Hide cleared the categories, so they are built again at each opening.
    FillCategoryGrid();
    FillRecipeList(m_SelectedKind, m_GradeTab);
    CUIBase::Show();
}

void CUIRecipeSortList::Hide() {
    CUIBase::Hide();
    m_SelectedRow = -1;
    m_SelectedCell = -1;
    m_SelectedRecipe = 0;
    for (CraftListEntry& cell : m_Categories) cell.Clear();
    for (CraftListEntry& row : m_Rows) row.Clear();
    m_RowCount = 0;
}

// Offers the press to every control without stopping at the first taker, and returns false even
// when one took it; OnLButtonUp is where a click is acted on and reported.
bool CUIRecipeSortList::OnLButtonDown() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonDown()) continue;
        if (index == kTitleBar) GrabWindow(*this, m_DragX, m_DragY);
        // m_SelectedRow is a control index, not a list row. Once the list scrolls, the same
        // control shows another recipe, so both the mark and the chosen recipe are dropped.
        if (index == kRowScroll) {
            m_SelectedRow = -1;
            m_SelectedRecipe = 0;
        }
    }
    return false;
}

bool CUIRecipeSortList::OnLButtonUp() {
    int taken = -1;
    // The lowest control index that accepts the release wins, and that index picks the action
    // below.
    for (int index = 0; index < GetControlCount() && taken < 0; ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonUp()) taken = index;
    if (taken < 0) return false;
    CraftSound("click.wav");
    if (taken == kClose || taken == kCloseLower) {
        // Hide does not touch these two, so the close buttons clear them here.
        m_GradeTab = 0;
        m_SelectedKind = 0;
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    } else if (taken >= kFirstCell && taken <= kLastCell) {
        m_SelectedKind = CategoryKindAt(taken);
        if (m_SelectedKind != 0) {
            m_SelectedCell = taken;
            SelectGradeTab(0);
            FillRecipeList(m_SelectedKind, 0);
        } else {
            m_SelectedCell = -1;
        }
    } else if (taken >= kFirstTab && taken < kFirstTab + 6) {
        m_SelectedRow = -1;
        m_GradeTab = taken - kFirstTab;
        SelectGradeTab(m_GradeTab);
        FillRecipeList(m_SelectedKind, m_GradeTab);
    } else if (taken == kMake) {
        if (m_SelectedRecipe == 0) {
            CraftChat(kNoRecipeText, 12);
        } else {
            if (CUIRecipeInfo* info = CUIRecipeInfo::Find(m_pWindows)) {
                // The info window is given its recipe before the request goes out. Its make button
                // is enabled just when this window was opened at an NPC.
                info->SetRecipe(m_SelectedRecipe);
                info->SetMakeButtonEnabled(m_OpenedAtNpc != 0);
            }
            CraftSend(kCraftServerTimeRequest, nullptr);
            const int32_t recipe = m_SelectedRecipe;
            uint8_t body[4];
            std::memcpy(body, &recipe, sizeof(body));
            CraftSend(kCraftRecipeInfoRequest, body);
            // Closing comes last because Hide sets m_SelectedRecipe to 0, and the recipe is needed
            // above.
            if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        }
    } else if (taken >= kFirstRow && taken < kFirstRow + kVisibleRows) {
        // With the list scrolled by 4, control 49 gives 4 + 49 - 47 = row 6. Rows past the filled
        // ones hold id 0, so clicking one leaves no recipe for Make.
        const int row = ScrollPosition(kRowScroll) + taken - kFirstRow;
        const int32_t recipe = row >= 0 && row < kRecipes ? m_Rows[static_cast<size_t>(row)].m_Id : 0;
        m_SelectedRecipe = recipe;
        if (recipe != 0) m_SelectedRow = taken;
    }
    return true;
}

bool CUIRecipeSortList::OnLButtonDblClk() {
    bool taken = false;
    for (int index = 0; index < GetControlCount(); ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonDblClk()) taken = true;
    return taken;
}

void CUIRecipeSortList::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIRecipeSortList::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitleBar), m_DragX, m_DragY);
    m_HoveredKind = 0;
    m_HoveredRow = -1;
    const int hovered = CraftHoveredControl(*this);
    // Over no control, the result still tells whether the cursor is on the window itself.
    if (hovered < 0) return IsMouseOver();
    if (hovered >= kFirstCell && hovered <= kLastCell) m_HoveredKind = CategoryKindAt(hovered);
    if (hovered >= kFirstRow && hovered < kFirstRow + kVisibleRows) m_HoveredRow = hovered;
    return true;
}

// The wheel turns the category grid, not the recipe rows, and counts as handled even when the bar
// does not take it.
bool CUIRecipeSortList::OnMouseWheel(int delta) {
    CUIControlBase* grid = GetControl(kGridScroll);
    if (!grid) return false;
    if (grid->OnMouseWheel(delta)) m_SelectedRow = -1;
    return true;
}

void CUIRecipeSortList::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    // The distance matters just for a visible window that was opened at an NPC; opened otherwise,
    // it stays up wherever the player walks.
    if (m_OpenedAtNpc && IsVisible() && !CraftNpcInRange(m_Npc) && m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIRecipeSortList::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int index = 0; index < GetControlCount(); ++index) {
        const bool cell = index >= kFirstCell && index <= kLastCell;
        const bool row = index >= kFirstRow && index < kFirstRow + kVisibleRows;
        // Cells and rows are left out of this pass: below, they serve as the places where icons,
        // the frame and the marks are drawn.
        if (!cell && !row) DrawControl(GetControl(index));
    }
    const int top = ScrollPosition(kRowScroll);
    for (int r = 0; r < kVisibleRows; ++r) {
        const int row = top + r;
        if (row < 0 || row >= kRecipes) continue;
        const CraftListEntry& entry = m_Rows[static_cast<size_t>(row)];
        CraftDrawIcon(entry.m_Icon, GetControl(kFirstRowIcon + r));
        // An empty row writes an empty name, otherwise text from a longer list would remain.
        CraftSetText(*this, kFirstRowName + r, entry.m_Id != 0 ? entry.m_Name : std::string());
    }
    const int grid = ScrollPosition(kGridScroll);
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const int entry = grid * kGridColumns + c - kFirstCell;
        // Scrolled by 1, the last cell gives 7 + 17 - 4 = entry 20, the final category. Scrolled
        // by 2, the lower row would start at 21 and is skipped.
        if (entry >= 0 && entry < kCategories)
            CraftDrawIcon(m_Categories[static_cast<size_t>(entry)].m_Icon, GetControl(c));
    }
    if (m_SelectedCell >= kFirstCell && m_SelectedCell <= kLastCell)
        CraftDrawIcon(m_CellFrame, GetControl(m_SelectedCell));
    // Both marks are control indices; -1 means none and fails the range test.
    for (int mark : {m_SelectedRow, m_HoveredRow})
        if (mark >= kFirstRow && mark < kFirstRow + kVisibleRows) CraftDrawIcon(m_RowMark, GetControl(mark));
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const HalixItemManager* items = HalixItemManager::GetInstance();
    // The tip is rebuilt at the cursor on each frame and drawn last, so it lies over the icons.
    if (m_HoveredKind > 0 && tip && input && items) {
        tip->Hide();
        tip->SetPosition(input->m_CursorX, input->m_CursorY);
        tip->AddText(items->GetKindName(m_HoveredKind).c_str(), 13);
        tip->Show();
        tip->Draw();
    }
}

void CUIRecipeSortList::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIRecipeSortList::ResetToLayoutPosition() {
    m_Layout.Restore(*this);
}
