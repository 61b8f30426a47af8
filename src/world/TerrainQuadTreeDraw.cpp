// The per-frame part of the terrain quad tree: frustum collection, sort and the two layer draws.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/d3d9/D3DXMath.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixFrustum.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixVertexBuffer.h"
#include "world/TerrainLayerSet.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int kTerrainShader = 7;

// The terrain technique with world-space vertices (identity transform), its type parameters and no material.
HalixShader* BeginTerrainShader(HalixShaderSystem* shaders) {
    // The selection comes first because GetCurrent and the calls after it work on the selected
    // shader. Null makes both draw paths return before they bind or draw a patch.
    shaders->SelectShader(kTerrainShader);
    HalixShader* shader = shaders->GetCurrent();
    if (!shader) return nullptr;
    shaders->ApplyVertexDeclaration();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    shaders->SetTransformParameters(identity);
    shaders->SetTypeParameters();
    shaders->SetMaterial(nullptr);
    return shader;
}

// The four techniques of the layered path, used in the order 37, 39, 38, 40. The single-pass path
// hands a layer count to the same SelectTechnique field instead.
constexpr int kTerrainBaseNoFog = 37, kTerrainLightMapFog = 38, kTerrainLayerNoFog = 39, kTerrainFog = 40;
constexpr int kTerrainParamUVArray = 1, kTerrainParamUV = 2, kTerrainParamBase = 22, kTerrainParamLayer = 23,
              kTerrainParamAlpha = 29, kTerrainParamLightMap = 35, kTerrainParamFogColour = 45;

// Straight-line distance in patches, cut to a whole number: offsets 3 and 4 give 5, offsets 1 and
// 1 give 1. The cap at 32767 keeps the result inside int16_t.
int16_t TerrainPatchDistance(const TerrainQuadNode* n, int cx, int cz) {
    const int dx = n->m_PatchCol - cx, dz = n->m_PatchRow - cz;
    return static_cast<int16_t>(std::min(32767.0, std::sqrt(static_cast<double>(dx * dx + dz * dz))));
}

// The page's own terrain system wins over the global instance. Callers still test the result for
// null and then fall back or draw nothing.
TerrainSystemClass* TerrainDrawOwner(TerrainPage* page) {
    return page->GetOwner() ? page->GetOwner() : TerrainSystemClass::GetInstance();
}

// A layer is drawn on a patch when it is somewhere on the page and present on that patch.
bool TerrainLayerDrawnOn(const TerrainLayer& layer, const TerrainQuadNode* patch) {
    // Just the low byte of m_AbsentFromPage is tested, so a value of 0x100 would still count as
    // present on the page.
    return (layer.m_AbsentFromPage & 0xFF) == 0 && layer.IsPresent(patch->m_PatchCol, patch->m_PatchRow);
}

}  // namespace

// Collects under a widened projection, sorts, drops patches behind the horizon, then restores the
// camera's projection for the exact box test and the draw. The order matters: the horizon test
// needs the sorted list, and the box test needs the real frustum. Without a camera the list is
// left empty and nothing is drawn.
void TerrainQuadTree::Render(int cx, int cz, int, int) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    m_CameraCol = cx;
    m_CameraRow = cz;
    m_pRoot->m_Frustum = 1;
    m_DrawList.clear();
    if (!camera) return;
    const float fov = camera->GetFov(), nearPlane = camera->GetNearPlane();
    const float w = camera->GetViewportWidth(), h = camera->GetViewportHeight(),
                farPlane = camera->GetFarPlane();
    // A wider frustum keeps patches at the screen edge whose spheres the narrow one would miss.
    camera->SetProjection(fov + 0.3f, w, h, 300.0f, farPlane);
    // Stands in for the height of each node's centre in the sphere tests of CollectVisiblePatches,
    // so it has to be set before the walk.
    m_EyeY = camera->GetEyePosition()->y;
    CollectVisiblePatches(m_pRoot);
    SortDrawList();
    // Front to back, patches hidden behind nearer ground are dropped before drawing; the horizon is
    // projected with the same widened frustum, so it never hides what the culling kept at the edges.
    if (TerrainSystemClass* owner = TerrainDrawOwner(m_pPage); owner && owner->GetHorizon()) {
        D3DXMATRIX viewProj;
        D3DXMatrixMultiply(&viewProj, &camera->GetView(), &camera->GetProjection());
        BeginOcclusion(viewProj, w, h, owner->GetHorizon());
        RemoveOccludedPatches(&m_DrawList);
    }
    // Everything after this reads the camera's own field of view and near plane again. Leaving the
    // widened projection in place would weaken the box test below.
    camera->SetProjection(fov, w, h, nearPlane, farPlane);
    RemovePatchesOutsideView(*camera->GetFrustum(), &m_DrawList);
    DrawPatches();
}

