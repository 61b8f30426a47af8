/*
 * Draws a caster's silhouette into a borrowed render target, then projects that picture onto the
 * ground cells around the caster, with collected grids cached for reuse. The calls run in order:
 * AcquireTarget, BeginShadowScene, the caller's own silhouette drawing, EndShadowScene, MarkValid,
 * then BeginProjectPass and DrawReceivers. Both passes derive their light matrices the same way,
 * which is what makes a receiver's lookup land on the silhouette. DrawReceivers finds or collects
 * a grid, drops what misses the target and writes the rest through the shared primitive batch. A
 * failed scene gives the target back, and Guard then stops the later steps until another is
 * acquired.
 */
#include "render/HalixProjectedShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/CBugReport.h"
#include "core/DebugTrace.h"
#include "platform/d3d9/D3DXObjects.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixShadowCache.h"
#include "render/HalixTargetTexturePool.h"
#include "render/ShadowCellCull.h"

namespace {

constexpr int kProjectedShadowMatrixParam = 8;   // gmatProjectShadow
constexpr int kProjectedShadowColourParam = 19;  // ShadowColor
// The receiving effect of terrain cells: it clamps its lookup into the target, whose one-texel border
// keeps the clear colour (alpha 0), so a lookup outside the target leaves the frame as it is.
constexpr int kTerrainReceiverShader = 21;
// Limits only the ground that is collected, not the projection: at 8 the grid reaches 400 * 8 =
// 3200 units to each side of the caster, and a larger size gets no more.
constexpr float kProjectedMaxReceiverSize = 8.0f;
constexpr size_t kProjectedMaxSpareRecords = 64;

// A NaN or infinity here would spread through the matrices and vertices built from the position,
// so callers turn such input away before using it.
bool ProjectedFinite(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool ProjectedFinite(const D3DXMATRIX& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c])) return false;
    return true;
}

}  // namespace

// A miss is also where the cache is trimmed: once over its byte limit it is emptied whole, not
// record by record. Because records are shared, receivers already queued for drawing outlive that.
std::shared_ptr<HalixShadowReceiver> HalixShadowCache::Find(int id) {
    auto it = m_Records.find(id);
    if (it != m_Records.end()) return it->second;
    if (m_TotalBytes > kFlushBytes) Clear();
    return nullptr;
}

// The counter is raised before use, so ids start at 1 and 0 stays free to mean "no record" in
// DrawReceivers. The id written into the record also tells GiveBack to leave it alone. Width and
// height must be final by now, since the byte total is worked out from them: a 20 x 20 grid counts
// as 400 vertices.
int HalixShadowCache::Add(std::shared_ptr<HalixShadowReceiver> record) {
    const int id = ++m_NextId;
    m_TotalBytes += record->width * record->height * static_cast<int>(sizeof(HalixShadowVertex));
    record->id = id;
    m_Records[id] = std::move(record);
    return id;
}

void HalixShadowCache::Clear() {
    m_Records.clear();
    m_NextId = 0;
    m_TotalBytes = 0;
}

HalixProjectedShadow::~HalixProjectedShadow() {
    Reset();
}

Halix3DClass* HalixProjectedShadow::System() const {
    return m_Owner ? m_Owner : Halix3DClass::Get();
}

// True means there is a system, a device and a held texture, so callers that passed this test use
// the system and device pointers without checking them again.
bool HalixProjectedShadow::Guard() const {
    Halix3DClass* system = System();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && !device->IsNight() && device->IsRenderTargetFormatOk() && !device->IsLost() &&
           m_Texture != nullptr;
}

