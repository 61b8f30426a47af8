/*
 * Runs a world object from setup through per-frame update and drawing to reuse or destruction. The
 * kind, the upper half of the type word, steers it: effect, sound and trigger kinds go to
 * EntityKindHooks, while kinds with an actor are animated and drawn through HalixActorClass and
 * ActorModelPort. Setup gives the object its id, flags, collision base and actor; later methods
 * tolerate an actor that is absent or still loading. Update leads to UpdateAnimatedActor, which
 * moves actor and mount, adds the ground shadow and reports the end of an animation. Render draws
 * the actor and queues the effect list, and ResetForReuse clears the object for another Setup.
 */
#include "entity/EntityObjectClass.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "core/RandomFloatBetween.h"
#include "core/ServiceHub.h"
#include "effect/EffectEngine.h"
#include "effect/EntityEffectList.h"
#include "entity/ActorModelPort.h"
#include "entity/CBiotic.h"
#include "entity/CBioticTarget.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "net/CEntityMessageRouter.h"
#include "platform/d3d9/D3DXMath.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "render/HalixMultiRender.h"
#include "render/HalixProjectedShadow.h"
#include "tables/EntityScript.h"
#include "world/EntityCollisionBase.h"
#include "world/HalixClientShadowClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {
// Compared with the family of the current state; a dead entity lies along the slope whatever its
// kind.
constexpr uint16_t kDeathStateGroup = 8;
constexpr int32_t kAlignToGround = 2;
constexpr double kRecoilTicksPerSecond = 30.0;
// Measured from the local player, not from the camera. The far value applies to kind 71.
constexpr float kEffectDrawRange = 5000.0f;
constexpr float kEffectDrawRangeFar = 12000.0f;
// One fixed radius for the frustum test of effects, as they can reach beyond the collision radius
// of their object.
constexpr float kEffectCullRadius = 400.0f;
// Ground shadows: at most this many a frame, within this distance of the camera.
constexpr int kBlobShadowLimit = 10;
constexpr float kBlobShadowRange = 5000.0f;

// A wire sphere of three circles, for the sound objects' debug display.
void DrawSoundDebugSphere(HalixMultiRender* render, const D3DXVECTOR3& centre, float extent,
                          uint32_t colour) {
    if (!render) return;
    // The colour holds alpha in its top byte, then red, green and blue: 0xff00ff80 gives 255, 0,
    // 255, 128.
    const int a = static_cast<int>(colour >> 24), r = static_cast<int>((colour >> 16) & 0xFF);
    const int g = static_cast<int>((colour >> 8) & 0xFF), b = static_cast<int>(colour & 0xFF);
    constexpr int kSegments = 16;
    // Returns a point of the circle in plane 0 (xy), 1 (xz) or 2 (yz). Index 16 is a full turn and
    // meets index 0 again, which closes the circle.
    auto point = [&](int plane, int i) {
        const float t = static_cast<float>(i) * 6.2831853f / kSegments;
        const float c = std::cos(t) * extent, s = std::sin(t) * extent;
        if (plane == 0) return centre + D3DXVECTOR3(c, s, 0);
        if (plane == 1) return centre + D3DXVECTOR3(c, 0, s);
        return centre + D3DXVECTOR3(0, c, s);
    };
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < kSegments; ++i)
            render->DrawLine(point(plane, i), point(plane, i + 1), a, r, g, b);
}
}  // namespace

EntityObjectClass::EntityObjectClass() : m_pEffectList(std::make_unique<EntityEffectList>(this)) {
    // The random start keeps objects created together from sharing the same accumulated time.
    m_Ambient.accumulated = RandomFloatBetween(0.0f, 10.0f);
}

EntityObjectClass::~EntityObjectClass() {
    // Effects go first: their parts may still ask about the object.
    m_pEffectList.reset();
    // The flag is set while the actor and the collision base still exist. Both are owned by the
    // object and deleted last.
    m_bReleased = 1;
    StopAmbientSound();
    delete m_pActor;
    delete m_pCollisionBase;
}

