#pragma once
// One mesh attached to a model instance: a core mesh handle and one submesh instance per core
// submesh, with their materials.
#include <vector>

#include "core/ResHandle.h"

class HalixActorInst;
class HalixCoreMesh;
class HalixCoreSubmesh;
class HalixModel;
class HalixSubmesh;

class HalixMesh {
public:
    HalixMesh() = default;
    virtual ~HalixMesh();
    HalixMesh(const HalixMesh&) = delete;
    HalixMesh& operator=(const HalixMesh&) = delete;

    bool create(ResHandle coreMesh);
    void assignMaterials();
    bool replaceMaterial(HalixActorInst* actor, ResHandle oldMaterial, ResHandle newMaterial);
    void bindMaterialTextures(HalixActorInst* actor);
    void SetUvShift(ResHandle material, float u, float v);
    void stampRenderKey(HalixActorInst* actor);
    HalixSubmesh* getSubmesh(int index) const;
    // Takes a reference on the core mesh (the caller releases it); null when it is missing.
    HalixCoreSubmesh* getCoreSubmesh(int index, ResHandle* handle) const;
    ResHandle getCoreMeshHandle() const { return m_CoreMesh; }
    HalixCoreMesh* getCoreMesh() const;
    int getSubmeshCount() const { return static_cast<int>(m_Submeshes.size()); }
    const std::vector<HalixSubmesh*>& getSubmeshList() const { return m_Submeshes; }
    void setModel(HalixModel* model) { m_Model = model; }
    HalixModel* getModel() const { return m_Model; }
    void clear();

private:
    HalixModel* m_Model = nullptr;
    ResHandle m_CoreMesh;
    std::vector<HalixSubmesh*> m_Submeshes;
};
