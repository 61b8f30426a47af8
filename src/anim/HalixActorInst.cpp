/*
 * Ties one placed actor to its shared core: it owns a HalixModel with the instance's meshes, mixer
 * and skeleton, and holds the world matrix. Each Update sets the transform first and then advances
 * the mixer by the time since the last call, while Render hands the actor to the shared shader
 * mesh. Most calls go through to the model, its mixer or its renderer. Since Release drops the
 * model but leaves the object alive, those pointers are tested before use.
 */
#include "anim/HalixActorInst.h"

#include <algorithm>
#include <cctype>

#include "anim/HalixActorCoreClass.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixMesh.h"
#include "anim/HalixMixer.h"
#include "anim/HalixModel.h"
#include "anim/HalixRenderItem.h"
#include "anim/HalixRenderer.h"
#include "anim/HalixShaderMesh.h"
#include "anim/HalixSkeleton.h"
#include "anim/HalixSubmesh.h"
#include "core/HalixResourceManager.h"
#include "core/PerformanceTime.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixProjectedShadow.h"

namespace {
// Changes only ASCII a to z, whatever the locale, so other bytes in a name stay as they are.
void ActorInstUpperCase(std::string& name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}
}  // namespace

HalixActorInst::HalixActorInst(HalixActorCoreClass* core, Halix3DClass* system, int32_t id, bool withShadow)
    : m_Id(id), m_Core(core), m_3D(system) {
    D3DXMatrixIdentity(&m_World);
    m_Model = std::make_unique<HalixModel>();
    m_Model->SetSkinned(core ? core->IsSkinned() : 0);
    m_Model->create(core ? core->GetCoreModel() : nullptr);
    // Meshes are attached before the skinning data is built below, so that the build finds them in
    // the renderer.
    AttachCoreMeshes();
    if (withShadow)
        if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
            m_Shadow = manager->Take<HalixProjectedShadow>(HalixResourceManager::kPoolProjectedShadow);
    // Only skinned actors take a render id of their own.
    if (core && core->IsSkinned()) m_RenderId = HalixNextRenderId();
    if (HalixRenderer* renderer = m_Model->getRenderer()) renderer->BuildAllSkinningRenderData(this);
    m_TransformSet = 0;
}

HalixActorInst::~HalixActorInst() {
    Release();
}

void HalixActorInst::AttachCoreMeshes() {
    HalixRenderer* renderer = m_Model->getRenderer();
    HalixCoreModel* core = m_Model->getCoreModel();
    if (renderer && core) {
        for (int i = 0; i < core->GetReadyMeshCount(); ++i)
            renderer->attachMeshByString(core->getCoreMeshHandle(i));
        m_Model->ApplyMaterialReplacements();
    }
    // Starts the clock here, so the first Advance measures from this moment and not from zero,
    // which would make the animation leap.
    m_LastUpdateTime = GetPerformanceTime();
}

// Pointers are cleared as they are released, so a second call does nothing; the destructor relies
// on this after an explicit Release.
void HalixActorInst::Release() {
    if (m_Shadow) {
        // The target is released while the actor still holds the shadow; after the next line it
        // belongs to the pool again.
        m_Shadow->ReleaseTarget();
        GiveBackToPool(HalixResourceManager::kPoolProjectedShadow, m_Shadow);
        m_Shadow = nullptr;
    }
    if (m_Model) {
        m_Model->destroy();
        m_Model.reset();
    }
    m_ExtraRecords.reset();
}

