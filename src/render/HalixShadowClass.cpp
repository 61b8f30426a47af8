#include "render/HalixShadowClass.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/DebugTrace.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"
#include "render/ShadowCellCull.h"

namespace {

constexpr int kProjectShadowShader = 21;
constexpr int kParamProjectShadow = 8;  // gmatProjectShadow
constexpr int kParamShadowColour = 19;  // ShadowColor

HalixPrimitiveBatch* ShadowBatch(Halix3DClass* owner) {
    HalixRenderResources* resources = owner ? owner->GetRenderResources() : nullptr;
    return resources ? resources->GetPairA() : nullptr;
}

HalixShaderSystem* ShadowShaders(Halix3DClass* owner) {
    HalixRenderResources* resources = owner ? owner->GetRenderResources() : nullptr;
    return resources ? resources->GetShaderSystem() : nullptr;
}

IDirect3DDevice9* ShadowDevice(Halix3DClass* owner) {
    HalixD3DDevice* device = owner ? owner->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

// Projection space to the picture's texture space, half a texel in.
// Whether every texel on the border of every level has alpha 0 (A8R8G8B8 pictures only).
bool PictureEdgeIsClear(IDirect3DTexture9* texture, int* width, int* height) {
    if (!texture || texture->GetLevelCount() == 0) return false;
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc{};
        if (FAILED(texture->GetLevelDesc(level, &desc)) || desc.Format != D3DFMT_A8R8G8B8 ||
            desc.Width == 0 || desc.Height == 0)
            return false;
        if (level == 0) {
            *width = static_cast<int>(desc.Width);
            *height = static_cast<int>(desc.Height);
        }
        D3DLOCKED_RECT locked{};
        if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)) || !locked.pBits)
            return false;
        const auto* bits = static_cast<const uint8_t*>(locked.pBits);
        auto alpha = [&](UINT x, UINT y) { return bits[static_cast<size_t>(y) * locked.Pitch + x * 4 + 3]; };
        bool clear = true;
        for (UINT x = 0; x < desc.Width && clear; ++x)
            clear = alpha(x, 0) == 0 && alpha(x, desc.Height - 1) == 0;
        for (UINT y = 0; y < desc.Height && clear; ++y)
            clear = alpha(0, y) == 0 && alpha(desc.Width - 1, y) == 0;
        texture->UnlockRect(level);
        if (!clear) return false;
    }
    return true;
}

D3DXMATRIX ShadowTextureBias() {
    D3DXMATRIX bias;
    D3DXMatrixIdentity(&bias);
    bias._11 = 0.5f;
    bias._22 = -0.5f;
    bias._41 = bias._42 = 0.50390625f;
    return bias;
}

}  // namespace

HalixShadowClass::HalixShadowClass(Halix3DClass* owner) : m_Owner(owner) {
    if (HalixPrimitiveBatch* batch = ShadowBatch(owner)) {
        m_MaxVertices = batch->GetVertexCapacity();
        m_MaxIndices = batch->GetIndexCapacity();
    }
}

HalixShadowClass::~HalixShadowClass() {
    FreePatches();
}

bool HalixShadowClass::CreateShadowTexture(const std::string& colourName, const std::string& alphaName,
                                           const std::string& folder) {
    if (!m_Owner) return false;
    m_ShadowTexture = std::make_unique<HalixPixelTexture>(m_Owner, m_Owner->GetMultiRender());
    m_PictureEdgeClear = false;
    if (m_ShadowTexture->LoadWithAlpha(colourName, alphaName, folder, 1)) {
        m_PictureEdgeClear =
            PictureEdgeIsClear(m_ShadowTexture->GetTexture(), &m_PictureWidth, &m_PictureHeight);
        return true;
    }
    m_ShadowTexture.reset();
    return false;
}

bool HalixShadowClass::Skip(bool nightCheck) const {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    if (!device) return true;
    return (nightCheck && device->IsNight()) || device->IsLost();
}

