#include "anim/HalixShaderMesh.h"

#include <algorithm>
#include <cstring>

#include "anim/CRenderControl.h"
#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixMesh.h"
#include "anim/HalixModel.h"
#include "anim/HalixRenderItem.h"
#include "anim/HalixRenderer.h"
#include "anim/HalixSkeleton.h"
#include "anim/HalixSubmesh.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixFrustum.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixVertexBuffer.h"

namespace {

constexpr const char* kShaderMeshSource = "Actor/ShaderMesh";
constexpr int kShaderMeshColourParameter = 38;

// Shared by all instances, main thread only.
D3DXMATRIX g_ShaderMeshPalette[HalixShaderMesh::kPaletteSize];
D3DXMATRIX g_ShaderMeshOrientation;

void ShaderMeshReportMissing(ResHandle handle, int line) {
    ReportResourcePointerNull(handle, kShaderMeshSource, line);
}

bool ShaderMeshTypeIn(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

HalixTechniqueRequest ShaderMeshTechnique(const HalixRenderItem& item) {
    HalixTechniqueRequest request;
    request.material = &item.data;
    return request;
}

bool ShaderMeshSkinned(const HalixActorInst* actor) {
    return actor && actor->GetCore() && actor->GetCore()->IsSkinned();
}

}  // namespace

HalixShaderMesh::HalixShaderMesh(Halix3DClass* system) : m_3D(system) {
    for (D3DXMATRIX& m : g_ShaderMeshPalette) D3DXMatrixIdentity(&m);
    D3DXQUATERNION q;
    D3DXQuaternionRotationYawPitchRoll(&q, 0.0f, 1.5707963f, 0.0f);
    D3DXMatrixRotationQuaternion(&g_ShaderMeshOrientation, &q);
}

HalixShaderMesh::~HalixShaderMesh() = default;

HalixShaderMesh* HalixShaderMesh::GetInstance(const Halix3DClass* system) {
    if (!system) system = Halix3DClass::Get();
    return system ? dynamic_cast<HalixShaderMesh*>(system->GetMeshQueue()) : nullptr;
}

bool HalixShaderMesh::ShaderPath() const {
    HalixD3DDevice* device = m_3D ? m_3D->GetDevice() : nullptr;
    return device && device->SupportsShaderModel2() && !device->IsGeForceFX5200();
}

int HalixShaderMesh::GetMaxBones() const {
    return ShaderPath() ? 30 : 20;
}

bool HalixShaderMesh::DeviceLost() const {
    HalixD3DDevice* device = m_3D ? m_3D->GetDevice() : nullptr;
    return !device || device->IsLost();
}

int HalixShaderMesh::ChooseShaderType(int requested, bool skinned, bool secondUv) const {
    const bool path = ShaderPath();
    switch (requested) {
        case 0:
            if (skinned) return path ? 3 : 2;
            return secondUv ? 25 : path ? 8 : 9;
        case 5:
            return path ? 5 : 6;
        case 8:
            return path ? 8 : secondUv ? 25 : 9;
        case 9:
            return path ? 9 : secondUv ? 25 : 9;
        case 18:
            return path ? 18 : 2;
        case 19:
            return path ? 19 : 20;
        case 22:
            return secondUv ? 26 : 22;
        case 23:
            return path ? 23 : 24;
        default:
            return requested;
    }
}

bool HalixShaderMesh::Submit(HalixActorInst* actor, uint32_t alpha, uint32_t red, uint32_t green,
                             uint32_t blue, uint8_t flagA, int shaderType, int /*unused*/, uint8_t flagB,
                             bool cull) {
    if (DeviceLost() || !actor) return false;
    const bool skinned = ShaderMeshSkinned(actor);
    if (skinned && !actor->IsTransformSet()) return false;
    HalixRenderer* renderer = actor->GetRenderer();
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!renderer || !manager) return false;
    bool drawn = false;
    for (int m = 0; m < renderer->getMeshCount(); ++m) {
        HalixMesh* mesh = renderer->getMeshes()[static_cast<size_t>(m)];
        auto* core = dynamic_cast<HalixCoreMesh*>(manager->GetResource2(mesh->getCoreMeshHandle()));
        if (!core) {
            ShaderMeshReportMissing(mesh->getCoreMeshHandle(), __LINE__);
            continue;
        }
        if (shaderType != 22 && shaderType != 26 && cull && IsCulled(actor, core)) continue;
        drawn = true;
        for (int s = 0; s < mesh->getSubmeshCount(); ++s) {
            if (!renderer->selectSubmesh(m, s)) continue;
            HalixSubmesh* submesh = renderer->getCurrentSubmesh();
            HalixCoreSubmesh* coreSubmesh = core->getCoreSubmesh(submesh->getIndex());
            HalixRenderItem* item = submesh->getRenderItem();
            if (!coreSubmesh || !item) continue;
            item->data.noShadow = flagB;
            item->data.colour[0] = static_cast<float>(red) / 255.0f;
            item->data.colour[1] = static_cast<float>(green) / 255.0f;
            item->data.colour[2] = static_cast<float>(blue) / 255.0f;
            item->data.colour[3] = static_cast<float>(alpha) / 255.0f;
            item->data.useS = flagA;
            item->shaderType = ChooseShaderType(shaderType, skinned, coreSubmesh->HasSecondUv() != 0);
            item->level = 0;
            if (item->data.useA == 1 || alpha != 255)
                m_AlphaList.push_back(item);
            else
                Enqueue(item, coreSubmesh);
        }
    }
    return drawn;
}

