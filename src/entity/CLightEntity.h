#pragma once
// A placed light (kind 13): it owns a renderer light while it is in view, moved along with it, and keeps
// the four values of its placement record to make the light again.
#include <cstdint>

#include "entity/EntityObjectClass.h"

class HalixLight;

class CLightEntity : public EntityObjectClass {
public:
    ~CLightEntity() override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    void OnEnterView() override;
    void OnLeaveView() override;

    // Range a and colour b, c, d of the placement record; the light is made at once.
    void SetLightParams(int32_t a, int32_t b, int32_t c, int32_t d);
    // Gives the light back to its manager (the factory does so before the object leaves the game thread).
    void RemoveLight();
    HalixLight* GetLight() const { return m_pLight; }

private:
    HalixLight* CreateLight();

    D3DXVECTOR3 m_LastLightPosition{0, 0, 0};
    HalixLight* m_pLight = nullptr;
    int32_t m_LightA = 0;
    int32_t m_LightB = 0;
    int32_t m_LightC = 0;
    int32_t m_LightD = 0;
};

// True when each component differs by less than 0.0001 (a NaN component is never the same).
bool IsNearlySamePoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
