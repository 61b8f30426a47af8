/*
 * Lists the recipes of one collect type, narrows them by grade and hands the chosen one to the
 * processing info window. Show rebuilds the content: FillList decodes the catalogue's records into
 * m_All, FilterByGrade copies the matching ones into m_Shown, and Draw and the row clicks read
 * m_Shown from the scroll position on. SetMode has to come before Show, because the mode picks the
 * type whose recipes are loaded. The input handlers go through the controls by index, and the
 * first control that takes a release or a hover ends the pass.
 */
#include "windows/craft/CUIProcessingList.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScriptTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CUIProcessingInfo.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

// The player's collect type lives with the player's crafting values, reached through the NPC menu's link.
int32_t ProcessingCollectType() {
    const CUINpcMenuHooks& hooks = CUINpcMenu::Hooks();
    // Without a playerValue hook the type is 0, so callers need no check of their own.
    return hooks.playerValue ? hooks.playerValue(NpcPlayerValue::kProcessingType) : 0;
}

}  // namespace

CUIProcessingList::CUIProcessingList(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_Layout.Keep(*this);
    // Until a list is loaded the bar covers all 128 slots; FillList and FilterByGrade replace this
    // with real counts.
    SetScroll(kEntries);
    for (int t = 0; t < 6; ++t)
        if (CUIControlBase* image = GetControl(kFirstTabImage + t)) image->SetVisible(false);
}

CUIProcessingList* CUIProcessingList::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIProcessingList*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// A missing bar or a negative position counts as 0, so callers can add a row number to it without
// testing the lower bound.
int CUIProcessingList::ScrollPosition() const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScroll));
    return bar ? std::max(bar->m_Position, 0) : 0;
}

void CUIProcessingList::SetScroll(int maximum) {
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll)))
        bar->SetRange(0, maximum, kRows, 0);
}

// Returns early when the catalogue, its script table or the recipe list is missing and then leaves
// m_All and m_Total as they were, which is why Show clears both first.
void CUIProcessingList::FillList() {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScriptTable* scripts = catalogue ? catalogue->GetScriptTable() : nullptr;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const int32_t type = m_Mode == 1 ? 10 : (local ? ProcessingCollectType() : 0);
    const ItemRecordList* list = scripts ? scripts->GetRecipeList(type) : nullptr;
    if (!list) return;
    // m_Total keeps the full length of the list: with 150 recipes it is 150, while the loop below
    // stops after index 127. Code that indexes m_Shown therefore compares with kEntries, not with
    // the count.
    m_Total = static_cast<int>(list->size());
    SetScroll(m_Total);
    if (m_Total > kEntries)
        ClientLogOnce("processing.list.long",
                      "processing: %d recipes of type %d, only the first %d are listed", m_Total, type,
                      kEntries);
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (size_t i = 0; i < list->size() && i < m_All.size(); ++i) {
        const std::vector<uint8_t>& record = (*list)[i];
        ProcessingListEntry& entry = m_All[i];
        // A record too short to hold a type leaves an empty entry in its place, so the later
        // recipes keep their list positions.
        entry = ProcessingListEntry{};
        if (record.size() < 4) continue;
        // The type is stored lowest byte first: the bytes 39 30 00 00 (hex) give 0x3039, which is
        // 12345.
        entry.type = static_cast<uint32_t>(record[0]) | (static_cast<uint32_t>(record[1]) << 8) |
                     (static_cast<uint32_t>(record[2]) << 16) | (static_cast<uint32_t>(record[3]) << 24);
        entry.icon = batcher.GetTexture(catalogue->GetIconHandleByID(entry.type));
        // A recipe without a script keeps its type and icon but has no name and grade 0, so of the
        // six tabs only the first lists it.
        if (const CItemScript* script = catalogue->FindScript(entry.type)) {
            entry.name = script->m_Name;
            entry.grade = script->GetAttribute(121);
        }
    }
}

// Grade 0 means no filter and copies m_All whole, empty slots included. Another grade packs its
// matches to the front in list order: if entries 2, 5 and 9 have grade 3, they land in slots 0, 1
// and 2 and the count is 3. m_All is only read, so changing tabs needs no new FillList.
void CUIProcessingList::FilterByGrade(int grade) {
    m_Shown.fill(ProcessingListEntry{});
    if (grade == 0) {
        m_Shown = m_All;
        m_ShownCount = m_Total;
    } else {
        m_ShownCount = 0;
        for (const ProcessingListEntry& entry : m_All)
            if (entry.type != 0 && entry.grade == grade) m_Shown[static_cast<size_t>(m_ShownCount++)] = entry;
    }
    SetScroll(m_ShownCount);
}

// The chosen tab trades its button for its picture: for tab 2, control 6 is hidden and picture 14
// shown, and the other five pairs are set the opposite way.
void CUIProcessingList::SelectGradeTab(int tab) {
    for (int t = 0; t < 6; ++t) {
        if (CUIControlBase* button = GetControl(kFirstTab + t)) button->SetVisible(t != tab);
        if (CUIControlBase* image = GetControl(kFirstTabImage + t)) image->SetVisible(t == tab);
    }
}

