#include "effect/EffectAnchors.h"

#include "effect/EffectExternModule.h"

namespace {

bool AnchorStartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

EffectExternModule* Module() {
    return EffectExternModule::GetInstance();
}

const D3DXVECTOR3 kZero{0.0f, 0.0f, 0.0f};

}  // namespace

bool GetEffectBonePosition(void* entity, const std::string& bone, D3DXVECTOR3* out, int32_t target,
                           int32_t targetValid) {
    if (!out) return false;
    EffectExternModule* module = Module();
    if (!module) {
        *out = kZero;
        return false;
    }
    const int32_t targetOrNone = targetValid == 1 ? target : 0;
    if (AnchorStartsWith(bone, "UFO_bone_start")) return module->EEM_GetObjectPosition(entity, out);
    if (AnchorStartsWith(bone, "UFO_bone")) {
        D3DXVECTOR3 first = kZero, second = kZero;
        module->EEM_GetObjectPosition(entity, &first);
        if (!module->EEM_GetObjectSecondPosition(entity, &second)) return false;
        *out = first + second;
        return true;
    }
    if (AnchorStartsWith(bone, "Struck_bone1"))
        return module->EEM_GetTargetBonePosition(entity, out, targetOrNone);
    if (AnchorStartsWith(bone, "Struck_bone") || AnchorStartsWith(bone, "Target_bone")) {
        const bool struck = AnchorStartsWith(bone, "Struck_bone");
        if (!struck && AnchorStartsWith(bone, "Target_bone1"))
            return module->EEM_GetTargetPosition(entity, out, targetOrNone);
        D3DXVECTOR3 found = kZero;
        const bool ok = struck ? module->EEM_GetEntityBonePosition(entity, &found, targetOrNone)
                               : module->EEM_GetDefaultPosition(entity, &found, targetOrNone);
        *out = ok ? found : D3DXVECTOR3{0.0f, 0.0f, 1.0f};
        return ok;
    }
    if (AnchorStartsWith(bone, "HitPos1")) return module->EEM_GetEntityHeadPosition(entity, out);
    if (AnchorStartsWith(bone, "HitPos")) return module->EEM_GetLiveEntityPosition(entity, out);
    HalixActorInst* actor = nullptr;
    if (module->EEM_GetEntityActorInst(entity, &actor)) {
        if (!module->GetActorBone(actor, bone, out)) module->EEM_GetEntityPosition(entity, out);
        return true;
    }
    *out = kZero;
    return false;
}

bool GetEffectObjectPosition(void* entity, int32_t ownerKind, D3DXVECTOR3* out) {
    if (!out) return false;
    EffectExternModule* module = Module();
    if (!module) {
        *out = kZero;
        return false;
    }
    if (ownerKind == kEffectOwnerFlyingObject) return module->EEM_GetObjectPosition(entity, out);
    return module->EEM_GetEntityPosition(entity, out);
}

void GetEffectObjectAngle(void* entity, int32_t ownerKind, D3DXVECTOR3* out) {
    if (!out) return;
    *out = kZero;
    EffectExternModule* module = Module();
    if (module && ownerKind != kEffectOwnerFlyingObject) module->EEM_GetEntityAngle(entity, out);
}

bool GetActorBonePosition(HalixActorInst* actor, void*, const std::string& bone, D3DXVECTOR3* out) {
    if (!out) return true;
    EffectExternModule* module = Module();
    if (!actor || !module || !module->GetActorBone(actor, bone, out)) *out = kZero;
    return true;
}
