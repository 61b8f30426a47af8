/*
 * Carries the actor layer's calls over to the model library, turning vectors, flags and names into
 * the arguments its cores and instances take. CreateCore loads a shared core and keeps it in a
 * list the port owns, CreateInstance builds a drawable instance on such a core, and the remaining
 * calls query, animate, place or draw that instance. Cores are handed out as plain pointers the
 * caller must not delete, while an instance belongs to the caller until it goes to
 * DestroyInstance. A null core or instance is accepted and yields a neutral answer: false, zero,
 * -1, null or an empty list.
 */
#include "entity/HalixActorModelPort.h"

#include <new>

#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixMesh.h"
#include "anim/HalixRenderer.h"
#include "core/HalixResourceManager.h"

HalixActorModelPort::HalixActorModelPort(Halix3DClass* system) : m_p3D(system) {}

HalixActorModelPort::~HalixActorModelPort() {
    // Uninstalls only itself: if another port has been installed since, that one stays in place.
    if (ActorModelPort::Get() == this) ActorModelPort::Install(nullptr);
}

HalixActorCoreClass* HalixActorModelPort::CreateCore(const ActorCoreLoadArgs& args) {
    // A model that fails to load still yields a core: the layer reports it and the actor draws nothing.
    // Static parts load unskinned.
    std::unique_ptr<HalixActorCoreClass> core(new (std::nothrow) HalixActorCoreClass(
        args.m_ModelName, args.m_Folder, HalixActorCoreClass::TextureList{}, m_p3D, args.m_TemplateCategory,
        false, args.m_Static ? 0 : 1));
    // A failed allocation leaves here, before the lock, so the list never holds a null core.
    if (!core) return nullptr;
    // The lock covers only the list, not the construction above, so a slow load does not block
    // other threads adding cores.
    std::lock_guard lock(m_CoreLock);
    m_Cores.push_back(std::move(core));
    // This is the address of the core itself, not of its list slot, so it stays valid when the
    // list grows and moves its entries.
    return m_Cores.back().get();
}

ActorBounds HalixActorModelPort::GetCoreBounds(HalixActorCoreClass* core) {
    // A null core returns the bounds as ActorBounds initializes them.
    ActorBounds b;
    if (!core) return b;
    b.m_BoxMin = core->GetCollisionBox1().minimum;
    b.m_BoxMax = core->GetCollisionBox1().maximum;
    b.m_CollMin = core->GetCollisionBox2().minimum;
    b.m_CollMax = core->GetCollisionBox2().maximum;
    return b;
}

HalixActorInst* HalixActorModelPort::CreateInstance(HalixActorCoreClass* core, uint32_t typeWord,
                                                    bool projectedShadow) {
    if (!core) return nullptr;
    // The type word keeps its 32 bits but becomes signed, so a word with the top bit set arrives
    // negative. The result is null when memory runs out.
    return new (std::nothrow) HalixActorInst(core, m_p3D, static_cast<int32_t>(typeWord), projectedShadow);
}

void HalixActorModelPort::DestroyInstance(HalixActorInst* inst) {
    if (!inst) return;
    inst->Release();
    delete inst;
}

void HalixActorModelPort::SetMixerEnabled(HalixActorInst* inst, bool on) {
    if (inst) inst->SetMixerResourceMode(on ? 1 : 0);
}

void HalixActorModelPort::TouchResources(HalixActorInst* inst) {
    if (inst) inst->TouchResources();
}

bool HalixActorModelPort::SetBoneYaw(HalixActorInst* inst, const std::string& bone, bool on, float yaw) {
    if (!inst) return false;
    // The identity rotation is what gets passed when the override is switched off.
    D3DXQUATERNION rotation(0.0f, 0.0f, 0.0f, 1.0f);
    // The angle is in radians about the vertical axis: a yaw of 1.5708 gives roughly (0, 0.707, 0,
    // 0.707).
    if (on) D3DXQuaternionRotationYawPitchRoll(&rotation, yaw, 0.0f, 0.0f);
    return inst->SetBoneRotationOverride(on, bone, rotation);
}

void HalixActorModelPort::AdvanceByElapsed(HalixActorInst* inst, bool updatePose, float speed) {
    if (inst) inst->Advance(updatePose, speed);
}

bool HalixActorModelPort::GetBonePosition(HalixActorInst* inst, const std::string& bone, D3DXVECTOR3* out) {
    return inst && out && inst->GetBonePosition(bone, out);
}

void HalixActorModelPort::SetOverlayAnimation(HalixActorInst* inst, const std::string& name, float weight) {
    if (inst) inst->PlayAnimationLayer(name, 1, weight);
}

bool HalixActorModelPort::HasAnimation(HalixActorInst* inst, const std::string& name) {
    HalixActorCoreClass* core = inst ? inst->GetCore() : nullptr;
    HalixCoreModel* model = core ? core->GetCoreModel() : nullptr;
    // Animation ids start at 0, so a negative id means the model has no animation of that name.
    return model && model->GetAnimationId(name) >= 0;
}

int HalixActorModelPort::GetAnimationResourceState(HalixActorInst* inst, const std::string& name) {
    HalixActorCoreClass* core = inst ? inst->GetCore() : nullptr;
    HalixCoreModel* model = core ? core->GetCoreModel() : nullptr;
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    // The name is checked before its handle is fetched. -1 stands for no model, no resource
    // manager, an unknown name or, below, a handle without a resource, so the caller cannot tell
    // these apart.
    if (!model || !resources || model->GetAnimationId(name) < 0) return -1;
    HalixResource* resource = resources->GetResource3(model->GetAnimationHandle(name));
    return resource ? resource->GetLoadState() : -1;
}

