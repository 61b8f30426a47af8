/*
 * Places the view on an orbit around a followed entity and keeps it clear of ground and obstacles.
 * Update chooses a mode for the frame; the follow modes smooth the target point, turn the zoom
 * level into a distance, correct the eye, set the view and then pull it in if something blocks it.
 * A separate path tests for obstacles before setting the view, and two more let keys shift the
 * view or walk the entity itself. The hooks in World() stand in for engine services or add to
 * them, and are checked before use.
 */
#include "world/HCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "platform/win32/WinDefs.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "world/EntityCollisionBase.h"
#include "world/PhysicsClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// Limits the step of a slow frame, so that the unclamped smoothing factors, 1.5 and 1.9 per
// second, stay below a whole difference: 0.3 * 1.9 = 0.57.
constexpr float kCameraTimeStepCap = 0.3f;
constexpr double kCameraShakeSeconds = 0.5;
constexpr float kCameraShakeStep = 4.0f;
constexpr uint32_t kCameraNewCameraFeature = 141;
constexpr uint32_t kCameraBlockingGroup = 6;
constexpr int32_t kCameraSpeedText = 1905298;
constexpr int kSnapShotSize = 256;

float CameraLength(const D3DXVECTOR3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

D3DXVECTOR3 CameraNormalised(const D3DXVECTOR3& v) {
    float length = CameraLength(v);
    // A zero vector comes back as zero instead of being divided by its length.
    return length > 0.0f ? v / length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

bool CameraFastMoveState(uint32_t state) {
    return state == 0x20001 || state == 0x50003 || state == 0xA0001;
}

bool CameraBlocking(const HCameraHit& hit) {
    // Only model collision meshes whose type has 6 in its upper 16 bits block the view, for
    // example 0x60012.
    return hit.collisionKind == 2 && (hit.type >> 16) == kCameraBlockingGroup;
}

}  // namespace

// Created on first use and shared by every camera, so a hook installed once serves them all.
HCameraWorld& HCamera::World() {
    static HCameraWorld world;
    return world;
}

HCamera::HCamera(HalixID2 identity, HalixCamera* camera) : m_Identity(identity), m_pCamera(camera) {
    s_pInstance = this;
    ResetZoom();
}

HCamera::~HCamera() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

// The entity is held by identity and looked up at each use, so one that has left the scene gives
// null here instead of a dangling pointer.
SceneGraphEntity* HCamera::GetFollowed() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr || m_Followed.IsNull()) return nullptr;
    return graph->FindEntity(m_Followed);
}

// Without the hook, the terrain lookup only decides whether there is ground data at this point;
// its height is discarded and the physics query supplies the result through p. On failure the
// output height is left as it was, so callers must check the result first.
bool HCamera::Ground(const D3DXVECTOR3& at, int ray, float* height) const {
    if (World().groundHeight) return World().groundHeight(at, ray, height);
    PhysicsClass* physics = PhysicsClass::GetInstance();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    float unused = 0.0f;
    if (physics == nullptr || terrain == nullptr || !terrain->GetHeight(at.x, at.z, &unused)) return false;
    D3DXVECTOR3 p = at, normal;
    physics->GetGroundHeight(m_Identity, &p, &normal, ray);
    *height = p.y;
    return true;
}

// Fills the hit only on success. An entity without a collision object reports kind 0, which never
// counts as blocking.
bool HCamera::Trace(const D3DXVECTOR3& from, const D3DXVECTOR3& to, HCameraHit* hit) const {
    D3DXVECTOR3 point, normal;
    float distance = 0.0f;
    SceneGraphEntity* e = TraceCollisionObjects(&m_Identity, from, to, &point, &distance, &normal);
    if (e == nullptr) return false;
    hit->point = point;
    const EntityCollisionBase* collision = e->GetSceneCollision();
    hit->collisionKind = collision != nullptr ? collision->GetKind() : 0;
    hit->type = e->GetSceneKey().m_Type;
    return true;
}

bool HCamera::KeyHeld(unsigned key) const {
    return World().keyHeld && World().keyHeld(key);
}

double HCamera::Now() const {
    if (World().now) return World().now();
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system != nullptr ? system->GetElapsedTime() : 0.0;
}

