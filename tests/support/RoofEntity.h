#pragma once
// A roof over a point for the ground probes: a static solid (no server entity) with a box collision
// 400 units across and 20 deep, its top at the given height.
#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "support/HandBuiltGround.h"
#include "tables/EntityScript.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace testsupport {

class RoofEntity : public SceneGraphEntity {
public:
    RoofEntity(const D3DXVECTOR3& at, float top)
        : m_Pos(at.x, top, at.z),
          m_Box(EntityCollisionBase::kBox, D3DXVECTOR3(-200, -20, -200), D3DXVECTOR3(200, 0, 200)) {
        m_Script.m_Value1 = 1;
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return nullptr; }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Box; }
    bool HasSceneActor() const override { return true; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }

private:
    HalixID2 m_Key{7u << 16, 1};
    D3DXVECTOR3 m_Pos;
    mutable HandBuiltBox m_Box;
    EntityScript m_Script;
};

}  // namespace testsupport
