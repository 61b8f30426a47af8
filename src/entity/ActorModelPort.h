#pragma once
// The model layer's calls that the entity code makes, behind one small interface: the actor core
// and actor instance classes are used only through opaque pointers here. The client installs
// HalixActorModelPort at start-up; without a port no model loads and actors stay unloaded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class HalixActorCoreClass;
class HalixActorInst;
class HalixProjectedShadow;

struct ActorCoreLoadArgs {
    std::string m_ModelName;
    std::string m_Folder;
    int32_t m_TemplateCategory = 0;
    bool m_Static = false;
};

struct ActorBounds {
    D3DXVECTOR3 m_BoxMin{0, 0, 0}, m_BoxMax{0, 0, 0};
    D3DXVECTOR3 m_CollMin{0, 0, 0}, m_CollMax{0, 0, 0};
};

class ActorModelPort {
public:
    virtual ~ActorModelPort() = default;

    // Loader side (any thread): builds a core; the core is never freed.
    virtual HalixActorCoreClass* CreateCore(const ActorCoreLoadArgs& args) = 0;
    virtual ActorBounds GetCoreBounds(HalixActorCoreClass* core) = 0;
    virtual HalixActorInst* CreateInstance(HalixActorCoreClass* core, uint32_t typeWord,
                                           bool projectedShadow) = 0;
    virtual void DestroyInstance(HalixActorInst* inst) = 0;
    virtual void SetMixerEnabled(HalixActorInst* inst, bool on) = 0;
    // Renews the last use of the instance's meshes and textures, reloading any that were unloaded.
    virtual void TouchResources(HalixActorInst* inst) = 0;

    // Main thread.
    virtual bool HasAnimation(HalixActorInst* inst, const std::string& name) = 0;
    // The load state of the resource of the named animation of the instance's model; -1 without one.
    virtual int GetAnimationResourceState(HalixActorInst* /*inst*/, const std::string& /*name*/) {
        return -1;
    }
    virtual bool PlayAnimation(HalixActorInst* inst, const std::string& name, bool loop, float blend) = 0;
    // Play position in percent of the last running action of that animation, 0 when none runs.
    virtual float GetAnimationProgress(HalixActorInst* inst, const std::string& name) = 0;
    // The values of a named event of an animation; false when the animation has no such event.
    virtual bool FindAnimationEvent(HalixActorInst* inst, const std::string& animation,
                                    const std::string& event, std::vector<float>& values) = 0;
    // Places and animates; 1 when the animation being played has run to its end.
    virtual int Update(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool visible,
                       float dt, float rate, float scale) = 0;
    // The same, with the model tilted to lie along the ground of the given normal.
    virtual int UpdateOnGround(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                               const D3DXVECTOR3& groundNormal, bool visible, float dt, float rate,
                               float scale) = 0;
    virtual void Render(HalixActorInst* inst, int renderType, int alpha, int brightness) = 0;
    // The world matrix of the last update; false when the layer keeps none.
    virtual bool GetWorldMatrix(HalixActorInst* /*inst*/, D3DXMATRIX* /*out*/) { return false; }
    // The instance's projected shadow (null without one).
    virtual HalixProjectedShadow* GetProjectedShadow(HalixActorInst* /*inst*/) { return nullptr; }
    // Turns a named bone about the vertical axis by yaw radians over its animation, or switches the
    // turn off; false when the model has no such bone.
    virtual bool SetBoneYaw(HalixActorInst* /*inst*/, const std::string& /*bone*/, bool /*on*/,
                            float /*yaw*/) {
        return false;
    }
    // Starts the model's first animation (by index); false when the model has none.
    virtual bool PlayFirstAnimation(HalixActorInst* inst, bool loop, float blend) = 0;
    // Every attached mesh takes its model's own materials again and rebuilds its render data (a
    // pooled instance handed to a new wearer starts clean).
    virtual void ResetRenderData(HalixActorInst* inst) = 0;
    // Rebuilds the render data of every attached mesh once a new model has been dressed.
    virtual void RefreshMeshes(HalixActorInst* inst) = 0;
    // Advances the instance's animation by the time since its last update times the speed.
    virtual void AdvanceByElapsed(HalixActorInst* /*inst*/, bool /*updatePose*/, float /*speed*/) {}
    // The world position of a named bone after the last update; false when the model has no such bone.
    virtual bool GetBonePosition(HalixActorInst* /*inst*/, const std::string& /*bone*/,
                                 D3DXVECTOR3* /*out*/) {
        return false;
    }
    // Ends the overlay animation and starts the named one (looping) as the new one; "" only ends it.
    virtual void SetOverlayAnimation(HalixActorInst* inst, const std::string& name, float weight) = 0;

    // Mesh parts and their materials (main thread). Attach fails when the model has no such mesh;
    // LoadMesh attaches it from its file.
    virtual bool AttachMesh(HalixActorInst* inst, const std::string& mesh) = 0;
    virtual bool LoadMesh(HalixActorInst* inst, const std::string& mesh) = 0;
    virtual bool DetachMesh(HalixActorInst* inst, const std::string& mesh) = 0;
    // The material names of an attached mesh, one per material handle (empty for an unnamed one).
    virtual std::vector<std::string> GetMeshMaterials(HalixActorInst* inst, const std::string& mesh) = 0;
    virtual bool ChangeMaterial(HalixActorInst* inst, const std::string& oldName,
                                const std::string& newName) = 0;

    static ActorModelPort* Get() { return s_pPort; }
    static void Install(ActorModelPort* port) { s_pPort = port; }

private:
    inline static ActorModelPort* s_pPort = nullptr;
};

// The animation name of an id (empty when the table has none).
std::string GetAnimationName(int32_t id);
