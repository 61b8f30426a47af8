#pragma once
// The sun: one angle gives the sun direction and colour, the daylight model (fog colour), the
// ambient level, hardware light 0, the shader sun light and the colour of lights 1 and 2.
#include <memory>

#include "platform/d3d9/D3DXMath.h"
#include "render/HalixDaylightModel.h"

class Halix3DClass;

class HalixSkyLighting {
public:
    explicit HalixSkyLighting(Halix3DClass* owner);
    virtual ~HalixSkyLighting();
    HalixSkyLighting(const HalixSkyLighting&) = delete;
    HalixSkyLighting& operator=(const HalixSkyLighting&) = delete;

    void SetSunAngle(float angle);
    void UpdateSunState();
    static void ComputeSunColour(float theta, float turbidity, float out[4]);

    float GetSunAngle() const { return m_SunAngle; }
    const D3DXVECTOR4& GetSunDirection() const { return m_SunDirection; }
    const D3DXVECTOR4& GetSunColour() const { return m_SunColour; }
    const D3DXVECTOR4& GetHorizonColour() const { return m_HorizonColour; }
    const D3DXVECTOR4& GetZenithColour() const { return m_ZenithColour; }
    // The light colour and ambient level the last SetSunAngle gave the device.
    const D3DXVECTOR3& GetLightColour() const { return m_LightColour; }
    float GetAmbientLevel() const { return m_AmbientLevel; }
    const HalixDaylightModel* GetModel() const { return m_Model.get(); }
    void SetIntensityScale(float scale) { m_IntensityScale = scale; }

protected:
    Halix3DClass* m_SkyOwner;

private:
    std::unique_ptr<HalixDaylightModel> m_Model;
    float m_SunAngle = 0.5f;
    float m_IntensityScale = 1.0f;
    D3DXVECTOR4 m_SunColour;
    D3DXVECTOR4 m_SunDirection;
    D3DXVECTOR4 m_HorizonColour;
    D3DXVECTOR4 m_ZenithColour;
    D3DXVECTOR4 m_ColourRange;
    D3DXVECTOR3 m_LightColour;
    float m_AmbientLevel = 1.0f;
};
