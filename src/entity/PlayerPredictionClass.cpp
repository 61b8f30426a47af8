/*
 * The newest instance becomes the shared one until it is destroyed.
 */
#include "entity/PlayerPredictionClass.h"

PlayerPredictionClass::PlayerPredictionClass() {
    s_pInstance = this;
}

PlayerPredictionClass::~PlayerPredictionClass() {
    m_Query.m_Name.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}
