#pragma once
// The client-side wrapper of the model instances that draw one entity: the cache's part keys, the
// instances once built (one per status for the siege building template), animation by id, the distance
// fade between range states and drawing, with the mouse-over light's highlight pass.
// It also draws the projected shadow of its instance and of a mount, when the scene's shadow pass asks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class EntityObjectClass;
class EntityScript;
class HalixProjectedShadow;
class HalixActorInst;
class HalixActorBillboard;

// Range states: 0 near (the model), 1 far (the picture, static objects only), -1 out of range. A change of
// range fades over one second; coming back before it ends cancels it.
struct HalixActorFade {
    uint8_t m_bLocked = 0;
    int32_t m_nTarget = 0;
    int32_t m_nOpaque = 0;
    uint8_t m_bFading = 0;
    float m_fFadeStart = 0.0f;
    float m_fFadeDuration = 1.0f;
    int32_t m_nAlpha = 0;
    int32_t m_nShown = -1;

    // The game options' character and object draw distances.
    inline static float s_fCharacterDrawDistance = 8000.0f;
    inline static float s_fObjectDrawDistance = 8000.0f;

    void SetTranslucent(bool on);
    void Reset() { *this = HalixActorFade(); }
    // Near enough to be drawn opaque without a fade.
    static bool IsWithinNearRange(const EntityObjectClass* entity);
    // Sets and returns the target range of the entity's distance.
    int32_t UpdateRangeState(const EntityObjectClass* entity);
    // The fade step, once per drawn frame.
    void Update(const EntityObjectClass* entity);
    int GetDrawAlpha() const { return m_nOpaque ? 255 : m_nAlpha; }
};

// Horizontal distance from the camera eye less the collision radius (0 without a camera).
float ActorRangeDistance(const EntityObjectClass* entity);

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
    // How far the resource of the current animation has loaded, in the codes of the type word's kind:
    // players 201 (state 1), 200 (state 2, not loaded, no resource), 202 (other); others 15, 14, 16.
    int GetAnimationLoadCode(uint32_t typeWord);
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

    // The projected shadow's first half: the drawn instance's silhouette from the sun into its shadow
    // target and, given a mount, the mount's into the mount's own. True when either was drawn.
    bool RenderProjectedShadow(HalixActorInst* mount);
    // Its second half, under the receiving shader the caller selected: those silhouettes laid onto the
    // terrain under the owner (not while it stands on a structure, which takes it instead) and onto the
    // upward faces of the model collisions near it.
    void RenderShadowReceivers(HalixActorInst* mount);

    // 8 for the siege building template (one part per status, only those its tree names a model for
    // are requested), else 1.
    int32_t GetPartCount() const { return m_nPartCount; }
    uint32_t GetInstanceIndex() const { return m_nCurrentPart; }
    const HalixID2& GetPartKey(int part) const { return m_PartKeys[part]; }
    void SetPartKey(int part, const HalixID2& key) { m_PartKeys[part] = key; }
    int32_t GetCurrentAnimation() const { return m_nCurrentAnimation; }
    // A one-shot animation is playing and its end will be reported by an update.
    bool IsAwaitingAnimationEnd() const { return m_bAwaitingEnd; }
    HalixActorFade& GetFade() { return m_Fade; }
    EntityObjectClass* GetOwner() const { return m_pOwner; }
    const EntityScript* GetScript() const { return m_pScript; }
    int GetDrawCount() const { return m_nDrawCount; }
    // Height of the head above the entity's feet at scale 1, measured once in the idle state (0: not yet).
    // It belongs to the instance drawn when it was set: once another one is drawn (a siege building's
    // other status, a transformation's borrowed model) it reads 0 until measured again.
    float GetHeadHeight() const;
    void SetHeadHeight(float height);

protected:
    // The drawn instance and the mount in a normal pass: the highlight pass under the mouse-over light,
    // else render type 0 at the brightness of the entity's shade.
    void DrawNormal(EntityObjectClass* entity, HalixActorInst* mount);
    // Special passes: the mount when given, else the drawn instance, opaque and unshaded.
    void DrawSpecial(int pass, HalixActorInst* mount);
    // Steps shared by both kinds: false when nothing may be drawn this frame.
    bool PrepareRange(int pass, EntityObjectClass* entity);
    void ReportMissingAnimation(int32_t id, const std::string& name);
    // The drawn instance's shadow with its target and world matrix, when the owner casts one now.
    HalixProjectedShadow* ShadowCaster(D3DXMATRIX* world);
    bool RenderSilhouette(HalixProjectedShadow* shadow, const D3DXMATRIX& world, uint32_t mountFlag);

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
    const HalixActorInst* m_pHeadInstance = nullptr;
};

class CDynamicActor : public HalixActorClass {
public:
    using HalixActorClass::HalixActorClass;

    void Render(int pass, EntityObjectClass* entity, HalixActorInst* mount) override;
};

// The far picture of a static object drawn by a layer above the entities (the billboard textures of
// the effect layer): true when it drew one for the type word.
struct ActorBillboardHooks {
    Hook<std::function<bool(uint32_t typeWord, const D3DXVECTOR3& position, int alpha)>> drawFarBillboard{
        "ActorBillboardHooks.drawFarBillboard"};
};
ActorBillboardHooks& GetActorBillboardHooks();

// Placed once by the cache when its part is built: drawn without waiting for a per-frame update.
// In the far range (kind 7 beyond 40000) a static object whose script asks for it is drawn as a picture
// instead: its own billboard file (kind 1, queued to the 3D system's billboard pass) or a billboard
// texture (kind 2).
class StaticActorClass : public HalixActorClass {
public:
    using HalixActorClass::HalixActorClass;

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