bool HalixActorModelPort::PlayAnimation(HalixActorInst* inst, const std::string& name, bool loop,
                                        float blend) {
    // A name the model lacks plays nothing: false lets the caller fall back, and no end will come.
    return inst && HasAnimation(inst, name) &&
           inst->PlayAnimation(name, loop ? 1 : 0, 1, false, 0, -1, 1.0f, blend);
}

bool HalixActorModelPort::PlayFirstAnimation(HalixActorInst* inst, bool loop, float blend) {
    HalixActorCoreClass* core = inst ? inst->GetCore() : nullptr;
    HalixCoreModel* model = core ? core->GetCoreModel() : nullptr;
    // A model can only come from a valid instance, so this check also covers a null one. The empty
    // test guarantees that id 0 exists.
    if (!model || model->GetAnimations().empty()) return false;
    inst->PlayAnimationById(0, loop ? 1 : 0, 1, false, 0, -1, 1.0f, blend);
    // Reports that there was an animation to start; unlike PlayAnimation, it does not pass on a
    // result from the instance.
    return true;
}

void HalixActorModelPort::ResetRenderData(HalixActorInst* inst) {
    HalixRenderer* renderer = inst ? inst->GetRenderer() : nullptr;
    if (!renderer) return;
    for (HalixMesh* mesh : renderer->getMeshes()) {
        // Materials are assigned before textures are bound, so the binding works on the fresh
        // assignment.
        mesh->assignMaterials();
        mesh->bindMaterialTextures(inst);
    }
}

void HalixActorModelPort::RefreshMeshes(HalixActorInst* inst) {
    if (inst) inst->RefreshMeshes();
}

float HalixActorModelPort::GetAnimationProgress(HalixActorInst* inst, const std::string& name) {
    return inst ? inst->GetAnimationProgress(name) : 0.0f;
}

bool HalixActorModelPort::FindAnimationEvent(HalixActorInst* inst, const std::string& animation,
                                             const std::string& event, std::vector<float>& values) {
    HalixActorCoreClass* core = inst ? inst->GetCore() : nullptr;
    const std::vector<float>* found = core ? core->FindAnimationEvent(animation, event) : nullptr;
    // When the event is not found the caller's values stay untouched; when it is, they are
    // replaced, not appended to.
    if (!found) return false;
    values = *found;
    return true;
}

int HalixActorModelPort::Update(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                                bool visible, float dt, float rate, float scale) {
    // 0 therefore means either no instance or an update that returned false.
    if (!inst) return 0;
    // The instance times itself; the frame step goes in its ignored slot and the rate scales the clock.
    return inst->Update(pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, visible, dt, rate, scale) ? 1 : 0;
}

int HalixActorModelPort::UpdateOnGround(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                                        const D3DXVECTOR3& n, bool visible, float dt, float rate,
                                        float scale) {
    if (!inst) return 0;
    return inst->UpdateOnGround(pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, n.x, n.y, n.z, visible, dt, rate,
                                scale)
               ? 1
               : 0;
}

void HalixActorModelPort::Render(HalixActorInst* inst, int renderType, int alpha, int brightness) {
    if (!inst) return;
    // Special passes (any other render type than the plain and the highlight ones) draw unlit.
    const uint8_t lit = renderType == 0 || renderType == 23 ? 1 : 0;
    // One brightness feeds all three colour channels, so shading stays grey: 128 gives 128, 128,
    // 128. It must not be negative, as the cast would turn -1 into 4294967295.
    const uint32_t b = static_cast<uint32_t>(brightness);
    inst->Render(static_cast<uint32_t>(alpha), b, b, b, lit, renderType, 0, 0, true);
}

bool HalixActorModelPort::GetWorldMatrix(HalixActorInst* inst, D3DXMATRIX* out) {
    // On false the caller's matrix is left as it was.
    if (!inst || !out) return false;
    *out = inst->GetWorldMatrix();
    return true;
}

HalixProjectedShadow* HalixActorModelPort::GetProjectedShadow(HalixActorInst* inst) {
    return inst ? inst->GetShadow() : nullptr;
}

bool HalixActorModelPort::AttachMesh(HalixActorInst* inst, const std::string& mesh) {
    return inst && inst->AttachMesh(mesh);
}

bool HalixActorModelPort::LoadMesh(HalixActorInst* inst, const std::string& mesh) {
    return inst && inst->ResetMesh(mesh);
}

bool HalixActorModelPort::DetachMesh(HalixActorInst* inst, const std::string& mesh) {
    return inst && inst->DetachMesh(mesh);
}

std::vector<std::string> HalixActorModelPort::GetMeshMaterials(HalixActorInst* inst,
                                                               const std::string& mesh) {
    std::vector<std::string> names;
    HalixRenderer* renderer = inst ? inst->GetRenderer() : nullptr;
    if (!renderer) return names;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    // Each handle adds exactly one entry, so positions match the mesh's material order. A null
    // handle, or a missing manager, adds an empty string: three handles with the second null give
    // a name, an empty string and a name.
    for (const ResHandle& handle : renderer->resetMesh(mesh))
        names.push_back(manager && !handle.IsNull() ? manager->GetResourceName(handle) : std::string());
    return names;
}

bool HalixActorModelPort::ChangeMaterial(HalixActorInst* inst, const std::string& oldName,
                                         const std::string& newName) {
    return inst && inst->ChangeMaterial(oldName, newName);
}
