#pragma once
// The base of every world object: transform, name, actor, collision base, kind flags and the
// per-frame work every object shares (state update, actor animation and placement, drawing).
// The scene graph's frustum test picks what is drawn; ground shadows are the projected shadows below;
// the recoil shake is the skill library's. Ambient sound objects (kind 17) keep their
// sound state here; they and the effect objects (kind 12) are driven by the skill library's hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/StateMachine.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/SceneGraphClass.h"

class HalixActorClass;
class HalixActorInst;
class HalixProjectedShadow;
class EntityCollisionBase;
class EntityEffectList;

// The light a hit throws on a living entity, read by the actor drawing while it is on.
struct EntityHitLight {
    uint8_t m_bOn = 0;
    uint8_t m_bSecond = 0;
    float m_fFactor = 0.0f;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Colour{0, 0, 0};
    D3DXVECTOR3 m_Attenuation{0, 0, 0};
    float m_fRange = 0.0f;
};

// An ambient sound object's sound: its channel, the seconds towards its next play, whether it plays,
// and the effect-clock time of its last frame (negative until the first frame after activation).
struct AmbientSoundState {
    int32_t channel = -1;
    float accumulated = 0.0f;
    bool playing = false;
    double lastTime = -1.0;
};

class EntityObjectClass : public StateMachine, public SceneGraphEntity {
public:
    static constexpr uint32_t kFlagStatic = 0x02;
    static constexpr uint32_t kFlagStateAnimation = 0x04;
    static constexpr uint32_t kFlagLiving = 0x10;
    static constexpr uint32_t kFlagActor = 0x20;

    EntityObjectClass();
    ~EntityObjectClass() override;

    virtual void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
                       const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial);
    virtual void Update();
    virtual void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag);
    virtual void OnEnterView() {}
    virtual void OnLeaveView() {}
    virtual void OnAnimationChanged() {}
    virtual void StopEffects() {}
    // The plain actor update and draw, without the slope, recoil and shadow of the living update.
    virtual void UpdateActor();
    virtual void RenderActor();
    // The second instance drawn and animated with the actor: a riding player's mount.
    virtual HalixActorInst* GetVehicleModel() const { return nullptr; }

    static uint32_t GetKindFlags(const HalixID2* id);
    HalixActorClass* GetActor() const { return m_pActor; }
    void SetActor(HalixActorClass* actor) { m_pActor = actor; }
    bool IsActorReady() const;
    bool IsOnStructure() const { return m_bOnStructure != 0; }
    void StepDisplayScale();
    // The size the drawn actor grows or shrinks toward, clamped to 0.5 to 2.0.
    void SetTargetDisplayScale(float scale);
    float GetTargetDisplayScale() const { return m_fTargetDisplayScale; }
    void ResetForReuse();
    // Takes the effects out of the draw queue and ends them, on the game thread.
    void DropEffects();
    void UpdateAnimatedActor(bool visible);
    // A sphere of the collision radius around the position is not outside the camera's frustum.
    bool IsInCameraFrustum() const;
    // Where the actor is drawn this frame: the position, thrown about while a hit recoil runs.
    D3DXVECTOR3 RecoilPosition(double now);
    // A blob shadow under the actor for this frame (living entities within the shadow distance).
    void AddBlobShadow();
    // Whether the living update lays the model along the ground (the dead of every kind, and monsters
    // and pets whose script asks for it).
    bool UsesSlopeAlignment() const;
    const D3DXVECTOR3& GetGroundNormal() const { return m_GroundNormal; }

    // In range and inside its hour window (effect objects and ambient sound objects). Activating an
    // ambient sound object starts its timing over; deactivating one stops its sound. Deactivate
    // answers the former flag.
    bool IsActive() const { return m_bActiveInRange != 0; }
    void Activate();
    bool Deactivate();
    // The ETC effect table's texture shift went onto the model (once per life).
    bool IsExtraEffectApplied() const { return m_bExtraEffectApplied != 0; }
    void SetExtraEffectApplied() { m_bExtraEffectApplied = 1; }
    AmbientSoundState& GetAmbientSound() { return m_Ambient; }
    const AmbientSoundState& GetAmbientSound() const { return m_Ambient; }

    // What the scene graph reads and writes.
    const HalixID2& GetSceneKey() const override { return GetID(); }
    const char* GetSceneName() const override { return m_Name.c_str(); }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Position; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Position = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rotation = r;
        return &m_Rotation;
    }
    uint32_t GetSceneKindClass() const override { return m_KindFlags; }
    EntityCollisionBase* GetSceneCollision() const override { return m_pCollisionBase; }
    void OnSceneEnterView() override { OnEnterView(); }
    const D3DXVECTOR3& GetSceneRotation() const override { return m_Rotation; }
    bool HasSceneActor() const override { return m_pActor != nullptr; }
    bool IsSceneActorLoaded() const override { return IsActorReady(); }
    bool GetSceneActorBounds(D3DXVECTOR3* minimum, D3DXVECTOR3* maximum) const override;
    bool IsSceneHidden() const override { return IsHiddenInScene(); }
    bool GetSceneActorWorld(D3DXMATRIX* out) const override;
    bool RenderSceneActorAs(int shaderType) override;
    bool ReleaseSceneShadowSurfaces() override;
    int AcquireSceneShadowSurfaces(int budget) override;
    HalixProjectedShadow* GetSceneProjectedShadow() const;
    // A rider's mount casts a shadow of its own.
    HalixProjectedShadow* GetSceneMountProjectedShadow() const;
    const EntityScript* GetSceneScript() const override;
    uint32_t GetSceneState() const override { return GetState().m_Value; }
    void SceneUpdate() override { Update(); }
    void SceneFrameUpdate() override { RunFrameUpdate(); }
    // The entity manager's per-frame step: the state's update event, then the update slot. An entity
    // on its way out (removal state) only waits to be taken away.
    void RunFrameUpdate();
    void SceneRender(uint32_t first, uint32_t collisionFlag, uint32_t renderType,
                     uint32_t mountFlag) override {
        Render(first, collisionFlag, renderType, mountFlag);
    }

    EntityCollisionBase* GetCollisionBase() const { return m_pCollisionBase; }
    void SetCollisionBase(EntityCollisionBase* base) { m_pCollisionBase = base; }
    const D3DXVECTOR3& GetPosition() const { return m_Position; }
    void SetPosition(const D3DXVECTOR3& p) { m_Position = p; }
    const D3DXVECTOR3& GetRotation() const { return m_Rotation; }
    const D3DXVECTOR3& GetScale() const { return m_Scale; }
    void SetRotation(const D3DXVECTOR3& r) { m_Rotation = r; }
    const std::string& GetName() const { return m_Name; }
    // Seconds of battle-zone protection where the entity stands: 60 in the free-battle zone, 30 in the
    // guild-war zone, 0 outside both.
    float GetZoneProtectionTime() const;
    uint32_t GetFlags() const { return m_KindFlags; }
    bool IsReleased() const { return m_bReleased != 0; }
    void MarkReleased(double when) {
        m_bReleased = 1;
        m_fReleaseTime = when;
    }
    // A pooled object handed out again is no longer a released one.
    void MarkReused() { m_bReleased = 0; }
    double GetReleaseTime() const { return m_fReleaseTime; }
    bool IsActorUpdated() const { return m_bActorUpdated != 0; }
    bool IsHiddenInScene() const { return m_bHiddenInScene != 0; }
    float GetDisplayScale() const { return m_fDisplayScale; }
    uint32_t GetLifeManaSequence() const { return m_LifeManaSequence; }
    int GetRenderCount() const { return m_nRenderCount; }

    // Effects: the effects attached to the object, advanced by its frame step and drawn by the effect
    // engine once the frame's entities are drawn.
    EntityEffectList* GetEffectList() const { return m_pEffectList.get(); }

    // The attack shake: armed when an attack begins, read and cleared by the shake, which stores the
    // point it shakes from.
    bool IsAttackShakePending() const { return m_bAttackShakePending != 0; }
    void SetAttackShakePending(bool pending) { m_bAttackShakePending = pending ? 1 : 0; }
    const D3DXVECTOR3& GetAttackPoint() const { return m_AttackPoint; }
    void SetAttackPoint(const D3DXVECTOR3& point) { m_AttackPoint = point; }
    // The hit light; the actor drawing has no per-actor point light, so nothing reads it.
    const EntityHitLight& GetHitLight() const { return m_HitLight; }
    void SetHitLight(const EntityHitLight& light) { m_HitLight = light; }

    // Render passes: the scene graph's mode while it draws the entity (0 normal, 2 shadow, 3 reflection).
    void SetSceneRenderMode(uint32_t mode) override { m_nSceneRenderMode = mode; }
    bool IsExtraPass() const { return m_nSceneRenderMode != 0; }

    // The effect list is drawn this frame: it holds effects, the entity's actor stands opaque within
    // 5000 units of the local player (12000 for kind 71) and near it is inside the camera's frustum.
    bool IsEffectListInDrawRange() const;

