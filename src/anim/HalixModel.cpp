#include "anim/HalixModel.h"

#include <cstdio>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixMesh.h"
#include "anim/HalixMixer.h"
#include "anim/HalixRenderer.h"
#include "anim/HalixSkeleton.h"
#include "anim/HalixSubmesh.h"
#include "core/CBugReport.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {
constexpr const char* kModelSource = "Actor/model";
}  // namespace

// Like the engine's, the destructor frees without destroy; owners call destroy first.
HalixModel::~HalixModel() {
    delete m_Renderer;
}

bool HalixModel::create(HalixCoreModel* coreModel) {
    if (!coreModel) {
        HalixException(10, "Invalid Pointer!", "no function info", kModelSource, __LINE__);
        return false;
    }
    m_CoreModel = coreModel;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (m_Skinned == 1) {
        m_Skeleton = manager ? manager->Take<HalixSkeleton>(HalixResourceManager::kPoolSkeleton) : nullptr;
        if (!m_Skeleton) return false;
        if (!m_Skeleton->create(coreModel->GetCoreSkeleton())) {
            m_Skeleton->clear();
            manager->GiveObject(HalixResourceManager::kPoolSkeleton, m_Skeleton);
            m_Skeleton = nullptr;
            return false;
        }
        m_Mixer = manager->Take<HalixMixer>(HalixResourceManager::kPoolMixer);
        if (m_Mixer) m_Mixer->SetModel(this);
    }
    m_Renderer = new HalixRenderer();
    m_Renderer->create(this);
    return true;
}

void HalixModel::destroy() {
    if (m_Mixer) {
        m_Mixer->Reset();
        GiveBackToPool(HalixResourceManager::kPoolMixer, m_Mixer);
        m_Mixer = nullptr;
    }
    if (m_Renderer) {
        m_Renderer->detachAllMeshes();
        delete m_Renderer;
        m_Renderer = nullptr;
    }
    if (m_Skeleton) {
        m_Skeleton->clear();
        GiveBackToPool(HalixResourceManager::kPoolSkeleton, m_Skeleton);
    }
    m_CoreModel = nullptr;
    m_Skeleton = nullptr;
    m_Skinned = 0;
}

void HalixModel::ApplyMaterialReplacements() {
    if (!m_Renderer || !m_CoreModel) return;
    const bool replace = m_CoreModel->HasReplacements() != 0;
    for (HalixMesh* mesh : m_Renderer->getMeshes()) {
        if (replace)
            ApplyReplacementsToMesh(mesh);
        else
            mesh->assignMaterials();
    }
}

void HalixModel::ApplyReplacementsToMesh(HalixMesh* mesh) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    for (int i = 0; i < mesh->getSubmeshCount(); ++i) {
        ResHandle meshHandle;
        HalixCoreSubmesh* core = mesh->getCoreSubmesh(i, &meshHandle);
        if (!core) continue;
        const std::string materialName = core->GetMaterialName();
        manager->ReleaseResource(meshHandle);
        const ResHandle replacement = m_CoreModel->GetReplacement(materialName);
        if (replacement.IsNull()) continue;
        HalixCoreMaterial* material = table ? table->FindMaterial(replacement) : nullptr;
        if (!material) {
            ReportResourcePointerNull(replacement, kModelSource, __LINE__);
            continue;
        }
        for (const HalixMaterialMap& map : material->GetMaps()) {
            if (map.texture.IsNull()) continue;
            if (manager->FindOrReloadResource(map.texture)) manager->ReleaseResource(map.texture);
        }
        mesh->getSubmeshList()[static_cast<size_t>(i)]->setCoreMaterial(replacement);
    }
}

bool HalixModel::ChangeMaterial(HalixActorInst* actor, const std::string& oldName,
                                const std::string& newName) {
    if (!m_CoreModel || !m_Renderer) return false;
    const ResHandle oldHandle = m_CoreModel->GetMaterialHandle(oldName);
    const ResHandle newHandle = m_CoreModel->GetMaterialHandle(newName);
    if (oldHandle.IsNull() || newHandle.IsNull()) return false;
    bool changed = false;
    for (HalixMesh* mesh : m_Renderer->getMeshes())
        changed = mesh->replaceMaterial(actor, oldHandle, newHandle) || changed;
    if (changed) return true;
    std::string text;
    for (HalixMesh* mesh : m_Renderer->getMeshes()) {
        HalixCoreMesh* core = mesh->getCoreMesh();
        text += core ? core->GetName() : std::string();
        text += " -> ";
        for (HalixSubmesh* submesh : mesh->getSubmeshList()) {
            HalixCoreMaterial* material = submesh->getCoreMaterial();
            text += material ? material->GetMaterialName() : std::string();
            text += ":";
        }
        text += "\n";
    }
    text += oldName + " change " + newName + " material failed Model name :" + m_CoreModel->GetName() + " \n";
    SendBugReport(0, "Material Failed!", text.c_str());
    return false;
}

void HalixModel::SetMaterialUvShift(const std::string& name, float uSpeed, float vSpeed) {
    if (!m_Renderer) return;
    ResHandle handle;
    if (!name.empty()) {
        handle = m_CoreModel ? m_CoreModel->GetMaterialHandle(name) : ResHandle::Null();
        if (handle.IsNull()) return;
    }
    for (HalixMesh* mesh : m_Renderer->getMeshes()) mesh->SetUvShift(handle, uSpeed, vSpeed);
}