// Reports whether a new thirtieth of a second has begun since the last call: from 1.00 s to 1.02 s
// the count stays at 30, at 1.04 s it is 31. It stores the count, so a second call in the same
// frame would normally see no tick. A long gap still gives a single tick.
bool HCamera::RateTicked() {
    int64_t tick = static_cast<int64_t>(std::floor(Now() * 30.0));
    bool ticked = m_nLastTick >= 0 && tick != m_nLastTick;
    m_nLastTick = tick;
    return ticked;
}

void HCamera::Attach(TerrainSystemClass* terrain, SceneGraphEntity* entity) {
    m_pTerrain = terrain;
    m_Followed = entity != nullptr ? entity->GetSceneKey() : HalixID2();
    m_fBaseDistance = 1500.0f;
    // Just under a right angle, so the eye starts slightly above level: about 121 units at a
    // distance of 1500, plus the 150 added below.
    m_fPolarAngle = 1.49f;
    m_fAzimuth = 1.5707963f;
    m_fLookAtHeight = 150.0f;
    if (entity == nullptr) return;
    // Starting the smoothed target on the entity avoids a glide from the previously followed one.
    m_SmoothedTarget = entity->GetScenePosition();
    m_Position = entity->GetScenePosition() + GetOrbitDirection() * 1500.0f;
    m_Position.y += 150.0f;
    m_Rotation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_nState = 0x60006;
    SetZoomLimits(entity);
}

void HCamera::SetZoomLimits(const SceneGraphEntity* entity) {
    m_nMaxZoomLevel = 3;
    const EntityScript* script = m_pScripts != nullptr && entity != nullptr
                                     ? m_pScripts->FindScript(entity->GetSceneKey().m_Type)
                                     : nullptr;
    // Without a script (or before the shell hands over the table) the common limit stays: ending the
    // client over a zoom limit would lose the session for a camera detail.
    if (script == nullptr) {
        m_nMinZoomLevel = -14;
        if (m_pScripts != nullptr)
            ClientLogOnce("camera.zoom.noscript",
                          "camera: no entity script for type 0x%X; the common zoom limit stays",
                          entity != nullptr ? entity->GetSceneKey().m_Type : 0u);
        return;
    }
    // The lower limit decides how near the eye may come. At a coefficient of 0.06 and a base
    // distance of 1500, level -14 gives 240 units and level -12 gives 420.
    m_nMinZoomLevel = script->m_Type == 0x171000 || script->m_Type == 0x171080 ? -12 : -14;
}

// Sets the starting zoom and test values and the common limits. The constructor uses it for its
// first values, and leaving test mode uses it to drop that mode's wide range.
void HCamera::ResetZoom() {
    m_fTestSpeed = 5.0f;
    m_fTestSpeedStep = 0.1f;
    m_fTestLookHeight = 150.0f;
    m_fTestEyeHeight = 0.0f;
    m_fTestEyeDistance = 0.0f;
    m_fZoomFactor = 1.0f;
    m_fPreviousZoomLevel = -5.0f;
    m_fRequestedZoomLevel = -5.0f;
    m_fEffectiveZoomLevel = -10.0f;
    m_nMinZoomLevel = -14;
    m_nMaxZoomLevel = 3;
}

// Positive notches lower the level and bring the eye closer: three notches from -5 request -8. The
// change takes effect when ComputeZoom next runs.
void HCamera::Zoom(int notches) {
    m_fPreviousZoomLevel = m_fEffectiveZoomLevel;
    m_fRequestedZoomLevel =
        std::clamp(m_fRequestedZoomLevel - static_cast<float>(notches), static_cast<float>(m_nMinZoomLevel),
                   static_cast<float>(m_nMaxZoomLevel));
}

void HCamera::SetTestMode(bool on) {
    if (on) {
        m_bTestMode = 1;
        m_nMaxZoomLevel = 200;
        m_fRequestedZoomLevel = 90.0f;
    } else {
        m_bTestMode = 0;
        ResetZoom();
    }
}

void HCamera::TurnBehindPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* player = graph != nullptr ? graph->GetLocalPlayer() : nullptr;
    if (player == nullptr) return;
    float facing = player->GetSceneRotation().y;
    // Already within 0.2 radians of the place behind the player, the camera swings half a turn to
    // the front instead; the next call finds it away from that place and returns it behind.
    if (std::fabs(m_fAzimuth - facing - D3DX_PI / 2.0f) < 0.2f)
        m_fAzimuth += D3DX_PI;
    else
        m_fAzimuth = facing + D3DX_PI / 2.0f;
}

void HCamera::StartShake() {
    m_bShakeActive = 1;
    m_fShakeStart = Now();
}

