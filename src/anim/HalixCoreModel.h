#pragma once
// The resource list of one model: its skeleton and the handles of its animations, meshes and
// materials in load order, with name maps over them once LoadComplete has bound them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class HalixCoreSkeleton;
class HalixCoreMaterial;
using HalixResCreateInfo = ResourceRequest;

class HalixCoreModel {
public:
    HalixCoreModel() = default;
    virtual ~HalixCoreModel() = default;
    HalixCoreModel(const HalixCoreModel&) = delete;
    HalixCoreModel& operator=(const HalixCoreModel&) = delete;

    // The process-wide model-load gate, created signalled; called once by the 3D system's start-up.
    static void CreateLoadGate();

    bool SetName(const std::string& name);
    bool loadCoreSkeleton(const HalixResCreateInfo& info);
    int loadCoreAnimation(const HalixResCreateInfo& info);
    int loadCoreMaterial(const HalixResCreateInfo& info);
    int addCoreMaterial(ResHandle handle);
    int loadCoreMesh(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, const HalixResCreateInfo& info);
    int loadCoreMesh(const HalixResCreateInfo& info);
    void LoadComplete();

    ResHandle GetAnimationHandle(const std::string& name) const;
    int GetAnimationId(const std::string& name) const;
    ResHandle GetAnimationHandleAt(int index) const;
    int GetMaterialCount() const;
    HalixCoreMaterial* GetCoreMaterial(int index) const;
    ResHandle GetMaterialHandle(const std::string& name) const;
    int GetReadyMeshCount() const { return static_cast<int>(m_ReadyMeshes.size()); }
    std::string getCoreMeshHandle(int index) const;
    ResHandle GetMeshHandle(const std::string& name) const;
    void SetHasReplacements(uint8_t flag) { m_HasReplacements = flag; }
    uint8_t HasReplacements() const { return m_HasReplacements; }
    void AddReplacement(const std::string& name, const std::string& replacement);
    ResHandle GetReplacement(const std::string& name) const;

    const std::string& GetName() const { return m_Name; }
    HalixCoreSkeleton* GetCoreSkeleton() const { return m_Skeleton; }
    const std::vector<ResHandle>& GetAnimations() const { return m_Animations; }
    const std::vector<ResHandle>& GetMeshes() const { return m_Meshes; }
    const std::vector<ResHandle>& GetMaterials() const { return m_Materials; }
    const std::vector<ResHandle>& GetReadyMeshes() const { return m_ReadyMeshes; }

private:
    // Waits on the model-load gate while a load of this model is pending.
    void WaitForLoad() const;
    ResHandle AddMesh(const HalixResCreateInfo& info, const D3DXVECTOR3* bounds);

    std::vector<ResHandle> m_Animations;
    std::vector<ResHandle> m_Meshes;
    std::vector<ResHandle> m_Materials;
    std::vector<ResHandle> m_ReadyMeshes;
    std::map<std::string, ResHandle> m_MaterialMap;
    std::map<std::string, ResHandle> m_MeshMap;
    std::map<std::string, ResHandle> m_AnimationMap;
    std::map<std::string, std::string> m_Replacements;
    uint8_t m_HasReplacements = 0;
    uint8_t m_LoadPending = 0;
    HalixCoreSkeleton* m_Skeleton = nullptr;
    std::string m_Name;
};