bool HalixShadowClass::GridSpan(float cellSize, float minX, float minZ, float maxX, float maxZ, int* x0,
                                int* z0, int* columns, int* rows) {
    *x0 = *z0 = *columns = *rows = 0;
    const int cell = std::isfinite(cellSize) && cellSize < 1.0e6f ? static_cast<int>(cellSize) : 0;
    // A cell below one unit would divide by zero.
    if (cell < 1) return false;
    const float inv = 1.0f / static_cast<float>(cell);
    const float limit = 1.0e8f;
    if (!(std::fabs(minX) < limit && std::fabs(minZ) < limit && std::fabs(maxX) < limit &&
          std::fabs(maxZ) < limit))
        return false;
    const int ax = static_cast<int>(inv * minX), bx = static_cast<int>(inv * maxX + 1.0f);
    const int az = static_cast<int>(inv * minZ), bz = static_cast<int>(inv * maxZ + 1.0f);
    const int c = bx - ax + 1, r = bz - az + 1;
    if (c < 1 || r < 1) return false;
    *x0 = ax;
    *z0 = az;
    *columns = c;
    *rows = r;
    return true;
}

void HalixShadowClass::AddCaster(float size, const HalixShadowGround& ground, const D3DXVECTOR3& position,
                                 int alpha, int red, int green, int blue, bool nightCheck) {
    if (Skip(nightCheck) || !m_ShadowTexture) return;
    m_NightCheck = nightCheck;
    HalixCamera* camera = m_Owner->GetCamera();
    if (!camera || !std::isfinite(size) || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z) || m_PatchCount >= kMaxPatches)
        return;
    const D3DXVECTOR3 eye = *camera->GetEyePosition();
    D3DXVECTOR3 light(0.0f, -1.0f, 0.01f);
    D3DXVec3Normalize(&light, &light);
    const D3DXVECTOR3 r = position - eye;
    const D3DXVECTOR3 lightEye = r - light * lightDistance;
    if (static_cast<size_t>(m_PatchCount) == m_Patches.size())
        m_Patches.push_back(std::make_unique<HalixShadowPatch>());
    HalixShadowPatch* patch = m_Patches[static_cast<size_t>(m_PatchCount)].get();
    patch->position = r;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&patch->view, &lightEye, &r, &up);
    m_Alpha = alpha;
    m_Red = red;
    m_Green = green;
    m_Blue = blue;

    int x0 = 0, z0 = 0, columns = 0, rows = 0;
    const float cellSize = ground.GetCellSize();
    if (!GridSpan(cellSize, position.x - 600.0f, position.z - 600.0f, position.x + 600.0f,
                  position.z + 600.0f, &x0, &z0, &columns, &rows) ||
        columns < 2 || rows < 2)
        return;
    // A grid bigger than one batch could never be written whole.
    const int vertices = columns * rows, indices = 6 * (rows - 1) * (columns - 1);
    if (columns > kMaxGridSide || rows > kMaxGridSide || (m_MaxVertices > 0 && vertices > m_MaxVertices) ||
        (m_MaxIndices > 0 && indices > m_MaxIndices))
        return;
    D3DXMatrixOrthoLH(&patch->projection, size * 128.0f, size * 128.0f, 1.0f, 15000.0f);
    // The shadow picture's coordinates are worked out here, so every patch of a batch shares one draw.
    const D3DXMATRIX project = patch->view * patch->projection * ShadowTextureBias();
    const int cell = static_cast<int>(cellSize);
    const uint32_t colour = static_cast<uint32_t>(alpha & 0xFF) << 24 |
                            static_cast<uint32_t>(red & 0xFF) << 16 |
                            static_cast<uint32_t>(green & 0xFF) << 8 | static_cast<uint32_t>(blue & 0xFF);
    float xs[kMaxGridSide];
    for (int col = 0; col < columns; ++col) xs[col] = static_cast<float>((x0 + col) * cell);
    HalixShadowHeightKey key;
    const bool keyed = ground.GetHeightKey(xs[0], static_cast<float>(z0 * cell), xs[columns - 1],
                                           static_cast<float>((z0 + rows - 1) * cell), &key) &&
                       key.source != 0;
    // The record's grid is the one its heights were read for.
    const bool sameHeights = keyed && key == patch->heightKey && x0 == patch->x0 && z0 == patch->z0 &&
                             columns == patch->columns && rows == patch->rows && cell == patch->cell;
    patch->columns = columns;
    patch->rows = rows;
    patch->vertexCount = 0;
    patch->eye = eye;
    patch->pictureProjection = project;
    patch->x0 = x0;
    patch->z0 = z0;
    patch->cell = cell;
    patch->colour = colour;
    if (!sameHeights) {
        patch->heights.resize(static_cast<size_t>(vertices));
        for (int row = 0; row < rows; ++row)
            ground.GetRowHeights(xs, columns, static_cast<float>((z0 + row) * cell),
                                 patch->heights.data() + static_cast<size_t>(row) * columns);
        patch->heightKey = keyed ? key : HalixShadowHeightKey{};
    }
    if (!patch->MakeVertices()) {
        patch->vertices.Clear();
        return;
    }
    ++m_PatchCount;
}

