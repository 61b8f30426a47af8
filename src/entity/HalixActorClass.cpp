/*
 * Loads, animates, fades and draws the model of one entity, and casts its projected shadow. Model
 * parts come from a shared cache by key: CheckLoaded polls for them, sets up the arrivals and must
 * succeed before the drawing and animation paths touch an instance. Drawing passes through
 * PrepareRange, which consults the fade state, then either draws for a special pass or draws
 * normally and advances the fade afterwards. Range states are 0 for the model, 1 for the far form
 * and -1 for hidden, with a target and a shown value that differ while a switch is pending.
 * Shadows take two steps: RenderProjectedShadow fills the silhouettes, then RenderShadowReceivers
 * projects the valid ones.
 */
#include "entity/HalixActorClass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CBiotic.h"
#include "entity/CEntityFactory.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityMouseOverLight.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/TransformedActorInstManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixBillboardRenderer.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLightManager.h"
#include "render/HalixProjectedShadow.h"
#include "tables/AnimationNameTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EntityCollisionBase.h"
#include "world/EnviornmentSystemClass.h"
#include "world/HalixClientShadowClass.h"
#include "world/SceneGraphClass.h"
#include "world/ShadowReceiverFaces.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr const char* kSiegeBuildingTemplate = "__REF_SIEGE_BD_TEMPLATE__";
// The colour of an entity standing under a large static object's projected shadow.
constexpr int kShadedBrightness = 127;
// Number of part slots a siege building gets; the constructor sizes m_Parts and m_PartKeys with
// it, and each slot may hold its own model.
constexpr int32_t kSiegeStatuses = 8;

HalixCamera* ActorCamera() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

// The entity must not be null. A radius that is not finite becomes 0, so it cannot spread into the
// range distances, where comparisons with NaN would all be false.
float CollisionRadius(const EntityObjectClass* entity) {
    const EntityCollisionBase* collision = entity->GetCollisionBase();
    const float r = collision ? collision->GetCollisionRadius() : 0.0f;
    return std::isfinite(r) ? r : 0.0f;
}

// The name a missing-animation report gives a player: the text of its class.
int32_t PlayerActorNameText(uint32_t typeWord) {
    const auto* script = dynamic_cast<const PlayerScript*>(EntityTemplateDb::FindScript(typeWord));
    // The cast also yields null when no script is found or it is not a player script, which gets
    // its own text, apart from the default for an unlisted model code. In the table, a code with
    // bit 0x80 set has the text id one below its partner: 0x170100 gives 1905283 and 0x170180
    // gives 1905282.
    if (!script) return 1905296;
    switch (script->m_ModelCode) {
        case 0x170100:
            return 1905283;
        case 0x170180:
            return 1905282;
        case 0x170200:
            return 1905285;
        case 0x170280:
            return 1905284;
        case 0x170400:
            return 1905287;
        case 0x170480:
            return 1905286;
        case 0x170800:
            return 1905290;
        case 0x170880:
            return 1905289;
        case 0x172000:
            return 1905294;
        case 0x172080:
            return 1905293;
        case 0x178000:
            return 1905292;
        case 0x178080:
            return 1905291;
        default:
            return 1905295;
    }
}

}  // namespace

// Returns the table's name in lower case, or an empty string when there is no table. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string GetAnimationName(int32_t id) {
    AnimationNameTable* table = AnimationNameTable::GetInstance();
    if (!table) return {};
    std::string name = table->GetName(id);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Holds the model at a fixed alpha of 120. The lock makes Update return at once and keeps
// PrepareRange from forcing the model opaque; switching it off restores full alpha without a fade
// and hands control back to the range logic.
void HalixActorFade::SetTranslucent(bool on) {
    m_bLocked = on ? 1 : 0;
    m_nAlpha = on ? 120 : 255;
    m_nOpaque = on ? 0 : 1;
}

// Horizontal distance from the camera eye to the edge of the entity's collision circle; height is
// ignored. Offsets of 3000 and 4000 with a radius of 500 give 4500. The result is negative when
// the eye is inside the circle, and 0 without an entity or camera, which the range checks read as
// near.
float ActorRangeDistance(const EntityObjectClass* entity) {
    HalixCamera* camera = ActorCamera();
    if (!entity || !camera) return 0.0f;
    const D3DXVECTOR3& p = entity->GetPosition();
    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    const float d = std::hypot(p.x - eye.x, p.z - eye.z) - CollisionRadius(entity);
    return std::isfinite(d) ? d : 0.0f;
}

