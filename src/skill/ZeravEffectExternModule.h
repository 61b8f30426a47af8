#pragma once
// The game's answers to the effect engine's position questions. Effects follow entities here (flying
// objects are not built yet: their positions answer nothing), so every owner is an EntityObjectClass.
#include "effect/EffectExternModule.h"

class ZeravEffectExternModule : public EffectExternModule {
public:
    ZeravEffectExternModule();
    ~ZeravEffectExternModule() override;

    static ZeravEffectExternModule* GetInstance() { return s_pInstance; }

    bool EEM_GetEntityActorInst(void* owner, HalixActorInst** actor) override;
    bool EEM_GetEntityPosition(void* owner, D3DXVECTOR3* out) override;
    bool EEM_GetEntityAngle(void* owner, D3DXVECTOR3* out) override;
    bool EEM_GetEntityBonePosition(void* owner, D3DXVECTOR3* out, int32_t target) override;
    bool EEM_GetEntityHeadPosition(void* owner, D3DXVECTOR3* out) override;
    bool EEM_GetLiveEntityPosition(void* owner, D3DXVECTOR3* out) override;

private:
    inline static ZeravEffectExternModule* s_pInstance = nullptr;
};
