/*
 * Collects the resource handles that make up one model and then links them together by name. The
 * load and add calls append handles in call order, and LoadComplete afterwards walks those lists
 * to fill the name maps, give submeshes their material handles and tie animations to the skeleton.
 * Lookups by name therefore find nothing until LoadComplete has run, while lookups by index read
 * the lists directly. Several getters first pass through a load gate that all models share.
 * Problems are reported and the work carries on with the next item, so a model can end up partly
 * bound.
 */
#include "anim/HalixCoreModel.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreSkeleton.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixMaterialTable.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {

constexpr const char* kCoreModelSource = "Actor/coremodel";
constexpr int kCoreModelHeaderOnlyKind = 20;

// A manual-reset event, signalled when created.
struct CoreModelLoadGate {
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = true;
};
// The function-local static is built on first use, and the language makes that construction
// thread-safe, so no start-up order matters.
CoreModelLoadGate& CoreModelGate() {
    static CoreModelLoadGate gate;
    return gate;
}

// The exception object is built as a temporary and not thrown, so control returns to the caller,
// which needs its own return or continue. The line number is a parameter so that __LINE__ names
// the reporting call and not this helper.
void CoreModelReport(int number, const std::string& description, const char* function, int line) {
    HalixException(number, description, function, kCoreModelSource, line);
}

}  // namespace

// Opens the gate and wakes all waiters. The flag changes under the lock so that a thread between
// testing it and going to sleep cannot miss the notification.
void HalixCoreModel::CreateLoadGate() {
    CoreModelLoadGate& gate = CoreModelGate();
    std::lock_guard lock(gate.lock);
    gate.signalled = true;
    gate.changed.notify_all();
}

// Returns at once, without touching the gate, unless this model's own pending flag is set. The
// predicate covers spurious wake-ups and a gate that is already open. A waiter leaves the flag
// signalled, so one opening lets all of them through.
void HalixCoreModel::WaitForLoad() const {
    if (!m_LoadPending) return;
    CoreModelLoadGate& gate = CoreModelGate();
    std::unique_lock lock(gate.lock);
    gate.changed.wait(lock, [&gate] { return gate.signalled; });
}

bool HalixCoreModel::SetName(const std::string& name) {
    m_Name = name;
    return true;
}

// The result tells only whether a handle was found. The cast gives null for a resource of another
// type, so check GetCoreSkeleton before using the skeleton.
bool HalixCoreModel::loadCoreSkeleton(const HalixResCreateInfo& info) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager) return false;
    const ResHandle handle = manager->FindHandle(info);
    if (handle.IsNull()) return false;
    m_Skeleton = dynamic_cast<HalixCoreSkeleton*>(manager->FindOrReloadResource(handle));
    return true;
}

// Returns 1 or 0 as a success flag, not an index. Only the handle is stored here; the animation's
// name and bones are dealt with in LoadComplete.
int HalixCoreModel::loadCoreAnimation(const HalixResCreateInfo& info) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    const ResHandle handle = manager ? manager->FindHandle(info) : ResHandle::Null();
    if (handle.IsNull()) return 0;
    m_Animations.push_back(handle);
    return 1;
}

int HalixCoreModel::loadCoreMaterial(const HalixResCreateInfo& info) {
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    const ResHandle handle = table ? table->GetOrCreate(info) : ResHandle::Null();
    if (handle.IsNull()) return 0;
    addCoreMaterial(handle);
    return 1;
}

// Returns the position the handle takes: with three materials already listed, the new one gets 3.
// A handle the table cannot resolve is reported but still appended, which keeps later indices in
// step with load order.
int HalixCoreModel::addCoreMaterial(ResHandle handle) {
    const int index = static_cast<int>(m_Materials.size());
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    if (!table || !table->FindMaterial(handle)) {
        HalixResourceManager* manager = HalixResourceManager::GetInstance();
        char text[1024];
        // Output longer than the buffer is cut off and still terminated. The temporary name string
        // lives until the end of this full expression, so its c_str stays valid during the call.
        std::snprintf(text, sizeof text, "%s pointer null",
                      manager ? manager->GetResourceName(handle).c_str() : "");
        CoreModelReport(4, text, "Pointer Null", __LINE__);
    }
    m_Materials.push_back(handle);
    return index;
}

