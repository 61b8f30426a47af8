/*
 * Builds the Direct3D objects that water drawing shares, steps the shoreline wave phases and
 * answers the terrain system's questions about water level. A mirrored frame runs as
 * BeginReflection, the caller's scene drawing, then EndReflection; the reflecting flag held by the
 * water surface joins the two and stops them from nesting. Walking the water pages shifts the
 * camera into each page's coordinates and back under the page lock. The read rectangle is worked
 * out from the water meshes' draw lists, so those must match the current camera before a
 * reflection begins.
 */
#include "world/HalixWaterSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"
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
    // The negated comparison also catches a NaN cell size, which would pass a plain cell <= 0
    // test.
    if (!(cell > 0.0f)) return 0;
    double v = std::trunc(static_cast<double>(local) / cell);
    // Bounding the value before the cast keeps the conversion to int defined, and NaN fails the
    // test too. With cell 50, local 1000 gives 20 and so patch 1, while local -300 gives -6 and so
    // patch 0, because the division also truncates toward zero.
    if (!(v > -1e6 && v < 1e6)) return 0;
    return static_cast<int>(v) / 16;
}

struct WaterOverlayVertex {
    float x, y, z, rhw;
    uint32_t colour;
};
// CreateOverlay copies these structs raw into the vertex buffer, so they must match XYZRHW plus
// DIFFUSE exactly: four floats and one 32-bit colour, 20 bytes with no padding.
static_assert(sizeof(WaterOverlayVertex) == 20);

template <typename T>
void WaterSurfaceRelease(T*& object) {
    // Nulling the pointer makes a second release harmless, and it is also the sign by which
    // CreateOverlay and RestoreDeviceObjects know that something has to be built.
    if (object) object->Release();
    object = nullptr;
}
}  // namespace

// The node pool is made even when there is no device, while the strip buffer needs one. The buffer
// sits in the managed pool, which survives a device reset, so ReleaseDeviceObjects leaves it alone
// and the destructor frees it.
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
    // An existing quad is kept as it is. To follow a new viewport size, ReleaseDeviceObjects has
    // to run first, since the corners are stored in pixels.
    if (!d3d || m_pOverlay) return;
    D3DVIEWPORT9 viewport{};
    d3d->GetViewport(&viewport);
    auto w = static_cast<float>(viewport.Width), h = static_cast<float>(viewport.Height);
    // Pretransformed vertices with rhw 1 go straight to screen pixels, in strip order: top left,
    // top right, bottom left, bottom right. The colour 0x7F001244 has alpha 127, so blended by
    // alpha it covers about half of what lies below.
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

// Builds all three reflection objects or none. RestoreDeviceObjects takes a non-null
// m_pRenderToSurface to mean that the whole set exists, so a partial failure must release
// everything. The caller has already checked that there is a device.
bool HalixWaterSurface::CreateReflectionTarget() {
    IDirect3DDevice9* d3d = WaterSurfaceD3D();
    // The order of this chain matters: GetSurfaceLevel is called through the texture, so it may
    // run only after CreateTexture has succeeded.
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
    // A new render target has undefined contents, so it gets one clear here in case the water
    // samples it before the first reflection is drawn.
    if (m_pRenderToSurface->BeginScene(m_pReflectionSurface, &viewport) == D3D_OK) {
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(100, 0, 0, 100), 1.0f, 0);
        m_pRenderToSurface->EndScene(1);
    }
    return true;
}

bool HalixWaterSurface::RestoreDeviceObjects() {
    HalixD3DDevice* device = WaterSurfaceDevice();
    // Having no device is not a failure, because there is nothing to restore yet; false is kept
    // for a target that could not be provided.
    if (!device || !device->GetD3DDevice()) return true;
    CreateOverlay();
    if (m_pRenderToSurface) return true;
    // The target follows the device's support; the player's render-to-texture option only turns the
    // reflection passes off.
    return device->IsRenderTargetFormatOk() && CreateReflectionTarget();
}

// The reflection texture lives in the default pool, so it and its surface must be released before
// the device can be reset. Clearing the flag matters as well: EndReflection returns early on a
// lost device and leaves it set, and BeginReflection would then refuse to start.
void HalixWaterSurface::ReleaseDeviceObjects() {
    WaterSurfaceRelease(m_pOverlay);
    WaterSurfaceRelease(m_pRenderToSurface);
    WaterSurfaceRelease(m_pReflectionSurface);
    WaterSurfaceRelease(m_pReflectionTexture);
    m_bReflecting = false;
}

