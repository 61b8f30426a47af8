#pragma once
// Far-distance ambience: every few seconds, while switched on, a short burst of one-shot sounds at
// random points around the local player, picked from FarDistanceAmbiSound.bin by the region the
// player stands in and by the game's time of day.
#include <cstdint>
#include <vector>

class FarDistanceAmbientSoundGenerator {
public:
    static constexpr float kBurstInterval = 5.0f;
    static constexpr float kAttemptChance = 0.2f;

    FarDistanceAmbientSoundGenerator();
    virtual ~FarDistanceAmbientSoundGenerator();
    FarDistanceAmbientSoundGenerator(const FarDistanceAmbientSoundGenerator&) = delete;
    FarDistanceAmbientSoundGenerator& operator=(const FarDistanceAmbientSoundGenerator&) = delete;

    static FarDistanceAmbientSoundGenerator* GetInstance() { return s_pInstance; }

    void Init(int32_t maxBurst, float outerDistance, float innerDistance);
    // The zone music update switches the generation on in dungeons and off elsewhere.
    void RequestUpdate() { m_bActive = 1; }
    void Deactivate() { m_bActive = 0; }
    // Once per frame with the frame time and the game's hour (minutes as a fraction).
    void Update(float elapsed, float timeOfDay);
    // One attempt at a far sound for a day fraction (0..1).
    void Generate(float dayFraction);

    bool IsEnabled() const { return m_bEnabled != 0; }
    bool IsActive() const { return m_bActive != 0; }
    float GetBurstTimer() const { return m_BurstTimer; }
    const std::vector<int>& GetChannels() const { return m_Channels; }

    // The ambience list of a region id: its own for 14-34 and 55-58, else the common list (0).
    static int32_t AmbientRegion(int32_t regionId);
    // The record's sound slot (0..3) for a day fraction; -1 from 1.0 on.
    static int SoundSlotFor(float dayFraction);

private:
    inline static FarDistanceAmbientSoundGenerator* s_pInstance = nullptr;
    uint8_t m_bEnabled = 0;
    uint8_t m_bActive = 0;
    int32_t m_MaxBurst = 0;
    float m_OuterDistance = 10000.0f;
    float m_InnerDistance = 10000.0f;
    float m_BurstTimer = 0.0f;
    float m_SecondAccumulator = 0.0f;
    std::vector<int> m_Channels;
};