// Flags depend on the kind alone: type 0x60181 is kind 6 and gives 0x22. A null id or an unlisted
// kind such as 17 gives 0, so the flag tests in Update fail for it.
uint32_t EntityObjectClass::GetKindFlags(const HalixID2* id) {
    if (!id) return 0;
    switch (id->m_Type >> 16) {
        case 3:
        case 4:
        case 5:
        case 11:
        case 27:
        case 49:
        case 51:
        case 65:
        case 71:
        case 76:
            return 0x34;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 19:
        case 50:
            return 0x22;
        case 12:
        case 13:
        case 28:
        case 29:
        case 30:
            return 0x02;
        case 16:
            return 0x04;
        case 20:
        case 21:
        case 22:
        case 62:
            return 0x24;
        default:
            return 0;
    }
}

// Null pointers for id, position, rotation or scale keep the present value, while a null name
// empties the name. The id has to be set first, because flags, collision base and actor are all
// looked up by it.
void EntityObjectClass::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos,
                              const D3DXVECTOR3* rot, const D3DXVECTOR3* scale, uint32_t actorArgument,
                              StateID initial) {
    if (id) m_ID = *id;
    m_Name = name ? name : "";
    if (scale) m_Scale = *scale;
    if (pos) m_Position = *pos;
    if (rot) m_Rotation = *rot;
    SetNextState(initial);
    m_KindFlags = GetKindFlags(&m_ID);
    EntityTemplateDb* db = EntityTemplateDb::GetInstance();
    // Fetched only when there is none. ResetForReuse deletes the old one, so a reused object gets
    // one that fits its new id.
    if (!m_pCollisionBase && db) db->GetCollisionBase(this);
    uint32_t kind = GetKind();
    if (kind == 9 || kind == 20) {
        m_bOnStructure = 1;
        m_bHiddenInScene = 1;
    }
    // These kinds have no actor and get no enter event; the setup ends here for them.
    if (kind == 12 || kind == 17 || kind == 29 || kind == 30) return;
    // An actor that is already there is kept, also across ResetForReuse, which does not touch it.
    if (!m_pActor && db) m_pActor = db->AllocHalixActor(this, actorArgument);
    ProcessEnterEvent();
}

const EntityScript* EntityObjectClass::GetSceneScript() const {
    return m_pActor ? m_pActor->GetScript() : nullptr;
}

// Bounds come from the template database by the full type word, not from the loaded model. On
// false the outputs are left untouched; either pointer may be null.
bool EntityObjectClass::GetSceneActorBounds(D3DXVECTOR3* minimum, D3DXVECTOR3* maximum) const {
    EntityTemplateDb* db = EntityTemplateDb::GetInstance();
    const ModelBoundsRecord* bounds = m_pActor && db ? db->FindModelBounds(m_ID.m_Type) : nullptr;
    if (!bounds) return false;
    if (minimum) *minimum = bounds->m_BoxMin;
    if (maximum) *maximum = bounds->m_BoxMax;
    return true;
}

bool EntityObjectClass::IsActorReady() const {
    return m_pActor && m_pActor->CheckLoaded();
}

// Does not wait for the actor to be loaded: an existing instance is enough. The output counts only
// when the result is true.
bool EntityObjectClass::GetSceneActorWorld(D3DXMATRIX* out) const {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = m_pActor ? m_pActor->GetActorInstance() : nullptr;
    return port && inst && port->GetWorldMatrix(inst, out);
}

// The shadow belongs to the model instance, so it is asked for only once the actor is loaded;
// until then the result is null.
HalixProjectedShadow* EntityObjectClass::GetSceneProjectedShadow() const {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = m_pActor && m_pActor->CheckLoaded() ? m_pActor->GetActorInstance() : nullptr;
    return port && inst ? port->GetProjectedShadow(inst) : nullptr;
}

// The mount also waits for the rider's actor, so neither shadow appears before the rider can be
// drawn.
HalixProjectedShadow* EntityObjectClass::GetSceneMountProjectedShadow() const {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* mount = m_pActor && m_pActor->CheckLoaded() ? GetVehicleModel() : nullptr;
    return port && mount ? port->GetProjectedShadow(mount) : nullptr;
}

