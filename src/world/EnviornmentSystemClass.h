#pragma once
// Time of day, weather and the world's lighting environment: the game clock (server-set, local-mode
// ticking or fixed at 10:00), the four weather types with their ten-second sky and fog transitions,
// and the weather fog laid over the map preference's base fog.
#include <cstdint>
#include <functional>

// The runtime rand() helpers that live with the environment (0..32767 draws).
int RandomInRange(int a, int b);
int RandomIntBetween(int a, int b);
float RandomFloatInRange(float a, float b);

// A weather effect (rain, snow...) the environment starts and stops; none is attached by default.
class EnvWeatherEffect {
public:
    virtual ~EnvWeatherEffect() = default;
    virtual bool IsReady() const = 0;
    virtual bool IsActive() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

class EnviornmentSystemClass {
public:
    enum TransitionFlag { kFogBlending = 1, kSkyBlending = 2 };
    static constexpr float kTransitionSpeed = 10.0f;
    static constexpr float kFixedSunAngle = 5.7595863f;
    static constexpr uint32_t kStormFeature = 97;

    EnviornmentSystemClass();
    virtual ~EnviornmentSystemClass();
    EnviornmentSystemClass(const EnviornmentSystemClass&) = delete;
    EnviornmentSystemClass& operator=(const EnviornmentSystemClass&) = delete;

    static EnviornmentSystemClass* GetInstance() { return s_pInstance; }
    // The front end's name for the fixed-time mode: off in the character selection scene.
    void SetActive(bool on) { SetFixedTimeMode(on); }

    void SetTime(uint8_t hour, uint8_t minute, uint8_t second);
    float GetTimeOfDay() const;
    void SetFixedTimeMode(bool mode);
    void AdvanceClock(float seconds);
    void UpdateWeather(float elapsed);
    bool ChangeWeather(int type);
    void ResetWeather();
    void SetWeatherFog(float amount);
    // The map preference's fog, as fractions of the camera depth range.
    void SetBaseFog(float start, float end) {
        m_BaseFogStart = start;
        m_BaseFogEnd = end;
    }

    // Draws of 0..32767 for the random weather change; the runtime rand() unless replaced (tests).
    void SetRandomSourceForTesting(std::function<int()> source) { m_Random = std::move(source); }
    // Effect A plays with weather 2, effect B with weather 3 (not owned).
    void SetWeatherEffects(EnvWeatherEffect* a, EnvWeatherEffect* b) {
        m_pEffectA = a;
        m_pEffectB = b;
    }
    // Type 2 is never changed to: tests start from it here.
    void SetWeatherStateForTesting(int type, int flags, float progress) {
        m_WeatherType = type;
        m_TransitionFlags = flags;
        m_Progress = progress;
    }

    int32_t GetHour() const { return m_Hour; }
    int32_t GetMinute() const { return m_Minute; }
    int32_t GetSecond() const { return m_Second; }
    int32_t GetDayCount() const { return m_DayCount; }
    void SetHourForTesting(int32_t hour) { m_Hour = hour; }
    bool IsFixedTimeMode() const { return m_FixedTimeMode != 0; }
    int GetWeatherType() const { return m_WeatherType; }
    int GetTransitionFlags() const { return m_TransitionFlags; }
    float GetProgress() const { return m_Progress; }
    float GetLastChange() const { return m_LastChange; }
    float GetFogStartOffset() const { return m_FogStartOffset; }
    float GetFogEndOffset() const { return m_FogEndOffset; }
    float GetBaseFogStart() const { return m_BaseFogStart; }
    float GetBaseFogEnd() const { return m_BaseFogEnd; }

private:
    float Now() const;
    int Draw() const;
    static bool SkyIsClear();
    static void StartEffect(EnvWeatherEffect* effect);
    static void StopEffect(EnvWeatherEffect* effect);

    inline static EnviornmentSystemClass* s_pInstance = nullptr;
    float m_LastChange = 0.0f;
    float m_Progress = 0.0f;
    int m_WeatherType = 0;
    int m_TransitionFlags = 0;
    EnvWeatherEffect* m_pEffectA = nullptr;
    EnvWeatherEffect* m_pEffectB = nullptr;
    float m_FogNearReference = 1000.0f;
    float m_FogFarReference = 15000.0f;
    float m_FogStartOffset = 0.0f;
    float m_FogEndOffset = 0.0f;
    float m_BaseFogStart = 0.0f;
    float m_BaseFogEnd = 0.0f;
    uint8_t m_FixedTimeMode = 1;
    int32_t m_DayCount = 0;
    int32_t m_Hour = 12;
    int32_t m_Minute = 0;
    int32_t m_Second = 0;
    float m_ClockAccumulator = 0.0f;
    std::function<int()> m_Random;
};