// Tells PrepareRange when to skip fading and show the model at once. Moving entities use half the
// character draw distance, or 12000 for kind 71. Static kind 7 is never near here unless it is
// hidden in the scene, so its switch between model and far form stays with UpdateRangeState.
bool HalixActorFade::IsWithinNearRange(const EntityObjectClass* entity) {
    if (!entity) return false;
    const float d = ActorRangeDistance(entity);
    if (!(entity->GetFlags() & EntityObjectClass::kFlagStatic))
        return d < (entity->GetKind() == 71 ? 12000.0f : s_fCharacterDrawDistance * 0.5f);
    if (entity->IsHiddenInScene()) return d < s_fObjectDrawDistance * 0.5f;
    return entity->GetKind() != 7 && d < 12000.0f;
}

// Chooses only the target; the shown state is left for Update or PrepareRange to move. A null
// entity resets the target to 0.
int32_t HalixActorFade::UpdateRangeState(const EntityObjectClass* entity) {
    if (!entity) {
        m_nTarget = 0;
        return 0;
    }
    const float d = ActorRangeDistance(entity);
    const float r = CollisionRadius(entity);
    HalixCamera* camera = ActorCamera();
    const float farPlane = camera ? camera->GetFarPlane() : 80000.0f;
    // With the default far plane of 80000 the limit is 79000. An entity of radius 1000 then gets a
    // near limit of 15000, because 6 times its radius is less, and an ordinary static entity is
    // hidden beyond 14000. The upper bound keeps nearLimit 5000 short of the limit even for a huge
    // radius.
    const float limit = std::max(farPlane - 1000.0f, r);
    const float nearLimit = std::min(std::max(6.0f * r, 15000.0f), limit - 5000.0f);
    const uint32_t kind = entity->GetKind();
    if (!(entity->GetFlags() & EntityObjectClass::kFlagStatic)) {
        if (kind == 22 || kind == 71) m_nTarget = d > nearLimit - 1000.0f ? -1 : 0;
        // A 200-unit band around the draw distance works as hysteresis: with a distance of 10000,
        // the target becomes -1 beyond 10100 and 0 below 9900. In between, this step leaves it
        // alone, so an entity hovering at the edge does not flicker.
        const float c = s_fCharacterDrawDistance;
        if (d > c + 100.0f) {
            m_nTarget = -1;
            return m_nTarget;
        }
        if (d < c - 100.0f) m_nTarget = 0;
        return m_nTarget;
    }
    if (entity->IsHiddenInScene()) {
        m_nTarget = d > s_fObjectDrawDistance - 100.0f ? -1 : 0;
        return m_nTarget;
    }
    if (kind != 7) {
        m_nTarget = d > nearLimit - 1000.0f ? -1 : 0;
        return m_nTarget;
    }
    // Only static kind 7 reaches this point. A limit of 79000 gives a farLimit of 64000, so the
    // entity is hidden beyond 63000 and takes its far form from there down to 40000.
    const float farLimit = limit > 70000.0f   ? limit - 15000.0f
                           : limit > 40000.0f ? limit - 10000.0f
                                              : limit - 5000.0f;
    // The switches of many objects are spread over frames.
    const auto fewInAHundred = [] { return RandomInRange(0, 1000) <= 10; };
    if (d > farLimit - 1000.0f)
        m_nTarget = -1;
    else if (d > 40000.0f)
        m_nTarget = 1;
    else if (d > 35000.0f) {
        // Between 30000 and 40000 a switch is only drawn by lot, and only while none is pending,
        // so a crowd of objects does not change form in one frame. The upper half of the band
        // moves towards the far form and the lower half towards the model; outside it the change
        // is certain.
        if (m_nTarget == m_nShown && m_nTarget != 1 && fewInAHundred()) m_nTarget = 1;
    } else if (d > 30000.0f) {
        if (m_nTarget == m_nShown && m_nTarget != 0 && fewInAHundred()) m_nTarget = 0;
    } else
        m_nTarget = 0;
    return m_nTarget;
}

// Advances the fade by one step. The target is recomputed only between fades, so a running fade
// keeps its direction even if the entity crosses another limit meanwhile.
void HalixActorFade::Update(const EntityObjectClass* entity) {
    if (m_bLocked) return;
    if (!m_bFading) UpdateRangeState(entity);
    const float now = static_cast<float>(GetPerformanceTime());
    if (m_nTarget != m_nShown && !m_bFading) {
        m_fFadeStart = now;
        m_bFading = 1;
    }
    if (!m_bFading) return;
    // PrepareRange can set shown and target to the same value in the middle of a fade when the
    // camera comes near. The fade is then dropped and the alpha settled at its end value.
    if (m_nTarget == m_nShown) {
        m_bFading = 0;
        m_fFadeStart = 0.0f;
        m_nAlpha = m_nTarget != -1 ? 255 : 0;
        m_nOpaque = m_nTarget != -1 ? 1 : 0;
        return;
    }
    const float elapsed = now - m_fFadeStart;
    if (elapsed <= m_fFadeDuration) {
        // Kind 7 does not blend: its present form stays opaque for the whole duration, and the new
        // one replaces it when the time is up.
        if (entity && entity->GetKind() == 7) {
            m_nAlpha = 255;
            m_nOpaque = 1;
            return;
        }
        // A quarter of the way through, rising is 63, so an entity fading in has alpha 63 and one
        // fading out 192. The test for a positive duration avoids dividing by zero when start and
        // now coincide.
        const float share = m_fFadeDuration > 0.0f ? elapsed / m_fFadeDuration : 1.0f;
        const int rising = std::clamp(static_cast<int>(share * 255.0f), 0, 255);
        // Leaving for a farther range fades out: a model going out of range never reappears first.
        const bool fadingOut = m_nTarget == -1 || (m_nShown == 0 && m_nTarget == 1);
        m_nAlpha = fadingOut ? 255 - rising : rising;
        m_nOpaque = 0;
        return;
    }
    // Only now does the shown state catch up with the target, which ends the transition and lets
    // the next call compute a new target.
    m_bFading = 0;
    m_fFadeStart = 0.0f;
    if (m_nTarget != -1) {
        m_nShown = m_nTarget;
        m_nOpaque = 1;
        m_nAlpha = 255;
    } else {
        m_nShown = -1;
        m_nOpaque = 0;
        m_nAlpha = 0;
    }
}