void CUIProcessingList::Show() {
    if (const CUITextureMgr* textures = CUITextureMgr::GetInstance())
        m_RowMark = GetUI2DBatcher().GetTexture(textures->GetTexture(648));
    if (const CPlayer* local = CPlayer::GetLocalPlayer(); local && g_pTextTable) {
        const uint32_t type = m_Mode == 1 ? 10u : static_cast<uint32_t>(ProcessingCollectType());
        const char* craft = g_pTextTable->GetCraftTypeText(type);
        // The fallback to an empty text matters because adding a null char pointer to a
        // std::string is undefined.
        SetControlText(*this, kTitleText, std::string(GameText(6400)) + (craft ? craft : ""));
    }
    // The order counts here: clearing comes before FillList, which may store nothing, and
    // FilterByGrade comes last because it copies what FillList stored.
    m_All.fill(ProcessingListEntry{});
    m_Total = 0;
    SelectGradeTab(0);
    FillList();
    FilterByGrade(0);
    CUIBase::Show();
}

void CUIProcessingList::Hide() {
    CUIBase::Hide();
    m_All.fill(ProcessingListEntry{});
    m_Shown.fill(ProcessingListEntry{});
    m_Total = m_ShownCount = 0;
    // After reopening, the process button answers with a chat message until a row is clicked.
    m_SelectedRecipe = 0;
    m_SelectedRow = -1;
}

void CUIProcessingList::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // Draw uses the controls' own coordinates, so they must be placed again whenever the window
    // moves.
    ArrangeControls();
}

void CUIProcessingList::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIProcessingList::ResetToLayoutPosition() {
    m_Layout.Restore(*this);
}

bool CUIProcessingList::OnLButtonDown() {
    bool taken = false;
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonDown()) continue;
        taken = true;
        if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
        // The marker belongs to a screen row, and scrolling puts another recipe under that row, so
        // the selection is dropped.
        if (index == kScroll) {
            m_SelectedRow = -1;
            m_SelectedRecipe = 0;
        }
    }
    return taken;
}

bool CUIProcessingList::OnLButtonDblClk() {
    for (int index = 0; index < GetControlCount(); ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonDblClk()) return true;
    return false;
}

bool CUIProcessingList::OnLButtonUp() {
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonUp()) continue;
        Services().Sound().PlayInterfaceSound("click.wav");
        if (index == kClose || index == kCloseLower) {
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        } else if (index >= kFirstTab && index < kFirstTab + 6) {
            m_SelectedRow = -1;
            SelectGradeTab(index - kFirstTab);
            FilterByGrade(index - kFirstTab);
        } else if (index == kProcess) {
            if (m_SelectedRecipe == 0) {
                Services().Chat().AddSystemMessage(GameText(1905214), 12);
            } else if (m_pWindows) {
                m_pWindows->RequestCloseWindow(kWindowId);
                if (CUIProcessingInfo* info = CUIProcessingInfo::Find()) info->SetRecipe(m_SelectedRecipe);
                m_pWindows->RequestOpenWindow(CUIProcessingInfo::kWindowId);
            }
        } else if (index >= kFirstRow && index < kFirstRow + kRows) {
            // Turns a row control into a list slot: with the scroll position at 10, control 32
            // gives 10 + 32 - 30 = 12. A slot from 128 on reads as type 0 instead of reaching past
            // the array.
            const int shown = ScrollPosition() + index - kFirstRow;
            const uint32_t type = shown < kEntries ? m_Shown[static_cast<size_t>(shown)].type : 0;
            m_SelectedRecipe = type;
            if (type != 0) m_SelectedRow = index;
        }
        return true;
    }
    return false;
}

bool CUIProcessingList::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kScroll);
    if (!bar || !bar->OnMouseWheel(delta)) return false;
    m_SelectedRow = -1;
    m_SelectedRecipe = 0;
    return true;
}

bool CUIProcessingList::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    // Hover is found anew on each move. A control numbered before the rows that reports a hover
    // ends the loop with no row marked.
    m_HoveredRow = -1;
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnMouseHover()) continue;
        if (index >= kFirstRow && index < kFirstRow + kRows) m_HoveredRow = index;
        return true;
    }
    return IsMouseOver();
}

void CUIProcessingList::Update(float) {
    if (!CraftNpcInRange(m_Npc) && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIProcessingList::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The six row controls, 30 to 35, are not drawn themselves; they act as click areas and give
    // the row mark its position.
    for (int index = 0; index < GetControlCount(); ++index)
        if (index < kFirstRow || index >= kFirstRow + kRows) DrawControl(GetControl(index));
    UI2DBatcher& batcher = GetUI2DBatcher();
    const int top = ScrollPosition();
    for (int r = 0; r < kRows; ++r) {
        const int shown = top + r;
        if (shown >= kEntries) break;
        const ProcessingListEntry& entry = m_Shown[static_cast<size_t>(shown)];
        if (const CUIControlBase* at = GetControl(kFirstIcon + r); at && entry.icon)
            batcher.DrawTexture(entry.icon, at->m_X, at->m_Y, 2);
        // Writing an empty name clears the text of the recipe that stood in this row before.
        SetControlText(*this, kFirstName + r, entry.type != 0 ? entry.name : "");
    }
    for (int row : {m_SelectedRow, m_HoveredRow})
        if (const CUIControlBase* at = row >= 0 ? GetControl(row) : nullptr; at && m_RowMark)
            batcher.DrawTexture(m_RowMark, at->m_X, at->m_Y, 2);
}
