#include "sound/CZoneBgmPlayer.h"

CZoneBgmPlayer::CZoneBgmPlayer() {
    s_pInstance = this;
}

CZoneBgmPlayer::~CZoneBgmPlayer() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CZoneBgmPlayer::Update(float elapsed) {
    m_Timer += elapsed;
}

void CZoneBgmPlayer::StartMusicRamp(int32_t duration, int32_t level, int32_t on) {
    m_HoldDuration = static_cast<float>(duration);
    m_HoldLevel = static_cast<float>(level);
    m_HoldOn = on;
}
