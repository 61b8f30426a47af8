#pragma once
// The PvP messages' view of the local player's PvP system: the record lists the server sends, the PK
// state and the time the mode has left. Without a local player the messages change nothing.
#include "net/messages/SocialMessageHooks.h"

class LocalPlayerPvPState : public PvPStateLink {
public:
    void ReplaceRecords(bool killedList, const std::vector<PvPRecord>& records) override;
    void RefreshWindows() override;
    uint32_t GetModeTimerSeconds() const override;
    void SetPkState(uint32_t points, uint8_t state, uint32_t seconds) override;
    void SetPkStateTime(uint32_t seconds) override;
};
