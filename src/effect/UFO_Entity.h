#pragma once
// The flying-object base: a position, a direction, a state and an effect list of its own, whose owner
// it is. Projectiles derive from it. Effects that follow a flying object ask the extern module for its
// position and direction; the module answers only for objects that are alive (IsLive), so an owner
// pointer of any other kind is treated as absent.
#include <cstdint>
#include <memory>

#include "platform/d3d9/D3DXMath.h"

class EntityEffectList;

class UFO_Entity {
public:
    UFO_Entity();
    virtual ~UFO_Entity();
    UFO_Entity(const UFO_Entity&) = delete;
    UFO_Entity& operator=(const UFO_Entity&) = delete;

    // State 0 tracks the target, 1 and 4 fly, 3 arrives (its effects are stopped the first time);
    // the effect list runs in every state.
    virtual void Update();
    virtual void Render();
    virtual void TrackTarget() {}
    virtual void Fly() {}
    virtual void Activate() {}

    // State 0, flags clear, every effect deleted; position and direction stay.
    void ResetState();

    static bool IsLive(const void* object);

    EntityEffectList* GetEffectList() const { return m_pEffectList.get(); }

    D3DXVECTOR3 m_Position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Direction{0.0f, 0.0f, 0.0f};
    int32_t m_State = 0;
    uint8_t m_bStopSent = 0;

private:
    std::unique_ptr<EntityEffectList> m_pEffectList;
};
