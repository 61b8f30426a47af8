#pragma once
// The world's hardware lights: each gets a hardware index (light 0 is the sun's), lights with a
// lifetime fade and expire. The sun and sky (HalixSkyLighting) are its base.
#include <list>
#include <vector>

#include "render/HalixSkyLighting.h"

class Halix3DClass;
class HalixLight;
class IDirect3DDevice9;

// What AddLight is given.
struct HalixLightDesc {
    int kind = 0;  // 0 point, 1 spot, 2 directional
    float range = 0.0f;
    float red = 0.0f, green = 0.0f, blue = 0.0f;  // 0..255
    const float* position = nullptr;
    float lifetime = -1.0f;  // negative: permanent
    float theta = 0.0f, phi = 0.0f;
    float attenuation = 0.0f;
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
};

// The point light that lights the actor being drawn (the shaders' "lights.vPos").
struct HalixActorPointLight {
    D3DXVECTOR3 position;
    D3DXVECTOR3 diffuse;
    D3DXVECTOR3 attenuation;
};

class HalixLightManager : public HalixSkyLighting {
public:
    explicit HalixLightManager(Halix3DClass* owner);
    ~HalixLightManager() override;

    HalixLight* AddLight(HalixLightDesc desc);
    void RemoveLight(HalixLight* light);
    void UpdateLights();
    void SetLightPosition(HalixLight* light, const float* position);
    int FindFreeIndex();

    // Slot bookkeeping for the lights.
    int GetSlotCount() const { return m_SlotCount; }
    HalixLight* GetSlot(int index) const;
    void SetSlot(int index, HalixLight* light);
    HalixLight* FindByIndex(int index) const;
    IDirect3DDevice9* D3D() const;
    const std::list<HalixLight*>& GetLights() const { return m_Lights; }
    const HalixActorPointLight& GetActorPointLight() const { return m_ActorPointLight; }
    void SetActorPointLight(const HalixActorPointLight& light) { m_ActorPointLight = light; }

private:
    void Discard(std::list<HalixLight*>::iterator it);

    std::list<HalixLight*> m_Lights;
    HalixActorPointLight m_ActorPointLight;
    Halix3DClass* m_Owner;
    std::vector<HalixLight*> m_Slots;
    int m_SlotCount = 8;
};