// Does nothing when a target is already held. Otherwise the texture, its surface and the
// registration with the render resources are obtained together under one lock; if the surface
// cannot be had, the texture goes back to the pool and nothing stays half acquired. A fresh target
// is marked for a full clear because its old contents are unknown.
bool HalixProjectedShadow::AcquireTarget() {
    Halix3DClass* system = System();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    if (!device || !resources || !device->IsRenderTargetFormatOk()) return false;
    if (m_Texture) return true;
    bool surfaceFailed = false;
    {
        std::lock_guard lock(resources->GetLock());
        HalixTargetTexturePool* pool = resources->GetTargetPool();
        m_Texture = pool ? pool->Take() : nullptr;
        if (!m_Texture) return false;
        if (FAILED(m_Texture->GetSurfaceLevel(0, &m_Surface)) || !m_Surface) {
            m_Surface = nullptr;
            pool->Give(m_Texture);
            m_Texture = nullptr;
            surfaceFailed = true;
        } else {
            resources->AddShadowObjectLocked(this);
            m_NeedsClear = 1;
        }
    }
    // Reported only after the scope above has ended, so the resource lock is not held while the
    // report is sent.
    if (surfaceFailed) SendBugReport(0, "pshadow", "getsurface failed");
    return !surfaceFailed;
}

// Takes no lock and does not unregister the object; both are the caller's business. The surface
// and the texture each carry their own reference: the surface's is released here, while the
// texture's passes to the pool, or is released too when there is no pool.
void HalixProjectedShadow::DropTargetLocked() {
    Halix3DClass* system = System();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    HalixTargetTexturePool* pool = resources ? resources->GetTargetPool() : nullptr;
    if (m_Surface) m_Surface->Release();
    if (m_Texture) {
        if (pool)
            pool->Give(m_Texture);
        else
            m_Texture->Release();
    }
    m_Surface = nullptr;
    m_Texture = nullptr;
    m_NeedsClear = 0;
    m_bValid = false;
}

// Steps that are zero, negative or not finite leave the timer where it is. With dt = 0.016 it
// reads 0.016, 0.032, 0.048 and 0.064, and the fifth call reaches 0.080 and restarts it at 0. The
// negated comparison would also catch a NaN.
void HalixProjectedShadow::MarkValid(float dt) {
    m_bValid = true;
    if (std::isfinite(dt) && dt > 0.0f) m_fTimer += dt;
    if (!(m_fTimer <= 0.06666667f)) m_fTimer = 0.0f;
}

// Safe to call repeatedly: with nothing held it only resets the flags. Unregistering and dropping
// happen under the same lock, so the resources' list does not keep an object whose target is
// already gone.
void HalixProjectedShadow::ReleaseTarget() {
    if (!m_Texture && !m_Surface) {
        m_NeedsClear = 0;
        m_bValid = false;
        return;
    }
    Halix3DClass* system = System();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    if (!resources) {
        DropTargetLocked();
        return;
    }
    std::lock_guard lock(resources->GetLock());
    resources->RemoveShadowObjectLocked(this);
    DropTargetLocked();
}

D3DXVECTOR3 HalixProjectedShadow::LightDirection(const D3DXVECTOR3& sun, float size) {
    D3DXVECTOR3 light = sun;
    if (size > 5.0f) {
        light = D3DXVECTOR3(0.001f, 0.99f, 0.001f);
    } else if (!ProjectedFinite(light)) {
        light = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
    } else if (std::fabs(light.y) < 0.8f) {
        // A low sun would stretch the shadow across the map: keep its azimuth at a fixed elevation.
        const float azimuth = std::atan2(light.z, light.x);
        // The sine of acos(0.8) is 0.6, so the result has unit length: 0.36 + 0.64 = 1. A sun
        // along (1, 0, 0) has azimuth 0 and becomes (0.6, -0.8, 0).
        const float horizontal = std::sin(std::acos(0.8f));
        light = D3DXVECTOR3(horizontal * std::cos(azimuth), -0.8f, horizontal * std::sin(azimuth));
    }
    // Straight down, the look-at's up vector would lie along the view: lean it a little.
    if (std::fabs(light.x) < 1e-3f && std::fabs(light.z) < 1e-3f) light.x = light.z = 0.001f;
    D3DXVec3Normalize(&light, &light);
    return light;
}

// Gives the target back so that no later step draws with a picture of unknown state; the next
// AcquireTarget starts over with a full clear. Returns false so that callers can return its result
// directly.
bool HalixProjectedShadow::FailScene(const char* body) {
    ReleaseTarget();
    SendBugReport(0, "projectshadow", body);
    return false;
}