// True means that there is an actor, not that a surface was given back.
bool EntityObjectClass::ReleaseSceneShadowSurfaces() {
    if (!m_pActor) return false;
    if (HalixProjectedShadow* shadow = GetSceneProjectedShadow()) shadow->ReleaseTarget();
    if (HalixProjectedShadow* shadow = GetSceneMountProjectedShadow()) shadow->ReleaseTarget();
    return true;
}

// Takes at most budget surfaces, the own shadow before the mount's, and returns how many were
// newly taken. With a budget of 1 the mount gets its turn only if the own shadow is missing,
// already holds a surface or fails to get one.
int EntityObjectClass::AcquireSceneShadowSurfaces(int budget) {
    int taken = 0;
    for (HalixProjectedShadow* shadow : {GetSceneProjectedShadow(), GetSceneMountProjectedShadow()})
        if (taken < budget && shadow && !shadow->HoldsSurface() && shadow->AcquireTarget()) ++taken;
    return taken;
}

bool EntityObjectClass::RenderSceneActorAs(int shaderType) {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = m_pActor ? m_pActor->GetActorInstance() : nullptr;
    if (!port || !inst) return false;
    port->Render(inst, shaderType, 255, 255);
    return true;
}

// Picks the update by kind. Effect, sound and trigger objects are left to their hooks and return
// early, as they do not depend on an actor.
void EntityObjectClass::Update() {
    uint32_t kind = GetKind();
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (kind == 17) {
        if (hooks.updateAmbientObject) hooks.updateAmbientObject(this);
        return;
    }
    if (kind == 12) {
        if (hooks.updateEffectObject) hooks.updateEffectObject(this);
        return;
    }
    if (kind == 30) {
        if (hooks.updateAreaTrigger) hooks.updateAreaTrigger(this);
        return;
    }
    if (kind == 50) return;
    if (m_ID.m_Type == 0x60181 || !(m_KindFlags & kFlagActor)) return;
    // Static actors are not animated; kind 10 gets its extra effect through the hook instead.
    if (m_KindFlags & kFlagStatic) {
        if (kind == 10 && hooks.createExtraEffect) hooks.createExtraEffect(this);
        return;
    }
    if (!m_pActor || !m_pActor->CheckLoaded()) return;
    UpdateAnimatedActor(IsInCameraFrustum());
}

// Answers true when camera, frustum or collision base is missing, so an object that cannot be
// tested is treated as visible. A sphere that is partly inside counts as visible as well.
bool EntityObjectClass::IsInCameraFrustum() const {
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!camera || !camera->GetFrustum() || !m_pCollisionBase) return true;
    const float centre[3] = {m_Position.x, m_Position.y, m_Position.z};
    return camera->GetFrustum()->CullSphere(6, centre, m_pCollisionBase->GetCollisionRadius()) !=
           HalixFrustum::kOutside;
}

// A simpler path than UpdateAnimatedActor: the position is used directly, rate and scale stay at
// 1, there is no recoil, slope or mount, and the effects are advanced here too.
void EntityObjectClass::UpdateActor() {
    const uint32_t kind = GetKind();
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (kind == 12) {
        if (hooks.updateEffectObject) hooks.updateEffectObject(this);
        return;
    }
    if (kind == 17 || kind == 29 || kind == 30) return;
    if (!(m_KindFlags & kFlagActor)) return;
    if (m_KindFlags & kFlagStatic) {
        if (kind == 10 && hooks.createExtraEffect) hooks.createExtraEffect(this);
        return;
    }
    if (!m_pActor || !m_pActor->CheckLoaded()) return;
    const bool visible = IsInCameraFrustum();
    // Marked only for a visible actor, whereas UpdateAnimatedActor marks it in either case.
    if (visible) m_bActorUpdated = 1;
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    const float dt = clock ? static_cast<float>(clock->GetStep()) : 0.0f;
    // A result of 1 means that the animation has ended; the entity is then told so under its own
    // id, and its state handling can react.
    if (m_pActor->UpdateInstance(m_Position, m_Rotation, visible, dt, 1.0f, 1.0f) == 1) {
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(kMsgAnimationEnd, m_ID, m_ID, StateID());
    }
    if (m_pEffectList && m_pEffectList->GetEffectCount() > 0) m_pEffectList->Update();
}

