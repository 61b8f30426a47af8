#pragma once
// The player-state messages' penalties reach the local player's items (the timed restriction and the
// equip block live in the item slot manager) and the game master's penalty window (a player's points);
// the server's clock reaches the timer and the watch.
#include "net/messages/MinimalSocialReceivers.h"

class ItemPenaltyState : public MinimalPlayerState {
public:
    void SetTimedPenalty(uint32_t minutes) override;
    void SetPenaltyFlag(bool set) override;
    void ShowDemeritPoints(uint32_t points) override;
    // The server's clock (0x1826) goes to the timer and the watch shows it at once, open or not.
    void SetServerTime(uint32_t time) override;
};