// Leaves the scene open on success: the caller draws the silhouette with the camera's shadow
// matrix and then calls EndShadowScene. Validity is withdrawn before any test, so even an early
// refusal leaves the target unusable for receivers until MarkValid. Refused input keeps the
// target, whereas a failed scene call gives it back.
bool HalixProjectedShadow::BeginShadowScene(const D3DXMATRIX& world, float x, float y, float z,
                                            unsigned alpha, unsigned red, unsigned green, unsigned blue,
                                            float size) {
    m_bValid = false;
    if (!Guard()) return false;
    Halix3DClass* system = System();
    HalixRenderResources* resources = system->GetRenderResources();
    HalixCamera* camera = system->GetCamera();
    ID3DXRenderToSurface* rts = resources ? resources->GetShadowRenderToSurface() : nullptr;
    IDirect3DDevice9* d3d = system->GetDevice()->GetD3DDevice();
    const D3DXVECTOR3 at(x, y, z);
    if (!rts || !camera || !d3d || !ProjectedFinite(at) || !ProjectedFinite(world) || !std::isfinite(size))
        return false;
    const int width = resources->GetShadowTargetWidth(), height = resources->GetShadowTargetHeight();
    // A one-pixel border keeps the clear colour, so the projection clamps to no shadow.
    D3DVIEWPORT9 inset{
        1,    1,   static_cast<DWORD>(std::max(width - 2, 1)), static_cast<DWORD>(std::max(height - 2, 1)),
        0.0f, 1.0f};
    m_CasterWorld = world;
    const D3DXVECTOR3 light = LightDirection(D3DXVECTOR3(system->GetDevice()->GetLight0().Direction), size);
    // The eye is set back against the light. With the light (0.6, -0.8, 0) and the default
    // distance of 16800 it sits at the caster plus (-10080, 13440, 0).
    const D3DXVECTOR3 eye = at - light * lightDistance;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&m_LightView, &eye, &at, &up);
    // Size 1 covers 512 units, 256 to each side of the caster. The caster lies at depth
    // lightDistance, so that value has to stay inside the 1 to 25000 range; the default leaves
    // 8200 units behind the caster.
    D3DXMatrixOrthoLH(&m_LightProjection, size * 512.0f, size * 512.0f, 1.0f, 25000.0f);
    // Clear reaches only as far as the viewport, so the border must be cleared once through a
    // full-size one. Later passes use the inset viewport and leave the border untouched, which is
    // why once per acquired target is enough.
    if (m_NeedsClear) {
        m_NeedsClear = 0;
        D3DVIEWPORT9 full{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
        if (FAILED(rts->BeginScene(m_Surface, &full))) return FailScene("dirty begin scene error");
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColour, 1.0f, 0);
        if (FAILED(rts->EndScene(D3DX_FILTER_NONE))) return FailScene("end scene error");
    }
    if (FAILED(rts->BeginScene(m_Surface, &inset))) return FailScene("begin scene error");
    d3d->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColour, 1.0f, 0);
    m_SilhouetteColour = D3DXCOLOR(static_cast<float>(red), static_cast<float>(green),
                                   static_cast<float>(blue), static_cast<float>(alpha));
    camera->SetShadowColour(m_SilhouetteColour);
    camera->SetShadowLightDistance(lightDistance);
    camera->SetShadowMatrix(m_CasterWorld * m_LightView * m_LightProjection);
    return true;
}

// Closing the scene does not make the picture valid; that is left to MarkValid.
bool HalixProjectedShadow::EndShadowScene() {
    if (!Guard()) return false;
    HalixRenderResources* resources = System()->GetRenderResources();
    ID3DXRenderToSurface* rts = resources ? resources->GetShadowRenderToSurface() : nullptr;
    if (!rts || FAILED(rts->EndScene(D3DX_FILTER_NONE))) return FailScene("end scene error");
    return true;
}