// Draws with render type 0 and without a mount. The effect list is queued whenever it has effects,
// with no distance test.
void EntityObjectClass::RenderActor() {
    if (GetKind() == 12) {
        RenderEffectObject();
        return;
    }
    if (!m_pActor) return;
    m_pActor->Render(0, this, nullptr);
    if (m_pEffectList && m_pEffectList->GetEffectCount() > 0)
        RegisterEffectListForRender(m_pEffectList.get());
}

// One frame of the object: the update event first, so that Update works with the state it leaves
// behind, then the effects.
void EntityObjectClass::RunFrameUpdate() {
    // An object waiting for removal gets no events and no animation any more.
    if (GetState().Get() == kRemovalState) return;
    // Siege buildings get no update event here.
    if (GetKind() != 50 || IsNetEntityKind(&m_ID)) ProcessUpdateEvent();
    Update();
    // Only living entities have a secondary target, so the cast picks them out among the net
    // entities.
    if (IsNetEntityKind(&m_ID))
        if (const auto* living = dynamic_cast<const CBiotic*>(this))
            living->GetBioticTarget().ExpireSecondaryTarget();
    // An effect object advances and draws its effects itself, by its range and hour rules.
    if (GetKind() == 12) return;
    // Effects: queued for drawing by the draw pass, near the local player only.
    m_pEffectList->Update();
}

// May be called again while the object is in range: the effect starts only if none is there, and
// the sound timing is reset only on entry, so a playing sound is not disturbed.
void EntityObjectClass::Activate() {
    if (GetKind() == 12 && m_pEffectList->GetEffectCount() == 0) {
        const EntityKindHooks& hooks = GetEntityKindHooks();
        if (hooks.startEffectObjectEffect) hooks.startEffectObjectEffect(this);
    }
    if (GetKind() == 17 && !m_bActiveInRange) {
        m_Ambient.accumulated = 0.0f;
        m_Ambient.playing = false;
        m_Ambient.lastTime = -1.0;
    }
    m_bActiveInRange = 1;
}

// Returns whether the object was active before the call. A repeated call finds the flag down and
// does not stop the sound a second time.
bool EntityObjectClass::Deactivate() {
    const bool was = m_bActiveInRange != 0;
    if (GetKind() == 12 && m_pEffectList->GetEffectCount() > 0) m_pEffectList->StopEffects(-1, true);
    if (GetKind() == 17 && was) StopAmbientSound();
    m_Ambient.playing = false;
    m_bActiveInRange = 0;
    return was;
}

void EntityObjectClass::RenderEffectObject() {
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (hooks.renderEffectObject) hooks.renderEffectObject(this);
}

void EntityObjectClass::StopAmbientSound() {
    // A looping sound left behind by a removed object would play on for the rest of the session.
    if (m_Ambient.channel >= 0) Services().Sound().StopEntitySound(m_Ambient.channel);
    // -1 stands for no channel, so further calls do nothing and cannot stop a sound that has since
    // been given the same channel.
    m_Ambient.channel = -1;
}

void EntityObjectClass::SetTargetDisplayScale(float scale) {
    // A value that is not a number keeps the target as it was.
    if (std::isnan(scale)) return;
    // The target is held between 0.5 and 2: 3 becomes 2 and 0.1 becomes 0.5. The drawn scale
    // follows through StepDisplayScale.
    m_fTargetDisplayScale = scale > 2.0f ? 2.0f : (scale < 0.5f ? 0.5f : scale);
}

// Moves the scale by 0.05 a call, not by elapsed time. From 1.0 to a target of 1.12 it goes 1.05,
// 1.10 and then lands on 1.12.
void EntityObjectClass::StepDisplayScale() {
    if (m_fDisplayScale == m_fTargetDisplayScale) return;
    float gap = m_fTargetDisplayScale - m_fDisplayScale;
    // The last partial step lands on the target instead of oscillating around it.
    if (std::fabs(gap) <= 0.05f) {
        m_fDisplayScale = m_fTargetDisplayScale;
        return;
    }
    m_fDisplayScale += gap > 0 ? 0.05f : -0.05f;
}

