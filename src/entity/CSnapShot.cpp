/*
 * Draws one entity's actor into an off-screen target by borrowing the renderer's shared camera.
 * The call checks everything it needs, opens the scene, poses and draws the actor, then gives the
 * camera back its former projection and view. The object registers itself as the current instance
 * while it lives.
 */
#include "entity/CSnapShot.h"

#include "core/HalixSystemClass.h"
#include "entity/ActorModelPort.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "platform/d3d9/D3DXObjects.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"

// The newest object becomes the instance; the destructor clears the pointer only if it still names
// that object.
CSnapShot::CSnapShot() {
    s_pInstance = this;
}

CSnapShot::~CSnapShot() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CSnapShot::RenderEntity(int index, EntityObjectClass* entity, const D3DXVECTOR3& eye,
                             const D3DXVECTOR3& target, const D3DXVECTOR3& rotation) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (!device || device->IsLost() || !entity) return;
    HalixActorClass* actor = entity->GetActor();
    if (!actor || !actor->CheckLoaded()) return;
    m_Drawn = 0;
    D3DVIEWPORT9 viewport{0, 0, kSize, kSize, 0.0f, 1.0f};
    HalixRenderResources* resources = system->GetRenderResources();
    if (index < 0 || index >= kTargets || !resources) return;
    ID3DXRenderToSurface* scene = resources->GetRenderToSurface(index);
    IDirect3DSurface9* surface = resources->GetRenderTargetSurface(index);
    HalixCamera* camera = system->GetCamera();
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* instance = actor->GetActorInstance();
    // The last check before the scene opens: past BeginScene there is no early return, so EndScene
    // and the camera restore are always reached.
    if (!scene || !surface || !camera || !d3d || !port || !instance) return;
    if (FAILED(scene->BeginScene(surface, &viewport))) return;
    d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    camera->SaveView();
    // Read before SetProjection puts the 256 x 256 size in their place; they are needed to restore
    // the projection.
    const float width = camera->GetViewportWidth();
    const float height = camera->GetViewportHeight();
    camera->SetProjection(camera->GetFov(), static_cast<float>(kSize), static_cast<float>(kSize),
                          camera->GetNearPlane(), camera->GetFarPlane());
    camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    const float step = clock ? static_cast<float>(clock->GetStep()) : 0.0f;
    // The zero position puts the actor at the origin wherever the entity stands, so eye and target
    // are relative to the origin.
    port->Update(instance, D3DXVECTOR3(0, 0, 0), rotation, true, step, 1.0f, 1.0f);
    port->Render(instance, 0, 255, 255);
    system->RenderSceneObjects(false, step, nullptr);
    scene->EndScene(1);
    m_Drawn = 1;
    // Only the size differs from the earlier call: field of view and planes are the camera's own
    // both times.
    camera->SetProjection(camera->GetFov(), static_cast<float>(static_cast<int>(width)),
                          static_cast<float>(static_cast<int>(height)), camera->GetNearPlane(),
                          camera->GetFarPlane());
    camera->RestoreView();
}
