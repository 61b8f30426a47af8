/*
 * Builds, animates and draws one character of the gate scene. UpdatePlayer creates the entity and
 * waits for its model; SetState then picks the position, facing and animation, Step advances the
 * state over time, and Show or ShowAt draws the result. Almost everything depends on m_pEntity:
 * without it SetState, Step and the drawing calls return early, so a state has to be set after the
 * entity exists. The scene, camera, model port and entity factory are looked up on use and may
 * each be absent.
 */
#include "frontend/PlayerDisplayClass.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "anim/HalixActorInst.h"
#include "core/CBugReport.h"
#include "core/HalixException.h"
#include "entity/ActorCache.h"
#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "frontend/GateSceneAccess.h"
#include "frontend/GateSheetHooks.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "tables/CTextTable.h"
#include "ui/FontClass.h"

namespace {

constexpr float kPreviewPi = 3.14159265f;
constexpr int32_t kPreviewDayText = 517;

// Holds the bone lookup in a function-local static, so SetBonePositionFunction can replace it for
// all previews at once. The default asks the actor instance itself.
std::function<bool(HalixActorInst*, const std::string&, D3DXVECTOR3*)>& PreviewBonePosition() {
    static std::function<bool(HalixActorInst*, const std::string&, D3DXVECTOR3*)> s_Bone =
        [](HalixActorInst* inst, const std::string& bone, D3DXVECTOR3* out) {
            return inst->GetBonePosition(bone, out);
        };
    return s_Bone;
}

HalixCamera* PreviewCamera() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

D3DXVECTOR3 PreviewNormalise(const D3DXVECTOR3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector has no direction and stays zero instead of being divided by zero; RunTowards
    // relies on this when the character already stands on its target.
    if (length <= 0.0f) return D3DXVECTOR3(0, 0, 0);
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

float PreviewDot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

// One instance serves the whole program and is built on the first call, so a hook set here is seen
// by every sheet.
GateSheetHooks& GetGateSheetHooks() {
    static GateSheetHooks s_Hooks;
    return s_Hooks;
}

// Maps a style kind to a zero-based part: 1 to 4 become 0 to 3, 5 and 6 share part 0, and any
// other kind gives -1. For example, 3 gives 2.
int StylePartIndex(int kind) {
    switch (kind) {
        case 1:
        case 2:
        case 3:
        case 4:
            return kind - 1;
        case 5:
        case 6:
            return 0;
        default:
            return -1;
    }
}

Hook<std::function<void(uint32_t ms)>>& PlayerDisplayClass::LoadWait() {
    static Hook<std::function<void(uint32_t ms)>> s_Wait{"PlayerDisplayClass.loadWait", HookSeam{}};
    return s_Wait;
}

void PlayerDisplayClass::WaitForLoad() {
    if (LoadWait())
        LoadWait()(kLoadPollMs);
    else
        win32::Sleep(kLoadPollMs);
}

void PlayerDisplayClass::SetBonePositionFunction(
    std::function<bool(HalixActorInst*, const std::string&, D3DXVECTOR3*)> f) {
    PreviewBonePosition() = std::move(f);
}

PlayerDisplayClass::PlayerDisplayClass(const D3DXVECTOR3& home, GateSceneAccess* scene)
    : m_HomePosition(home), m_CurrentPosition(home), m_pScene(scene) {}

PlayerDisplayClass::~PlayerDisplayClass() {
    ReleaseEntity();
}

void PlayerDisplayClass::ReleaseEntity() {
    // The member is cleared before the entity is handed back, so a second call finds null and
    // nothing is released twice.
    EntityObjectClass* entity = std::exchange(m_pEntity, nullptr);
    if (!entity) return;
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(entity);
    else
        delete entity;
}

// Replaces the entity with a new one for this look and blocks the calling thread until its model
// is loaded or given up on. At 1000 polls of 100 ms the loop can take about 100 seconds. The state
// is left as it was, so callers follow up with SetState to start an animation and place the
// character.
void PlayerDisplayClass::UpdatePlayer(const HalixID2& look, const GateCharacterSlot::Equipment* equipment) {
    ReleaseEntity();
    EntityCreateInfo record;
    record.m_ID = look;
    record.m_Position = D3DXVECTOR3(0.0f, 0.0f, 200.0f);
    record.m_Rotation = D3DXVECTOR3(0.0f, kPreviewPi, 0.0f);
    CEntityFactory* factory = CEntityFactory::GetInstance();
    m_pEntity = factory ? factory->CreateNetEntity(&record) : nullptr;
    if (!m_pEntity) return;
    m_nAnimationId = -1;

    if (!m_pEntity->GetActor()) {
        SendBugReport(kActorNullReport, "actor null", "PlayerDisplayClass::UpdatePlayer");
        WaitForLoad();
    }
    ActorCacheManager* caches = ActorCacheManager::GetInstance();
    // The upper 16 bits of the type select the cache: 0x30180 >> 16 gives 3.
    ActorCache* cache = caches ? caches->CacheForKind(look.m_Type >> 16) : nullptr;
    bool loaded = false;
    for (int i = 0; i < kLoadPolls; ++i) {
        HalixActorClass* actor = m_pEntity->GetActor();
        if (actor && actor->CheckLoaded()) {
            loaded = true;
            break;
        }
        // The check may have queued the parts. An idle loader has finished whatever was queued, so one
        // more check tells whether the model came; if not, it will not come.
        if (!cache || cache->IsIdle()) {
            loaded = actor && actor->CheckLoaded();
            break;
        }
        WaitForLoad();
    }
    // Reached both when the polls run out and when the loader went idle without delivering the
    // model.
    if (!loaded)
        HalixException(10, "actor loading failed!", "no function info", "Interface2/PlayerDisplay", 518);

    if (!equipment) return;
    const GateSheetHooks& hooks = GetGateSheetHooks();
    for (int slot = 0; slot < GateCharacterSlot::kEquipmentSlots; ++slot) {
        const GateCharacterSlot::Equipment& item = equipment[slot];
        // Type 0 marks an empty equipment slot, and without the hook the character stays
        // undressed.
        if (item.type != 0 && hooks.equipPreviewItem)
            hooks.equipPreviewItem(m_pEntity, slot, item.type, item.id);
    }
}

// Returns an instance only once the model is fully loaded. Placing, idling and labelling all go
// through here, so they skip a frame rather than touch a half-loaded actor.
HalixActorInst* PlayerDisplayClass::LoadedInstance() const {
    if (!m_pEntity) return nullptr;
    HalixActorClass* actor = m_pEntity->GetActor();
    if (!actor || !actor->CheckLoaded()) return nullptr;
    return actor->GetActorInstance();
}

void PlayerDisplayClass::Play(int32_t animation, bool loop) {
    m_nAnimationId = animation;
    if (HalixActorClass* actor = m_pEntity ? m_pEntity->GetActor() : nullptr)
        actor->PlayAnimation(animation, loop, nullptr);
}

D3DXVECTOR3 PlayerDisplayClass::Ground(const D3DXVECTOR3& point) const {
    return m_pScene ? m_pScene->DropToGround(point) : point;
}

D3DXVECTOR3 PlayerDisplayClass::FrontSpot() const {
    // Without a scene the front spot is where the character already stands, so a run to the front
    // arrives on its first step.
    return m_pScene ? Ground(m_pScene->ScenePoint(GateSceneAccess::kFrontSpot)) : m_CurrentPosition;
}

// Enters a state and starts its animation. The two standing states also snap the position to their
// spot and turn the character to the camera, while the run and idle states keep both, so a run
// starts from wherever the character is now. Nothing changes without an entity, not even m_nState.
void PlayerDisplayClass::SetState(int32_t state) {
    if (!m_pEntity) return;
    m_nState = state;
    HalixCamera* camera = PreviewCamera();
    switch (state) {
        case kStandHome:
            m_fTimer = 0.0f;
            m_CurrentPosition = Ground(m_HomePosition);
            // At home the character faces the camera's eye from its own spot; at the front it
            // faces straight against the view direction.
            if (camera) m_Direction = PreviewNormalise(*camera->GetEyePosition() - m_CurrentPosition);
            Play(kAniStand, true);
            break;
        case kStandFront:
            m_fTimer = 0.0f;
            m_CurrentPosition = FrontSpot();
            if (camera) m_Direction = -*camera->GetViewDirection();
            Play(kAniStand, true);
            break;
        case kRunToFront:
        case kRunHome:
            Play(kAniRun, true);
            break;
        case kIdleHome:
        case kIdleFront:
            m_fTimer = 0.0f;
            // Idle plays once without looping, because Step watches its progress to know when to
            // return to standing.
            Play(kAniIdle, false);
            break;
        default:
            m_nAnimationId = state;
            break;
    }
}

void PlayerDisplayClass::RunTowards(const D3DXVECTOR3& target, float elapsed, int32_t arrivalState) {
    const D3DXVECTOR3 d = PreviewNormalise(target - m_CurrentPosition);
    const D3DXVECTOR3 next = Ground(m_CurrentPosition + d * (kRunSpeed * elapsed));
    // The step counts only while the target is still ahead, that is, while the vectors from the
    // old position and from the target to the new one point in opposite ways. With 100 units to
    // go, 0.1 s moves 40: 40 * -60 is negative, so it moves. At 0.25 s the step is 100 and the
    // product 0, so it has arrived. Overshooting gives a positive product and also arrives, and
    // the standing state then sets the exact spot.
    if (PreviewDot(next - m_CurrentPosition, next - target) < 0.0f) {
        m_CurrentPosition = next;
        m_Direction = d;
    } else {
        SetState(arrivalState);
    }
}

void PlayerDisplayClass::Step(float elapsed) {
    if (!m_pEntity) return;
    switch (m_nState) {
        case kStandHome:
        case kStandFront:
            m_fTimer += elapsed;
            if (m_fTimer > kIdleCheckSeconds) {
                // After more than 60 seconds of standing, remainders 0 and 1 out of six start the
                // idle animation, about one time in three. Otherwise the timer starts again from
                // 0.
                const bool idle = std::rand() % 6 < 2;
                m_fTimer = 0.0f;
                if (idle) SetState(m_nState == kStandHome ? kIdleHome : kIdleFront);
            }
            break;
        case kRunToFront:
            RunTowards(FrontSpot(), elapsed, kStandFront);
            break;
        case kRunHome:
            RunTowards(Ground(m_HomePosition), elapsed, kStandHome);
            break;
        case kIdleHome:
        case kIdleFront: {
            HalixActorInst* inst = LoadedInstance();
            ActorModelPort* port = ActorModelPort::Get();
            // The idle counts as done at 95.5 progress, slightly before its end, and the character
            // stands again at the same spot. If the instance or port is missing, the idle state
            // simply goes on.
            if (inst && port &&
                port->GetAnimationProgress(inst, GetAnimationName(kAniIdle)) >= kIdleDoneProgress)
                SetState(m_nState == kIdleHome ? kStandHome : kStandFront);
            break;
        }
        default:
            break;
    }
}

void PlayerDisplayClass::Place(float pitch, float extraYaw, float roll) {
    if (!m_pEntity) return;
    HalixActorClass* actor = m_pEntity->GetActor();
    if (!actor) {
        SendBugReport(kActorNullReport, "actor null", "PlayerDisplayClass::Show");
        return;
    }
    HalixActorInst* inst = LoadedInstance();
    ActorModelPort* port = ActorModelPort::Get();
    if (!inst || !port) return;
    const D3DXVECTOR3 flat = PreviewNormalise(D3DXVECTOR3(m_Direction.x, 0.0f, m_Direction.z));
    // Only the horizontal part of the direction matters. The clamp keeps rounding from pushing the
    // value outside the range of acos, which would give NaN.
    float yaw = std::acos(std::fmax(-1.0f, std::fmin(1.0f, flat.z)));
    const float xz = flat.x * flat.z;
    // acos gives 0 to pi and loses the side, so the signs of x and z restore it. With (x, z) =
    // (0.6, 0.8) the yaw is about 0.64, and with (-0.6, 0.8) it is about -0.64.
    if ((flat.z > 0.0f && xz < 0.0f) || (flat.z <= 0.0f && xz >= 0.0f)) yaw = -yaw;
    port->Update(inst, m_CurrentPosition, D3DXVECTOR3(pitch, yaw + extraYaw, roll), true, -1.0f, 1.0f, 1.0f);
    port->Render(inst, 0, 255, 255);
}

void PlayerDisplayClass::Show() {
    Place(0.0f, 0.0f, 0.0f);
}

void PlayerDisplayClass::ShowAt(float dx, float dy, float dz, float pitch, float yaw, float roll) {
    if (!m_pEntity) return;
    // The offset is added to the stored position, so it accumulates over calls until a standing
    // state puts the character back on its spot.
    m_CurrentPosition += D3DXVECTOR3(dx, dy, dz);
    Place(pitch, yaw, roll);
}

std::string PlayerDisplayClass::FormatRemainingTime(int32_t seconds) {
    if (seconds < 0) return std::string();
    char text[96];
    // Exactly one day still shows as hours, "[24 : 0 : 0]"; 86401 seconds shows 1 and the day
    // text. The parts are not zero-padded: 3725 gives "[1 : 2 : 5]".
    if (seconds <= 86400) {
        std::snprintf(text, sizeof(text), "[%d : %d : %d]", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        const char* days = GameText(kPreviewDayText);
        std::snprintf(text, sizeof(text), "%d %s", seconds / 86400, days ? days : "");
    }
    return text;
}

void PlayerDisplayClass::DrawLabel(const char* name, bool withTimer, int32_t seconds) {
    HalixActorInst* inst = LoadedInstance();
    HalixCamera* camera = PreviewCamera();
    FontClass* font = FontClass::GetInstance();
    if (!inst || !camera || !font) return;
    D3DXVECTOR3 head;
    if (!PreviewBonePosition() || !PreviewBonePosition()(inst, "Bip01 Head", &head)) return;
    // The label is anchored 50 units above the head bone in world space, before projection, so its
    // distance on screen shrinks with the camera distance.
    head.y += 50.0f;
    int sx = 0, sy = 0;
    camera->WorldToScreen(&head, &sx, &sy);
    const float x = static_cast<float>(sx), y = static_cast<float>(sy);
    // Boxes are 155 pixels wide and centred on the anchor. With the anchor at (400, 300) the name
    // takes rows 278 to 300 and the timer rows 256 to 278, directly above it.
    auto rect = [&](float top, float bottom) {
        RECT r;
        r.left = static_cast<LONG>(x - 77.5f);
        r.right = static_cast<LONG>(x + 77.5f);
        r.top = static_cast<LONG>(y + top);
        r.bottom = static_cast<LONG>(y + bottom);
        return r;
    };
    if (withTimer) {
        const std::string line = FormatRemainingTime(seconds);
        font->PutStringToRectText(2, rect(-44.0f, -22.0f), 3, 0xFFFFFFFFu, 2, line.c_str());
    }
    // A received name is drawn as plain text, never as a format.
    font->PutStringToRectText(7, rect(-22.0f, 0.0f), 3, 0xFFFFFFFFu, 2, name ? name : "");
}
