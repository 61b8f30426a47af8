#pragma once
// The quest times (window 26): every quest the player is doing with its remaining time and its
// sub-quests, rebuilt on show and on full refreshes; the quest timer rewrites the time rows every second.
#include <cstdint>
#include <vector>

#include "ui/CUIBase.h"

class CUIControlListBox;
class CUIWindowMgr;

class CUIQuestTimer : public CUIBase {
public:
    static constexpr int32_t kWindowId = 26;
    static constexpr int kControls = 3;

    CUIQuestTimer(CUIWindowMgr* windows, int x, int y, int width, int height);

    void Rebuild();
    void UpdateTimeLines();
    CUIControlListBox* GetList() const;
    const std::vector<int32_t>& GetTimeRows() const { return m_TimeRows; }
    // The quest of each time row, by id: a quest gone since the rebuild leaves its row alone.
    const std::vector<int32_t>& GetListedQuests() const { return m_ListedQuests; }

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_Width, m_Height); }

private:
    CUIWindowMgr* m_pWindows;
    std::vector<int32_t> m_TimeRows;
    std::vector<int32_t> m_ListedQuests;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
};

void RegisterQuestTimerWindow();
