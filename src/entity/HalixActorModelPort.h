/*
 * Declares the ActorModelPort implementation that works on actor cores and the instances made from
 * them. Control starts at CreateCore, whose result is fed to GetCoreBounds and CreateInstance; the
 * other calls take the instance until DestroyInstance ends it. Cores stay owned by the port and
 * are lent out as plain pointers, while an instance belongs to whoever asked for it and has to be
 * given back.
 */
#pragma once
// The model port over the model layer's actor core and actor instance classes.
#include <memory>
#include <mutex>

#include "entity/ActorModelPort.h"

class Halix3DClass;

class HalixActorModelPort : public ActorModelPort {
public:
    // The 3D system owns the cores' textures and the instances' shadows; null loads models without them.
    explicit HalixActorModelPort(Halix3DClass* system);
    // Uninstalls itself when it is the installed port and frees the cores it built.
    ~HalixActorModelPort() override;
    // Two ports must not own the same cores, and the destructor compares the port with the
    // installed one, so a port is one fixed object that cannot be duplicated.
    HalixActorModelPort(const HalixActorModelPort&) = delete;
    HalixActorModelPort& operator=(const HalixActorModelPort&) = delete;

    // The returned pointer stays owned by m_Cores: callers keep it without freeing it and must
    // drop it before the port is destroyed.
    HalixActorCoreClass* CreateCore(const ActorCoreLoadArgs& args) override;
    ActorBounds GetCoreBounds(HalixActorCoreClass* core) override;
    HalixActorInst* CreateInstance(HalixActorCoreClass* core, uint32_t typeWord,
                                   bool projectedShadow) override;
    void DestroyInstance(HalixActorInst* inst) override;
    void SetMixerEnabled(HalixActorInst* inst, bool on) override;
    void TouchResources(HalixActorInst* inst) override;
    bool SetBoneYaw(HalixActorInst* inst, const std::string& bone, bool on, float yaw) override;
    void AdvanceByElapsed(HalixActorInst* inst, bool updatePose, float speed) override;
    bool GetBonePosition(HalixActorInst* inst, const std::string& bone, D3DXVECTOR3* out) override;
    void SetOverlayAnimation(HalixActorInst* inst, const std::string& name, float weight) override;
    bool HasAnimation(HalixActorInst* inst, const std::string& name) override;
    int GetAnimationResourceState(HalixActorInst* inst, const std::string& name) override;
    bool PlayAnimation(HalixActorInst* inst, const std::string& name, bool loop, float blend) override;
    bool PlayFirstAnimation(HalixActorInst* inst, bool loop, float blend) override;
    void ResetRenderData(HalixActorInst* inst) override;
    void RefreshMeshes(HalixActorInst* inst) override;
    float GetAnimationProgress(HalixActorInst* inst, const std::string& name) override;
    bool FindAnimationEvent(HalixActorInst* inst, const std::string& animation, const std::string& event,
                            std::vector<float>& values) override;
    int Update(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool visible, float dt,
               float rate, float scale) override;
    int UpdateOnGround(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                       const D3DXVECTOR3& groundNormal, bool visible, float dt, float rate,
                       float scale) override;
    void Render(HalixActorInst* inst, int renderType, int alpha, int brightness) override;
    bool GetWorldMatrix(HalixActorInst* inst, D3DXMATRIX* out) override;
    HalixProjectedShadow* GetProjectedShadow(HalixActorInst* inst) override;
    bool AttachMesh(HalixActorInst* inst, const std::string& mesh) override;
    bool LoadMesh(HalixActorInst* inst, const std::string& mesh) override;
    bool DetachMesh(HalixActorInst* inst, const std::string& mesh) override;
    std::vector<std::string> GetMeshMaterials(HalixActorInst* inst, const std::string& mesh) override;
    bool ChangeMaterial(HalixActorInst* inst, const std::string& oldName,
                        const std::string& newName) override;

private:
    // May stay null for the port's whole life, so code that uses it has to test it first.
    Halix3DClass* m_p3D = nullptr;
    // Users never free a core; they live as long as the port.
    std::mutex m_CoreLock;
    // Held through unique_ptr so that growth of the vector moves the owning pointers and not the
    // cores; the addresses already handed out by CreateCore stay valid.
    std::vector<std::unique_ptr<HalixActorCoreClass>> m_Cores;
};