// Gives a unit vector from target to eye. The polar angle is measured from straight up, so 0 is
// overhead and a right angle is level; azimuth 0 points along +x and a quarter turn along -z.
D3DXVECTOR3 HCamera::GetOrbitDirection() const {
    return D3DXVECTOR3(std::sin(m_fPolarAngle) * std::cos(m_fAzimuth), std::cos(m_fPolarAngle),
                       -std::sin(m_fPolarAngle) * std::sin(m_fAzimuth));
}

// Follows the head bone in two states and holds the last followed height in three others;
// elsewhere it returns 150 and leaves the stored height alone.
float HCamera::GetTargetHeight() {
    SceneGraphEntity* e = GetFollowed();
    if (e == nullptr) return 150.0f;
    uint32_t state = e->GetSceneState();
    if (state == 0xD0002 || state == 0xD0005 || state == 0xD0006) return m_fLookAtHeight;
    if (state != 0xD0001 && state != 0xD0003) return 150.0f;
    D3DXVECTOR3 head;
    if (!e->GetSceneBonePosition("Bip01 Head", &head)) return 150.0f;
    float h = head.y - e->GetScenePosition().y;
    // The height moves one way in each state, so the bobbing of an animation does not shake the
    // view: in 0xD0001 a head at 90 and then 110 keeps 90, while in 0xD0003 it may only rise.
    float stored = state == 0xD0001 ? std::min(m_fLookAtHeight, h) : std::max(m_fLookAtHeight, h);
    m_fLookAtHeight = std::clamp(stored, 50.0f, 150.0f);
    return m_fLookAtHeight;
}

// True only if the eye is more than 300 units in height from both the player and the ground below.
// It reads the eye from the render camera, so the new view must be set before this is asked.
bool HCamera::IsFarFromGround() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* player = graph != nullptr ? graph->GetLocalPlayer() : nullptr;
    if (player == nullptr || m_pCamera == nullptr) return false;
    const D3DXVECTOR3& eye = *m_pCamera->GetEyePosition();
    if (std::fabs(eye.y - player->GetScenePosition().y) <= 300.0f) return false;
    float ground = 0.0f;
    if (!Ground(eye, 1000, &ground)) return false;
    return std::fabs(eye.y - ground) > 300.0f;
}

void HCamera::Update(float timeStep) {
    if (GetFollowed() == nullptr) return;
    // Test mode is handled before the step cap and takes precedence over the camera mode and the
    // new camera.
    if (m_bTestMode) {
        UpdateTestMode(timeStep);
        return;
    }
    timeStep = std::min(timeStep, kCameraTimeStepCap);
    // The new camera needs both its own flag and the feature switch; otherwise the numbered mode
    // applies.
    if (m_bNewCamera && CFeatureSwitch::Instance().IsEnabled(kCameraNewCameraFeature)) {
        UpdateNewCamera(timeStep);
        return;
    }
    switch (m_nCameraMode) {
        case 1:
            UpdateCameraMode1(timeStep);
            break;
        case 2:
            UpdateCameraMode2(timeStep);
            break;
        case 3:
            UpdateCameraMode3(timeStep);
            break;
        case 4:
            UpdateCameraMode4(timeStep);
            break;
        default:
            break;
    }
}

