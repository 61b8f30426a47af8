/*
 * Computes a clear-sky colour for a view direction by scaling zenith values with the Perez
 * distribution, and derives the world's fog colour from it. Turbidity fixes the coefficients,
 * Update caches the sun angle and zenith values, and SkyColour reads both. A change of turbidity
 * therefore needs an Update afterwards, or old zenith values are combined with new coefficients.
 */
#include "render/HalixDaylightModel.h"

#include <algorithm>
#include <cmath>

#include "core/DebugTrace.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"

namespace {

constexpr double kDaylightPi = 3.14159265358979323846;
// Rows multiply turbidity squared, turbidity and one; columns multiply the sun angle cubed,
// squared, to the first power and one.
constexpr double kZenithX[3][4] = {{0.00166, -0.00375, 0.00209, 0.0},
                                   {-0.02903, 0.06377, -0.03202, 0.00394},
                                   {0.11693, -0.21196, 0.06052, 0.25886}};
constexpr double kZenithY[3][4] = {{0.00275, -0.00610, 0.00317, 0.0},
                                   {-0.04214, 0.08970, -0.04153, 0.00516},
                                   {0.15346, -0.26756, 0.06670, 0.26688}};
// Radians, about 84.25 degrees from the zenith: close to the horizon but short of 90, where Perez
// would divide by a zero cosine.
constexpr float kFogViewTheta = 1.4704398f;

}  // namespace

// Close to exp only for small arguments: 1 gives about 2.71828, but the error grows quickly with
// magnitude.
float FastExp(float x) {
    return 1.0f +
           x * (1.0f +
                x * (1.0f / 2 +
                     x * (1.0f / 6 + x * (1.0f / 24 +
                                          x * (1.0f / 120 +
                                               x * (1.0f / 720 + x * (1.0f / 5040 + x * (1.0f / 40320))))))));
}