// An entity normally keeps the default part count. When the high half of its type word is 50 and
// the script names the siege template, it gets eight slots, and the first status with a model
// becomes the current part: if 0 and 1 have none and 2 has one, part 2 is current.
HalixActorClass::HalixActorClass(EntityObjectClass* owner, const EntityScript* script)
    : m_pOwner(owner), m_pScript(script) {
    const uint32_t typeWord = owner ? owner->GetID().m_Type : 0;
    if ((typeWord >> 16) == 50 && script && script->m_Text4 == kSiegeBuildingTemplate) {
        m_nPartCount = kSiegeStatuses;
        const EntityKindHooks& hooks = GetEntityKindHooks();
        for (int32_t part = 0; part < kSiegeStatuses && hooks.siegeStatusModel; ++part)
            if (!hooks.siegeStatusModel(typeWord, static_cast<uint32_t>(part)).empty()) {
                m_nCurrentPart = static_cast<uint32_t>(part);
                break;
            }
    }
    m_Parts.assign(m_nPartCount, nullptr);
    m_PartKeys.assign(m_nPartCount, HalixID2());
    // Gives the fade a target before the first draw, so an entity created out of range starts out
    // heading for hidden.
    m_Fade.UpdateRangeState(owner);
}

// Instances belong to the cache, so the pointers are dropped and never deleted here. Release goes
// by key, which also covers a part that was requested but has not arrived yet.
HalixActorClass::~HalixActorClass() {
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    for (int i = 0; i < m_nPartCount; ++i) {
        m_Parts[i] = nullptr;
        if (m_PartKeys[i].m_ID != 0 && cache) cache->ReleasePart(m_PartKeys[i], i);
    }
}

// Polls the cache and reports whether every part with a key is present. It has side effects:
// arrivals are stored and set up here, so it belongs on the main thread even when called as a
// plain test.
bool HalixActorClass::CheckLoaded() {
    bool arrived = false;
    int requested = 0;
    for (int i = 0; i < m_nPartCount; ++i) {
        if (m_PartKeys[i].m_ID == 0) {
            // A single-part actor without a key has nothing to wait for. With several parts an
            // empty slot is normal and skipped, but at least one key must exist for the actor to
            // count as loaded.
            if (m_nPartCount == 1) return false;
            continue;
        }
        ++requested;
        if (!m_Parts[i]) {
            ActorCacheManager* cache = ActorCacheManager::GetInstance();
            m_Parts[i] = cache ? cache->GetPartInstance(m_PartKeys[i], i) : nullptr;
            // Parts stored before this return stay stored and are not set up again. The call that
            // receives the last outstanding part sees an arrival itself, so the closing steps
            // below still run, and for all parts together.
            if (!m_Parts[i]) return false;
            // The loader only builds; owner fields are written here, on the main thread.
            SetupInstance(m_Parts[i]);
            arrived = true;
        }
    }
    if (requested == 0) return false;
    if (arrived) {
        EnableAnimation(true);
        if (EntityTemplateDb* db = EntityTemplateDb::GetInstance()) db->FinalizeCollisionLoading(m_pOwner);
    }
    return true;
}

// The result may be null, and it may change between calls when a transformation starts or ends, so
// callers fetch it anew instead of keeping it. It does not poll the cache; that is left to
// CheckLoaded.
HalixActorInst* HalixActorClass::GetActorInstance() const {
    // A transformed player is drawn with the instance it borrowed for its transformation.
    if (m_pOwner && TransformedActorInstManager::IsTransformedKey(m_pOwner->GetID()))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            if (HalixActorInst* borrowed = transformed->Find(m_pOwner->GetID())) return borrowed;
    return m_nCurrentPart < m_Parts.size() ? m_Parts[m_nCurrentPart] : nullptr;
}

