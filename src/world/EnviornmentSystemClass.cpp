/*
 * Runs the game clock and moves the weather between its types, turning the progress of a change
 * into sky layers and fog distances. Clock ticks go through SetTime, where the console hold and
 * the fixed-time mode override the given time. UpdateWeather starts a random change once the
 * current weather has lasted long enough, then raises one shared progress value to 100 and stamps
 * the time. The light manager, device, camera and sky are fetched at each use and may be absent.
 */
#include "world/EnviornmentSystemClass.h"

#include <algorithm>
#include <cstdlib>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLaunchSettings.h"
#include "core/HalixSystemClass.h"
#include "platform/win32/Crt.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLightManager.h"
#include "render/HalixRenderResources.h"
#include "render/HalixSkyLayer.h"

// Both ends are included, and a must not exceed b: for 3 and 5 the remainder by 3 is 0 to 2,
// giving 3 to 5.
int RandomInRange(int a, int b) {
    if (a == b) return b;
    return a + win32::CrtRand() % (b - a + 1);
}

int RandomIntBetween(int a, int b) {
    if (a == b) return a;
    return a + win32::CrtRand() % (std::abs(b - a) + 1);
}

float RandomFloatInRange(float a, float b) {
    if (a == b) return a;
    // The largest draw, 32767, scales to about 1, so the result runs from a up to b when a is the
    // lower bound.
    return a + static_cast<float>(win32::CrtRand()) * (1.0f / 32767.0f) * std::abs(b - a);
}

namespace {

float EnvConsoleFloat(const char* name) {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    return vars ? vars->GetFloat(name) : 0.0f;
}

HalixLightManager* EnvLightManager() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetLightManager() : nullptr;
}

HalixD3DDevice* EnvDevice() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetDevice() : nullptr;
}

HalixCloudDome* EnvSkyLayer() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    return resources ? resources->GetCloudDome() : nullptr;
}

}  // namespace

EnviornmentSystemClass::EnviornmentSystemClass() : m_Random([] { return win32::CrtRand(); }) {
    s_pInstance = this;
}

EnviornmentSystemClass::~EnviornmentSystemClass() {
    // Only the registered instance clears the pointer, so destroying an older one leaves a newer
    // one reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
}

float EnviornmentSystemClass::Now() const {
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    return static_cast<float>(clock ? clock->GetElapsedTime() : GetPerformanceTime());
}

int EnviornmentSystemClass::Draw() const {
    // Calling an empty std::function throws, so an unset source falls back to the runtime draw.
    return m_Random ? m_Random() : win32::CrtRand();
}

bool EnviornmentSystemClass::SkyIsClear() {
    HalixSkyLayer* sky = EnvSkyLayer();
    return sky ? sky->IsClear() : true;
}

void EnviornmentSystemClass::StartEffect(EnvWeatherEffect* effect) {
    if (effect && effect->IsReady()) effect->Start();
}

void EnviornmentSystemClass::StopEffect(EnvWeatherEffect* effect) {
    if (effect && effect->IsReady() && effect->IsActive()) effect->Stop();
}

float EnviornmentSystemClass::GetTimeOfDay() const {
    if (m_Hour < 0) return 0.0f;
    // The factor is about 1/60, so 14:30 gives roughly 14.5; seconds are left out.
    return static_cast<float>(m_Hour) + static_cast<float>(m_Minute) * 0.01667f;
}

// The overrides are applied in order: the console variable holds noon, then the fixed-time mode,
// if a light manager exists, replaces either result with 10:00 and sets the sun angle.
void EnviornmentSystemClass::SetTime(uint8_t hour, uint8_t minute, uint8_t second) {
    if (EnvConsoleFloat("DoNotDisrupt_WeatherAndTime") == 0.0f) {
        m_Hour = hour;
        m_Minute = minute;
        m_Second = second;
    } else {
        m_Hour = 12;
        m_Minute = 0;
        m_Second = 0;
    }
    HalixLightManager* lights = EnvLightManager();
    if (m_FixedTimeMode && lights) {
        m_Hour = 10;
        m_Minute = 0;
        m_Second = 0;
        lights->SetSunAngle(kFixedSunAngle);
    }
}

void EnviornmentSystemClass::SetFixedTimeMode(bool mode) {
    m_FixedTimeMode = mode ? 1 : 0;
    HalixD3DDevice* device = EnvDevice();
    if (mode) {
        if (device) device->SetDayNightLighting(true);
        // The mode is already stored, so passing the current time through SetTime is enough to pin
        // the clock and the sun.
        SetTime(static_cast<uint8_t>(m_Hour), static_cast<uint8_t>(m_Minute), static_cast<uint8_t>(m_Second));
    } else if (device) {
        device->SetBrightness(1.0f);
        device->SetDayNightLighting(false);
    }
}

// One game minute passes per threshold of seconds, one second by default. The accumulator restarts
// at zero, so a call adds at most one minute and the excess is not carried over.
void EnviornmentSystemClass::AdvanceClock(float seconds) {
    if (!EnvLightManager()) return;
    m_ClockAccumulator += seconds;
    float threshold = EnvConsoleFloat("ZeravTimmerTickCounter");
    if (threshold == 0.0f) threshold = 1.0f;
    if (m_ClockAccumulator < threshold) return;
    m_ClockAccumulator = 0.0f;
    if (++m_Minute >= 60) {
        m_Minute = 0;
        if (++m_Hour > 23) {
            m_Hour = 0;
            ++m_DayCount;
        }
    }
    // The new time goes through SetTime so that the overrides still win over the tick.
    SetTime(static_cast<uint8_t>(m_Hour), static_cast<uint8_t>(m_Minute), static_cast<uint8_t>(m_Second));
}