// Moves the smoothed target towards the entity by the rule of the mode. The flags carry over
// between frames, so what happens depends on whether the entity was moving fast before as well as
// on its state now.
void HCamera::SmoothTarget(Smoothing rule, const SceneGraphEntity& followed, float timeStep) {
    const D3DXVECTOR3& goal = followed.GetScenePosition();
    uint32_t state = followed.GetSceneState();
    D3DXVECTOR3 diff = goal - m_SmoothedTarget;
    float d = CameraLength(diff);
    auto snap = [&] {
        m_SmoothedTarget = goal;
        m_Flags[kTargetSmoothing] = 0;
        m_Flags[kCatchUp] = 0;
    };
    // Covers the last stretch: under 3 units it snaps and ends the smoothing, under 10 it moves
    // one unit a frame. Farther away it does nothing and returns false, leaving the caller to take
    // a proportional step.
    auto approach = [&] {
        if (d < 3.0f)
            snap();
        else if (d < 10.0f)
            m_SmoothedTarget += diff / d;
        else
            return false;
        return true;
    };
    switch (rule) {
        case Smoothing::kMode1: {
            // State 0x50003 continues a smoothing that is already running but does not start one.
            bool fast = CameraFastMoveState(state) && (state != 0x50003 || m_Flags[kTargetSmoothing]);
            if (fast) {
                m_Flags[kTargetSmoothing] = 1;
                // The target stands still until the entity is more than 210 units ahead; then
                // catching up stays on until a snap, even if the gap shrinks below 210 again.
                if (d > 210.0f) m_Flags[kCatchUp] = 1;
                // Capped at the whole difference: a long frame would otherwise throw the target past the
                // entity.
                if (m_Flags[kCatchUp] && !approach())
                    m_SmoothedTarget += diff * std::min(timeStep * 4.9f, 1.0f);
            } else if (m_Flags[kTargetSmoothing]) {
                if (d < 5.0f)
                    snap();
                else
                    m_SmoothedTarget += diff * std::min(timeStep * 9.5f, 1.0f);
            } else {
                m_SmoothedTarget = goal;
            }
            break;
        }
        case Smoothing::kMode2:
            // During fast movement the target stays where it is. When the movement ends, the eye
            // flag is exchanged for the pending one, which is what UpdateFollowMode waits for in
            // this mode.
            if (CameraFastMoveState(state)) {
                m_Flags[kTargetSmoothing] = 1;
                m_Flags[kEyeInterpolation] = 1;
                break;
            }
            if (m_Flags[kEyeInterpolation]) {
                m_Flags[kEyeInterpolation] = 0;
                m_Flags[kEyeInterpolationPending] = 1;
            }
            if (!m_Flags[kTargetSmoothing])
                m_SmoothedTarget = goal;
            else if (d < 2.0f)
                snap();
            else
                m_SmoothedTarget += diff * (timeStep * 1.5f);
            break;
        case Smoothing::kMode3:
            if (!CameraFastMoveState(state)) {
                m_SmoothedTarget = goal;
                break;
            }
            m_Flags[kTargetSmoothing] = 1;
            // This rule does not clear the eye flag; InterpolateEye does, once the eye is close
            // enough, so the blend can outlast the fast movement.
            m_Flags[kEyeInterpolation] = 1;
            if (!approach()) m_SmoothedTarget += diff * (timeStep * 1.9f);
            break;
    }
}

// Works out this frame's zoom and returns the pull, the levels taken off because the polar angle
// passed its threshold. The caller also raises the look-at point by it. It must run before
// DesiredEye, which uses the factor set here.
float HCamera::ComputeZoom(const ZoomConstants& constants) {
    float pull = 0.0f;
    if (m_fPolarAngle > constants.pullThreshold) {
        pull = (m_fPolarAngle - constants.pullThreshold) * constants.pullFactor;
        float floor = static_cast<float>(m_nMinZoomLevel);
        // The pull may not take the level below the minimum: with -10 requested, a minimum of -14
        // and a pull of 6, only 4 is kept.
        if (m_fRequestedZoomLevel - pull < floor) pull = std::max(m_fRequestedZoomLevel - floor, 0.0f);
    }
    m_fEffectiveZoomLevel = m_fRequestedZoomLevel - pull;
    // Level 0 is the base distance; with a coefficient of 0.06, level -10 gives a factor of 0.4,
    // or 600 of 1500 units.
    m_fZoomFactor = m_fEffectiveZoomLevel * constants.coefficient + 1.0f;
    m_fEffectiveZoomLevel = std::clamp(m_fEffectiveZoomLevel, static_cast<float>(m_nMinZoomLevel),
                                       static_cast<float>(m_nMaxZoomLevel));
    return pull;
}

D3DXVECTOR3 HCamera::DesiredEye(const D3DXVECTOR3& lookAt) const {
    return lookAt + GetOrbitDirection() * (m_fBaseDistance * m_fZoomFactor);
}

void HCamera::VerticalTest(D3DXVECTOR3* eye) {
    D3DXVECTOR3 above(eye->x, eye->y + 10000.0f, eye->z);
    HCameraHit hit;
    bool roof = Trace(above, *eye, &hit);
    // Something overhead with the eye at or above the target means the eye is left alone; in the
    // other cases it is raised to at least 40 units above the ground.
    if (eye->y < m_SmoothedTarget.y || !roof) {
        float ground = 0.0f;
        if (Ground(*eye, 1000, &ground)) eye->y = std::max(eye->y, ground + 40.0f);
    }
}