// Apart from the dead, only kinds 4 and 27 lie along the slope, and only if their script asks for
// it; without a script they stay upright.
bool EntityObjectClass::UsesSlopeAlignment() const {
    if (GetState().Family() == kDeathStateGroup) return true;
    const uint32_t kind = GetKind();
    if (kind != 4 && kind != 27) return false;
    const EntityScript* script = m_pActor ? m_pActor->GetScript() : nullptr;
    return script != nullptr && script->m_Value4 == kAlignToGround;
}

// Returns the place to draw the actor at; m_Position itself is not moved. The counter is -1 when
// idle, 0 when a shake is requested, and then counts the kicks up to 4.
D3DXVECTOR3 EntityObjectClass::RecoilPosition(double now) {
    D3DXVECTOR3 p = m_Position;
    if (m_fRecoilCount == -1.0f) return p;
    // The shake ticks at the camera's rate; each tick throws the drawn actor 5 units along its facing.
    const int64_t tick = static_cast<int64_t>(std::floor(now * kRecoilTicksPerSecond));
    // The first call of a shake only notes its tick. With 30 ticks a second, 2.0 seconds is tick
    // 60 and 2.04 is tick 61, which makes the first kick.
    const bool ticked = m_nRecoilTick >= 0 && tick != m_nRecoilTick;
    m_nRecoilTick = tick;
    // Until the first kick each call moves the start to now, so the limit of 0.4 seconds runs from
    // the last call before that kick.
    if (m_fRecoilCount == 0.0f) m_fRecoilStart = static_cast<float>(now);
    if (m_fRecoilCount >= 4.0f || now - m_fRecoilStart >= 0.4) {
        m_fRecoilCount = -1.0f;
        m_nRecoilTick = -1;
        return p;
    }
    if (!ticked) return p;
    D3DXMATRIX axes;
    D3DXMatrixRotationY(&axes, m_Rotation.y);
    // The third row is the facing axis after the turn about y; with a rotation of 0 it is +z.
    const D3DXVECTOR3 third(axes._31, axes._32, axes._33);
    // Odd ticks push forward and even ones back. Calls between ticks return the plain position, so
    // a kick shows for one update.
    p += (tick % 2 != 0 ? 5.0f : -5.0f) * third;
    m_fRecoilCount += 1.0f;
    return p;
}

// Advances actor and mount by one step. Scale and recoil are worked out first, since both models
// must be given the same values.
void EntityObjectClass::UpdateAnimatedActor(bool visible) {
    if (!(m_KindFlags & kFlagActor) || !m_pActor || !m_pActor->CheckLoaded()) return;
    m_nGroundProbeCounter = (m_nGroundProbeCounter + 1) % 10;
    StepDisplayScale();
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    float dt = system ? static_cast<float>(system->GetStep()) : 0.0f;
    const D3DXVECTOR3 drawn = RecoilPosition(system ? system->GetElapsedTime() : 0.0);
    int result = 0;
    const bool slope = UsesSlopeAlignment();
    if (slope) {
        // The ground is probed on one update in ten; the others reuse its normal.
        if (m_nGroundProbeCounter == 1) {
            if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
                // The probe is a copy because the ground lookup writes a height into it; what is
                // kept is the normal.
                D3DXVECTOR3 probe = m_Position;
                physics->GetGroundHeight(m_ID, &probe, &m_GroundNormal, 100);
            }
        }
        // The normal from the last probe is passed every time, so the body keeps its tilt between
        // probes.
        result = m_pActor->UpdateInstanceOnGround(drawn, m_Rotation, m_GroundNormal, visible, dt,
                                                  m_fAnimationRate, m_fDisplayScale);
    } else {
        result = m_pActor->UpdateInstance(drawn, m_Rotation, visible, dt, m_fAnimationRate, m_fDisplayScale);
    }
    // The mount moves with its rider; its animation's end is the one that counts.
    if (HalixActorInst* vehicle = GetVehicleModel()) {
        if (ActorModelPort* port = ActorModelPort::Get())
            result = slope ? port->UpdateOnGround(vehicle, drawn, m_Rotation, m_GroundNormal, visible, dt,
                                                  m_fAnimationRate, m_fDisplayScale)
                           : port->Update(vehicle, drawn, m_Rotation, visible, dt, m_fAnimationRate,
                                          m_fDisplayScale);
    }
    // Set for an invisible actor as well, as it has been advanced all the same.
    m_bActorUpdated = 1;
    if (visible) AddBlobShadow();
    if (result == 1) {
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendEntityMessage(kMsgAnimationEnd, m_ID, m_ID, StateID());
    }
}