// Needs the silhouette pass to have run first, for its picture and colour. The light matrices are
// rebuilt around the caster relative to the camera, replacing those of the silhouette pass. The
// picture lines up only if the translation in world equals the x, y, z given to BeginShadowScene
// and the size is the same.
void HalixProjectedShadow::BeginProjectPass(const D3DXMATRIX& world, float size) {
    if (!Guard()) return;
    Halix3DClass* system = System();
    HalixCamera* camera = system->GetCamera();
    HalixRenderResources* resources = system->GetRenderResources();
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    if (!camera || !shaders || !ProjectedFinite(world) || !std::isfinite(size)) return;
    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    m_CasterWorld = world;
    m_CasterWorld._41 -= eye.x;
    m_CasterWorld._42 -= eye.y;
    m_CasterWorld._43 -= eye.z;
    const D3DXVECTOR3 at(m_CasterWorld._41, m_CasterWorld._42, m_CasterWorld._43);
    const D3DXVECTOR3 light = LightDirection(D3DXVECTOR3(system->GetDevice()->GetLight0().Direction), size);
    const D3DXVECTOR3 lightEye = at - light * lightDistance;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&m_LightView, &lightEye, &at, &up);
    D3DXMatrixOrthoLH(&m_LightProjection, size * 512.0f, size * 512.0f, 1.0f, 25000.0f);
    D3DXMATRIX bias;
    D3DXMatrixIdentity(&bias);
    bias._11 = 0.5f;
    bias._22 = -0.5f;
    // Turns clip coordinates into texture coordinates with v running down: x = -1 gives u = -0.5 +
    // 0.50390625 = 0.00390625, and y = 1 gives the same v. The 1/256 above one half is half of the
    // 1/128 texel width used by the culling margins, Direct3D 9's usual shift to texel centres.
    bias._41 = bias._42 = 0.50390625f;
    const D3DXMATRIX projectShadow = m_LightView * m_LightProjection * bias;
    m_ProjectShadow = projectShadow;
    // Leaving cells out is right only when a lookup outside the target has no effect on the frame,
    // which holds for this one receiving effect. With another effect, or a matrix that is not
    // finite, everything is drawn.
    m_CullOutsideTarget = shaders->GetCurrent() &&
                          shaders->GetCurrent()->GetType() == kTerrainReceiverShader &&
                          ProjectedFinite(projectShadow);
    shaders->SetTypeParameters();
    shaders->SelectTechnique({nullptr, 0, ""});
    if (HalixShader* shader = shaders->GetCurrent()) {
        shader->SetTextureByName("ShadowMap", m_Texture);
        // The effect reads the target's colour from this: the one its silhouette was drawn with.
        const D3DXCOLOR& c = m_SilhouetteColour;
        const float colour[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        shader->SetFloatArray(kProjectedShadowColourParam, colour, 4);
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    shaders->SetTransformParameters(identity);
    if (HalixShader* shader = shaders->GetCurrent())
        shader->SetMatrix(kProjectedShadowMatrixParam, &projectShadow);
    // The texture, colour and matrices are all set before the pass begins, and it is still open on
    // return so that DrawReceivers can draw in it.
    shaders->BeginPass(0, 0);
}

// A use count of 1 means only the spare list still holds the record, so refilling it cannot change
// a grid someone else is reading. The gap is filled with the last entry, since the order of spares
// does not matter.
std::shared_ptr<HalixShadowReceiver> HalixProjectedShadow::TakeRecord() {
    for (size_t i = 0; i < m_Spare.size(); ++i) {
        if (m_Spare[i].use_count() != 1) continue;
        std::shared_ptr<HalixShadowReceiver> record = std::move(m_Spare[i]);
        m_Spare[i] = std::move(m_Spare.back());
        m_Spare.pop_back();
        record->id = -1;
        return record;
    }
    return std::make_shared<HalixShadowReceiver>();
}

void HalixProjectedShadow::GiveBack(std::shared_ptr<HalixShadowReceiver> record) {
    // Cached records belong to the cache, their vertices with them.
    if (!record || record->id != -1) return;
    record->vertices.Clear();
    if (m_Spare.size() < kProjectedMaxSpareRecords) m_Spare.push_back(std::move(record));
}

// Refills the record from scratch, so a reused one carries nothing over. False means there is no
// grid to draw, and the caller gives the record back. The index limit is reached before the vertex
// limit: a 105 x 105 grid needs 6 * 104 * 104 = 64896 indices and fits, while 106 x 106 would need
// 66150 and is refused.
bool HalixProjectedShadow::CollectGrid(const HalixShadowReceiverRequest& request,
                                       HalixShadowReceiver* record) const {
    record->width = record->height = 0;
    record->vertices.Clear();
    record->complete = true;
    if (!request.terrain || !ProjectedFinite(request.position) || !std::isfinite(request.size)) return false;
    const float size = std::min(request.size, kProjectedMaxReceiverSize);
    const D3DXVECTOR3& p = request.position;
    const float cellSize = request.terrain->GetCellSize();
    int i0 = 0, j0 = 0, width = 0, height = 0;
    if (!HalixShadowClass::GridSpan(cellSize, p.x - 400.0f * size, p.z - 400.0f * size, p.x + 400.0f * size,
                                    p.z + 400.0f * size, &i0, &j0, &width, &height))
        return false;
    // A grid that cannot go into one batch would be written past the lock.
    if (width < 2 || height < 2 || width > kMaxVertices || height > kMaxVertices ||
        width * height > kMaxVertices || 6 * (width - 1) * (height - 1) > kMaxIndices)
        return false;
    const int cell = static_cast<int>(cellSize);
    record->width = width;
    record->height = height;
    record->vertices.reserve(static_cast<size_t>(width * height));
    for (int j = 0; j < height; ++j) {
        const float z = static_cast<float>((j0 + j) * cell);
        for (int i = 0; i < width; ++i) {
            const float x = static_cast<float>((i0 + i) * cell);
            float h = 0.0f;
            // A missing height does not stop the grid; it is still drawn this time, but the
            // cleared flag keeps it out of the cache.
            if (!request.terrain->TryGetHeight(x, z, &h)) record->complete = false;
            if (!std::isfinite(h)) h = 0.0f;
            // Raised 5 units above the ground, so that the redrawn cells do not coincide with the
            // terrain already there.
            if (!record->vertices.Add(
                    HalixShadowVertex{x, h + 5.0f, z, 0.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f})) {
                record->vertices.Clear();
                record->width = record->height = 0;
                return false;
            }
        }
    }
    return true;
}

// Reserves room for what is still to be drawn, up to the limits of one batch, so the remaining
// counts must be set first. On success both buffers are locked and DrawBatch has to follow.
bool HalixProjectedShadow::BeginBatch() {
    HalixRenderResources* resources = System()->GetRenderResources();
    HalixPrimitiveBatch* batch = resources ? resources->GetPairA() : nullptr;
    m_BatchVertices = m_BatchIndices = 0;
    m_UsedVertices = m_UsedIndices = 0;
    m_IndexCursor = nullptr;
    m_VertexCursor = nullptr;
    if (!batch || m_RemainingVertices <= 0 || m_RemainingIndices <= 0) return false;
    m_BatchVertices = std::min(m_RemainingVertices, kMaxVertices);
    m_BatchIndices = std::min(m_RemainingIndices, kMaxIndices);
    void* vertices = nullptr;
    void* indices = nullptr;
    batch->LockVertices(m_BatchVertices, &vertices);
    batch->LockIndices(m_BatchIndices, &indices);
    m_VertexCursor = static_cast<HalixShadowVertex*>(vertices);
    m_IndexCursor = static_cast<uint16_t*>(indices);
    // Both locks are needed. If only one succeeded it is undone here, and the null cursors make a
    // later DrawBatch do nothing.
    if (m_VertexCursor && m_IndexCursor) return true;
    if (vertices) batch->UnlockVertices();
    if (indices) batch->UnlockIndices();
    m_VertexCursor = nullptr;
    m_IndexCursor = nullptr;
    m_BatchVertices = m_BatchIndices = 0;
    return false;
}

// Unlocks before drawing and takes what was used off the remaining counts, so the next BeginBatch
// asks only for the rest. Indices count from the batch's own first vertex, with its start passed
// as the base vertex. The trace text must take exactly five integers.
void HalixProjectedShadow::DrawBatch(const char* trace) {
    HalixRenderResources* resources = System()->GetRenderResources();
    HalixPrimitiveBatch* batch = resources ? resources->GetPairA() : nullptr;
    if (!batch || !m_VertexCursor) return;
    batch->UnlockVertices();
    batch->UnlockIndices();
    m_VertexCursor = nullptr;
    m_IndexCursor = nullptr;
    m_RemainingVertices -= m_UsedVertices;
    m_RemainingIndices -= m_UsedIndices;
    IDirect3DDevice9* d3d = System()->GetDevice()->GetD3DDevice();
    if (!d3d || m_UsedIndices <= 2) return;
    const UINT triangles = static_cast<UINT>(m_UsedIndices / 3);
    ++m_LastDraws;
    if (FAILED(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, batch->GetVertexStart(), 0,
                                         static_cast<UINT>(m_UsedVertices),
                                         static_cast<UINT>(batch->GetIndexStart()), triangles)))
        DebugTrace(trace, batch->GetVertexStart(), 0, m_UsedVertices, batch->GetIndexStart(),
                   static_cast<int>(triangles));
}