void HCamera::InterpolateEye(D3DXVECTOR3* eye, bool takeDesiredAtEnd, float timeStep) {
    if (m_pCamera == nullptr) return;
    D3DXVECTOR3 current = *m_pCamera->GetEyePosition();
    D3DXVECTOR3 diff = current - *eye;
    const float distance = CameraLength(diff);
    // Modes 1 and 3 (they keep the current eye at the end) show the distance on screen.
    const bool shown = !takeDesiredAtEnd && World().drawDebugLine;
    // Within 2 units the blend is over. Both flags are cleared, since either may have led here
    // depending on the mode.
    if (distance < 2.0f) {
        m_Flags[kEyeInterpolation] = 0;
        m_Flags[kEyeInterpolationPending] = 0;
        if (!takeDesiredAtEnd) *eye = current;
        if (shown) World().drawDebugLine(350, "No camera interpolate");
        return;
    }
    *eye += diff * timeStep;
    if (shown) {
        char line[64];
        std::snprintf(line, sizeof(line), "No camera interpolate %f", distance);
        World().drawDebugLine(350, line);
    }
}

void HCamera::SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt) {
    if (m_pCamera != nullptr) m_pCamera->SetLookAt(eye.x, eye.y, eye.z, lookAt.x, lookAt.y, lookAt.z);
}

// With a scene graph the move goes through it, like that of any other entity; the position is
// written directly only when there is none.
void HCamera::MoveInScene(const D3DXVECTOR3& eye) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph != nullptr)
        graph->SetEntityPosition(this, eye.x, eye.y, eye.z);
    else
        m_Position = eye;
}

// Moves the camera entity, applies a running shake and sets the view. The look-at point is a copy,
// so the shake does not reach the caller's value.
void HCamera::FinishView(const D3DXVECTOR3& eye, D3DXVECTOR3 lookAt, float pull) {
    MoveInScene(eye);
    // Read on every frame, shaking or not, so the tick count is current when a shake begins.
    bool ticked = RateTicked();
    if (m_bShakeActive) {
        if (Now() - m_fShakeStart < kCameraShakeSeconds) {
            if (ticked)
                m_fShakeOffset = m_fShakeOffset == kCameraShakeStep ? -kCameraShakeStep : kCameraShakeStep;
            lookAt.y += m_fShakeOffset;
        } else {
            m_bShakeActive = 0;
            m_fShakeStart = 0.0;
        }
    }
    // Stored with the shake but without the pull; UpdateNewCamera adds the pull again when it
    // rebuilds the look-at point.
    m_LookAt = lookAt;
    SetView(eye, D3DXVECTOR3(lookAt.x, lookAt.y + pull, lookAt.z));
}

// Shared by modes 1 to 3. The order matters: the target is smoothed before the look-at point is
// built, the zoom is computed before the eye, and the collision step comes last because it reads
// the eye and view direction back from the render camera.
void HCamera::UpdateFollowMode(Smoothing rule, const ZoomConstants& constants, float timeStep) {
    SceneGraphEntity* followed = GetFollowed();
    if (followed == nullptr) return;
    float height = GetTargetHeight();
    SmoothTarget(rule, *followed, timeStep);
    D3DXVECTOR3 lookAt(m_SmoothedTarget.x, m_SmoothedTarget.y + height, m_SmoothedTarget.z);
    float pull = ComputeZoom(constants);
    D3DXVECTOR3 eye = DesiredEye(lookAt);
    VerticalTest(&eye);
    if (rule == Smoothing::kMode2) {
        // Mode 2 blends the eye only after the fast movement has ended; the other modes do so
        // while it is still going on.
        if (m_Flags[kEyeInterpolationPending]) InterpolateEye(&eye, true, timeStep);
    } else if (m_Flags[kEyeInterpolation]) {
        InterpolateEye(&eye, false, timeStep);
    }
    FinishView(eye, lookAt, pull);
    CorrectCollision(pull);
}

void HCamera::UpdateCameraMode1(float timeStep) {
    UpdateFollowMode(Smoothing::kMode1, {0.06f, 30.0f, 2.0f}, timeStep);
}

void HCamera::UpdateCameraMode2(float timeStep) {
    UpdateFollowMode(Smoothing::kMode2, {0.08f, 30.0f, 2.0f}, timeStep);
}

void HCamera::UpdateCameraMode3(float timeStep) {
    // Uses the same zoom constants as mode 1; only the smoothing rule differs.
    UpdateFollowMode(Smoothing::kMode3, {0.06f, 30.0f, 2.0f}, timeStep);
}

