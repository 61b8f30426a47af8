/*
 * Answers the effect code's questions about entities, objects and targets with nothing found: each
 * EEM_ query returns false and clears its output. Only GetActorBone does a real lookup, on an
 * actor the caller supplies.
 */
#include "effect/ZeravEffectExternModule.h"

#include "anim/HalixActorInst.h"

namespace {

// Clearing the output means a caller that ignores the false result reads zeros, not stale values.
bool Nothing(D3DXVECTOR3* out) {
    if (out) *out = {0.0f, 0.0f, 0.0f};
    return false;
}

}  // namespace

ZeravEffectExternModule::ZeravEffectExternModule() {
    s_pInstance = this;
}

ZeravEffectExternModule::~ZeravEffectExternModule() {
    // A newer module may have taken the slot since, and destroying this one must not clear it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool ZeravEffectExternModule::EEM_GetEntityActorInst(void*, HalixActorInst** actor) {
    if (actor) *actor = nullptr;
    return false;
}
bool ZeravEffectExternModule::EEM_GetEntityPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetEntityAngle(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetObjectPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetObjectSecondPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetTargetBonePosition(void*, D3DXVECTOR3* out, int32_t) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetEntityBonePosition(void*, D3DXVECTOR3* out, int32_t) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetEntityHeadPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetLiveEntityPosition(void*, D3DXVECTOR3* out) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetTargetPosition(void*, D3DXVECTOR3* out, int32_t) {
    return Nothing(out);
}
bool ZeravEffectExternModule::EEM_GetDefaultPosition(void*, D3DXVECTOR3* out, int32_t) {
    return Nothing(out);
}

bool ZeravEffectExternModule::GetActorBone(HalixActorInst* actor, const std::string& bone, D3DXVECTOR3* out) {
    // A null actor or out gives false before any call is made, and a non-null out is then left
    // untouched, unlike in the queries above.
    return actor && out && actor->GetBonePosition(bone, out);
}
