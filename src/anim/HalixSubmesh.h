#pragma once
// One submesh of a mesh instance: its core material, render control and render item.
#include <cstdint>
#include <memory>

#include "core/ResHandle.h"

class CRenderControl;
class HalixActorInst;
class HalixCoreMaterial;
class HalixMesh;
class HalixRenderItem;

class HalixSubmesh {
public:
    HalixSubmesh();
    virtual ~HalixSubmesh();
    HalixSubmesh(const HalixSubmesh&) = delete;
    HalixSubmesh& operator=(const HalixSubmesh&) = delete;

    void attach(int index, HalixMesh* mesh) {
        m_Index = index;
        m_Mesh = mesh;
    }
    bool create();
    void setCoreMaterial(ResHandle material);
    HalixCoreMaterial* getCoreMaterial() const;
    ResHandle getCoreMaterialHandle() const { return m_Material; }
    ResHandle getCoreMeshHandle() const;
    // Fills the render item's owner, submesh and textures from the material; false (item left
    // with no textures) when the material is missing.
    bool bindMaterialTextures(HalixActorInst* actor);
    void clear();

    HalixRenderItem* getRenderItem() const { return m_RenderItem.get(); }
    CRenderControl* getRenderControl() const { return m_RenderControl.get(); }
    HalixMesh* getMesh() const { return m_Mesh; }
    int getIndex() const { return m_Index; }
    int32_t getRenderKey() const { return m_RenderKey; }
    void setRenderKey(int32_t key) { m_RenderKey = key; }

private:
    std::unique_ptr<HalixRenderItem> m_RenderItem;
    int32_t m_RenderKey = 0;
    std::unique_ptr<CRenderControl> m_RenderControl;
    HalixMesh* m_Mesh = nullptr;
    int32_t m_Index = 0;
    ResHandle m_Material;
};