void HalixActorInst::SetTransform(float x, float y, float z, float pitch, float yaw, float roll, float nx,
                                  float ny, float nz, float scale) {
    D3DXQUATERNION q0;
    // A fixed turn of -90 degrees about x that brings the model's z axis upright: (0, 0, 1)
    // becomes (0, 1, 0). Both branches apply it before the actor's own rotation.
    D3DXQuaternionRotationYawPitchRoll(&q0, 0.0f, -1.5707964f, 0.0f);
    D3DXMATRIX scaling, rotation, translation;
    D3DXMatrixScaling(&scaling, scale, scale, scale);
    D3DXMatrixTranslation(&translation, x, y, z);
    // A zero normal means no ground alignment; Update passes zeros to get this branch.
    if (nx == 0.0f && ny == 0.0f && nz == 0.0f) {
        D3DXQUATERNION q;
        D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, roll);
        D3DXMATRIX r0;
        D3DXMatrixRotationQuaternion(&r0, &q0);
        D3DXMatrixRotationQuaternion(&rotation, &q);
        // With row vectors the leftmost matrix acts first: upright turn, scale, rotation, then
        // translation. Putting the translation earlier would scale and rotate the position too.
        m_World = r0 * (scaling * rotation * translation);
    } else {
        D3DXMATRIX m;
        // The angles are negated because the basis is built in the columns of the inverse rotation
        // and transposed back below.
        D3DXMatrixRotationYawPitchRoll(&m, -yaw, -pitch, -roll);
        D3DXVECTOR3 c(m._11, m._21, m._31), a(m._12, m._22, m._32), b(m._13, m._23, m._33);
        D3DXVec3Normalize(&c, &c);
        D3DXVec3Normalize(&a, &a);
        D3DXVec3Normalize(&b, &b);
        D3DXVECTOR3 n(nx, ny, nz);
        if (D3DXVec3Length(&n) != 0.0f) D3DXVec3Normalize(&n, &n);
        // Removes from the normal its part along c, so the actor tilts with the ground while its
        // side axis c stays where the angles put it. With yaw only and normal (0, 1, 0), f equals
        // a and the result matches the branch without a normal.
        D3DXVECTOR3 f = a * D3DXVec3Dot(&a, &n) + b * D3DXVec3Dot(&b, &n);
        if (D3DXVec3Length(&f) != 0.0f) D3DXVec3Normalize(&f, &f);
        D3DXVECTOR3 g;
        D3DXVec3Cross(&g, &c, &f);
        D3DXMATRIX columns;
        D3DXMatrixIdentity(&columns);
        columns._11 = c.x, columns._21 = c.y, columns._31 = c.z;
        columns._12 = f.x, columns._22 = f.y, columns._32 = f.z;
        columns._13 = g.x, columns._23 = g.y, columns._33 = g.z;
        D3DXMATRIX inverse;
        // For a rotation matrix the transpose is the inverse, so no general inversion is needed.
        D3DXMatrixTranspose(&inverse, &columns);
        D3DXQUATERNION q1, q;
        D3DXQuaternionRotationMatrix(&q1, &inverse);
        // D3DX multiplies quaternions in the order they are applied: q0 first, then the
        // ground-aligned rotation.
        D3DXQuaternionMultiply(&q, &q0, &q1);
        D3DXMatrixRotationQuaternion(&rotation, &q);
        m_World = scaling * rotation * translation;
    }
    D3DXVECTOR3 eye(0, 0, 0);
    if (m_3D && m_3D->GetCamera()) eye = *m_3D->GetCamera()->GetEyePosition();
    D3DXMATRIX inverseWorld;
    // Stores the camera position in model space, with the world origin standing in when there is
    // no camera. A world matrix that cannot be inverted, such as one with scale 0, leaves the
    // previous value.
    if (D3DXMatrixInverse(&inverseWorld, nullptr, &m_World))
        D3DXVec3TransformCoord(&m_CameraInModel, &eye, &inverseWorld);
    m_TransformSet = 1;
}

// With updatePose false the old transform stays, but the animation clock still runs. The speed
// argument has no effect.
bool HalixActorInst::Update(float x, float y, float z, float pitch, float yaw, float roll, bool updatePose,
                            float /*speed*/, float timeScale, float scale) {
    if (updatePose) SetTransform(x, y, z, pitch, yaw, roll, 0, 0, 0, scale);
    return Advance(updatePose, timeScale);
}

bool HalixActorInst::UpdateOnGround(float x, float y, float z, float pitch, float yaw, float roll, float nx,
                                    float ny, float nz, bool updatePose, float /*speed*/, float timeScale,
                                    float scale) {
    if (updatePose) SetTransform(x, y, z, pitch, yaw, roll, nx, ny, nz, scale);
    return Advance(updatePose, timeScale);
}