void HalixWaterSurface::AdvanceWaves(float dt) {
    // The phases accumulate, so a single NaN or infinite step would spoil them for good.
    if (!std::isfinite(dt)) return;
    for (size_t k = 0; k < 3; ++k) {
        float& p = m_Phase[k];
        float& d = m_Direction[k];
        // A falling phase goes from 0 to -0.2 at 0.03 per unit of dt, about 6.7 units, then jumps
        // to -1 and starts to rise. The second phase starts at -0.6 and falling, so its first
        // ordinary step makes that jump at once.
        if (d == -1.0f) {
            p -= 0.03f * dt;
            if (p <= -0.2f) {
                p = -1.0f;
                d = 1.0f;
            }
        } else {
            // The rise slows as it nears 0: 0.1 up to -0.2 (8 units of dt), 0.05 up to -0.05 (3
            // units), then 0.03 (about 1.7 units). The rate comes from the phase before the step,
            // so one long step uses a single rate throughout; any overshoot past 0 is dropped.
            float rate = p > -0.05f ? 0.03f : (p > -0.2f ? 0.05f : 0.1f);
            p += rate * dt;
            if (p >= 0.0f) {
                p = 0.0f;
                d = -1.0f;
            }
        }
    }
}

// The output is written only on success, so callers must give it a value beforehand or test the
// result.
bool TerrainSystemClass::GetWaterHeight(float x, float z, float* level) {
    float lx = 0, lz = 0;
    TerrainPage* page = PageAt(x, z, &lx, &lz);
    if (!page || !page->GetWaterMesh()) return false;
    *level = page->GetWaterMesh()->GetLevel();
    return true;
}

// Unlike GetWaterHeight this writes the level in both cases, 0 when there is no camera or no water
// under it.
bool TerrainSystemClass::GetWaterHeightAtCamera(float* level) {
    HalixCamera* camera = m_pWater->GetCamera();
    if (camera) {
        const D3DXVECTOR3& eye = *camera->GetEyePosition();
        if (GetWaterHeight(eye.x, eye.z, level)) return true;
    }
    *level = 0.0f;
    return false;
}

// Returns 0 off the loaded pages, 1 for no water or less than 10 units under it, 2 when deeper and
// 3 from 100 units down. With the level at 500, y 490 gives 1, 450 gives 2 and 400 gives 3.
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
    // The lock stays held while each visitor runs, so a callback must be written to run with it
    // taken.
    std::lock_guard lock(m_PageLock);
    for (auto& [key, slot] : m_Pages) {
        TerrainPage* page = slot->m_pPage;
        if (!page) continue;
        float ox = 0, oz = 0;
        GetPageOrigin(page->GetPageX(), page->GetPageZ(), &ox, &oz);
        // Taken as copies, because SetLookAt changes what the camera's getters return and the
        // world values are needed again to undo the shift.
        D3DXVECTOR3 eye = *camera->GetEyePosition(), target = *camera->GetTarget();
        // Only x and z move to the page's origin; heights stay in world units. For an origin x of
        // 25600, an eye at 26000 becomes 400.
        camera->SetLookAt(eye.x - ox, eye.y, eye.z - oz, target.x - ox, target.y, target.z - oz);
        if (page->GetWaterMesh()) {
            const D3DXVECTOR3& local = *camera->GetEyePosition();
            visit(page, WaterSurfacePatchOf(local.x, m_fCellSize), WaterSurfacePatchOf(local.z, m_fCellSize));
        }
        // Undone before the next page, otherwise the page origins would add up from one page to
        // the next.
        camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
    }
}

bool TerrainSystemClass::IsWaterVisible() {
    HalixCamera* camera = m_pWater->GetCamera();
    if (!camera) return false;
    bool visible = false;
    // There is no early exit on purpose: IsNearCamera also prepares that mesh's draw list, so it
    // has to be asked for every water page.
    ForEachWaterPage(camera, [&visible](TerrainPage* page, int cx, int cz) {
        if (page->GetWaterMesh()->IsNearCamera(cx, cz)) visible = true;
    });
    return visible;
}