bool HalixShaderMesh::IsCulled(HalixActorInst* actor, HalixCoreMesh* mesh) const {
    if (ShaderMeshSkinned(actor) && (static_cast<uint32_t>(actor->GetId()) >> 16) != 0x0016) return false;
    HalixCamera* camera = m_3D ? m_3D->GetCamera() : nullptr;
    if (!camera || !mesh) return false;
    const D3DXMATRIX world = g_ShaderMeshOrientation * actor->GetWorldMatrix();
    D3DXVECTOR3 a, b;
    D3DXVec3TransformCoord(&a, &mesh->GetBounds()[0], &world);
    D3DXVec3TransformCoord(&b, &mesh->GetBounds()[1], &world);
    const D3DXVECTOR3 centre = (a + b) * 0.5f;
    const D3DXVECTOR3 diagonal = b - a;
    const float radius = D3DXVec3Length(&diagonal) * 0.5f;
    const float c[3] = {centre.x, centre.y, centre.z};
    return camera->GetFrustum()->CullSphere(6, c, radius) == 2;
}

void HalixShaderMesh::Enqueue(HalixRenderItem* item, HalixCoreSubmesh* submesh) {
    m_OpaqueQueue[item->shaderType][submesh][item->data.texture0].push_back(item);
}

int HalixShaderMesh::DrawChunks(HalixRenderItem& item, HalixCoreSubmesh& submesh, unsigned passes,
                                const void*& lastSkin68, const void*& lastSkin52) {
    HalixShaderSystem* shaders = m_3D->GetRenderResources()->GetShaderSystem();
    IDirect3DDevice9* d3d = m_3D->GetDevice()->GetD3DDevice();
    HalixActorInst* owner = item.owner;
    HalixSubmesh* instance = item.submesh;
    const bool skinned = ShaderMeshSkinned(owner);
    const bool path = ShaderPath();
    HalixSkeleton* skeleton = owner && owner->GetModel() ? owner->GetModel()->GetSkeletonInstance() : nullptr;
    D3DXMATRIX relative = owner ? owner->GetWorldMatrix() : D3DXMATRIX();
    if (HalixCamera* camera = m_3D->GetCamera()) {
        relative._41 -= camera->GetEyePosition()->x;
        relative._42 -= camera->GetEyePosition()->y;
        relative._43 -= camera->GetEyePosition()->z;
    }
    const int level = std::clamp(item.level, 0, HalixCoreSubmesh::kLevels - 1);
    int triangles = 0;
    for (HalixMeshChunk* chunk : submesh.m_Chunks[level]) {
        if (!chunk) continue;
        if (skinned) {
            // Damaged data must not write past the shared palette nor index past the skeleton.
            const int count = std::clamp(chunk->m_BoneCount, 0, std::min(GetMaxBones(), kPaletteSize));
            const auto& bones = skeleton ? skeleton->getBones() : std::vector<HalixBone*>();
            for (int i = 0; i < count; ++i) {
                const int id = static_cast<size_t>(i) < chunk->m_BoneIds.size()
                                   ? chunk->m_BoneIds[static_cast<size_t>(i)]
                                   : -1;
                D3DXMATRIX m;
                if (id >= 0 && static_cast<size_t>(id) < bones.size())
                    m = bones[static_cast<size_t>(id)]->m_SkinningMatrix;
                else
                    D3DXMatrixIdentity(&m);
                g_ShaderMeshPalette[i] = ShaderMeshTypeIn(item.shaderType, {5, 6, 19, 20}) ? m : m * relative;
            }
            shaders->SetBoneMatrices(g_ShaderMeshPalette, count);
            m_LastPaletteCount = count;
        }
        float u = 0.0f, v = 0.0f;
        if (CRenderControl* control = instance ? instance->getRenderControl() : nullptr)
            control->GetUvShift(u, v);
        shaders->SetUVShift(u, v);
        HalixVertexBuffer* buffer = nullptr;
        if (skinned) {
            buffer = path ? chunk->m_ShaderBuffer : chunk->m_CompactBuffer;
            if (!buffer || !buffer->GetBuffer()) continue;
            const void*& last = path ? lastSkin68 : lastSkin52;
            if (last != buffer) {
                d3d->SetStreamSource(0, buffer->GetBuffer(), 0, path ? 68 : 52);
                last = buffer;
            }
        } else {
            buffer = chunk->m_StaticBuffer ? chunk->m_StaticBuffer : chunk->m_StaticBufferUv2;
            if (!buffer || !buffer->GetBuffer()) continue;
            d3d->SetStreamSource(0, buffer->GetBuffer(), 0, chunk->m_StaticBuffer ? 36 : 44);
        }
        if (!chunk->m_IndexBuffer) continue;
        d3d->SetIndices(chunk->m_IndexBuffer);
        const UINT count = static_cast<UINT>(chunk->m_IndexCount / 3);
        for (unsigned p = 0; p < passes; ++p) {
            shaders->BeginPass(p, static_cast<int>(passes));
            d3d->DrawIndexedPrimitive(
                D3DPT_TRIANGLELIST, chunk->m_BaseVertexIndex, static_cast<UINT>(chunk->m_FirstVertex),
                static_cast<UINT>(chunk->m_VertexCount), static_cast<UINT>(chunk->m_StartIndex), count);
            triangles += static_cast<int>(count);
        }
    }
    return triangles;
}

