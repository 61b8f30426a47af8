/*
 * Builds, streams, culls and draws the flat water sheet of one terrain page as a quad tree whose
 * upper levels exist from construction and whose lowest two levels come and go with their block.
 * StreamBlocks builds and releases blocks and empties the draw list, IsNearCamera refills that
 * list from the camera frustum, and Update advances the wave time and draws what was listed. The
 * calls therefore belong in that order within a frame. Nodes come from a pool that may be shared
 * with the terrain system's water surface, and the draw list holds plain pointers into it.
 */
#include "world/WaterSurfaceMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/PerformanceTime.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixFrustum.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"
#include "world/HalixWaterSurface.h"
#include "world/TerrainBlockStreaming.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {
// Turns a page coordinate into a patch number, at 16 cells a patch. With a cell of 100, coordinate
// 4800 is cell 48 and so patch 3. The negated comparisons also catch NaN, so a zero cell size, a
// negative quotient or a huge one gives 0 instead of an undefined float-to-int conversion.
int WaterPatchIndex(float coordinate, float cell) {
    if (!(cell > 0.0f)) return 0;
    double v = std::trunc(static_cast<double>(coordinate) / cell);
    if (!(v >= 0.0 && v < 1e6)) return 0;
    return static_cast<int>(v) / 16;
}

IDirect3DDevice9* WaterMeshD3D() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}
}  // namespace

// The patches of a block hold this object through shared pointers, so the device buffer is
// released once, when the last holder lets go.
TerrainWaterBlockBuffer::~TerrainWaterBlockBuffer() {
    if (m_pBuffer) m_pBuffer->Release();
}

TerrainWaterMesh::TerrainWaterMesh(TerrainPage* page, int32_t value1, int32_t value2, float level,
                                   const std::string& texture1, const std::string& texture2, uint32_t colour)
    : m_Colour(colour),
      m_Value1(value1),
      m_Value2(value2),
      m_fLevel(level),
      m_Texture1(texture1),
      m_Texture2(texture2),
      m_pPage(page) {
    LoadTexture(texture1, texture2);
    m_fCreationTime = static_cast<float>(GetPerformanceTime());
    TerrainSystemClass* owner = Owner();
    HalixWaterSurface* water = owner ? owner->GetWaterSurface() : nullptr;
    // Without a terrain system or water surface the mesh makes its own pool. This must come before
    // BuildRoot, which takes the first node from it.
    m_pPool = water ? water->GetNodePool() : std::make_shared<TerrainWaterNodePool>(200);
    m_PatchDepth = 0;
    // Halving 512 down to 16 takes five steps, so patches sit at depth 5 and blocks at depth 3.
    // That gives 8 x 8 blocks of 64 cells a side, matching the 64 entries of m_Blocks, with 4 x 4
    // patches in a block.
    for (int n = 512; n > 16; n /= 2) ++m_PatchDepth;
    m_BlockDepth = m_PatchDepth - 2;
    m_BlockVertices.resize(kVerticesPerBlock);
    BuildRoot();
    SubdivideToBlocks(m_pRoot);
    m_fWaveTime = 0.0f;
}

TerrainWaterMesh::~TerrainWaterMesh() {
    m_pPool->Release(m_pRoot);
}

void TerrainWaterMesh::LoadTexture(const std::string& texture1, const std::string& texture2) {
    // One name alone is still passed to the loader; only two empty names skip it. A failed load
    // drops the object, so GetTexture then returns null.
    if (texture1.empty() && texture2.empty()) return;
    Halix3DClass* system = Halix3DClass::Get();
    // Images of different sizes end the client inside the load, after its box.
    m_pTexture = std::make_unique<HalixPixelTexture>(system, system ? system->GetMultiRender() : nullptr);
    if (!m_pTexture->LoadWithAlphaMap(texture1, texture2, 1)) m_pTexture.reset();
}