// Finds which texels of the reflection target the visible water can sample. False means that no
// bound could be found and the whole target must be drawn; true with an empty rectangle means that
// no visible water reads it.
bool TerrainSystemClass::GetReflectionReadRect(float level, RECT* rect) {
    HalixCamera* camera = m_pWater->GetCamera();
    if (!camera || !rect || !std::isfinite(level)) return false;
    // The water shader's own mapping: the eye mirrored at the level, the camera's projection, then
    // clip space to texture space.
    const D3DXVECTOR3 eye = *camera->GetEyePosition(), target = *camera->GetTarget();
    // Mirroring a height at the level is 2 * level - y: with the level at 100, an eye at 130 goes
    // to 70.
    const D3DXVECTOR3 mirroredEye(eye.x, 2.0f * level - eye.y, eye.z);
    const D3DXVECTOR3 mirroredTarget(target.x, 2.0f * level - target.y, target.z);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &mirroredEye, &mirroredTarget, &up);
    const D3DXMATRIX toClip = view * camera->GetProjection();
    const D3DXMATRIX toCameraClip = camera->GetView() * camera->GetProjection();
    // The bounds start inside out, so the first corner sets them all, and if no corner arrives u0
    // stays above u1, which is tested after the loop.
    float u0 = std::numeric_limits<float>::max(), v0 = u0, u1 = -u0, v1 = -u0;
    struct ClipCorner {
        D3DXVECTOR4 clip, world;
    };
    std::vector<ClipCorner> polygon, clipped;
    std::lock_guard lock(m_PageLock);
    for (auto& [key, slot] : m_Pages) {
        TerrainPage* page = slot->m_pPage;
        TerrainWaterMesh* water = page ? page->GetWaterMesh() : nullptr;
        if (!water) continue;
        float ox = 0, oz = 0;
        GetPageOrigin(page->GetPageX(), page->GetPageZ(), &ox, &oz);
        const float side = std::trunc(page->GetCellSize()) * 16.0f, y = water->GetLevel();
        // On the mirror's plane the mirrored view sees the water where the camera does; water at
        // another level may be read from anywhere.
        if (!water->GetDrawList().empty() && y != level) return false;
        for (const TerrainWaterNode* patch : water->GetDrawList()) {
            const float x0 = ox + side * static_cast<float>(patch->m_PatchCol);
            const float z0 = oz + side * static_cast<float>(patch->m_PatchRow);
            const std::array<D3DXVECTOR3, 4> corners = {D3DXVECTOR3(x0, y, z0), D3DXVECTOR3(x0 + side, y, z0),
                                                        D3DXVECTOR3(x0 + side, y, z0 + side),
                                                        D3DXVECTOR3(x0, y, z0 + side)};
            // What the camera can see of the patch: clipped to its view volume (a little widened),
            // each corner carried as the camera's clip position and the world position.
            polygon.clear();
            for (const D3DXVECTOR3& c : corners) {
                const D3DXVECTOR4 in(c.x, c.y, c.z, 1.0f);
                D3DXVECTOR4 out;
                D3DXVec4Transform(&out, &in, &toCameraClip);
                polygon.push_back({out, in});
            }
            // Clips against near, left, right, bottom and top in turn. The far plane is left out,
            // which can only make the rectangle larger.
            for (int plane = 0; plane < 5 && !polygon.empty(); ++plane) {
                auto inside = [plane](const D3DXVECTOR4& c) {
                    const float w = c.w * 1.01f;
                    switch (plane) {
                        case 0:
                            return c.z;
                        case 1:
                            return w + c.x;
                        case 2:
                            return w - c.x;
                        case 3:
                            return w + c.y;
                        default:
                            return w - c.y;
                    }
                };
                clipped.clear();
                // Each edge runs from a corner to the next one, wrapping at the end. Inside
                // corners are kept, and an edge that crosses the plane adds its crossing point.
                for (size_t i = 0; i < polygon.size(); ++i) {
                    const ClipCorner& from = polygon[i];
                    const ClipCorner& to = polygon[(i + 1) % polygon.size()];
                    const float da = inside(from.clip), db = inside(to.clip);
                    if (da >= 0.0f) clipped.push_back(from);
                    if ((da >= 0.0f) != (db >= 0.0f)) {
                        // The signs differ here, so the divisor is not zero. With da 3 and db -1
                        // the crossing lies at t = 0.75.
                        const float t = da / (da - db);
                        // The transform to clip space is linear before the divide by w, so the
                        // same t gives the matching world point.
                        clipped.push_back({from.clip + (to.clip - from.clip) * t,
                                           from.world + (to.world - from.world) * t});
                    }
                }
                polygon.swap(clipped);
            }
            for (const ClipCorner& corner : polygon) {
                D3DXVECTOR4 c;
                D3DXVec4Transform(&c, &corner.world, &toClip);
                // A corner at or behind the mirrored eye has no usable projection, so the bound is
                // given up.
                if (!(c.w > 1e-6f)) return false;
                // Maps clip -1..1 to texture 0..1, with v flipped because texture rows run
                // downward: y/w = 1 gives v = 0.
                const float u = 0.5f * c.x / c.w + 0.5f, v = -0.5f * c.y / c.w + 0.5f;
                if (!std::isfinite(u) || !std::isfinite(v)) return false;
                u0 = std::min(u0, u);
                u1 = std::max(u1, u);
                v0 = std::min(v0, v);
                v1 = std::max(v1, v);
            }
        }
    }
    if (u0 > u1 || v0 > v1) {
        *rect = {0, 0, 0, 0};
        return true;
    }
    // The shader bends its lookup by up to 0.015 either way and filters between two texels.
    constexpr float kRipple = 0.015f, kSize = static_cast<float>(HalixWaterSurface::kReflectionSize);
    auto texel = [&](float t, float shift) {
        return static_cast<LONG>(std::clamp(std::floor(t * kSize) + shift, 0.0f, kSize));
    };
    // Floor, margin and clamp in texels: u0 = 0.25 gives 0.235 * 512 = 120.32, so left is 118; u1
    // = 0.5 gives 263.68, so right is 266. Right and bottom are exclusive, which is why their
    // margin is one larger.
    rect->left = texel(u0 - kRipple, -2.0f);
    rect->top = texel(v0 - kRipple, -2.0f);
    rect->right = texel(u1 + kRipple, 3.0f);
    rect->bottom = texel(v1 + kRipple, 3.0f);
    return true;
}

