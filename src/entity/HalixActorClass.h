#pragma once
// The client-side wrapper of the model instances that draw one entity: the cache's part keys, the
// instances once built, animation by id, the distance fade and drawing.
// Projected actor shadows are reached through the scene (EntityObjectClass). Not done here: siege part
// trees (one part unless the kind is 50), fade range states (far pictures switch at one distance), the
// highlight pass and missing-animation report texts by class.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class EntityObjectClass;
class EntityScript;
class HalixActorInst;
class HalixActorBillboard;

struct HalixActorFade {
    uint8_t m_bLocked = 0;
    int32_t m_nTarget = 0;
    int32_t m_nOpaque = 0;
    uint8_t m_bFading = 0;
    float m_fFadeStart = 0.0f;
    float m_fFadeDuration = 1.0f;
    int32_t m_nAlpha = 0;
    int32_t m_nShown = -1;

    void SetTranslucent(bool on);
    void Reset() { *this = HalixActorFade(); }
};

class HalixActorClass {
public:
    HalixActorClass(EntityObjectClass* owner, const EntityScript* script);
    virtual ~HalixActorClass();
    HalixActorClass(const HalixActorClass&) = delete;
    HalixActorClass& operator=(const HalixActorClass&) = delete;

    virtual void Render(int pass, EntityObjectClass* entity, HalixActorInst* mount);

    bool CheckLoaded();
    HalixActorInst* GetActorInstance() const;
    void SetInstanceIndex(uint32_t index) { m_nCurrentPart = index; }
    void EnableAnimation(bool on);
    bool PlayAnimation(int32_t id, bool loop, HalixActorInst* mount);
    // Twists the upper body ("Bip01 Spine1") about the vertical axis by angle degrees under an overlay
    // animation; -1 stops it. The model layer has no overlay track yet: only the twist is applied.
    void PlayUpperBodyAnimation(int32_t id, float angleDegrees);
    int32_t GetUpperBodyAnimation() const { return m_nUpperBodyAnimation; }
    // Prepares a freshly built instance for the owner; runs on the main thread from CheckLoaded.
    void SetupInstance(HalixActorInst* inst);
    int UpdateInstance(const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool visible, float dt, float rate,
                       float scale);
    // The slope form: the model lies along the ground of the normal.
    int UpdateInstanceOnGround(const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                               const D3DXVECTOR3& groundNormal, bool visible, float dt, float rate,
                               float scale);

    int32_t GetPartCount() const { return m_nPartCount; }
    const HalixID2& GetPartKey(int part) const { return m_PartKeys[part]; }
    void SetPartKey(int part, const HalixID2& key) { m_PartKeys[part] = key; }
    // Before any part is requested: an actor of several instances (a siege building's statuses), of which
    // only the requested ones load.
    void SetPartCount(int32_t count);
    int32_t GetCurrentAnimation() const { return m_nCurrentAnimation; }
    // A one-shot animation is playing and its end will be reported by an update.
    bool IsAwaitingAnimationEnd() const { return m_bAwaitingEnd; }
    HalixActorFade& GetFade() { return m_Fade; }
    EntityObjectClass* GetOwner() const { return m_pOwner; }
    const EntityScript* GetScript() const { return m_pScript; }
    int GetDrawCount() const { return m_nDrawCount; }
    // Height of the head above the entity's feet, measured once in the idle state (0: not yet).
    float GetHeadHeight() const { return m_fHeadHeight; }
    void SetHeadHeight(float height) { m_fHeadHeight = height; }

protected:
    // Draws the current instance (and the mount) with the fade's alpha.
    void Draw(int pass, HalixActorInst* mount, const EntityObjectClass* entity);

    int32_t m_nPartCount = 1;
    uint32_t m_nCurrentPart = 0;
    std::vector<HalixActorInst*> m_Parts;
    HalixActorFade m_Fade;
    std::vector<HalixID2> m_PartKeys;
    EntityObjectClass* m_pOwner;
    int32_t m_nCurrentAnimation = 0;
    int32_t m_nUpperBodyAnimation = -1;
    bool m_bAwaitingEnd = false;
    const EntityScript* m_pScript;
    int m_nDrawCount = 0;
    float m_fHeadHeight = 0.0f;
};

class CDynamicActor : public HalixActorClass {
public:
    using HalixActorClass::HalixActorClass;
};

// The far picture of a static object drawn by a layer above the entities (the billboard textures of
// the effect layer): true when it drew one for the type word.
struct ActorBillboardHooks {
    Hook<std::function<bool(uint32_t typeWord, const D3DXVECTOR3& position, int alpha)>> drawFarBillboard{
        "ActorBillboardHooks.drawFarBillboard"};
};
ActorBillboardHooks& GetActorBillboardHooks();

// Placed once by the cache when its part is built: drawn without waiting for a per-frame update.
// Far away (see IsFar) a static object whose script asks for it is drawn as a picture instead: its own
// billboard file (kind 1, queued to the 3D system's billboard pass) or a billboard texture (kind 2).
class StaticActorClass : public HalixActorClass {
public:
    using HalixActorClass::HalixActorClass;

    // Horizontal distance from the eye less the collision radius, against the switch distance:
    // 40000, or nearer when the camera's far plane would cut the model off first.
    static bool IsFar(float horizontalDistance, float farPlane);

    void Render(int pass, EntityObjectClass* entity, HalixActorInst* mount) override;
    // Whether the last normal pass drew the picture instead of the model.
    bool DrewBillboard() const { return m_bDrewBillboard; }

private:
    bool DrawFar(EntityObjectClass* entity);

    [[maybe_unused]] uint32_t m_StaticShadow = 0;
    HalixActorBillboard* m_pBillboard = nullptr;
    bool m_bDrewBillboard = false;
};

// The name of an animation id from the animation name table, lower-cased; empty without a table.
std::string GetAnimationName(int32_t id);