// Takes the minimum and maximum per axis: points (1, 5, 2) and (3, 0, 4) give {1, 0, 2, 3, 5, 4}.
// On false the box may be untouched or half filled, so callers keep the result as the flag that
// says whether the box may be used.
bool TerrainQuadTree::PointBounds(const void* first, size_t count, size_t stride, std::array<float, 6>* box) {
    if (count == 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(first);
    float at[3];
    std::memcpy(at, bytes, sizeof at);
    *box = {at[0], at[1], at[2], at[0], at[1], at[2]};
    for (size_t n = 0; n < count; ++n) {
        std::memcpy(at, bytes + n * stride, sizeof at);
        for (size_t i = 0; i < 3; ++i) {
            // A NaN would slip through std::min and std::max unnoticed and leave a box that does
            // not cover its point. Giving up means the owner has no box and is drawn without the
            // test. The first point is checked here too, which is why the loop starts at 0.
            if (!std::isfinite(at[i])) return false;
            (*box)[i] = std::min((*box)[i], at[i]);
            (*box)[i + 3] = std::max((*box)[i + 3], at[i]);
        }
    }
    return true;
}

int TerrainQuadTree::RemovePatchesOutsideView(const HalixFrustum& frustum,
                                              std::vector<TerrainQuadNode*>* list) {
    // The collection used a wider, shallower volume (the horizon needs it); what lies outside the real
    // one would only cost vertex work.
    const auto end = std::remove_if(list->begin(), list->end(), [&](const TerrainQuadNode* patch) {
        // A patch without bounds stays in the list, since nothing proves that it is out of view.
        return patch->m_bHasVertexBox && frustum.IsBoxOutside(patch->m_VertexBox);
    });
    // Counted before the erase, which invalidates the iterator. The patches that stay keep their
    // front-to-back order.
    const int removed = static_cast<int>(list->end() - end);
    list->erase(end, list->end());
    return removed;
}

// Walks down from the root and prunes whole subtrees by their bounding spheres. With the default
// depths, 0 is the root, 3 a block, 5 a patch and 6 a sub-patch. Patches are appended to
// m_DrawList, so the caller clears it first, and m_CameraCol, m_CameraRow and m_EyeY must already
// be set.
void TerrainQuadTree::CollectVisiblePatches(TerrainQuadNode* node) {
    // The visiting order decides just the ties, because the list is sorted by distance afterwards.
    static constexpr int kOrder[4] = {0, 2, 1, 3};
    if (!node) return;
    if (node->m_Depth == 0) {
        for (int i : kOrder) CollectVisiblePatches(node->m_Children[static_cast<size_t>(i)]);
        return;
    }
    // Sub-patches are not culled or listed; the walk just refreshes their distance to the camera.
    if (node->m_Depth == m_PatchDepth + 1) {
        node->m_Distance = TerrainPatchDistance(node, m_CameraCol, m_CameraRow);
        return;
    }
    Halix3DClass* system = Halix3DClass::Get();
    // Placing the sphere at eye height takes the ground's height out of the test, so a node far
    // above or below the camera is not dropped for that. The real heights count later, in the
    // vertex box test.
    const float centre[3] = {node->m_Centre.x, m_EyeY, node->m_Centre.z};
    if (system->GetCamera()->GetFrustum()->CullSphere(6, centre, node->m_Radius) == 2) return;
    node->m_Frustum = 1;
    if (node->m_Depth == m_BlockDepth && !node->HasChildren()) return;
    if (node->m_Depth == m_PatchDepth) {
        node->m_Distance = TerrainPatchDistance(node, m_CameraCol, m_CameraRow);
        TerrainSystemClass* owner = TerrainDrawOwner(m_pPage);
        // The view range is measured in patches, like m_Distance. The holder check also lets the
        // draw code use m_pVertexHolder without testing it again. A patch that fails still has its
        // sub-patches visited below.
        if (owner && node->m_Distance <= owner->GetViewRange() && node->m_pVertexHolder)
            m_DrawList.push_back(node);
    }
    for (int i : kOrder) CollectVisiblePatches(node->m_Children[static_cast<size_t>(i)]);
}

void TerrainQuadTree::SortDrawList() {
    // A stable sort keeps patches of equal distance in the order they were collected, so ties do
    // not swap between frames with the same view.
    std::stable_sort(
        m_DrawList.begin(), m_DrawList.end(),
        [](const TerrainQuadNode* a, const TerrainQuadNode* b) { return a->m_Distance < b->m_Distance; });
}

// Builds the layer's texture transform, scale first and then rotation. Scale 2 with a quarter turn
// takes (1, 0) to (0, 2). A page without layers or an index out of range gives scale 1 and no
// rotation.
void TerrainQuadTree::GetLayerTextureMatrix(int i, float out[16]) const {
    TerrainLayerSet* layers = m_pPage->GetLayerSet();
    float s = 1.0f, a = 0.0f;
    if (layers && i >= 0 && i < layers->GetLayerCount()) {
        s = layers->GetLayer(i)->m_fScale;
        a = layers->GetLayer(i)->m_fRotation;
    }
    D3DXMATRIX scale, rotation, m;
    D3DXMatrixScaling(&scale, s, s, 1.0f);
    D3DXMatrixRotationZ(&rotation, a);
    m = scale * rotation;
    // A two-dimensional texture transform multiplies (u, v, 1), so the offset belongs in the third
    // row. Scale and rotation have no offset, which leaves that row 0, 0, 0 here.
    m._31 = m._41;
    m._32 = m._42;
    m._33 = m._43;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = m.m[r][c];
}

// Layer 0 counts on every patch, present or not, so the result is at least 1. The loop uses the
// same test and limit as SetPatchLayerTextures, so the group a patch is sorted into matches the
// technique it is drawn with.
int TerrainQuadTree::CountPatchLayers(const TerrainQuadNode* patch) const {
    TerrainLayerSet* layers = m_pPage->GetLayerSet();
    TerrainSystemClass* owner = TerrainDrawOwner(m_pPage);
    const int most = owner ? owner->GetMaxLayersPerPass() : 4;
    int n = 1;
    for (int i = 1; layers && i < layers->GetLayerCount() && n < most; ++i)
        if (TerrainLayerDrawnOn(*layers->GetLayer(i), patch)) ++n;
    return n;
}

// Draws one slot from the stream already bound, so the patch's vertex buffer has to be set
// beforehand. An empty slot or one without an index buffer draws nothing.
void TerrainQuadTree::DrawSlot(const TerrainQuadNode* patch, const TerrainLayerSlot& slot, unsigned passes) {
    if (slot.m_Count == 0) return;
    if (slot.m_Count == TerrainPatchIndexLists::kWholePatch) return DrawWholePatch(patch, passes);
    if (!slot.m_pIndexHolder || !slot.m_pIndexHolder->m_pBuffer) return;
    Halix3DClass* system = Halix3DClass::Get();
    IDirect3DDevice9* d3d = system->GetDevice()->GetD3DDevice();
    HalixShaderSystem* shaders = system->GetRenderResources()->GetShaderSystem();
    d3d->SetIndices(slot.m_pIndexHolder->m_pBuffer);
    for (unsigned p = 0; p < passes; ++p) {
        shaders->BeginPass(p, passes);
        // The base vertex is 0, so the indices count from the start of the vertex buffer shared by
        // the block. The first vertex and 289 (17 x 17) describe the range they touch.
        d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(slot.m_FirstVertex), 289,
                                  static_cast<UINT>(slot.m_StartIndex), static_cast<UINT>(slot.m_Count / 3));
    }
}

