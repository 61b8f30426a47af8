#include "skill/ZeravEffectExternModule.h"

#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"

namespace {

EntityObjectClass* Entity(void* owner) {
    return static_cast<EntityObjectClass*>(owner);
}

HalixActorInst* ActorOf(const EntityObjectClass* entity) {
    HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
    return actor ? actor->GetActorInstance() : nullptr;
}

bool None(D3DXVECTOR3* out) {
    if (out) *out = {0.0f, 0.0f, 0.0f};
    return false;
}

// The first of the bones the actor has, else the entity's position.
bool BoneOrPosition(EffectExternModule& module, EntityObjectClass* entity, D3DXVECTOR3* out,
                    std::initializer_list<const char*> bones) {
    if (!entity || !out) return None(out);
    if (HalixActorInst* actor = ActorOf(entity))
        for (const char* bone : bones)
            if (module.GetActorBone(actor, bone, out)) return true;
    *out = entity->GetPosition();
    return true;
}

}  // namespace

ZeravEffectExternModule::ZeravEffectExternModule() {
    s_pInstance = this;
}

ZeravEffectExternModule::~ZeravEffectExternModule() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool ZeravEffectExternModule::EEM_GetEntityActorInst(void* owner, HalixActorInst** actor) {
    HalixActorInst* found = ActorOf(Entity(owner));
    if (actor) *actor = found;
    return found != nullptr;
}

bool ZeravEffectExternModule::EEM_GetEntityPosition(void* owner, D3DXVECTOR3* out) {
    if (!owner || !out) return None(out);
    *out = Entity(owner)->GetPosition();
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityAngle(void* owner, D3DXVECTOR3* out) {
    if (!owner || !out) return None(out);
    *out = Entity(owner)->GetRotation();
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityBonePosition(void* owner, D3DXVECTOR3* out, int32_t) {
    return BoneOrPosition(*this, Entity(owner), out, {"Bip01 Spine"});
}

bool ZeravEffectExternModule::EEM_GetEntityHeadPosition(void* owner, D3DXVECTOR3* out) {
    return BoneOrPosition(*this, Entity(owner), out, {"Bip01 Head", "Bip01 Spine"});
}

bool ZeravEffectExternModule::EEM_GetLiveEntityPosition(void* owner, D3DXVECTOR3* out) {
    EntityObjectClass* entity = Entity(owner);
    if (!entity || !out || !entity->IsActorReady()) return None(out);
    *out = entity->GetPosition();
    out->y += 100.0f;
    return true;
}
