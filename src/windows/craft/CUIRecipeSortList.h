/*
 * Declares the window's state in three layers: the raw reply, the category and row arrays built
 * for display, and the player's selection. Storing a reply does not rebuild the rows; Show or a
 * FillRecipeList call does that. Selected and hovered positions are held as control indices, while
 * the recipe and kind are held as ids, so the two sorts of number must not be mixed.
 */
#pragma once
// The recipe list window (window 335): the recipes the player knows (reply 0x2307), grouped into the
// categories of the player's craft type (RecipeList.bin) and filtered by grade tab. Make gives the
// chosen recipe to the recipe info window and asks the server for it (0x1826, 0x2308).
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "core/ResHandle.h"
#include "tables/CRecipeListTable.h"
#include "ui/CUIBase.h"
#include "windows/craft/CraftWindowKit.h"

class CUIWindowMgr;

class CUIRecipeSortList : public CUIBase {
public:
    static constexpr int32_t kWindowId = 335;
    static constexpr int kControlCount = 53;
    static constexpr size_t kReplySize = 3202;
    static constexpr int kRecipes = 512;
    // Three grid rows of seven; the 14 cells show two of them at a time.
    static constexpr int kCategories = 21;
    static constexpr int kVisibleRows = 6;
    static constexpr int kGridColumns = 7;
    // Controls.
    static constexpr int kTitleBar = 0, kClose = 1, kRowScroll = 2, kTitle = 3, kFirstCell = 4,
                         kLastCell = 17;
    // Six tab buttons use controls 21 to 26 and their images 29 to 34, paired by offset.
    static constexpr int kGridScroll = 18, kFirstTab = 21, kMake = 27, kCloseLower = 28, kFirstTabImage = 29;
    // Each visible row has a name, an icon and a click area at the same offset: row 2 uses
    // controls 37, 43 and 49. The last area is 52, the end of the 53 controls.
    static constexpr int kFirstRowName = 35, kFirstRowIcon = 41, kFirstRow = 47;
    static constexpr int32_t kCellFrameTexture = 2106;
    static constexpr int32_t kRowMarkTexture = 648;
    static constexpr int32_t kTitleText = 6402;
    static constexpr int32_t kNoRecipeText = 1905214;
    static constexpr const char* kLayoutFile = "08_Made_11_2_01.ui";

    explicit CUIRecipeSortList(CUIWindowMgr* windows);
    ~CUIRecipeSortList() override;

    static CUIRecipeSortList* Find(CUIWindowMgr* windows);

    void StoreRecipeListReply(const uint8_t* reply, size_t size);
    void FillCategoryGrid();
    void FillRecipeList(int32_t categoryKind, int32_t gradeTab);
    void SelectGradeTab(int tab);
    // This decides two things: whether Update closes the window when the NPC is out of range, and
    // whether the recipe info window may make the item. Set the NPC too when passing true.
    void SetOpenedAtNpc(bool atNpc) { m_OpenedAtNpc = atNpc ? 1 : 0; }
    void SetNpc(const HalixID2& npc) { m_Npc = npc; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    const CRecipeListTable& GetTable() const { return m_Table; }
    const std::array<CraftListEntry, kCategories>& GetCategories() const { return m_Categories; }
    const std::array<CraftListEntry, kRecipes>& GetRows() const { return m_Rows; }
    int GetRowCount() const { return m_RowCount; }
    int32_t GetSelectedRecipe() const { return m_SelectedRecipe; }
    int32_t GetSelectedKind() const { return m_SelectedKind; }
    int GetSelectedRow() const { return m_SelectedRow; }
    int GetSelectedCell() const { return m_SelectedCell; }
    int GetGradeTab() const { return m_GradeTab; }
    bool IsOpenedAtNpc() const { return m_OpenedAtNpc != 0; }
    const HalixID2& GetNpc() const { return m_Npc; }

private:
    int ScrollPosition(int control) const;
    int32_t CategoryKindAt(int cell) const;

    // May be null; the code checks it before closing a window through it.
    CUIWindowMgr* m_pWindows;
    CraftLayoutRect m_Layout;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    std::array<uint8_t, kReplySize> m_Reply{};
    // Set by the first full reply and not cleared on Hide, so reopening works from the stored
    // bytes.
    bool m_HasReply = false;
    std::array<CraftListEntry, kCategories> m_Categories;
    // Entries from m_RowCount on are cleared, so an id of 0 marks an unused row.
    std::array<CraftListEntry, kRecipes> m_Rows;
    int m_RowCount = 0;
    int32_t m_HoveredKind = 0;
    // The recipe id itself, 0 for none. It is kept apart from m_SelectedRow, which names a place
    // on screen.
    int32_t m_SelectedRecipe = 0;
    int32_t m_SelectedKind = 0;
    // A control index from 47 to 52, or -1.
    int m_SelectedRow = -1;
    // A control index from 4 to 17, or -1.
    int m_SelectedCell = -1;
    int m_HoveredRow = -1;
    // 0 lists all grades, 1 to 5 a single one.
    int m_GradeTab = 0;
    CRecipeListTable m_Table;
    ResHandle m_CellFrame;
    ResHandle m_RowMark;
    // Starts as opened at an NPC, so a caller that opens the window elsewhere has to say so.
    uint8_t m_OpenedAtNpc = 1;
    HalixID2 m_Npc;
};