// The height counts only for the instance it was set on. After a transformation or another change
// of the current instance it reads 0 until SetHeadHeight is called again.
float HalixActorClass::GetHeadHeight() const {
    return m_pHeadInstance && m_pHeadInstance == GetActorInstance() ? m_fHeadHeight : 0.0f;
}

void HalixActorClass::SetHeadHeight(float height) {
    m_fHeadHeight = height;
    m_pHeadInstance = GetActorInstance();
}

// Switches every loaded part, not just the current one, since any of them may become current.
// Nothing is done once the owner is released.
void HalixActorClass::EnableAnimation(bool on) {
    ActorModelPort* port = ActorModelPort::Get();
    if (!port || (m_pOwner && m_pOwner->IsReleased())) return;
    for (int i = 0; i < m_nPartCount; ++i)
        if (m_PartKeys[i].m_ID != 0 && m_Parts[i]) port->SetMixerEnabled(m_Parts[i], on);
}

// Lays an animation over the base one, turning the spine bone by the given angle; id -1 removes
// both. The angle is converted to radians, so 90 degrees becomes about 1.57.
void HalixActorClass::PlayUpperBodyAnimation(int32_t id, float angleDegrees) {
    if (!CheckLoaded()) return;
    // A repeated id returns here, so a different angle with the same id has no effect until
    // another id or -1 comes between. The value -1 is let through each time, so clearing can be
    // repeated.
    if (id != -1 && id == m_nUpperBodyAnimation) return;
    m_nUpperBodyAnimation = id;
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    if (!port || !inst) return;
    const bool turn = id != -1 && angleDegrees != 0.0f;
    port->SetBoneYaw(inst, "Bip01 Spine1", turn, turn ? angleDegrees * 0.017453292f : 0.0f);
    if (id == -1)
        port->SetOverlayAnimation(inst, std::string(), 1.0f);
    else
        port->SetOverlayAnimation(inst, GetAnimationName(id), 0.8f);
}

// Starts an animation on the current instance and, if given, a matching one on the mount. The end
// flag is cleared first, so each early return leaves no end awaited.
bool HalixActorClass::PlayAnimation(int32_t id, bool loop, HalixActorInst* mount) {
    m_bAwaitingEnd = false;
    if (!CheckLoaded()) return false;
    // A loop already running is not restarted, which lets callers request it every frame. A
    // one-shot with the same id does start again.
    if (loop && id == m_nCurrentAnimation) return true;
    if (m_pOwner && IsNetEntityKind(&m_pOwner->GetID()))
        if (auto* living = dynamic_cast<CBiotic*>(m_pOwner)) living->GetAniSF()->Reset();
    // The id is recorded and the entity notified before the port is checked, so both happen even
    // when nothing can be played. The id stays the requested one if the fallback below is used
    // instead.
    m_nCurrentAnimation = id;
    if (auto* net = dynamic_cast<NetEntityClass2*>(m_pOwner))
        net->OnActionAnimationChanged(GetAnimationName(id));
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    if (!port || !inst) return false;
    std::string name = GetAnimationName(id);
    if (!port->HasAnimation(inst, name)) ReportMissingAnimation(id, name);
    float blend = 0.25f;
    switch (m_pOwner ? m_pOwner->GetState().Get() : 0) {
        case 0x20001:
            blend = 0.15f;
            break;
        case 0x50003:
            blend = 0.5f;
            break;
        case 0x60006:
            blend = 0.3f;
            break;
        case 0xA0001:
            blend = 0.1f;
            break;
        default:
            break;
    }
    bool ok = port->PlayAnimation(inst, name, loop, blend);
    if (mount) {
        // The riding ids come in sets of three starting at 510, 513 and 516: stand, idle, run. The
        // mount follows the rider's position in the set, so 515 gives ani_run and 513 gives
        // ani_stand.
        const char* mountName = "ani_stand";
        if (id == 511 || id == 514 || id == 517)
            mountName = "ani_idle1";
        else if (id == 512 || id == 515 || id == 518)
            mountName = "ani_run";
        port->PlayAnimation(mount, mountName, loop, blend);
    }
    uint32_t kind = m_pOwner ? m_pOwner->GetKind() : 0;
    // Kinds 4 and 27 get a substitute: 11 for 12 and 0 for 9. It is played once even if a loop was
    // asked for, and loop is cleared so that its end is awaited below.
    if (!ok && (kind == 4 || kind == 27)) {
        std::string fallback = id == 12  ? GetAnimationName(11)
                               : id == 9 ? GetAnimationName(0)
                                         : std::string();
        ok = port->PlayAnimation(inst, fallback, false, 0.25f);
        loop = false;
    }
    // Set only for a one-shot that really started; UpdateInstance or UpdateInstanceOnGround clears
    // it when the port returns 1.
    m_bAwaitingEnd = ok && !loop;
    return ok;
}

