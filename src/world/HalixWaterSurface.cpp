#include "world/HalixWaterSurface.h"

#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXObjects.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"
#include "world/WaterSurfaceMesh.h"

namespace {
HalixD3DDevice* WaterSurfaceDevice() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetDevice() : nullptr;
}

IDirect3DDevice9* WaterSurfaceD3D() {
    HalixD3DDevice* device = WaterSurfaceDevice();
    return device ? device->GetD3DDevice() : nullptr;
}

// trunc(local / cell) / 16, 0 for a position that is no patch at all.
int WaterSurfacePatchOf(float local, float cell) {
    if (!(cell > 0.0f)) return 0;
    double v = std::trunc(static_cast<double>(local) / cell);
    if (!(v > -1e6 && v < 1e6)) return 0;
    return static_cast<int>(v) / 16;
}

struct WaterOverlayVertex {
    float x, y, z, rhw;
    uint32_t colour;
};
static_assert(sizeof(WaterOverlayVertex) == 20);

template <typename T>
void WaterSurfaceRelease(T*& object) {
    if (object) object->Release();
    object = nullptr;
}
}  // namespace

HalixWaterSurface::HalixWaterSurface(TerrainSystemClass* terrain)
    : m_pTerrain(terrain), m_pNodePool(std::make_shared<TerrainWaterNodePool>(200)) {
    IDirect3DDevice9* d3d = WaterSurfaceD3D();
    if (!d3d) return;
    std::vector<uint16_t> indices = BuildStripIndices(4);
    auto bytes = static_cast<UINT>(indices.size() * sizeof(uint16_t));
    void* out = nullptr;
    if (d3d->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_pStripBuffer) == D3D_OK &&
        m_pStripBuffer->Lock(0, 0, &out, 0) == D3D_OK) {
        std::memcpy(out, indices.data(), bytes);
        m_pStripBuffer->Unlock();
    }
}

HalixWaterSurface::~HalixWaterSurface() {
    ReleaseDeviceObjects();
    WaterSurfaceRelease(m_pStripBuffer);
}

std::vector<uint16_t> HalixWaterSurface::BuildStripIndices(int cells) {
    return TerrainSystemClass::BuildPatchStrips(cells);
}

HalixCamera* HalixWaterSurface::GetCamera() const {
    if (m_pCamera) return m_pCamera;
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

void HalixWaterSurface::CreateOverlay() {
    IDirect3DDevice9* d3d = WaterSurfaceD3D();
    if (!d3d || m_pOverlay) return;
    D3DVIEWPORT9 viewport{};
    d3d->GetViewport(&viewport);
    auto w = static_cast<float>(viewport.Width), h = static_cast<float>(viewport.Height);
    const WaterOverlayVertex quad[4] = {{0, 0, 0, 1, kOverlayColour},
                                        {w, 0, 0, 1, kOverlayColour},
                                        {0, h, 0, 1, kOverlayColour},
                                        {w, h, 0, 1, kOverlayColour}};
    void* out = nullptr;
    if (d3d->CreateVertexBuffer(sizeof quad, 0, D3DFVF_XYZRHW | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                &m_pOverlay) == D3D_OK &&
        m_pOverlay->Lock(0, 0, &out, 0) == D3D_OK) {
        std::memcpy(out, quad, sizeof quad);
        m_pOverlay->Unlock();
    }
}

bool HalixWaterSurface::CreateReflectionTarget() {
    IDirect3DDevice9* d3d = WaterSurfaceD3D();
    if (D3DXCreateRenderToSurface(d3d, kReflectionSize, kReflectionSize, D3DFMT_A8R8G8B8, 1, D3DFMT_D24S8,
                                  &m_pRenderToSurface) != D3D_OK ||
        d3d->CreateTexture(kReflectionSize, kReflectionSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                           D3DPOOL_DEFAULT, &m_pReflectionTexture) != D3D_OK ||
        m_pReflectionTexture->GetSurfaceLevel(0, &m_pReflectionSurface) != D3D_OK) {
        WaterSurfaceRelease(m_pRenderToSurface);
        WaterSurfaceRelease(m_pReflectionSurface);
        WaterSurfaceRelease(m_pReflectionTexture);
        return false;
    }
    D3DVIEWPORT9 viewport{0, 0, kReflectionSize, kReflectionSize, 0.0f, 1.0f};
    if (m_pRenderToSurface->BeginScene(m_pReflectionSurface, &viewport) == D3D_OK) {
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(100, 0, 0, 100), 1.0f, 0);
        m_pRenderToSurface->EndScene(1);
    }
    return true;
}

bool HalixWaterSurface::RestoreDeviceObjects() {
    HalixD3DDevice* device = WaterSurfaceDevice();
    if (!device || !device->GetD3DDevice()) return true;
    CreateOverlay();
    if (m_pRenderToSurface) return true;
    // The target follows the device's support; the player's render-to-texture option only turns the
    // reflection passes off.
    return device->IsRenderTargetFormatOk() && CreateReflectionTarget();
}

void HalixWaterSurface::ReleaseDeviceObjects() {
    WaterSurfaceRelease(m_pOverlay);
    WaterSurfaceRelease(m_pRenderToSurface);
    WaterSurfaceRelease(m_pReflectionSurface);
    WaterSurfaceRelease(m_pReflectionTexture);
    m_bReflecting = false;
}