void HalixShaderMesh::RenderOpaque() {
    if (m_OpaqueQueue.empty()) return;
    if (DeviceLost() || !m_3D->GetRenderResources() || !m_3D->GetRenderResources()->GetShaderSystem()) {
        m_OpaqueQueue.clear();
        return;
    }
    m_TriangleCount = 0;
    HalixShaderSystem* shaders = m_3D->GetRenderResources()->GetShaderSystem();
    for (auto& [type, submeshes] : m_OpaqueQueue) {
        shaders->SelectShader(type);
        shaders->ApplyVertexDeclaration();
        const void* lastSkin68 = nullptr;
        const void* lastSkin52 = nullptr;
        D3DXMATRIX lastWorld;
        D3DXMatrixIdentity(&lastWorld);
        for (auto& [coreSubmesh, textures] : submeshes) {
            bool typeSet = false;
            for (auto& [texture, items] : textures) {
                bool materialSet = false;
                bool techniqueSet = false;
                unsigned passes = 0;
                const HalixRenderItem* previous = nullptr;
                for (HalixRenderItem* item : items) {
                    if (!techniqueSet || (previous && (previous->data.useC != item->data.useC ||
                                                       previous->data.useR != item->data.useR ||
                                                       previous->data.noShadow != item->data.noShadow))) {
                        passes = shaders->SelectTechnique(ShaderMeshTechnique(*item));
                        techniqueSet = true;
                    }
                    previous = item;
                    if (item->owner &&
                        std::memcmp(&item->owner->GetWorldMatrix(), &lastWorld, sizeof lastWorld) != 0) {
                        lastWorld = item->owner->GetWorldMatrix();
                        shaders->SetTransformParameters(lastWorld);
                    }
                    if (!typeSet) {
                        shaders->SetTypeParameters();
                        typeSet = true;
                    }
                    if (!materialSet) {
                        shaders->SetMaterial(&item->data);
                        materialSet = true;
                    }
                    if (item->submesh && item->submesh->getRenderKey() == 0 && item->submesh->getMesh())
                        item->submesh->getMesh()->stampRenderKey(item->owner);
                    if (!ShaderMeshTypeIn(type, {19, 20, 22, 26}))
                        if (HalixShader* shader = shaders->GetCurrent())
                            shader->SetFloatArray(kShaderMeshColourParameter, item->data.colour, 4);
                    m_TriangleCount += DrawChunks(*item, *coreSubmesh, passes, lastSkin68, lastSkin52);
                }
                items.clear();
            }
        }
    }
    shaders->EndShader();
    m_OpaqueQueue.clear();
}