protected:
    void StopAmbientSound();
    // "SHOW_SOUND": an ambient sound object's sound, ranges and channel over it.
    void RenderSoundDebug();
    void RenderEffectObject();

    uint8_t m_bReleased = 0;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    D3DXVECTOR3 m_MoveDirection{0, 0, 0};
    EntityCollisionBase* m_pCollisionBase = nullptr;
    uint32_t m_KindFlags = 0;
    D3DXVECTOR3 m_Scale{0, 0, 0};
    HalixActorClass* m_pActor = nullptr;
    uint32_t m_LifeManaSequence = 0;
    double m_fReleaseTime = 0.0;
    uint8_t m_bActorUpdated = 0;
    float m_fRecoilCount = -1.0f;
    float m_fRecoilStart = 0.0f;
    // The last 30-a-second shake tick a running recoil has taken.
    int64_t m_nRecoilTick = -1;
    float m_fAnimationRate = 1.0f;
    std::string m_Name;
    uint8_t m_bLightDone = 0, m_bOnStructure = 0, m_bHiddenInScene = 0;
    std::vector<uint32_t> m_EffectIds;
    AmbientSoundState m_Ambient;
    uint8_t m_bActiveInRange = 0;
    uint8_t m_bExtraEffectApplied = 0;
    D3DXVECTOR3 m_GroundNormal{0, 0, 0};
    int32_t m_nGroundProbeCounter = 0;
    float m_fDisplayScale = 1.0f;
    float m_fTargetDisplayScale = 1.0f;
    int m_nRenderCount = 0;
    // Render passes
    uint32_t m_nSceneRenderMode = 0;
    // Effects
    std::unique_ptr<EntityEffectList> m_pEffectList;
    uint8_t m_bAttackShakePending = 0;
    D3DXVECTOR3 m_AttackPoint{0, 0, 0};
    EntityHitLight m_HitLight;
};