HalixDaylightModel::HalixDaylightModel(Halix3DClass* owner) : m_Owner(owner) {
    // Turbidity, exposure and matrix must be set before Update, which uses all three. Update also
    // asks the owner for its device, so the owner must already be able to answer with a device or
    // null.
    SetTurbidity(2.0);
    m_Exposure = 0.1f;
    m_XyzToRgb = D3DXMATRIX(3.240479f, -1.537150f, -0.498535f, 0.0f, -0.969256f, 1.875992f, 0.041556f, 0.0f,
                            0.055648f, -0.204043f, 1.057311f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Update(0.0, 0.0);
}

void HalixDaylightModel::SetTurbidity(double t) {
    m_Turbidity = static_cast<float>(t);
    const double c[15] = {-0.0193 * t - 0.2592, -0.0665 * t + 0.0008, -0.0004 * t + 0.2125,
                          -0.0641 * t - 0.8989, -0.0033 * t + 0.0452, -0.0167 * t - 0.2608,
                          -0.0950 * t + 0.0092, -0.0079 * t + 0.2102, -0.0441 * t - 1.6537,
                          -0.0109 * t + 0.0529, 0.1787 * t - 1.4630,  -0.3554 * t + 0.4275,
                          -0.0227 * t + 5.3251, 0.1206 * t - 2.5771,  -0.0670 * t + 0.3703};
    std::copy(c, c + 15, m_Coefficients);
}

// With turbidity 2 and the sun at 0, the x table gives 2 * 0.00394 + 0.25886 = 0.26674, since only
// the last column survives.
double HalixDaylightModel::ZenithChromaticity(const double table[3][4]) const {
    const double t = m_Turbidity, theta = m_SunTheta;
    double sum = 0.0;
    for (int j = 0; j < 4; ++j)
        sum += std::pow(theta, 3 - j) * (t * t * table[0][j] + t * table[1][j] + table[2][j]);
    return sum;
}

// Divides the value for the view direction by the value at the zenith, so looking straight up
// returns 1 and leaves the zenith colour unchanged.
double HalixDaylightModel::Perez(double a, double b, double c, double d, double e, double theta,
                                 double gamma) const {
    auto ex = [](double x) { return static_cast<double>(FastExp(static_cast<float>(x))); };
    const double cosGamma = std::cos(gamma), cosSun = std::cos(m_SunTheta);
    const double top =
        (1.0 + a * ex(b / std::cos(theta))) * (1.0 + c * ex(d * gamma) + e * cosGamma * cosGamma);
    const double bottom = (1.0 + a * ex(b)) * (1.0 + c * ex(d * m_SunTheta) + e * cosSun * cosSun);
    return bottom != 0.0 ? top / bottom : 0.0;
}

void HalixDaylightModel::SkyColour(float out[3], float viewTheta, float gamma) const {
    const double* k = m_Coefficients;
    const double x = m_ZenithX * Perez(k[0], k[1], k[2], k[3], k[4], viewTheta, gamma);
    const double y = m_ZenithY * Perez(k[5], k[6], k[7], k[8], k[9], viewTheta, gamma);
    const double Y = m_ZenithLuminance * Perez(k[10], k[11], k[12], k[13], k[14], viewTheta, gamma);
    // Compresses luminance below 1: at exposure 0.1, a Y of 10 becomes about 0.632. The result
    // replaces Y when chromaticity is turned into X and Z.
    const double lum = 1.0 - std::exp(-Y * m_Exposure);
    const double X = y != 0.0 ? x / y * lum : 0.0;
    const double Z = y != 0.0 ? (1.0 - x - y) / y * lum : 0.0;
    const D3DXMATRIX& m = m_XyzToRgb;
    for (int i = 0; i < 3; ++i) {
        const double v = m.m[i][0] * X + m.m[i][1] * lum + m.m[i][2] * Z;
        out[i] = static_cast<float>(std::clamp(v, 0.0, 1.0));
    }
}

void HalixDaylightModel::Update(double sunTheta, double sunPhi) {
    // Stored first because ZenithChromaticity and Perez read the member, not the argument.
    m_SunTheta = static_cast<float>(sunTheta);
    m_SunPhi = static_cast<float>(sunPhi);
    double f = std::cos(sunTheta);
    // Dims the zenith for a low sun: a cosine of 0.05 becomes 0.02, 0.5 stays as it is, and 0.7
    // becomes 1.
    if (f < 0.1) f = 0.02;
    if (f > 0.6) f = 1.0;
    const double t = m_Turbidity;
    const double chi = (4.0 / 9.0 - t / 120.0) * (kDaylightPi - 2.0 * sunTheta);
    m_ZenithLuminance = static_cast<float>((4.0453 * t - 4.9710) * std::tan(chi) - 0.2155 * t + 2.4192);
    m_ZenithX = static_cast<float>(ZenithChromaticity(kZenithX));
    m_ZenithY = static_cast<float>(ZenithChromaticity(kZenithY));
    m_ZenithLuminance = static_cast<float>(m_ZenithLuminance * f);

    // Has no azimuth term, so the fog is sampled on the sun's side and sunPhi does not affect it.
    const double cosGamma =
        std::sin(sunTheta) * std::sin(kFogViewTheta) + std::cos(sunTheta) * std::cos(kFogViewTheta);
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    const double gamma = cosGamma > 1.0 ? 0.0 : cosGamma < -1.0 ? kDaylightPi : std::acos(cosGamma);
    float colour[3];
    SkyColour(colour, kFogViewTheta, static_cast<float>(gamma));
    DebugTrace("suntheta %f pi %f gamma %f color %f ,%f ,%f\n", sunTheta, sunPhi, gamma, colour[0], colour[1],
               colour[2]);
    for (float& c : colour) c = std::clamp(c, 0.0f, 1.0f);
    // Keeps night fog from turning black and slightly blue: the floors reach the device as 38.25,
    // 38.25 and 51.
    colour[0] = std::max(colour[0], 0.15f);
    colour[1] = std::max(colour[1], 0.15f);
    colour[2] = std::max(colour[2], 0.2f);
    std::copy(colour, colour + 3, m_FogColour);
    // Without an owner or device the colour is still kept for GetFogColour. Otherwise fog is
    // switched on with its other settings passed back.
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    if (device)
        device->SetFog(1, device->GetFogMode(), colour[0] * 255.0f, colour[1] * 255.0f, colour[2] * 255.0f,
                       device->GetFogStart(), device->GetFogEnd(), device->GetFogDensity());
}
