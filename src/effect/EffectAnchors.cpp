/*
 * Answers where an effect is anchored by turning an owner and an anchor name into a query on the
 * extern module singleton. Reserved name prefixes pick a particular query, and other names are
 * looked up as bones of the owner's actor. The module is fetched on every call and may be absent,
 * in which case positions and angles come back as the zero vector.
 */
#include "effect/EffectAnchors.h"

#include "effect/EffectExternModule.h"
#include "effect/EffectInstance.h"

namespace {

// Searching backwards from index 0 can match only at the start, so this is a prefix test that
// never scans the rest of the text.
bool AnchorStartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

EffectExternModule* Module() {
    return EffectExternModule::GetInstance();
}

const D3DXVECTOR3 kZero{0.0f, 0.0f, 0.0f};
// What a struck or target anchor stands at when the game cannot say.
const D3DXVECTOR3 kUnanswered{0.0f, 0.0f, 1.0f};

template <typename Query>
bool OrUnanswered(D3DXVECTOR3* out, Query query) {
    D3DXVECTOR3 found = kZero;
    const bool ok = query(&found);
    *out = ok ? found : kUnanswered;
    return ok;
}

}  // namespace

bool GetEffectBonePosition(void* entity, const std::string& bone, D3DXVECTOR3* out, void* target) {
    if (!out) return false;
    EffectExternModule* module = Module();
    if (!module) {
        *out = kZero;
        return false;
    }
    // Longer names are tested before the names they begin with. "UFO_bone_start" also starts with
    // "UFO_bone", and "HitPos1" with "HitPos", so swapping two such tests would make the longer
    // one unreachable.
    if (AnchorStartsWith(bone, "UFO_bone_start")) return module->EEM_GetObjectPosition(entity, out);
    if (AnchorStartsWith(bone, "UFO_bone")) {
        // The flying object's first position plus its second (its heading).
        D3DXVECTOR3 at = kZero, second = kZero;
        module->EEM_GetObjectPosition(entity, &at);
        // Only the second query decides success; when it fails, out keeps what the caller had in
        // it.
        if (!module->EEM_GetObjectSecondPosition(entity, &second)) return false;
        *out = at + second;
        return true;
    }
    if (AnchorStartsWith(bone, "Struck_bone1")) return module->EEM_GetTargetBonePosition(entity, out, target);
    if (AnchorStartsWith(bone, "Struck_bone"))
        return OrUnanswered(
            out, [&](D3DXVECTOR3* at) { return module->EEM_GetEntityBonePosition(entity, at, target); });
    if (AnchorStartsWith(bone, "Target_bone1")) return module->EEM_GetTargetPosition(entity, out, target);
    if (AnchorStartsWith(bone, "Target_bone"))
        return OrUnanswered(
            out, [&](D3DXVECTOR3* at) { return module->EEM_GetDefaultPosition(entity, at, target); });
    if (AnchorStartsWith(bone, "HitPos1")) return module->EEM_GetEntityHeadPosition(entity, out);
    if (AnchorStartsWith(bone, "HitPos")) return module->EEM_GetLiveEntityPosition(entity, out);
    HalixActorInst* actor = nullptr;
    if (module->EEM_GetEntityActorInst(entity, &actor)) {
        // A bone the actor lacks falls back to the entity's own position and still counts as
        // found. False is left for an owner without an actor.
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

void* GetEffectTarget(const EffectInstance* instance) {
    EffectExternModule* module = Module();
    if (!instance || !module || instance->GetTarget().IsNull()) return nullptr;
    return module->FindEffectTarget(instance->GetTarget());
}
