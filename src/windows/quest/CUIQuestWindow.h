#pragma once
// The quest journal (window 25): page 1 lists the quests the player is doing, page 2 the completed ones,
// each as a tree grouped by the giver's category and by quest level, with the selected quest's details
// beside it. Page 1 gives a quest up after a confirmation and rewrites its time line every second. Tree
// rows hold quest ids: a quest that ends while the journal is open is looked up and simply missing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIControlListBox;
class CUIControlTree;
class CUIQuestWindow;
class CUIWindowMgr;

class CUIQuestWindowTab : public CUIBase {
public:
    static constexpr int kControls = 9;
    static constexpr int32_t kPageId = 253;
    static constexpr int kInitialTimeRow = 6;
    static constexpr float kConfirmSeconds = 60.0f;

    CUIQuestWindowTab(CUIQuestWindow* journal, int page);
    ~CUIQuestWindowTab() override;

    void Show() override;
    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

    // The selected row's quest id, or -1 for none (or a category row).
    int32_t GetSelectedQuestId() const;
    void FillDetails();
    void UpdateTimeLine();
    void AskGiveUp();
    void GiveUp();

    CUIControlTree* GetTree() const;
    CUIControlListBox* GetDetails() const;
    CUIChildDlg* GetConfirmation() const { return m_pConfirm.get(); }
    int GetTimeRow() const { return m_TimeRow; }
    bool HasLayout() const { return m_Openable != 0; }

private:
    void Rebuild();
    void CloseConfirmation();
    void CloseJournal() const;

    CUIQuestWindow* m_pJournal;
    int m_Page;
    std::map<int32_t, int32_t> m_QuestOfItem;  // tree item id -> quest id
    bool m_WheelToTree = true;
    int m_TimeRow = kInitialTimeRow;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
    float m_ConfirmTime = 0.0f;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
};

// Page 1 lists the quests being done, page 2 the completed ones.
using CUIQuestWindowTab1 = CUIQuestWindowTab;
using CUIQuestWindowTab2 = CUIQuestWindowTab;

class CUIQuestWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 25;
    static constexpr int32_t kTimerWindowId = 26;

    CUIQuestWindow(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIQuestWindow() override;

    // Hides the current page and selects page index (0 doing, 1 completed).
    void SwitchPage(int index);
    // The current page refills its details (a quest changed), or only rewrites its time line.
    void RefreshDetails();
    void UpdateTimeLine();

    CUIQuestWindowTab* GetPage(int index) const { return index == 0 ? m_Page1.get() : m_Page2.get(); }
    CUIQuestWindowTab* GetCurrentPage() const { return m_pCurrent; }
    int GetPageIndex() const { return m_PageIndex; }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

    void Show() override;
    void Hide() override;
    bool CanOpen() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool IsMouseOver() override;
    void SetRect(int x, int y, int width, int height) override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;
    void SetPosition(int x, int y) override;

private:
    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIQuestWindowTab> m_Page1, m_Page2;
    CUIQuestWindowTab* m_pCurrent = nullptr;
    int m_PageIndex = 0;
};

void RegisterQuestJournalWindow();