// Returns the mixer's result, or true when there is no mixer.
bool HalixActorInst::Advance(bool updatePose, float timeScale) {
    HalixMixer* mixer = m_Model ? m_Model->GetMixer() : nullptr;
    if (!mixer) return true;
    ShowPendingDamagedDataBox();
    const double now = GetPerformanceTime();
    SetEngineTime(now);
    const double elapsed = now - m_LastUpdateTime;
    // Stored on every call, so elapsed covers just the gap since the last one. The scale applies
    // to that gap alone: 0.02 s at timeScale 0.5 moves the mixer by 0.01 s.
    m_LastUpdateTime = now;
    const bool ended = mixer->Update(elapsed * timeScale, updatePose);
    // Marks the actor as posed only once a transform is set and the mixer has a track to pose
    // from; nothing here clears the mark again.
    if (updatePose && m_TransformSet && !mixer->GetTracks().empty()) m_Posed = 1;
    return ended;
}

void HalixActorInst::PlayAnimationById(int animation, uint8_t loop, int /*ignored*/, bool keep,
                                       int startFrame, int endFrame, float speed, double blendTime) {
    if (HalixMixer* mixer = m_Model ? m_Model->GetMixer() : nullptr)
        mixer->Play(animation, 0, keep, blendTime, loop, startFrame, endFrame, speed);
}

// Returns true even without a mixer, so the result does not tell whether the animation started.
bool HalixActorInst::PlayAnimation(const std::string& name, uint8_t loop, int /*ignored*/, bool keep,
                                   int startFrame, int endFrame, float speed, double blendTime) {
    if (HalixMixer* mixer = m_Model ? m_Model->GetMixer() : nullptr)
        mixer->PlayByName(name, keep, blendTime, loop, startFrame, endFrame, speed);
    return true;
}

void HalixActorInst::PlayAnimationLayer(const std::string& name, uint8_t loop, float speed) {
    if (HalixMixer* mixer = m_Model ? m_Model->GetMixer() : nullptr) mixer->PlayLayer(name, loop, speed);
}

float HalixActorInst::GetAnimationProgress(const std::string& name) const {
    HalixMixer* mixer = m_Model ? m_Model->GetMixer() : nullptr;
    if (!mixer || !m_Model->getCoreModel()) return 0.0f;
    return mixer->GetPlayPercent(m_Model->getCoreModel()->GetAnimationId(name));
}

void HalixActorInst::SetMixerResourceMode(uint8_t mode) {
    if (HalixMixer* mixer = m_Model ? m_Model->GetMixer() : nullptr) mixer->SetCachedLookup(mode != 0);
}

// Works only for skinned actors, as it writes to this instance's own bone and not to the shared
// core. Switching the override off clears just the flag; the last rotation stays stored.
bool HalixActorInst::SetBoneRotationOverride(bool enable, const std::string& bone,
                                             const D3DXQUATERNION& rotation) {
    if (!m_Core || !m_Core->IsSkinned() || !m_Model) return false;
    HalixSkeleton* skeleton = m_Model->GetSkeletonInstance();
    HalixBone* b = skeleton ? skeleton->getBoneByName(bone) : nullptr;
    if (!b) return false;
    b->m_OverrideFlag = enable ? 1 : 0;
    if (enable) b->m_OverrideRotation = rotation;
    return true;
}

bool HalixActorInst::GetBonePosition(const std::string& bone, D3DXVECTOR3* out) const {
    if (!m_Model || !out) return false;
    D3DXVECTOR3 p;
    // A skinned actor reads the bone of its own skeleton instance. Others read the core skeleton,
    // which is shared, so their answer changes only with the world matrix.
    if (m_Core && m_Core->IsSkinned()) {
        HalixSkeleton* skeleton = m_Model->GetSkeletonInstance();
        HalixBone* b = skeleton ? skeleton->getBoneByName(bone) : nullptr;
        if (!b) return false;
        p = b->m_AbsoluteTranslation;
    } else {
        HalixCoreModel* core = m_Model->getCoreModel();
        HalixCoreSkeleton* skeleton = core ? core->GetCoreSkeleton() : nullptr;
        HalixCoreBone* b = skeleton ? skeleton->getCoreBoneByName(bone) : nullptr;
        if (!b) return false;
        p = b->m_AbsoluteTranslation;
    }
    // Bone x is mirrored before the world matrix is applied: (2, 3, 4) goes in as (-2, 3, 4). On
    // every failure path out is left unwritten.
    const D3DXVECTOR3 mirrored(-p.x, p.y, p.z);
    D3DXVec3TransformCoord(out, &mirrored, &m_World);
    return true;
}