TerrainSystemClass* TerrainWaterMesh::Owner() const {
    return m_pPage->GetOwner();
}

// A camera set on the mesh wins over the 3D system's. ViewRange works the other way round: the
// terrain system's range wins and the mesh's own value is only the fallback.
HalixCamera* TerrainWaterMesh::Camera() const {
    if (m_pCamera) return m_pCamera;
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

int TerrainWaterMesh::ViewRange() const {
    TerrainSystemClass* owner = Owner();
    return owner ? owner->GetViewRange() : m_nViewRange;
}

void TerrainWaterMesh::SetNodeBounds(TerrainWaterNode* node) const {
    // Half the side times the square root of two is half the diagonal, so the sphere reaches the
    // corners of the flat square. A patch with a side of 1600 gets a radius of about 1131.
    node->m_Radius = std::max(std::fabs(node->m_A.x - node->m_B.x) / 2.0f, 0.0f) * 1.4142135623730951f;
    node->m_Centre = {(node->m_A.x + node->m_B.x + node->m_C.x + node->m_D.x) / 4.0f, m_fLevel,
                      (node->m_A.z + node->m_B.z + node->m_C.z + node->m_D.z) / 4.0f};
}

// The root spans 512 cells from the page's own origin. Corner A is low x and low z, B is high x, C
// is high z and D is high in both; CreateChildren and the box test in DrawSurface rely on this
// layout.
void TerrainWaterMesh::BuildRoot() {
    float e = 512.0f * m_pPage->GetCellSize(), level = m_fLevel;
    m_pRoot = m_pPool->Acquire();
    m_pRoot->m_A = {0, level, 0};
    m_pRoot->m_B = {e, level, 0};
    m_pRoot->m_C = {0, level, e};
    m_pRoot->m_D = {e, level, e};
    m_pRoot->m_Depth = 0;
    SetNodeBounds(m_pRoot);
}

void TerrainWaterMesh::CreateChildren(TerrainWaterNode* p) {
    float level = m_fLevel;
    auto mid = [level](const TerrainQuadPoint& a, const TerrainQuadPoint& b) {
        return TerrainQuadPoint{(a.x + b.x) / 2.0f, level, (a.z + b.z) / 2.0f};
    };
    TerrainQuadPoint ab = mid(p->m_A, p->m_B), ac = mid(p->m_A, p->m_C), bd = mid(p->m_B, p->m_D),
                     cd = mid(p->m_C, p->m_D), ad = mid(p->m_A, p->m_D);
    // Children run along z first: 0 is low x and low z, 1 is low x and high z, 2 is high x and low
    // z, 3 is high in both. A child keeps the parent's corner layout, so the split can be repeated
    // at the next level.
    const TerrainQuadPoint corners[4][4] = {
        {p->m_A, ab, ac, ad}, {ac, ad, p->m_C, cd}, {ab, p->m_B, ad, bd}, {ad, bd, cd, p->m_D}};
    float c = m_pPage->GetCellSize();
    for (int i = 0; i < 4; ++i) {
        TerrainWaterNode* n = m_pPool->Acquire();
        n->m_A = corners[i][0];
        n->m_B = corners[i][1];
        n->m_C = corners[i][2];
        n->m_D = corners[i][3];
        n->m_Depth = static_cast<int16_t>(p->m_Depth + 1);
        n->m_pParent = p;
        // The indices come from the low corner, so for a node larger than a patch they name the
        // first patch it covers.
        n->m_PatchCol = static_cast<int16_t>(WaterPatchIndex(n->m_A.x, c));
        n->m_PatchRow = static_cast<int16_t>(WaterPatchIndex(n->m_A.z, c));
        SetNodeBounds(n);
        p->m_Children[static_cast<size_t>(i)] = n;
    }
}

void TerrainWaterMesh::SubdivideToBlocks(TerrainWaterNode* node) {
    SubdivideTerrainToBlocks(node, m_BlockDepth, m_Blocks,
                             [this](TerrainWaterNode* n) { CreateChildren(n); });
}

// Tests 16 x 16 height samples from a grid 513 wide, stored row by row along z. The patch at
// column 2, row 1 starts at sample 16 * 513 + 32 = 8240. One sample strictly below the water level
// makes the patch wet; a height equal to the level counts as dry, and samples beyond the end of
// the array are skipped.
bool TerrainWaterMesh::ComputeDry(const TerrainWaterNode* patch) const {
    const std::vector<float>& heights = m_pPage->GetHeights();
    int x0 = 16 * patch->m_PatchCol, z0 = 16 * patch->m_PatchRow;
    for (int z = z0; z < z0 + 16; ++z)
        for (int x = x0; x < x0 + 16; ++x) {
            size_t at = static_cast<size_t>(z) * 513 + static_cast<size_t>(x);
            if (at < heights.size() && heights[at] < m_fLevel) return false;
        }
    return true;
}

void TerrainWaterMesh::BuildBlock(TerrainWaterNode* block) {
    // A block with children is already built, so repeated requests cost nothing.
    if (!block || block->HasChildren()) return;
    // The vertex array is scratch space reused for every block, so both cursors must restart
    // before the patches are laid out.
    m_NextVertex = 0;
    m_NextIndex = 0;
    BuildBlockNodes(block);
    auto buffer = std::make_shared<TerrainWaterBlockBuffer>();
    buffer->m_Vertices.assign(m_BlockVertices.begin(), m_BlockVertices.begin() + m_NextVertex);
    // Without a device the nodes and the vertex copy still exist, and DrawSurface skips patches
    // that have no device buffer. The managed pool lets Direct3D restore the contents after a
    // device reset.
    if (IDirect3DDevice9* d3d = WaterMeshD3D()) {
        auto bytes = static_cast<UINT>(sizeof(TerrainWaterVertex) * static_cast<size_t>(kVerticesPerBlock));
        void* out = nullptr;
        if (d3d->CreateVertexBuffer(bytes, 0, 0, D3DPOOL_MANAGED, &buffer->m_pBuffer) == D3D_OK &&
            buffer->m_pBuffer->Lock(0, 0, &out, 0) == D3D_OK) {
            std::memcpy(out, m_BlockVertices.data(), bytes);
            buffer->m_pBuffer->Unlock();
        }
    }
    for (TerrainWaterNode* quarter : block->m_Children)
        for (TerrainWaterNode* patch : quarter->m_Children) {
            patch->m_pBuffer = buffer;
            patch->m_BaseVertex = 0;
        }
}

// Started on a block at depth 3, the first call makes the quarters and the recursion makes the
// patches at depth 5, where it stops. Patches get their vertex slices in visiting order, and
// dryness is computed once here, so later height changes do not alter it until the block is
// rebuilt.
void TerrainWaterMesh::BuildBlockNodes(TerrainWaterNode* node) {
    if (node->m_Depth >= m_PatchDepth) return;
    CreateChildren(node);
    for (TerrainWaterNode* child : node->m_Children)
        if (child->m_Depth == m_PatchDepth) {
            BuildPatchVertices(child);
            child->m_Dry = ComputeDry(child) ? 1 : 0;
            int col = child->m_PatchCol, row = child->m_PatchRow;
            if (col >= 0 && col < 32 && row >= 0 && row < 32)
                m_Patches[static_cast<size_t>(col * 32 + row)] = child;
        }
    for (TerrainWaterNode* child : node->m_Children) BuildBlockNodes(child);
}

void TerrainWaterMesh::BuildPatchVertices(TerrainWaterNode* patch) {
    // A block holds 16 patches; a 17th would run past its vertex array.
    if (m_NextVertex + 25 > kVerticesPerBlock) return;
    // Positions use the whole part of the cell size. With a cell of 100, column 3 starts at x =
    // 4800 and its vertices are 400 apart, because a quad spans 4 cells.
    auto e = static_cast<unsigned>(std::max(0.0f, std::trunc(m_pPage->GetCellSize())));
    auto col = static_cast<unsigned>(patch->m_PatchCol), row = static_cast<unsigned>(patch->m_PatchRow);
    TerrainWaterVertex grid[5][5];
    for (unsigned i = 0; i < 5; ++i)
        for (unsigned j = 0; j < 5; ++j)
            grid[i][j] = {static_cast<float>(e * 16 * col + j * e * 4),
                          m_fLevel,
                          static_cast<float>(e * 16 * row + i * e * 4),
                          0.0f,
                          1.0f,
                          0.0f,
                          m_Colour,
                          static_cast<float>(j) / 5.0f,
                          static_cast<float>(i) / 5.0f};
    // Rows 0 and 1 are interleaved, then rows 2 and 3, and row 4 follows alone as the last five
    // vertices. The strip indices must expect this order, so change both together.
    TerrainWaterVertex* out = &m_BlockVertices[static_cast<size_t>(m_NextVertex)];
    for (int r = 0; r < 4; r += 2)
        for (int k = 0; k < 5; ++k) {
            *out++ = grid[r][k];
            *out++ = grid[r + 1][k];
        }
    for (int k = 0; k < 5; ++k) *out++ = grid[4][k];
    // The third patch built owns vertices 50 to 74 and indices from 104. DrawSurface passes a base
    // vertex of 0, so the shared strip buffer has to hold indices already offset for the patch's
    // place in the block.
    patch->m_FirstVertex = m_NextVertex;
    m_NextVertex += 25;
    patch->m_StartIndex = m_NextIndex;
    m_NextIndex += kStripLength;
}

TerrainWaterNode* TerrainWaterMesh::GetPatch(int col, int row) const {
    if (col < 0 || col >= 32 || row < 0 || row >= 32) return nullptr;
    return m_Patches[static_cast<size_t>(col * 32 + row)];
}

// A patch that is outside the page or not built reads as dry, so a true result does not prove that
// the ground there is above the water.
bool TerrainWaterMesh::IsPatchDry(int col, int row) const {
    TerrainWaterNode* patch = GetPatch(col, row);
    return !patch || patch->m_Dry != 0;
}

// The block must be built, since its children are followed without a test. Patch slots are cleared
// while the nodes can still be read, and only if they still point at this patch. Nulling the child
// pointers marks the block as unbuilt, so BuildBlock can fill it again.
void TerrainWaterMesh::ReleaseBlock(int index) {
    TerrainWaterNode* block = m_Blocks[static_cast<size_t>(index)];
    for (TerrainWaterNode* quarter : block->m_Children)
        for (TerrainWaterNode* patch : quarter->m_Children) {
            TerrainWaterNode*& slot =
                m_Patches[static_cast<size_t>(patch->m_PatchCol * 32 + patch->m_PatchRow)];
            if (slot == patch) slot = nullptr;
        }
    for (TerrainWaterNode*& child : block->m_Children) {
        m_pPool->Release(child);
        child = nullptr;
    }
}

void TerrainWaterMesh::StreamBlocks(float x, float, float z, float size, int radius, bool oneAtATime) {
    // The draw list goes first because streaming may release patches it points to. Swapping with
    // an empty vector also gives back its memory. Nothing is drawn until IsNearCamera fills the
    // list again.
    std::vector<TerrainWaterNode*>().swap(m_DrawList);
    StreamTerrainBlocks(
        m_Blocks, m_BlockTimes, x, z, size, radius, oneAtATime,
        [this](TerrainWaterNode* block) { BuildBlock(block); }, [this](int index) { ReleaseBlock(index); });
}

// A node outside the frustum ends the search for its whole subtree. The camera must exist, which
// IsNearCamera checks before starting.
void TerrainWaterMesh::CollectVisible(TerrainWaterNode* node) {
    HalixCamera* camera = Camera();
    const float centre[3] = {node->m_Centre.x, node->m_Centre.y, node->m_Centre.z};
    int state = camera->GetFrustum()->CullSphere(6, centre, node->m_Radius);
    if (state == HalixFrustum::kOutside) return;
    node->m_Frustum = state;
    if (node->m_Depth == m_BlockDepth && !node->HasChildren()) return;
    if (node->m_Depth == m_PatchDepth) {
        if (node->m_Hidden || node->m_Dry) return;
        long long dc = node->m_PatchCol - m_CameraCol, dr = node->m_PatchRow - m_CameraRow;
        // The distance is counted in patches and cut to a whole number: offsets 3 and 4 give 5,
        // offsets 2 and 2 give 2. Only the stored copy is clamped to 16 bits; the range test uses
        // the full value.
        auto dist = static_cast<long long>(std::sqrt(static_cast<double>(dc * dc + dr * dr)));
        node->m_Distance = static_cast<int16_t>(std::min<long long>(dist, 32767));
        if (dist <= ViewRange()) m_DrawList.push_back(node);
        return;
    }
    if (!node->HasChildren()) return;
    // This order takes both children on the low z side before those on the high z side.
    for (int i : {0, 2, 1, 3}) CollectVisible(node->m_Children[static_cast<size_t>(i)]);
}

// Besides answering the distance question, this rebuilds the draw list that Render uses, so it
// must run even if the result is not needed. The arguments are the viewer's patch column and row.
// Without a camera the list stays empty.
bool TerrainWaterMesh::IsNearCamera(int cx, int cz) {
    m_CameraCol = cx;
    m_CameraRow = cz;
    m_pRoot->m_Frustum = 1;
    m_DrawList.clear();
    HalixCamera* camera = Camera();
    if (!camera) return false;
    float fov = camera->GetFov(), w = camera->GetViewportWidth(), h = camera->GetViewportHeight();
    float nearPlane = camera->GetNearPlane(), farPlane = camera->GetFarPlane();
    // The field of view is widened only while collecting, then put back with the values read
    // above, since the camera is shared with other users.
    camera->SetProjection(fov + 0.3f, w, h, nearPlane, farPlane);
    for (int i : {0, 2, 1, 3}) CollectVisible(m_pRoot->m_Children[static_cast<size_t>(i)]);
    camera->SetProjection(fov, w, h, nearPlane, farPlane);
    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    for (const TerrainWaterNode* patch : m_DrawList) {
        float dx = patch->m_Centre.x - eye.x, dy = patch->m_Centre.y - eye.y, dz = patch->m_Centre.z - eye.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < kNearDistance) return true;
    }
    return false;
}

