#pragma once
// One object of the character stage's small 3D scene: an update slot and a draw slot, and for ground
// objects a collision object. The gate frame owns, updates, draws and deletes them; the character
// sheets' scene loading makes them.
// The base draws nothing; the characters stand in the world loaded around the selection camera.
#include <memory>

#include "world/EntityCollisionBase.h"

class GateSceneObject {
public:
    GateSceneObject() = default;
    explicit GateSceneObject(std::unique_ptr<EntityCollisionBase> collision)
        : m_pCollision(std::move(collision)) {}
    virtual ~GateSceneObject() = default;
    GateSceneObject(const GateSceneObject&) = delete;
    GateSceneObject& operator=(const GateSceneObject&) = delete;

    virtual void Update(double /*elapsed*/) {}
    virtual void Draw() {}
    EntityCollisionBase* GetCollision() const { return m_pCollision.get(); }

private:
    std::unique_ptr<EntityCollisionBase> m_pCollision;
};