void TerrainQuadTree::DrawWholePatch(const TerrainQuadNode* patch, unsigned passes) {
    Halix3DClass* system = Halix3DClass::Get();
    TerrainSystemClass* owner = TerrainDrawOwner(m_pPage);
    IDirect3DIndexBuffer9* list = owner ? owner->GetTriangleListBuffer() : nullptr;
    if (!list) return;
    IDirect3DDevice9* d3d = system->GetDevice()->GetD3DDevice();
    HalixShaderSystem* shaders = system->GetRenderResources()->GetShaderSystem();
    d3d->SetIndices(list);
    for (unsigned p = 0; p < passes; ++p) {
        shaders->BeginPass(p, passes);
        // A patch of 16 x 16 cells with two triangles each makes 512 triangles.
        d3d->DrawIndexedPrimitive(
            D3DPT_TRIANGLELIST, 0, static_cast<UINT>(patch->m_Range.m_FirstVertex), 289,
            static_cast<UINT>(owner->GetTriangleListBase() + patch->m_Range.m_StartIndex), 512);
    }
}

// Draws the list four times over: base layer, layers with their alpha textures, the page's colour
// texture, and fog. Each technique is selected once and then serves all patches.
void TerrainQuadTree::DrawPatches() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    if (!shaders || !system->GetDevice()->GetD3DDevice() || m_DrawList.empty()) return;
    if (!m_bIndexListPath) return DrawPatchesSinglePass();
    IDirect3DDevice9* d3d = system->GetDevice()->GetD3DDevice();
    TerrainLayerSet* layers = m_pPage->GetLayerSet();
    HalixShader* shader = BeginTerrainShader(shaders);
    if (!shader) return;
    // Device fog stays off during the passes because the last one adds the fog itself; otherwise
    // it would be applied in each of them.
    d3d->SetRenderState(D3DRS_FOGENABLE, 0);
    auto bindPatch = [&](const TerrainQuadNode* patch) {
        d3d->SetStreamSource(0, patch->m_pVertexHolder->m_pBuffer->GetBuffer(), 0,
                             sizeof(TerrainPatchVertex));
    };
    auto bindLayer = [&](int i, int textureParam) {
        float m[16];
        GetLayerTextureMatrix(i, m);
        shader->SetMatrix(kTerrainParamUV, reinterpret_cast<const D3DXMATRIX*>(m));
        shader->SetTexture(textureParam, layers->GetLayerTexture(i));
    };
    const int layerCount = layers ? layers->GetLayerCount() : 0;

    unsigned passes = shaders->SelectTechnique({nullptr, kTerrainBaseNoFog, ""});
    for (TerrainQuadNode* patch : m_DrawList)
        for (int i = 0; i < layerCount; ++i) {
            if (!TerrainLayerDrawnOn(*layers->GetLayer(i), patch)) continue;
            bindPatch(patch);
            bindLayer(i, kTerrainParamBase);
            DrawSlot(patch, patch->m_Slots[0], passes);
            // The base is the first layer present on the patch, so the search ends here.
            break;
        }

    passes = shaders->SelectTechnique({nullptr, kTerrainLayerNoFog, ""});
    for (TerrainQuadNode* patch : m_DrawList) {
        patch->m_LayerCursor = 0;
        for (int i = 0; i < layerCount; ++i) {
            if (!TerrainLayerDrawnOn(*layers->GetLayer(i), patch)) continue;
            // Slots follow the order of the layers present on the patch, not their numbers: layers
            // 0, 2 and 5 use slots 0, 1 and 2. There are four slots, so a fifth present layer is
            // counted but not drawn.
            const int cursor = patch->m_LayerCursor++;
            if (cursor >= 4) continue;
            bindPatch(patch);
            bindLayer(i, kTerrainParamLayer);
            shader->SetTexture(kTerrainParamAlpha, layers->GetAlphaTexture(i));
            DrawSlot(patch, patch->m_Slots[static_cast<size_t>(cursor)], passes);
        }
    }

    passes = shaders->SelectTechnique({nullptr, kTerrainLightMapFog, ""});
    if (HalixPixelTexture* colour = m_pPage->GetColorTexture())
        shader->SetTexture(kTerrainParamBase, colour->GetTexture());
    for (TerrainQuadNode* patch : m_DrawList) {
        bindPatch(patch);
        DrawWholePatch(patch, passes);
    }

    float r = 0, g = 0, b = 0;
    system->GetDevice()->GetFogColour(&r, &g, &b);
    // The device's colour runs from 0 to 255 and the shader takes 0 to 1, so 51 becomes 0.2.
    const float fog[4] = {std::clamp(r / 255.0f, 0.0f, 1.0f), std::clamp(g / 255.0f, 0.0f, 1.0f),
                          std::clamp(b / 255.0f, 0.0f, 1.0f), 1.0f};
    passes = shaders->SelectTechnique({nullptr, kTerrainFog, ""});
    shader->SetFloatArray(kTerrainParamFogColour, fog, 4);
    for (TerrainQuadNode* patch : m_DrawList) {
        bindPatch(patch);
        DrawWholePatch(patch, passes);
    }
    shaders->EndShader();
    // No return lies between switching fog off and this line, so later drawing finds it on again.
    d3d->SetRenderState(D3DRS_FOGENABLE, 1);
}

