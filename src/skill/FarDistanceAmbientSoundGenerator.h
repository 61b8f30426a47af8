#pragma once
// Plays distant ambience sounds by time of day.
// Minimal for now: it keeps its settings and plays nothing.
#include <cstdint>

class FarDistanceAmbientSoundGenerator {
public:
    FarDistanceAmbientSoundGenerator();
    virtual ~FarDistanceAmbientSoundGenerator();
    FarDistanceAmbientSoundGenerator(const FarDistanceAmbientSoundGenerator&) = delete;
    FarDistanceAmbientSoundGenerator& operator=(const FarDistanceAmbientSoundGenerator&) = delete;

    static FarDistanceAmbientSoundGenerator* GetInstance() { return s_pInstance; }
    void Start(int32_t count, float distance, float range);
    void RequestUpdate();
    void Update(float elapsed, float timeOfDay);
    bool IsOn() const { return m_On; }

private:
    inline static FarDistanceAmbientSoundGenerator* s_pInstance = nullptr;
    int32_t m_Count = 0;
    float m_Distance = 0.0f;
    float m_Range = 0.0f;
    bool m_On = false;
    bool m_UpdateRequested = false;
};
