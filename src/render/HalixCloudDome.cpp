/*
 * Draws the cloud model around the viewer by moving the camera to the origin for the draw and back
 * afterwards, having first derived the fog range from the far plane and the shade from the sun.
 */
#include "render/HalixCloudDome.h"

#include <algorithm>
#include <string>

#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLightManager.h"

HalixCloudDome::HalixCloudDome(Halix3DClass* owner) : m_Owner(owner) {
    LoadModel();
    m_LayerAmount = 0.0f;
    m_LayerEnabled = 1;
}

HalixCloudDome::~HalixCloudDome() = default;

void HalixCloudDome::LoadModel() {
    auto& hook = Halix3DClass::Hooks().createCloudModel;
    // Without a hook or owner the model stays null; Render then still updates fog and shade.
    if (!hook || !m_Owner) return;
    const std::string folder = std::string(m_Owner->GetModulePath()) + "\\model\\sky";
    m_Model = hook(*m_Owner, "cloud.gbf", folder);
    if (!m_Model) return;
    m_Model->Update(0.0f, m_ModelHeight, 0.0f, 0.0f, 0.0f, 0.0f, 1, -1.0f, 1.0f, 1.0f);
    m_Model->ApplyTextureToMeshes("", 0.001f, 0.0f);
}

void HalixCloudDome::Render() {
    HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
    if (!camera) return;
    // A shift of 50 moves both fog ends by -10000: with a far plane of 40000 the range becomes
    // 15000 to 20000.
    const float shift = m_FogShift * 0.01f * -20000.0f;
    const float far = camera->GetFarPlane();
    const float base = far < 35000.0f ? 23000.0f : far < 55000.0f ? 25000.0f : 27000.0f;
    m_FogStart = base + shift;
    m_FogEnd = 30000.0f + shift;

    const D3DXVECTOR3 eye = *camera->GetEyePosition();
    const D3DXVECTOR3 target = *camera->GetTarget();
    camera->SetLookAt(0.0f, 0.0f, 0.0f, target.x - eye.x, target.y - eye.y, target.z - eye.z);

    HalixD3DDevice* device = m_Owner->GetDevice();
    HalixLightManager* lights = m_Owner->GetLightManager();
    if (device && device->IsNight()) {
        m_Shade = 0.6f;
    } else {
        // Sun height 0 gives shade 0.6, 0.3 gives 0.5, and 0.6 or higher gives 0.
        const float h = std::clamp(lights ? lights->GetSunDirection().y : 1.0f, 0.0f, 0.6f);
        m_Shade = 1.0f - std::max(h * 5.0f / 3.0f, 0.4f);
    }
    if (m_Model) {
        m_Model->Render(255, 255, 255, 255, 1, 29, 0, 1, 0);
        m_Owner->RenderSceneObjects(false, 0.0f, nullptr);
    }
    camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
}
