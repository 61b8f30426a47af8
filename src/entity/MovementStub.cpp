// Minimal for now: the server-position drift test and snap until the movement code lands.
#include <cmath>

#include "entity/NetEntityClass2.h"
#include "world/SceneGraphClass.h"

// The local player is exempt. For other entities the distance over all three axes decides: an
// offset of (600, 0, 800) is exactly 1000 and counts as far, while kind 3 has to exceed 1500.
bool NetEntityClass2::IsFarFromServerPosition() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph != nullptr && graph->GetLocalPlayer() == this) return false;
    const D3DXVECTOR3& p = GetScenePosition();
    const float dx = p.x - m_ServerPosition.x, dy = p.y - m_ServerPosition.y, dz = p.z - m_ServerPosition.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return GetKind() == 3 ? distance > 1500.0f : distance >= 1000.0f;
}

// Without a scene graph the entity stays where it is.
void NetEntityClass2::SnapToServerPosition() {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, m_ServerPosition.x, m_ServerPosition.y, m_ServerPosition.z);
}