// When given, bounds must point to two vectors, minimum then maximum. The handle is listed before
// the mesh is looked up, so a failed lookup loses only the bounds and the call still counts as a
// success.
ResHandle HalixCoreModel::AddMesh(const HalixResCreateInfo& info, const D3DXVECTOR3* bounds) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    const ResHandle handle = manager ? manager->FindHandle(info) : ResHandle::Null();
    if (handle.IsNull()) return handle;
    m_Meshes.push_back(handle);
    if (bounds) {
        if (auto* mesh = dynamic_cast<HalixCoreMesh*>(manager->FindResource(handle)))
            mesh->SetBounds(bounds[0], bounds[1]);
        else
            CoreModelReport(10, "No CoreMesh!", "no function info", __LINE__);
    }
    return handle;
}

int HalixCoreModel::loadCoreMesh(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum,
                                 const HalixResCreateInfo& info) {
    const D3DXVECTOR3 bounds[2] = {minimum, maximum};
    return AddMesh(info, bounds).IsNull() ? 0 : 1;
}

int HalixCoreModel::loadCoreMesh(const HalixResCreateInfo& info) {
    return AddMesh(info, nullptr).IsNull() ? 0 : 1;
}

// Call this after all the load calls. The ready list is appended to and not cleared, so a second
// call would list its meshes again.
void HalixCoreModel::LoadComplete() {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    if (!manager) return;

    // Materials go first because the mesh loop resolves submesh material names through this map.
    // If two materials share a name, the later handle replaces the earlier one.
    for (ResHandle handle : m_Materials) {
        HalixCoreMaterial* material = table ? table->FindMaterial(handle) : nullptr;
        if (!material) {
            CoreModelReport(10, m_Name + " Core Material Null", "no function info", __LINE__);
            continue;
        }
        m_MaterialMap[material->GetMaterialName()] = handle;
    }

    for (ResHandle handle : m_Meshes) {
        auto* mesh = dynamic_cast<HalixCoreMesh*>(manager->FindResource(handle));
        if (!mesh) {
            CoreModelReport(10, m_Name + " CoreMesh Null!", "no function info", __LINE__);
            continue;
        }
        const std::string meshName = mesh->GetName();
        m_MeshMap[meshName] = handle;
        {
            // A trim on a loader thread cannot free the submeshes while they are bound.
            std::lock_guard lock(mesh->GetLock());
            mesh->bindChunkBones();
            // A mesh found unloaded keeps its entry in the name map but gets no materials and does
            // not join the ready list.
            if (mesh->IsUnloaded()) {
                CoreModelReport(4, meshName, "loadcompletedisposed", __LINE__);
            } else {
                for (int i = 0; i < mesh->getCoreSubmeshCount(); ++i) {
                    HalixCoreSubmesh* submesh = mesh->getCoreSubmesh(i);
                    if (!submesh) continue;
                    const std::string materialName = submesh->GetMaterialName();
                    auto it = m_MaterialMap.find(materialName);
                    if (it != m_MaterialMap.end())
                        submesh->SetMaterialHandle(it->second);
                    else
                        CoreModelReport(
                            4, m_Name + " : There is no " + materialName + " Material in the " + meshName,
                            "HalixCoreModel::LoadComplete", __LINE__);
                }
                // A header-only mesh counts as ready only if its name is registered, so ready
                // indices can differ from load order. With meshes A, B and C, where B is
                // header-only and unregistered, ready index 1 is C.
                if (handle.Kind() != kCoreModelHeaderOnlyKind ||
                    HalixResourceManager::IsNameRegistered(3, meshName))
                    m_ReadyMeshes.push_back(handle);
            }
        }
        if (manager->ReleaseResourceOf(mesh) < 0)
            CoreModelReport(4, meshName, "loadcompletelockcountminus", __LINE__);
    }

    // Unloading waits until every mesh has had its turn above, because that loop reads the
    // submeshes. Header-only meshes on the ready list are unloaded too.
    for (ResHandle handle : m_Meshes)
        if (handle.Kind() == kCoreModelHeaderOnlyKind)
            if (HalixResource* mesh = manager->FindResource(handle)) mesh->Unload();

    for (ResHandle handle : m_Animations) {
        auto* animation = dynamic_cast<HalixCoreAnimation*>(manager->FindResource(handle));
        if (!animation) {
            CoreModelReport(10, m_Name + " Core Animation Null", "no function info", __LINE__);
            continue;
        }
        // Keys are lower-cased here and again in GetAnimationHandle, so "Walk" and "WALK" meet at
        // "walk". Both sides must fold the same way or lookups would miss.
        std::string name = animation->GetName();
        ToLowerName(name);
        m_AnimationMap[name] = handle;
        {
            std::lock_guard lock(animation->GetLock());
            animation->SetCoreSkeleton(m_Skeleton);
            animation->bindCoreBones();
        }
        if (manager->ReleaseResourceOf(animation) < 0)
            CoreModelReport(4, "ani", "loadcompleteockcountminus", __LINE__);
    }
}

