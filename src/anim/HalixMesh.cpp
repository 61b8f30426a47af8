/*
 * Holds one submesh per core submesh and passes material, texture, UV and render key changes on to
 * them. create builds the submeshes from the core mesh's count, and assignMaterials then picks a
 * material for each. The core mesh is reached by handle and its reference is given back after
 * reading, except that getCoreSubmesh leaves it with the caller. clear must run before destruction
 * to hand the submeshes back to the pool.
 */
#include "anim/HalixMesh.h"

#include "anim/CRenderControl.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixModel.h"
#include "anim/HalixSubmesh.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {

constexpr const char* kMeshSource = "Actor/mesh";

void MeshReport(int number, const std::string& description, const char* function, int line) {
    HalixException(number, description, function, kMeshSource, line);
}

void MeshReportMissing(ResHandle handle, int line) {
    ReportResourcePointerNull(handle, kMeshSource, line);
}

}  // namespace

// Only reports submeshes left over; clear is what returns them to the pool.
HalixMesh::~HalixMesh() {
    if (!m_Submeshes.empty()) MeshReport(10, "not empty", "no function info", __LINE__);
}

// On a failure part way, the submeshes built so far stay in the list until clear. A core mesh with
// no submeshes counts as success.
bool HalixMesh::create(ResHandle coreMesh) {
    if (coreMesh.IsNull()) {
        MeshReport(4, "Invalide Handle", "HalixMesh::create", __LINE__);
        return false;
    }
    m_CoreMesh = coreMesh;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixResource* resource = manager ? manager->FindOrReloadResource(coreMesh) : nullptr;
    auto* mesh = dynamic_cast<HalixCoreMesh*>(resource);
    if (!mesh) {
        // Nothing can be built without the core mesh.
        MeshReportMissing(coreMesh, __LINE__);
        // A resource of another type fails the cast, but the reference from the lookup still has
        // to go back.
        if (resource) manager->ReleaseResourceOf(resource);
        return false;
    }
    const int n = mesh->getCoreSubmeshCount();
    // Only the count is needed, so the reference goes back before the submeshes are built.
    manager->ReleaseResourceOf(mesh);
    if (n < 1) return true;
    m_Submeshes.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto* submesh = manager->Take<HalixSubmesh>(HalixResourceManager::kPoolSubmesh);
        if (!submesh) {
            MeshReport(4, "Invalide Pointer", "HalixMesh::create", __LINE__);
            return false;
        }
        submesh->attach(i, this);
        if (!submesh->create()) {
            // This submesh is not in the list yet, so clear would miss it; it goes back to the
            // pool here.
            submesh->clear();
            manager->GiveObject(HalixResourceManager::kPoolSubmesh, submesh);
            return false;
        }
        m_Submeshes.push_back(submesh);
    }
    return true;
}

// A handle on the core submesh wins; otherwise the core model is asked by material name. A
// material the table does not know is reported but still assigned.
void HalixMesh::assignMaterials() {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    for (HalixSubmesh* submesh : m_Submeshes) {
        ResHandle meshHandle;
        HalixCoreSubmesh* core = getCoreSubmesh(submesh->getIndex(), &meshHandle);
        if (!core) continue;  // the core mesh is gone: the submesh keeps what it had
        ResHandle material = core->GetMaterialHandle();
        if (material.IsNull() && m_Model && m_Model->getCoreModel()) {
            material = m_Model->getCoreModel()->GetMaterialHandle(core->GetMaterialName());
            if (material.IsNull())
                MeshReport(8, core->GetMaterialName() + " is not exist", "Invalid Handle!", __LINE__);
        }
        // Gives back the reference getCoreSubmesh took, after the last read of core. manager is
        // not null here, since getCoreSubmesh returns null without one.
        manager->ReleaseResource(meshHandle);
        if (!table || !table->FindMaterial(material)) MeshReportMissing(material, __LINE__);
        submesh->setCoreMaterial(material);
    }
}

bool HalixMesh::replaceMaterial(HalixActorInst* actor, ResHandle oldMaterial, ResHandle newMaterial) {
    bool changed = false;
    for (HalixSubmesh* submesh : m_Submeshes) {
        if (submesh->getCoreMaterialHandle() != oldMaterial) continue;
        submesh->setCoreMaterial(newMaterial);
        // Runs after the new handle is set, so that the textures bound are those of the new
        // material.
        submesh->bindMaterialTextures(actor);
        changed = true;
    }
    return changed;
}

void HalixMesh::bindMaterialTextures(HalixActorInst* actor) {
    for (HalixSubmesh* submesh : m_Submeshes) submesh->bindMaterialTextures(actor);
}

// A null material means all submeshes. Submeshes without a render control are passed over.
void HalixMesh::SetUvShift(ResHandle material, float u, float v) {
    for (HalixSubmesh* submesh : m_Submeshes) {
        if (!material.IsNull() && submesh->getCoreMaterialHandle() != material) continue;
        if (CRenderControl* control = submesh->getRenderControl()) control->SetBasicUvShift(u, v);
    }
}

// With a render id of 7 all submeshes get 7; without an actor, or with id 0, HalixNextRenderId is
// called anew for each submesh.
void HalixMesh::stampRenderKey(HalixActorInst* actor) {
    const int32_t id = actor ? actor->GetRenderId() : 0;
    for (HalixSubmesh* submesh : m_Submeshes) submesh->setRenderKey(id != 0 ? id : HalixNextRenderId());
}

HalixSubmesh* HalixMesh::getSubmesh(int index) const {
    if (index < 0 || index >= getSubmeshCount()) {
        MeshReport(4, "Invalide Handle", "HalixMesh::create", __LINE__);
        return nullptr;
    }
    return m_Submeshes[static_cast<size_t>(index)];
}

// The handle is filled in even on failure, but the caller owes a release only when the result is
// not null.
HalixCoreSubmesh* HalixMesh::getCoreSubmesh(int index, ResHandle* handle) const {
    if (handle) *handle = m_CoreMesh;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixResource* resource = manager ? manager->FindOrReloadResource(m_CoreMesh) : nullptr;
    auto* mesh = dynamic_cast<HalixCoreMesh*>(resource);
    if (!mesh) {
        MeshReportMissing(m_CoreMesh, __LINE__);
        if (resource) manager->ReleaseResourceOf(resource);
        return nullptr;
    }
    HalixCoreSubmesh* core = mesh->getCoreSubmesh(index);
    if (!core) manager->ReleaseResourceOf(mesh);  // nothing for the caller to release
    return core;
}

// Unlike getCoreSubmesh this uses FindResource, and a missing mesh gives null without a report.
HalixCoreMesh* HalixMesh::getCoreMesh() const {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    return manager ? dynamic_cast<HalixCoreMesh*>(manager->FindResource(m_CoreMesh)) : nullptr;
}

void HalixMesh::clear() {
    for (HalixSubmesh* submesh : m_Submeshes) {
        submesh->clear();
        GiveBackToPool(HalixResourceManager::kPoolSubmesh, submesh);
    }
    m_Submeshes.clear();
    m_Model = nullptr;
    m_CoreMesh = ResHandle::Null();
}