void EnviornmentSystemClass::UpdateWeather(float elapsed) {
    if (m_TransitionFlags == 0) {
        const float minutes = g_ClientLaunchSettings.m_NotInfoSite ? 20.0f : 3.0f;
        // Types 0 to 3 last 1200 or 180 seconds depending on the launch setting; another value
        // gets no waiting time.
        const float interval = m_WeatherType >= 0 && m_WeatherType <= 3 ? minutes * 60.0f : 0.0f;
        if (Now() - m_LastChange > interval && EnvConsoleFloat("DoNotDisrupt_WeatherAndTime") == 0.0f &&
            m_FixedTimeMode) {
            // Some type other than the current one is always allowed (0 or 1), so this ends.
            while (!ChangeWeather(Draw() & 3)) {
            }
        }
    }
    // At 10 per second a change takes ten seconds; the cap lets the last step blend at exactly
    // 100.
    if (m_TransitionFlags != 0) m_Progress = std::min(100.0f, m_Progress + kTransitionSpeed * elapsed);

    if (m_TransitionFlags & kSkyBlending) {
        if (HalixCloudDome* sky = EnvSkyLayer()) sky->SetLayer(m_WeatherType == 0, m_Progress);
        if (m_Progress >= 100.0f) {
            m_TransitionFlags = 0;
            m_Progress = 0.0f;
            // Stamped when the blend ends, so the next waiting time does not include the
            // transition.
            m_LastChange = Now();
        }
    }
    if (m_TransitionFlags & kFogBlending) {
        // m_WeatherType is already the new type: at progress 30, fog is at 30 when heading for
        // type 2 or 3, and at 70 when heading for 0 or 1.
        const float amount = m_WeatherType >= 2 ? m_Progress : 100.0f - m_Progress;
        SetWeatherFog(amount);
        if (m_Progress >= 100.0f) {
            m_TransitionFlags = 0;
            m_Progress = 0.0f;
            m_LastChange = Now();
            if (m_WeatherType == 2) StartEffect(m_pEffectA);
            if (m_WeatherType == 3) StartEffect(m_pEffectB);
        }
    }
}

// Returns false, changing nothing, for the current type, for type 2 and for type 3 while its
// feature is off; the random loop then draws again.
bool EnviornmentSystemClass::ChangeWeather(int type) {
    if (type == m_WeatherType || type == 2) return false;
    if (type == 3 && !CFeatureSwitch::Instance().IsEnabled(kStormFeature)) return false;
    StopEffect(m_pEffectA);
    StopEffect(m_pEffectB);
    // Leaving type 2 or 3, the sky blends only if it does not already match: type 0 needs a clear
    // sky, type 1 one that is not.
    const bool clear = SkyIsClear();
    switch (m_WeatherType) {
        case 0:
        case 1:
            if (type == 3) {
                m_TransitionFlags |= kFogBlending;
                StartEffect(m_pEffectB);
            } else {
                m_TransitionFlags |= kSkyBlending;
            }
            break;
        case 2:
            if (type == 0) {
                m_TransitionFlags |= kFogBlending | (clear ? 0 : kSkyBlending);
            } else if (type == 1) {
                m_TransitionFlags = clear ? kFogBlending | kSkyBlending : kFogBlending;
            } else {
                m_TransitionFlags |= kFogBlending;
                StartEffect(m_pEffectB);
            }
            break;
        case 3:
            if (type == 0)
                m_TransitionFlags |= kFogBlending | (clear ? 0 : kSkyBlending);
            else
                m_TransitionFlags |= kFogBlending | (clear ? kSkyBlending : 0);
            break;
        default:
            break;
    }
    // Stored after the switch, which still needs the old type to choose the blends.
    m_WeatherType = type;
    return true;
}

void EnviornmentSystemClass::ResetWeather() {
    m_Progress = 0.0f;
    m_WeatherType = 0;
    m_TransitionFlags = 0;
    SetWeatherFog(0.0f);
    m_LastChange = Now();
}

void EnviornmentSystemClass::SetWeatherFog(float amount) {
    if (HalixSkyLayer* sky = EnvSkyLayer()) sky->SetWeatherFog(amount);
    m_FogNearReference = 1000.0f;
    m_FogFarReference = 15000.0f;
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    const float depth = camera ? camera->GetFarPlane() - camera->GetNearPlane() : 0.0f;
    const float f = depth != 0.0f ? 1.0f / depth : 0.0f;
    const float e = amount * 0.01f;
    // The reference distances become fractions of the depth range. With a depth of 20000, a base
    // start of 0.3 and amount 50, the offset is 0.5 * (0.3 - 0.05) = 0.125, so fog starts at
    // 0.175; amount 100 brings it to 0.05.
    m_FogStartOffset = e * (m_BaseFogStart - f * m_FogNearReference);
    m_FogEndOffset = e * (m_BaseFogEnd - f * m_FogFarReference);
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (!camera || !device) return;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    device->GetFogColour(&r, &g, &b);
    // Colour and density are read back from the device, so only the distances change; neither may
    // go below zero.
    device->SetFog(1, 3, r, g, b, std::max(0.0f, m_BaseFogStart - m_FogStartOffset),
                   std::max(0.0f, m_BaseFogEnd - m_FogEndOffset), device->GetFogDensity());
}