void HalixShaderMesh::RenderAlpha() {
    if (m_AlphaList.empty()) return;
    if (DeviceLost() || !m_3D->GetRenderResources() || !m_3D->GetRenderResources()->GetShaderSystem()) {
        m_AlphaList.clear();
        return;
    }
    HalixShaderSystem* shaders = m_3D->GetRenderResources()->GetShaderSystem();
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    int lastType = -1;
    const void* lastSkin68 = nullptr;
    const void* lastSkin52 = nullptr;
    for (HalixRenderItem* item : m_AlphaList) {
        if (!item->submesh || !manager) continue;
        const ResHandle meshHandle = item->submesh->getCoreMeshHandle();
        auto* core = dynamic_cast<HalixCoreMesh*>(manager->GetResource2(meshHandle));
        if (!core) {
            ShaderMeshReportMissing(meshHandle, __LINE__);
            continue;
        }
        HalixCoreSubmesh* coreSubmesh = core->getCoreSubmesh(item->submesh->getIndex());
        if (!coreSubmesh) {
            HalixException(10, "Invalid Pointer!", "no function info", kShaderMeshSource, __LINE__);
            continue;
        }
        if (item->shaderType != lastType) {
            shaders->SelectShader(item->shaderType);
            shaders->ApplyVertexDeclaration();
            shaders->SetTypeParameters();
            lastType = item->shaderType;
            lastSkin68 = lastSkin52 = nullptr;
        }
        const unsigned passes = shaders->SelectTechnique(ShaderMeshTechnique(*item));
        if (item->owner) shaders->SetTransformParameters(item->owner->GetWorldMatrix());
        shaders->SetMaterial(&item->data);
        if (item->submesh->getRenderKey() == 0 && item->submesh->getMesh())
            item->submesh->getMesh()->stampRenderKey(item->owner);
        m_TriangleCount += DrawChunks(*item, *coreSubmesh, passes, lastSkin68, lastSkin52);
    }
    if (lastType != -1) shaders->EndShader();
    m_AlphaList.clear();
}