// Players, whose type word has 3 in its high half, get codes 200 to 202 and others 14 to 16. With
// no port or no loaded instance the state counts as 2, giving 200 or 14. The call polls
// CheckLoaded and so may complete a load.
int HalixActorClass::GetAnimationLoadCode(uint32_t typeWord) {
    const bool player = (typeWord >> 16) == 3;
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = CheckLoaded() ? GetActorInstance() : nullptr;
    const int state =
        port && inst ? port->GetAnimationResourceState(inst, GetAnimationName(m_nCurrentAnimation)) : 2;
    if (state == 1) return player ? 201 : 15;
    if (state == 2 || state < 0) return player ? 200 : 14;
    return player ? 202 : 16;
}

void HalixActorClass::ReportMissingAnimation(int32_t id, const std::string& name) {
    if (!m_pOwner || BugReportDropped()) return;
    const HalixID2& key = m_pOwner->GetID();
    std::string actorName = m_pOwner->GetName();
    // For a player the class text takes the place of the name. The body is cut off by snprintf if
    // it exceeds the buffer, so a long name cannot overrun it.
    if (m_pOwner->GetKind() == 3)
        actorName = g_pTextTable ? g_pTextTable->GetText(PlayerActorNameText(key.m_Type)) : "";
    char body[1024];
    std::snprintf(body, sizeof(body), "ID:%x, Type:%x, ActorName : %s | Ani Frame : %d | miss ani %s ",
                  key.m_ID, key.m_Type, actorName.c_str(), id, name.c_str());
    SendBugReport(0, "ani missing report", body);
}

namespace {

// The riding animation a freshly built model starts with: the tiger's or the horse's when the vehicle
// use-item is one of them in its riding variant and its feature is on, else the plain one. Stored is
// the moving id of that set while moving.
void SetupRidingAnimation(CPlayer* player, bool moving, int32_t* played, int32_t* stored) {
    *played = moving ? 512 : 510;
    *stored = *played;
    PlayerUseItem use;
    // The plain ids written above remain valid on this return, so both outputs are set on every
    // path.
    if (!Services().ItemWindows().GetUseItem(player, &use) || use.m_UseState != 2) return;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (features.IsEnabled(82) && use.m_ScriptName == "IN_ETC_RIDING_TIGER") {
        *played = 513;
        *stored = moving ? 515 : 513;
    } else if (features.IsEnabled(112) && use.m_ScriptName == "IN_ETC_RIDING_HORSE_ALL") {
        *played = 516;
        *stored = moving ? 518 : 516;
    }
}

// The first animation of a player's freshly built model by state: {played, stored}; whether the
// hand items are put back after it.
int32_t PlayerSetupAnimation(CPlayer* player, uint32_t state, int32_t* stored, bool* handItems) {
    // The id to play and the id to remember can differ: state 0x80002 plays 140 but stores 139.
    // Ranges of states map to runs of ids, so 0x60003 gives 621 and 0x6000D gives 625. Unlisted
    // states keep 131.
    int32_t played = 131;
    *handItems = false;
    if (state == 0x60001 || state == 0x60008)
        played = 133;
    else if (state >= 0x60002 && state <= 0x60004)
        played = 620 + static_cast<int32_t>(state - 0x60002);
    else if (state == 0x60007)
        played = 600;
    else if (state >= 0x6000B && state <= 0x60010)
        played = 623 + static_cast<int32_t>(state - 0x6000B);
    else if (state == 0x60014 || state == 0x60015) {
        SetupRidingAnimation(player, state == 0x60015, &played, stored);
        return played;
    } else if (state == 0x80002) {
        *stored = 139;
        return 140;
    } else if (state == 0xD0001) {
        played = 136;
        *handItems = true;
    } else if (state == 0xD0002 || state == 0xD0005 || state == 0xD0006) {
        played = 137;
        *handItems = true;
    } else if (state == 0x12000B)
        played = 450;
    *stored = played;
    return played;
}

}  // namespace