void HalixWaterSurface::AdvanceWaves(float dt) {
    if (!std::isfinite(dt)) return;
    for (size_t k = 0; k < 3; ++k) {
        float& p = m_Phase[k];
        float& d = m_Direction[k];
        if (d == -1.0f) {
            p -= 0.03f * dt;
            if (p <= -0.2f) {
                p = -1.0f;
                d = 1.0f;
            }
        } else {
            float rate = p > -0.05f ? 0.03f : (p > -0.2f ? 0.05f : 0.1f);
            p += rate * dt;
            if (p >= 0.0f) {
                p = 0.0f;
                d = -1.0f;
            }
        }
    }
}

bool TerrainSystemClass::GetWaterHeight(float x, float z, float* level) {
    float lx = 0, lz = 0;
    TerrainPage* page = PageAt(x, z, &lx, &lz);
    if (!page || !page->GetWaterMesh()) return false;
    *level = page->GetWaterMesh()->GetLevel();
    return true;
}

bool TerrainSystemClass::GetWaterHeightAtCamera(float* level) {
    HalixCamera* camera = m_pWater->GetCamera();
    if (camera) {
        const D3DXVECTOR3& eye = *camera->GetEyePosition();
        if (GetWaterHeight(eye.x, eye.z, level)) return true;
    }
    *level = 0.0f;
    return false;
}

int TerrainSystemClass::GetWaterState(const D3DXVECTOR3& position) {
    float lx = 0, lz = 0;
    TerrainPage* page = PageAt(position.x, position.z, &lx, &lz);
    if (!page) return 0;
    TerrainWaterMesh* water = page->GetWaterMesh();
    if (!water) return 1;
    float level = water->GetLevel(), y = position.y;
    // Written so that a height that is no number counts as out of the water.
    if (!(y < level - 10.0f)) return 1;
    return y > level - 100.0f ? 2 : 3;
}

void TerrainSystemClass::ForEachWaterPage(HalixCamera* camera,
                                          const std::function<void(TerrainPage*, int, int)>& visit) {
    std::lock_guard lock(m_PageLock);
    for (auto& [key, slot] : m_Pages) {
        TerrainPage* page = slot->m_pPage;
        if (!page) continue;
        float ox = 0, oz = 0;
        GetPageOrigin(page->GetPageX(), page->GetPageZ(), &ox, &oz);
        D3DXVECTOR3 eye = *camera->GetEyePosition(), target = *camera->GetTarget();
        camera->SetLookAt(eye.x - ox, eye.y, eye.z - oz, target.x - ox, target.y, target.z - oz);
        if (page->GetWaterMesh()) {
            const D3DXVECTOR3& local = *camera->GetEyePosition();
            visit(page, WaterSurfacePatchOf(local.x, m_fCellSize), WaterSurfacePatchOf(local.z, m_fCellSize));
        }
        camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
    }
}

bool TerrainSystemClass::IsWaterVisible() {
    HalixCamera* camera = m_pWater->GetCamera();
    if (!camera) return false;
    bool visible = false;
    ForEachWaterPage(camera, [&visible](TerrainPage* page, int cx, int cz) {
        if (page->GetWaterMesh()->IsNearCamera(cx, cz)) visible = true;
    });
    return visible;
}

bool TerrainSystemClass::BeginReflection(bool enable) {
    HalixD3DDevice* device = WaterSurfaceDevice();
    IDirect3DDevice9* d3d = WaterSurfaceD3D();
    HalixCamera* camera = m_pWater->GetCamera();
    ID3DXRenderToSurface* target = m_pWater->GetRenderToSurface();
    if (!device || !d3d || !camera || device->IsLost() || !enable || !device->CanRenderToTexture() ||
        !target || m_pWater->IsReflecting())
        return false;
    D3DVIEWPORT9 viewport{0,    0,   HalixWaterSurface::kReflectionSize, HalixWaterSurface::kReflectionSize,
                          0.0f, 1.0f};
    camera->SaveView();
    if (target->BeginScene(m_pWater->GetReflectionSurface(), &viewport) != D3D_OK) return false;
    d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
    float level = 0.0f;
    GetWaterHeightAtCamera(&level);
    m_pWater->SetLevelUnderCamera(level);
    D3DXVECTOR3 eye = *camera->GetEyePosition(), at = *camera->GetTarget();
    camera->SetLookAt(eye.x, 2.0f * level - eye.y, eye.z, at.x, 2.0f * level - at.y, at.z);
    device->SetReflectionPass(true);
    m_pWater->SetReflecting(true);
    return true;
}

void TerrainSystemClass::EndReflection(bool enable) {
    HalixD3DDevice* device = WaterSurfaceDevice();
    HalixCamera* camera = m_pWater->GetCamera();
    ID3DXRenderToSurface* target = m_pWater->GetRenderToSurface();
    if (!device || !camera || device->IsLost() || !enable || !target || !m_pWater->IsReflecting()) return;
    device->SetReflectionPass(false);
    camera->SetReflectionHeight(m_pWater->GetLevelUnderCamera());
    target->EndScene(1);
    camera->RestoreView();
    m_pWater->SetReflecting(false);
}

void TerrainSystemClass::RenderWater(float dt) {
    m_pWater->AdvanceWaves(dt);
    HalixCamera* camera = m_pWater->GetCamera();
    if (!camera) return;
    ForEachWaterPage(camera, [dt](TerrainPage* page, int cx, int cz) {
        page->GetWaterMesh()->Update(cx, cz, dt);
        if (TerrainQuadTree* tree = page->GetQuadTree()) tree->RenderShoreline();
    });
}