bool HalixShadowVertexBlocks::Add(const HalixShadowVertex& vertex) {
    void* block = m_Pool->Alloc();
    if (!block) return false;
    m_Blocks.push_back(new (block) HalixShadowVertex(vertex));
    return true;
}

void HalixShadowVertexBlocks::Clear() {
    for (HalixShadowVertex* block : m_Blocks) m_Pool->Free(block);
    m_Blocks.clear();
}

bool HalixShadowPatch::MakeVertices() {
    vertices.Clear();
    vertices.reserve(static_cast<size_t>(columns * rows));
    const D3DXMATRIX& p = pictureProjection;
    for (int row = 0; row < rows; ++row) {
        const float rz = static_cast<float>((z0 + row) * cell) - eye.z;
        const float* h = heights.data() + static_cast<size_t>(row) * columns;
        for (int col = 0; col < columns; ++col) {
            const float rx = static_cast<float>((x0 + col) * cell) - eye.x;
            const float ry = h[col] + 5.0f - eye.y;
            const float u = rx * p._11 + ry * p._21 + rz * p._31 + p._41;
            const float t = rx * p._12 + ry * p._22 + rz * p._32 + p._42;
            if (!vertices.Add(HalixShadowVertex{rx, ry, rz, 0.0f, 1.0f, 0.0f, colour, u, t})) return false;
        }
    }
    return true;
}

void HalixShadowPatch::WriteVertices(HalixShadowVertex* out) const {
    for (const HalixShadowVertex& v : vertices) *out++ = v;
}

void HalixShadowClass::FreePatches() {
    for (int p = 0; p < m_PatchCount; ++p) m_Patches[static_cast<size_t>(p)]->vertices.Clear();
    m_PatchCount = 0;
}

bool HalixShadowClass::BeginBatch() {
    HalixPrimitiveBatch* batch = ShadowBatch(m_Owner);
    m_RemainingVertices -= m_BatchVertices;
    m_RemainingIndices -= m_BatchIndices;
    m_BatchVertices = m_BatchIndices = 0;
    m_IndexCursor = nullptr;
    m_VertexCursor = nullptr;
    if (!batch || m_RemainingVertices <= 0 || m_RemainingIndices <= 0) return false;
    ++m_BatchesBegun;
    m_CapacityVertices = std::min(m_RemainingVertices, m_MaxVertices);
    m_CapacityIndices = std::min(m_RemainingIndices, m_MaxIndices);
    void* vertices = nullptr;
    void* indices = nullptr;
    batch->LockVertices(m_CapacityVertices, &vertices);
    batch->LockIndices(m_CapacityIndices, &indices);
    m_VertexCursor = static_cast<HalixShadowVertex*>(vertices);
    m_IndexCursor = static_cast<uint16_t*>(indices);
    if (m_VertexCursor && m_IndexCursor) return true;
    if (vertices) batch->UnlockVertices();
    if (indices) batch->UnlockIndices();
    return false;
}

void HalixShadowClass::EndBatch(int* draws) {
    HalixPrimitiveBatch* batch = ShadowBatch(m_Owner);
    if (!batch) return;
    batch->UnlockVertices();
    batch->UnlockIndices();
    IDirect3DDevice9* d3d = ShadowDevice(m_Owner);
    if (!d3d || m_BatchVertices < 3 || m_BatchIndices < 3) return;
    d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, batch->GetVertexStart(), 0,
                              static_cast<UINT>(m_BatchVertices), static_cast<UINT>(batch->GetIndexStart()),
                              static_cast<UINT>(m_BatchIndices / 3));
    ++*draws;
}

