#include "entity/HalixActorClass.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/TransformedActorInstManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixBillboardRenderer.h"
#include "render/HalixCamera.h"
#include "tables/AnimationNameTable.h"
#include "tables/EntityScript.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EntityCollisionBase.h"

namespace {
// The colour of an entity standing under a large static object's projected shadow.
constexpr int kShadedBrightness = 127;
}  // namespace

std::string GetAnimationName(int32_t id) {
    AnimationNameTable* table = AnimationNameTable::GetInstance();
    if (!table) return {};
    std::string name = table->GetName(id);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void HalixActorFade::SetTranslucent(bool on) {
    m_bLocked = on ? 1 : 0;
    m_nAlpha = on ? 120 : 255;
    m_nOpaque = on ? 0 : 1;
}

HalixActorClass::HalixActorClass(EntityObjectClass* owner, const EntityScript* script)
    : m_pOwner(owner), m_pScript(script) {
    m_Parts.assign(m_nPartCount, nullptr);
    m_PartKeys.assign(m_nPartCount, HalixID2());
}

HalixActorClass::~HalixActorClass() {
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    for (int i = 0; i < m_nPartCount; ++i) {
        m_Parts[i] = nullptr;
        if (m_PartKeys[i].m_ID != 0 && cache) cache->ReleasePart(m_PartKeys[i], i);
    }
}

void HalixActorClass::SetPartCount(int32_t count) {
    m_nPartCount = std::max(count, 1);
    m_Parts.assign(m_nPartCount, nullptr);
    m_PartKeys.assign(m_nPartCount, HalixID2());
}

bool HalixActorClass::CheckLoaded() {
    bool arrived = false;
    int requested = 0;
    for (int i = 0; i < m_nPartCount; ++i) {
        if (m_PartKeys[i].m_ID == 0) {
            if (m_nPartCount == 1) return false;
            continue;
        }
        ++requested;
        if (!m_Parts[i]) {
            ActorCacheManager* cache = ActorCacheManager::GetInstance();
            m_Parts[i] = cache ? cache->GetPartInstance(m_PartKeys[i], i) : nullptr;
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

HalixActorInst* HalixActorClass::GetActorInstance() const {
    // A transformed player is drawn with the instance it borrowed for its transformation.
    if (m_pOwner && TransformedActorInstManager::IsTransformedKey(m_pOwner->GetID()))
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            if (HalixActorInst* borrowed = transformed->Find(m_pOwner->GetID())) return borrowed;
    return m_nCurrentPart < m_Parts.size() ? m_Parts[m_nCurrentPart] : nullptr;
}

void HalixActorClass::EnableAnimation(bool on) {
    ActorModelPort* port = ActorModelPort::Get();
    if (!port || (m_pOwner && m_pOwner->IsReleased())) return;
    for (int i = 0; i < m_nPartCount; ++i)
        if (m_PartKeys[i].m_ID != 0 && m_Parts[i]) port->SetMixerEnabled(m_Parts[i], on);
}

void HalixActorClass::PlayUpperBodyAnimation(int32_t id, float angleDegrees) {
    if (!CheckLoaded()) return;
    if (id != -1 && id == m_nUpperBodyAnimation) return;
    m_nUpperBodyAnimation = id;
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    if (!port || !inst) return;
    const bool turn = id != -1 && angleDegrees != 0.0f;
    port->SetBoneYaw(inst, "Bip01 Spine1", turn, turn ? angleDegrees * 0.017453292f : 0.0f);
}

bool HalixActorClass::PlayAnimation(int32_t id, bool loop, HalixActorInst* mount) {
    m_bAwaitingEnd = false;
    if (!CheckLoaded()) return false;
    if (loop && id == m_nCurrentAnimation) return true;
    if (auto* living = dynamic_cast<CBiotic*>(m_pOwner)) living->GetAniSF()->Reset();
    m_nCurrentAnimation = id;
    if (auto* net = dynamic_cast<NetEntityClass2*>(m_pOwner))
        net->OnActionAnimationChanged(GetAnimationName(id));
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    if (!port || !inst) return false;
    std::string name = GetAnimationName(id);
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
        const char* mountName = "ani_stand";
        if (id == 511 || id == 514 || id == 517)
            mountName = "ani_idle1";
        else if (id == 512 || id == 515 || id == 518)
            mountName = "ani_run";
        port->PlayAnimation(mount, mountName, loop, blend);
    }
    uint32_t kind = m_pOwner ? m_pOwner->GetKind() : 0;
    if (!ok && (kind == 4 || kind == 27)) {
        std::string fallback = id == 12  ? GetAnimationName(11)
                               : id == 9 ? GetAnimationName(0)
                                         : std::string();
        ok = port->PlayAnimation(inst, fallback, false, 0.25f);
        loop = false;
    }
    m_bAwaitingEnd = ok && !loop;
    return ok;
}

void HalixActorClass::SetupInstance(HalixActorInst* inst) {
    if (!m_pOwner || m_pOwner->IsReleased()) return;
    if (auto* player = dynamic_cast<CPlayer*>(m_pOwner)) player->SetupInstance(inst);
    m_pOwner->ChangeAnimation(m_pOwner->GetState().Get(), 0);
}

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

void HalixActorClass::Render(int pass, EntityObjectClass* entity, HalixActorInst* mount) {
    if (!entity || entity->IsReleased() || !CheckLoaded() || !entity->IsActorUpdated()) return;
    Draw(pass, mount, entity);
}

ActorBillboardHooks& GetActorBillboardHooks() {
    static ActorBillboardHooks hooks;
    return hooks;
}

bool StaticActorClass::IsFar(float horizontalDistance, float farPlane) {
    if (!std::isfinite(horizontalDistance) || !std::isfinite(farPlane)) return false;
    const float limit = std::min(40000.0f, std::max(farPlane - 2000.0f, 1000.0f));
    return horizontalDistance > limit;
}

bool StaticActorClass::DrawFar(EntityObjectClass* entity) {
    const EntityScript* script = m_pScript ? m_pScript : EntityTemplateDb::FindScript(entity->GetID().m_Type);
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!script || !camera || (script->GetBillboardKind() != 1 && script->GetBillboardKind() != 2))
        return false;
    const D3DXVECTOR3& p = entity->GetPosition();
    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    const EntityCollisionBase* collision = entity->GetCollisionBase();
    const float radius = collision ? collision->GetCollisionRadius() : 0.0f;
    const float d = std::hypot(p.x - eye.x, p.z - eye.z) - radius;
    if (!IsFar(d, camera->GetFarPlane())) return false;
    const int alpha = m_Fade.m_bLocked ? m_Fade.m_nAlpha : 255;
    if (script->GetBillboardKind() == 1) {
        HalixBillboardRenderer* billboards = system->GetBillboards();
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

void StaticActorClass::Render(int pass, EntityObjectClass* entity, HalixActorInst* mount) {
    if (!entity || entity->IsReleased() || !CheckLoaded()) return;
    if (pass == 0) {
        m_bDrewBillboard = DrawFar(entity);
        if (m_bDrewBillboard) return;
    }
    Draw(pass, mount, entity);
}

void HalixActorClass::Draw(int pass, HalixActorInst* mount, const EntityObjectClass* entity) {
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = GetActorInstance();
    if (!port || !inst) return;
    int alpha = m_Fade.m_bLocked ? m_Fade.m_nAlpha : 255;
    // Special passes draw plain; in the normal pass an entity under a large object's shadow is darker.
    const CStaticProjectShadowManager* shadows = CStaticProjectShadowManager::GetInstance();
    const int brightness = pass == 0 && shadows && shadows->IsReceiver(entity) ? kShadedBrightness : 255;
    port->Render(inst, pass, alpha, brightness);
    if (mount) port->Render(mount, pass, alpha, brightness);
    ++m_nDrawCount;
}
