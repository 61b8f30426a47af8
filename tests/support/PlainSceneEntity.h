#pragma once
// The least a scene graph entity can be: a key, a position and a rotation, no collision. Tests that
// need the scene graph's lists but no entity behaviour use it.
#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/SceneGraphClass.h"

namespace testsupport {

class PlainSceneEntity : public SceneGraphEntity {
public:
    PlainSceneEntity(const HalixID2& key, const D3DXVECTOR3& position) : m_Key(key), m_Pos(position) {}
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rot = r;
        return &m_Rot;
    }
    uint32_t GetSceneKindClass() const override { return 0; }
    EntityCollisionBase* GetSceneCollision() const override { return nullptr; }

    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    D3DXVECTOR3 m_Rot{0, 0, 0};
};

}  // namespace testsupport
