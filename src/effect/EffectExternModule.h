#pragma once
// What the effect engine asks of the game: where an owner, its bones, its target and a flying object
// are. The owner is the object an effect follows, as the game gave it; the game's module looks it up
// again itself. This base answers for nothing (zero vectors, false). One process-wide instance.
#include <cstdint>
#include <string>

#include "platform/d3d9/D3DXMath.h"

class HalixActorInst;

class EffectExternModule {
public:
    EffectExternModule();
    virtual ~EffectExternModule();
    EffectExternModule(const EffectExternModule&) = delete;
    EffectExternModule& operator=(const EffectExternModule&) = delete;

    static EffectExternModule* GetInstance() { return s_pInstance; }

    virtual bool EEM_GetEntityActorInst(void* owner, HalixActorInst** actor);
    virtual bool EEM_GetEntityPosition(void* owner, D3DXVECTOR3* out);
    virtual bool EEM_GetEntityAngle(void* owner, D3DXVECTOR3* out);
    virtual bool EEM_GetObjectPosition(void* owner, D3DXVECTOR3* out);
    virtual bool EEM_GetObjectSecondPosition(void* owner, D3DXVECTOR3* out);
    virtual bool EEM_GetTargetBonePosition(void* owner, D3DXVECTOR3* out, int32_t target);
    virtual bool EEM_GetEntityBonePosition(void* owner, D3DXVECTOR3* out, int32_t target);
    virtual bool EEM_GetEntityHeadPosition(void* owner, D3DXVECTOR3* out);
    virtual bool EEM_GetLiveEntityPosition(void* owner, D3DXVECTOR3* out);
    virtual bool EEM_GetTargetPosition(void* owner, D3DXVECTOR3* out, int32_t target);
    virtual bool EEM_GetDefaultPosition(void* owner, D3DXVECTOR3* out, int32_t target);
    // A bone of an actor instance; false when the actor has no such bone.
    virtual bool GetActorBone(HalixActorInst* actor, const std::string& bone, D3DXVECTOR3* out);

private:
    inline static EffectExternModule* s_pInstance = nullptr;
};
