#pragma once
// The player-state messages' penalties reach the local player's items: the timed restriction and the
// equip block live in the item slot manager.
#include "net/messages/MinimalSocialReceivers.h"

class ItemPenaltyState : public MinimalPlayerState {
public:
    void SetTimedPenalty(uint32_t minutes) override;
    void SetPenaltyFlag(bool set) override;
};
