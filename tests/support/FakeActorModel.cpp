/*
 * Stands in for the actor model layer with plain records. Core and Inst objects are handed out
 * cast to the engine's pointer types, and I() casts instances back, so these pointers must go only
 * to this fake. Cores stay owned by the fake until it is destroyed, while an instance lives until
 * DestroyInstance. m_Lock guards the hold flags and the core list; the instance records and the
 * maps a test fills are not locked.
 */
#include "support/FakeActorModel.h"

#include <algorithm>
#include <thread>

namespace testsupport {

FakeActorModel::~FakeActorModel() {
    // A model installed later stays in place; only this object's own registration is cleared.
    if (Get() == this) Install(nullptr);
    for (Core* c : m_Cores) delete c;
}

void FakeActorModel::HoldCores(bool hold) {
    {
        // The flag changes under the lock, so a builder cannot miss the change between testing it
        // and going to sleep.
        std::lock_guard lock(m_Lock);
        m_bHoldCores = hold;
    }
    // Both holds share this condition variable, so waiters of the other hold wake too, test their
    // own flag and sleep again.
    m_HoldChanged.notify_all();
}

void FakeActorModel::HoldInstances(bool hold) {
    {
        std::lock_guard lock(m_Lock);
        m_bHoldInstances = hold;
    }
    m_HoldChanged.notify_all();
}

HalixActorCoreClass* FakeActorModel::CreateCore(const ActorCoreLoadArgs& args) {
    // The delay is slept without the lock, so that several builds can overlap in it.
    if (m_CoreDelay.count() > 0) std::this_thread::sleep_for(m_CoreDelay);
    {
        std::unique_lock lock(m_Lock);
        // Counted before the wait, so a test can see that a build has arrived while the hold keeps
        // it there. Without a hold the count drops back at once.
        ++m_CoresWaiting;
        m_HoldChanged.wait(lock, [this] { return !m_bHoldCores; });
        --m_CoresWaiting;
    }
    auto* core = new Core{args.m_ModelName, args.m_Folder};
    {
        std::lock_guard lock(m_Lock);
        m_Cores.push_back(core);
    }
    ++m_CoresBuilt;
    return reinterpret_cast<HalixActorCoreClass*>(core);
}

ActorBounds FakeActorModel::GetCoreBounds(HalixActorCoreClass*) {
    ActorBounds b;
    b.m_BoxMin = {-30, 0, -30};
    b.m_BoxMax = {30, 180, 30};
    b.m_CollMin = {-20, 0, -20};
    b.m_CollMax = {20, 170, 20};
    return b;
}

HalixActorInst* FakeActorModel::CreateInstance(HalixActorCoreClass* core, uint32_t, bool) {
    {
        std::unique_lock lock(m_Lock);
        m_HoldChanged.wait(lock, [this] { return !m_bHoldInstances; });
    }
    ++m_InstancesLive;
    auto* inst = new Inst();
    inst->core = reinterpret_cast<Core*>(core);
    return reinterpret_cast<HalixActorInst*>(inst);
}

void FakeActorModel::DestroyInstance(HalixActorInst* inst) {
    --m_InstancesLive;
    // The entry goes before the memory is freed; otherwise a new instance at the same address
    // could inherit the old shadow.
    m_Shadows.erase(inst);
    delete I(inst);
}

bool FakeActorModel::HasAnimation(HalixActorInst*, const std::string& name) {
    return m_Animations.empty() ||
           std::find(m_Animations.begin(), m_Animations.end(), name) != m_Animations.end();
}

bool FakeActorModel::PlayAnimation(HalixActorInst* inst, const std::string& name, bool loop, float) {
    // A refused animation leaves the current one and the played history unchanged.
    if (!HasAnimation(inst, name)) return false;
    I(inst)->playing = name;
    I(inst)->loop = loop;
    I(inst)->played.push_back(name);
    return true;
}

bool FakeActorModel::FindAnimationEvent(HalixActorInst*, const std::string&, const std::string& event,
                                        std::vector<float>& values) {
    // The event is looked up by its own name alone, the same for every animation. On a miss,
    // values keeps what the caller had in it.
    auto it = m_Events.find(event);
    if (it == m_Events.end()) return false;
    values = it->second;
    return true;
}

bool FakeActorModel::AttachMesh(HalixActorInst* inst, const std::string& mesh) {
    // Logged before the check, so a failed attach shows up in calls as well.
    I(inst)->calls.push_back("attach " + mesh);
    if (std::find(m_ModelMeshes.begin(), m_ModelMeshes.end(), mesh) == m_ModelMeshes.end()) return false;
    // Copies the starting materials, so ChangeMaterial leaves the originals alone and attaching
    // again restores them. A mesh without an entry gets an empty list.
    I(inst)->meshes[mesh] = m_MeshMaterials[mesh];
    return true;
}

bool FakeActorModel::LoadMesh(HalixActorInst* inst, const std::string& mesh) {
    I(inst)->calls.push_back("load " + mesh);
    // Does not add the mesh to m_ModelMeshes, so after a detach AttachMesh still refuses a mesh
    // that was only loaded.
    I(inst)->meshes[mesh] = m_MeshMaterials[mesh];
    return true;
}

bool FakeActorModel::DetachMesh(HalixActorInst* inst, const std::string& mesh) {
    I(inst)->calls.push_back("detach " + mesh);
    return I(inst)->meshes.erase(mesh) != 0;
}

std::vector<std::string> FakeActorModel::GetMeshMaterials(HalixActorInst* inst, const std::string& mesh) {
    auto it = I(inst)->meshes.find(mesh);
    // An empty result means either that the mesh is not attached or that it has no materials.
    return it == I(inst)->meshes.end() ? std::vector<std::string>{} : it->second;
}

bool FakeActorModel::ChangeMaterial(HalixActorInst* inst, const std::string& oldName,
                                    const std::string& newName) {
    I(inst)->calls.push_back("material " + oldName + ">" + newName);
    bool changed = false;
    // Renames every match on every attached mesh: with a>c, the list a, b, a becomes c, b, c.
    for (auto& [mesh, materials] : I(inst)->meshes)
        for (std::string& m : materials)
            if (m == oldName) {
                m = newName;
                changed = true;
            }
    return changed;
}

}  // namespace testsupport