// Called by CheckLoaded once for each instance that arrives, to bring the new model in line with
// its owner's present state. The instance is passed in because it need not be the current part.
void HalixActorClass::SetupInstance(HalixActorInst* inst) {
    if (!m_pOwner || m_pOwner->IsReleased()) return;
    auto* player = dynamic_cast<CPlayer*>(m_pOwner);
    if (player) player->SetupInstance(inst);
    const uint32_t kind = m_pOwner->GetKind();
    if (kind == 5)
        if (auto* npc = dynamic_cast<CNpc*>(m_pOwner)) npc->RefreshQuestMark();
    ActorModelPort* port = ActorModelPort::Get();
    if (!port || !inst) return;
    if (m_pOwner->GetFlags() & EntityObjectClass::kFlagStateAnimation) {
        const uint32_t state = m_pOwner->GetState().Get();
        int32_t played = -1, stored = -1;
        bool handItems = false;
        if (player) {
            played = PlayerSetupAnimation(player, state, &stored, &handItems);
        } else if (kind == 4 || kind == 5 || kind == 22 || kind == 27 || kind == 51) {
            played = stored = state == 0x60005 ? 1 : 0;
        } else if (kind == 49 || kind == 76) {
            played = stored = state == 0xD0001 ? 136 : state == 0xD0002 ? 137 : 0;
        }
        // Kinds without a rule above start with the model's own first animation, and the
        // remembered id is left unchanged.
        if (played < 0) {
            port->PlayFirstAnimation(inst, true, 0.25f);
        } else {
            // Goes straight to the port: PlayAnimation would call back into CheckLoaded, which is
            // still running, and would act on the current instance instead of this one.
            port->PlayAnimation(inst, GetAnimationName(played), true, 0.25f);
            m_nCurrentAnimation = stored;
            m_bAwaitingEnd = false;
            if (handItems) {
                const PlayerHooks& hooks = GetPlayerHooks();
                if (hooks.refreshHandItems) hooks.refreshHandItems(player, inst);
            }
        }
    }
    port->RefreshMeshes(inst);
}

// Advances the current instance and returns the port's result, or 0 when there is nothing to
// update. A result of 1 ends the wait for a one-shot started by PlayAnimation.
int HalixActorClass::UpdateInstance(const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool visible, float dt,
                                    float rate, float scale) {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    const int result = port && inst ? port->Update(inst, pos, rot, visible, dt, rate, scale) : 0;
    if (result == 1) m_bAwaitingEnd = false;
    return result;
}

int HalixActorClass::UpdateInstanceOnGround(const D3DXVECTOR3& pos, const D3DXVECTOR3& rot,
                                            const D3DXVECTOR3& groundNormal, bool visible, float dt,
                                            float rate, float scale) {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    const int result =
        port && inst ? port->UpdateOnGround(inst, pos, rot, groundNormal, visible, dt, rate, scale) : 0;
    if (result == 1) m_bAwaitingEnd = false;
    return result;
}

// The base draws nothing; CDynamicActor and StaticActorClass supply the drawing.
void HalixActorClass::Render(int, EntityObjectClass*, HalixActorInst*) {}

// Returns false when the entity is hidden and stays so. The target is recomputed only in the main
// pass, so shadow and other extra passes do not bring an entity back by themselves. The caller has
// checked that entity is not null.
bool HalixActorClass::PrepareRange(int pass, EntityObjectClass* entity) {
    HalixActorFade& fade = m_Fade;
    if (fade.m_nShown == -1 && fade.m_nTarget == -1) {
        if (pass == 0 && !entity->IsExtraPass()) fade.UpdateRangeState(entity);
        if (fade.m_nShown == -1 && fade.m_nTarget == -1) return false;
    }
    // Near entities skip the fade and are fully visible at once. A running fade is not stopped
    // here; the next Update sees equal states and ends it.
    if (!fade.m_bLocked && HalixActorFade::IsWithinNearRange(entity)) {
        fade.m_nOpaque = 1;
        fade.m_nAlpha = 255;
        fade.m_nShown = 0;
        fade.m_nTarget = 0;
    }
    return true;
}

void HalixActorClass::DrawSpecial(int pass, HalixActorInst* mount) {
    ActorModelPort* port = ActorModelPort::Get();
    // The shadow pass asks for the rider and the mount one at a time; other passes (the reflections)
    // would otherwise show a riderless mount.
    HalixActorInst* inst = mount && pass == 19 ? mount : GetActorInstance();
    if (!port || !inst) return;
    // Special passes draw at full alpha and ignore the fade.
    port->Render(inst, pass, 255, 255);
    if (mount && inst != mount) port->Render(mount, pass, 255, 255);
    ++m_nDrawCount;
}

void HalixActorClass::DrawNormal(EntityObjectClass* entity, HalixActorInst* mount) {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    if (!port || !inst) return;
    // Darker under a large object's projected shadow.
    const CStaticProjectShadowManager* shadows = CStaticProjectShadowManager::GetInstance();
    const int brightness = shadows && shadows->IsReceiver(entity) ? kShadedBrightness : 255;
    const int alpha = m_Fade.GetDrawAlpha();
    // Only network entities carry a mouse-over light. A lit one is drawn in pass 23, the rest in
    // pass 0.
    auto* net = IsNetEntityKind(&entity->GetID()) ? dynamic_cast<NetEntityClass2*>(entity) : nullptr;
    if (net && net->GetMouseOverLight().m_bOn) {
        EntityMouseOverLight& light = net->GetMouseOverLight();
        Halix3DClass* system = Halix3DClass::Get();
        if (HalixLightManager* lights = system ? system->GetLightManager() : nullptr)
            lights->SetActorPointLight(
                {light.m_Position, D3DXVECTOR3(light.m_fRed, light.m_fGreen, light.m_fBlue),
                 D3DXVECTOR3(light.m_fAttenuation0, light.m_fAttenuation1, light.m_fAttenuation2)});
        port->Render(inst, 23, alpha, brightness);
        if (mount) port->Render(mount, 23, alpha, brightness);
        // Drawn at once, while the light is the entity's own.
        if (system) system->RenderSceneObjects(true, 0.0f, nullptr);
        HalixSystemClass* clock = HalixSystemClass::GetInstance();
        light.Update(clock ? static_cast<float>(clock->GetElapsedTime()) : 0.0f);
    } else {
        port->Render(inst, 0, alpha, brightness);
        if (mount) port->Render(mount, 0, alpha, brightness);
    }
    ++m_nDrawCount;
}

