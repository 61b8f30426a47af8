#pragma once
// The per-instance half of a model: one core model bound to a pooled skeleton instance and mixer
// (skinned models only) and a skinning renderer with the attached meshes.
#include <cstdint>
#include <string>

class HalixActorInst;
class HalixCoreModel;
class HalixMesh;
class HalixMixer;
class HalixRenderer;
class HalixSkeleton;

class HalixModel {
public:
    HalixModel() = default;
    virtual ~HalixModel();
    HalixModel(const HalixModel&) = delete;
    HalixModel& operator=(const HalixModel&) = delete;

    void SetSkinned(uint8_t skinned) { m_Skinned = skinned; }
    uint8_t IsSkinned() const { return m_Skinned; }
    HalixCoreModel* getCoreModel() const { return m_CoreModel; }
    HalixRenderer* getRenderer() const { return m_Renderer; }
    HalixSkeleton* GetSkeletonInstance() const { return m_Skeleton; }
    HalixMixer* GetMixer() const { return m_Mixer; }

    bool create(HalixCoreModel* coreModel);
    void destroy();
    void ApplyMaterialReplacements();
    void ApplyReplacementsToMesh(HalixMesh* mesh);
    bool ChangeMaterial(HalixActorInst* actor, const std::string& oldName, const std::string& newName);
    void SetMaterialUvShift(const std::string& name, float uSpeed, float vSpeed);

private:
    HalixCoreModel* m_CoreModel = nullptr;
    HalixSkeleton* m_Skeleton = nullptr;
    HalixMixer* m_Mixer = nullptr;
    HalixRenderer* m_Renderer = nullptr;
    uint8_t m_Skinned = 0;
};
