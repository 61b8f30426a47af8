#pragma once
// The quest times (window 26): every quest the player is doing with its remaining time and its
// sub-quests, rebuilt on show and on full refreshes; the quest timer rewrites the time rows every second.
#include <cstdint>
#include <vector>

#include "ui/CUIBase.h"

class CUIControlListBox;
class CUIWindowMgr;

// The quest times and the recommended quests: dragged by their title bar (control 0), closed with
// control 1, their list is control 2 and takes the wheel.
class CUIQuestListWindow : public CUIBase {
public:
    static constexpr int kTitleBar = 0;
    static constexpr int kClose = 1;
    static constexpr int kList = 2;

    CUIQuestListWindow(int32_t id, CUIWindowMgr* windows, int x, int y, int width, int height);

    CUIControlListBox* GetList() const;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_Width, m_Height); }

protected:
    // Ends a drag; the released control, -1 when none took the release.
    int ReleaseControls();
    void CloseSelf();
    virtual void StyleList(CUIControlListBox& /*list*/) {}

    CUIWindowMgr* m_pWindows;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
};

class CUIQuestTimer : public CUIQuestListWindow {
public:
    static constexpr int32_t kWindowId = 26;
    static constexpr int kControls = 3;

    CUIQuestTimer(CUIWindowMgr* windows, int x, int y, int width, int height);

    void Rebuild();
    void UpdateTimeLines();
    const std::vector<int32_t>& GetTimeRows() const { return m_TimeRows; }
    // The quest of each time row, by id: a quest gone since the rebuild leaves its row alone.
    const std::vector<int32_t>& GetListedQuests() const { return m_ListedQuests; }

    void Show() override;
    bool OnLButtonUp() override;
    void Draw() override;

protected:
    void StyleList(CUIControlListBox& list) override;

private:
    std::vector<int32_t> m_TimeRows;
    std::vector<int32_t> m_ListedQuests;
};

void RegisterQuestTimerWindow();