bool HalixActorInst::Render(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue, uint8_t flagA,
                            int shaderType, int unused, uint8_t flagB, bool cull) {
    HalixShaderMesh* meshes = HalixShaderMesh::GetInstance(m_3D);
    return meshes && meshes->Submit(this, alpha, red, green, blue, flagA, shaderType, unused, flagB, cull);
}

bool HalixActorInst::Render() {
    return Render(255, 255, 255, 255, 1, 0, 0, 0, true);
}

// Raises the caller's own string to upper case, so the change is visible after the call, even when
// attaching fails.
bool HalixActorInst::AttachMesh(std::string& name) {
    ActorInstUpperCase(name);
    HalixRenderer* renderer = GetRenderer();
    HalixMesh* mesh = renderer ? renderer->attachMeshByString(name) : nullptr;
    if (!mesh) return false;
    // A mesh attached after construction still needs its textures bound for this actor.
    mesh->bindMaterialTextures(this);
    return true;
}

bool HalixActorInst::DetachMesh(std::string& name) {
    ActorInstUpperCase(name);
    HalixRenderer* renderer = GetRenderer();
    return renderer && renderer->detachMesh(name);
}

void HalixActorInst::DetachAllMeshes() {
    if (HalixRenderer* renderer = GetRenderer()) renderer->clearMeshes();
}

// Unlike AttachMesh and DetachMesh, this passes the name on in the case it was given.
bool HalixActorInst::ResetMesh(const std::string& name) {
    HalixRenderer* renderer = GetRenderer();
    return renderer && renderer->resetMesh(name, this);
}

bool HalixActorInst::ChangeMaterial(const std::string& oldName, const std::string& newName) {
    return m_Model && m_Model->ChangeMaterial(this, oldName, newName);
}

void HalixActorInst::SetMaterialUvShift(const std::string& name, float uSpeed, float vSpeed) {
    if (m_Model) m_Model->SetMaterialUvShift(name, uSpeed, vSpeed);
}

void HalixActorInst::RefreshMeshes() {
    if (HalixRenderer* renderer = GetRenderer()) renderer->BuildAllSkinningRenderData(this);
}

// Looks up each mesh and texture the actor uses so that it gets reloaded where needed, then lets
// go again. Every successful FindOrReloadResource is paired with one ReleaseResource; a failed one
// must not be released.
void HalixActorInst::TouchResources() {
    HalixRenderer* renderer = GetRenderer();
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!renderer || !manager) return;
    for (int i = 0; i < renderer->getMeshCount(); ++i) {
        const int n = renderer->getSubmeshCount(i);
        const ResHandle meshHandle = renderer->getMeshes()[static_cast<size_t>(i)]->getCoreMeshHandle();
        // The mesh is held until its submeshes are done, so it is not released while their
        // textures are being looked up.
        const bool held = manager->FindOrReloadResource(meshHandle) != nullptr;
        for (int j = 0; j < n; ++j) {
            // Selecting comes first because getCurrentSubmesh returns the submesh chosen here.
            if (!renderer->selectSubmesh(i, j)) continue;
            HalixRenderItem* item = renderer->getCurrentSubmesh()->getRenderItem();
            if (!item) continue;
            for (ResHandle h :
                 {item->data.texture0, item->data.texture2, item->data.texture1, item->data.texture3}) {
                if (h.IsNull()) continue;
                if (manager->FindOrReloadResource(h)) manager->ReleaseResource(h);
            }
        }
        if (held) manager->ReleaseResource(meshHandle);
    }
}

HalixRenderer* HalixActorInst::GetRenderer() const {
    return m_Model ? m_Model->getRenderer() : nullptr;
}

// The setters count from 1 and the array from 0, so factor 1 is m_Factors[0]. Without a renderer
// the value is dropped, not kept for later.
void HalixActorInst::SetRendererFactor1(float value) {
    if (HalixRenderer* r = GetRenderer()) r->m_Factors[0] = value;
}
void HalixActorInst::SetRendererFactor2(float value) {
    if (HalixRenderer* r = GetRenderer()) r->m_Factors[1] = value;
}
void HalixActorInst::SetRendererFactor3(float value) {
    if (HalixRenderer* r = GetRenderer()) r->m_Factors[2] = value;
}