// Registers a round ground shadow for this frame if the entity qualifies. The tests reject early,
// before the caster is added.
void EntityObjectClass::AddBlobShadow() {
    HalixClientShadowClass* shadows = HalixClientShadowClass::GetInstance();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (!shadows || !terrain || !IsNetEntityKind(&m_ID) || !m_pCollisionBase) return;
    // Ground shadows belong to shadow mode 1; mode 2 draws projected ones instead.
    const SceneGraphHooks& scene = SceneGraphClass::Hooks();
    if (scene.renderMode && scene.renderMode() != 1) return;
    // The limit is on the patches collected so far, so entities updated earlier get their shadows
    // first.
    if (shadows->GetPatchCount() >= kBlobShadowLimit) return;
    // A player's shadow waits for the world's caster step, which marks it each frame; one standing on
    // an object gets none, as the terrain below would take it.
    if (GetKind() == 3) {
        const bool ground = IsCastShadow() && !IsOnObject();
        // The mark is cleared as it is used. Unless the caster step sets it again, the next frame
        // has no shadow.
        SetCastShadow(false);
        if (!ground) return;
    }
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (camera) {
        const D3DXVECTOR3 d = m_Position - *camera->GetEyePosition();
        // Squared distances are compared, which saves the root. The negated form also turns away a
        // distance that is not a number.
        if (!(D3DXVec3LengthSq(&d) < kBlobShadowRange * kBlobShadowRange)) return;
    }
    // A hidden entity leaves no shadow where its body is not drawn.
    if (const auto* net = dynamic_cast<const NetEntityClass2*>(this); net && EntityHasEffectFromSet(net, 'A'))
        return;
    // The bounding radius is the one the template database keeps for the ground shadow.
    const TerrainShadowGround ground(*terrain);
    // The factor is about 1/150, so a bounding radius of 150 is passed on as about 1.
    shadows->AddCaster(m_pCollisionBase->GetBoundingRadius() * 0.0066667f, ground, m_Position, 255, 1, 1, 1,
                       true);
}

// Kind 12 is drawn wholly by its hook and leaves before the render count goes up.
void EntityObjectClass::Render(uint32_t, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) {
    if (GetKind() == 12) {
        RenderEffectObject();
        return;
    }
    ++m_nRenderCount;
    if (GetKind() == 17) RenderSoundDebug();
    if (m_pActor) {
        // A rider's mount is drawn with it; in the shadow pass only when the mount's own shadow is asked.
        HalixActorInst* second = nullptr;
        if (GetKind() == 3 && (renderType != 19 || mountFlag)) second = GetVehicleModel();
        m_pActor->Render(static_cast<int>(renderType), this, second);
    }
    // Only type 0 queues the effects, so the shadow pass and other extra passes do not add them
    // again.
    if (renderType == 0 && IsEffectListInDrawRange()) RegisterEffectListForRender(m_pEffectList.get());
    if (collisionFlag && m_pCollisionBase) m_pCollisionBase->RenderBox(this);
}

