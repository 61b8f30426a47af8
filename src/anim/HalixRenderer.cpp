#include "anim/HalixRenderer.h"

#include <cstdio>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSubmesh.h"
#include "anim/HalixMesh.h"
#include "anim/HalixModel.h"
#include "anim/HalixSubmesh.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {
constexpr const char* kRendererSource = "Actor/renderer";
}  // namespace

HalixRenderer::~HalixRenderer() {
    clearMeshes();
}

bool HalixRenderer::create(HalixModel* model) {
    m_Model = model;
    return model != nullptr;
}

ResHandle HalixRenderer::MeshHandleOf(const std::string& name, const char* format,
                                      const char* function) const {
    HalixCoreModel* core = m_Model ? m_Model->getCoreModel() : nullptr;
    const ResHandle handle = core ? core->GetMeshHandle(name) : ResHandle::Null();
    if (handle.IsNull()) {
        char text[1024];
        std::snprintf(text, sizeof text, format, name.c_str());
        HalixException(4, text, function, kRendererSource, __LINE__);
    }
    return handle;
}

HalixMesh* HalixRenderer::FindMesh(ResHandle handle) const {
    for (HalixMesh* mesh : m_Meshes)
        if (mesh->getCoreMeshHandle() == handle) return mesh;
    return nullptr;
}

HalixMesh* HalixRenderer::attachMeshByString(const std::string& name) {
    const ResHandle handle = MeshHandleOf(name, "mesh %snot found", "HalixRenderer::attachMeshByString");
    if (handle.IsNull() || FindMesh(handle)) return nullptr;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    auto* mesh = manager ? manager->Take<HalixMesh>(HalixResourceManager::kPoolMesh) : nullptr;
    if (!mesh) return nullptr;
    if (!mesh->create(handle)) {
        mesh->clear();
        manager->GiveObject(HalixResourceManager::kPoolMesh, mesh);
        return nullptr;
    }
    mesh->setModel(m_Model);
    m_Meshes.push_back(mesh);
    mesh->assignMaterials();
    return mesh;
}

bool HalixRenderer::detachMesh(const std::string& name) {
    const ResHandle handle = MeshHandleOf(name, "%s Mesh Not Found!\n", "NO Have Mesh Handle!");
    for (auto it = m_Meshes.begin(); it != m_Meshes.end(); ++it) {
        if ((*it)->getCoreMeshHandle() != handle) continue;
        HalixMesh* mesh = *it;
        m_Meshes.erase(it);
        for (HalixSubmesh* submesh : mesh->getSubmeshList())
            if (submesh == m_Current) m_Current = nullptr;
        mesh->clear();
        GiveBackToPool(HalixResourceManager::kPoolMesh, mesh);
        return true;
    }
    return false;
}

void HalixRenderer::clearMeshes() {
    for (HalixMesh* mesh : m_Meshes) {
        mesh->clear();
        GiveBackToPool(HalixResourceManager::kPoolMesh, mesh);
    }
    std::vector<HalixMesh*>().swap(m_Meshes);
    m_Current = nullptr;
}

void HalixRenderer::detachAllMeshes() {
    clearMeshes();
    m_Model = nullptr;
}

bool HalixRenderer::resetMesh(const std::string& name, HalixActorInst* actor) {
    const ResHandle handle = MeshHandleOf(name, "%s Mesh Not Found!\n", "HalixRenderer::resetMesh");
    HalixMesh* mesh = FindMesh(handle);
    if (!mesh) return false;
    mesh->assignMaterials();
    mesh->bindMaterialTextures(actor);
    return true;
}

std::vector<ResHandle> HalixRenderer::resetMesh(const std::string& name) {
    std::vector<ResHandle> result;
    const ResHandle handle = MeshHandleOf(name, "%s Mesh Not Found!\n", "HalixRenderer::resetMesh");
    HalixMesh* mesh = FindMesh(handle);
    if (!mesh) return result;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    for (HalixSubmesh* submesh : mesh->getSubmeshList()) {
        ResHandle meshHandle;
        HalixCoreSubmesh* core = mesh->getCoreSubmesh(submesh->getIndex(), &meshHandle);
        ResHandle material;
        if (core) {
            material = core->GetMaterialHandle();
            if (material.IsNull() && m_Model && m_Model->getCoreModel()) {
                material = m_Model->getCoreModel()->GetMaterialHandle(core->GetMaterialName());
                if (material.IsNull())
                    HalixException(8, core->GetMaterialName() + " is not exist", "Invalid Handle!",
                                   kRendererSource, __LINE__);
            }
            manager->ReleaseResource(meshHandle);
        }
        result.push_back(material);
    }
    return result;
}

int HalixRenderer::getSubmeshCount(int mesh) const {
    if (mesh < 0 || mesh >= getMeshCount()) return 0;
    return m_Meshes[static_cast<size_t>(mesh)]->getSubmeshCount();
}

bool HalixRenderer::selectSubmesh(int mesh, int submesh) {
    if (mesh < 0 || mesh >= getMeshCount()) return false;
    HalixMesh* m = m_Meshes[static_cast<size_t>(mesh)];
    if (submesh < 0 || submesh >= m->getSubmeshCount()) return false;
    m_Current = m->getSubmeshList()[static_cast<size_t>(submesh)];
    return m_Current != nullptr;
}

bool HalixRenderer::BuildSkinningRenderData(HalixActorInst* actor) {
    if (!m_Current) return false;
    if (m_Current->bindMaterialTextures(actor)) return true;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    char text[1024];
    std::snprintf(text, sizeof text, "%s was destroyed or invalid\n",
                  manager ? manager->GetResourceName(m_Current->getCoreMaterialHandle()).c_str() : "");
    HalixException(4, text, "HalixRenderer::BuildSkinningRenderData", kRendererSource, __LINE__);
    return false;
}

void HalixRenderer::BuildAllSkinningRenderData(HalixActorInst* actor) {
    for (int i = 0; i < getMeshCount(); ++i)
        for (int j = 0; j < getSubmeshCount(i); ++j)
            if (selectSubmesh(i, j)) BuildSkinningRenderData(actor);
}