ResHandle HalixCoreModel::GetAnimationHandle(const std::string& name) const {
    std::string key = name;
    ToLowerName(key);
    auto it = m_AnimationMap.find(key);
    return it == m_AnimationMap.end() ? ResHandle::Null() : it->second;
}

// Turns a name into a load-order index that GetAnimationHandleAt accepts, or -1 if unknown. A
// handle listed twice gives the lower index.
int HalixCoreModel::GetAnimationId(const std::string& name) const {
    WaitForLoad();
    const ResHandle handle = GetAnimationHandle(name);
    if (handle.IsNull()) return -1;
    for (size_t i = 0; i < m_Animations.size(); ++i)
        if (m_Animations[i] == handle) return static_cast<int>(i);
    return -1;
}

// The negative test comes before the cast, since a negative index cast to size_t would become a
// huge value.
ResHandle HalixCoreModel::GetAnimationHandleAt(int index) const {
    WaitForLoad();
    if (index < 0 || static_cast<size_t>(index) >= m_Animations.size()) {
        CoreModelReport(10, "Invalid Handle", "no function info", __LINE__);
        return ResHandle::Null();
    }
    return m_Animations[static_cast<size_t>(index)];
}

int HalixCoreModel::GetMaterialCount() const {
    WaitForLoad();
    return static_cast<int>(m_Materials.size());
}

HalixCoreMaterial* HalixCoreModel::GetCoreMaterial(int index) const {
    WaitForLoad();
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size()) {
        CoreModelReport(10, "Invalid Handle!", "no function info", __LINE__);
        return nullptr;
    }
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    return table ? table->FindMaterial(m_Materials[static_cast<size_t>(index)]) : nullptr;
}

ResHandle HalixCoreModel::GetMaterialHandle(const std::string& name) const {
    auto it = m_MaterialMap.find(name);
    return it == m_MaterialMap.end() ? ResHandle::Null() : it->second;
}

// Returns a mesh name, not a handle, for an index into the ready list. The map is keyed by name,
// so this searches it by value. If a later mesh took over the same name, the earlier handle is no
// longer in the map and the result is empty.
std::string HalixCoreModel::getCoreMeshHandle(int index) const {
    WaitForLoad();
    if (index < 0 || static_cast<size_t>(index) >= m_ReadyMeshes.size()) {
        CoreModelReport(10, "HalixCoreModel::getCoreMeshHandle", "no function info", __LINE__);
        return {};
    }
    const ResHandle handle = m_ReadyMeshes[static_cast<size_t>(index)];
    for (const auto& [name, h] : m_MeshMap)
        if (h == handle) return name;
    return {};
}

ResHandle HalixCoreModel::GetMeshHandle(const std::string& name) const {
    WaitForLoad();
    auto it = m_MeshMap.find(name);
    return it == m_MeshMap.end() ? ResHandle::Null() : it->second;
}

// The first replacement for a name stays; a repeat is reported and dropped. Adding one does not
// raise the flag that GetReplacement tests, so SetHasReplacements must be called as well.
void HalixCoreModel::AddReplacement(const std::string& name, const std::string& replacement) {
    if (!m_Replacements.emplace(name, replacement).second)
        CoreModelReport(10, "Replace Error!", "no function info", __LINE__);
}

// Looks up twice: name to replacement name, then that name to a material handle. If "skin" maps to
// "gold", the result is this model's "gold" material, or null if it has none.
ResHandle HalixCoreModel::GetReplacement(const std::string& name) const {
    if (!m_HasReplacements) return ResHandle::Null();
    auto it = m_Replacements.find(name);
    if (it == m_Replacements.end()) return ResHandle::Null();
    return GetMaterialHandle(it->second);
}
