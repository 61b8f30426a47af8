/*
 * Turns the line where ground and water level meet into a textured strip for each block and draws
 * the strips with the current wave values. A build runs in a fixed order: StartShoreline empties
 * the working data, TraceShoreline adds the crossings of one patch at a time, and FinishShoreline
 * links them into chains, writes the vertices and uploads both buffers to the block. The point
 * map, the arrays and the vertex count belong to the tree, so one block must be finished before
 * the next is started. Each frame RenderShoreline gathers the built blocks near the view and
 * passes them to DrawShoreline.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ClientLog.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixFrustum.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"
#include "world/HalixWaterSurface.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"
#include "world/WaterSurfaceMesh.h"

namespace {

constexpr int kShoreShader = 12;
constexpr int kShoreTechnique = 41;
constexpr int kParamShoreWave = 72;
// 16-bit indices: a block's strip stops growing before its vertices outrun them.
constexpr int32_t kShoreMaxVertices = 65534;

TerrainSystemClass* ShoreOwner(TerrainPage* page) {
    return page->GetOwner() ? page->GetOwner() : TerrainSystemClass::GetInstance();
}

}  // namespace

void TerrainQuadNode::ReleaseShoreline() {
    // The node owns one reference to each buffer. Clearing the pointers and counts makes a second
    // call harmless and takes the block out of the shoreline collection.
    if (m_pShoreVertices) m_pShoreVertices->Release();
    if (m_pShoreIndices) m_pShoreIndices->Release();
    m_pShoreVertices = nullptr;
    m_pShoreIndices = nullptr;
    m_ShoreVertexCount = m_ShoreIndexCount = 0;
    m_bHasShoreBox = false;
}

int32_t TerrainQuadTree::ShorePointKey(float x, float z) {
    // Both coordinates are cut to whole units, so the crossing on an edge shared by two cells
    // finds the same map entry from either side. For example (10.7, 3.2) gives 513 * 3 + 10 =
    // 1549.
    return 513 * static_cast<int32_t>(z) + static_cast<int32_t>(x);
}

float TerrainQuadTree::ShoreFade(float phase, float direction) {
    // A phase of -0.13 gives h = 0.87. A rising wave then returns 0.435, while a falling one lands
    // in the 0.86 step and returns 0.174.
    const float h = phase + 1.0f;
    if (direction == 1.0f) return h * 0.5f;
    if (h > 0.95f) return h * 0.5f;
    if (h > 0.92f) return h * 0.4f;
    if (h > 0.9f) return h * 0.33f;
    if (h > 0.88f) return h * 0.27f;
    if (h > 0.86f) return h * 0.2f;
    if (h > 0.84f) return h * 0.15f;
    if (h > 0.82f) return h * 0.1f;
    return h * 0.05f;
}

// Has to run before the first patch of a block is traced, or the new strip would join onto points
// of the previous block.
void TerrainQuadTree::StartShoreline() {
    m_ShorePoints.clear();
    m_ShoreVertices.clear();
    m_ShoreIndices.clear();
    m_ShoreVertexCount = 0;
}

// Finds, cell by cell, where the water level cuts the cell's edges and joins the two cuts into one
// segment. Each segment adds a quad to m_ShoreIndices and its end points to m_ShorePoints; the
// vertices are written later by BuildShorelineVertices. Patches join up through the shared map.
void TerrainQuadTree::TraceShoreline(TerrainQuadNode* patch) {
    TerrainWaterMesh* water = m_pPage->GetWaterMesh();
    if (!water || !patch) return;
    const float level = water->GetLevel();
    const float c = m_pPage->GetCellSize();
    const std::vector<float>& heights = m_pPage->GetHeights();
    // Written as a negated comparison so that a NaN cell size is refused as well. The page needs
    // its full 513 x 513 heights, because cells on the last row and column read index 512.
    if (!(c >= 1.0f) || !std::isfinite(level) || heights.size() < static_cast<size_t>(513 * 513)) return;
    const int col = patch->m_PatchCol, row = patch->m_PatchRow;
    if (col < 0 || col > 31 || row < 0 || row > 31 || water->IsPatchDry(col, row)) return;
    const float whole = std::trunc(c);
    auto height = [&](int gx, int gz) {
        return heights[static_cast<size_t>(gz) * 513 + static_cast<size_t>(gx)];
    };
    auto along = [](float a, float b) {
        // Share of the edge at which the level is crossed: 1 below and 3 above gives 0.25. Two
        // corners exactly at the level would divide zero by zero, so that case answers 0.
        const float sum = std::fabs(a) + std::fabs(b);
        return sum > 0.0f ? std::fabs(a) / sum : 0.0f;
    };
    for (int r = 0; r < 16; ++r)
        for (int q = 0; q < 16; ++q) {
            const int gx = 16 * col + q, gz = 16 * row + r;
            const float x0 = whole * 16.0f * static_cast<float>(col) + static_cast<float>(q) * c, x1 = x0 + c;
            const float z0 = whole * 16.0f * static_cast<float>(row) + static_cast<float>(r) * c, z1 = z0 + c;
            // Heights relative to the water, so the sign tells the side. A product of zero or less
            // means that the edge crosses the level or touches it.
            const float a00 = height(gx, gz) - level, a10 = height(gx + 1, gz) - level;
            const float a01 = height(gx, gz + 1) - level, a11 = height(gx + 1, gz + 1) - level;
            D3DXVECTOR3 crossings[4];
            int n = 0;
            if (a00 * a10 <= 0.0f) crossings[n++] = {x0 + c * along(a00, a10), 0.0f, z0};
            if (a10 * a11 <= 0.0f) crossings[n++] = {x1, 0.0f, z0 + c * along(a10, a11)};
            if (a00 * a01 <= 0.0f) crossings[n++] = {x0, 0.0f, z0 + c * along(a00, a01)};
            if (a01 * a11 <= 0.0f) crossings[n++] = {x0 + c * along(a01, a11), 0.0f, z1};
            // No crossings means the cell lies wholly on one side. Three or four leave it open
            // which ones belong together, so such a cell adds nothing.
            if (n != 2) continue;
            const D3DXVECTOR3 p = crossings[0], qpt = crossings[1];
            float dx = qpt.x - p.x, dz = qpt.z - p.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            // Both crossings can fall on the same point when one corner lies exactly at the level
            // and the others on one side. The test keeps the division from producing NaN.
            if (length != 0.0f) {
                dx /= length;
                dz /= length;
            }
            D3DXVECTOR3 normal(-dz, 0.0f, dx);
            // The perpendicular may point to either side. If the ground 50 units along it stands
            // above the water, it points inland and is turned round, so normals lead out to the
            // water.
            if (m_pPage->GetHeight(p.x + normal.x * 50.0f, p.z + normal.z * 50.0f) > level) normal = -normal;
            const int32_t kp = ShorePointKey(p.x, p.z), kq = ShorePointKey(qpt.x, qpt.z);
            auto full = [&](int32_t key) {
                auto it = m_ShorePoints.find(key);
                return it != m_ShorePoints.end() && it->second.segmentCount >= 2;
            };
            // A point joins at most two segments, which keeps the shoreline a set of simple
            // chains. Both ends are checked before either is stored, so a refused segment leaves
            // no half-linked point.
            if (full(kp) || full(kq)) continue;
            // A segment adds at most two points of two vertices each, hence the 4. What was traced
            // up to here stays usable.
            if (m_ShoreVertexCount + 4 > kShoreMaxVertices) {
                ClientLogOnce("shoreline-full", "page %d %d: shoreline strip full", m_pPage->GetPageX(),
                              m_pPage->GetPageZ());
                return;
            }
            int32_t vertexOf[2] = {0, 0};
            const D3DXVECTOR3 ends[2] = {p, qpt};
            const int32_t keys[2] = {kp, kq};
            for (int e = 0; e < 2; ++e) {
                const int32_t other = keys[1 - e];
                auto it = m_ShorePoints.find(keys[e]);
                if (it == m_ShorePoints.end()) {
                    ShorePoint point;
                    // The strip starts 80 units inland of the crossing. A point keeps the position
                    // and normal of its first segment, so the next segment meets it without a gap.
                    point.x = ends[e].x - normal.x * 80.0f;
                    point.y = level;
                    point.z = ends[e].z - normal.z * 80.0f;
                    point.nx = normal.x;
                    point.nz = normal.z;
                    point.vertexIndex = m_ShoreVertexCount;
                    point.segmentCount = 1;
                    point.firstNeighbour = other;
                    m_ShoreVertexCount += 2;
                    it = m_ShorePoints.emplace(keys[e], point).first;
                } else {
                    // The full test above guarantees that this is the point's second segment, so
                    // no neighbour is overwritten.
                    it->second.secondNeighbour = other;
                    ++it->second.segmentCount;
                }
                vertexOf[e] = it->second.vertexIndex;
            }
            const int32_t a = vertexOf[0], b = vertexOf[1];
            // Each point owns an inland vertex and, right after it, an outer one. With a = 0 and b
            // = 2 the quad is the triangles 0, 2, 3 and 0, 3, 1.
            for (int32_t index : {a, b, b + 1, a, b + 1, a + 1})
                m_ShoreIndices.push_back(static_cast<uint16_t>(index));
        }
}

// Writes a point's vertex pair, the outer one moved along the shore normal by the page's detail
// value. The stored vertex normal points straight up; the shore normal serves just to place the
// vertex.
void TerrainQuadTree::WriteShorePoint(const ShorePoint& point, float u) {
    const size_t at = static_cast<size_t>(point.vertexIndex);
    if (at + 1 >= m_ShoreVertices.size()) return;
    const float out = m_pPage->GetDetailValue();
    m_ShoreVertices[at] = {point.x, point.y, point.z, 0.0f, 1.0f, 0.0f, 0xFFFFFFFFu, u, 0.0f};
    m_ShoreVertices[at + 1] = {
        point.x + point.nx * out, point.y, point.z + point.nz * out, 0.0f, 1.0f, 0.0f, 0xFFFFFFFFu, u, 1.2f};
}

// Walks each open chain from one end to the other and lets u grow with the distance, so the
// texture runs on along the shore. The visited marks are not reset here, so every build needs
// freshly traced points. False means too few points or a broken link, and the caller then uploads
// nothing.
bool TerrainQuadTree::BuildShorelineVertices() {
    if (m_ShorePoints.size() < 2 || static_cast<size_t>(m_ShoreVertexCount) != 2 * m_ShorePoints.size())
        return false;
    m_ShoreVertices.assign(static_cast<size_t>(m_ShoreVertexCount), TerrainShoreVertex{});
    const float c = m_pPage->GetCellSize();
    for (auto& [key, start] : m_ShorePoints) {
        // A point with one segment is the end of a chain. The far end is marked by the walk, so
        // the same chain is not walked again from there.
        if (start.segmentCount != 1 || start.visited) continue;
        start.visited = 1;
        float u = 0.0f;
        WriteShorePoint(start, u);
        ShorePoint* previous = &start;
        int32_t nextKey = start.firstNeighbour;
        // Each step marks a point, so a chain ends within the map's size.
        for (size_t steps = 0; steps <= m_ShorePoints.size(); ++steps) {
            auto it = m_ShorePoints.find(nextKey);
            if (it == m_ShorePoints.end()) return false;
            ShorePoint& next = it->second;
            const float dx = next.x - previous->x, dz = next.z - previous->z;
            // Measured in cells: points 50 units apart with a cell size of 100 add 0.5 to u.
            u += std::sqrt(dx * dx + dz * dz) / c;
            WriteShorePoint(next, u);
            next.visited = 1;
            if (next.segmentCount == 1) break;
            const int32_t first = next.firstNeighbour, second = next.secondNeighbour;
            auto firstIt = m_ShorePoints.find(first);
            if (firstIt == m_ShorePoints.end()) return false;
            // The neighbours are stored in the order they were traced, not along the walk, so the
            // one not yet visited is the way forward. If both are visited, the chain has ended.
            if (!firstIt->second.visited) {
                nextKey = first;
            } else {
                auto secondIt = m_ShorePoints.find(second);
                if (secondIt == m_ShorePoints.end()) return false;
                if (secondIt->second.visited) break;
                nextKey = second;
            }
            previous = &next;
        }
    }
    // Closed loops have no end to start from, so the walk above never reaches them. Their points
    // are written here with u = 0; without this their vertices would stay at zero.
    for (auto& [key, point] : m_ShorePoints)
        if (!point.visited) {
            point.visited = 1;
            WriteShorePoint(point, 0.0f);
        }
    return true;
}

void TerrainQuadTree::FinishShoreline(TerrainQuadNode* block) {
    if (!block) return;
    // A rebuilt block gives back the strip of its last build.
    block->ReleaseShoreline();
    // The smallest strip is one quad, with 4 vertices and 6 indices. The old strip is already
    // released, so a block that no longer has a shoreline ends up with none.
    if (!m_pPage->GetWaterMesh() || m_ShoreVertexCount <= 3 || m_ShoreIndices.size() <= 5 ||
        !BuildShorelineVertices())
        return;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    // Without a device the block gets no buffers, but the vertices and indices remain in the
    // tree's arrays.
    if (!d3d) return;
    const UINT vertexBytes = static_cast<UINT>(m_ShoreVertices.size() * sizeof(TerrainShoreVertex));
    const UINT indexBytes = static_cast<UINT>(m_ShoreIndices.size() * sizeof(uint16_t));
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    void* data = nullptr;
    // Managed buffers survive a device reset, so the strip needs no rebuild after one.
    bool ok = SUCCEEDED(d3d->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                                &vertices, nullptr)) &&
              vertices && SUCCEEDED(vertices->Lock(0, 0, &data, 0)) && data;
    if (ok) {
        std::memcpy(data, m_ShoreVertices.data(), vertexBytes);
        vertices->Unlock();
    }
    data = nullptr;
    ok = ok &&
         SUCCEEDED(d3d->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                          &indices, nullptr)) &&
         indices && SUCCEEDED(indices->Lock(0, 0, &data, 0)) && data;
    if (ok) {
        std::memcpy(data, m_ShoreIndices.data(), indexBytes);
        indices->Unlock();
    }
    // Either step can fail after a buffer was created, so whatever exists is released. The block
    // receives its pointers below, once both buffers are filled, and so never holds half a strip.
    if (!ok) {
        if (vertices) vertices->Release();
        if (indices) indices->Release();
        return;
    }
    block->m_pShoreVertices = vertices;
    block->m_pShoreIndices = indices;
    block->m_bHasShoreBox = PointBounds(m_ShoreVertices.data(), m_ShoreVertices.size(),
                                        sizeof(TerrainShoreVertex), &block->m_ShoreBox);
    block->m_ShoreVertexCount = static_cast<int32_t>(m_ShoreVertices.size());
    block->m_ShoreIndexCount = static_cast<int32_t>(m_ShoreIndices.size());
}

// Collects under the same widened projection as Render, then restores the camera's own before
// drawing, because DrawShoreline tests the strips against the real frustum. The walk starts at the
// root's children, so the root itself is not culled.
void TerrainQuadTree::RenderShoreline() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    m_pRoot->m_Frustum = 1;
    m_ShoreDrawList.clear();
    if (!camera) return;
    const float fov = camera->GetFov(), nearPlane = camera->GetNearPlane();
    const float w = camera->GetViewportWidth(), h = camera->GetViewportHeight(),
                farPlane = camera->GetFarPlane();
    camera->SetProjection(fov + 0.3f, w, h, 300.0f, farPlane);
    m_EyeY = camera->GetEyePosition()->y;
    for (int i : {0, 2, 1, 3}) CollectShorelineBlocks(m_pRoot->m_Children[static_cast<size_t>(i)]);
    camera->SetProjection(fov, w, h, nearPlane, farPlane);
    DrawShoreline();
}

void TerrainQuadTree::CollectShorelineBlocks(TerrainQuadNode* node) {
    if (!node) return;
    Halix3DClass* system = Halix3DClass::Get();
    // Uses the eye's height in place of the node's, as the patch collection does, so the height of
    // the ground does not cull a block.
    const float centre[3] = {node->m_Centre.x, m_EyeY, node->m_Centre.z};
    if (system->GetCamera()->GetFrustum()->CullSphere(6, centre, node->m_Radius) == 2) return;
    if (node->m_Depth < m_BlockDepth) {
        for (int i : {0, 2, 1, 3}) CollectShorelineBlocks(node->m_Children[static_cast<size_t>(i)]);
        return;
    }
    // A block without children is not drawn as ground, so its strip is left out even if its
    // buffers still exist.
    if (node->m_Depth == m_BlockDepth && node->HasChildren() && node->m_pShoreVertices)
        m_ShoreDrawList.push_back(node);
}

void TerrainQuadTree::DrawShoreline() {
    // Reset before the early returns, so a call that draws nothing reports 0.
    m_ShoreDraws = 0;
    if (m_ShoreDrawList.empty()) return;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    TerrainSystemClass* owner = ShoreOwner(m_pPage);
    HalixWaterSurface* water = owner ? owner->GetWaterSurface() : nullptr;
    if (!d3d || !shaders || !water) return;
    shaders->SelectShader(kShoreShader);
    HalixShader* shader = shaders->GetCurrent();
    if (!shader) return;
    shaders->ApplyVertexDeclaration();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    shaders->SetTransformParameters(identity);
    shaders->SetTypeParameters();
    const unsigned passes = shaders->SelectTechnique({nullptr, kShoreTechnique, ""});
    const HalixFrustum* view = system->GetCamera() ? system->GetCamera()->GetFrustum() : nullptr;
    for (const TerrainQuadNode* block : m_ShoreDrawList) {
        if (!block->m_pShoreVertices || !block->m_pShoreIndices || block->m_ShoreVertexCount <= 0 ||
            block->m_ShoreIndexCount < 3)
            continue;
        // Collected with the widened volume; a strip wholly outside the real one draws nothing.
        if (view && block->m_bHasShoreBox && view->IsBoxOutside(block->m_ShoreBox)) continue;
        d3d->SetStreamSource(0, block->m_pShoreVertices, 0, sizeof(TerrainShoreVertex));
        d3d->SetIndices(block->m_pShoreIndices);
        // One draw per wave phase; the port's technique has a single pass that each phase repeats.
        const unsigned phases = passes > 0 ? std::max(passes, 3u) : 0u;
        for (unsigned i = 0; i < phases; ++i) {
            // With a single pass, i = 0, 1, 2 all use pass 0 with waves 0, 1 and 2. With more than
            // three passes the extra ones repeat wave 2. If there are no passes the loop does not
            // run, so passes - 1 cannot wrap.
            const unsigned pass = std::min(i, passes - 1);
            const int k = static_cast<int>(std::min(i, 2u));
            const float p = water->GetWavePhase(k), d = water->GetWaveDirection(k);
            // Holds phase, fade and direction, with the last component unused at 0. It is set anew
            // for each draw because every wave has its own values.
            const float wave[4] = {p, ShoreFade(p, d), d, 0.0f};
            shader->SetFloatArray(kParamShoreWave, wave, 4);
            shaders->BeginPass(pass, 0);
            d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(block->m_ShoreVertexCount),
                                      0, static_cast<UINT>(block->m_ShoreIndexCount / 3));
            ++m_ShoreDraws;
        }
    }
    shaders->EndShader();
}
