#pragma once
// A hand-built world for picking under the mouse: one terrain page whose height the test gives (flat
// or sloped; x and z from 0 to 51200 in cells of 100), the scene graph and physics, a 3D system whose
// camera the test places, a headless main window whose cursor the test points, the console variables,
// and entities with axis-aligned collision boxes, actors and scripts placed by the test. Kind 3
// entities are players (CPlayer), the others plain server-driven entities; the kind flags are the
// entity layer's own.
#include <functional>
#include <memory>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/HalixID2.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"
#include "render/Halix3DClass.h"
#include "support/ManualClock.h"
#include "tables/EntityScript.h"
#include "world/EntityCollisionBase.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace testsupport {

// An axis-aligned box around the entity's position (low and high corners relative to it). Reports
// itself as a box (kind 1) or, for shapes that are not boxes, as a model (kind 2).
class HandBuiltBox : public EntityCollisionBase {
public:
    HandBuiltBox(uint32_t kind, const D3DXVECTOR3& low, const D3DXVECTOR3& high);
    bool IntersectRay(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& low,
                      const D3DXVECTOR3& high, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                      D3DXVECTOR3* normal, float* distance) override;
    bool IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& low,
                          const D3DXVECTOR3& high, SceneGraphEntity* entity, D3DXVECTOR3* hit,
                          D3DXVECTOR3* normal, float* distance) override {
        return IntersectRay(start, end, low, high, entity, hit, normal, distance);
    }
    void RenderBox(SceneGraphEntity*) override { ++renderCount; }

    int renderCount = 0;

private:
    D3DXVECTOR3 m_Low;
    D3DXVECTOR3 m_High;
};

// The entity's script (name, collision shape) and actor are its own.
template <class Base>
class HandBuiltEntity : public Base {
public:
    HandBuiltEntity(const HalixID2& id, const D3DXVECTOR3& position, const char* name) {
        D3DXVECTOR3 rotation(0, 0, 0);
        D3DXVECTOR3 scale(1, 1, 1);
        Base::Setup(&id, name, &position, &rotation, &scale, 0, StateID(0x60006));
        m_Script.m_Type = id.m_Type;
        m_Script.m_Text2 = name;
        Base::SetActor(new HalixActorClass(this, &m_Script));
    }
    void SetBox(uint32_t kind, const D3DXVECTOR3& low, const D3DXVECTOR3& high) {
        delete Base::GetCollisionBase();
        Base::SetCollisionBase(new HandBuiltBox(kind, low, high));
        m_Script.m_Value1 = static_cast<int32_t>(kind);
    }
    void DropActor() {
        delete Base::GetActor();
        Base::SetActor(nullptr);
    }
    HandBuiltBox* Box() const { return static_cast<HandBuiltBox*>(Base::GetCollisionBase()); }
    EntityScript& Script() { return m_Script; }

private:
    EntityScript m_Script;
};

using GroundEntity = HandBuiltEntity<NetEntityClass2>;
using GroundPlayer = HandBuiltEntity<CPlayer>;

class HandBuiltGround {
public:
    static constexpr float kCell = 100.0f;
    static constexpr int kWidth = 1024, kHeight = 768;

    // Flat at that height, or any height field h(x, z).
    explicit HandBuiltGround(float height = 50.0f);
    explicit HandBuiltGround(const std::function<float(float x, float z)>& height);
    ~HandBuiltGround();
    HandBuiltGround(const HandBuiltGround&) = delete;
    HandBuiltGround& operator=(const HandBuiltGround&) = delete;

    float GroundAt(float x, float z) const { return m_Height(x, z); }

    // A box [low, high] around the position; kind 0 leaves the entity without collision.
    GroundEntity* Add(uint32_t type, uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& low,
                      const D3DXVECTOR3& high, uint32_t collisionKind = EntityCollisionBase::kBox);
    GroundPlayer* AddPlayer(uint32_t serial, const D3DXVECTOR3& position, uint32_t type = 3u << 16);
    void SetLocalPlayer(SceneGraphEntity* player) { graph.SetLocalPlayerKey(player->GetSceneKey()); }
    void Remove(SceneGraphEntity* entity);

    HalixCamera* Camera() const { return engine.GetCamera(); }
    void LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
    // The cursor over a world point (false when it lies behind the eye) or over a pixel.
    bool PointAt(const D3DXVECTOR3& point);
    void PointAtPixel(int x, int y);

    ManualClock clock;
    CVariableManagerClass variables;
    TerrainSystemClass terrain{10};
    PhysicsClass physics;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    Halix3DClass engine;

private:
    std::function<float(float, float)> m_Height;
    std::vector<std::unique_ptr<SceneGraphEntity>> m_Entities;
    HWND m_Window = nullptr;
    HWND m_PreviousWindow = nullptr;
};

}  // namespace testsupport