// Binds the extra layers of one patch and returns how many layers it has, which selects the
// technique. Texture names are numbered by position: with layers 0, 2 and 3 present, layer 2
// becomes LayerTexture1 and layer 3 LayerTexture2. Layer 0 gets just its matrix here, as the
// caller has bound its texture for all patches.
int TerrainQuadTree::SetPatchLayerTextures(TerrainQuadNode* patch) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixShader* shader = system->GetRenderResources()->GetShaderSystem()->GetCurrent();
    TerrainLayerSet* layers = m_pPage->GetLayerSet();
    TerrainSystemClass* owner = TerrainDrawOwner(m_pPage);
    const int most = owner ? owner->GetMaxLayersPerPass() : 4;
    D3DXMATRIX matrices[7];
    // The whole array is uploaded for each patch, so unused entries need a defined value.
    for (D3DXMATRIX& m : matrices) D3DXMatrixIdentity(&m);
    GetLayerTextureMatrix(0, &matrices[0]._11);
    int n = 1;
    for (int i = 1; i < layers->GetLayerCount() && n < most; ++i) {
        if (!TerrainLayerDrawnOn(*layers->GetLayer(i), patch)) continue;
        const std::string digit = std::to_string(n);
        shader->SetTextureByName(("LayerTexture" + digit).c_str(), layers->GetLayerTexture(i));
        shader->SetTextureByName(("AlphaTexture" + digit).c_str(), layers->GetAlphaTexture(i));
        GetLayerTextureMatrix(i, &matrices[n]._11);
        ++n;
    }
    shader->SetMatrixArray(kTerrainParamUVArray, matrices, 7);
    return n;
}