void HCamera::CorrectCollision(float pull) {
    if (m_pCamera == nullptr) return;
    bool special = World().specialArea && World().specialArea();
    // High above both player and ground the correction is skipped, unless the special-area hook
    // asks for it.
    if (IsFarFromGround() && !special) return;
    D3DXVECTOR3 lookAt(m_SmoothedTarget.x, m_SmoothedTarget.y + m_fLookAtHeight, m_SmoothedTarget.z);
    D3DXVECTOR3 raised(lookAt.x, lookAt.y + pull, lookAt.z);
    D3DXVECTOR3 eye = *m_pCamera->GetEyePosition();
    D3DXVECTOR3 view = *m_pCamera->GetViewDirection();
    HCameraHit hit;
    float ground = 0.0f;
    if (Trace(lookAt, eye, &hit) && CameraBlocking(hit)) {
        // The view direction points from the eye to the target, so this steps from the obstacle to
        // its near side.
        D3DXVECTOR3 candidate = hit.point + view * 10.0f;
        if (Ground(candidate, 1000, &ground) && ground > candidate.y) candidate.y = ground + 30.0f;
        // Raising the candidate above the ground can move it away from the target, so it is taken
        // only if it is nearer than the current eye.
        if (CameraLength(candidate - lookAt) < CameraLength(eye - lookAt)) {
            eye = candidate;
            SetView(eye, raised);
            MoveInScene(eye);
        }
    }
    view = *m_pCamera->GetViewDirection();
    D3DXVECTOR3 right(view.z, 0.0f, -view.x);
    for (const D3DXVECTOR3& probe : {view, -view, right, -right}) {
        if (!Trace(eye, eye + probe * 30.0f, &hit) || !CameraBlocking(hit)) continue;
        if (Ground(eye, 1000, &ground) && ground > eye.y) eye.y = ground + 30.0f;
        SetView(eye, raised);
        MoveInScene(eye);
    }
    // The ground check comes last, so the earlier corrections cannot leave the eye less than 40
    // units above known ground.
    if (Ground(eye, 1000, &ground) && eye.y < ground + 40.0f) {
        eye.y = ground + 40.0f;
        SetView(eye, raised);
        MoveInScene(eye);
    }
}

// Uses the target smoothing of mode 1 but finds a free eye position before the view is set, so a
// blocked position is not shown first. The short probes afterwards only make small adjustments.
void HCamera::UpdateNewCamera(float timeStep) {
    SceneGraphEntity* followed = GetFollowed();
    if (followed == nullptr) return;
    float height = GetTargetHeight();
    SmoothTarget(Smoothing::kMode1, *followed, timeStep);
    D3DXVECTOR3 lookAt(m_SmoothedTarget.x, m_SmoothedTarget.y + height, m_SmoothedTarget.z);
    float pull = ComputeZoom({0.06f, 30.0f, 2.0f});
    D3DXVECTOR3 desired = DesiredEye(lookAt);
    D3DXVECTOR3 view = CameraNormalised(lookAt - desired);
    D3DXVECTOR3 eye = desired;
    HCameraHit hit;
    if (Trace(lookAt, desired, &hit) && CameraBlocking(hit) &&
        CameraLength(hit.point - lookAt) <= CameraLength(desired - lookAt))
        eye = hit.point + view * 10.0f;
    float terrain = 0.0f;
    // The hook comes first, then the terrain given to Attach; with neither, the eye height is not
    // limited here.
    bool hasTerrain = World().terrainHeight   ? World().terrainHeight(eye.x, eye.z, &terrain)
                      : m_pTerrain != nullptr ? m_pTerrain->GetHeight(eye.x, eye.z, &terrain)
                                              : false;
    if (hasTerrain) eye.y = std::max(eye.y, terrain + 40.0f);
    FinishView(eye, lookAt, pull);
    bool special = World().specialArea && World().specialArea();
    if (IsFarFromGround() && !special) return;
    // A horizontal vector at right angles to the view: looking along +z gives +x.
    D3DXVECTOR3 right(view.z, 0.0f, -view.x);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    const D3DXVECTOR3 probes[6] = {view, -view, right, -right, up, -up};
    // The probes keep the look-at point of the view just set: raised by the pull (and the shake).
    const D3DXVECTOR3 target(m_LookAt.x, m_LookAt.y + pull, m_LookAt.z);
    // Any hit counts here, not only blocking meshes. Each shift carries into the next probe: a
    // wall on the right moves the eye 30 units left, and the left probe then starts from there.
    for (int i = 0; i < 6; ++i) {
        if (!Trace(eye, eye + probes[i] * 30.0f, &hit)) continue;
        if (i < 4) {
            eye -= probes[i] * 30.0f;
        } else {
            // A surface below lifts the eye 40 units above the hit; hits above or below also move
            // it 30 units back along the view.
            if (i == 5) eye.y = std::max(eye.y, hit.point.y + 40.0f);
            eye -= view * 30.0f;
        }
        SetView(eye, target);
        MoveInScene(eye);
    }
}

