#pragma once
// The baccarat room's data: the card-game channel window sets the in-channel flag while it is open.
// Stand-in for now: the mini-games are not built, so no room data exists (GetInstance answers null
// and logs its first use).
#include <cstdint>

class CUIBaccaratData {
public:
    CUIBaccaratData();
    ~CUIBaccaratData();
    CUIBaccaratData(const CUIBaccaratData&) = delete;
    CUIBaccaratData& operator=(const CUIBaccaratData&) = delete;

    static CUIBaccaratData* GetInstance();
    bool IsInGameChannel() const { return m_bInGameChannel != 0; }
    void SetInGameChannel(bool on) { m_bInGameChannel = on ? 1 : 0; }

private:
    inline static CUIBaccaratData* s_pInstance = nullptr;
    uint8_t m_bInGameChannel = 0;
};

// True when the room data exists and is outside its game channel.
bool BaccaratRoomOutsideGameChannel();
