#pragma once
// The guild member search (272): a place on the member tree named by its rank number (10 the root level,
// 1 the bottom) and a position on that level, with the valid range shown for the typed rank; and its
// help page (273). The member view hands in how to reach the member page whose search node it checks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ui/CUIBase.h"

class CUIGuildMemberMgr;
class CUIWindowMgr;

class CUIGuildMemberSearch : public CUIBase {
public:
    static constexpr int32_t kWindowId = 272;
    static constexpr int kControlCount = 9;
    static constexpr int kRankBox = 6;
    static constexpr int kPositionBox = 7;
    static constexpr int kRangeText = 8;

    enum class Check { kOk, kBadRank, kBadPosition };
    // Positions on a level are checked against 0..2^(10 - rank).
    static Check CheckInput(int rank, int position);
    static int PositionsOnRank(int rank) { return rank >= 1 && rank <= 10 ? 1 << (10 - rank) : 0; }
    // Decimal text as a number; anything else reads as 0.
    static int ReadNumber(const std::string& text);

    explicit CUIGuildMemberSearch(CUIWindowMgr* windows);
    static CUIGuildMemberSearch* Find() { return s_pInstance; }
    ~CUIGuildMemberSearch() override;

    // The member page the search works on, looked up at each use (the page may go with its window).
    // Until a member view hands it in, the hint and the search stay inactive (logged once).
    void SetMemberPage(std::function<CUIGuildMemberMgr*()> page) { m_MemberPage = std::move(page); }
    // The page's search node still names the typed place.
    static bool NodeMatches(int node, int rank, int position);
    std::string GetBoxText(int control) const;
    void SetBoxText(int control, const std::string& text);
    // The search button: forgets a search node the typed place no longer names, prints the refusal and
    // empties the wrong box; nothing without a member page.
    std::optional<Check> CheckSearchInput();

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
    CUIGuildMemberMgr* MemberPage() const;

    static CUIGuildMemberSearch* s_pInstance;
    CUIWindowMgr* m_pWindows;
    std::function<CUIGuildMemberMgr*()> m_MemberPage;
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
