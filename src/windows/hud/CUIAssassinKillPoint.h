#pragma once
// The assassin kill-point window (window 349, feature 194): the assassin's kill counts (0x1311), the
// three best assassins with their two scores (0x1312), a notice when a ranked assassin names a player
// (0x1313) and the time left in the period. Opened and closed with the local player's assassin flag; it
// draws nothing while that flag is off. Its ranking colours names over heads and gates a PvP request.
#include <array>
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIAssassinKillPoint : public CUIBase {
public:
    static constexpr int32_t kWindowId = 349;
    static constexpr int32_t kPetStatusWindow = 347;
    static constexpr int32_t kNoticeWindow = 136;
    static constexpr int kControlCount = 12;
    static constexpr int kFirstCount = 6;
    static constexpr int kTimeBox = 10;
    static constexpr int kDragBar = 11;
    static constexpr int kX = 0;
    static constexpr int kY = 102;

    struct Ranked {
        int32_t rank = 0;
        uint32_t playerId = 0;
    };

    explicit CUIAssassinKillPoint(CUIWindowMgr* windows);

    static CUIAssassinKillPoint* Find();

    // Counts as the boxes show them, 6 to 9.
    void SetKillCounts(uint32_t periodStart, const std::array<int32_t, 4>& counts);
    // One {rank, player, first, second} per received record; rank 0 marks a record left out.
    struct RankingRecord {
        int32_t rank = 0;
        uint32_t playerId = 0;
        int32_t first = 0, second = 0;
    };
    void SetRanking(const std::array<RankingRecord, 3>& records);
    void ShowKillNotice(uint32_t rankedId, uint32_t namedId);
    int32_t GetRankOf(uint32_t playerId) const;
    // The local player is an assassin and its period has run out.
    bool IsPeriodOver() const;
    void BuildTime();
    int64_t GetRemainingSeconds() const { return m_Remaining; }
    const std::array<Ranked, 3>& GetRanking() const { return m_Ranking; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    std::array<Ranked, 3> m_Ranking{};
    uint32_t m_PeriodStart = 0;
    int64_t m_Remaining = 0;
};
