/*
 * Supplies the fallback answers that a game-side subclass overrides: the position, angle, id and
 * actor questions clear their output and return false. Two lookups differ: the target lookup has
 * no output and yields null, and the bone lookup really asks the actor it is given. Construction
 * and destruction keep the shared instance pointer current.
 */
#include "effect/EffectExternModule.h"

#include "anim/HalixActorInst.h"

namespace {

// The zero is written even though the answer is false, so a caller that ignores the result still
// reads a defined vector. A null output is allowed.
bool Nothing(D3DXVECTOR3* out) {
    if (out) *out = {0.0f, 0.0f, 0.0f};
    return false;
}

}  // namespace

EffectExternModule::EffectExternModule() {
    s_pInstance = this;
}

EffectExternModule::~EffectExternModule() {
    // Only the current holder clears the pointer: if B is built before A is deleted, B stays
    // installed.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool EffectExternModule::EEM_GetEntityActorInst(void*, HalixActorInst** actor) {
    if (actor) *actor = nullptr;
    return false;
}
bool EffectExternModule::EEM_GetEntityPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetEntityAngle(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetEntityID(void*, HalixID2* out) {
    if (out) out->Reset();
    return false;
}
bool EffectExternModule::EEM_GetObjectPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetObjectSecondPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetTargetBonePosition(void*, D3DXVECTOR3* out, void*) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetEntityBonePosition(void*, D3DXVECTOR3* out, void*) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetEntityHeadPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetLiveEntityPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetTargetPosition(void*, D3DXVECTOR3* out, void*) {
    return Nothing(out);
}
bool EffectExternModule::EEM_GetDefaultPosition(void*, D3DXVECTOR3* out, void*) {
    return Nothing(out);
}

void* EffectExternModule::FindEffectTarget(const HalixID2&) {
    return nullptr;
}

bool EffectExternModule::GetActorBone(HalixActorInst* actor, const std::string& bone, D3DXVECTOR3* out) {
    return actor && out && actor->GetBonePosition(bone, out);
}
