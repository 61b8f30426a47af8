#pragma once
// The guild member search (272): a place on the member tree named by its rank number (10 the root level,
// 1 the bottom) and a position on that level, with the valid range shown for the typed rank; and its
// help page (273). The member page that shows the tree hands in its search-node reset.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIGuildMemberSearch : public CUIBase {
public:
    static constexpr int32_t kWindowId = 272;
    static constexpr int kControlCount = 9;
    static constexpr int kRankBox = 6;
    static constexpr int kPositionBox = 7;
    static constexpr int kRangeText = 8;

    enum class Check { kOk, kBadRank, kBadPosition };
    // Positions on a level run from 1 to 2^(10 - rank).
    static Check CheckInput(int rank, int position);
    static int PositionsOnRank(int rank) { return rank >= 1 && rank <= 10 ? 1 << (10 - rank) : 0; }
    // Decimal text as a number; anything else reads as 0.
    static int ReadNumber(const std::string& text);

    explicit CUIGuildMemberSearch(CUIWindowMgr* windows);
    static CUIGuildMemberSearch* Find() { return s_pInstance; }
    ~CUIGuildMemberSearch() override;

    // Called with -1 whenever the search node must be forgotten (shown, hidden, another place typed). The
    // member view that holds the node hands it in; until one does, a reset is logged once.
    void SetSearchNodeReset(std::function<void()> reset) { m_ResetSearchNode = std::move(reset); }
    std::string GetBoxText(int control) const;
    void SetBoxText(int control, const std::string& text);
    // The search button: prints the refusal and empties the wrong box.
    Check CheckSearchInput();

    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    bool OnMouseWheel(int) override { return false; }
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void ResetSearchNode();

    static CUIGuildMemberSearch* s_pInstance;
    CUIWindowMgr* m_pWindows;
    std::function<void()> m_ResetSearchNode;
    int m_DragX = 0, m_DragY = 0;
};

class CUIGuildMemberSearchHelp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 273;
    explicit CUIGuildMemberSearchHelp(CUIWindowMgr* windows);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Dragged or placed, the controls come along.
    void SetPosition(int x, int y) override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int m_DragX = 0, m_DragY = 0;
};
