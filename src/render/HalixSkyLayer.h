#pragma once
// The renderer's sky layer that the weather fades between clear and cloudy skies.
// Minimal for now: it keeps the transition the weather asks for (the sky drawing issue draws it).
#include <algorithm>

class HalixActorInst;

class HalixSkyLayer {
public:
    // clear: the target sky is the clear one; progress 0-100 of the fade towards it.
    void SetTransition(bool clear, float progress) {
        m_Clear = clear ? 1 : 0;
        m_Progress = std::clamp(progress, 0.0f, 100.0f);
    }
    bool IsClear() const { return m_Clear != 0; }
    float GetProgress() const { return m_Progress; }
    float GetWeatherFog() const { return m_WeatherFog; }
    void SetWeatherFog(float amount) { m_WeatherFog = amount; }
    HalixActorInst* GetModel() const { return m_pModel; }
    void SetModel(HalixActorInst* model) { m_pModel = model; }

private:
    unsigned char m_Clear = 1;
    float m_Progress = 0.0f;
    float m_WeatherFog = 0.0f;
    HalixActorInst* m_pModel = nullptr;
};