// Returns how many cells are to be drawn and writes one flag per cell, row by row, so shown needs
// room for (width - 1) * (height - 1) entries.
int HalixProjectedShadow::MarkShownCells(const HalixShadowReceiver& r, uint8_t* shown) {
    const int cells = (r.width - 1) * (r.height - 1);
    if (!m_CullOutsideTarget) {
        std::fill(shown, shown + cells, uint8_t{1});
        return cells;
    }
    // Where each vertex looks the target up: bits for left of, right of, above and below it. A texel's
    // width of margin keeps any cell whose filtered lookup could reach inside the border.
    constexpr float kMargin = 1.0f / 128.0f;
    m_VertexOutside.assign(r.vertices.size(), 0);
    for (size_t n = 0; n < r.vertices.size(); ++n) {
        const HalixShadowVertex& g = r.vertices[n];
        const D3DXVECTOR4 at(g.x - m_Eye.x, g.y - m_Eye.y, g.z - m_Eye.z, 1.0f);
        D3DXVECTOR4 t;
        D3DXVec4Transform(&t, &at, &m_ProjectShadow);
        // A vertex whose lookup cannot be worked out keeps the bits 0, meaning beyond no side, so
        // it is not taken as a reason to drop a cell.
        if (!(t.w > 1e-4f) || !std::isfinite(t.x) || !std::isfinite(t.y)) continue;
        const float u = t.x / t.w, v = t.y / t.w;
        m_VertexOutside[n] = shadowcull::OutsideBits(u, v, kMargin, kMargin);
    }
    return shadowcull::MarkCellsInside(m_VertexOutside.data(), r.width, r.height, shown);
}

