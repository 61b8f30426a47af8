#pragma once
// Hardware lights and the sun; the manager comes with a later issue. The sun direction is what
// the device reads to tell night from day.
#include "platform/d3d9/D3DXMath.h"

class HalixLightManager {
public:
    HalixLightManager() = default;
    const D3DXVECTOR3& GetSunDirection() const { return m_SunDirection; }
    void SetSunDirection(const D3DXVECTOR3& direction) { m_SunDirection = direction; }

private:
    D3DXVECTOR3 m_SunDirection{0.0f, -1.0f, 0.0f};
};
