#pragma once
// One fixed-function light of the world: a point, spot or directional light holding a hardware
// light index (or -1 while another light has taken it), fading out when it has a lifetime.
#include "platform/d3d9/D3D9.h"

class HalixLightManager;

class HalixLight {
public:
    void Init(int kind, int index, HalixLightManager* manager, float range, float red, float green,
              float blue, const float* position, float lifetime, float startTime, float theta, float phi,
              float attenuation, float dx, float dy, float dz);
    void Apply();
    void AcquireIndex();
    void SetDirectional(float dx, float dy, float dz, int red, int green, int blue);
    bool UpdateFade(float now);
    void SetPosition(const float* position);

    int GetIndex() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    int GetKind() const { return m_Kind; }
    const D3DXVECTOR3& GetDirection() const { return m_Direction; }
    const D3DLIGHT9& GetD3DLight() const { return m_D3DLight; }
    unsigned GetRed() const { return m_Red; }
    unsigned GetGreen() const { return m_Green; }
    unsigned GetBlue() const { return m_Blue; }
    float GetLifetime() const { return m_Lifetime; }

private:
    void WriteToDevice(bool enable);

    int m_Index = -1;
    D3DLIGHT9 m_D3DLight;
    int m_Kind = 0;
    float m_Theta = 0.0f, m_Phi = 0.0f;
    D3DXVECTOR3 m_Direction;
    float m_Attenuation = 0.0f;
    float m_Range = 0.0f;
    unsigned m_Red = 0, m_Green = 0, m_Blue = 0;
    D3DXVECTOR3 m_Position;
    float m_Lifetime = -1.0f;
    HalixLightManager* m_Manager = nullptr;
    float m_StartTime = 0.0f;
};
