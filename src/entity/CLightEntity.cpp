/*
 * The renderer light exists from OnEnterView or SetLightParams until RemoveLight, and Render
 * passes on the entity's movement. A null m_pLight means there is no light to move or give back.
 */
#include "entity/CLightEntity.h"

#include <cmath>

#include "render/Halix3DClass.h"
#include "render/HalixLightManager.h"

namespace {

HalixLightManager* LightManager() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetLightManager() : nullptr;
}

}  // namespace

bool IsNearlySamePoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::fabs(static_cast<double>(a.x) - b.x) < 0.0001 &&
           std::fabs(static_cast<double>(a.y) - b.y) < 0.0001 &&
           std::fabs(static_cast<double>(a.z) - b.z) < 0.0001;
}

// The factory has normally removed the light already, so on the deleter's thread this finds null
// and leaves the manager alone.
CLightEntity::~CLightEntity() {
    RemoveLight();
}

HalixLight* CLightEntity::CreateLight() {
    HalixLightManager* lights = LightManager();
    if (!lights) return nullptr;
    HalixLightDesc desc;
    desc.kind = 0;
    desc.range = static_cast<float>(m_LightA);
    desc.red = static_cast<float>(m_LightB);
    desc.green = static_cast<float>(m_LightC);
    desc.blue = static_cast<float>(m_LightD);
    // Passes the address of x, so x, y and z must lie next to each other as three floats.
    desc.position = &m_Position.x;
    desc.lifetime = -1.0f;
    desc.theta = 3.1415925f;
    desc.phi = 3.1415925f;
    desc.attenuation = 0.005f;
    m_pLight = lights->AddLight(desc);
    return m_pLight;
}

void CLightEntity::SetLightParams(int32_t a, int32_t b, int32_t c, int32_t d) {
    m_LightA = a;
    m_LightB = b;
    m_LightC = c;
    m_LightD = d;
    // An existing light is not rebuilt; the stored values then count from the next CreateLight.
    if (!m_pLight) CreateLight();
    ProcessEnterEvent();
}

void CLightEntity::OnEnterView() {
    if (m_pLight) return;
    m_LastLightPosition = m_Position;
    CreateLight();
}

void CLightEntity::OnLeaveView() {
    RemoveLight();
}

void CLightEntity::RemoveLight() {
    if (!m_pLight) return;
    if (HalixLightManager* lights = LightManager()) lights->RemoveLight(m_pLight);
    m_pLight = nullptr;
}

void CLightEntity::Render(uint32_t, uint32_t, uint32_t, uint32_t) {
    // The last position changes only when passed on, so slow drift adds up: three steps of 0.00004
    // make 0.00012 and move the light.
    if (!m_pLight || IsNearlySamePoint(m_Position, m_LastLightPosition)) return;
    m_LastLightPosition = m_Position;
    if (HalixLightManager* lights = LightManager()) lights->SetLightPosition(m_pLight, &m_Position.x);
}