// Stores the numbers of the triangles to draw, not of their vertices: entry 5 stands for vertices
// 15 to 17.
void HalixProjectedShadow::MarkShownTriangles(const HalixShadowVertex* vertices, int count) {
    m_ExtraShown.clear();
    constexpr float kMargin = 1.0f / 128.0f;
    for (int n = 0; n + 2 < count; n += 3) {
        uint8_t outside = 0xFF;
        for (int corner = 0; m_CullOutsideTarget && corner < 3; ++corner) {
            const HalixShadowVertex& g = vertices[n + corner];
            // Already camera-relative, as the map expects.
            const D3DXVECTOR4 at(g.x, g.y, g.z, 1.0f);
            D3DXVECTOR4 t;
            D3DXVec4Transform(&t, &at, &m_ProjectShadow);
            if (!(t.w > 1e-4f) || !std::isfinite(t.x) || !std::isfinite(t.y)) {
                outside = 0;
                break;
            }
            // Only a side shared by all three corners survives the AND. Corners that are left,
            // left and above, and left keep the left bit, and the triangle is dropped; left, right
            // and above leave 0, and it is drawn even though it may miss the target.
            outside &= shadowcull::OutsideBits(t.x / t.w, t.y / t.w, kMargin, kMargin);
        }
        if (!m_CullOutsideTarget || outside == 0) m_ExtraShown.push_back(n / 3);
    }
}

