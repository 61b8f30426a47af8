#include "skill/FarDistanceAmbientSoundGenerator.h"

FarDistanceAmbientSoundGenerator::FarDistanceAmbientSoundGenerator() {
    s_pInstance = this;
}

FarDistanceAmbientSoundGenerator::~FarDistanceAmbientSoundGenerator() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void FarDistanceAmbientSoundGenerator::Start(int32_t count, float distance, float range) {
    m_Count = count;
    m_Distance = distance;
    m_Range = range;
    m_On = true;
}

void FarDistanceAmbientSoundGenerator::RequestUpdate() {
    m_UpdateRequested = true;
}

void FarDistanceAmbientSoundGenerator::Update(float elapsed, float timeOfDay) {
    (void)elapsed;
    (void)timeOfDay;
}