// Since CheckLoaded is polled here, drawing is also what completes a pending load. The fade
// advances only after a main-pass draw, so extra passes in the same frame do not speed it up and a
// new alpha shows from the next draw on.
void CDynamicActor::Render(int pass, EntityObjectClass* entity, HalixActorInst* mount) {
    if (!entity || entity->IsReleased() || !CheckLoaded() || !entity->IsActorUpdated()) return;
    if (!PrepareRange(pass, entity)) return;
    if (pass != 0 || entity->IsExtraPass()) {
        DrawSpecial(pass, mount);
        return;
    }
    DrawNormal(entity, mount);
    m_Fade.Update(entity);
}

// Returns the shadow and fills the matrix, or returns null if any requirement fails. A non-null
// result also guarantees the owner, device, port and terrain, which both callers use without
// testing them again.
HalixProjectedShadow* HalixActorClass::ShadowCaster(D3DXMATRIX* world) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    ActorModelPort* port = ActorModelPort::Get();
    if (!m_pOwner || !device || device->IsLost() || !port || !TerrainSystemClass::GetInstance() ||
        !CheckLoaded())
        return nullptr;
    HalixActorInst* inst = GetActorInstance();
    HalixProjectedShadow* shadow = inst ? port->GetProjectedShadow(inst) : nullptr;
    const EntityCollisionBase* collision = m_pOwner->GetCollisionBase();
    if (!shadow || !shadow->HoldsSurface() || !collision) return nullptr;
    // Large casters are left to the static shadows.
    if (!(collision->GetBoundingRadius() * 0.005f <= 3.0f)) return nullptr;
    return port->GetWorldMatrix(inst, world) ? shadow : nullptr;
}

// Draws the owner through its own Render in pass 19, which leads back to DrawSpecial; mountFlag is
// 0 for the rider and 1 for the mount. The shadow is marked valid only after the whole sequence
// succeeds, and RenderShadowReceivers relies on that mark.
bool HalixActorClass::RenderSilhouette(HalixProjectedShadow* shadow, const D3DXMATRIX& world,
                                       uint32_t mountFlag) {
    const D3DXVECTOR3& p = m_pOwner->GetPosition();
    if (!shadow->BeginShadowScene(world, p.x, p.y, p.z, 150, 4, 4, 4, 1.0f)) return false;
    m_pOwner->Render(0, 0, 19, mountFlag);
    // Opaque meshes only: the frame's translucent ones are still queued for the screen.
    if (Halix3DClass* system = Halix3DClass::Get()) system->RenderSceneObjects(true, 0.0f, nullptr);
    if (!shadow->EndShadowScene()) return false;
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    shadow->MarkValid(clock ? static_cast<float>(clock->GetStep()) : 0.0f);
    return true;
}

bool HalixActorClass::RenderProjectedShadow(HalixActorInst* mount) {
    D3DXMATRIX world;
    HalixProjectedShadow* shadow = ShadowCaster(&world);
    // A non-null shadow means ShadowCaster has already found the system and its device, so the
    // chain can be followed directly.
    IDirect3DDevice9* d3d = shadow ? Halix3DClass::Get()->GetDevice()->GetD3DDevice() : nullptr;
    if (!d3d) return false;
    ActorModelPort* port = ActorModelPort::Get();
    HalixProjectedShadow* mountShadow = mount ? port->GetProjectedShadow(mount) : nullptr;
    D3DXMATRIX mountWorld;
    if (mountShadow && (!mountShadow->HoldsSurface() || !port->GetWorldMatrix(mount, &mountWorld)))
        mountShadow = nullptr;
    // The silhouette passes are scenes of their own: the frame's scene is closed around them.
    const bool frameScene = SUCCEEDED(d3d->EndScene());
    bool drawn = RenderSilhouette(shadow, world, 0);
    // The call stands before the "|| drawn" on purpose: the other way round, a successful rider
    // would short-circuit it and the mount's silhouette would never be drawn.
    if (mountShadow) drawn = RenderSilhouette(mountShadow, mountWorld, 1) || drawn;
    // EndScene fails when no scene is open, so a scene is begun again only if one was really
    // closed above.
    if (frameScene) d3d->BeginScene();
    return drawn;
}

