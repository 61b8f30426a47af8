#include "entity/PlayerPredictionClass.h"

PlayerPredictionClass::PlayerPredictionClass() {
    s_pInstance = this;
}

PlayerPredictionClass::~PlayerPredictionClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
