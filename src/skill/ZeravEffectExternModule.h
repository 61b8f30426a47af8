#pragma once
// The game's answers to the effect engine's questions, from the scene graph, the entities' actors and
// bones and their collision shapes. Entity owners are EntityObjectClass objects; flying-object owners
// are UFO_Entity objects. Whether an entity is still in the world is a look-up by its id: the one
// registered under it must be this very object.
#include "effect/EffectExternModule.h"

class EntityObjectClass;

class ZeravEffectExternModule : public EffectExternModule {
public:
    ZeravEffectExternModule();
    ~ZeravEffectExternModule() override;

    static ZeravEffectExternModule* GetInstance() { return s_pInstance; }

    bool EEM_GetEntityActorInst(void* entity, HalixActorInst** actor) override;
    bool EEM_GetEntityPosition(void* entity, D3DXVECTOR3* out) override;
    bool EEM_GetEntityAngle(void* entity, D3DXVECTOR3* out) override;
    bool EEM_GetEntityID(void* object, HalixID2* out) override;
    bool EEM_GetObjectPosition(void* object, D3DXVECTOR3* out) override;
    bool EEM_GetObjectSecondPosition(void* object, D3DXVECTOR3* out) override;
    bool EEM_GetTargetBonePosition(void* entity, D3DXVECTOR3* out, void* other) override;
    bool EEM_GetEntityBonePosition(void* entity, D3DXVECTOR3* out, void* other) override;
    bool EEM_GetEntityHeadPosition(void* entity, D3DXVECTOR3* out) override;
    bool EEM_GetLiveEntityPosition(void* entity, D3DXVECTOR3* out) override;
    bool EEM_GetTargetPosition(void* entity, D3DXVECTOR3* out, void* target) override;

    void* FindEffectTarget(const HalixID2& id) override;

protected:
    // The actor side: whether every part model of the entity's actor is in, and its instance.
    virtual bool HasLoadedActor(EntityObjectClass& entity);
    virtual HalixActorInst* ActorInstanceOf(EntityObjectClass& entity);

private:
    // The point between spine and head, nine tenths of the way to the spine.
    D3DXVECTOR3 SpineHeadPoint(EntityObjectClass& entity, HalixActorInst* actor);

    inline static ZeravEffectExternModule* s_pInstance = nullptr;
};
