/*
 * Keeps a light's settings, translates them into a D3DLIGHT9 and sends that to the device under a
 * slot index shared out by the manager. Init and UpdateFade claim a slot when the light has none;
 * when the slots are full, one light pushes another out. A displaced light has index -1 and writes
 * nothing until it claims a slot again.
 */
#include "render/HalixLight.h"

#include <cstring>

#include "render/HalixLightManager.h"
#include "render/HalixVector3.h"

void HalixLight::Init(int kind, int index, HalixLightManager* manager, float range, float red, float green,
                      float blue, const float* position, float lifetime, float startTime, float theta,
                      float phi, float attenuation, float dx, float dy, float dz) {
    m_Kind = kind;
    m_Index = index;
    m_Manager = manager;
    m_Range = range;
    // Colours are on a 0 to 255 scale and lose their fraction: 127.9 becomes 127, which Apply
    // turns into about 0.498.
    m_Red = static_cast<unsigned>(static_cast<int>(red));
    m_Green = static_cast<unsigned>(static_cast<int>(green));
    m_Blue = static_cast<unsigned>(static_cast<int>(blue));
    m_Position = position ? D3DXVECTOR3(position[0], position[1], position[2]) : D3DXVECTOR3(0, 0, 0);
    m_Lifetime = lifetime;
    m_StartTime = startTime;
    m_Theta = theta;
    m_Phi = phi;
    m_Attenuation = attenuation;
    m_Direction = D3DXVECTOR3(dx, dy, dz);
    HalixVector::normalize(&m_Direction);
    Apply();
}

// The search begins at slot 1, leaving slot 0 alone. With 8 slots and 1 to 7 taken, the holder of
// slot 1 is set to -1 and this light takes over.
void HalixLight::AcquireIndex() {
    if (m_Index != -1 || !m_Manager) return;
    const int slots = m_Manager->GetSlotCount();
    for (int i = 1; i < slots; ++i) {
        if (!m_Manager->GetSlot(i)) {
            m_Manager->SetSlot(i, this);
            m_Index = i;
            return;
        }
    }
    // With a single hardware light there is no slot 1: the light shares slot 0 and stays off the device.
    const int victim = slots >= 2 ? 1 : 0;
    if (HalixLight* holder = m_Manager->GetSlot(victim)) holder->m_Index = -1;
    m_Manager->SetSlot(victim, this);
    m_Index = victim;
}

void HalixLight::WriteToDevice(bool enable) {
    IDirect3DDevice9* d3d = m_Manager ? m_Manager->D3D() : nullptr;
    // Covers both a light without a slot (-1) and one sharing slot 0.
    if (m_Index <= 0 || !d3d) return;
    d3d->SetLight(static_cast<DWORD>(m_Index), &m_D3DLight);
    if (enable) d3d->LightEnable(static_cast<DWORD>(m_Index), 1);
}

void HalixLight::Apply() {
    AcquireIndex();
    const D3DCOLORVALUE diffuse = {m_Red / 255.0f, m_Green / 255.0f, m_Blue / 255.0f, 0.0f};
    // Starting from zeros keeps fields of an earlier kind from lingering. An unknown kind has
    // claimed its slot by now but is not sent.
    m_D3DLight = D3DLIGHT9{};
    switch (m_Kind) {
        case 0:
            m_D3DLight.Type = D3DLIGHT_POINT;
            m_D3DLight.Diffuse = diffuse;
            m_D3DLight.Range = m_Range;
            m_D3DLight.Position = m_Position;
            m_D3DLight.Attenuation1 = m_Attenuation;
            break;
        case 1:
            m_D3DLight.Type = D3DLIGHT_SPOT;
            m_D3DLight.Diffuse = diffuse;
            m_D3DLight.Range = m_Range;
            m_D3DLight.Position = m_Position;
            m_D3DLight.Direction = m_Direction;
            m_D3DLight.Theta = m_Theta;
            m_D3DLight.Phi = m_Phi;
            m_D3DLight.Falloff = 1.0f;
            // Spot lights use this fixed value; m_Attenuation applies to point lights.
            m_D3DLight.Attenuation1 = 0.0005f;
            break;
        case 2:
            m_D3DLight.Type = D3DLIGHT_DIRECTIONAL;
            m_D3DLight.Diffuse = diffuse;
            m_D3DLight.Direction = m_Direction;
            break;
        default:
            return;
    }
    WriteToDevice(true);
}

// Neither changes m_Kind nor claims a slot, so without an index above 0 only the stored values
// change.
void HalixLight::SetDirectional(float dx, float dy, float dz, int red, int green, int blue) {
    m_Direction = D3DXVECTOR3(dx, dy, dz);
    HalixVector::normalize(&m_Direction);
    m_Red = static_cast<unsigned>(red);
    m_Green = static_cast<unsigned>(green);
    m_Blue = static_cast<unsigned>(blue);
    m_D3DLight = D3DLIGHT9{};
    m_D3DLight.Type = D3DLIGHT_DIRECTIONAL;
    m_D3DLight.Diffuse = {m_Red / 255.0f, m_Green / 255.0f, m_Blue / 255.0f, 0.0f};
    m_D3DLight.Direction = m_Direction;
    WriteToDevice(true);
}

// A negative lifetime never expires and skips the fade. Otherwise attenuation grows by a tenth per
// call, not per second, so seven calls nearly double it. False means the lifetime has passed.
bool HalixLight::UpdateFade(float now) {
    if (m_Lifetime < 0.0f) return true;
    m_D3DLight.Attenuation1 *= 1.1f;
    AcquireIndex();
    WriteToDevice(false);
    return now - m_StartTime <= m_Lifetime;
}

void HalixLight::SetPosition(const float* position) {
    if (!position) return;
    m_Position = D3DXVECTOR3(position[0], position[1], position[2]);
    // Reaches the device with the next write, such as the one in UpdateFade.
    m_D3DLight.Position = m_Position;
}