// The patch arguments are ignored; distances use the position last given to IsNearCamera. Wave
// time advances even when nothing is listed.
void TerrainWaterMesh::Update(int, int, float dt) {
    m_fWaveTime += dt;
    Render();
}

void TerrainWaterMesh::Render() {
    if (m_DrawList.empty()) return;
    HalixCamera* camera = Camera();
    // The flag is refreshed only when there are patches to draw and otherwise keeps its last
    // value. An eye exactly at the water level counts as above it.
    m_bUnderwater = camera && camera->GetEyePosition()->y < m_fLevel ? 1 : 0;
    DrawSurface();
    if (m_bUnderwater) DrawUnderwaterOverlay();
}

void TerrainWaterMesh::DrawSurface() {
    TerrainSystemClass* owner = Owner();
    HalixWaterSurface* water = owner ? owner->GetWaterSurface() : nullptr;
    IDirect3DTexture9* reflection = water ? water->GetReflectionTexture() : nullptr;
    Halix3DClass* system = Halix3DClass::Get();
    IDirect3DDevice9* d3d = WaterMeshD3D();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    // A reflection texture implies a water surface, and a device implies a 3D system, so neither
    // is tested again below.
    if (!reflection || !d3d || !shaders) return;
    shaders->SelectShader(13);
    HalixShader* shader = shaders->GetCurrent();
    if (!shader) return;
    shaders->ApplyVertexDeclaration();
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    shaders->SetTransformParameters(world);
    shaders->SetTypeParameters();
    shader->SetTexture(11, reflection);
    if (system->GetDevice()->SupportsShaderModel2()) shader->SetTexture(12, resources->GetNoiseVolume());
    shader->SetFloat(86, m_fWaveTime);
    d3d->SetIndices(water->GetStripBuffer());
    unsigned passes = shaders->SelectTechnique({nullptr, 0, ""});
    HalixCamera* camera = Camera();
    const float cell = std::trunc(m_pPage->GetCellSize());
    for (const TerrainWaterNode* patch : m_DrawList) {
        if (!patch->m_pBuffer || !patch->m_pBuffer->m_pBuffer) continue;
        // The list was collected with a widened volume; patches outside the real one only cost vertex work.
        const float x0 = cell * 16.0f * static_cast<float>(patch->m_PatchCol),
                    z0 = cell * 16.0f * static_cast<float>(patch->m_PatchRow);
        // The box joins the vertex positions, based on the truncated cell size, with the node
        // corners, based on the full one. With a cell of 100.5, column 4 has vertices from 6400
        // but a corner at 6432, and its box runs from 6400 to 8040.
        const std::array<float, 6> box = {std::min(x0, patch->m_A.x),
                                          m_fLevel,
                                          std::min(z0, patch->m_A.z),
                                          std::max(x0 + 16.0f * cell, patch->m_D.x),
                                          m_fLevel,
                                          std::max(z0 + 16.0f * cell, patch->m_D.z)};
        if (camera && camera->GetFrustum()->IsBoxOutside(box)) continue;
        d3d->SetStreamSource(0, patch->m_pBuffer->m_pBuffer, 0, sizeof(TerrainWaterVertex));
        for (unsigned pass = 0; pass < passes; ++pass) {
            shaders->BeginPass(pass, pass == 0 ? 1 : 0);
            // A strip of 52 indices makes 50 primitives. The vertex range names just this patch's
            // 25 vertices.
            d3d->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(patch->m_FirstVertex), 25,
                                      static_cast<UINT>(patch->m_StartIndex), kStripLength - 2);
            ++m_SurfaceDraws;
        }
    }
    shaders->EndShader();
}

