#pragma once
// A model layer for the entity tests: cores and instances are small records; core builds can be
// slowed down to widen races; animations, their events and progress are set by the test.
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "entity/ActorModelPort.h"

namespace testsupport {

class FakeActorModel : public ActorModelPort {
public:
    struct Core {
        std::string name;
        std::string folder;
    };
    struct Inst {
        Core* core = nullptr;
        std::string playing;
        bool loop = false;
        // Every animation started, in order.
        std::vector<std::string> played;
        bool mixer = false;
        int touches = 0;
        int updates = 0;
        int renders = 0;
        // The colour, alpha and render type of the last draw.
        int brightness = -1;
        int alpha = -1;
        int renderType = -1;
        // Where the last update placed it.
        D3DXVECTOR3 position{0, 0, 0};
        D3DXVECTOR3 rotation{0, 0, 0};
        // The ground normal of the last update in the slope form, and how many updates took that form.
        D3DXVECTOR3 groundNormal{0, 0, 0};
        int groundUpdates = 0;
        // Attached meshes with their current material names, and every mesh or material call in
        // order: "attach NAME", "load NAME", "detach NAME", "material OLD>NEW".
        std::map<std::string, std::vector<std::string>> meshes;
        std::vector<std::string> calls;
        // Every overlay animation set, in order ("" when it was ended).
        std::vector<std::string> overlays;
    };

    FakeActorModel() { Install(this); }
    ~FakeActorModel() override;

    std::chrono::milliseconds m_CoreDelay{0};
    // While held, core builds wait (the loader stays busy with the model until the test lets it go).
    void HoldCores(bool hold);
    // While held, instance builds wait as well (for a core the loader already has).
    void HoldInstances(bool hold);
    // Core builds started and waiting on the hold.
    std::atomic<int> m_CoresWaiting{0};
    std::atomic<int> m_CoresBuilt{0};
    std::atomic<int> m_InstancesLive{0};
    // Progress of the playing animation (percent) and the events every animation carries.
    float m_Progress = 0.0f;
    std::map<std::string, std::vector<float>> m_Events;
    std::vector<std::string> m_Animations;  // empty: every name exists
    int m_UpdateResult = 0;
    // Meshes the model holds (AttachMesh finds them; others only LoadMesh brings) and the
    // materials each mesh starts with.
    std::vector<std::string> m_ModelMeshes;
    // The projected shadows instances hand out (the test owns them); none for the others.
    std::map<HalixActorInst*, HalixProjectedShadow*> m_Shadows;
    HalixProjectedShadow* GetProjectedShadow(HalixActorInst* inst) override {
        const auto it = m_Shadows.find(inst);
        return it == m_Shadows.end() ? nullptr : it->second;
    }
    std::map<std::string, std::vector<std::string>> m_MeshMaterials;

    HalixActorCoreClass* CreateCore(const ActorCoreLoadArgs& args) override;
    ActorBounds GetCoreBounds(HalixActorCoreClass*) override;
    HalixActorInst* CreateInstance(HalixActorCoreClass* core, uint32_t, bool) override;
    void DestroyInstance(HalixActorInst* inst) override;
    void SetMixerEnabled(HalixActorInst* inst, bool on) override { I(inst)->mixer = on; }
    void TouchResources(HalixActorInst* inst) override { ++I(inst)->touches; }
    bool HasAnimation(HalixActorInst*, const std::string& name) override;
    // The load states of animation resources by name; a name not listed has no resource.
    std::map<std::string, int> m_AnimationStates;
    int GetAnimationResourceState(HalixActorInst*, const std::string& name) override {
        const auto it = m_AnimationStates.find(name);
        return it == m_AnimationStates.end() ? -1 : it->second;
    }
    bool PlayAnimation(HalixActorInst* inst, const std::string& name, bool loop, float) override;
    float GetAnimationProgress(HalixActorInst*, const std::string&) override { return m_Progress; }
    bool FindAnimationEvent(HalixActorInst*, const std::string&, const std::string& event,
                            std::vector<float>& values) override;
    int Update(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool, float, float,
               float) override {
        ++I(inst)->updates;
        I(inst)->position = pos;
        I(inst)->rotation = rot;
        return m_UpdateResult;
    }
    bool GetWorldMatrix(HalixActorInst* inst, D3DXMATRIX* out) override {
        D3DXMatrixTranslation(out, I(inst)->position.x, I(inst)->position.y, I(inst)->position.z);
        return true;
    }
    int UpdateOnGround(HalixActorInst* inst, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                       const D3DXVECTOR3& normal, bool visible, float dt, float rate, float scale) override {
        ++I(inst)->groundUpdates;
        I(inst)->groundNormal = normal;
        return Update(inst, pos, rot, visible, dt, rate, scale);
    }
    void Render(HalixActorInst* inst, int renderType, int alpha, int brightness) override {
        ++I(inst)->renders;
        I(inst)->brightness = brightness;
        I(inst)->alpha = alpha;
        I(inst)->renderType = renderType;
    }
    // Recorded as "bone NAME off" or "bone NAME yaw DEGREES" (rounded).
    void SetOverlayAnimation(HalixActorInst* inst, const std::string& name, float) override {
        I(inst)->overlays.push_back(name);
    }
    bool SetBoneYaw(HalixActorInst* inst, const std::string& bone, bool on, float yaw) override {
        I(inst)->calls.push_back(
            "bone " + bone +
            (on ? " yaw " + std::to_string(static_cast<int>(std::lround(yaw * 57.29578f)))
                : std::string(" off")));
        return true;
    }
    // Recorded as "first animation" (every model has one) and "reset render data".
    bool PlayFirstAnimation(HalixActorInst* inst, bool loop, float) override {
        I(inst)->playing = "first animation";
        I(inst)->loop = loop;
        I(inst)->played.push_back("first animation");
        return true;
    }
    void ResetRenderData(HalixActorInst* inst) override { I(inst)->calls.push_back("reset render data"); }
    void RefreshMeshes(HalixActorInst* inst) override { I(inst)->calls.push_back("refresh meshes"); }
    void AdvanceByElapsed(HalixActorInst* inst, bool, float speed) override {
        I(inst)->calls.push_back("advance x" + std::to_string(static_cast<int>(speed)));
    }
    // Recorded as "bone position NAME"; every bone stands at the instance's origin.
    bool GetBonePosition(HalixActorInst* inst, const std::string& bone, D3DXVECTOR3* out) override {
        I(inst)->calls.push_back("bone position " + bone);
        *out = D3DXVECTOR3(0, 0, 0);
        return true;
    }
    bool AttachMesh(HalixActorInst* inst, const std::string& mesh) override;
    bool LoadMesh(HalixActorInst* inst, const std::string& mesh) override;
    bool DetachMesh(HalixActorInst* inst, const std::string& mesh) override;
    std::vector<std::string> GetMeshMaterials(HalixActorInst* inst, const std::string& mesh) override;
    bool ChangeMaterial(HalixActorInst* inst, const std::string& oldName,
                        const std::string& newName) override;

    static Inst* I(HalixActorInst* inst) { return reinterpret_cast<Inst*>(inst); }

private:
    std::mutex m_Lock;
    std::condition_variable m_HoldChanged;
    bool m_bHoldCores = false;
    bool m_bHoldInstances = false;
    std::vector<Core*> m_Cores;
};

}  // namespace testsupport