void TerrainQuadTree::DrawPatchesSinglePass() {
    TerrainLayerSet* layers = m_pPage->GetLayerSet();
    if (!layers || layers->GetLayerCount() == 0) return;
    Halix3DClass* system = Halix3DClass::Get();
    IDirect3DDevice9* d3d = system->GetDevice()->GetD3DDevice();
    HalixShaderSystem* shaders = system->GetRenderResources()->GetShaderSystem();
    TerrainSystemClass* owner = TerrainDrawOwner(m_pPage);
    if (!owner || !owner->GetStripBuffer()) return;
    HalixShader* shader = BeginTerrainShader(shaders);
    if (!shader) return;
    shader->SetTexture(kTerrainParamBase, layers->GetLayerTexture(0));
    if (HalixPixelTexture* colour = m_pPage->GetColorTexture())
        shader->SetTexture(kTerrainParamLightMap, colour->GetTexture());
    d3d->SetIndices(owner->GetStripBuffer());
    // Patches grouped by layer count, so that one technique serves a run of patches.
    std::vector<std::pair<int, TerrainQuadNode*>> order;
    order.reserve(m_DrawList.size());
    // The count is worked out once per patch, before sorting. Counts 3, 1, 3, 2 draw as second,
    // fourth, first, third, so near still comes before far within a group.
    for (TerrainQuadNode* patch : m_DrawList) order.emplace_back(CountPatchLayers(patch), patch);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [count, patch] : order) {
        d3d->SetStreamSource(0, patch->m_pVertexHolder->m_pBuffer->GetBuffer(), 0,
                             sizeof(TerrainPatchVertex));
        const int n = SetPatchLayerTextures(patch);
        const unsigned passes = shaders->SelectTechnique({nullptr, n, ""});
        for (unsigned p = 0; p < passes; ++p) {
            shaders->BeginPass(p, static_cast<int>(passes));
            // A strip of 604 indices holds 602 triangles, as each index after the second adds one.
            d3d->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(patch->m_Range.m_FirstVertex),
                                      289,
                                      static_cast<UINT>(owner->GetStripBase() + patch->m_Range.m_StartIndex),
                                      kPatchStripLength - 2);
        }
    }
    shaders->EndShader();
}