// Opens the mirrored pass and returns true only when the scene was started; the caller then draws
// and must call EndReflection with the same flag.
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
    // Cleared while the scissor test is not yet set up by this pass, because a scissor rectangle
    // would limit the clear as well.
    d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
    float level = 0.0f;
    GetWaterHeightAtCamera(&level);
    m_pWater->SetLevelUnderCamera(level);
    // Texels the water never reads need not be drawn.
    RECT read{0, 0, HalixWaterSurface::kReflectionSize, HalixWaterSurface::kReflectionSize};
    // Must come before the camera is mirrored, since GetReflectionReadRect does its own mirroring
    // from the real eye.
    if (!GetReflectionReadRect(level, &read))
        read = {0, 0, HalixWaterSurface::kReflectionSize, HalixWaterSurface::kReflectionSize};
    d3d->SetScissorRect(&read);
    d3d->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    D3DXVECTOR3 eye = *camera->GetEyePosition(), at = *camera->GetTarget();
    camera->SetLookAt(eye.x, 2.0f * level - eye.y, eye.z, at.x, 2.0f * level - at.y, at.z);
    device->SetReflectionPass(true);
    m_pWater->SetReflecting(true);
    return true;
}

// Undoes BeginReflection. RestoreView brings back the view saved there, and the level is handed to
// the camera because the water drawn later needs the height this image was mirrored at.
void TerrainSystemClass::EndReflection(bool enable) {
    HalixD3DDevice* device = WaterSurfaceDevice();
    HalixCamera* camera = m_pWater->GetCamera();
    ID3DXRenderToSurface* target = m_pWater->GetRenderToSurface();
    if (!device || !camera || device->IsLost() || !enable || !target || !m_pWater->IsReflecting()) return;
    if (IDirect3DDevice9* d3d = WaterSurfaceD3D()) d3d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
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
    // Both calls run while the camera is shifted to page coordinates, so the shoreline is drawn
    // relative to its page.
    ForEachWaterPage(camera, [dt](TerrainPage* page, int cx, int cz) {
        page->GetWaterMesh()->Update(cx, cz, dt);
        if (TerrainQuadTree* tree = page->GetQuadTree()) tree->RenderShoreline();
    });
}
