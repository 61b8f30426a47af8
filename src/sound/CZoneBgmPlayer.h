#pragma once
// The zone music and ambience player.
// Minimal for now: it counts time and plays nothing.
#include <cstdint>

class CZoneBgmPlayer {
public:
    CZoneBgmPlayer();
    virtual ~CZoneBgmPlayer();
    CZoneBgmPlayer(const CZoneBgmPlayer&) = delete;
    CZoneBgmPlayer& operator=(const CZoneBgmPlayer&) = delete;

    static CZoneBgmPlayer* GetInstance() { return s_pInstance; }
    void Update(float elapsed);
    void StartMusicRamp(int32_t duration, int32_t level, int32_t on);
    float GetTimer() const { return m_Timer; }

private:
    inline static CZoneBgmPlayer* s_pInstance = nullptr;
    float m_Timer = 0.0f;
    float m_HoldDuration = 0.0f;
    float m_HoldLevel = 0.0f;
    int32_t m_HoldOn = 0;
};