// Projects silhouettes made earlier by RenderProjectedShadow onto the terrain and nearby faces.
// Rider and mount are checked separately, so either can cast without the other.
void HalixActorClass::RenderShadowReceivers(HalixActorInst* mount) {
    D3DXMATRIX world;
    HalixProjectedShadow* shadow = ShadowCaster(&world);
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    HalixCamera* camera = ActorCamera();
    if (!shadow || !graph || !camera) return;
    const D3DXVECTOR3& p = m_pOwner->GetPosition();
    // Main thread only.
    static std::vector<HalixShadowVertex> faces;
    // Receivers are gathered once around the owner and serve the mount too. The request holds
    // pointers into faces and ground, so neither may change or go away before the last
    // DrawReceivers.
    GatherShadowReceiverFaces(*graph, m_pOwner, p, *camera->GetEyePosition(), &faces);
    const TerrainShadowGround ground(*TerrainSystemClass::GetInstance());
    HalixShadowReceiverRequest request;
    // Standing on a structure, the ground below lies under it, out of the light.
    request.terrain = m_pOwner->IsOnStructure() || m_pOwner->IsOnObject() ? nullptr : &ground;
    request.position = p;
    request.extra = faces.empty() ? nullptr : faces.data();
    request.extraCount = static_cast<int>(faces.size());
    request.size = 1.0f;
    if (shadow->IsValid()) {
        shadow->BeginProjectPass(world, 1.0f);
        shadow->DrawReceivers(request);
    }
    ActorModelPort* port = ActorModelPort::Get();
    HalixProjectedShadow* mountShadow = mount ? port->GetProjectedShadow(mount) : nullptr;
    D3DXMATRIX mountWorld;
    if (mountShadow && mountShadow->IsValid() && mountShadow->HoldsSurface() &&
        port->GetWorldMatrix(mount, &mountWorld)) {
        mountShadow->BeginProjectPass(mountWorld, 1.0f);
        mountShadow->DrawReceivers(request);
    }
}

// One shared set of hooks, created on first use. DrawFar tests the hook before calling it, so
// leaving it unset simply means no far form of kind 2.
ActorBillboardHooks& GetActorBillboardHooks() {
    static ActorBillboardHooks hooks;
    return hooks;
}

// Returns false whenever the far form cannot be drawn, and Render then draws the full model
// instead, so the entity does not vanish for want of a billboard.
bool StaticActorClass::DrawFar(EntityObjectClass* entity) {
    const EntityScript* script = m_pScript ? m_pScript : EntityTemplateDb::FindScript(entity->GetID().m_Type);
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!script || !camera || (script->GetBillboardKind() != 1 && script->GetBillboardKind() != 2))
        return false;
    const D3DXVECTOR3& p = entity->GetPosition();
    const int alpha = m_Fade.GetDrawAlpha();
    if (script->GetBillboardKind() == 1) {
        HalixBillboardRenderer* billboards = system->GetBillboards();
        // The billboard is looked up on first need and kept. While the lookup yields nothing it is
        // tried again on later draws.
        if (!m_pBillboard && billboards && !script->GetBillboardFile().empty())
            m_pBillboard =
                billboards->GetOrCreate(script->GetBillboardFile(), static_cast<int>(entity->GetID().m_Type));
        if (!m_pBillboard || !m_pBillboard->HasTexture()) return false;
        billboards->AddInstance(m_pBillboard, p.x, p.y, p.z);
        return true;
    }
    const ActorBillboardHooks& hooks = GetActorBillboardHooks();
    return hooks.drawFarBillboard && hooks.drawFarBillboard(entity->GetID().m_Type, p, alpha);
}

// Unlike CDynamicActor, this does not wait for IsActorUpdated. The far form is used only in the
// main pass; shadow and other special passes draw the model.
void StaticActorClass::Render(int pass, EntityObjectClass* entity, HalixActorInst* mount) {
    if (!entity || entity->IsReleased() || !CheckLoaded()) return;
    bool drawn = false;
    const bool special = pass != 0 || entity->IsExtraPass();
    m_bDrewBillboard = false;
    if (PrepareRange(pass, entity)) {
        if (special) {
            DrawSpecial(pass, mount);
        } else {
            if (m_Fade.m_nShown == 1) m_bDrewBillboard = DrawFar(entity);
            if (!m_bDrewBillboard) DrawNormal(entity, mount);
        }
        drawn = true;
    }
    // A locked fade keeps its fixed alpha, so neither the range nor the fade is touched.
    if (m_Fade.m_bLocked) return;
    if (!drawn) {
        // A hidden entity has its range recomputed here, and its fade is reset while it is still
        // out of range. Once it is back in range the target is left standing, so a later draw can
        // start the switch.
        if (m_Fade.UpdateRangeState(entity) == -1) m_Fade.Reset();
    } else if (!special) {
        m_Fade.Update(entity);
    }
}
