/*
 * Plays an animated model as an effect part. The first successful start in Update looks the model
 * up and creates the actor; later updates run the keys, then place, turn and scale the actor. Draw
 * submits the actor and raises a flag shared by all models, which TakeQueuedModels reads and
 * clears.
 */
#include "effect/SEP_Model.h"

#include <string>

#include "anim/HalixActorInst.h"
#include "effect/EffectAnchors.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectResourceMgr.h"
#include "effect/ProgramaticPartTemplate.h"

namespace {

// Only A to Z are changed, so the result does not depend on the locale and other bytes pass
// through.
std::string LowerModelName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

void SEP_Model::ActorDeleter::operator()(HalixActorInst* actor) const {
    if (!actor) return;
    // Release has to run while the object still exists, hence before the delete.
    actor->Release();
    delete actor;
}

SEP_Model::SEP_Model(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : ProgramaticPart(part, instance) {}

SEP_Model::~SEP_Model() = default;

bool SEP_Model::TakeQueuedModels() {
    // Read and reset together: a second call with no draw in between returns false.
    const bool queued = s_bQueued;
    s_bQueued = false;
    return queued;
}

bool SEP_Model::Update(float dt) {
    const ProgramaticPartTemplate* part = GetProgramaticTemplate();
    if (!part || !m_pInstance) return false;
    if (TryStart()) {
        EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
        HalixActorCoreClass* core =
            resources ? resources->FindModel(LowerModelName(part->m_ModelName)) : nullptr;
        // A model that cannot be found ends the part, because false means it is over.
        if (!core) return false;
        m_pModelActor.reset(new HalixActorInst(core, GetEffect3DSystem(), 160, false));
        m_pModelActor->PlayAnimationById(0, 0, 0, false, 0, -1, 1.0f, 0.25);
    }
    if (!IsStarted()) return true;
    // The keys run before the scroll speeds, translation, rotation and scale are read below, so
    // the actor gets this update's values.
    if (!AnimateKeys(dt)) return false;
    ScrollUV();
    if (m_pModelActor) {
        if (part->m_bScrollU || part->m_bScrollV) {
            m_ScrollU = m_ScrollSpeedU;
            m_ScrollV = m_ScrollSpeedV;
            m_pModelActor->SetMaterialUvShift("", m_ScrollU, m_ScrollV);
        }
        void* owner = m_pInstance->GetOwner();
        const int32_t kind = m_pInstance->GetOwnerKind();
        // For an effect at a world position the angles stay zero, so only the part's own rotation
        // turns the model.
        D3DXVECTOR3 at{0.0f, 0.0f, 0.0f}, angles{0.0f, 0.0f, 0.0f};
        if (kind == kEffectOwnerWorldPosition) {
            // An effect at a point of the world (a ground marker) has no owner to follow.
            at = m_pInstance->GetPosition();
        } else {
            GetEffectObjectPosition(owner, kind, &at);
            GetEffectObjectAngle(owner, kind, &angles);
        }
        at += m_Translation + part->m_Offset;
        angles += m_Rotation;
        // The actor scales evenly: the animated x scale, or 1 while the part does not animate its scale.
        const float scale = part->m_bAnimateScale ? m_Scale.x : 1.0f;
        m_pModelActor->Update(at.x, at.y, at.z, angles.x, angles.y, angles.z, true, -1.0f, 1.0f, scale);
    }
    return !IsFinished();
}

void SEP_Model::Render() {
    Draw();
}

void SEP_Model::Draw() {
    // No actor exists before the start, and then the queued flag must stay untouched.
    if (!m_pModelActor) return;
    m_pModelActor->Render(255, 255, 255, 255, 1, 0, 0, 0, true);
    s_bQueued = true;
}
