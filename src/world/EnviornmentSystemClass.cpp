#include "world/EnviornmentSystemClass.h"

EnviornmentSystemClass::EnviornmentSystemClass() {
    s_pInstance = this;
}

EnviornmentSystemClass::~EnviornmentSystemClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

float EnviornmentSystemClass::GetTimeOfDay() const {
    if (m_Hour < 0) return 0.0f;
    return static_cast<float>(m_Hour) + static_cast<float>(m_Minute) * 0.016667f;
}
