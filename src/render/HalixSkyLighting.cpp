/*
 * Turns one sun angle into a sun direction, a sun colour, an ambient level and the lights sent to
 * the device. SetSunAngle calls UpdateSunState, which blends between the horizon and zenith
 * colours the constructor got from ComputeSunColour, then derives the light colour and passes it
 * on. Angle 0 puts the sun overhead. Without an owner or device the stored values are still
 * updated.
 */
#include "render/HalixSkyLighting.h"

#include <algorithm>
#include <cmath>

#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLight.h"
#include "render/HalixLightManager.h"

namespace {
constexpr float kSkyPi = 3.14159265f;
}

HalixSkyLighting::HalixSkyLighting(Halix3DClass* owner) : m_SkyOwner(owner) {
    m_SunAngle = 0.5f;
    m_IntensityScale = 1.0f;
    m_Model = std::make_unique<HalixDaylightModel>(owner);
    // 1.5849556 lies just past pi/2, so ComputeSunColour clamps it to the horizon. Both colours
    // and the model must exist before SetSunAngle, which uses them.
    float c[4];
    ComputeSunColour(1.5849556f, 1.0f, c);
    m_HorizonColour = D3DXVECTOR4(c[0], c[1], c[2], 0.0f);
    ComputeSunColour(0.0f, 2.0f, c);
    m_ZenithColour = D3DXVECTOR4(c[0], c[1], c[2], c[3]);
    m_ColourRange = m_ZenithColour - m_HorizonColour;
    SetSunAngle(-0.1f);
}

HalixSkyLighting::~HalixSkyLighting() = default;

void HalixSkyLighting::ComputeSunColour(float theta, float turbidity, float out[4]) {
    if (theta >= kSkyPi) theta = 2.0f * kSkyPi - theta;
    // Keeps the power's base below positive: at pi/2 it is 93.885 - 90 = 3.885, and a negative
    // base would give NaN.
    theta = std::clamp(theta, 0.0f, kSkyPi / 2.0f);
    const double beta = 0.04608366 * turbidity - 0.04586026;
    const double m = 1.0 / (std::cos(theta) + 0.15 * std::pow(93.885 - theta * 57.295784, -1.253));
    const double lambda[3] = {0.65, 0.57, 0.475};
    double length = 0.0;
    double v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = std::exp(-m * beta * std::pow(lambda[i], -1.3)) *
               std::exp(-m * 0.008735 * std::pow(lambda[i], -4.08));
        length += v[i] * v[i];
    }
    length = std::sqrt(length);
    for (int i = 0; i < 3; ++i) out[i] = length > 0.0 ? static_cast<float>(v[i] / length) : 0.0f;
    out[3] = 0.0f;
}

void HalixSkyLighting::UpdateSunState() {
    m_SunDirection = D3DXVECTOR4(-std::sin(m_SunAngle), std::cos(m_SunAngle), 0.0f, 1.0f);
    const float e = std::clamp(std::cos(m_SunAngle), 0.0f, 1.0f);
    m_SunColour.x = m_HorizonColour.x + e * m_ColourRange.x;
    m_SunColour.y = m_HorizonColour.y + e * m_ColourRange.y;
    m_SunColour.z = m_HorizonColour.z + e * m_ColourRange.z;
    const float c = std::cos(m_SunAngle);
    // Below the horizon the strength reaches 0 at c = -0.2; c = -0.1 gives 0.5, so w is 65 at
    // scale 1.
    const float fade = c >= 0.0f ? 1.0f : std::clamp(1.0f + 5.0f * c, 0.0f, 1.0f);
    m_SunColour.w = fade * m_IntensityScale * 130.0f;
}

void HalixSkyLighting::SetSunAngle(float angle) {
    m_SunAngle = std::fmod(angle, 6.283185f);
    if (std::fabs(m_SunAngle) < 0.001f) m_SunAngle = 0.001f;
    UpdateSunState();
    D3DXVECTOR3 c(m_SunColour.x, m_SunColour.y, m_SunColour.z);
    const float y = m_SunDirection.y;
    m_Model->Update(std::acos(std::max(y, -0.63f)), std::atan2(m_SunDirection.z, m_SunDirection.x));

    // From y = 0.35 up the sun colour stays. Lower down a dim bluish grey replaces it: y = 0 gives
    // k = 0.35 and about (0.295, 0.295, 0.313).
    float level = std::min(y + 0.5f, 1.0f);
    if (level < 0.85f) {
        const float k = std::min(0.85f - level, 1.0f);
        c = D3DXVECTOR3(0.4f - 0.3f * k, 0.4f - 0.3f * k, 0.4f - 0.25f * k);
        level = 0.85f;
    }
    m_LightColour = c;
    m_AmbientLevel = level;
    HalixD3DDevice* device = m_SkyOwner ? m_SkyOwner->GetDevice() : nullptr;
    if (device) device->SetAmbientLevel(level);

    const float phi = std::atan2(m_SunDirection.z, m_SunDirection.x);
    D3DXVECTOR3 d(m_SunDirection.x, m_SunDirection.y, m_SunDirection.z);
    // Holds the hardware light at least 30 degrees above the horizon, on the sun's side.
    if (y < 0.5f) {
        const float s60 = std::sin(kSkyPi / 3.0f);
        d = D3DXVECTOR3(s60 * std::cos(phi), 0.5f, s60 * std::sin(phi));
        D3DXVec3Normalize(&d, &d);
    }
    if (device) device->SetDirectionalLight(-d.x, -d.y, -d.z, c.x, c.y, c.z);

    // During construction this is not yet a light manager, and it has no lights then.
    if (auto* manager = dynamic_cast<HalixLightManager*>(this)) {
        // 30% and 10% of 255: a channel of 0.4 gives 30 and 10 after truncation.
        const float shares[2] = {76.5f, 25.5f};
        for (int index = 1; index <= 2; ++index) {
            HalixLight* light = manager->FindByIndex(index);
            if (!light || light->GetKind() != 2) continue;
            const D3DXVECTOR3& dir = light->GetDirection();
            light->SetDirectional(dir.x, dir.y, dir.z, static_cast<int>(c.x * shares[index - 1]),
                                  static_cast<int>(c.y * shares[index - 1]),
                                  static_cast<int>(c.z * shares[index - 1]));
        }
    }
    if (device) {
        // The shader light keeps the height it already has; azimuth and colour follow the sun.
        const float h = std::clamp(device->GetSunShaderLight().Direction.y, -1.0f, 1.0f);
        const float t = std::acos(h);
        device->SetSunShaderLight(-std::sin(t) * std::cos(phi), h, -std::sin(t) * std::sin(phi), c.x, c.y,
                                  c.z);
    }
}