void HCamera::UpdateCameraMode4(float timeStep) {
    (void)timeStep;
    SceneGraphEntity* followed = GetFollowed();
    if (followed == nullptr) return;
    m_SmoothedTarget = followed->GetScenePosition();
    D3DXVECTOR3 lookAt(m_SmoothedTarget.x, m_SmoothedTarget.y + GetTargetHeight(), m_SmoothedTarget.z);
    float pull = ComputeZoom({0.06f, 30.0f, 2.0f});
    D3DXVECTOR3 eye = DesiredEye(lookAt);
    VerticalTest(&eye);
    // Keys act once per call while held, and the time step is not used, so the speed follows the
    // frame rate.
    if (KeyHeld(VK_ADD)) s_fFreeCameraSpeed += 1.0f;
    if (KeyHeld(VK_SUBTRACT)) s_fFreeCameraSpeed -= 1.0f;
    if (KeyHeld('W')) m_fFreeForward -= 30.0f * s_fFreeCameraSpeed;
    if (KeyHeld('S')) m_fFreeForward += 30.0f * s_fFreeCameraSpeed;
    if (KeyHeld('D')) m_fFreeSide += s_fFreeCameraSpeed;
    if (KeyHeld('A')) m_fFreeSide -= s_fFreeCameraSpeed;
    if (KeyHeld(VK_DELETE)) {
        m_fFreeForward = 0.0f;
        m_fFreeSide = 0.0f;
        s_fFreeCameraSpeed = 5.0f;
    }
    D3DXVECTOR3 forward = CameraNormalised(lookAt - eye);
    D3DXVECTOR3 right(forward.z, 0.0f, -forward.x);
    // The offsets persist between frames and shift eye and look-at point together, so the viewing
    // direction stays the same and the view still travels with the entity.
    D3DXVECTOR3 shift = forward * m_fFreeForward + right * m_fFreeSide;
    eye += shift;
    lookAt += shift;
    if (m_pCamera != nullptr) {
        if (KeyHeld('1')) m_pCamera->SetFarPlane(m_pCamera->GetFarPlane() + 100.0f);
        if (KeyHeld('2')) m_pCamera->SetFarPlane(m_pCamera->GetFarPlane() - 100.0f);
    }
    FinishView(eye, lookAt, pull);
}