// Relies on the matrix and culling flag left by the last BeginProjectPass. With request.keep set,
// the receivers stay listed, and the next call draws them again along with its own; without it
// they are given back at the end. If no grid can be collected, kept receivers and the extra
// triangles are still drawn.
void HalixProjectedShadow::DrawReceivers(const HalixShadowReceiverRequest& request) {
    m_LastDraws = 0;
    if (!Guard()) return;
    Halix3DClass* system = System();
    HalixShadowCache* cache = system->GetShadowCache();
    std::shared_ptr<HalixShadowReceiver> found;
    if (request.cache && request.cacheId && *request.cacheId != 0 && cache)
        found = cache->Find(*request.cacheId);
    if (found) {
        m_Receivers.push_back(std::move(found));
    } else {
        std::shared_ptr<HalixShadowReceiver> record = TakeRecord();
        if (!CollectGrid(request, record.get())) {
            GiveBack(std::move(record));
        } else {
            // A grid laid over ground still loading would keep the wrong heights for as long as it is
            // cached: it is collected again until the ground is there.
            if (request.cache && cache && record->complete) {
                const int id = cache->Add(record);
                if (request.cacheId) *request.cacheId = id;
            }
            m_Receivers.push_back(std::move(record));
        }
    }

    HalixRenderResources* resources = system->GetRenderResources();
    HalixPrimitiveBatch* batch = resources ? resources->GetPairA() : nullptr;
    HalixCamera* camera = system->GetCamera();
    IDirect3DDevice9* d3d = system->GetDevice()->GetD3DDevice();
    if (!batch || !camera || !d3d || !batch->GetVertexBuffer() || !batch->GetIndexBuffer()) {
        if (!request.keep) ForgetReceivers();
        return;
    }
    // Has to be the eye position BeginProjectPass used, because the projection matrix expects
    // positions relative to it; a camera moved in between would shift the shadow.
    m_Eye = *camera->GetEyePosition();
    // The receiving shader's declaration describes batch A's vertices.
    d3d->SetStreamSource(0, batch->GetVertexBuffer()->GetVertexBuffer(), 0, sizeof(HalixShadowVertex));
    d3d->SetIndices(batch->GetIndexBuffer()->GetIndexBuffer());

    // The cells each receiver draws, in receiver order.
    size_t allCells = 0;
    for (const auto& r : m_Receivers) allCells += static_cast<size_t>((r->width - 1) * (r->height - 1));
    m_CellShown.resize(allCells);
    std::vector<int> shownIndices(m_Receivers.size());
    m_RemainingVertices = m_RemainingIndices = 0;
    for (size_t n = 0, first = 0; n < m_Receivers.size(); ++n) {
        const HalixShadowReceiver& r = *m_Receivers[n];
        shownIndices[n] = 6 * MarkShownCells(r, m_CellShown.data() + first);
        first += static_cast<size_t>((r.width - 1) * (r.height - 1));
        // A receiver with no cell to draw reserves no vertices either, and the drawing loop below
        // skips it in the same way.
        if (shownIndices[n] == 0) continue;
        m_RemainingVertices += r.width * r.height;
        m_RemainingIndices += shownIndices[n];
    }
    bool drawing = BeginBatch();
    for (size_t n = 0, first = 0; drawing && n < m_Receivers.size(); ++n) {
        const HalixShadowReceiver& r = *m_Receivers[n];
        const uint8_t* shown = m_CellShown.data() + first;
        // Advanced before the skip below, so that the next receiver still finds its own flags in
        // the shared array.
        first += static_cast<size_t>((r.width - 1) * (r.height - 1));
        const int vertices = r.width * r.height, indices = shownIndices[n];
        if (indices == 0) continue;
        // A grid is never split, since its indices refer to its own vertices. Two 105 x 105 grids
        // need 64896 indices each: the second does not fit into the 65000 of the first batch, so
        // that one is drawn and a new one is begun.
        if (m_UsedVertices + vertices > m_BatchVertices || m_UsedIndices + indices > m_BatchIndices) {
            DrawBatch("indexed false -project loop %d %d %d %d %d \n");
            drawing = BeginBatch();
            if (!drawing) break;
            if (vertices > m_BatchVertices || indices > m_BatchIndices) continue;
        }
        const int base = m_UsedVertices;
        for (int j = 0; j < r.height - 1; ++j)
            for (int k = 0; k < r.width - 1; ++k) {
                if (!shown[k + (r.width - 1) * j]) continue;
                const int v = base + k + r.width * j;
                // Two triangles per cell, sharing the diagonal. In a grid 3 wide with base 0, cell
                // 1 of the first row gives 1, 4, 2 and 2, 4, 5. All vertices are written below
                // even when cells are left out, so this row arithmetic always holds.
                const int quad[6] = {v, v + r.width, v + 1, v + 1, v + r.width, v + r.width + 1};
                for (int q : quad) *m_IndexCursor++ = static_cast<uint16_t>(q);
            }
        for (const HalixShadowVertex& g : r.vertices) {
            // Works on a copy because the record keeps world positions: a cached grid is drawn
            // again in later frames with a different eye.
            HalixShadowVertex out = g;
            out.x -= m_Eye.x;
            out.y -= m_Eye.y;
            out.z -= m_Eye.z;
            *m_VertexCursor++ = out;
        }
        m_UsedVertices += vertices;
        m_UsedIndices += indices;
    }
    if (drawing) DrawBatch("indexed false -project loop %d %d %d %d %d \n");

    // Whole triangles only, and never one across two batches; like the cells, a triangle whose lookup
    // lies wholly beyond one side of the target is left out.
    const int extra = request.extra ? std::clamp(request.extraCount, 0, 1 << 24) / 3 * 3 : 0;
    // The count was cut to whole triangles, so 7 vertices become 6, and it is 0 when there is no
    // array, in which case the pointer is not read.
    MarkShownTriangles(request.extra, extra);
    const int shownExtra = static_cast<int>(m_ExtraShown.size());
    m_RemainingVertices = m_RemainingIndices = 3 * shownExtra;
    drawing = shownExtra > 0 && BeginBatch();
    for (int n = 0; drawing && n < shownExtra; ++n) {
        // Corners are not shared here, so the vertex limit decides: a full batch takes 5461
        // triangles, or 16383 vertices. Of 6000 triangles, the remaining 539 go into a second
        // batch.
        if (m_UsedVertices + 3 > m_BatchVertices || m_UsedIndices + 3 > m_BatchIndices) {
            DrawBatch("indexed false -shadow loop %d %d %d %d %d \n");
            drawing = BeginBatch();
            if (!drawing) break;
        }
        for (int corner = 0; corner < 3; ++corner) {
            HalixShadowVertex v = request.extra[3 * m_ExtraShown[static_cast<size_t>(n)] + corner];
            // The projection gives these their picture coordinates.
            v.u = v.v = 0.0f;
            *m_VertexCursor++ = v;
            *m_IndexCursor++ = static_cast<uint16_t>(m_UsedVertices);
            ++m_UsedVertices;
            ++m_UsedIndices;
        }
    }
    if (drawing) DrawBatch("indexed false -shadow loop %d %d %d %d %d \n");
    if (!request.keep) ForgetReceivers();
}

void HalixProjectedShadow::ForgetReceivers() {
    for (auto& r : m_Receivers) GiveBack(std::move(r));
    m_Receivers.clear();
}

// Also run by the destructor. The owner and the spare records are kept, so the object can acquire
// a target and be used again.
void HalixProjectedShadow::Reset() {
    ForgetReceivers();
    ReleaseTarget();
    lightDistance = kDefaultLightDistance;
    staticMarker = 0;
    m_SilhouetteColour = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    m_NeedsClear = 0;
    m_bValid = false;
    m_fTimer = 0.0f;
    m_UsedVertices = m_UsedIndices = 0;
    m_RemainingVertices = m_RemainingIndices = 0;
    m_BatchVertices = m_BatchIndices = 0;
    m_IndexCursor = nullptr;
    m_VertexCursor = nullptr;
    m_CullOutsideTarget = false;
}
