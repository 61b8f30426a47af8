#pragma once
// The player-state messages' penalties reach the local player's items (the timed restriction and the
// equip block live in the item slot manager) and the game master's penalty window (a player's points);
// the server's clock reaches the timer and the watch, the assassin messages the kill-point window.
#include "net/messages/MinimalSocialReceivers.h"

class ItemPenaltyState : public MinimalPlayerState {
public:
    void SetTimedPenalty(uint32_t minutes) override;
    void SetPenaltyFlag(bool set) override;
    void ShowDemeritPoints(uint32_t points) override;
    // The server's clock (0x1826) goes to the timer and the watch shows it at once, open or not.
    void SetServerTime(uint32_t time) override;
    // The assassin kill-point window's counts, ranking and notice.
    void SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    void SetKillRanking(const std::array<KillRankingSlot, 3>& slots) override;
    void ShowRankNotice(uint32_t rankedId, uint32_t namedId) override;
    // The temple entrance's answer (0x1824) goes to its window.
    void OnWaterTempleAnswer(uint8_t code) override;
    // A fight between players (0x1310) reaches the named player's PvP state: kind 0 a skill attack,
    // kind 1 a first attack (refused on an ally or a protected player).
    void OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t* block, int size) override;
};