// Blends a prepared strip of two triangles over the picture with the fixed-function pipeline, so
// both shaders are unset. Colour and alpha come from the vertex diffuse alone. The vertices are
// already in screen space: four position floats and a colour make the 20-byte stride.
void TerrainWaterMesh::DrawUnderwaterOverlay() {
    TerrainSystemClass* owner = Owner();
    HalixWaterSurface* water = owner ? owner->GetWaterSurface() : nullptr;
    IDirect3DDevice9* d3d = WaterMeshD3D();
    HalixCamera* camera = Camera();
    if (!water || !d3d || !camera || !water->GetOverlayBuffer()) return;
    d3d->SetRenderState(D3DRS_ZENABLE, 0);
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d3d->SetTransform(D3DTS_VIEW, &identity);
    d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d3d->SetVertexShader(nullptr);
    d3d->SetPixelShader(nullptr);
    d3d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    d3d->SetStreamSource(0, water->GetOverlayBuffer(), 0, 20);
    d3d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    ++m_OverlayDraws;
    // The view comes back from the camera, while depth testing and blending are set to fixed
    // values, not to what they were on entry.
    d3d->SetTransform(D3DTS_VIEW, &camera->GetView());
    d3d->SetRenderState(D3DRS_ZENABLE, 1);
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}
