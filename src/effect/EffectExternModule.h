#pragma once
// What the effect engine asks of the game: where an owner, its bones, its target and a flying object
// are. Twelve questions in a fixed order after the destructor; each writes its answer through the
// output and returns whether it could answer. This base answers for nothing (null, the zero vector, the
// empty id, false). One process-wide instance, set by the constructor.
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class HalixActorInst;

class EffectExternModule {
public:
    EffectExternModule();
    virtual ~EffectExternModule();
    EffectExternModule(const EffectExternModule&) = delete;
    EffectExternModule& operator=(const EffectExternModule&) = delete;

    static EffectExternModule* GetInstance() { return s_pInstance; }

    // Entity owners.
    virtual bool EEM_GetEntityActorInst(void* entity, HalixActorInst** actor);
    virtual bool EEM_GetEntityPosition(void* entity, D3DXVECTOR3* out);
    virtual bool EEM_GetEntityAngle(void* entity, D3DXVECTOR3* out);
    virtual bool EEM_GetEntityID(void* object, HalixID2* out);
    // Flying-object owners.
    virtual bool EEM_GetObjectPosition(void* object, D3DXVECTOR3* out);
    virtual bool EEM_GetObjectSecondPosition(void* object, D3DXVECTOR3* out);
    // Struck points, hit points and targets; other and target may be null.
    virtual bool EEM_GetTargetBonePosition(void* entity, D3DXVECTOR3* out, void* other);
    virtual bool EEM_GetEntityBonePosition(void* entity, D3DXVECTOR3* out, void* other);
    virtual bool EEM_GetEntityHeadPosition(void* entity, D3DXVECTOR3* out);
    virtual bool EEM_GetLiveEntityPosition(void* entity, D3DXVECTOR3* out);
    virtual bool EEM_GetTargetPosition(void* entity, D3DXVECTOR3* out, void* target);
    virtual bool EEM_GetDefaultPosition(void* entity, D3DXVECTOR3* out, void* target);

    // Beyond the twelve: an effect's target is kept by id (it may leave the world while the effect
    // runs) and turned into the entity on each question; null when none is registered under it. An id
    // without a type names a networked entity by its id.
    virtual void* FindEffectTarget(const HalixID2& id);
    // A bone of an actor instance; false when the actor has no such bone.
    virtual bool GetActorBone(HalixActorInst* actor, const std::string& bone, D3DXVECTOR3* out);

private:
    inline static EffectExternModule* s_pInstance = nullptr;
};