// The tests run from cheap to costly: any effects at all, distance to the local player, a loaded
// and opaque actor, and last the frustum. Without a local player the answer is false, but without
// a camera it is true.
bool EntityObjectClass::IsEffectListInDrawRange() const {
    if (!m_pEffectList || m_pEffectList->GetEffectCount() == 0) return false;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr;
    if (!local) return false;
    const D3DXVECTOR3 d = m_Position - local->GetScenePosition();
    const float limit = GetKind() == 71 ? kEffectDrawRangeFar : kEffectDrawRange;
    if (D3DXVec3Length(&d) >= limit) return false;
    // While the actor is still fading its effects stay out, so they do not show around a
    // half-visible body.
    if (!m_pActor || !m_pActor->CheckLoaded() || m_pActor->GetFade().m_nOpaque != 1) return false;
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!camera || !camera->GetFrustum()) return true;
    const float centre[3] = {m_Position.x, m_Position.y, m_Position.z};
    return camera->GetFrustum()->CullSphere(6, centre, kEffectCullRadius) != HalixFrustum::kOutside;
}

// Shows script name, ranges and channel of a sound object on the screen while SHOW_SOUND is not 0.
void EntityObjectClass::RenderSoundDebug() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (!variables || variables->GetFloat("SHOW_SOUND") == 0.0f) return;
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    // The cast gives null for a missing script or one of another type, and nothing is shown then.
    const auto* script = dynamic_cast<const EtcSoundScript*>(EntityTemplateDb::FindScript(m_ID.m_Type));
    if (!camera || !script) return;
    const D3DXVECTOR3 above(m_Position.x, m_Position.y + 50.0f, m_Position.z);
    int x = 0, y = 0;
    camera->WorldToScreen(&above, &x, &y);
    // The script keeps these ranges as raw words. The bits are taken over as a float, not
    // converted: 0x3F800000 reads as 1.0.
    const float nearRange = std::bit_cast<float>(script->m_Words156[0]);
    const float farRange = std::bit_cast<float>(script->m_Words156[1]);
    char line[256];
    // A line longer than the buffer is cut off and still ends properly. (A) marks a playing sound
    // and (D) one that is not.
    std::snprintf(line, sizeof(line),
                  m_Ambient.playing ? "%s[%f,%f] : (A)-(CH:%d)" : "%s[%f,%f] : (D)-(CH:%d)",
                  script->m_Text104.c_str(), nearRange, farRange, m_Ambient.channel);
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (hooks.debugText) hooks.debugText(2, x, y, line);
    // system cannot be null here, since the camera was reached through it.
    if (m_Ambient.playing) DrawSoundDebugSphere(system->GetMultiRender(), m_Position, 100.0f, 0xff00ff80u);
}

// The list leaves the draw queue before its effects are deleted, so the draw pass does not meet
// deleted ones.
void EntityObjectClass::DropEffects() {
    UnregisterEffectList(m_pEffectList.get());
    m_pEffectList->DeleteAll();
}

// Brings the object back to the state of a new one, except for id, name, place and actor. Setup
// has to follow to give it a new identity and collision base.
void EntityObjectClass::ResetForReuse() {
    delete m_pCollisionBase;
    m_pCollisionBase = nullptr;
    m_MoveDirection = D3DXVECTOR3(0, 0, 0);
    // Ends a running shake; 0 here would start one.
    m_fRecoilCount = -1.0f;
    m_nRecoilTick = -1;
    m_bLightDone = m_bOnStructure = m_bHiddenInScene = 0;
    SetCastShadow(false);
    SetOnObject(false);
    m_LifeManaSequence = 0;
    m_bActorUpdated = 0;
    // Must come before the ambient state is replaced, because the channel number would be lost and
    // the sound could no longer be stopped.
    StopAmbientSound();
    m_Ambient = AmbientSoundState();
    m_Ambient.accumulated = RandomFloatBetween(0.0f, 10.0f);
    m_bActiveInRange = 0;
    m_bExtraEffectApplied = 0;
    // Both scales are set together, so the reused object does not grow or shrink from the size of
    // the former one.
    m_fDisplayScale = m_fTargetDisplayScale = 1.0f;
    DropEffects();
    // The list object itself is kept for reuse, and it may have been disabled in its former life.
    m_pEffectList->SetEnabled(true);
    m_bAttackShakePending = 0;
    m_AttackPoint = D3DXVECTOR3(0, 0, 0);
    m_HitLight = EntityHitLight();
}
