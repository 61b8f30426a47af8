#pragma once
// One drawable, animated copy of a model: shares its actor core, owns its model instance, and adds
// the world matrix, the per-frame update, bone and animation queries, and the optional shadow.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixActorCoreClass;
class HalixModel;
class HalixProjectedShadow;
class HalixRenderer;

class HalixActorInst {
public:
    // A record of the extra list: two separately owned buffers.
    struct ExtraRecord {
        std::vector<uint8_t> first;
        std::vector<uint8_t> second;
    };

    HalixActorInst(HalixActorCoreClass* core, Halix3DClass* system, int32_t id, bool withShadow);
    ~HalixActorInst();
    HalixActorInst(const HalixActorInst&) = delete;
    HalixActorInst& operator=(const HalixActorInst&) = delete;

    void Release();
    void SetTransform(float x, float y, float z, float pitch, float yaw, float roll, float nx, float ny,
                      float nz, float scale);
    bool Update(float x, float y, float z, float pitch, float yaw, float roll, bool updatePose, float speed,
                float timeScale, float scale);
    bool UpdateOnGround(float x, float y, float z, float pitch, float yaw, float roll, float nx, float ny,
                        float nz, bool updatePose, float speed, float timeScale, float scale);
    bool Advance(bool updatePose, float timeScale);
    void PlayAnimationById(int animation, uint8_t loop, int ignored, bool keep, int startFrame, int endFrame,
                           float speed, double blendTime);
    bool PlayAnimation(const std::string& name, uint8_t loop, int ignored, bool keep, int startFrame,
                       int endFrame, float speed, double blendTime);
    // The lower-body layer under the current animation; an empty name ends it.
    void PlayAnimationLayer(const std::string& name, uint8_t loop, float speed);
    float GetAnimationProgress(const std::string& name) const;
    void SetMixerResourceMode(uint8_t mode);
    bool SetBoneRotationOverride(bool enable, const std::string& bone, const D3DXQUATERNION& rotation);
    bool GetBonePosition(const std::string& bone, D3DXVECTOR3* out) const;
    bool Render(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue, uint8_t flagA, int shaderType,
                int unused, uint8_t flagB, bool cull);
    bool Render();
    // The name is upper-cased in place; the const overloads work on a copy.
    bool AttachMesh(std::string& name);
    bool AttachMesh(const std::string& name) {
        std::string copy = name;
        return AttachMesh(copy);
    }
    bool DetachMesh(std::string& name);
    bool DetachMesh(const std::string& name) {
        std::string copy = name;
        return DetachMesh(copy);
    }
    // Gives every mesh instance back; the renderer keeps its model, so meshes can be attached again.
    void DetachAllMeshes();
    bool ResetMesh(const std::string& name);
    bool ChangeMaterial(const std::string& oldName, const std::string& newName);
    void SetMaterialUvShift(const std::string& name, float uSpeed, float vSpeed);
    void TouchResources();
    // Rebuilds the render data of every attached mesh (after set-up has dressed the model).
    void RefreshMeshes();
    HalixRenderer* GetRenderer() const;
    void SetRendererFactor1(float value);
    void SetRendererFactor2(float value);
    void SetRendererFactor3(float value);

    uint8_t IsTransformSet() const { return m_TransformSet; }
    // An update has placed the model and posed its skeleton with a playing animation: before that its
    // bones stand in the rest pose of the file.
    uint8_t IsPosed() const { return m_Posed; }
    int32_t GetId() const { return m_Id; }
    int32_t GetRenderId() const { return m_RenderId; }
    HalixModel* GetModel() const { return m_Model.get(); }
    HalixActorCoreClass* GetCore() const { return m_Core; }
    Halix3DClass* Get3DSystem() const { return m_3D; }
    const D3DXMATRIX& GetWorldMatrix() const { return m_World; }
    const D3DXVECTOR3& GetCameraInModelSpace() const { return m_CameraInModel; }
    HalixProjectedShadow* GetShadow() const { return m_Shadow; }
    std::vector<ExtraRecord>* GetExtraRecords() { return m_ExtraRecords.get(); }

private:
    void AttachCoreMeshes();

    uint8_t m_TransformSet = 0;
    uint8_t m_Posed = 0;
    int32_t m_Id = 0;
    int32_t m_RenderId = 0;
    std::unique_ptr<std::vector<ExtraRecord>> m_ExtraRecords;
    double m_LastUpdateTime = 0.0;
    std::unique_ptr<HalixModel> m_Model;
    HalixActorCoreClass* m_Core = nullptr;
    Halix3DClass* m_3D = nullptr;
    D3DXMATRIX m_World;
    D3DXVECTOR3 m_CameraInModel{0, 0, 0};
    HalixProjectedShadow* m_Shadow = nullptr;
};
