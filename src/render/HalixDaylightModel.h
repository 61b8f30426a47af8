#pragma once
// The analytic daylight sky: zenith luminance and chromaticity and the Perez distribution for a
// turbidity and a sun position; it also gives the world its fog colour.
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;

// exp by its Taylor series to the eighth power, as the sky model uses it.
float FastExp(float x);

class HalixDaylightModel {
public:
    explicit HalixDaylightModel(Halix3DClass* owner);
    void SetTurbidity(double turbidity);
    // Stores the sun angles, recomputes the zenith values and sets the device fog colour.
    void Update(double sunTheta, double sunPhi);
    void SkyColour(float out[3], float viewTheta, float gamma) const;
    double Perez(double a, double b, double c, double d, double e, double theta, double gamma) const;
    double ZenithChromaticity(const double table[3][4]) const;

    float GetSunTheta() const { return m_SunTheta; }
    float GetSunPhi() const { return m_SunPhi; }
    float GetExposure() const { return m_Exposure; }
    float GetZenithLuminance() const { return m_ZenithLuminance; }
    float GetTurbidity() const { return m_Turbidity; }
    float GetZenithX() const { return m_ZenithX; }
    float GetZenithY() const { return m_ZenithY; }
    // A..E of x, of y, then of luminance.
    const double* GetCoefficients() const { return m_Coefficients; }
    const D3DXMATRIX& GetXyzToRgb() const { return m_XyzToRgb; }
    // The fog colour (0..1) the last Update gave the device.
    const float* GetFogColour() const { return m_FogColour; }

private:
    Halix3DClass* m_Owner;
    float m_SunTheta = -1.0f;
    float m_SunPhi = -1.0f;
    float m_Exposure = 0.1f;
    float m_ZenithLuminance = 0.0f;
    float m_Turbidity = 2.0f;
    float m_ZenithX = 0.0f;
    float m_ZenithY = 0.0f;
    double m_Coefficients[15] = {};
    D3DXMATRIX m_XyzToRgb;
    float m_FogColour[3] = {};
};
