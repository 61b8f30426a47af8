/*
 * Fixes the numbering of the window's controls and holds two arrays, m_All for the loaded recipes
 * and m_Shown for the filtered view that drawing and clicks use. The control constants are indexes
 * into the loaded layout, so they must follow the order of its controls, and tabs, names, icons
 * and rows are reached as a first index plus an offset. SetNpc and SetMode only store their
 * values, which Update and Show read later.
 */
#pragma once
// The processing list (window 334): the processing recipes of the player's collect type (or the general
// type 10) under six grade tabs; process opens the processing info window (333) for the chosen recipe.
#include <array>
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/craft/CraftWindowKit.h"

class CUIWindowMgr;
class HalixTexture;

// Type 0 marks an empty slot, and the grade filter and the clicks test for it. The icon is a plain
// pointer that the entry does not release.
struct ProcessingListEntry {
    uint32_t type = 0;
    int32_t grade = 0;
    std::string name;
    HalixTexture* icon = nullptr;
};

class CUIProcessingList : public CUIBase {
public:
    static constexpr int32_t kWindowId = 334;
    static constexpr int kControlCount = 36;
    // Capacity of both arrays, not the number of rows on screen.
    static constexpr int kEntries = 128;
    static constexpr int kRows = 6;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kCloseLower = 11;
    static constexpr int kScroll = 2;
    static constexpr int kTitleText = 3;
    static constexpr int kFirstTab = 4;
    static constexpr int kProcess = 10;
    static constexpr int kFirstTabImage = 12;
    static constexpr int kFirstName = 18;
    static constexpr int kFirstIcon = 24;
    static constexpr int kFirstRow = 30;
    static constexpr const char* kLayoutFile = "08_Made_10_2_01.ui";

    explicit CUIProcessingList(CUIWindowMgr* windows);

    static CUIProcessingList* Find();

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    void SetMode(uint8_t mode) { m_Mode = mode; }
    void FillList();
    void FilterByGrade(int grade);
    void SelectGradeTab(int tab);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

    int GetTotal() const { return m_Total; }
    int GetShownCount() const { return m_ShownCount; }
    // The index must lie between 0 and 127, since std::array's operator[] makes no range check.
    const ProcessingListEntry& GetShown(int i) const { return m_Shown[static_cast<size_t>(i)]; }
    uint32_t GetSelectedRecipe() const { return m_SelectedRecipe; }
    int GetSelectedRow() const { return m_SelectedRow; }

private:
    int ScrollPosition() const;
    void SetScroll(int maximum);

    CUIWindowMgr* m_pWindows;
    CraftLayoutRect m_Layout;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int m_Total = 0;
    int m_ShownCount = 0;
    std::array<ProcessingListEntry, kEntries> m_All{};
    std::array<ProcessingListEntry, kEntries> m_Shown{};
    uint32_t m_SelectedRecipe = 0;
    // Holds a control index from 30 to 35, not a list slot; -1 means none. m_HoveredRow works the
    // same way.
    int m_SelectedRow = -1;
    int m_HoveredRow = -1;
    HalixTexture* m_RowMark = nullptr;
    HalixID2 m_Npc;
    uint8_t m_Mode = 0;
};