// Walks the followed entity itself with the keys and places the camera from the test distances. It
// bypasses FinishView, so shake, zoom pull and obstacle correction do not apply.
void HCamera::UpdateTestMode(float timeStep) {
    (void)timeStep;
    SceneGraphEntity* followed = GetFollowed();
    if (followed == nullptr) return;
    const bool tab = KeyHeld(VK_TAB);
    // The previous key state is kept so that holding Tab toggles the interface once, not on every
    // frame.
    if (tab && !m_bTabHeld && World().toggleUiActive) World().toggleUiActive();
    m_bTabHeld = tab ? 1 : 0;
    if (KeyHeld(VK_DELETE)) ResetZoom();
    if (KeyHeld(VK_SPACE)) DrawDebugInfo();
    // The speed changes by a share of itself: with a step of 0.1, 5 becomes 5.5 and then 6.05. The
    // lower bound is the step, because a speed of zero could not be multiplied up again.
    if (KeyHeld(VK_ADD)) m_fTestSpeed = std::min(m_fTestSpeed * (1.0f + m_fTestSpeedStep), 1000.0f);
    if (KeyHeld(VK_SUBTRACT))
        m_fTestSpeed = std::max(m_fTestSpeed - m_fTestSpeed * m_fTestSpeedStep, m_fTestSpeedStep);
    D3DXVECTOR3 orbit = GetOrbitDirection();
    // Flattening the orbit direction keeps the walk horizontal however steeply the camera looks
    // down.
    D3DXVECTOR3 forward = CameraNormalised(D3DXVECTOR3(-orbit.x, 0.0f, -orbit.z));
    D3DXVECTOR3 right(forward.z, 0.0f, -forward.x);
    D3DXVECTOR3 position = followed->GetScenePosition();
    float step = m_fTestSpeed * 20.0f;
    if (KeyHeld('W')) position -= forward * step;
    if (KeyHeld('S')) position += forward * step;
    if (KeyHeld('D')) position += right * step;
    if (KeyHeld('A')) position -= right * step;
    float previousDistance = m_fTestEyeDistance;
    if (KeyHeld(VK_HOME)) m_fTestEyeDistance = std::min(m_fTestEyeDistance + m_fTestSpeed * 10.0f, 1000.0f);
    if (KeyHeld(VK_END)) m_fTestEyeDistance -= m_fTestSpeed * 10.0f;
    if (KeyHeld(VK_PRIOR)) m_fTestLookHeight = std::min(m_fTestLookHeight + m_fTestSpeed * 4.0f, 10000.0f);
    if (KeyHeld(VK_NEXT)) m_fTestLookHeight = std::max(m_fTestLookHeight - m_fTestSpeed * 4.0f, 0.0f);
    if (KeyHeld(VK_UP)) m_fTestEyeHeight = std::min(m_fTestEyeHeight + m_fTestSpeed * 4.0f, 10000.0f);
    if (KeyHeld(VK_DOWN)) m_fTestEyeHeight = std::max(m_fTestEyeHeight - m_fTestSpeed * 4.0f, 0.0f);
    float ground = 0.0f;
    // Without ground at the new place, the entity keeps its height.
    if (Ground(position, 100, &ground)) position.y = ground;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph != nullptr) graph->SetEntityPosition(followed, position.x, position.y, position.z);
    if (World().testModeMoved) World().testModeMoved(followed, position);
    D3DXVECTOR3 offset = orbit * m_fTestEyeDistance;
    if (CameraLength(offset) >= CameraLength(m_Position - position) &&
        m_fTestEyeDistance != previousDistance) {
        m_fTestEyeDistance = previousDistance;
        offset = orbit * m_fTestEyeDistance;
    }
    D3DXVECTOR3 eye = position + offset;
    if (Ground(eye, 100, &ground)) eye.y = std::max(eye.y, ground);
    // Added after the ground limit, so the extra height counts from the corrected eye.
    eye.y += m_fTestEyeHeight;
    D3DXVECTOR3 lookAt(position.x, position.y + m_fTestLookHeight, position.z);
    MoveInScene(eye);
    SetView(eye, lookAt);
}

// Needs the drawing hook and does nothing without it. Rows are 20 units apart, and the camera's
// own position moves from row 260 to 280 when a followed entity takes the first.
void HCamera::DrawDebugInfo() {
    HCameraWorld& world = World();
    if (!world.drawDebugLine) return;
    char line[256];
    const char* label = GameText(kCameraSpeedText);
    std::snprintf(line, sizeof(line), "(%s) : (%f, %f)", label, m_fTestSpeed, m_fTestSpeedStep);
    world.drawDebugLine(200, line);
    std::snprintf(line, sizeof(line), "(ZoomFactor) : (%f)", m_fTestEyeDistance);
    world.drawDebugLine(220, line);
    std::snprintf(line, sizeof(line), "(CamHeight) : (%f)", m_fTestEyeHeight);
    world.drawDebugLine(240, line);
    int y = 260;
    if (const SceneGraphEntity* followed = GetFollowed()) {
        const D3DXVECTOR3& p = followed->GetScenePosition();
        std::snprintf(line, sizeof(line), "TargetPos : (%f, %f, %f)", p.x, p.y, p.z);
        world.drawDebugLine(y, line);
        y = 280;
    }
    std::snprintf(line, sizeof(line), "TargetPos : (%f, %f, %f)", m_Position.x, m_Position.y, m_Position.z);
    world.drawDebugLine(y, line);
}

// Lets a texture object show one of the render targets. It returns false, leaving the texture
// unchanged, if the render system, the texture or the target is missing.
bool SetSnapShotTexture(int index, HalixTexture* texture) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    IDirect3DTexture9* target = resources && texture ? resources->GetRenderTargetTexture(index) : nullptr;
    if (!target) return false;
    // The texture object keeps its own reference, taken once per target texture.
    if (texture->GetTexture() != target) {
        target->AddRef();
        texture->TakeTexture(target, kSnapShotSize, kSnapShotSize);
    }
    return true;
}
