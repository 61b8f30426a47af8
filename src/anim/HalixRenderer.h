#pragma once
// A model instance's skinning renderer: the mesh instances attached by name, and the render data
// of their submeshes.
#include <string>
#include <vector>

#include "core/ResHandle.h"

class HalixActorInst;
class HalixMesh;
class HalixModel;
class HalixSubmesh;

class HalixRenderer {
public:
    HalixRenderer() = default;
    virtual ~HalixRenderer();
    HalixRenderer(const HalixRenderer&) = delete;
    HalixRenderer& operator=(const HalixRenderer&) = delete;

    bool create(HalixModel* model);
    HalixMesh* attachMeshByString(const std::string& name);
    bool detachMesh(const std::string& name);
    void detachAllMeshes();
    // Clears and gives back every mesh; the model stays so meshes can be attached again.
    void clearMeshes();
    bool resetMesh(const std::string& name, HalixActorInst* actor);
    std::vector<ResHandle> resetMesh(const std::string& name);
    int getMeshCount() const { return static_cast<int>(m_Meshes.size()); }
    int getSubmeshCount(int mesh) const;
    bool selectSubmesh(int mesh, int submesh);
    bool BuildSkinningRenderData(HalixActorInst* actor);
    void BuildAllSkinningRenderData(HalixActorInst* actor);

    HalixModel* getModel() const { return m_Model; }
    const std::vector<HalixMesh*>& getMeshes() const { return m_Meshes; }
    HalixSubmesh* getCurrentSubmesh() const { return m_Current; }
    float m_Factors[3] = {1.0f, 1.0f, 1.0f};

private:
    ResHandle MeshHandleOf(const std::string& name, const char* format, const char* function) const;
    HalixMesh* FindMesh(ResHandle handle) const;

    HalixModel* m_Model = nullptr;
    std::vector<HalixMesh*> m_Meshes;
    HalixSubmesh* m_Current = nullptr;
};
