#pragma once
// The blob shadows under actors, kept by the 3D object as its client shadow.
// Minimal for now: the shadow pictures are not loaded; it keeps its distance.
#include "render/HalixClientShadow.h"

class Halix3DClass;

class HalixClientShadowClass : public HalixClientShadow {
public:
    explicit HalixClientShadowClass(Halix3DClass* owner);
    ~HalixClientShadowClass();
    HalixClientShadowClass(const HalixClientShadowClass&) = delete;
    HalixClientShadowClass& operator=(const HalixClientShadowClass&) = delete;

    static HalixClientShadowClass* GetInstance() { return s_pInstance; }
    void SetShadowDistance(float distance) { m_ShadowDistance = distance; }
    float GetShadowDistance() const { return m_ShadowDistance; }

private:
    inline static HalixClientShadowClass* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
    float m_ShadowDistance = 0.0f;
};