int HalixShadowClass::MarkShownCells(const HalixShadowPatch& patch, uint8_t* shown) {
    const int cells = (patch.rows - 1) * (patch.columns - 1);
    if (!m_PictureEdgeClear) {
        std::fill(shown, shown + cells, uint8_t{1});
        return cells;
    }
    // A texel of margin: a filtered lookup that close to the edge may still read inside it.
    const float mu = 1.0f / static_cast<float>(std::max(m_PictureWidth, 1)),
                mv = 1.0f / static_cast<float>(std::max(m_PictureHeight, 1));
    const size_t count = static_cast<size_t>(patch.columns * patch.rows);
    m_VertexOutside.assign(count, 0);
    for (size_t n = 0; n < count && n < patch.vertices.size(); ++n) {
        const HalixShadowVertex& v = patch.vertices[n];
        if (!std::isfinite(v.u) || !std::isfinite(v.v)) continue;
        m_VertexOutside[n] = shadowcull::OutsideBits(v.u, v.v, mu, mv);
    }
    return shadowcull::MarkCellsInside(m_VertexOutside.data(), patch.columns, patch.rows, shown);
}

int HalixShadowClass::Render(const std::vector<const HalixShadowVertex*>& readyMade) {
    m_BatchesBegun = 0;
    if (Skip(m_NightCheck) || !m_ShadowTexture || m_PatchCount == 0) return 0;
    HalixShaderSystem* shaders = ShadowShaders(m_Owner);
    HalixPrimitiveBatch* batch = ShadowBatch(m_Owner);
    IDirect3DDevice9* d3d = ShadowDevice(m_Owner);
    if (!shaders || !batch || !d3d || !batch->GetVertexBuffer() || !batch->GetIndexBuffer()) {
        FreePatches();
        return 0;
    }
    shaders->SelectShader(kProjectShadowShader);
    shaders->ApplyVertexDeclaration();
    shaders->SelectTechnique({nullptr, 0, ""});
    shaders->SetTypeParameters();
    if (HalixShader* shader = shaders->GetCurrent()) {
        shader->SetTextureByName("ShadowMap", m_ShadowTexture->GetTexture());
        const float colour[4] = {static_cast<float>(m_Red) / 255.0f, static_cast<float>(m_Green) / 255.0f,
                                 static_cast<float>(m_Blue) / 255.0f, static_cast<float>(m_Alpha) / 255.0f};
        shader->SetFloatArray(kParamShadowColour, colour, 4);
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    shaders->SetTransformParameters(identity);
    if (HalixShader* shader = shaders->GetCurrent()) {
        // The vertices carry their picture coordinates; the matrix only gives w = 1.
        D3DXMATRIX carried{};
        carried._44 = 1.0f;
        shader->SetMatrix(kParamProjectShadow, &carried);
    }
    shaders->BeginPass(0, 0);
    // The shader's declaration already describes batch A's vertices (an FVF would replace it).
    d3d->SetStreamSource(0, batch->GetVertexBuffer()->GetVertexBuffer(), 0, 36);
    d3d->SetIndices(batch->GetIndexBuffer()->GetIndexBuffer());

    // The cells each patch draws, patch after patch.
    size_t allCells = 0;
    for (int p = 0; p < m_PatchCount; ++p) {
        const HalixShadowPatch& patch = *m_Patches[static_cast<size_t>(p)];
        allCells += static_cast<size_t>((patch.rows - 1) * (patch.columns - 1));
    }
    m_CellShown.resize(allCells);
    m_RemainingVertices = m_RemainingIndices = 0;
    for (int p = 0, first = 0; p < m_PatchCount; ++p) {
        HalixShadowPatch& patch = *m_Patches[static_cast<size_t>(p)];
        patch.shownIndices = 6 * MarkShownCells(patch, m_CellShown.data() + first);
        first += (patch.rows - 1) * (patch.columns - 1);
        if (patch.shownIndices == 0) continue;
        m_RemainingVertices += patch.columns * patch.rows;
        m_RemainingIndices += patch.shownIndices;
    }
    m_BatchVertices = m_BatchIndices = 0;
    int draws = 0;
    bool drawing = BeginBatch();
    for (size_t p = 0, first = 0; drawing && p < static_cast<size_t>(m_PatchCount); ++p) {
        HalixShadowPatch& patch = *m_Patches[p];
        const uint8_t* shown = m_CellShown.data() + first;
        first += static_cast<size_t>((patch.rows - 1) * (patch.columns - 1));
        const int vertices = patch.columns * patch.rows;
        const int indices = patch.shownIndices;
        if (indices == 0) continue;
        if (m_BatchIndices + indices >= m_CapacityIndices ||
            m_BatchVertices + vertices >= m_CapacityVertices) {
            EndBatch(&draws);
            if (!BeginBatch()) {
                drawing = false;
                break;
            }
        }
        // The begin above sized the batch to what remains, which this patch is part of.
        if (m_BatchVertices + vertices > m_CapacityVertices || m_BatchIndices + indices > m_CapacityIndices) {
            drawing = false;
            break;
        }
        patch.indexStart = m_BatchIndices;
        patch.baseVertex = m_BatchVertices;
        for (int i = 0; i < patch.rows - 1; ++i)
            for (int j = 0; j < patch.columns - 1; ++j) {
                if (!shown[i * (patch.columns - 1) + j]) continue;
                const int c = patch.baseVertex + i * patch.columns + j;
                const int quad[6] = {c,     c + patch.columns, c + 1,
                                     c + 1, c + patch.columns, c + patch.columns + 1};
                for (int k : quad) *m_IndexCursor++ = static_cast<uint16_t>(k);
            }
        patch.WriteVertices(m_VertexCursor);
        m_VertexCursor += vertices;
        patch.vertexCount = vertices;
        m_BatchVertices += vertices;
        m_BatchIndices += indices;
    }
    if (drawing) {
        EndBatch(&draws);
        RenderReadyMade(readyMade);
    } else {
        batch->UnlockVertices();
        batch->UnlockIndices();
    }
    FreePatches();
    shaders->EndShader();
    return draws;
}

void HalixShadowClass::RenderReadyMade(const std::vector<const HalixShadowVertex*>& readyMade) {
    if (Skip(m_NightCheck) || readyMade.empty()) return;
    m_RemainingVertices = m_RemainingIndices = static_cast<int>(std::min<size_t>(readyMade.size(), 1u << 30));
    m_BatchVertices = m_BatchIndices = 0;
    if (!BeginBatch()) return;
    for (const HalixShadowVertex* v : readyMade) {
        if (m_BatchVertices >= m_CapacityVertices || m_BatchIndices >= m_CapacityIndices) {
            DrawReadyBatch(false);
            if (!BeginBatch()) return;
        }
        HalixShadowVertex copy = v ? *v : HalixShadowVertex{};
        // Ready-made triangles take their picture coordinates from the projection alone.
        copy.u = copy.v = 0.0f;
        *m_VertexCursor++ = copy;
        *m_IndexCursor++ = static_cast<uint16_t>(m_BatchVertices);
        ++m_BatchVertices;
        ++m_BatchIndices;
    }
    DrawReadyBatch(true);
}

void HalixShadowClass::DrawReadyBatch(bool last) {
    HalixPrimitiveBatch* batch = ShadowBatch(m_Owner);
    IDirect3DDevice9* d3d = ShadowDevice(m_Owner);
    if (!batch) return;
    batch->UnlockVertices();
    batch->UnlockIndices();
    if (!d3d || m_BatchVertices <= 0 || m_BatchIndices < 3) return;
    const UINT triangles = static_cast<UINT>(m_BatchIndices / 3);
    if (FAILED(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, batch->GetVertexStart(), 0,
                                         static_cast<UINT>(m_BatchVertices),
                                         static_cast<UINT>(batch->GetIndexStart()), triangles)))
        DebugTrace(last ? "indexed false -project loop %d %d %d %d %d \n"
                        : "indexed false -shadow loop %d %d %d %d %d \n",
                   batch->GetVertexStart(), 0, m_BatchVertices, batch->GetIndexStart(),
                   static_cast<int>(triangles));
}
